// OrvexEngine.AnimationCurve: the engine curve a script object owns. The
// script object's first field holds the curve; the constructor makes it and
// the finaliser (on the runtime's finaliser thread) frees it.

#include <algorithm>
#include <cstring>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Scripting/ScriptingBinding.h"

namespace
{
AnimationCurve*& CurveSlot(MonoObject* self)
{
    return *reinterpret_cast<AnimationCurve**>(reinterpret_cast<char*>(self) +
                                                GetFirstInstanceFieldOffset(mono_object_get_class(self)));
}

void SetCurveKeys(AnimationCurve& curve, MonoArray* keys)
{
    const int count = GetMonoArrayLength(keys);
    AnimationCurve::Keyframes& stored = curve.GetKeys();
    stored.resize_initialized(static_cast<size_t>(count));
    if (count > 0)
        std::memcpy(stored.data(), mono_array_addr_with_size(keys, sizeof(Keyframe), 0), count * sizeof(Keyframe));
    std::sort(stored.begin(), stored.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    curve.InvalidateCache();
}

void AnimationCurve_Init(MonoObject* self, MonoArray* keys)
{
    AnimationCurve* curve = new AnimationCurve();
    CurveSlot(self) = curve;
    if (keys)
        SetCurveKeys(*curve, keys);
}

void AnimationCurve_Cleanup(MonoObject* self)
{
    AnimationCurve*& curve = CurveSlot(self);
    delete curve;
    curve = nullptr;
}

const InternalCallEntry kAnimationCurveInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.AnimationCurve::Init", AnimationCurve_Init),
    ORVEX_INTERNAL_CALL("OrvexEngine.AnimationCurve::Cleanup", AnimationCurve_Cleanup),
};
} // namespace

InternalCallTable GetAnimationCurveInternalCalls()
{
    return MakeInternalCallTable(kAnimationCurveInternalCalls);
}
