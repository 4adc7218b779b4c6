/*
 * Gives every component of the list picked by the clock one update per pass, by draining a local
 * list that took over the nodes at the start.
 */
#include "Runtime/Animation/AnimationManager.h"

#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(AnimationManager)

AnimationManager::AnimationManager(MemoryLabel label, ObjectCreationMode mode) : AnimationManagerInterface(label, mode)
{
}

AnimationManager::~AnimationManager()
{
    m_FrameList.Clear();
    m_FixedList.Clear();
}

void AnimationManager::Update()
{
    const TimeManager& time = GetTimeManager();
    // Read once, so all components of a pass are updated to the same time.
    const double now = time.GetCurTime();
    List& list = time.IsUsingFixedTimeStep() ? m_FixedList : m_FrameList;
    List pending;
    pending.AppendList(list);
    while (!pending.empty())
    {
        AnimationListNode& node = pending.front();
        list.PushBack(node);
        node.owner->UpdateAnimation(now);
    }
}

AnimationManager* GetAnimationManagerPtr()
{
    GameManager* manager = GetGlobalManagerIfExists(kAnimationManager);
    // The class is checked before the downcast; a manager of another class gives null.
    return manager && manager->IsDerivedFrom(AnimationManager::kClassID) ? static_cast<AnimationManager*>(manager)
                                                                         : nullptr;
}
