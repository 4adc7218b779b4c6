#pragma once
// What level loading, the preload thread and the unused-asset pass ask of the
// script host. The player runtime sits below the script host, so the host
// installs its answers at engine start; until then (and in programs without
// scripts) these defaults answer as an engine without managed objects does.

class Object;
class Behaviour;

class PlayerScriptingHooks
{
public:
    virtual ~PlayerScriptingHooks() = default;

    // A full collection of the script runtime.
    virtual void CollectGarbage() {}
    // The loading thread enters the domain the main thread was in when it
    // started the thread, and leaves the runtime when it ends.
    virtual void* GetCurrentDomain() { return nullptr; }
    virtual void AttachThread(void* domain) {}
    virtual void DetachThread() {}

    // The unused-asset pass ------------------------------------------------------
    virtual void InvokePreCollectionMethod() {}
    // While weak, the runtime may collect a wrapper nothing managed refers to.
    virtual void MakeManagedHandleWeak(Object& object) {}
    // False when the managed object was collected meanwhile.
    virtual bool MakeManagedHandleStrong(Object& object) { return true; }
    // The script component's own questions (class 114).
    virtual bool HasManagedInstance(Behaviour& scriptBehaviour) { return false; }
    virtual bool HasScript(Behaviour& scriptBehaviour) { return false; }
    // Runs OnDisable of an enabled behaviour; true when its managed object is still alive.
    virtual bool DisableBeforeUnload(Behaviour& scriptBehaviour) { return true; }
    virtual void RecreateManagedInstance(Behaviour& scriptBehaviour) {}
};

// Null restores the defaults.
void SetPlayerScriptingHooks(PlayerScriptingHooks* hooks);
PlayerScriptingHooks& GetPlayerScriptingHooks();
