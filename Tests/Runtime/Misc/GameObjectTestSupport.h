#pragma once
// Shared pieces of the game-object utility, cloning and primitive tests:
// components and assets that record what is done to them, a camera that is
// a real behaviour, a script host of fake script classes, and a guard that
// destroys whatever a test left in the scene.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/NullScriptHost.h"

// What probes saw, in order, across all probes: "<label> <event>".
std::vector<std::string>& ProbeEvents();

// Records its life: "ResetDefaults", "Reset", "OnAfterLoad <mode>",
// "Deactivate <mode>", "OnComponentDestroy", "CheckConsistency", "deleted".
class UtilityProbe : public Component
{
    ORVEX_DECLARE_OBJECT(UtilityProbe, Component, 212)
public:
    UtilityProbe(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ~UtilityProbe() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void ResetDefaults() override;
    void Reset() override;
    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;
    void Deactivate(int mode) override;
    void OnComponentDestroy() override;
    void OnLevelWasLoaded(MessageData& data);

    static void InitializeClass();

    std::string label;
    // Run at the end of OnComponentDestroy and of OnLevelWasLoaded.
    std::function<void()> onDestroy;
    std::function<void(int)> onMessage;
    // Run by the destructor before the record is written.
    std::function<void()> onDelete;

private:
    void Record(const std::string& event);
};

// Holds references for the cloning tests.
class ReferenceProbe : public Component
{
    ORVEX_DECLARE_OBJECT(ReferenceProbe, Component, 213)
public:
    ReferenceProbe(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    PPtr<Object> m_Inner;
    PPtr<Object> m_Outer;
    std::vector<PPtr<Object>> m_List;
    int m_Value = 0;
};

// An asset with a name and a value; stands for script assets too.
class TestAsset : public NamedObject
{
    ORVEX_DECLARE_OBJECT(TestAsset, NamedObject, 214)
public:
    TestAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int m_Value = 0;
};

// The engine's camera class ID on a real behaviour, so its enabled flag is the one read.
class Camera : public Behaviour
{
    ORVEX_DECLARE_OBJECT(Camera, Behaviour, 20)
public:
    Camera(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

TestAsset* NewTestAsset(const char* name, int value = 0);
UtilityProbe* AddProbe(GameObject& gameObject, const char* label);
Transform& TransformOf(GameObject& gameObject);
void SetFather(GameObject& child, GameObject& father);
std::vector<int> ComponentClassIDs(GameObject& gameObject);
bool IsAlive(int instanceID);

// Destroys every game object, and deletes every other object but managers,
// made while it lived; clears the probe events and the physics flag.
class SceneGuard
{
public:
    SceneGuard();
    ~SceneGuard();
    SceneGuard(const SceneGuard&) = delete;
    SceneGuard& operator=(const SceneGuard&) = delete;

private:
    std::set<int> m_Existing;
};

// Script classes and scripts as a script host would have them.
struct FakeScriptClass
{
    FakeScriptClass() = default;
    explicit FakeScriptClass(const char* className) : name(className) {}

    std::string name;
    std::string nameSpace;
    const FakeScriptClass* base = nullptr;
    unsigned flags = 0;
    bool generic = false;
    std::vector<const FakeScriptClass*> required;
};

struct FakeScript
{
    const FakeScriptClass* scriptClass = nullptr;
    int state = 0;
    bool editorScript = false;
};

class FakeScriptHost : public NullScriptHost
{
public:
    FakeScriptHost() { InstallService<ScriptHost>(this); }
    ~FakeScriptHost() override { InstallService<ScriptHost>(nullptr); }

    // A script asset named after its class (or the given name), known by that class.
    Object* AddScript(const FakeScriptClass* scriptClass, int state = 0, bool editorScript = false,
                      const char* name = nullptr);
    // A script component of the script added to the game object through the utilities.
    Component* AddScriptComponent(GameObject& gameObject, Object* script, std::string* error = nullptr);
    void SetEngineClass(int classID, const FakeScriptClass* scriptClass) { m_EngineClasses[classID] = scriptClass; }
    void SetRunningDestroyMessages(Component& component) { m_Destroying.insert(component.GetInstanceID()); }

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

private:
    static const FakeScriptClass* ClassOf(ScriptingClassPtr scriptClass)
    {
        return static_cast<const FakeScriptClass*>(scriptClass);
    }

    std::map<int, FakeScript> m_Scripts;
    std::map<int, int> m_ComponentScripts;
    std::map<int, const FakeScriptClass*> m_EngineClasses;
    std::set<int> m_Destroying;
};
