// OrvexEngine.Animation and AnimationState, the animation lookups of
// Component and GameObject, and GameObject.SampleAnimation.
//
// A state's script object is made on first request and kept by a strong
// handle until the state goes; the state then clears the object's record
// address, so a script that kept it sees a null reference.

#include <cmath>
#include <cstring>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingBinding.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
// Cuts the link between a state and its script object. The address is cleared before the handle is
// freed, because the object is found through the handle and may be collected once that is gone.
void ReleaseStateWrapper(AnimationState& state)
{
    if (MonoObject* wrapper = mono_gchandle_get_target(state.m_ScriptHandle))
    {
        // The first instance field of the script class holds the engine address. A negative offset
        // means there is no such field, and nothing is written.
        const int offset = GetFirstInstanceFieldOffset(mono_object_get_class(wrapper));
        if (offset >= 0)
            std::memset(reinterpret_cast<char*>(wrapper) + offset, 0, sizeof(void*));
    }
    mono_gchandle_free(state.m_ScriptHandle);
    // Zero is no valid Mono handle, so the freed one cannot be used again through this state.
    state.m_ScriptHandle = 0;
}

MonoObject* StateToScripting(AnimationState* state)
{
    MonoClass* klass = GetMonoManager().GetCommonClasses().animationState;
    if (!state || !klass)
        return nullptr;
    // Set before a wrapper can be made, so no state gets a script object here without the hook
    // that later detaches it. Setting it again on each call changes nothing.
    AnimationState::s_ReleaseScriptObject = &ReleaseStateWrapper;
    // The handle kept in the state lets repeated lookups return the same script object, so scripts
    // can compare states by reference.
    return GetOrCreateTrackedWrapper(state, state->m_ScriptHandle, klass);
}

AnimationState* ResolveState(MonoObject* self)
{
    // Starts as null so that a null self, a class without fields and an address cleared by
    // ReleaseStateWrapper all end in the same exception.
    AnimationState* state = nullptr;
    if (self)
    {
        const int offset = GetFirstInstanceFieldOffset(mono_object_get_class(self));
        // Copies the pointer's bytes out of the managed object, the counterpart of the memset that
        // clears them.
        if (offset >= 0)
            std::memcpy(&state, reinterpret_cast<char*>(self) + offset, sizeof(state));
    }
    if (!state)
        RaiseNullExceptionObject(self);
    // Still null after the raise, so each caller tests the result before using it.
    return state;
}

// Animation -------------------------------------------------------------------------------------

ScriptingBool Animation_Play(MonoObject* self, MonoString* name, int mode)
{
    if (Animation* animation = ResolveScriptingSelf<Animation>(self))
        animation->PlayByName(MonoStringToCpp(name), mode);
    // The answer is true whatever PlayByName did with the name, and also when self did not
    // resolve.
    return true;
}

void Animation_Blend(MonoObject* self, MonoString* name, float targetWeight, float fadeLength)
{
    if (Animation* animation = ResolveScriptingSelf<Animation>(self))
        animation->BlendByName(MonoStringToCpp(name), targetWeight, fadeLength);
}

ScriptingBool Animation_IsPlaying(MonoObject* self, MonoString* name)
{
    Animation* animation = ResolveScriptingSelf<Animation>(self);
    // A component that does not resolve answers false, as does one that is not playing the name.
    return animation && animation->IsPlayingByName(MonoStringToCpp(name));
}

ScriptingBool Animation_Get_isPlaying(MonoObject* self)
{
    Animation* animation = ResolveScriptingSelf<Animation>(self);
    return animation && animation->IsPlaying();
}

MonoObject* Animation_Get_clip(MonoObject* self)
{
    Animation* animation = ResolveScriptingSelf<Animation>(self);
    return animation ? ObjectToScriptingObject(animation->GetClip()) : nullptr;
}

MonoObject* Animation_GetState(MonoObject* self, MonoString* name)
{
    Animation* animation = ResolveScriptingSelf<Animation>(self);
    // An unknown name gives a null state, which StateToScripting turns into a null reference. The
    // lookup by index raises an exception instead.
    return animation ? StateToScripting(animation->FindState(MonoStringToCpp(name))) : nullptr;
}

MonoObject* Animation_GetStateAtIndex(MonoObject* self, int index)
{
    Animation* animation = ResolveScriptingSelf<Animation>(self);
    if (!animation)
        return nullptr;
    AnimationState* state = animation->GetStateAtIndex(index);
    // The range is checked by GetStateAtIndex, whose null stands for a bad index here.
    if (!state)
    {
        RaiseMonoException("Animation State out of bounds!");
        return nullptr;
    }
    return StateToScripting(state);
}

int Animation_GetStateCount(MonoObject* self)
{
    Animation* animation = ResolveScriptingSelf<Animation>(self);
    // Scripts walk the states with indices from 0 to this count minus 1; without a component the
    // count is 0 and such a loop does not run.
    return animation ? animation->GetStateCount() : 0;
}

// AnimationState --------------------------------------------------------------------------------

void AnimationState_Set_speed(MonoObject* self, float speed)
{
    // ResolveState has already raised the exception when it returns null, so the setters have
    // nothing more to report.
    if (AnimationState* state = ResolveState(self))
        state->SetSpeed(speed);
}

void AnimationState_Set_wrapMode(MonoObject* self, int wrapMode)
{
    if (AnimationState* state = ResolveState(self))
        state->SetWrapMode(wrapMode);
}

void AnimationState_Set_layer(MonoObject* self, int layer)
{
    if (AnimationState* state = ResolveState(self))
        state->SetLayer(layer);
}

float AnimationState_Get_length(MonoObject* self)
{
    AnimationState* state = ResolveState(self);
    return state ? state->GetLength() : 0.0f;
}

// AnimationEvent -------------------------------------------------------------------------------

// No script call makes an event record of its own, so a script event never
// owns one: the ones lent during a call are detached by the engine. Letting
// go only forgets the address.
void AnimationEvent_Destroy(MonoObject* self)
{
    // A null self is ignored here, whereas ResolveState raises an exception for it.
    if (!self)
        return;
    const int offset = GetFirstInstanceFieldOffset(mono_object_get_class(self));
    // Clearing an address that is already null changes nothing, so a repeated call does no harm.
    if (offset >= 0)
        std::memset(reinterpret_cast<char*>(self) + offset, 0, sizeof(void*));
}

// The animation lookups and the game object's forms -------------------------------------------

MonoObject* AnimationOf(Orvex::GameObject* gameObject)
{
    // Accepts null so that callers can pass on an unresolved game object without a test of their
    // own.
    return gameObject ? ObjectToScriptingObject(gameObject->FindComponentDerived(Animation::kClassID)) : nullptr;
}

MonoObject* Component_Get_animation(MonoObject* self)
{
    Orvex::Component* component = ResolveScriptingSelf<Orvex::Component>(self);
    if (!component)
        return nullptr;
    Orvex::GameObject* gameObject = component->GetGameObjectPtr();
    // There is no return after the raise: AnimationOf answers null for a null game object, so the
    // call still ends properly if control comes back.
    if (!gameObject)
        RaiseMonoException("The component is not attached to any game object!");
    return AnimationOf(gameObject);
}

MonoObject* GameObject_Get_animation(MonoObject* self)
{
    return AnimationOf(ResolveScriptingSelf<Orvex::GameObject>(self));
}

void GameObject_SampleAnimation(MonoObject* self, MonoObject* clipObject, float time)
{
    Orvex::GameObject* gameObject = ResolveScriptingSelf<Orvex::GameObject>(self);
    AnimationClip* clip = ScriptingObjectToObject<AnimationClip>(clipObject);
    // Tested before the clip, so when both are missing nothing is raised here about the clip.
    if (!gameObject)
        return;
    if (!clip)
    {
        RaiseNullExceptionObject(clipObject);
        return;
    }
    // A NaN or infinite time is logged and dropped before sampling, where it could spread into the
    // pose. The script sees no exception and the object keeps its pose.
    if (!std::isfinite(time))
    {
        ErrorString("SampleAnimation: the time must be a finite number.");
        return;
    }
    // The wrap mode comes from the clip itself; no AnimationState takes part, so speed or wrap
    // mode set on a state has no say here.
    SampleAnimation(*gameObject, *clip, time, clip->GetWrapMode());
}

// As GameObject.StopAnimation (OrvexEngineGameObject.cpp).
void GameObject_PlayAnimation(MonoObject*, MonoObject*)
{
    // Both arguments are ignored. The entry stays in the table so that an old script gets this
    // message instead of a missing-method failure.
    ErrorString("gameObject.PlayAnimation(); is not supported anymore. Use animation.Stop();");
}

// Each text must equal the managed name exactly, and each function's parameters must match the
// managed declaration, because Mono calls it through a plain pointer. Component and GameObject
// entries sit here beside those of Animation, since the lookup goes by the full text and not by
// the table.
const InternalCallEntry kAnimationInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.Animation::Play", Animation_Play),
    ORVEX_INTERNAL_CALL("OrvexEngine.Animation::Blend", Animation_Blend),
    ORVEX_INTERNAL_CALL("OrvexEngine.Animation::IsPlaying", Animation_IsPlaying),
    ORVEX_INTERNAL_CALL("OrvexEngine.Animation::get_isPlaying", Animation_Get_isPlaying),
    ORVEX_INTERNAL_CALL("OrvexEngine.Animation::get_clip", Animation_Get_clip),
    ORVEX_INTERNAL_CALL("OrvexEngine.Animation::GetState", Animation_GetState),
    ORVEX_INTERNAL_CALL("OrvexEngine.Animation::GetStateAtIndex", Animation_GetStateAtIndex),
    ORVEX_INTERNAL_CALL("OrvexEngine.Animation::GetStateCount", Animation_GetStateCount),
    ORVEX_INTERNAL_CALL("OrvexEngine.AnimationState::set_speed", AnimationState_Set_speed),
    ORVEX_INTERNAL_CALL("OrvexEngine.AnimationState::set_wrapMode", AnimationState_Set_wrapMode),
    ORVEX_INTERNAL_CALL("OrvexEngine.AnimationState::set_layer", AnimationState_Set_layer),
    ORVEX_INTERNAL_CALL("OrvexEngine.AnimationState::get_length", AnimationState_Get_length),
    ORVEX_INTERNAL_CALL("OrvexEngine.AnimationEvent::Destroy", AnimationEvent_Destroy),
    ORVEX_INTERNAL_CALL("OrvexEngine.Component::get_animation", Component_Get_animation),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::get_animation", GameObject_Get_animation),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::SampleAnimation", GameObject_SampleAnimation),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::PlayAnimation", GameObject_PlayAnimation),
};
} // namespace

InternalCallTable GetAnimationInternalCalls()
{
    // Refers to a static array, so the entries outlive the call.
    return MakeInternalCallTable(kAnimationInternalCalls);
}
