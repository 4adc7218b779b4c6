/*
 * Lets animation clips reach script behaviours in three ways: finding the behaviour of a given
 * script on a GameObject, binding one of its fields to a raw address, and calling the script
 * function that a clip event names. One object without data members implements the service, and
 * the two functions at the end register and withdraw it. For an event, the function's signature is
 * classified first, the argument is built from the event record to match, and the call is made on
 * the GameObject's script behaviours that have the function. Script code may destroy the component
 * or the clip, so both are tested after a call.
 */
#include "Runtime/Mono/MonoAnimationScripts.h"

#include <cstring>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationScripting.h"
#include "Runtime/BaseClasses/AliveWatch.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace
{
// What an event function's one parameter can take.
enum EventArgumentKind
{
    kNoArgument,
    kIntArgument,
    kFloatArgument,
    kStringArgument,
    kEnumArgument,
    kEventArgument,
    kObjectArgument,
    kRefusedArgument,
};

// Sorts a function by its parameter count and then by the type of its one parameter.
// parameterClass is written only when there is exactly one parameter, so the caller must
// initialise it. A function taking (int) gives kIntArgument; one taking (int, int) is refused
// before its types are read.
EventArgumentKind ClassifyEventParameter(MonoMethod* method, MonoClass*& parameterClass)
{
    MonoMethodSignature* signature = mono_method_signature(method);
    if (!signature)
        return kRefusedArgument;
    const uint32_t count = mono_signature_get_param_count(signature);
    if (count == 0)
        return kNoArgument;
    if (count > 1)
        return kRefusedArgument;
    void* iterator = nullptr;
    MonoType* type = mono_signature_get_params(signature, &iterator);
    if (!type)
        return kRefusedArgument;
    parameterClass = mono_class_from_mono_type(type);
    const CommonScriptingClasses& common = GetMonoManager().GetCommonClasses();
    // long, double and bool have type codes of their own and are refused by the default. A struct
    // shares its code with enums and is refused by the enum test.
    switch (mono_type_get_type(type))
    {
    case MONO_TYPE_I4:
        return kIntArgument;
    case MONO_TYPE_R4:
        return kFloatArgument;
    case MONO_TYPE_STRING:
        return kStringArgument;
    case MONO_TYPE_VALUETYPE:
        return parameterClass && mono_class_is_enum(parameterClass) ? kEnumArgument : kRefusedArgument;
    case MONO_TYPE_CLASS:
        // The common classes are tested for null so that a class that was not found cannot match a
        // parameter.
        if (common.animationEvent && parameterClass == common.animationEvent)
            return kEventArgument;
        if (common.engineObject && parameterClass && mono_class_is_subclass_of(parameterClass, common.engineObject, false))
            return kObjectArgument;
        return kRefusedArgument;
    default:
        return kRefusedArgument;
    }
}

// The event record as the script's AnimationEvent sees it while the call
// lasts; its wrapper never owns the record.
MonoObject* NewEventWrapper(AnimationEvent& event, uint32_t& handle)
{
    MonoClass* klass = GetMonoManager().GetCommonClasses().animationEvent;
    return klass ? GetOrCreateTrackedWrapper(&event, handle, klass) : nullptr;
}

// Expects a kind that ClassifyEventParameter accepted. The handle is passed on only for
// kEventArgument, so for the other kinds it keeps the caller's 0; kNoArgument gives null through
// the default.
MonoObject* EventArgument(EventArgumentKind kind, MonoClass* parameterClass, AnimationEvent& event, uint32_t& handle)
{
    MonoDomain* domain = mono_domain_get();
    switch (kind)
    {
    case kIntArgument:
        return mono_value_box(domain, mono_get_int32_class(), &event.intParameter);
    case kFloatArgument:
        return mono_value_box(domain, mono_get_single_class(), &event.floatParameter);
    case kStringArgument:
        return reinterpret_cast<MonoObject*>(mono_string_new_len(domain, event.data.data(),
                                                                 static_cast<unsigned>(event.data.size())));
    case kEnumArgument:
        // The event's int is boxed as the enum's own class so that it fits the parameter: an
        // intParameter of 2 arrives as the member whose value is 2.
        return mono_value_box(domain, parameterClass, &event.intParameter);
    case kEventArgument:
        return NewEventWrapper(event, handle);
    case kObjectArgument:
        return InstanceIDToScriptingObject(event.objectReferenceParameter.GetInstanceID());
    default:
        return nullptr;
    }
}

class MonoAnimationScripting final : public AnimationScripting
{
public:
    Orvex::Component* FindScriptBehaviour(Orvex::GameObject& gameObject, Object* script) override
    {
        auto* monoScript = dynamic_cast<MonoScript*>(script);
        MonoClass* scriptClass = monoScript ? monoScript->GetClass() : nullptr;
        if (!scriptClass)
            return nullptr;
        // The first match in component order wins, and a class derived from the script's counts.
        // With components of classes Derived and Base in that order, asking for Base returns the
        // Derived one.
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            auto* behaviour = dynamic_cast<MonoBehaviour*>(&gameObject.GetComponentAtIndex(i));
            MonoClass* klass = behaviour ? behaviour->GetClass() : nullptr;
            if (klass && (klass == scriptClass || mono_class_is_subclass_of(klass, scriptClass, false)))
                return behaviour;
        }
        return nullptr;
    }

    // Looks the attribute up in a type tree generated from the live behaviour and turns its node
    // into an address. On false, bound is left untouched, since its type is set only once the
    // address has been accepted.
    bool BindScriptField(Orvex::Component& component, const std::string& attribute, BoundAttribute& bound) override
    {
        auto* behaviour = dynamic_cast<MonoBehaviour*>(&component);
        MonoObject* instance = behaviour ? behaviour->GetInstance() : nullptr;
        if (!instance)
            return false;
        // Script fields depend on the script: a tree per binding, freed at once.
        TypeTree tree;
        GenerateTypeTree(*behaviour, tree);
        const TypeTree* node = FindTypeTreeChild(tree, attribute.c_str());
        if (!node)
            return false;
        char* begin = reinterpret_cast<char*>(instance);
        char* end = begin + mono_class_instance_size(mono_object_get_class(instance));
        char* address = static_cast<char*>(node->m_DirectPtr);
        // A node without a direct pointer is placed by its offset from the native component: a
        // behaviour at 0x1000 and an offset of 0x40 give 0x1040.
        if (!address && node->m_ByteOffset >= 0)
            address = reinterpret_cast<char*>(behaviour) + node->m_ByteOffset;
        // Only addresses in the managed instance itself or at the node's offset in the component
        // are accepted. A value held in another managed object, such as an array's element, fails
        // both tests.
        const bool insideInstance = address >= begin && address < end;
        const bool insideComponent = node->m_ByteOffset >= 0 && address == reinterpret_cast<char*>(behaviour) + node->m_ByteOffset;
        if (!address || (!insideInstance && !insideComponent))
            return false;
        if (node->m_Type == "float")
            bound.type = kBindFloat;
        else if (node->m_Type == "bool" || (node->m_Type == "UInt8" && (node->m_MetaFlag & 0x100)))
            bound.type = kBindFloatToBool;
        else
            return false;
        // This is a raw address into the instance or the component, so the binding must not be
        // used after either has gone.
        bound.target = address;
        return true;
    }

    // False means that nothing was attempted, because the component is inactive or the state has
    // no clip. True does not promise that a function was found: the loop may have skipped every
    // script.
    bool FireAnimationEvent(AnimationEvent& event, AnimationState& state, Animation& component) override
    {
        if (!component.IsActive())
            return false;
        // The functions may add or destroy components: the scripts are
        // taken first and each is looked up again before its call.
        Orvex::GameObject& gameObject = component.GetGameObject();
        std::vector<int> scripts;
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            if (dynamic_cast<MonoBehaviour*>(&gameObject.GetComponentAtIndex(i)))
                scripts.push_back(gameObject.GetComponentAtIndex(i).GetInstanceID());
        const std::string functionName = event.functionName;
        const AliveWatch alive(component);
        // The event record lives in the clip, which a function may destroy.
        AnimationClip* clip = state.GetClip();
        if (!clip)
            return false;
        const AliveWatch clipAlive(*clip);
        for (int instanceID : scripts)
        {
            // An earlier function may have destroyed this component or released its instance, so
            // an ID that no longer resolves is passed over.
            auto* behaviour = dynamic_cast<MonoBehaviour*>(Object::InstanceIDToLoadedObject(instanceID));
            if (!behaviour || !behaviour->HasLiveInstance())
                continue;
            MonoMethod* method = behaviour->FindMethod(functionName.c_str());
            if (!method)
                continue;
            MonoClass* parameterClass = nullptr;
            const EventArgumentKind kind = ClassifyEventParameter(method, parameterClass);
            if (kind == kRefusedArgument)
            {
                ErrorStringObject(FormatString("Failed to call AnimationEvent %s of class %s.\nThe function must have "
                                               "either 0 or 1 parameters and the parameter can only be: string, "
                                               "float, int, enum, Object and AnimationEvent.",
                                               functionName.c_str(),
                                               behaviour->GetScriptClassNameOfComponent().c_str()),
                                  behaviour->GetInstanceID());
                // A bad signature costs only this behaviour its call; the scripts after it still
                // receive the event.
                continue;
            }
            uint32_t handle = 0;
            MonoObject* argument = EventArgument(kind, parameterClass, event, handle);
            if (kind == kEventArgument)
                event.m_FiringState = &state;
            behaviour->InvokeMethodOrCoroutineChecked(method, argument);
            // The clip's liveness stands for the event's, because the record is part of the clip.
            // It must be read before event is touched again.
            const bool eventAlive = clipAlive.IsAlive();
            // Detaching comes before the early return, so the wrapper is emptied and its handle
            // freed even when the component or clip died in the call.
            if (kind == kEventArgument)
                DetachEventWrapper(eventAlive ? &event : nullptr, handle);
            if (!alive || !eventAlive)
                return true;
        }
        return true;
    }

private:
    // Ends the script's view of the event. A null event means the record is gone and only the
    // managed side is cleaned up.
    static void DetachEventWrapper(AnimationEvent* event, uint32_t& handle)
    {
        if (event)
            event->m_FiringState = nullptr;
        if (handle == 0)
            return;
        if (MonoObject* wrapper = mono_gchandle_get_target(handle))
        {
            // Clears the pointer-sized first field of the wrapper, so a script that kept the
            // AnimationEvent is left with a null pointer instead of one to a record that may
            // vanish.
            const int offset = GetFirstInstanceFieldOffset(mono_object_get_class(wrapper));
            if (offset >= 0)
                std::memset(reinterpret_cast<char*>(wrapper) + offset, 0, sizeof(void*));
        }
        mono_gchandle_free(handle);
        handle = 0;
    }
};

MonoAnimationScripting s_Scripting;
} // namespace

void InstallAnimationScripts()
{
    InstallService<AnimationScripting>(&s_Scripting);
}

void RemoveAnimationScripts()
{
    InstallService<AnimationScripting>(nullptr);
}
