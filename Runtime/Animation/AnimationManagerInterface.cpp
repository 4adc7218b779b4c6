#include "Runtime/Animation/AnimationManagerInterface.h"

AnimationManagerInterface* GetAnimationManagerIfExists()
{
    // Only an animation manager is ever stored in its slot.
    return static_cast<AnimationManagerInterface*>(GetGlobalManagerIfExists(kAnimationManager));
}
