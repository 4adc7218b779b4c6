#pragma once
// The audio manager as the player runtime reaches it: through global manager
// slot 3, like the physics manager through slot 10. The audio manager derives
// from this interface; while the build has none the slot stays empty and the
// loop skips audio.
//
// Main thread only.

#include "Runtime/BaseClasses/GameManager.h"

class AudioManagerInterface : public GlobalGameManager
{
public:
    AudioManagerInterface(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    // At the start of every fixed step, before the FixedUpdate scripts: every
    // audio filter and source.
    virtual void FixedUpdate() = 0;
    // Once per frame after LateUpdate: the listener, the sources, the filters
    // and the audio kit.
    virtual void Update() = 0;
    // Pausing pauses every playing source and remembers it; resuming resumes them.
    virtual void SetPause(bool paused) = 0;
};

// Slot 3, or null when the build has no audio manager.
AudioManagerInterface* GetAudioManagerIfExists();
