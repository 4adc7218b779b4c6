/*
 * Answers the engine's questions about scripts by passing them on to Mono, the script manager,
 * script assets and script components. Opaque class pointers and engine references are converted
 * first by AsClass, AsScript or AsBehaviour, and an object of another kind gets a fallback answer
 * such as null, false or its cached managed object. Collections, domain queries and thread
 * attachment also check that the script runtime has started. The host in use sits in s_Host, which
 * InstallMonoScriptingHost sets together with the ScriptHost service, so that the bindings and the
 * engine reach the same object.
 */
#include "Runtime/Mono/MonoScriptingHost.h"

#include <cstring>

#include "Runtime/BaseClasses/AliveWatch.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"

extern "C" {
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/threads.h>
}

namespace
{
MonoScriptingHost s_RuntimeHost;
// Never null: a null host passed to InstallMonoScriptingHost becomes the runtime's own, so
// GetMonoScriptingHost can dereference this without a check.
MonoScriptingHost* s_Host = &s_RuntimeHost;
// Asking the runtime for the current thread would attach a thread that never
// was, so each thread remembers whether it attached.
thread_local MonoThread* s_AttachedThread = nullptr;

// A MonoBehaviour, or null. By its type: a test program may register a
// stand-in under the script component's class ID.
MonoBehaviour* AsBehaviour(Component& component)
{
    return dynamic_cast<MonoBehaviour*>(&component);
}

// Script classes cross the ScriptHost interface as const void pointers, while Mono's functions
// take a mutable MonoClass. Null stays null, so callers may test before or after the conversion.
MonoClass* AsClass(ScriptingClassPtr scriptClass)
{
    return static_cast<MonoClass*>(const_cast<void*>(scriptClass));
}

// Null for any object that is not a MonoScript. The class check has to come before the
// static_cast, which would accept any Object.
MonoScript* AsScript(Object& script)
{
    return script.IsDerivedFrom(MonoScript::kClassID) ? static_cast<MonoScript*>(&script) : nullptr;
}
} // namespace

Object* MonoScriptingHost::FindScriptForClassName(const std::string& className)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (!manager)
        return nullptr;
    if (MonoScript* script = manager->FindScriptByClassName(className))
        return script;
    // The engine's own script components (the authorization dialog) come
    // with no game's script asset: their script is made on first use.
    MonoClass* engineClass = manager->GetEngineClass(className.c_str(), true);
    MonoClass* behaviour = manager->GetCommonClasses().monoBehaviour;
    // mono_class_is_subclass_of also answers true for a class and itself, so MonoBehaviour has to
    // be ruled out separately. The final false leaves interfaces out of the comparison.
    if (!engineClass || !behaviour || engineClass == behaviour ||
        !mono_class_is_subclass_of(engineClass, behaviour, false))
        return nullptr;
    return CreateScriptForClass(engineClass);
}

Object* MonoScriptingHost::FindScriptForClass(ScriptingClassPtr scriptClass)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager ? manager->FindScriptByClass(AsClass(scriptClass)) : nullptr;
}

ScriptingClassPtr MonoScriptingHost::GetClassForEngineClass(int classID)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager ? manager->ClassIDToScriptingClass(classID) : nullptr;
}

// Asks a managed method, which takes a type object and returns an array of them. The class is
// therefore wrapped in its type object on the way in, and each returned element is turned back
// into a class. The list is empty when the manager, the method or the class is missing.
std::vector<ScriptingClassPtr> MonoScriptingHost::GetRequiredComponentClasses(ScriptingClassPtr scriptClass)
{
    std::vector<ScriptingClassPtr> classes;
    MonoManager* manager = GetMonoManagerPtr();
    MonoMethod* getRequired = manager ? manager->GetCommonClasses().getRequiredComponents : nullptr;
    if (!getRequired || !scriptClass)
        return classes;
    MonoObject* typeObject = reinterpret_cast<MonoObject*>(GetTypeObjectOfClass(AsClass(scriptClass)));
    auto* types = reinterpret_cast<MonoArray*>(CallMethodWithArgument(nullptr, getRequired, typeObject, nullptr));
    for (int i = 0; i < GetMonoArrayLength(types); ++i)
    {
        auto* type = mono_array_get(types, MonoReflectionType*, i);
        classes.push_back(GetClassFromTypeObject(type));
    }
    return classes;
}

// The last argument is true, so a base that is an interface counts as well. A class is also a
// subclass of itself here; a null on either side gives false.
bool MonoScriptingHost::IsSubclassOf(ScriptingClassPtr scriptClass, ScriptingClassPtr baseClass)
{
    return scriptClass && baseClass && mono_class_is_subclass_of(AsClass(scriptClass), AsClass(baseClass), true);
}

// The leading :: selects the free function. Without it the name would find this member again, and
// since a MonoClass pointer converts to ScriptingClassPtr, the call would recurse without end.
// GetClassName and the two managed handle methods need it for the same reason.
std::string MonoScriptingHost::GetClassNamespace(ScriptingClassPtr scriptClass)
{
    return ::GetClassNamespace(AsClass(scriptClass));
}

std::string MonoScriptingHost::GetClassName(ScriptingClassPtr scriptClass)
{
    return ::GetClassName(AsClass(scriptClass));
}

unsigned MonoScriptingHost::GetClassFlags(ScriptingClassPtr scriptClass)
{
    return scriptClass ? mono_class_get_flags(AsClass(scriptClass)) : 0;
}

bool MonoScriptingHost::IsGenericClass(ScriptingClassPtr scriptClass)
{
    MonoClass* klass = AsClass(scriptClass);
    if (!klass)
        return false;
    // A generic definition carries its arity in its name ("Pool`1").
    return std::strchr(mono_class_get_name(klass), '`') != nullptr ||
           mono_type_get_type(mono_class_get_type(klass)) == MONO_TYPE_GENERICINST;
}

int MonoScriptingHost::GetScriptState(Object& script)
{
    MonoScript* monoScript = AsScript(script);
    return monoScript ? monoScript->GetScriptType() : MonoScript::kScriptTypeNotInitialized;
}

bool MonoScriptingHost::IsEditorScript(Object& script)
{
    MonoScript* monoScript = AsScript(script);
    return monoScript && monoScript->IsEditorScript();
}

ScriptingClassPtr MonoScriptingHost::GetScriptClass(Object& script)
{
    MonoScript* monoScript = AsScript(script);
    return monoScript ? monoScript->GetClass() : nullptr;
}

// An object that is not a MonoScript answers with its object name instead of a class name.
std::string MonoScriptingHost::GetScriptName(Object& script)
{
    MonoScript* monoScript = AsScript(script);
    return monoScript ? monoScript->GetScriptClassName() : std::string(script.GetName());
}

// Script components -------------------------------------------------------------

Object* MonoScriptingHost::GetComponentScript(Component& component)
{
    MonoBehaviour* behaviour = AsBehaviour(component);
    return behaviour ? behaviour->GetScript() : nullptr;
}

void MonoScriptingHost::SetComponentScript(Component& component, int scriptInstanceID)
{
    if (MonoBehaviour* behaviour = AsBehaviour(component))
        behaviour->SetScript(PPtr<MonoScript>::FromInstanceID(scriptInstanceID));
}

bool MonoScriptingHost::IsRunningDestroyMessages(Component& component)
{
    MonoBehaviour* behaviour = AsBehaviour(component);
    return behaviour && behaviour->IsDestroying();
}

// Goes through the virtual GetScriptInstance, so a host that overrides that method changes this
// answer too.
bool MonoScriptingHost::HasManagedInstance(Component& component)
{
    return GetScriptInstance(component) != nullptr;
}

// Tells the caller whether it may go on with the component. True comes back at once when there is
// nothing to disable: no script component, no live instance or no script. After OnDisable the
// answer is false if the component was destroyed or lost its instance. A script that was already
// disabled gets no OnDisable and answers true.
bool MonoScriptingHost::DisableBeforeUnload(Component& component)
{
    MonoBehaviour* script = AsBehaviour(component);
    if (!script || !script->HasLiveInstance() || !script->GetScript())
        return true;
    if (script->GetEnabled())
    {
        // OnDisable may destroy the component itself; only the registry can
        // tell, and a destroyed one must not be deleted again.
        const AliveWatch alive(*script);
        script->CallMethodByNameNoArgs("OnDisable");
        if (!alive)
            return false;
        // OnDisable may have released the instance while the component itself survived, so this is
        // asked again before the enabled state is changed.
        if (script->HasLiveInstance())
            script->SetEnabled(false);
    }
    return script->HasLiveInstance();
}

void MonoScriptingHost::RecreateManagedInstance(Component& component)
{
    if (MonoBehaviour* script = AsBehaviour(component))
        script->RebuildInstance(nullptr);
}

// The runtime ----------------------------------------------------------------------

void MonoScriptingHost::CollectGarbage()
{
    // Naming the highest generation makes this a full collection, not just one of the young
    // objects.
    if (IsScriptRuntimeStarted())
        mono_gc_collect(mono_gc_max_generation());
}

void MonoScriptingHost::ClearCachedGUILayouts()
{
    MonoManager* manager = IsScriptRuntimeStarted() ? GetMonoManagerPtr() : nullptr;
    MonoMethod* clear = manager ? manager->GetCommonClasses().clearCachedLayouts : nullptr;
    if (clear)
        CallStaticMonoMethod(clear, nullptr);
}

// The domain travels as an opaque pointer: a thread that is already attached fetches it here, and
// a new thread hands it to AttachThread.
void* MonoScriptingHost::GetCurrentDomain()
{
    return IsScriptRuntimeStarted() ? mono_domain_get() : nullptr;
}

// Has to run on the thread that is to be attached, before that thread touches managed objects.
// With a null domain or a stopped runtime nothing is attached, and DetachThread then has nothing
// to detach.
void MonoScriptingHost::AttachThread(void* domain)
{
    if (domain && IsScriptRuntimeStarted())
        s_AttachedThread = mono_thread_attach(static_cast<MonoDomain*>(domain));
}

void MonoScriptingHost::DetachThread()
{
    if (s_AttachedThread && IsScriptRuntimeStarted())
        mono_thread_detach(s_AttachedThread);
    // Cleared even when the runtime has already stopped, so that a later call on this thread
    // cannot hand Mono a thread object from before the stop.
    s_AttachedThread = nullptr;
}

// The unused-asset pass -----------------------------------------------------------

void MonoScriptingHost::InvokePreCollectionMethod()
{
    MonoManager* manager = GetMonoManagerPtr();
    if (manager && manager->GetCommonClasses().preCollectionMethod)
        CallStaticMonoMethod(manager->GetCommonClasses().preCollectionMethod, nullptr);
}

void MonoScriptingHost::MakeManagedHandleWeak(Object& object)
{
    ::MakeManagedHandleWeak(object);
}

bool MonoScriptingHost::MakeManagedHandleStrong(Object& object)
{
    return ::MakeManagedHandleStrong(object);
}

// The script host's own view of script components -------------------------------

MonoObject* MonoScriptingHost::GetScriptInstance(Component& scriptComponent)
{
    if (MonoBehaviour* behaviour = AsBehaviour(scriptComponent))
        return behaviour->GetInstance();
    MonoObject* instance = GetCachedScriptingObject(scriptComponent);
    // A cached object alone is not enough: one whose engine pointer is unset counts as no
    // instance.
    return instance && GetCachedPtrOfScriptingObject(instance) ? instance : nullptr;
}

// A MonoBehaviour releases its own instance. For any other component the managed object is unbound
// by hand: its instance ID is set to 0, then the component's cached reference is dropped.
void MonoScriptingHost::ReleaseScriptInstance(Component& scriptComponent)
{
    if (MonoBehaviour* behaviour = AsBehaviour(scriptComponent))
    {
        behaviour->ReleaseInstance();
        return;
    }
    MonoObject* instance = GetCachedScriptingObject(scriptComponent);
    if (!instance)
        return;
    const ScriptingObjectLayout& layout = GetScriptingObjectLayout();
    // The ID's offset is known only once the managed object layout is valid; until then that field
    // is left alone and just the cached reference goes.
    if (layout.IsValid())
    {
        const int noInstanceID = 0;
        std::memcpy(reinterpret_cast<char*>(instance) + layout.instanceIDOffset, &noInstanceID, sizeof(noInstanceID));
    }
    // The cached reference is changed only while the object registry is locked.
    LockObjectRegistry();
    SetCachedScriptingObject(scriptComponent, nullptr);
    UnlockObjectRegistry();
}

// Null is returned for a component without live instance and for a null method as well, so a
// caller cannot tell these from a method that returned null.
MonoObject* MonoScriptingHost::InvokeMethodOrCoroutine(Component& scriptComponent, MonoMethod* method,
                                                       MonoObject* argument)
{
    MonoObject* instance = GetScriptInstance(scriptComponent);
    if (!instance || !method)
        return nullptr;
    if (MonoBehaviour* behaviour = AsBehaviour(scriptComponent))
    {
        ScriptCall call = behaviour->MakeScriptCall(method);
        call.argument = argument;
        call.coroutineOwner = behaviour;
        return InvokeScriptMethod(call).value;
    }
    // Without a coroutine owner a returned enumerator is simply handed back. The instance ID gives
    // a logged exception its context.
    ScriptCall call;
    call.method = method;
    call.instance = instance;
    call.argument = argument;
    call.contextInstanceID = scriptComponent.GetInstanceID();
    return InvokeScriptMethod(call).value;
}

bool MonoScriptingHost::SetScriptAndInstance(Component& scriptComponent, MonoScript& script, MonoObject* instance)
{
    MonoBehaviour* behaviour = AsBehaviour(scriptComponent);
    if (!behaviour)
        return false;
    behaviour->SetScript(PPtr<MonoScript>(&script), instance);
    // SetScript reports nothing itself, so success is read back: the component must now hold
    // exactly this instance. A null instance gives false although the script has been set.
    return instance && behaviour->GetInstance() == instance;
}

// Installing -------------------------------------------------------------------------

MonoScriptingHost& GetMonoScriptingHost()
{
    return *s_Host;
}

// The host is not owned here. It has to outlive its installation, because both s_Host and the
// service keep a plain pointer to it.
void InstallMonoScriptingHost(MonoScriptingHost* host)
{
    s_Host = host ? host : &s_RuntimeHost;
    InstallService<ScriptHost>(s_Host);
}

void InstallScriptHost()
{
    InstallMonoScriptingHost(nullptr);
}

void RemoveScriptHost()
{
    // The engine is left without a script host, but GetMonoScriptingHost keeps returning a valid
    // object for code that asks after the stop.
    s_Host = &s_RuntimeHost;
    InstallService<ScriptHost>(nullptr);
}
