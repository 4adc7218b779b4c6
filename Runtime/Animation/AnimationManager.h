#pragma once
// The global manager (class 71, slot 8) that drives every registered
// Animation component: a frame list, updated once per frame after the
// Update scripts, and a fixed-step list for components that animate
// physics, updated in every fixed step. The pass moves each component back
// into its list before updating it, so a component that leaves during the
// pass is simply unlinked and one that joins waits for the next pass.
//
// Main thread only.

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationManagerInterface.h"

class AnimationManager : public AnimationManagerInterface
{
    ORVEX_DECLARE_OBJECT(AnimationManager, GlobalGameManager, 71)
public:
    using List = LinkedList<AnimationListNode>;

    AnimationManager(MemoryLabel label, ObjectCreationMode mode);
    ~AnimationManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    // The list the active clock picks: the fixed-step one inside a fixed step.
    void Update() override;

    void AddToFrameList(Animation& animation) { m_FrameList.PushBack(animation.GetManagerNode()); }
    void AddToFixedList(Animation& animation) { m_FixedList.PushBack(animation.GetManagerNode()); }

private:
    List m_FrameList;
    List m_FixedList;
};

// Null when the build or the test has none.
AnimationManager* GetAnimationManagerPtr();
