/*
 * Implements the probes, assets, scene guard and script host that the game-object tests share.
 * Probes append what happens to them to one process-wide event list, which the guard empties when
 * it is made and when it goes. The guard also remembers which objects existed, so that its
 * destructor removes just the later ones. The script host answers from maps keyed by instance ID,
 * which AddScript and SetComponentScript fill.
 */
#include "Tests/Runtime/Misc/GameObjectTestSupport.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

ORVEX_IMPLEMENT_OBJECT(UtilityProbe)
ORVEX_IMPLEMENT_OBJECT(ReferenceProbe)
ORVEX_IMPLEMENT_OBJECT(TestAsset)
ORVEX_IMPLEMENT_OBJECT(Camera)

namespace
{
// The real classes these tests need: the camera as a behaviour, the asset
// bundle, and the managers behind delayed destruction.
[[maybe_unused]] const bool s_GameObjectTestClassesRegistered =
    AddObjectModelTestClass(&UtilityProbe::RegisterClass, &UtilityProbe::InitializeClass) &&
    AddObjectModelTestClass(&ReferenceProbe::RegisterClass) && AddObjectModelTestClass(&TestAsset::RegisterClass) &&
    AddObjectModelTestClass(&AssetBundle::RegisterClass) && AddObjectModelTestClass(&Camera::RegisterClass) &&
    AddObjectModelTestClass(&TimeManager::RegisterClass) && AddObjectModelTestClass(&DelayedCallManager::RegisterClass);
} // namespace

std::vector<std::string>& ProbeEvents()
{
    // Built on the first call, so it is ready for whichever probe records first.
    static std::vector<std::string> events;
    return events;
}

UtilityProbe::~UtilityProbe()
{
    // The action runs while the label and the object links are still intact, and whatever it
    // records comes before "deleted".
    if (onDelete)
        onDelete();
    Record("deleted");
}

template <class TransferFunction>
void UtilityProbe::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void UtilityProbe::Record(const std::string& event)
{
    // A probe without a label gives a leading space, as in " Reset".
    ProbeEvents().push_back(label + " " + event);
}

void UtilityProbe::ResetDefaults()
{
    Record("ResetDefaults");
}

void UtilityProbe::Reset()
{
    Record("Reset");
}

void UtilityProbe::OnAfterLoad(int mode)
{
    Record("OnAfterLoad " + std::to_string(mode));
}

void UtilityProbe::CheckConsistency()
{
    Super::CheckConsistency();
    Record("CheckConsistency");
}

void UtilityProbe::Deactivate(int mode)
{
    Record("Deactivate " + std::to_string(mode));
}

void UtilityProbe::OnComponentDestroy()
{
    // Recorded before the action, because the label is gone once the action has deleted the probe.
    Record("OnComponentDestroy");
    // The action may delete this probe: it runs from a copy.
    if (std::function<void()> action = onDestroy)
        action();
}

void UtilityProbe::OnLevelWasLoaded(MessageData& data)
{
    Record("OnLevelWasLoaded " + std::to_string(data.GetInt()));
    if (std::function<void(int)> action = onMessage)
        action(data.GetInt());
}

void UtilityProbe::InitializeClass()
{
    // Ties the message to the member function, so a sent message with an int parameter reaches
    // OnLevelWasLoaded.
    ORVEX_REGISTER_MESSAGE(UtilityProbe, kOnLevelWasLoaded, OnLevelWasLoaded, kMessageParameterInt);
}

template <class TransferFunction>
void ReferenceProbe::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Inner, "m_Inner");
    transfer.Transfer(m_Outer, "m_Outer");
    transfer.Transfer(m_List, "m_List");
    transfer.Transfer(m_Value, "m_Value");
}

template <class TransferFunction>
void TestAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Value, "m_Value");
}

TestAsset* NewTestAsset(const char* name, int value)
{
    auto* asset =
        static_cast<TestAsset*>(Object::Produce(TestAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    asset->SetName(name);
    asset->m_Value = value;
    return asset;
}

UtilityProbe* AddProbe(GameObject& gameObject, const char* label)
{
    auto* probe = static_cast<UtilityProbe*>(Object::Produce(UtilityProbe::kClassID, 0, kMemBaseObject,
                                                             kCreateObjectDefault));
    // Set before the probe is attached, so that events raised by attaching already carry the
    // label. Attaching directly also bypasses the name lookup and the refusals of the add
    // utilities.
    probe->label = label;
    gameObject.AddComponentInternal(probe);
    return probe;
}

Transform& TransformOf(GameObject& gameObject)
{
    return gameObject.GetComponent<Transform>();
}

void SetFather(GameObject& child, GameObject& father)
{
    TransformOf(child).SetParent(&TransformOf(father), Transform::kLocalPoseStays);
}

std::vector<int> ComponentClassIDs(GameObject& gameObject)
{
    std::vector<int> classIDs;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        classIDs.push_back(gameObject.GetComponentClassIDAtIndex(i));
    return classIDs;
}

bool IsAlive(int instanceID)
{
    // Asks by ID, so it can be used after the object's pointer has gone stale.
    return Object::InstanceIDToLoadedObject(instanceID) != nullptr;
}

SceneGuard::SceneGuard()
{
    // A snapshot of what is already there; the destructor spares these IDs.
    std::vector<int> existing;
    Object::FindInstanceIDsDerivedFrom(Object::kClassID, &existing, false);
    m_Existing.insert(existing.begin(), existing.end());
    ProbeEvents().clear();
}

SceneGuard::~SceneGuard()
{
    // Lowered before anything is destroyed, since immediate destruction is refused while this flag
    // is up.
    SetInPhysicsCallbacks(false);
    std::vector<int> made;
    Object::FindInstanceIDsDerivedFrom(GameObject::kClassID, &made, true);
    for (int instanceID : made)
    {
        // Looked up again for each ID: destroying a father's hierarchy may already have taken a
        // child that is also in the list.
        Object* object = Object::InstanceIDToLoadedObject(instanceID);
        if (object && !m_Existing.count(instanceID))
            DestroyGameObjectHierarchy(*static_cast<GameObject*>(object));
    }
    // The second pass takes what belongs to no game object, such as assets and loose components.
    // It runs after the hierarchies are gone, so attached components are no longer found here.
    made.clear();
    Object::FindInstanceIDsDerivedFrom(Object::kClassID, &made, true);
    for (int instanceID : made)
    {
        Object* object = Object::InstanceIDToLoadedObject(instanceID);
        // Managers are left to whoever made them, even when they are newer than the guard.
        if (object && !m_Existing.count(instanceID) && !object->IsDerivedFrom(GameManager::kClassID))
            DeleteObject(object);
    }
    // The destruction above makes probes record again, so the list is emptied last.
    ProbeEvents().clear();
}

// The fake script host ---------------------------------------------------------------

Object* FakeScriptHost::AddScript(const FakeScriptClass* scriptClass, int state, bool editorScript, const char* name)
{
    // The given name wins, then the class name, then "Missing" for a script with neither.
    TestAsset* script = NewTestAsset(name ? name : (scriptClass ? scriptClass->name.c_str() : "Missing"));
    m_Scripts[script->GetInstanceID()] = {scriptClass, state, editorScript};
    return script;
}

Component* FakeScriptHost::AddScriptComponent(GameObject& gameObject, Object* script, std::string* error)
{
    // Goes through the utility, so the refusals and required components under test apply here too.
    return AddComponentToGameObject(gameObject, kScriptComponentClassID, script, error);
}

Object* FakeScriptHost::FindScriptForClassName(const std::string& className)
{
    // The map is walked by ascending instance ID, so of several scripts with one class the lowest
    // ID is returned. Scripts without a class are passed over.
    for (const auto& [instanceID, script] : m_Scripts)
    {
        if (script.scriptClass && script.scriptClass->name == className)
            return Object::InstanceIDToLoadedObject(instanceID);
    }
    return nullptr;
}

Object* FakeScriptHost::FindScriptForClass(ScriptingClassPtr scriptClass)
{
    for (const auto& [instanceID, script] : m_Scripts)
    {
        // Compares identity, not names; a null class matches a script that was added without one.
        if (script.scriptClass == scriptClass)
            return Object::InstanceIDToLoadedObject(instanceID);
    }
    return nullptr;
}

ScriptingClassPtr FakeScriptHost::GetClassForEngineClass(int classID)
{
    auto found = m_EngineClasses.find(classID);
    return found == m_EngineClasses.end() ? nullptr : found->second;
}

std::vector<ScriptingClassPtr> FakeScriptHost::GetRequiredComponentClasses(ScriptingClassPtr scriptClass)
{
    if (!scriptClass)
        return {};
    return std::vector<ScriptingClassPtr>(ClassOf(scriptClass)->required.begin(), ClassOf(scriptClass)->required.end());
}

bool FakeScriptHost::IsSubclassOf(ScriptingClassPtr scriptClass, ScriptingClassPtr baseClass)
{
    // Starts at the base, so a class is no subclass of itself: with Enemy derived from Player,
    // Enemy under Player is true and Player under Player is false.
    for (const FakeScriptClass* base = ClassOf(scriptClass)->base; base; base = base->base)
    {
        if (base == baseClass)
            return true;
    }
    return false;
}

std::string FakeScriptHost::GetClassNamespace(ScriptingClassPtr scriptClass)
{
    return ClassOf(scriptClass)->nameSpace;
}

std::string FakeScriptHost::GetClassName(ScriptingClassPtr scriptClass)
{
    return ClassOf(scriptClass)->name;
}

unsigned FakeScriptHost::GetClassFlags(ScriptingClassPtr scriptClass)
{
    return ClassOf(scriptClass)->flags;
}

bool FakeScriptHost::IsGenericClass(ScriptingClassPtr scriptClass)
{
    return ClassOf(scriptClass)->generic;
}

int FakeScriptHost::GetScriptState(Object& script)
{
    // A script that was not added here gets a default entry on lookup: state 0, no editor script,
    // no class.
    return m_Scripts[script.GetInstanceID()].state;
}

bool FakeScriptHost::IsEditorScript(Object& script)
{
    return m_Scripts[script.GetInstanceID()].editorScript;
}

ScriptingClassPtr FakeScriptHost::GetScriptClass(Object& script)
{
    return m_Scripts[script.GetInstanceID()].scriptClass;
}

std::string FakeScriptHost::GetScriptName(Object& script)
{
    return script.GetName();
}

Object* FakeScriptHost::GetComponentScript(Component& scriptComponent)
{
    auto found = m_ComponentScripts.find(scriptComponent.GetInstanceID());
    // The map holds the script's ID rather than a pointer, so a script deleted since then comes
    // back as null.
    return found == m_ComponentScripts.end() ? nullptr : Object::InstanceIDToLoadedObject(found->second);
}

void FakeScriptHost::SetComponentScript(Component& scriptComponent, int scriptInstanceID)
{
    m_ComponentScripts[scriptComponent.GetInstanceID()] = scriptInstanceID;
}

bool FakeScriptHost::IsRunningDestroyMessages(Component& scriptComponent)
{
    // True just for components a test has marked with SetRunningDestroyMessages.
    return m_Destroying.count(scriptComponent.GetInstanceID()) != 0;
}
