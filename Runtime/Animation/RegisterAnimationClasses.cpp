/*
 * Hands the register and initialize callbacks of the clip, component and manager classes to the
 * class system under their class IDs; the manager passes null for its initialize callback.
 */
#include "Runtime/Animation/RegisterAnimationClasses.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"

void RegisterAnimationClasses()
{
    RegisterClassCallbacks(AnimationClip::kClassID, &AnimationClip::RegisterClass, &AnimationClip::InitializeClass,
                           nullptr);
    RegisterClassCallbacks(Animation::kClassID, &Animation::RegisterClass, &Animation::InitializeClass, nullptr);
    RegisterClassCallbacks(AnimationManager::kClassID, &AnimationManager::RegisterClass, nullptr, nullptr);
}
