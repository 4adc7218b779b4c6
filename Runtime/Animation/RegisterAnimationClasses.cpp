#include "Runtime/Animation/RegisterAnimationClasses.h"

#include "Runtime/Animation/AnimationClip.h"

void RegisterAnimationClasses()
{
    RegisterClassCallbacks(AnimationClip::kClassID, &AnimationClip::RegisterClass, &AnimationClip::InitializeClass,
                           nullptr);
}
