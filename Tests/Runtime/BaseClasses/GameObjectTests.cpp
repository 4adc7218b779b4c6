/*
 * Drives game objects through activation, tagging, layers, component lookup, consistency repair
 * and destruction, and reads much of the outcome from a probe component that records the calls it
 * receives. The probe class is handed to the test environment during static initialisation, and
 * small helpers build game objects that are active or not yet active. The active-object lists and
 * the notification manager are shared by the whole process, so the tests destroy the game objects
 * they make before they end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/BaseClasses/ProbeComponent.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

ORVEX_IMPLEMENT_OBJECT(ProbeComponent)

void ProbeComponent::InitializeClass()
{
    // Tests that read the probe's layersChanged and added records depend on these two
    // registrations. The last argument names the parameter kind: none for a layer change, a
    // component for an addition.
    ORVEX_REGISTER_MESSAGE(ProbeComponent, kOnLayersChanged, OnLayersChanged, kMessageParameterNone);
    ORVEX_REGISTER_MESSAGE(ProbeComponent, kOnDidAddComponent, OnDidAddComponent, Component::kClassID);
}

namespace
{
// The variable exists for its initialiser, which runs the call during static initialisation, ahead
// of the tests.
const bool s_ProbeRegistered = AddObjectModelTestClass(&ProbeComponent::RegisterClass, &ProbeComponent::InitializeClass);

ProbeComponent* AddProbe(GameObject& gameObject)
{
    return static_cast<ProbeComponent*>(AddTestComponent(gameObject, ProbeComponent::kClassID));
}

// Adds a Transform but never calls Activate, so components added later join a game object that is
// not active. Tests use it to tell an activation apart from a plain load.
GameObject* NewInactiveGameObject(const char* name)
{
    auto* gameObject =
        static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->ResetDefaults();
    gameObject->SetName(name);
    AddTestComponent(*gameObject, Transform::kClassID);
    return gameObject;
}

// Compares addresses and never reads through the pointer it is given, so a test can still ask
// about a game object it has already destroyed.
bool InList(GameObjectList& list, GameObject* gameObject)
{
    for (GameObjectListNode& node : list)
    {
        if (node.gameObject == gameObject)
            return true;
    }
    return false;
}
} // namespace

TEST(GameObjectTest, AddingAComponentWakesItByActivation)
{
    GameObject* active = NewTestGameObject("active");
    GameObject* inactive = NewInactiveGameObject("inactive");
    ProbeComponent* onActive = AddProbe(*active);
    ProbeComponent* onInactive = AddProbe(*inactive);
    EXPECT_EQ(onActive->afterLoadModes, std::vector<int>{kAfterLoadActivated});
    EXPECT_EQ(onInactive->afterLoadModes, std::vector<int>{kAfterLoadDefault});
    EXPECT_EQ(&onActive->GetGameObject(), active);
    EXPECT_STREQ(onActive->GetName(), "active");

    // The other components hear of the new one.
    ProbeComponent* second = AddProbe(*active);
    // The first probe also hears of its own arrival, so its list holds itself and then the second
    // probe. The assert stops the test before index 1 is read from a shorter list.
    ASSERT_EQ(onActive->added.size(), 2u);
    EXPECT_EQ(onActive->added[1], second);
    // Transform sits at index 0 and the first probe at 1, which puts the second probe at 2.
    EXPECT_EQ(active->GetComponentIndex(second), 2);
    DestroyTestGameObject(active);
    DestroyTestGameObject(inactive);
}

TEST(GameObjectTest, ActivateOnceButSetActiveRecursivelyEveryTime)
{
    GameObject* root = NewInactiveGameObject("root");
    GameObject* child = NewInactiveGameObject("child");
    child->GetComponent<Transform>().SetParent(&root->GetComponent<Transform>(), 0);
    ProbeComponent* rootProbe = AddProbe(*root);
    ProbeComponent* childProbe = AddProbe(*child);
    // Adding a probe to an inactive game object already recorded kAfterLoadDefault. Clearing both
    // lists lets the counts below start from zero.
    rootProbe->afterLoadModes.clear();
    childProbe->afterLoadModes.clear();

    root->Activate();
    root->Activate();
    // Two Activate calls leave one entry, because the second finds the game object already active.
    EXPECT_EQ(rootProbe->afterLoadModes, std::vector<int>{kAfterLoadActivated});
    EXPECT_FALSE(child->IsActive()) << "Activate does not reach children";

    root->SetActiveRecursively(true);
    root->SetActiveRecursively(true);
    // One entry from Activate plus two from SetActiveRecursively makes three: the recursive call
    // wakes components again even when the game object is active. The child was skipped by
    // Activate, so it has two.
    EXPECT_EQ(rootProbe->afterLoadModes.size(), 3u);
    EXPECT_EQ(childProbe->afterLoadModes, (std::vector<int>{kAfterLoadActivated, kAfterLoadActivated}));
    EXPECT_TRUE(child->IsActive());

    root->SetActiveRecursively(false);
    EXPECT_EQ(childProbe->deactivateModes, std::vector<int>{kNormalDeactivate});
    EXPECT_FALSE(root->IsActive());
    EXPECT_FALSE(InList(GetActiveUntaggedGameObjects(), child));
    DestroyTestGameObject(root);
}

TEST(GameObjectTest, DeactivationTellsComponentsWhy)
{
    GameObject* gameObject = NewTestGameObject("g");
    ProbeComponent* probe = AddProbe(*gameObject);
    gameObject->Deactivate(kLevelLoadDeactivate);
    // Repeating the call on an inactive game object must not reach the probe, hence the single
    // entry expected below.
    gameObject->Deactivate(kLevelLoadDeactivate);
    EXPECT_EQ(probe->deactivateModes, std::vector<int>{kLevelLoadDeactivate});
    EXPECT_EQ(gameObject->GetSupportedMessages(), kSupportsAll);
    // Reactivated first, so that WillDestroyGameObject has an active game object to shut down and
    // the probe records a second reason.
    gameObject->Activate();
    gameObject->WillDestroyGameObject();
    EXPECT_EQ(probe->deactivateModes.back(), kWillDestroyGameObjectDeactivate);
    EXPECT_EQ(probe->destroyCalls, 1);
    // WillDestroyGameObject marks the game object but does not free it, so it can still be read
    // here and must still be destroyed below.
    EXPECT_TRUE(gameObject->IsDestroying());
    DestroyTestGameObject(gameObject);
}

TEST(GameObjectTest, ActiveListsFollowTagAndActivation)
{
    GameObject* gameObject = NewTestGameObject("tagged");
    gameObject->SetTag(6);
    EXPECT_TRUE(InList(GetActiveTaggedGameObjects(), gameObject));
    EXPECT_FALSE(InList(GetActiveUntaggedGameObjects(), gameObject));
    // Created while the first game object is tagged, so it joins the untagged list in the
    // meantime. Finding the first one at the back afterwards shows that it was appended anew and
    // did not return to its old place.
    GameObject* other = NewTestGameObject("other");
    gameObject->SetTag(0);
    EXPECT_EQ(GetActiveUntaggedGameObjects().back().gameObject, gameObject) << "moved to the end of the untagged list";

    GameObject* inactive = NewInactiveGameObject("inactive");
    inactive->SetTag(6);
    // A tag alone is not enough to be listed; the game object must be active too.
    EXPECT_FALSE(InList(GetActiveTaggedGameObjects(), inactive));
    DestroyTestGameObject(gameObject);
    DestroyTestGameObject(other);
    DestroyTestGameObject(inactive);
    EXPECT_FALSE(InList(GetActiveUntaggedGameObjects(), gameObject));
}

TEST(GameObjectTest, LayerRangeIsChecked)
{
    GameObject* gameObject = NewTestGameObject("g");
    ProbeComponent* probe = AddProbe(*gameObject);
    gameObject->SetLayer(31);
    EXPECT_EQ(gameObject->GetLayer(), 31u);
    EXPECT_EQ(probe->layersChanged, 1);
    testing::internal::CaptureStdout();
    // 31 is the highest valid layer, so 32 is refused with an error: the layer stays 31 and no
    // second change message goes out.
    gameObject->SetLayer(32);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("A game object can only be in one layer. The layer needs to be in the range [0...31]"),
              std::string::npos);
    EXPECT_EQ(gameObject->GetLayer(), 31u);
    EXPECT_EQ(probe->layersChanged, 1);
    DestroyTestGameObject(gameObject);
}

TEST(GameObjectTest, ComponentSearchesUseStoredClassIDs)
{
    GameObject* gameObject = NewTestGameObject("g");
    AddTestComponent(*gameObject, 23); // MeshRenderer
    AddTestComponent(*gameObject, 65); // BoxCollider
    // The derived search accepts a subclass of the requested ID, while the exact search wants the
    // stored ID itself. So 25 finds the component of class 23 in one and nothing in the other.
    EXPECT_NE(gameObject->FindComponentDerived(25), nullptr) << "a MeshRenderer is a Renderer";
    EXPECT_EQ(gameObject->FindComponentExact(25), nullptr);
    EXPECT_EQ(gameObject->FindComponentExact(23)->GetClassIDVirtual(), 23);
    // The three are the Transform from the helper plus classes 23 and 65. Asking for 56 narrows
    // this to 65.
    EXPECT_EQ(gameObject->CountDerivedComponents(2), 3);
    EXPECT_EQ(gameObject->CountDerivedComponents(56), 1);
    EXPECT_NE(gameObject->QueryComponentExact<Transform>(), nullptr);

    Component* renderer = gameObject->FindComponentExact(23);
    // Removal detaches the component and clears its owner link but leaves it alive, so the test
    // has to delete it itself.
    gameObject->RemoveComponentAtIndex(gameObject->GetComponentIndex(renderer));
    EXPECT_EQ(renderer->GetGameObjectPtr(), nullptr);
    EXPECT_EQ(gameObject->FindComponentDerived(25), nullptr);
    DeleteObject(renderer);
    DestroyTestGameObject(gameObject);
}

TEST(GameObjectTest, SupportedMessagesAreRecalculatedAndAnnounced)
{
    GameObject* gameObject = NewTestGameObject("g");
    ProbeComponent* probe = AddProbe(*gameObject);
    // Drops the announcements recorded during setup, so that the list below holds just the ones
    // caused by this test.
    probe->changedMasks.clear();
    probe->supportedMessages = kHasCollisionStay | kHasOnWillRenderObject;
    gameObject->SetSupportedMessagesDirty();
    // The two flags combine to 17. Changing the probe's field is followed by
    // SetSupportedMessagesDirty, which makes the game object work out its mask again.
    EXPECT_EQ(gameObject->GetSupportedMessages(), 17);
    EXPECT_EQ(probe->changedMasks, std::vector<int>{17});
    gameObject->SetSupportedMessagesDirty();
    EXPECT_EQ(probe->changedMasks.size(), 1u) << "an unchanged mask is not announced";
    DestroyTestGameObject(gameObject);
}

TEST(GameObjectTest, PersistentGameObjectsCannotBeActivated)
{
    auto* gameObject =
        static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 8000, kMemBaseObject, kCreateObjectDefault));
    // The refusal message quotes this name, so it has to be set before Activate is tried.
    gameObject->SetName("Prefab");
    gameObject->SetIsPersistent(true);
    testing::internal::CaptureStdout();
    gameObject->Activate();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("GameObjects stored in assets can not be made active! (Prefab)"), std::string::npos);
    EXPECT_FALSE(gameObject->IsActive());
    gameObject->SetIsPersistent(false);
    DeleteObject(gameObject);
}

TEST(GameObjectTest, ConsistencyRepairsBrokenLinksAndAddsMissingTransform)
{
    // Built by hand without a Transform, so that the consistency check has one to add.
    auto* gameObject =
        static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    auto* stray = static_cast<Component*>(Object::Produce(ProbeComponent::kClassID, 0, kMemBaseObject,
                                                           kCreateObjectDefault));
    auto* foreign = static_cast<Component*>(Object::Produce(ProbeComponent::kClassID, 0, kMemBaseObject,
                                                             kCreateObjectDefault));
    GameObject* owner = NewTestGameObject("owner");
    // Gives this component a real owner, which the second entry pushed below then contradicts.
    owner->AddComponentInternal(foreign);
    // What a corrupt file could hold: a component without its owner link, one
    // that belongs to another game object, and one that cannot be loaded.
    auto& list = gameObject->GetComponentContainer();
    // Pushing straight into the container skips AddComponentInternal, so the component is listed
    // while its own owner link stays null.
    list.push_back({ProbeComponent::kClassID, LazyPPtr<Component>(stray)});
    list.push_back({ProbeComponent::kClassID, LazyPPtr<Component>(foreign)});
    // The instance ID has no object behind it. The message can still say BoxCollider because the
    // class ID, 65, is stored beside the pointer.
    list.push_back({65, LazyPPtr<Component>::FromInstanceID(424242)});

    testing::internal::CaptureStdout();
    gameObject->CheckConsistency();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Component BoxCollider could not be loaded when loading game object. Cleaning up!"),
              std::string::npos);
    EXPECT_NE(out.find("Component (ProbeComponent) has a broken GameObject reference. Fixing!"), std::string::npos);
    EXPECT_NE(out.find("Failed to load component (ProbeComponent)! Removing it!"), std::string::npos);
    EXPECT_NE(out.find("Transform component could not be found on game object. Adding one!"), std::string::npos);
    // Of three entries, the stray one is relinked and kept while the foreign and the unloadable
    // ones are dropped; the added Transform brings the count to two. The assert guards the reads
    // of index 0 and 1 that follow.
    ASSERT_EQ(gameObject->GetComponentCount(), 2);
    EXPECT_EQ(&gameObject->GetComponentAtIndex(0), stray);
    EXPECT_EQ(stray->GetGameObjectPtr(), gameObject);
    EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(1), Transform::kClassID);
    EXPECT_EQ(owner->GetComponentIndex(foreign), 1) << "the foreign component stays with its owner";
    DestroyTestGameObject(gameObject);
    DestroyTestGameObject(owner);
}

TEST(NotificationTest, EveryObserverOfADyingComponentIsToldAndForgotten)
{
    NotificationManager* notifications = GetNotificationManagerPtr();
    ASSERT_NE(notifications, nullptr);
    // Static so that the captureless callback can reach it. It therefore outlives one run of the
    // test and is cleared before use.
    static std::vector<std::string> heard;
    heard.clear();
    auto callback = [](Object*, void* userData, NotificationManager::Observer&) {
        heard.push_back(static_cast<const char*>(userData));
    };
    GameObject* gameObject = NewTestGameObject("g");
    ProbeComponent* watched = AddProbe(*gameObject);
    ProbeComponent* other = AddProbe(*gameObject);
    // The address of each array serves as the watcher's identity, and its text is what the
    // callback records. Static storage keeps the pointers valid for as long as an observer may
    // hold them.
    static const char first[] = "first";
    static const char second[] = "second";
    static const char bystander[] = "bystander";
    notifications->AddObserver(kOnDestroyedComponent, callback, const_cast<char*>(first), watched);
    notifications->AddObserver(kOnDestroyedComponent, callback, const_cast<char*>(second), watched);
    notifications->AddObserver(kOnDestroyedComponent, callback, const_cast<char*>(bystander), other);

    // Detached before deletion, so the game object keeps no entry for a component that is gone.
    // The bystander watches the other probe and must stay silent.
    gameObject->RemoveComponentAtIndex(gameObject->GetComponentIndex(watched));
    DeleteObject(watched);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));

    // Removing by user data reaches every target of that watcher.
    EXPECT_TRUE(notifications->RemoveObserver(kOnDestroyedComponent, const_cast<char*>(bystander)));
    // RemoveObserver returns whether it found something to remove, so false here proves that
    // deleting the component also cleared its observers.
    EXPECT_FALSE(notifications->RemoveObserver(kOnDestroyedComponent, const_cast<char*>(first)))
        << "the dead component's observers were already dropped";
    heard.clear();
    // This also destroys the bystander's probe, but that observer was removed above, so nothing
    // may be heard.
    DestroyTestGameObject(gameObject);
    EXPECT_TRUE(heard.empty());
}
