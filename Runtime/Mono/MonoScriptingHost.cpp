#include "Runtime/Mono/MonoScriptingHost.h"

#include <cstring>

#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
MonoScriptingHost s_DefaultScriptingHost;
MonoScriptingHost* s_ScriptingHost = &s_DefaultScriptingHost;

MonoClass* AsClass(ScriptingClassPtr scriptClass)
{
    return static_cast<MonoClass*>(const_cast<void*>(scriptClass));
}

MonoScript* AsScript(Object& script)
{
    return script.IsDerivedFrom(MonoScript::kClassID) ? static_cast<MonoScript*>(&script) : nullptr;
}
} // namespace

Object* MonoScriptingHost::FindScriptForClassName(const std::string& className)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager ? manager->FindScriptByClassName(className) : nullptr;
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

bool MonoScriptingHost::IsSubclassOf(ScriptingClassPtr scriptClass, ScriptingClassPtr baseClass)
{
    return scriptClass && baseClass && mono_class_is_subclass_of(AsClass(scriptClass), AsClass(baseClass), true);
}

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

std::string MonoScriptingHost::GetScriptName(Object& script)
{
    MonoScript* monoScript = AsScript(script);
    return monoScript ? monoScript->GetScriptClassName() : std::string(script.GetName());
}

MonoObject* MonoScriptingHost::GetScriptInstance(Component& scriptComponent)
{
    MonoObject* instance = GetCachedScriptingObject(scriptComponent);
    return instance && GetCachedPtrOfScriptingObject(instance) ? instance : nullptr;
}

void MonoScriptingHost::ReleaseScriptInstance(Component& scriptComponent)
{
    MonoObject* instance = GetCachedScriptingObject(scriptComponent);
    if (!instance)
        return;
    const ScriptingObjectLayout& layout = GetScriptingObjectLayout();
    if (layout.IsValid())
    {
        const int noInstanceID = 0;
        std::memcpy(reinterpret_cast<char*>(instance) + layout.instanceIDOffset, &noInstanceID, sizeof(noInstanceID));
    }
    LockObjectRegistry();
    SetCachedScriptingObject(scriptComponent, nullptr);
    UnlockObjectRegistry();
}

MonoObject* MonoScriptingHost::InvokeMethodOrCoroutine(Component& scriptComponent, MonoMethod* method,
                                                       MonoObject* argument)
{
    MonoObject* instance = GetScriptInstance(scriptComponent);
    if (!instance || !method)
        return nullptr;
    ScriptCall call;
    call.method = method;
    call.instance = instance;
    call.argument = argument;
    call.contextInstanceID = scriptComponent.GetInstanceID();
    return InvokeScriptMethod(call).value;
}

bool MonoScriptingHost::SetScriptAndInstance(Component& scriptComponent, MonoScript& script, MonoObject* instance)
{
    return false;
}

void SetMonoScriptingHost(MonoScriptingHost* host)
{
    s_ScriptingHost = host ? host : &s_DefaultScriptingHost;
    SetGameObjectScriptHost(s_ScriptingHost);
}

MonoScriptingHost& GetMonoScriptingHost()
{
    return *s_ScriptingHost;
}
