#pragma once
// What the player runtime asks of the script host: the scripts and script
// classes behind adding, finding and describing components; the scripts and
// managed instances of script components (class 114); the runtime's
// collections and threads for level loads and the loading thread; and the
// managed handles of the unused-asset pass. Scripts are engine objects
// (script assets); script classes are the host's own and opaque here.
//
// The script host installs itself when its runtime starts and leaves when
// the runtime stops; until then NullScriptHost answers as an engine without
// scripts does.
//
// Main thread only, except AttachThread and DetachThread, which the loading
// thread calls for itself.

#include <string>
#include <vector>

#include "Runtime/Services/ServiceRegistry.h"

class Object;
namespace Orvex
{
class Component;
} // namespace Orvex
using Orvex::Component;

// A script class as the script host knows it.
using ScriptingClassPtr = const void*;

class ScriptHost
{
public:
    virtual ~ScriptHost() = default;

    // Scripts and script classes ----------------------------------------------------
    // The script manager's lookups.
    virtual Object* FindScriptForClassName(const std::string& className) = 0;
    virtual Object* FindScriptForClass(ScriptingClassPtr scriptClass) = 0;
    // The script class that stands for an engine class (OrvexEngine.Rigidbody for 54).
    virtual ScriptingClassPtr GetClassForEngineClass(int classID) = 0;
    // The classes a script class requires on its game object (its RequireComponent attributes).
    virtual std::vector<ScriptingClassPtr> GetRequiredComponentClasses(ScriptingClassPtr scriptClass) = 0;
    virtual bool IsSubclassOf(ScriptingClassPtr scriptClass, ScriptingClassPtr baseClass) = 0;
    virtual std::string GetClassNamespace(ScriptingClassPtr scriptClass) = 0;
    virtual std::string GetClassName(ScriptingClassPtr scriptClass) = 0;
    // The class's attribute flags; 0x20 marks an interface.
    virtual unsigned GetClassFlags(ScriptingClassPtr scriptClass) = 0;
    // A generic class, or one with generic arguments.
    virtual bool IsGenericClass(ScriptingClassPtr scriptClass) = 0;
    // State 0 is usable; 4: file and class names differ; -1: not compiled yet;
    // 5: abstract or interface; others: not a script component class.
    virtual int GetScriptState(Object& script) = 0;
    virtual bool IsEditorScript(Object& script) = 0;
    virtual ScriptingClassPtr GetScriptClass(Object& script) = 0;
    virtual std::string GetScriptName(Object& script) = 0;

    // Script components ----------------------------------------------------------------
    // Null when the component has no script.
    virtual Object* GetComponentScript(Component& scriptComponent) = 0;
    // Before the component's data is read or it is awakened: the managed
    // instance must exist by then. 0 clears the script.
    virtual void SetComponentScript(Component& scriptComponent, int scriptInstanceID) = 0;
    // True while the component runs its own destroy messages.
    virtual bool IsRunningDestroyMessages(Component& scriptComponent) = 0;
    virtual bool HasManagedInstance(Component& scriptComponent) = 0;
    // Runs OnDisable of an enabled component before it is unloaded; true when
    // its managed object is still alive afterwards.
    virtual bool DisableBeforeUnload(Component& scriptComponent) = 0;
    // A new managed instance of the component's script class, for one whose
    // wrapper the runtime collected.
    virtual void RecreateManagedInstance(Component& scriptComponent) = 0;

    // The runtime ------------------------------------------------------------------------
    // A full collection.
    virtual void CollectGarbage() = 0;
    // After a level load: the GUI's layout caches of scripts that are gone.
    virtual void ClearCachedGUILayouts() {}
    // The loading thread enters the domain the main thread was in when it
    // started the thread, and leaves the runtime when it ends.
    virtual void* GetCurrentDomain() = 0;
    virtual void AttachThread(void* domain) = 0;
    virtual void DetachThread() = 0;

    // The unused-asset pass --------------------------------------------------------------
    virtual void InvokePreCollectionMethod() = 0;
    // While weak, the runtime may collect a wrapper nothing managed refers to.
    virtual void MakeManagedHandleWeak(Object& object) = 0;
    // False when the managed object was collected meanwhile.
    virtual bool MakeManagedHandleStrong(Object& object) = 0;
};
ORVEX_DECLARE_SERVICE(ScriptHost)
