/*
 * Stands in for a script runtime so that engine code can call the host without testing whether
 * there is one. Queries answer with null, 0, false or an empty value, and actions do nothing. The
 * exceptions are two calls that answer true, where true is the answer that lets the caller carry
 * on.
 */
#pragma once
// The engine without a script host: no script is found for any name or
// class, a script component has no script and no managed instance, and there
// is no runtime to collect or to attach threads to.

#include "Runtime/Misc/ScriptHost.h"

class NullScriptHost : public ScriptHost
{
public:
    Object* FindScriptForClassName(const std::string& className) override { return nullptr; }
    Object* FindScriptForClass(ScriptingClassPtr scriptClass) override { return nullptr; }
    ScriptingClassPtr GetClassForEngineClass(int classID) override { return nullptr; }
    std::vector<ScriptingClassPtr> GetRequiredComponentClasses(ScriptingClassPtr scriptClass) override { return {}; }
    bool IsSubclassOf(ScriptingClassPtr scriptClass, ScriptingClassPtr baseClass) override { return false; }
    std::string GetClassNamespace(ScriptingClassPtr scriptClass) override { return std::string(); }
    std::string GetClassName(ScriptingClassPtr scriptClass) override { return std::string(); }
    unsigned GetClassFlags(ScriptingClassPtr scriptClass) override { return 0; }
    bool IsGenericClass(ScriptingClassPtr scriptClass) override { return false; }
    int GetScriptState(Object& script) override { return 0; }
    bool IsEditorScript(Object& script) override { return false; }
    ScriptingClassPtr GetScriptClass(Object& script) override { return nullptr; }
    std::string GetScriptName(Object& script) override { return std::string(); }

    // Cloning a script component reads this null as script ID 0 and passes that on to the copy.
    Object* GetComponentScript(Component& scriptComponent) override { return nullptr; }
    void SetComponentScript(Component& scriptComponent, int scriptInstanceID) override {}
    bool IsRunningDestroyMessages(Component& scriptComponent) override { return false; }
    bool HasManagedInstance(Component& scriptComponent) override { return false; }
    // True means the component may be unloaded. False would make the unused-asset pass leave it in
    // memory.
    bool DisableBeforeUnload(Component& scriptComponent) override { return true; }
    void RecreateManagedInstance(Component& scriptComponent) override {}

    void CollectGarbage() override {}
    void* GetCurrentDomain() override { return nullptr; }
    void AttachThread(void* domain) override {}
    void DetachThread() override {}

    void InvokePreCollectionMethod() override {}
    void MakeManagedHandleWeak(Object& object) override {}
    // True reports the wrapper as still alive, so the unused-asset pass keeps the object. With no
    // collection taking place, nothing can have been lost.
    bool MakeManagedHandleStrong(Object& object) override { return true; }
};
