// OrvexEngine.AnimationCurve: the engine curve a script object owns. The
// script object's first field holds the curve; the constructor makes it and
// the finaliser (on the runtime's finaliser thread) frees it. A curve object
// whose engine curve is gone (or was never made) raises a null-reference
// exception on every call; an index outside the keys raises an
// index-out-of-range exception and changes nothing.

#include <cstring>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingBinding.h"

namespace
{
// Gives the address of the field inside the script object, not its value, so Init and Cleanup can
// write the curve pointer through it while ResolveCurve only reads it. The class is read from
// self, so self must not be null.
AnimationCurve** CurveSlot(MonoObject* self)
{
    // The class is sealed: one offset serves every curve object.
    static const int offset = GetFirstInstanceFieldOffset(mono_object_get_class(self));
    // The offset counts bytes, hence the step through char*: an offset of 8 means 8 bytes past the
    // start of the object.
    return reinterpret_cast<AnimationCurve**>(reinterpret_cast<char*>(self) + offset);
}

// The way in for every call except Init and Cleanup, which work on the slot itself. A null self
// and an empty slot end the same way: the exception is raised and null is returned. Callers still
// test the result and return a neutral value, so none of them relies on the raise to leave the
// function.
AnimationCurve* ResolveCurve(MonoObject* self)
{
    AnimationCurve* curve = self ? *CurveSlot(self) : nullptr;
    if (!curve)
        RaiseNullExceptionObject(self);
    return curve;
}

// With 3 keys, indices 0 to 2 pass while -1 and 3 raise; an empty curve rejects every index.
// Callers must stop on false.
bool CheckKeyIndex(const AnimationCurve& curve, int index)
{
    if (index >= 0 && index < curve.GetKeyCount())
        return true;
    RaiseOutOfRangeException("%s", "");
    return false;
}

void SetCurveKeys(AnimationCurve& curve, MonoArray* keys)
{
    const int count = GetMonoArrayLength(keys);
    // An empty array has no element 0 to take the address of, so null goes with a count of 0.
    // Otherwise the array's storage is read directly as Keyframe, which requires the script struct
    // to have the same layout.
    const Keyframe* first =
        count > 0 ? reinterpret_cast<const Keyframe*>(mono_array_addr_with_size(keys, sizeof(Keyframe), 0)) : nullptr;
    CurveKeyRepair repair = curve.SetKeys(first, static_cast<size_t>(count));
    // Sorting is what setting keys does; only dropped keys are news.
    repair.sorted = false;
    ReportCurveKeyRepair(repair, "AnimationCurve");
}

void AnimationCurve_Init(MonoObject* self, MonoArray* keys)
{
    AnimationCurve* curve = new AnimationCurve();
    *CurveSlot(self) = curve;
    // Without an array the curve stays as its default constructor left it.
    if (keys)
        SetCurveKeys(*curve, keys);
}

void AnimationCurve_Cleanup(MonoObject* self)
{
    // Reads the slot directly because an empty one is no error here: deleting null does nothing.
    // Clearing it afterwards keeps a second call from freeing the curve twice and sends later
    // calls down ResolveCurve's null path.
    AnimationCurve** slot = CurveSlot(self);
    delete *slot;
    *slot = nullptr;
}

float AnimationCurve_Evaluate(MonoObject* self, float time)
{
    AnimationCurve* curve = ResolveCurve(self);
    return curve ? curve->Evaluate(time) : 0.0f;
}

int AnimationCurve_AddKey(MonoObject* self, float time, float value)
{
    AnimationCurve* curve = ResolveCurve(self);
    return curve ? curve->AddKeySmoothed(time, value) : -1;
}

int AnimationCurve_INTERNAL_CALL_AddKey_Internal(MonoObject* self, const Keyframe* key)
{
    AnimationCurve* curve = ResolveCurve(self);
    return curve ? curve->AddKey(*key) : -1;
}

int AnimationCurve_INTERNAL_CALL_MoveKey(MonoObject* self, int index, const Keyframe* key)
{
    AnimationCurve* curve = ResolveCurve(self);
    // The order matters: CheckKeyIndex takes a reference, so the curve must be known to exist
    // first. Both failures return -1.
    if (!curve || !CheckKeyIndex(*curve, index))
        return -1;
    return curve->MoveKey(index, *key);
}

void AnimationCurve_RemoveKey(MonoObject* self, int index)
{
    AnimationCurve* curve = ResolveCurve(self);
    // RemoveKeys gets a start and an end one past the last key, so index 2 passes 2 and 3. The
    // check also means index + 1 cannot overflow, as index is below the key count.
    if (curve && CheckKeyIndex(*curve, index))
        curve->RemoveKeys(index, index + 1);
}

void AnimationCurve_SmoothTangents(MonoObject* self, int index, float weight)
{
    AnimationCurve* curve = ResolveCurve(self);
    if (curve && CheckKeyIndex(*curve, index))
        curve->SmoothTangents(index, weight);
}

Keyframe AnimationCurve_GetKey_Internal(MonoObject* self, int index)
{
    AnimationCurve* curve = ResolveCurve(self);
    // A failed call still has to return a struct by value, so it hands back a default Keyframe.
    if (!curve || !CheckKeyIndex(*curve, index))
        return Keyframe();
    return curve->GetKey(index);
}

MonoArray* AnimationCurve_GetKeys(MonoObject* self)
{
    AnimationCurve* curve = ResolveCurve(self);
    if (!curve)
        return nullptr;
    // Scripts get a copy: editing the returned array leaves the curve alone until it is passed to
    // SetKeys. An empty curve gives an empty array, not null.
    const size_t count = curve->GetKeys().size();
    MonoArray* keys = mono_array_new(mono_domain_get(), GetMonoManager().GetCommonClasses().keyframe, count);
    if (keys && count > 0)
        std::memcpy(mono_array_addr_with_size(keys, sizeof(Keyframe), 0), curve->GetKeys().data(),
                    count * sizeof(Keyframe));
    return keys;
}

void AnimationCurve_SetKeys(MonoObject* self, MonoArray* keys)
{
    if (AnimationCurve* curve = ResolveCurve(self))
        SetCurveKeys(*curve, keys);
}

int AnimationCurve_Get_length(MonoObject* self)
{
    AnimationCurve* curve = ResolveCurve(self);
    return curve ? curve->GetKeyCount() : 0;
}

int AnimationCurve_Get_preWrapMode(MonoObject* self)
{
    AnimationCurve* curve = ResolveCurve(self);
    return curve ? curve->GetPreWrapMode() : 0;
}

void AnimationCurve_Set_preWrapMode(MonoObject* self, int mode)
{
    if (AnimationCurve* curve = ResolveCurve(self))
        curve->SetPreWrapMode(mode);
}

int AnimationCurve_Get_postWrapMode(MonoObject* self)
{
    AnimationCurve* curve = ResolveCurve(self);
    return curve ? curve->GetPostWrapMode() : 0;
}

void AnimationCurve_Set_postWrapMode(MonoObject* self, int mode)
{
    if (AnimationCurve* curve = ResolveCurve(self))
        curve->SetPostWrapMode(mode);
}

// Mono binds internal calls by name, so each string must match its script method exactly, and each
// function's parameters must match that method's declaration. The INTERNAL_CALL_ entries take
// their Keyframe by pointer.
const InternalCallEntry kAnimationCurveInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.AnimationCurve::Init", AnimationCurve_Init),
    ORVEX_INTERNAL_CALL("OrvexEngine.AnimationCurve::Cleanup", AnimationCurve_Cleanup),
    ORVEX_INTERNAL_CALL("OrvexEngine.AnimationCurve::Evaluate", AnimationCurve_Evaluate),
    ORVEX_INTERNAL_CALL("OrvexEngine.AnimationCurve::AddKey", AnimationCurve_AddKey),
    ORVEX_INTERNAL_CALL("OrvexEngine.AnimationCurve::INTERNAL_CALL_AddKey_Internal",
                        AnimationCurve_INTERNAL_CALL_AddKey_Internal),
    ORVEX_INTERNAL_CALL("OrvexEngine.AnimationCurve::INTERNAL_CALL_MoveKey", AnimationCurve_INTERNAL_CALL_MoveKey),
    ORVEX_INTERNAL_CALL("OrvexEngine.AnimationCurve::RemoveKey", AnimationCurve_RemoveKey),
    ORVEX_INTERNAL_CALL("OrvexEngine.AnimationCurve::SmoothTangents", AnimationCurve_SmoothTangents),
    ORVEX_INTERNAL_CALL("OrvexEngine.AnimationCurve::GetKey_Internal", AnimationCurve_GetKey_Internal),
    ORVEX_INTERNAL_CALL("OrvexEngine.AnimationCurve::GetKeys", AnimationCurve_GetKeys),
    ORVEX_INTERNAL_CALL("OrvexEngine.AnimationCurve::SetKeys", AnimationCurve_SetKeys),
    ORVEX_INTERNAL_CALL("OrvexEngine.AnimationCurve::get_length", AnimationCurve_Get_length),
    ORVEX_INTERNAL_CALL("OrvexEngine.AnimationCurve::get_preWrapMode", AnimationCurve_Get_preWrapMode),
    ORVEX_INTERNAL_CALL("OrvexEngine.AnimationCurve::set_preWrapMode", AnimationCurve_Set_preWrapMode),
    ORVEX_INTERNAL_CALL("OrvexEngine.AnimationCurve::get_postWrapMode", AnimationCurve_Get_postWrapMode),
    ORVEX_INTERNAL_CALL("OrvexEngine.AnimationCurve::set_postWrapMode", AnimationCurve_Set_postWrapMode),
};
} // namespace

InternalCallTable GetAnimationCurveInternalCalls()
{
    return MakeInternalCallTable(kAnimationCurveInternalCalls);
}
