#pragma once
// The script host as the game-object utilities see it (GameObjectScriptHost):
// scripts found by class and class name, script classes and their
// requirements, and the state of script assets, all answered from the script
// manager and the runtime.
//
// Script components (class 114) are asked through the second group of
// operations. The script-component unit derives from this host and installs
// its own; until then a script component's instance is its cached managed
// object, and it has no script.

#include <string>
#include <vector>

#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoIncludes.h"

class MonoScript;

class MonoScriptingHost : public GameObjectScriptHost
{
public:
    Object* FindScriptForClassName(const std::string& className) override;
    Object* FindScriptForClass(ScriptingClassPtr scriptClass) override;
    ScriptingClassPtr GetClassForEngineClass(int classID) override;
    std::vector<ScriptingClassPtr> GetRequiredComponentClasses(ScriptingClassPtr scriptClass) override;

    bool IsSubclassOf(ScriptingClassPtr scriptClass, ScriptingClassPtr baseClass) override;
    std::string GetClassNamespace(ScriptingClassPtr scriptClass) override;
    std::string GetClassName(ScriptingClassPtr scriptClass) override;
    unsigned GetClassFlags(ScriptingClassPtr scriptClass) override;
    bool IsGenericClass(ScriptingClassPtr scriptClass) override;

    int GetScriptState(Object& script) override;
    bool IsEditorScript(Object& script) override;
    ScriptingClassPtr GetScriptClass(Object& script) override;
    std::string GetScriptName(Object& script) override;

    // Script components -------------------------------------------------------
    // The live managed instance: bound, with its engine pointer set; or null.
    virtual MonoObject* GetScriptInstance(Component& scriptComponent);
    // Unbinds the instance (its instance ID and engine pointer are cleared).
    virtual void ReleaseScriptInstance(Component& scriptComponent);
    // Calls the method with the optional argument; an exception is logged
    // with the component as context. A returned enumerator is the script
    // component's to run as a coroutine.
    virtual MonoObject* InvokeMethodOrCoroutine(Component& scriptComponent, MonoMethod* method, MonoObject* argument);
    // Gives a script component without game object its script and makes the
    // managed object its instance. False when script components cannot take one.
    virtual bool SetScriptAndInstance(Component& scriptComponent, MonoScript& script, MonoObject* instance);
};

// Installs the host for the game-object utilities as well; null restores the
// default host.
void SetMonoScriptingHost(MonoScriptingHost* host);
MonoScriptingHost& GetMonoScriptingHost();
