#pragma once
// The script host (ScriptHost.h) over the script manager, the runtime and
// script components: scripts found by class and class name, script classes
// and their requirements, the state of script assets, script components'
// scripts and instances, collections, threads and managed handles.
// StartScriptRuntime installs it; StopScriptRuntime removes it again.
//
// Its second group of operations is the script host's own view of script
// components, for the bindings and the script manager: the live managed
// instance, calls into it, and the component behind a scriptable object.
// Script components are MonoBehaviours; any other component answers from its
// cached managed object.

#include <string>
#include <vector>

#include "Runtime/Misc/ScriptHost.h"
#include "Runtime/Mono/MonoIncludes.h"

class MonoScript;

class MonoScriptingHost : public ScriptHost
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

    Object* GetComponentScript(Component& scriptComponent) override;
    void SetComponentScript(Component& scriptComponent, int scriptInstanceID) override;
    bool IsRunningDestroyMessages(Component& scriptComponent) override;
    bool HasManagedInstance(Component& scriptComponent) override;
    bool DisableBeforeUnload(Component& scriptComponent) override;
    void RecreateManagedInstance(Component& scriptComponent) override;

    void CollectGarbage() override;
    void ClearCachedGUILayouts() override;
    void* GetCurrentDomain() override;
    void AttachThread(void* domain) override;
    void DetachThread() override;

    void InvokePreCollectionMethod() override;
    void MakeManagedHandleWeak(Object& object) override;
    bool MakeManagedHandleStrong(Object& object) override;

    // Script components, as the script host sees them ------------------------
    // The live managed instance: bound, with its engine pointer set; or null.
    virtual MonoObject* GetScriptInstance(Component& scriptComponent);
    // Unbinds the instance (its instance ID and engine pointer are cleared).
    virtual void ReleaseScriptInstance(Component& scriptComponent);
    // Calls the method with the optional argument; an exception is logged
    // with the component as context. A returned enumerator runs as a coroutine
    // of a script component.
    virtual MonoObject* InvokeMethodOrCoroutine(Component& scriptComponent, MonoMethod* method, MonoObject* argument);
    // Gives a script component without game object its script and makes the
    // managed object its instance. False when the component cannot take one.
    virtual bool SetScriptAndInstance(Component& scriptComponent, MonoScript& script, MonoObject* instance);
};

// The runtime's host, or the one a test put in its place.
MonoScriptingHost& GetMonoScriptingHost();
// Makes the host the engine's script host; null restores the runtime's own.
// A test's stand-in script components answer through a host of their own.
void InstallMonoScriptingHost(MonoScriptingHost* host);
// At the runtime's start and stop.
void InstallScriptHost();
void RemoveScriptHost();
