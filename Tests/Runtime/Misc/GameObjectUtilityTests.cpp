/*
 * Exercises the game-object utilities: adding components with their requirements, removal rules,
 * immediate and delayed destruction, searches by tag, descriptions, broadcasts, and what survives
 * a level load. Most tests build a small scene under a SceneGuard, call one utility, then compare
 * component class IDs in order, logged texts or the shared probe event list. That list also
 * receives events from the set-up, so tests clear it just before the call they examine. Instance
 * IDs are read before a destruction, because afterwards the pointers are stale and only the ID can
 * still be asked about.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Runtime/Misc/GameObjectTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
constexpr int kBoxColliderID = 65;
constexpr int kRigidbodyID = 54;
constexpr int kHingeJointID = 59;
constexpr int kAudioSourceID = 82;

GameObject* NewSubject(const char* name = "Subject")
{
    // The component names end with a null pointer; the subject starts with just its transform, so
    // expected component lists begin with that.
    return CreateGameObjectWithComponents(name, "Transform", nullptr);
}

Component* AddByName(GameObject& gameObject, const char* name, std::string* error = nullptr)
{
    return AddComponentByName(gameObject, name, error);
}

// The time source of the scheduled tests. It moves only when a test advances it, so delays do not
// depend on real time.
double s_UtilityClockNow = 0.0;
double ReadUtilityClock()
{
    return s_UtilityClockNow;
}
} // namespace

// Creating and adding -------------------------------------------------------------

TEST(CreateGameObjectWithComponentsTest, ActiveFirstThenEachComponentAfterWhatItRequires)
{
    SceneGuard scene;
    LogRecorder log;
    // Three names between the object's name and the closing null: one with requirements, one that
    // does not exist, and one plain probe after the failure.
    GameObject* gameObject =
        CreateGameObjectWithComponents("Joint", "HingeJoint", "NoSuchThing", "UtilityProbe", nullptr);
    ASSERT_NE(gameObject, nullptr);
    // IDs handed out at run time are negative.
    EXPECT_LT(gameObject->GetInstanceID(), 0);
    EXPECT_STREQ(gameObject->GetName(), "Joint");
    EXPECT_TRUE(gameObject->IsActive());
    // The hinge needs a rigid body, which needs the transform.
    EXPECT_EQ(ComponentClassIDs(*gameObject),
              (std::vector<int>{Transform::kClassID, kRigidbodyID, kHingeJointID, UtilityProbe::kClassID}));
    EXPECT_EQ(log.Count("Can't add component because class 'NoSuchThing' doesn't exist!"), 1)
        << "a failing name is reported and the next one is tried";
    // Added to an active game object, then set up as made in code (the
    // utilities' probe carries no label).
    EXPECT_EQ(ProbeEvents(), (std::vector<std::string>{" ResetDefaults", " OnAfterLoad 8", " ResetDefaults",
                                                        " Reset", " OnAfterLoad 4"}));
}

TEST(AddComponentTest, RefusalsLeaveTheGameObjectAsItWas)
{
    struct Case
    {
        const char* what;
        std::vector<const char*> present;
        const char* name;
        const char* expected;
    };
    // The order of the checks shows in the texts. Asking for the abstract "Collider" beside a box
    // collider reports the duplicate, while the same name on a bare subject reports the abstract
    // class. "OrvexEngine.Material" is reported as 'Material', so the prefix is dropped before the
    // text is made.
    const Case cases[] = {
        {"second box collider", {"BoxCollider"}, "BoxCollider",
         "Can't add component 'BoxCollider' to Subject because such a component is already added to the game object!"},
        {"a collider where a box collider is", {"BoxCollider"}, "Collider",
         "Can't add component 'Collider' to Subject because such a component is already added to the game object!"},
        {"abstract class", {}, "Collider",
         "Cannot add component of type 'Collider' because it is abstract. Add component of type that is derived from "
         "'Collider' instead."},
        {"not a component", {}, "Material", "Can't add component because 'Material' is not derived from Component."},
        {"prefixed, not a component", {}, "OrvexEngine.Material",
         "Can't add component because 'Material' is not derived from Component."},
        {"unknown name", {}, "NoSuchThing", "Can't add component because class 'NoSuchThing' doesn't exist!"},
        {"script class without a script", {}, "MonoBehaviour",
         "Can't add script behaviour because the script couldn't be found."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SceneGuard scene;
        GameObject* gameObject = NewSubject();
        for (const char* name : c.present)
            ASSERT_NE(AddByName(*gameObject, name), nullptr);
        // The whole list is kept, not just its length, so a requirement added before the refusal
        // would show as well.
        const std::vector<int> before = ComponentClassIDs(*gameObject);
        // A leftover text shows that a refusal replaces what the caller passed in.
        std::string error = "stale";
        EXPECT_EQ(AddByName(*gameObject, c.name, &error), nullptr);
        EXPECT_EQ(error, c.expected);
        EXPECT_EQ(ComponentClassIDs(*gameObject), before);
        EXPECT_EQ(AddByName(*gameObject, c.name, nullptr), nullptr) << "no error text is needed";
    }
}

TEST(AddComponentTest, AcceptedAdditions)
{
    struct Case
    {
        const char* what;
        std::vector<const char*> names;
        std::vector<int> expected;
    };
    // Each expected list starts with the transform and includes what was added on the way. Two
    // hinges give 4 entries and not 5, because the second finds the rigid body in place. Box and
    // sphere colliders may share an object, although two box colliders may not.
    const Case cases[] = {
        {"engine prefix", {"OrvexEngine.BoxCollider"}, {Transform::kClassID, kBoxColliderID}},
        {"audio sources may repeat", {"AudioSource", "AudioSource"},
         {Transform::kClassID, kAudioSourceID, kAudioSourceID}},
        {"a second hinge reuses the rigid body", {"HingeJoint", "HingeJoint"},
         {Transform::kClassID, kRigidbodyID, kHingeJointID, kHingeJointID}},
        {"a sphere collider next to a box collider", {"BoxCollider", "SphereCollider"},
         {Transform::kClassID, kBoxColliderID, 135}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SceneGuard scene;
        GameObject* gameObject = NewSubject();
        for (const char* name : c.names)
        {
            // Fresh for each name, so a failure prints the reason for that very addition.
            std::string error;
            EXPECT_NE(AddByName(*gameObject, name, &error), nullptr) << error;
        }
        EXPECT_EQ(ComponentClassIDs(*gameObject), c.expected);
    }
}

TEST(AddComponentTest, ByClassIDRefusesWhatIsNoComponentAndGeneratedPrefabs)
{
    SceneGuard scene;
    GameObject* gameObject = NewSubject("Imported");
    std::string error;
    // A class ID can name a class that is no component, so this entry point needs the same check
    // as the one by name.
    EXPECT_EQ(AddComponentToGameObject(*gameObject, GameObject::kClassID, nullptr, &error), nullptr);
    EXPECT_EQ(error, "Can't add component because 'GameObject' is not derived from Component.");

    // The refusal is tested on a persistent object carrying flag 8. Below, the object stays
    // persistent and only the flags change, which shows that persistence alone does not refuse.
    gameObject->SetIsPersistent(true);
    gameObject->SetObjectFlags(8);
    EXPECT_EQ(AddComponentToGameObject(*gameObject, kRigidbodyID, nullptr, &error), nullptr);
    EXPECT_EQ(error, "Can't add component 'Rigidbody' to Imported because the game object is a generated prefab and "
                     "can only be modified through an AssetPostprocessor.");
    gameObject->SetObjectFlags(kHideFlagsDontSave);
    EXPECT_NE(AddComponentToGameObject(*gameObject, kRigidbodyID, nullptr, &error), nullptr)
        << "only the generated-prefab flag refuses";
    gameObject->SetIsPersistent(false);
}

// Script components ---------------------------------------------------------------------

class ScriptComponentTest : public testing::Test
{
protected:
    // Enemy derives from Player, which lets the tests ask for a component by its base class. Only
    // the rigid body is entered as an engine class, so other engine components, such as the
    // transform, have no script class to be matched by.
    ScriptComponentTest()
    {
        colliderClass.name = "Collider";
        colliderClass.nameSpace = "orvexengine"; // the namespace is matched without case
        rigidbodyClass.name = "Rigidbody";
        rigidbodyClass.nameSpace = "OrvexEngine";
        player.name = "Player";
        enemy.name = "Enemy";
        enemy.base = &player;
        host.SetEngineClass(kRigidbodyID, &rigidbodyClass);
    }

    // Members are destroyed in reverse order: the host uninstalls itself first, and the guard then
    // clears the scene with no script host in place.
    SceneGuard scene;
    FakeScriptHost host;
    FakeScriptClass colliderClass;
    FakeScriptClass rigidbodyClass;
    FakeScriptClass player;
    FakeScriptClass enemy;
};

TEST_F(ScriptComponentTest, UnusableScriptsAreRefusedWithTheirReason)
{
    FakeScriptClass plain{"Plain"};
    FakeScriptClass interfaceClass{"Shape"};
    // With state 5 this flag decides the text: a class that has it is called an interface, one
    // without it abstract.
    interfaceClass.flags = 0x20;
    FakeScriptClass generic{"Pool"};
    generic.generic = true;
    struct Case
    {
        const char* what;
        Object* script;
        const char* expected;
    };
    // Most rows are told apart by the script's state alone. The last two have state 0 and are
    // refused for their class: one has none, the other is generic. The editor row also sets the
    // editor mark.
    const Case cases[] = {
        {"names differ", host.AddScript(&plain, 4), "Can't add script behaviour Plain. The scripts file name does not "
                                                    "match the name of the class defined in the script!"},
        {"editor script", host.AddScript(&plain, 7, true),
         "Can't add script behaviour Plain because it is an editor script. To attach a script it needs to be outside "
         "the 'Editor' folder."},
        {"not compiled", host.AddScript(&plain, -1),
         "Script Plain has not finished compilation yet. Please wait until compilation of the script has finished "
         "and try again."},
        {"interface", host.AddScript(&interfaceClass, 5),
         "Can't add script behaviour Shape. The script can't be an interface!"},
        {"abstract", host.AddScript(&plain, 5),
         "Can't add script behaviour Plain. The script class can't be abstract!"},
        {"other state", host.AddScript(&plain, 3),
         "Can't add script behaviour Plain. The script needs to derive from MonoBehaviour!"},
        {"no class", host.AddScript(nullptr, 0, false, "Loose"),
         "Can't add script behaviour 'Loose'. The script needs to derive from MonoBehaviour!"},
        {"generic class", host.AddScript(&generic), "Can't add script behaviour 'Pool'. Generic MonoBehaviours are not "
                                                    "supported."},
    };
    // One object serves all rows, since a refusal must add nothing; the check after the loop would
    // show an addition from any of them.
    GameObject* gameObject = NewSubject();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(host.AddScriptComponent(*gameObject, c.script, &error), nullptr);
        EXPECT_EQ(error, c.expected);
    }
    EXPECT_EQ(ComponentClassIDs(*gameObject), (std::vector<int>{Transform::kClassID}));
}

TEST_F(ScriptComponentTest, RequirementsOfTheScriptClassComeFirstAndNeverStopIt)
{
    FakeScriptClass helper{"Helper"};
    FakeScriptClass unscripted{"Unscripted"};
    FakeScriptClass needy{"Needy"};
    // Four requirements with four outcomes: the collider is abstract and can only be reported, the
    // rigid body is an engine class and is added, Helper is added through its script, and
    // Unscripted has no script to add.
    needy.required = {&colliderClass, &rigidbodyClass, &helper, &unscripted};
    Object* needyScript = host.AddScript(&needy);
    Object* helperScript = host.AddScript(&helper);
    GameObject* gameObject = NewSubject("Hero");

    LogRecorder log;
    // "Needy" is no engine class, so the name is resolved through the script host.
    Component* component = AddByName(*gameObject, "Needy");
    ASSERT_NE(component, nullptr) << "found by its class name";
    EXPECT_EQ(host.GetComponentScript(*component), needyScript);
    EXPECT_EQ(log.Count("Adding component failed. Add required component of type 'MeshCollider' or 'BoxCollider' or "
                        "'SphereCollider' or 'CapsuleCollider' or 'CharacterController' to the game object 'Hero' "
                        "first."),
              1);
    // The one entry is the collider advice.
    EXPECT_EQ(log.Get().size(), 1u) << "a class without a script is skipped silently";
    EXPECT_EQ(ComponentClassIDs(*gameObject),
              (std::vector<int>{Transform::kClassID, kRigidbodyID, kScriptComponentClassID, kScriptComponentClassID}));
    // Helper is at index 2, ahead of the component that required it at index 3.
    EXPECT_EQ(host.GetComponentScript(gameObject->GetComponentAtIndex(2)), helperScript);

    log.Clear();
    // Only Needy itself is new: 4 components become 5, with the rigid body and Helper already
    // there.
    ASSERT_NE(AddByName(*gameObject, "Needy"), nullptr) << "script components may repeat";
    EXPECT_EQ(gameObject->GetComponentCount(), 5) << "what is there satisfies the second one";
}

// Neither exists until its requirements are in, so each would add the other forever.
TEST_F(ScriptComponentTest, ScriptsThatRequireEachOtherAreEachAddedOnce)
{
    FakeScriptClass first{"First"};
    FakeScriptClass second{"Second"};
    first.required = {&second};
    second.required = {&first};
    // Both scripts have to be known to the host before the first addition, or the requirement
    // would have no script and be skipped.
    Object* firstScript = host.AddScript(&first);
    Object* secondScript = host.AddScript(&second);
    GameObject* gameObject = NewSubject("Pair");

    // Adding First asks for Second, which asks for First again. That one is already under way and
    // is not started twice, so Second goes in at index 1 and First follows at index 2.
    ASSERT_NE(AddByName(*gameObject, "First"), nullptr);
    ASSERT_EQ(ComponentClassIDs(*gameObject),
              (std::vector<int>{Transform::kClassID, kScriptComponentClassID, kScriptComponentClassID}));
    EXPECT_EQ(host.GetComponentScript(gameObject->GetComponentAtIndex(1)), secondScript);
    EXPECT_EQ(host.GetComponentScript(gameObject->GetComponentAtIndex(2)), firstScript);
}

TEST_F(ScriptComponentTest, QueriesSeeScriptClassesAndTheirBases)
{
    GameObject* gameObject = NewSubject("Main");
    Component* body = AddByName(*gameObject, "Rigidbody");
    Component* enemyComponent = host.AddScriptComponent(*gameObject, host.AddScript(&enemy));
    ASSERT_NE(enemyComponent, nullptr);

    // The component's script is an Enemy, so asking for Player finds it through the base class.
    EXPECT_EQ(GetComponentOfClassOrScript(*gameObject, kScriptComponentClassID, &player), enemyComponent);
    EXPECT_EQ(GetComponentOfClassOrScript(*gameObject, kScriptComponentClassID, &rigidbodyClass), nullptr);
    // The script component ID needs a class to look for and finds nothing without one, whereas an
    // engine class ID is enough on its own.
    EXPECT_EQ(GetComponentOfClassOrScript(*gameObject, kScriptComponentClassID, nullptr), nullptr);
    EXPECT_EQ(GetComponentOfClassOrScript(*gameObject, kRigidbodyID, nullptr), body);
    EXPECT_TRUE(ComponentMatchesManagedClass(*enemyComponent, &player));
    EXPECT_FALSE(ComponentMatchesManagedClass(*enemyComponent, &rigidbodyClass));
    // An engine component is matched through the class the host gives for its class ID. The
    // transform has no such entry and does not match.
    EXPECT_TRUE(ComponentMatchesManagedClass(*body, &rigidbodyClass));
    EXPECT_FALSE(ComponentMatchesManagedClass(TransformOf(*gameObject), &rigidbodyClass));

    // A script component is shown by its script's class name with "(Script)" behind it. The
    // description instead puts the game object's name first and the class in parentheses.
    EXPECT_EQ(GetComponentDisplayName(*enemyComponent), "Enemy (Script)");
    EXPECT_EQ(GetComponentDisplayName(*body), "Rigidbody");
    EXPECT_EQ(GetObjectDescription(enemyComponent), "Main (Enemy)");
}

TEST_F(ScriptComponentTest, ScriptDependentsAndTwinsDecideRemoval)
{
    FakeScriptClass needsPlayer{"Follower"};
    // The requirement is a script class, so the dependency is seen only through the host and not
    // through engine class IDs.
    needsPlayer.required = {&player};
    GameObject* gameObject = NewSubject();
    Object* playerScript = host.AddScript(&player);
    Component* first = host.AddScriptComponent(*gameObject, playerScript);
    // The first Player already satisfies Follower, so no second one is added here; otherwise the
    // refusal below would not occur.
    host.AddScriptComponent(*gameObject, host.AddScript(&needsPlayer));
    std::string error;
    EXPECT_FALSE(CanRemoveComponent(*first, error));
    EXPECT_EQ(error, "Can't remove Player (Script) because Follower (Script) depends on it");

    // With two Players, either may go, since the other still serves Follower.
    Component* second = host.AddScriptComponent(*gameObject, playerScript);
    EXPECT_TRUE(CanRemoveComponent(*first, error)) << "its twin stays";
    // A permitted removal also empties the text left by the refusal before it.
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(CanRemoveComponent(*second, error));
}

TEST_F(ScriptComponentTest, ScriptRunningItsDestroyMessagesIsNotDestroyedAgain)
{
    GameObject* gameObject = NewSubject();
    Component* component = host.AddScriptComponent(*gameObject, host.AddScript(&player));
    // Puts the host in the state of a script that is still inside its own destroy messages when
    // the destruction is asked for.
    host.SetRunningDestroyMessages(*component);
    LogRecorder log;
    DestroyObjectImmediate(component);
    EXPECT_EQ(log.Count("Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable "
                        "or OnDestroy."),
              1);
    // The transform and the script component are both still attached.
    EXPECT_EQ(gameObject->GetComponentCount(), 2);
}

// Removal -------------------------------------------------------------------------------

TEST(CanRemoveComponentTest, RequiredComponentsAndTheTransformStay)
{
    struct Case
    {
        const char* what;
        std::vector<const char*> names;
        int removedClassID;
        bool expected;
        const char* expectedError;
    };
    // Adding a hinge brings its rigid body along, so the rows name only the hinge. Dependents are
    // listed once per component, not per class: two hinges give "HingeJoint, HingeJoint".
    const Case cases[] = {
        {"transform", {}, Transform::kClassID, false,
         "Can't destroy Transform component. If you want to destroy the game object please call 'Destroy' on the "
         "game object instead. Destroying the transform component is not allowed."},
        {"rigid body under a hinge", {"HingeJoint"}, kRigidbodyID, false,
         "Can't remove Rigidbody because HingeJoint depends on it"},
        {"rigid body under two hinges", {"HingeJoint", "HingeJoint"}, kRigidbodyID, false,
         "Can't remove Rigidbody because HingeJoint, HingeJoint depends on it"},
        {"rigid body alone", {"Rigidbody"}, kRigidbodyID, true, ""},
        {"the hinge itself", {"HingeJoint"}, kHingeJointID, true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SceneGuard scene;
        GameObject* gameObject = NewSubject();
        for (const char* name : c.names)
            AddByName(*gameObject, name);
        // The rows that allow the removal expect an empty text, so a success has to clear this
        // one.
        std::string error = "stale";
        // This only asks; nothing is removed by the call.
        EXPECT_EQ(CanRemoveComponent(*gameObject->FindComponentExact(c.removedClassID), error), c.expected);
        EXPECT_EQ(error, c.expectedError);
    }
}

TEST(CanRemoveComponentTest, ComponentOutsideAnyGameObjectCannotBeRemoved)
{
    SceneGuard scene;
    // Produced directly and never attached, so it has no owner whose other components could be
    // checked.
    auto* loose = static_cast<Component*>(Object::Produce(kRigidbodyID, 0, kMemBaseObject, kCreateObjectDefault));
    std::string error = "untouched";
    EXPECT_FALSE(CanRemoveComponent(*loose, error));
    // This refusal gives no reason and leaves the caller's text alone, unlike the others.
    EXPECT_EQ(error, "untouched");
}

// Destroying now ------------------------------------------------------------------------

TEST(DestroyObjectImmediateTest, ComponentIsDeactivatedToldAndRemoved)
{
    SceneGuard scene;
    GameObject* gameObject = NewSubject();
    UtilityProbe* probe = AddProbe(*gameObject, "probe");
    // Read now, because the probe's memory is gone after the call.
    const int instanceID = probe->GetInstanceID();
    ProbeEvents().clear();
    DestroyObjectImmediate(probe);
    // Deactivation comes first, then the destroy message, then the deletion. Mode 2 marks the loss
    // of a single component; a whole hierarchy being destroyed gives mode 3.
    EXPECT_EQ(ProbeEvents(), (std::vector<std::string>{"probe Deactivate 2", "probe OnComponentDestroy",
                                                        "probe deleted"}));
    EXPECT_FALSE(IsAlive(instanceID));
    EXPECT_EQ(ComponentClassIDs(*gameObject), (std::vector<int>{Transform::kClassID}));

    // On an inactive game object nothing is deactivated; a loose component is only told.
    UtilityProbe* inactiveProbe = AddProbe(*gameObject, "inactive");
    gameObject->Deactivate(kNormalDeactivate);
    auto* loose = static_cast<UtilityProbe*>(
        Object::Produce(UtilityProbe::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    loose->label = "loose";
    // Also drops what the deactivation and the attaching have recorded.
    ProbeEvents().clear();
    DestroyObjectImmediate(inactiveProbe);
    DestroyObjectImmediate(loose);
    EXPECT_EQ(ProbeEvents(), (std::vector<std::string>{"inactive OnComponentDestroy", "inactive deleted",
                                                        "loose OnComponentDestroy", "loose deleted"}));
}

TEST(DestroyObjectImmediateTest, ComponentThatDestroysItselfWhileTold)
{
    SceneGuard scene;
    GameObject* gameObject = NewSubject();
    UtilityProbe* probe = AddProbe(*gameObject, "probe");
    // Takes the probe off the game object before deleting it, so that no link to a dead component
    // remains. When the message returns, the outer call holds a pointer to an object that no
    // longer exists.
    probe->onDestroy = [gameObject, probe] {
        gameObject->RemoveComponentAtIndex(gameObject->GetComponentIndex(probe));
        DeleteObject(probe);
    };
    LogRecorder log;
    DestroyObjectImmediate(probe);
    EXPECT_TRUE(log.Get().empty()) << "nothing is left to remove";
    // Only the transform is left: the probe went once, by its own hand.
    EXPECT_EQ(gameObject->GetComponentCount(), 1);
}

TEST(DestroyObjectImmediateTest, RefusalsDestroyNothing)
{
    SceneGuard scene;
    GameObject* gameObject = NewSubject();
    // Brings the rigid body that the first row then tries to destroy.
    AddByName(*gameObject, "HingeJoint");
    Component* body = gameObject->FindComponentExact(kRigidbodyID);
    TestAsset* asset = NewTestAsset("Rock");
    auto* bundle = static_cast<AssetBundle*>(
        Object::Produce(AssetBundle::kClassID, 0, kMemBaseObject, kCreateObjectDefault));

    struct Case
    {
        const char* what;
        Object* object;
        bool inPhysicsCallbacks;
        const char* expected;
    };
    // The rows share their objects, which works because each call is refused. The physics rows use
    // a game object and an asset, neither of which has a removal rule of its own in the way.
    const Case cases[] = {
        {"required component", body, false, "Can't remove Rigidbody because HingeJoint depends on it"},
        {"transform", &TransformOf(*gameObject), false,
         "Can't destroy Transform component. If you want to destroy the game object please call 'Destroy' on the "
         "game object instead. Destroying the transform component is not allowed."},
        {"asset bundle", bundle, false,
         "Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an asset bundle."},
        {"during physics callbacks", gameObject, true,
         "Destroying object immediately is not permitted during physics trigger and contact callbacks. You must use "
         "Destroy instead."},
        {"asset during physics callbacks", asset, true,
         "Destroying object immediately is not permitted during physics trigger and contact callbacks. You must use "
         "Destroy instead."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const int instanceID = c.object->GetInstanceID();
        // Raised just for the one call and lowered before the checks, so that no later row is
        // refused for the wrong reason.
        SetInPhysicsCallbacks(c.inPhysicsCallbacks);
        LogRecorder log;
        DestroyObjectImmediate(c.object);
        SetInPhysicsCallbacks(false);
        EXPECT_EQ(log.Count(c.expected), 1);
        EXPECT_TRUE(IsAlive(instanceID));
    }
    // Transform, rigid body and hinge are all still there.
    EXPECT_EQ(gameObject->GetComponentCount(), 3);

    const int bodyID = body->GetInstanceID();
    // The hinge still depends on this body, which was refused in the first row.
    DestroyObjectImmediate(body, true);
    EXPECT_FALSE(IsAlive(bodyID)) << "force skips the removal rules";
    const int assetID = asset->GetInstanceID();
    // The same asset was refused while the physics flag was up, so the flag was the only obstacle.
    DestroyObjectImmediate(asset);
    EXPECT_FALSE(IsAlive(assetID));
    // Null is accepted and does nothing.
    DestroyObjectImmediate(nullptr);
}

class HierarchyDestroyTest : public testing::Test
{
protected:
    // Outer { Root { A { A1 }, B } }, each with a probe labelled by its name.
    HierarchyDestroyTest()
    {
        // The labels match the object names, so an event tells which game object it came from.
        for (const char* name : {"Outer", "Root", "A", "A1", "B"})
        {
            GameObject* gameObject = NewSubject(name);
            AddProbe(*gameObject, name);
            objects[name] = gameObject;
        }
        // Children are visited in the order they are attached: A goes under Root before B, and the
        // expected event lists rely on that.
        SetFather(*objects["Root"], *objects["Outer"]);
        SetFather(*objects["A"], *objects["Root"]);
        SetFather(*objects["A1"], *objects["A"]);
        SetFather(*objects["B"], *objects["Root"]);
        ProbeEvents().clear();
    }
    // The hook is global and would otherwise stay in place for later tests.
    ~HierarchyDestroyTest() override { SetWillDestroyGameObjectHook(nullptr); }

    static std::vector<std::string>& HookCalls()
    {
        // Static because the hook is a lambda without captures and cannot reach the fixture.
        static std::vector<std::string> calls;
        return calls;
    }

    SceneGuard scene;
    std::map<std::string, GameObject*> objects;
};

TEST_F(HierarchyDestroyTest, FathersAreToldFirstAndDeletedLast)
{
    // The list lives as long as the process, so calls from an earlier test are dropped.
    HookCalls().clear();
    SetWillDestroyGameObjectHook([](GameObject& gameObject) { HookCalls().push_back(gameObject.GetName()); });
    Transform& outer = TransformOf(*objects["Outer"]);
    // Stays -1 if the action never runs, which tells "not called" from "no children".
    int outerChildrenAtFirstDeletion = -1;
    // A1 is the deepest object on the first branch and the first to be deleted, so its destructor
    // shows the state before any other object has gone.
    static_cast<UtilityProbe*>(objects["A1"]->FindComponentExact(UtilityProbe::kClassID))->onDelete = [&] {
        outerChildrenAtFirstDeletion = outer.GetChildrenCount();
    };
    std::vector<int> instanceIDs;
    for (const char* name : {"Root", "A", "A1", "B"})
        instanceIDs.push_back(objects[name]->GetInstanceID());

    DestroyObjectImmediate(objects["Root"]);
    // The hook hears fathers before children, and the whole A branch before B.
    EXPECT_EQ(HookCalls(), (std::vector<std::string>{"Root", "A", "A1", "B"}));
    EXPECT_EQ(outerChildrenAtFirstDeletion, 0) << "the transform leaves its father before anything is deleted";
    // Two walks over the same tree. The first deactivates and tells each object, father first:
    // Root, A, A1, B. Only when all have been told does the second delete, children first: A1, A,
    // B, Root. A destroy message can therefore still reach every object of the hierarchy.
    EXPECT_EQ(ProbeEvents(), (std::vector<std::string>{"Root Deactivate 3", "Root OnComponentDestroy",
                                                        "A Deactivate 3", "A OnComponentDestroy", "A1 Deactivate 3",
                                                        "A1 OnComponentDestroy", "B Deactivate 3",
                                                        "B OnComponentDestroy", "A1 deleted", "A deleted",
                                                        "B deleted", "Root deleted"}));
    for (int instanceID : instanceIDs)
        EXPECT_FALSE(IsAlive(instanceID));
    // The father outside the destroyed part loses a child and is otherwise unaffected.
    EXPECT_TRUE(objects["Outer"]->IsActive());
}

TEST_F(HierarchyDestroyTest, DestroyingAgainFromADestroyMessageIsRefused)
{
    GameObject* root = objects["Root"];
    GameObject* a = objects["A"];
    // B is told last, when every game object of the hierarchy is being destroyed.
    auto* bProbe = static_cast<UtilityProbe*>(objects["B"]->FindComponentExact(UtilityProbe::kClassID));
    // Both calls come from inside the outer destruction: one repeats the root, the other names a
    // component of A, which has been told but not yet deleted.
    bProbe->onDestroy = [root, a] {
        DestroyObjectImmediate(root);
        DestroyObjectImmediate(a->FindComponentExact(UtilityProbe::kClassID));
    };
    LogRecorder log;
    DestroyObjectImmediate(root);
    EXPECT_EQ(log.Count("Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable "
                        "or OnDestroy."),
              2)
        << "the game object, and a component of a game object whose destruction has begun";
    // The outer destruction carries on to its end in spite of the refused calls.
    EXPECT_EQ(TransformOf(*objects["Outer"]).GetChildrenCount(), 0);
    // A second deletion or a second message would raise these counts to 2.
    EXPECT_EQ(std::count(ProbeEvents().begin(), ProbeEvents().end(), "A deleted"), 1);
    EXPECT_EQ(std::count(ProbeEvents().begin(), ProbeEvents().end(), "A OnComponentDestroy"), 1);
}

TEST(DeleteGameObjectWithComponentsTest, DeletesWithoutTellingAnyone)
{
    SceneGuard scene;
    GameObject* gameObject = NewSubject("Unused");
    AddProbe(*gameObject, "probe");
    const int gameObjectID = gameObject->GetInstanceID();
    const int transformID = TransformOf(*gameObject).GetInstanceID();
    ProbeEvents().clear();
    DeleteGameObjectWithComponents(*gameObject);
    // Only the destructor's record appears: no deactivation and no destroy message.
    EXPECT_EQ(ProbeEvents(), (std::vector<std::string>{"probe deleted"}));
    EXPECT_FALSE(IsAlive(gameObjectID));
    EXPECT_FALSE(IsAlive(transformID));
}

// Destroying later --------------------------------------------------------------------------

class ScheduledDestructionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        time = static_cast<TimeManager*>(
            Object::Produce(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        calls = static_cast<DelayedCallManager*>(
            Object::Produce(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // Set back before the source is installed, so that ResetTime starts from 0 whatever an
        // earlier test left.
        s_UtilityClockNow = 0.0;
        time->SetTimeSource(&ReadUtilityClock);
        time->ResetTime();
        // The delayed calls read their time through the registered managers, so both have to be in
        // place before the first frame.
        SetGlobalManager(kTimeManager, time);
        SetGlobalManager(kDelayedCallManager, calls);
        // Three frames of 0.25 s put the clock at 0.75 when the test body starts.
        for (int i = 0; i < 3; ++i)
            Frame();
    }
    void TearDown() override
    {
        // Unregistered before they are deleted, so no global entry points to a dead manager. The
        // scene guard passes managers over, so they are deleted here.
        SetGlobalManager(kDelayedCallManager, nullptr);
        SetGlobalManager(kTimeManager, nullptr);
        DeleteObject(calls);
        DeleteObject(time);
    }
    void Frame()
    {
        // A quarter second is exact in binary, so the sums carry no rounding error.
        s_UtilityClockNow += 0.25;
        time->Update();
    }

    SceneGuard scene;
    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
};

TEST_F(ScheduledDestructionTest, DestroysAfterTheDelayAtAFixedOrUpdatePass)
{
    GameObject* now = NewSubject("Now");
    GameObject* later = NewSubject("Later");
    GameObject* guarded = NewSubject("Guarded");
    // The hinge makes the rigid body undeletable, so its scheduled destruction has to fail when it
    // falls due.
    AddByName(*guarded, "HingeJoint");
    const int nowID = now->GetInstanceID();
    const int laterID = later->GetInstanceID();
    ScheduleObjectDestruction(now, 0.0f);
    ScheduleObjectDestruction(later, 0.6f);
    ScheduleObjectDestruction(guarded->FindComponentExact(kRigidbodyID), 0.0f);

    // A delay of 0 is already due here, yet this pass must leave the object alone.
    calls->Update(kRunStartupFrame | kEndOfFrame);
    EXPECT_TRUE(IsAlive(nowID)) << "only fixed and Update passes destroy";
    LogRecorder log;
    // Runs both calls that are due: one destroys its object, the other is refused and logs why.
    // Scheduling itself did not check the removal rule.
    calls->Update(kRunDynamicFrameRate);
    EXPECT_FALSE(IsAlive(nowID));
    EXPECT_TRUE(IsAlive(laterID));
    EXPECT_EQ(log.Count("Can't remove Rigidbody because HingeJoint depends on it"), 1)
        << "the delayed form obeys the removal rules";

    // Two frames make 0.5 s since the scheduling, short of the 0.6 s delay; the third below makes
    // 0.75 s.
    Frame();
    Frame();
    calls->Update(kRunDynamicFrameRate);
    EXPECT_TRUE(IsAlive(laterID));
    Frame();
    // The other kind of pass that may destroy, so that both kinds are covered.
    calls->Update(kRunFixedFrameRate);
    EXPECT_FALSE(IsAlive(laterID));
}

// Finding -----------------------------------------------------------------------------------

TEST(FindGameObjectWithTagTest, ActiveTaggedGameObjectsInListOrder)
{
    SceneGuard scene;
    GameObject* first = NewSubject("First");
    GameObject* untagged = NewSubject("Untagged");
    GameObject* second = NewSubject("Second");
    GameObject* inactive = NewSubject("Inactive");
    for (GameObject* gameObject : {first, second, inactive})
        gameObject->SetTag(kPlayerTag);
    // It keeps its tag, so only its activity can keep it out of the results.
    inactive->Deactivate(kNormalDeactivate);

    EXPECT_EQ(FindGameObjectWithTag(kPlayerTag), first);
    // Starts with an entry of its own to show that the search adds to the list and does not clear
    // it.
    std::vector<GameObject*> found = {untagged};
    FindGameObjectsWithTag(kPlayerTag, found);
    EXPECT_EQ(found, (std::vector<GameObject*>{untagged, first, second})) << "appended";
    // Tag 0 finds nothing although an active object without a tag exists.
    EXPECT_EQ(FindGameObjectWithTag(0), nullptr) << "untagged game objects are in the other list";
    EXPECT_EQ(FindGameObjectWithTag(kFinishTag), nullptr);
}

TEST(FindMainCameraTest, FirstEnabledCameraOnAMainCameraTaggedGameObject)
{
    SceneGuard scene;
    // Each object fails on one point: this one has the tag but no camera, "Disabled" has its
    // camera switched off, and "Untagged" has a camera but no tag. Only "Main" meets all three
    // conditions.
    GameObject* noCamera = NewSubject("NoCamera");
    GameObject* disabled = CreateGameObjectWithComponents("Disabled", "Camera", nullptr);
    CreateGameObjectWithComponents("Untagged", "Camera", nullptr);
    GameObject* main = CreateGameObjectWithComponents("Main", "Camera", nullptr);
    for (GameObject* gameObject : {noCamera, disabled, main})
        gameObject->SetTag(kMainCameraTag);
    disabled->QueryComponentExact<Camera>()->SetEnabled(false);

    EXPECT_EQ(FindMainCamera(), main->QueryComponentExact<Camera>());
    EXPECT_EQ(GetObjectDescription(FindMainCamera()), "Main (OrvexEngine.Camera)");
    main->QueryComponentExact<Camera>()->SetEnabled(false);
    EXPECT_EQ(FindMainCamera(), nullptr);
    // "Disabled" becomes the answer as soon as its camera is on, so the result follows the current
    // state.
    disabled->QueryComponentExact<Camera>()->SetEnabled(true);
    EXPECT_EQ(FindMainCamera(), disabled->QueryComponentExact<Camera>());
}

TEST(GetObjectDescriptionTest, NameAndEngineTypeName)
{
    SceneGuard scene;
    GameObject* enemy = NewSubject("Enemy");
    EXPECT_EQ(GetObjectDescription(nullptr), "null");
    EXPECT_EQ(GetObjectDescription(enemy), "Enemy (OrvexEngine.GameObject)");
    // A component has no name of its own here and is described by its game object's, while the
    // asset below uses its own name.
    EXPECT_EQ(GetObjectDescription(&TransformOf(*enemy)), "Enemy (OrvexEngine.Transform)");
    EXPECT_EQ(GetObjectDescription(NewTestAsset("Rock")), "Rock (OrvexEngine.TestAsset)");
    // The display name is the bare class name, without the object's name or the engine prefix.
    EXPECT_EQ(GetComponentDisplayName(TransformOf(*enemy)), "Transform");
}

// Messages ----------------------------------------------------------------------------------

TEST(SendMessageToAllActiveGameObjectsTest, AscendingIDsSkippingWhatAnEarlierReceiverDestroyed)
{
    SceneGuard scene;
    // Run-time IDs count down: the last made has the lowest ID and hears first.
    GameObject* destroyedEarly = NewSubject("DestroyedEarly");
    GameObject* deactivatedEarly = NewSubject("DeactivatedEarly");
    GameObject* inactive = NewSubject("Inactive");
    GameObject* survivor = NewSubject("Survivor");
    GameObject* first = NewSubject("First");
    for (GameObject* gameObject : {destroyedEarly, deactivatedEarly, inactive, survivor})
        AddProbe(*gameObject, gameObject->GetName());
    inactive->Deactivate(kNormalDeactivate);
    // The first receiver destroys one later receiver and deactivates another in the middle of the
    // broadcast. Sending must therefore look each one up and check that it is active when its turn
    // comes, not when the list is made.
    AddProbe(*first, "First")->onMessage = [destroyedEarly, deactivatedEarly](int) {
        DestroyObjectImmediate(destroyedEarly);
        deactivatedEarly->Deactivate(kNormalDeactivate);
    };
    ProbeEvents().clear();

    MessageData data = MessageData::Int(7);
    SendMessageToAllActiveGameObjects(kOnLevelWasLoaded, data);
    std::vector<std::string> heard;
    // The destruction and deactivation inside the message record events as well, so only the
    // message itself is picked out.
    for (const std::string& event : ProbeEvents())
    {
        if (event.find("OnLevelWasLoaded") != std::string::npos)
            heard.push_back(event);
    }
    // Of five objects two hear it: one was inactive from the start, one was destroyed and one was
    // deactivated on the way.
    EXPECT_EQ(heard, (std::vector<std::string>{"First OnLevelWasLoaded 7", "Survivor OnLevelWasLoaded 7"}));
}

// Level loads -------------------------------------------------------------------------------

namespace
{
// The level clear: every game object that is neither persistent nor marked
// don't-save is destroyed, one by one.
void ClearLevelExcept(const std::set<int>& kept)
{
    std::set<int> keepSet;
    // Widens the given IDs to all that has to stay with them, such as fathers and children.
    CollectObjectsKeptAcrossLevelLoad(kept, keepSet);
    std::vector<int> marked;
    for (int instanceID : keepSet)
    {
        Object* object = Object::InstanceIDToLoadedObject(instanceID);
        // Only objects without the flag are marked and noted, so one that carried it beforehand
        // does not lose it at the end.
        if (object && !(object->GetObjectFlags() & kHideFlagsDontSave))
        {
            object->SetObjectFlags(object->GetObjectFlags() | kHideFlagsDontSave);
            marked.push_back(instanceID);
        }
    }
    std::vector<Object*> gameObjects;
    Object::FindObjectsDerivedFrom(GameObject::kClassID, &gameObjects, false);
    // IDs are collected before anything is destroyed: destroying a father takes its children with
    // it, and a pointer to such a child would be stale by its turn.
    std::vector<int> doomed;
    for (Object* object : gameObjects)
    {
        if (!object->IsPersistent() && !(object->GetObjectFlags() & kHideFlagsDontSave))
            doomed.push_back(object->GetInstanceID());
    }
    for (int instanceID : doomed)
    {
        // Null for an object that went with its father earlier in this loop.
        if (Object* object = Object::InstanceIDToLoadedObject(instanceID))
            DestroyObjectImmediate(object);
    }
    // Takes the temporary mark off again, with a lookup because a marked object may be gone by
    // now.
    for (int instanceID : marked)
    {
        if (Object* object = Object::InstanceIDToLoadedObject(instanceID))
            object->SetObjectFlags(object->GetObjectFlags() & ~kHideFlagsDontSave);
    }
}
} // namespace

TEST(KeepAcrossLevelLoadTest, KeptChildSurvivesWithItsFathersButNotItsSiblings)
{
    SceneGuard scene;
    GameObject* grandfather = NewSubject("Grandfather");
    GameObject* father = NewSubject("Father");
    GameObject* kept = NewSubject("Kept");
    GameObject* keptChild = NewSubject("KeptChild");
    GameObject* sibling = NewSubject("Sibling");
    GameObject* uncle = NewSubject("Uncle");
    GameObject* elsewhere = NewSubject("Elsewhere");
    SetFather(*father, *grandfather);
    SetFather(*kept, *father);
    SetFather(*keptChild, *kept);
    SetFather(*sibling, *father);
    SetFather(*uncle, *grandfather);
    // A loose asset in the kept set has no game object or father, so the collection has to cope
    // with that as well.
    TestAsset* keptAsset = NewTestAsset("Loose");
    AddProbe(*kept, "kept");

    // Names cannot be read from destroyed objects, so the IDs are stored by name beforehand.
    std::map<std::string, int> ids;
    for (GameObject* gameObject : {grandfather, father, kept, keptChild, sibling, uncle, elsewhere})
        ids[gameObject->GetName()] = gameObject->GetInstanceID();
    const int fatherTransformID = TransformOf(*father).GetInstanceID();

    // The 0 names no object and has to be passed over.
    ClearLevelExcept({kept->GetInstanceID(), keptAsset->GetInstanceID(), 0});
    // The fathers stay because Kept hangs below them, and KeptChild because it hangs below Kept.
    for (const char* name : {"Grandfather", "Father", "Kept", "KeptChild"})
        EXPECT_TRUE(IsAlive(ids[name])) << name;
    // Sibling and Uncle go although their fathers stay, so a father is kept without its other
    // children.
    for (const char* name : {"Sibling", "Uncle", "Elsewhere"})
        EXPECT_FALSE(IsAlive(ids[name])) << name;
    EXPECT_TRUE(IsAlive(fatherTransformID));
    EXPECT_EQ(TransformOf(*kept).GetParent(), &TransformOf(*father)) << "the kept object keeps its place";
    // Sibling has left the father's child list, and Kept is the one remaining entry.
    EXPECT_EQ(TransformOf(*father).GetChildrenCount(), 1);
    EXPECT_EQ(father->GetObjectFlags(), 0) << "the fathers are marked for the clear only";
}

TEST(KeepAcrossLevelLoadTest, KeepSetHoldsTheFathersComponentsButNothingTheyReference)
{
    SceneGuard scene;
    GameObject* father = NewSubject("Father");
    GameObject* kept = NewSubject("Kept");
    GameObject* sibling = NewSubject("Sibling");
    SetFather(*kept, *father);
    SetFather(*sibling, *father);
    std::set<int> keepSet;
    // The second ID belongs to no loaded object; it must neither fail nor appear in the result.
    CollectObjectsKeptAcrossLevelLoad({kept->GetInstanceID(), -999998}, keepSet);
    // Two game objects and their transforms make four IDs. The father's transform also links to
    // Sibling, but that link is not followed; otherwise the whole tree would be kept through any
    // one child.
    EXPECT_EQ(keepSet, (std::set<int>{father->GetInstanceID(), TransformOf(*father).GetInstanceID(),
                                      kept->GetInstanceID(), TransformOf(*kept).GetInstanceID()}));
}
