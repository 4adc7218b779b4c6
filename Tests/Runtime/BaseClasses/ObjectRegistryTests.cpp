/*
 * Exercises the life of an object from Object::Produce to DeleteObject: the instance ID it gets,
 * the registry that maps IDs to live objects, and the PPtr and LazyPPtr references that resolve
 * through that registry or through a persistent store. Negative even IDs belong to run-time
 * objects and positive ones to objects from files. The ID counter, the registry and the installed
 * store are shared by all tests, so each test deletes what it makes and uninstalls its store
 * before the store goes out of scope.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/PersistentObjectStore.h"
#include "Runtime/Graphics/Transform.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
Object* NewEditorExtension()
{
    // Instance ID 0 asks Produce to take the next run-time ID. The caller owns the result and must
    // pass it to DeleteObject.
    return Object::Produce(EditorExtension::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
}

// Stands in for the persistent manager: objects "in files" are made on demand.
class FakeStore : public PersistentObjectStore
{
public:
    Object* LoadObject(int instanceID) override
    {
        // Counted before the ID is checked, so failed loads show up too; the tests use the count
        // to prove that a lookup did or did not reach the store.
        ++loads;
        if (instanceID != availableID)
            return nullptr;
        return Object::Produce(EditorExtension::kClassID, instanceID, kMemBaseObject, kCreateObjectDefault);
    }
    Object* LoadObjectThreaded(int instanceID) override { return LoadObject(instanceID); }
    bool IsObjectAvailable(int instanceID) override { return instanceID == availableID; }
    // Keeps the IDs in call order, so a test can check both that an object was detached and that
    // it happened once.
    void MakeObjectUnpersistent(int instanceID, int mode) override { unpersisted.push_back(instanceID); }
    int LocalIdentifierToInstanceID(int fileID, int pathID) override { return 0; }
    void InstanceIDToLocalIdentifier(int instanceID, int& fileID, int& pathID) override {}

    int availableID = 0;
    int loads = 0;
    std::vector<int> unpersisted;
};
} // namespace

TEST(InstanceIDTest, RunTimeIDsCountDownByTwoAndJumpOnceReserved)
{
    const int saved = GetRunTimeInstanceIDCounter();
    SetRunTimeInstanceIDCounter(-10);
    Object* first = NewEditorExtension();
    Object* second = NewEditorExtension();
    // The counter is lowered before it is used: from -10 the first object gets -12 and the second
    // -14.
    EXPECT_EQ(first->GetInstanceID(), -12);
    EXPECT_EQ(second->GetInstanceID(), -14);

    const struct
    {
        // Reserving moves the counter down to -10000 unless it is already lower. From -20 or -9999
        // the next ID is therefore -10002, while -12000 stays put and gives -12002.
        int counterBefore;
        int nextID;
    } reservations[] = {{-20, -10002}, {-9999, -10002}, {-12000, -12002}};
    std::vector<Object*> made = {first, second};
    for (const auto& c : reservations)
    {
        SCOPED_TRACE(c.counterBefore);
        SetRunTimeInstanceIDCounter(c.counterBefore);
        ReserveRunTimeInstanceIDs();
        made.push_back(NewEditorExtension());
        EXPECT_EQ(made.back()->GetInstanceID(), c.nextID);
    }
    for (Object* object : made)
        DeleteObject(object);
    // IDs count downwards, so the lower value is the one that has passed every ID handed out. With
    // a saved value of -50 and a current one of -12002, -12002 is kept; going back up could hand
    // out the ID of an object that is still alive.
    SetRunTimeInstanceIDCounter(std::min(saved, GetRunTimeInstanceIDCounter()));
}

TEST(InstanceIDTest, RegistryFindsLiveObjectsOnly)
{
    Object* object = NewEditorExtension();
    const int id = object->GetInstanceID();
    // Both lookups must agree, and the PPtr, which is built from the ID alone, must lead to the
    // same object.
    EXPECT_EQ(Object::InstanceIDToLoadedObject(id), object);
    EXPECT_EQ(Object::InstanceIDToLoadedObjectLocked(id), object);
    EXPECT_EQ(PPtr<Object>::FromInstanceID(id).Get(), object);
    DeleteObject(object);
    EXPECT_EQ(Object::InstanceIDToLoadedObject(id), nullptr);
    // A reference to a destroyed object is null, and destroying null is harmless.
    PPtr<Object> stale = PPtr<Object>::FromInstanceID(id);
    EXPECT_EQ(stale.Get(), nullptr);
    DeleteObject(stale);
}

TEST(PPtrTest, NullAndUnknownReferencesResolveToNull)
{
    FakeStore store;
    SetPersistentObjectStore(&store);
    EXPECT_EQ(PPtr<Object>().Get(), nullptr);
    EXPECT_EQ(store.loads, 0) << "ID 0 needs no lookup";
    EXPECT_EQ(PPtr<Object>::FromInstanceID(-98766).Get(), nullptr);
    EXPECT_EQ(store.loads, 0) << "run-time objects are never loaded from files";
    // A positive ID missing from the registry is worth one attempt at the store. The store does
    // not have 4000, so the attempt is counted and the result is null.
    EXPECT_EQ(PPtr<Object>::FromInstanceID(4000).Get(), nullptr);
    EXPECT_EQ(store.loads, 1);
    // The store lives on this test's stack, so the global pointer to it must be cleared before
    // returning.
    SetPersistentObjectStore(nullptr);
}

TEST(PPtrTest, ATargetOfAnotherClassReadsAsNullAndIsReportedOnce)
{
    GameObject* gameObject = NewTestGameObject("Target");
    Object* notAGameObject = NewEditorExtension();
    // The capture spans both reads of the same wrong GameObject reference, so a second report
    // would show up in the text.
    testing::internal::CaptureStdout();
    EXPECT_EQ(PPtr<GameObject>::FromInstanceID(notAGameObject->GetInstanceID()).Get(), nullptr);
    EXPECT_EQ(LazyPPtr<Component>::FromInstanceID(gameObject->GetInstanceID()).Get(), nullptr);
    EXPECT_EQ(PPtr<GameObject>::FromInstanceID(notAGameObject->GetInstanceID()).Get(), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    // The same ID resolves when asked for as an Object, so the failed reads above neither removed
    // nor changed the target.
    EXPECT_EQ(PPtr<Object>::FromInstanceID(notAGameObject->GetInstanceID()).Get(), notAGameObject);
    EXPECT_EQ(PPtr<Component>::FromInstanceID(gameObject->GetComponent<Transform>().GetInstanceID()).Get(),
              &gameObject->GetComponent<Transform>())
        << "derived classes pass";

    const std::string expected = "(EditorExtension, instance ID " + std::to_string(notAGameObject->GetInstanceID()) +
                                 ") stands where a GameObject belongs; it reads as null.";
    EXPECT_NE(out.find(expected), std::string::npos) << out;
    // The first and last occurrence coincide only if the text appears once; the check above has
    // already ruled out that both are npos.
    EXPECT_EQ(out.find(expected), out.rfind(expected)) << "reported once";
    EXPECT_NE(out.find("stands where a Component belongs"), std::string::npos) << out;
    DeleteObject(notAGameObject);
    DestroyTestGameObject(gameObject);
}

TEST(InstanceIDTest, AnIDThatIsLiveIsNeverHandedOutAgain)
{
    Object* live = NewEditorExtension();
    testing::internal::CaptureStdout();
    // Produce must give up when the requested ID is taken, and discarding the refused object must
    // not remove the live object's registry entry.
    EXPECT_EQ(Object::Produce(EditorExtension::kClassID, live->GetInstanceID(), kMemBaseObject, kCreateObjectDefault),
              nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("the ID belongs to"), std::string::npos) << out;
    EXPECT_EQ(Object::InstanceIDToLoadedObject(live->GetInstanceID()), live) << "the refused object took nothing along";
    DeleteObject(live);
}

TEST(InstanceIDTest, LookupsFindEveryLiveObjectAndNoGoneOneAsTheMapGrowsAndEmpties)
{
    // Enough objects to grow the map past its first 131,072 buckets, made
    // with file IDs (positive, crowding the hash's low bits) and run-time
    // ones, then every third deleted so the probes pass deleted slots.
    std::vector<Object*> live;
    std::vector<int> gone;
    for (int i = 0; i < 70000; ++i)
    {
        // Even steps take file IDs 2000000, 2000004 and so on up to 2139996, odd steps take
        // run-time IDs, which makes 35,000 of each.
        Object* object = i % 2 ? NewEditorExtension()
                               : Object::Produce(EditorExtension::kClassID, 2000000 + 2 * i, kMemBaseObject,
                                                 kCreateObjectDefault);
        ASSERT_NE(object, nullptr);
        live.push_back(object);
    }
    // 70,000 entries are more than half of 131,072, and the map must have grown by the time they
    // are all in.
    EXPECT_GT(Object::GetInstanceIDMapBucketCount(), 131072u);
    // A step of three hits even and odd positions alike, so both kinds of ID leave gaps. The
    // pointers are nulled because the later loops use null to skip deleted objects.
    for (size_t i = 0; i < live.size(); i += 3)
    {
        gone.push_back(live[i]->GetInstanceID());
        DeleteObject(live[i]);
        live[i] = nullptr;
    }
    for (Object* object : live)
    {
        if (object)
        {
            // ASSERT rather than EXPECT, so that a broken map stops the test at the first miss
            // instead of printing thousands of failures.
            ASSERT_EQ(Object::InstanceIDToLoadedObject(object->GetInstanceID()), object);
        }
    }
    for (int instanceID : gone)
        ASSERT_EQ(Object::InstanceIDToLoadedObject(instanceID), nullptr) << instanceID;
    // IDs that no object here has, including zero and both ends of the int range; the search must
    // end without a match for each.
    for (int instanceID : {0, -1, -2, 1, INT_MAX, INT_MIN, INT_MAX - 1})
        EXPECT_EQ(Object::InstanceIDToLoadedObject(instanceID), nullptr) << instanceID;
    std::vector<int> emptied;
    for (Object* object : live)
    {
        if (!object)
            continue;
        emptied.push_back(object->GetInstanceID());
        DeleteObject(object);
    }
    // The map is now almost nothing but deleted slots, and a lookup still has to end and find
    // nothing.
    for (int instanceID : emptied)
        ASSERT_EQ(Object::InstanceIDToLoadedObject(instanceID), nullptr) << instanceID;
}

// The child reports through its exit code, 0 when the bucket count matches. std::_Exit ends it
// without running static destructors or exit handlers, which would otherwise work on the half
// rebuilt object model.
TEST(InstanceIDTest, TheRegistryIsMadeWith131072Buckets)
{
    // In a child process: the map is made anew there, and then left as it is.
    EXPECT_EXIT(
        {
            Object::CallCleanupClassCallbacks();
            Object::InitializeClassHierarchy();
            std::_Exit(Object::GetInstanceIDMapBucketCount() == 131072 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(PPtrTest, LazyPPtrResolvesOnceAndCaches)
{
    FakeStore store;
    store.availableID = 1234;
    SetPersistentObjectStore(&store);

    LazyPPtr<Object> empty;
    EXPECT_EQ(empty.Get(), nullptr);
    EXPECT_EQ(empty.GetRawWord(), 0u);

    LazyPPtr<Object> lazy = LazyPPtr<Object>::FromInstanceID(1234);
    // An unresolved reference keeps the ID in the word with the lowest bit set, so 1234 is stored
    // as 1235. IDs here are even, which leaves that bit free to mark the state.
    EXPECT_EQ(lazy.GetRawWord(), 1234u | 1u);
    EXPECT_FALSE(lazy.IsResolved());
    Object* loaded = lazy.Get();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetInstanceID(), 1234);
    EXPECT_TRUE(lazy.IsResolved());
    // Once resolved, the word is the plain address. Object addresses are aligned, so the lowest
    // bit is clear and the two states cannot be confused.
    EXPECT_EQ(lazy.GetRawWord(), reinterpret_cast<uintptr_t>(loaded));
    EXPECT_EQ(lazy.Get(), loaded);
    // The second Get used the cached address, so the store was asked only once.
    EXPECT_EQ(store.loads, 1);
    EXPECT_EQ(lazy.GetInstanceID(), 1234);
    // The reference still caches this address, so it must not be resolved or asked for its ID from
    // here on.
    DeleteObject(loaded);

    LazyPPtr<Object> negative = LazyPPtr<Object>::FromInstanceID(-44);
    EXPECT_EQ(negative.GetInstanceID(), -44);
    SetPersistentObjectStore(nullptr);
}

TEST(ObjectLifetimeTest, DeletingAPersistentObjectDetachesItFirst)
{
    FakeStore store;
    SetPersistentObjectStore(&store);
    Object* object = Object::Produce(EditorExtension::kClassID, 5000, kMemBaseObject, kCreateObjectDefault);
    object->SetIsPersistent(true);
    DeleteObject(object);
    // Exactly one entry: DeleteObject told the store about the persistent object once, with its
    // own ID.
    EXPECT_EQ(store.unpersisted, std::vector<int>{5000});
    EXPECT_EQ(Object::InstanceIDToLoadedObject(5000), nullptr);
    SetPersistentObjectStore(nullptr);
}

TEST(ObjectLifetimeTest, ProduceRefusesAbstractAndUnknownClasses)
{
    // Taken before the refused calls, to show that the class is checked before an ID is drawn from
    // the counter.
    const int before = GetRunTimeInstanceIDCounter();
    for (int classID : {9 /* GameManager */, 8 /* Behaviour */, 130 /* NamedObject */, 7 /* none */, 0})
    {
        SCOPED_TRACE(classID);
        EXPECT_EQ(Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    }
    EXPECT_EQ(GetRunTimeInstanceIDCounter(), before) << "no ID is spent on a refused class";

    Object* plain = NewEditorExtension();
    EXPECT_EQ(plain->GetClassIDVirtual(), EditorExtension::kClassID);
    EXPECT_EQ(plain->GetMemoryLabel(), kMemBaseObject);
    DeleteObject(plain);
}

TEST(ObjectLifetimeTest, ProduceOnTheLoadingThreadLeavesRegistrationToIntegration)
{
    Object* object = Object::Produce(EditorExtension::kClassID, 6000, kMemBaseObject, kCreateObjectFromNonMainThread);
    EXPECT_EQ(object->GetInstanceID(), 6000);
    // Creation with this mode gives the object its ID but leaves it out of the registry; until
    // RegisterInstanceID is called, a lookup by ID misses it.
    EXPECT_EQ(Object::InstanceIDToLoadedObject(6000), nullptr);
    Object::RegisterInstanceID(object);
    EXPECT_EQ(Object::InstanceIDToLoadedObject(6000), object);
    int ids[] = {6000, 6002};
    // Sets the IDs that belong to loaded objects to 0 in place and leaves the others: {6000, 6002}
    // becomes {0, 6002}.
    Object::ClearLoadedInstanceIDs(ids, 2);
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], 6002);
    DeleteObject(object);
}

TEST(ObjectQueryTest, FindObjectsDerivedFromSortsByInstanceID)
{
    std::vector<GameObject*> made;
    made.push_back(NewTestGameObject("a"));
    // Made through Produce to get a chosen positive ID, and therefore released with DeleteObject
    // rather than with the test helper.
    GameObject* persistent =
        static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 7000, kMemBaseObject, kCreateObjectDefault));
    made.push_back(NewTestGameObject("b"));

    std::vector<Object*> found;
    const int count = Object::FindObjectsDerivedFrom(GameObject::kClassID, &found, true);
    EXPECT_EQ(count, static_cast<int>(found.size()));
    // At least three, not exactly three, because objects from outside this test may be alive as
    // well.
    ASSERT_GE(found.size(), 3u);
    // Strictly ascending, so this also proves that no object is listed twice.
    for (size_t i = 1; i < found.size(); ++i)
        EXPECT_LT(found[i - 1]->GetInstanceID(), found[i]->GetInstanceID());
    EXPECT_EQ(found.back(), persistent) << "persistent objects (positive IDs) come after run-time ones";

    std::vector<int> ids;
    Object::FindInstanceIDsDerivedFrom(Component::kClassID, &ids, true);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_GE(ids.size(), 2u) << "each test game object has a Transform";

    for (GameObject* gameObject : made)
        DestroyTestGameObject(gameObject);
    DeleteObject(persistent);
}
