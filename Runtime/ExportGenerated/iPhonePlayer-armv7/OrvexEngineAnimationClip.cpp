// OrvexEngine.AnimationClip: the clip asset's script side.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Scripting/ScriptingBinding.h"

namespace
{
// The time of the latest key or event, not the span from the earliest.
float AnimationClip_Get_length(MonoObject* self)
{
    AnimationClip* clip = ResolveScriptingSelf<AnimationClip>(self);
    return clip ? clip->GetTimeRange().second : 0.0f;
}

const InternalCallEntry kAnimationClipInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.AnimationClip::get_length", AnimationClip_Get_length),
};
} // namespace

InternalCallTable GetAnimationClipInternalCalls()
{
    return MakeInternalCallTable(kAnimationClipInternalCalls);
}
