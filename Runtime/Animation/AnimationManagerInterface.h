#pragma once
// The animation manager as the player runtime reaches it: through global
// manager slot 8. The animation manager derives from this interface; while
// the build has none the slot stays empty and the loop skips animation.
//
// Main thread only.

#include "Runtime/BaseClasses/GameManager.h"

class AnimationManagerInterface : public GlobalGameManager
{
public:
    AnimationManagerInterface(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    // Inside every fixed step (after the FixedUpdate scripts) and once per
    // frame after Update: samples the components of the list that the active
    // clock picks, the fixed-step list inside a fixed step.
    virtual void Update() = 0;
};

// Slot 8, or null when the build has no animation manager.
AnimationManagerInterface* GetAnimationManagerIfExists();
