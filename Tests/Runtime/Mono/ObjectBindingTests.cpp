// The object-model bindings as scripts use them: game objects made, found,
// tagged, arranged and destroyed from C#, checked against the engine.

#include <gtest/gtest.h>

#include <map>

#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptingHost.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/Mono/BindingTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

// A behaviour that needs no per-frame service: only its enabled flag matters.
class QuietBehaviour : public Behaviour
{
    ORVEX_DECLARE_OBJECT(QuietBehaviour, Behaviour, 190)
public:
    QuietBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    void AddToManager() override {}
    void RemoveFromManager() override {}
};

ORVEX_IMPLEMENT_OBJECT(QuietBehaviour)

namespace
{
[[maybe_unused]] const bool s_QuietBehaviourRegistered = AddObjectModelTestClass(&QuietBehaviour::RegisterClass);

GameObject* EngineGameObject(MonoObject* managed)
{
    return ScriptingObjectToObject<GameObject>(managed);
}

// Script components are stand-ins here: the host learns their script from
// the test.
class MessageTestHost : public MonoScriptingHost
{
public:
    Object* GetComponentScript(Component& component) override
    {
        auto found = m_Scripts.find(&component);
        return found == m_Scripts.end() ? nullptr : found->second;
    }

    // A script component whose instance carries the label into what it receives.
    void AddReceiver(GameObject& gameObject, MonoScript& script, const char* label)
    {
        Component* component = AddTestComponent(gameObject, kScriptComponentClassID);
        MonoClass* klass = script.GetClass();
        MonoObject* instance = mono_object_new(mono_domain_get(), klass);
        mono_field_set_value(instance, mono_class_get_field_from_name(klass, "label"), CreateScriptingString(label));
        BindScriptingObject(instance, component);
        m_Scripts[component] = &script;
    }

private:
    std::map<Component*, MonoScript*> m_Scripts;
};
} // namespace

TEST_F(BindingScriptTest, ConstructorsMakeAnActiveGameObjectWithItsTransform)
{
    MonoObject* named = InvokeProbe("Create", {CreateScriptingString("Made")});
    MonoObject* unnamed = InvokeProbe("CreateUnnamed", {});
    GameObject* made = EngineGameObject(named);
    GameObject* defaultNamed = EngineGameObject(unnamed);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(defaultNamed, nullptr);
    EXPECT_STREQ(made->GetName(), "Made");
    EXPECT_STREQ(defaultNamed->GetName(), "New Game Object");
    EXPECT_TRUE(made->IsActive());
    ASSERT_EQ(made->GetComponentCount(), 1);
    EXPECT_EQ(made->GetComponentClassIDAtIndex(0), Transform::kClassID);
    // The engine object keeps the script object the constructor made.
    EXPECT_EQ(GetCachedScriptingObject(*made), named);
    EXPECT_EQ(InvokeProbe("Find", {CreateScriptingString("Made")}), named);
}

TEST_F(BindingScriptTest, DestroyedObjectIsNullAndItsMembersRaiseNullReference)
{
    // Find, exists, destroy, == null, Equals, the kept instance ID, "null" as
    // text, and an empty NullReferenceException from a bound member.
    EXPECT_EQ(InvokeProbeForString("LifeCycle", {}),
              "True True True False True True True null LifeCycle (OrvexEngine.GameObject) NRE[] True");
    EXPECT_EQ(InvokeProbeForString("TwoDestroyedCompareEqual", {}), "False True");
}

TEST_F(BindingScriptTest, DestroyWaitsForTheDelayedCallAndIgnoresNull)
{
    MonoObject* managed = InvokeProbe("Create", {CreateScriptingString("Doomed")});
    const int instanceID = EngineGameObject(managed)->GetInstanceID();
    float noDelay = 0.0f;
    InvokeProbe("DestroyLater", {managed, &noDelay});
    EXPECT_NE(Object::InstanceIDToLoadedObject(instanceID), nullptr);
    GetDelayedCallManager().Update(kRunDynamicFrameRate);
    EXPECT_EQ(Object::InstanceIDToLoadedObject(instanceID), nullptr);

    // A null reference is no error.
    LogCapture log;
    InvokeProbe("DestroyNull", {});
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(BindingScriptTest, DestroyWithoutDelayQuietensTheBehavioursOfTheObjectAndItsChildrenAtOnce)
{
    GameObject* levels[3] = {};
    Behaviour* behaviours[3] = {};
    MonoObject* root = nullptr;
    for (int i = 0; i < 3; ++i)
    {
        MonoObject* managed = InvokeProbe("Create", {CreateScriptingString("Level")});
        levels[i] = EngineGameObject(managed);
        behaviours[i] = static_cast<Behaviour*>(AddTestComponent(*levels[i], QuietBehaviour::kClassID));
        if (i == 0)
            root = managed;
        else
            levels[i]->GetComponent<Transform>().SetParent(&levels[i - 1]->GetComponent<Transform>(),
                                                           Transform::kWorldPoseStays);
    }
    const int rootID = levels[0]->GetInstanceID();
    float noDelay = 0.0f;
    InvokeProbe("DestroyLater", {root, &noDelay});
    // The grandchild keeps running until the destruction.
    EXPECT_FALSE(behaviours[0]->GetEnabled());
    EXPECT_FALSE(behaviours[1]->GetEnabled());
    EXPECT_TRUE(behaviours[2]->GetEnabled());
    GetDelayedCallManager().Update(kRunDynamicFrameRate);
    EXPECT_EQ(Object::InstanceIDToLoadedObject(rootID), nullptr);
}

TEST_F(BindingScriptTest, TagsFindOnlyTaggedActiveObjectsAndUndefinedTagsRaise)
{
    // The tag is checked before the receiver: a destroyed object with an
    // undefined tag raises the tag's exception.
    EXPECT_EQ(InvokeProbeForString("Tags", {}),
              "True True Player True 0 1 [Tag: NoSuchTag is not defined!] [Tag: NoSuchTag is not defined!]");
}

TEST_F(BindingScriptTest, HierarchyQueriesFollowTheTransforms)
{
    // childCount, GetChild, IsChildOf, root, path finds ("/Child" is no
    // root), Find, the child enumerator, GetChild out of range, Find ignoring
    // inactive objects, the component searches of an inactive parent, and
    // DetachChildren.
    EXPECT_EQ(InvokeProbeForString("Hierarchy", {}),
              "1 True True True True True True 1 [Transform child out of bounds] True True 1 2 0 True");
}

TEST_F(BindingScriptTest, ComponentLookupLayersAndClones)
{
    LogCapture log;
    // GetComponent by type and by name, the array element classes, a refused
    // second Transform, layer 32 refused, clones named "(Clone)" twice.
    EXPECT_EQ(InvokeProbeForString("ComponentsAndLayers", {}),
              "True True 1 Component Transform True 5 False Components(Clone) Components(Clone)(Clone) 5");
    EXPECT_TRUE(log.Contains("A game object can only be in one layer. The layer needs to be in the range [0...31]"));
    EXPECT_TRUE(log.Contains("already added"));
}

TEST_F(BindingScriptTest, InstantiatePlacesTheCloneRootAndRefusesNull)
{
    MonoObject* managed = InvokeProbe("Create", {CreateScriptingString("Placed")});
    MonoObject* managedChild = InvokeProbe("Create", {CreateScriptingString("Arm")});
    Transform* source = EngineGameObject(managed)->QueryComponentExact<Transform>();
    Transform* sourceChild = EngineGameObject(managedChild)->QueryComponentExact<Transform>();
    source->SetPosition(Vector3f(-1.0f, -2.0f, -3.0f));
    sourceChild->SetParent(source, Transform::kWorldPoseStays);
    sourceChild->SetLocalPosition(Vector3f(0.0f, 0.0f, 2.0f));

    // Passing the source's own transform clones the whole game object too.
    Vector3f position(4.0f, 5.0f, 6.0f);
    Quaternionf rotation(0.0f, 0.70710677f, 0.0f, 0.70710677f); // 90 degrees about y
    MonoObject* cloneTransform = InvokeProbe("InstantiateAt", {ObjectToScriptingObject(source), &position, &rotation});
    Transform* clone = ScriptingObjectToObject<Transform>(cloneTransform);
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone, source);
    EXPECT_STREQ(clone->GetGameObject().GetName(), "Placed(Clone)");
    EXPECT_EQ(clone->GetParent(), nullptr);
    const Vector3f placed = clone->GetPosition();
    EXPECT_NEAR(placed.x, 4.0f, 1e-5f);
    EXPECT_NEAR(placed.y, 5.0f, 1e-5f);
    EXPECT_NEAR(placed.z, 6.0f, 1e-5f);
    const Quaternionf turned = clone->GetRotation();
    EXPECT_NEAR(turned.y, rotation.y, 1e-5f);
    EXPECT_NEAR(turned.w, rotation.w, 1e-5f);
    // The copied child keeps its local offset, so it turns with the root.
    ASSERT_EQ(clone->GetChildrenCount(), 1);
    const Vector3f arm = clone->GetChild(0).GetPosition();
    EXPECT_NEAR(arm.x, 6.0f, 1e-4f);
    EXPECT_NEAR(arm.y, 5.0f, 1e-4f);
    EXPECT_NEAR(arm.z, 6.0f, 1e-4f);
    const Vector3f untouched = source->GetPosition();
    EXPECT_EQ(untouched.x, -1.0f);
    EXPECT_EQ(untouched.z, -3.0f);

    EXPECT_EQ(InvokeProbeForString("InstantiateRefusals", {}),
              "System.ArgumentException|The thing you want to instantiate is null. "
              "System.ArgumentException|The object you want to instantiate at a position is null. "
              "System.NullReferenceException|");
    DestroyObjectImmediate(&clone->GetGameObject(), false);
    DestroyObjectImmediate(&source->GetGameObject(), false);
}

TEST_F(BindingScriptTest, FindObjectsOfTypeSkipsInactiveGameObjects)
{
    MonoObject* active = InvokeProbe("Create", {CreateScriptingString("Active")});
    MonoObject* inactive = InvokeProbe("Create", {CreateScriptingString("Inactive")});
    EngineGameObject(inactive)->Deactivate(kNormalDeactivate);
    auto* found = reinterpret_cast<MonoArray*>(InvokeProbe("FindAllGameObjects", {}));
    ASSERT_NE(found, nullptr);
    bool sawActive = false;
    bool sawInactive = false;
    for (int i = 0; i < GetMonoArrayLength(found); ++i)
    {
        MonoObject* element = mono_array_get(found, MonoObject*, i);
        sawActive |= element == active;
        sawInactive |= element == inactive;
    }
    EXPECT_TRUE(sawActive);
    EXPECT_FALSE(sawInactive);
}

TEST_F(BindingScriptTest, MessagesFromScriptsReachTheScriptComponentsOfTheHierarchy)
{
    MessageTestHost host;
    InstallMonoScriptingHost(&host);
    MonoScript* script = CreateScriptForClass(GetTestClass("OrvexTests", "MessageProbe"));
    ASSERT_NE(script, nullptr);
    MonoObject* parent = InvokeProbe("Create", {CreateScriptingString("Parent")});
    MonoObject* child = InvokeProbe("Create", {CreateScriptingString("Child")});
    EngineGameObject(child)->QueryComponentExact<Transform>()->SetParent(
        EngineGameObject(parent)->QueryComponentExact<Transform>(), Transform::kWorldPoseStays);
    host.AddReceiver(*EngineGameObject(parent), *script, "parent");
    host.AddReceiver(*EngineGameObject(child), *script, "child");

    // Upwards from the child, broadcast from the parent with an argument,
    // through a component, a missing receiver, and a destroyed target.
    EXPECT_EQ(InvokeProbeForString("Messages", {parent, child}),
              "child:ping,parent:ping, parent:3,child:3, child:ping,  NRE");

    InstallMonoScriptingHost(nullptr);
    DeleteObject(script);
}
