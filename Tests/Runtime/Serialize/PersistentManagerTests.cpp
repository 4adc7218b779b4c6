/*
 * Checks that objects written to serialized files can be found again by instance ID and loaded on
 * demand or in batches. The round-trip tests write a file, delete the originals and unload the
 * streams, so that what they read next must come from the stored bytes. A threaded load works in
 * two steps: the loading call reads objects and queues them, then integration makes them visible
 * by ID and runs their post-load hooks. Small asset classes count those hooks, and they are
 * registered during static initialisation so that the object factory can produce them by class ID.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/PersistentManagerFixture.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"

// An asset with a name, a value, a list and a reference to another object.
class StoredAsset : public NamedObject
{
    ORVEX_DECLARE_OBJECT(StoredAsset, NamedObject, 192)
public:
    StoredAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Each call is recorded with its mode, so a test can tell a hook that ran twice from one that
    // ran once, and a load on demand from a threaded one.
    void OnAfterLoad(int mode) override { afterLoadModes.push_back(mode); }
    void OnAfterLoadThreaded(int mode) override { ++threadedHooks; }

    int m_Value = 0;
    std::vector<float> m_Samples;
    PPtr<Object> m_Other;
    // This list and the counter below are left out of Transfer. A loaded object therefore starts
    // with both empty, and they describe only what happened to that instance.
    std::vector<int> afterLoadModes;
    int threadedHooks = 0;
};

// A component that refers to an asset in another file and to a transform.
class AssetUser : public Component
{
    ORVEX_DECLARE_OBJECT(AssetUser, Component, 193)
public:
    AssetUser(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    PPtr<StoredAsset> m_Asset;
    PPtr<Transform> m_Target;
};

// The same template serves reading and writing, so the order of these calls is the order of the
// fields in the stream. The base goes first in both directions.
template <class TransferFunction>
void StoredAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Value, "m_Value");
    transfer.Transfer(m_Samples, "m_Samples");
    transfer.Transfer(m_Other, "m_Other");
}

template <class TransferFunction>
void AssetUser::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Asset, "m_Asset");
    transfer.Transfer(m_Target, "m_Target");
}

// A stored asset that takes its post-load hook from its base, and an asset
// with no hooks at all.
class DerivedAsset : public StoredAsset
{
    ORVEX_DECLARE_OBJECT(DerivedAsset, StoredAsset, 197)
public:
    DerivedAsset(MemoryLabel label, ObjectCreationMode mode) : StoredAsset(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Nothing is added to the base's fields, so any difference in how this class is loaded
        // comes from its class information and not from its data.
        Super::Transfer(transfer);
    }
};

class PlainAsset : public NamedObject
{
    ORVEX_DECLARE_OBJECT(PlainAsset, NamedObject, 200)
public:
    PlainAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};

// An asset whose threaded hook runs a given action, on the loading thread
// and inside the load that read it.
class HookedAsset : public NamedObject
{
    ORVEX_DECLARE_OBJECT(HookedAsset, NamedObject, 201)
public:
    HookedAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Value, "m_Value");
    }
    void OnAfterLoadThreaded(int) override
    {
        // Calling an empty std::function throws, so the check lets objects of this class load in
        // tests that install no action.
        if (s_OnThreadLoaded)
            s_OnThreadLoaded(*this);
    }

    // The loader creates the objects itself, which leaves a test no chance to give each one its
    // own action. One static slot serves them all, so a test that sets it must clear it again
    // before the captured locals go out of scope.
    static inline std::function<void(HookedAsset&)> s_OnThreadLoaded;
    int m_Value = 0;
};

ORVEX_IMPLEMENT_OBJECT(StoredAsset)
ORVEX_IMPLEMENT_OBJECT(AssetUser)
ORVEX_IMPLEMENT_OBJECT(DerivedAsset)
ORVEX_IMPLEMENT_OBJECT(PlainAsset)
ORVEX_IMPLEMENT_OBJECT(HookedAsset)

static_assert(DeclaresPostLoadHooks<StoredAsset>() && DeclaresPostLoadHooks<DerivedAsset>() &&
              DeclaresPostLoadHooks<Transform>() && !DeclaresPostLoadHooks<PlainAsset>() &&
              !DeclaresPostLoadHooks<NamedObject>());

namespace
{
// The initialiser runs as part of static initialisation, ahead of the tests. The && chain stops at
// the first registration that returns false, and the classes after it would then stay
// unregistered.
const bool s_PersistentClassesRegistered =
    AddObjectModelTestClass(&StoredAsset::RegisterClass) && AddObjectModelTestClass(&AssetUser::RegisterClass) &&
    AddObjectModelTestClass(&DerivedAsset::RegisterClass) && AddObjectModelTestClass(&PlainAsset::RegisterClass) &&
    AddObjectModelTestClass(&HookedAsset::RegisterClass);

// The cast is unchecked, so classID must name T or a class derived from it. Make<Object> therefore
// works for any registered class, which the mixed-class test uses. The caller owns the result and
// has to delete it.
template <class T>
T* Make(int classID)
{
    T* object = static_cast<T*>(Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault));
    object->ResetDefaults();
    return object;
}

class PersistentManagerTest : public PersistentManagerFixture
{
protected:
    // Writes a level with a two-level hierarchy whose component refers to an
    // asset of a shared-assets file, which refers back to the child transform.
    void WriteScene()
    {
        // The root ends up with two components, its transform at index 0 and the AssetUser at
        // index 1. The round-trip test looks the user up by that index.
        GameObject* root = NewTestGameObject("Root");
        GameObject* child = NewTestGameObject("Child");
        child->GetComponent<Transform>().SetParent(&root->GetComponent<Transform>(), 0);
        child->GetComponent<Transform>().SetLocalPosition(Vector3f(1, 2, 3));
        auto* user = static_cast<AssetUser*>(AddTestComponent(*root, AssetUser::kClassID));
        auto* asset = Make<StoredAsset>(StoredAsset::kClassID);
        asset->SetName("Crate");
        asset->m_Value = 42;
        asset->m_Samples = {0.5f, -1.25f, 8.0f};
        // The asset points into the level while the level's component points at the asset. This
        // circle makes each file need the other as an external.
        asset->m_Other = &child->GetComponent<Transform>();
        user->m_Asset = asset;
        user->m_Target = &child->GetComponent<Transform>();

        {
            // The inner scope ends the writer's life before the objects it was given by reference
            // are destroyed.
            DataFolderWriter writer(Folder());
            writer.AddHierarchy(DataFolderWriter::LevelFileName(1), *root);
            writer.Add(DataFolderWriter::SharedAssetsFileName(1), *asset);
            ASSERT_TRUE(writer.Write());
        }
        // The originals go and both streams are unloaded, so a later lookup can't be answered by
        // an object or file left over from writing.
        DestroyTestGameObject(root);
        DeleteObject(asset);
        Manager().UnloadStream("level0");
        Manager().UnloadStream("sharedassets1.assets");
    }

    // Asking is enough to create the mapping: a pair not seen before gets a fresh ID, even when no
    // such file exists. Only loading the ID shows whether there is an object behind it.
    int InstanceIDOf(const std::string& path, int pathID) { return Manager().PathAndLocalIDToInstanceID(path, pathID); }
};
} // namespace

TEST_F(PersistentManagerTest, InstanceIDsArePerFileAndPathIgnoringCase)
{
    // The exact numbers below depend on this call coming first. IDs are then handed out in steps
    // of two, 10002 for the first pair asked for and 10004 for the second.
    Manager().ReserveInstanceIDs();
    const int first = InstanceIDOf("level0", 1);
    const int second = InstanceIDOf("level0", 2);
    EXPECT_EQ(first, 10002);
    EXPECT_EQ(second, 10004);
    EXPECT_EQ(InstanceIDOf("LEVEL0", 1), first);
    // The lookup by "LEVEL0" has not changed the stored name: the path comes back in the spelling
    // that was used first.
    EXPECT_EQ(Manager().InstanceIDToPathName(second), "level0");
    EXPECT_EQ(Manager().InstanceIDToPathName(-44), "");
    EXPECT_EQ(Manager().LocalIdentifierToInstanceID(3, 0), 0) << "path ID 0 is a null reference";
}

TEST_F(PersistentManagerTest, ObjectsAndReferencesRoundTripThroughTwoFiles)
{
    WriteScene();
    // Path IDs are given in the order the writer met the objects.
    GameObject* root = PPtr<GameObject>::FromInstanceID(InstanceIDOf("level0", 1)).Get();
    // The fatal form is needed here, because the lines after it dereference the pointer.
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->GetName(), "Root");
    EXPECT_TRUE(root->IsPersistent());
    ASSERT_EQ(root->GetComponentCount(), 2);
    auto* user = static_cast<AssetUser*>(&root->GetComponentAtIndex(1));
    ASSERT_EQ(user->GetClassIDVirtual(), AssetUser::kClassID);
    EXPECT_EQ(&user->GetGameObject(), root);

    // Converting the reference to a pointer is what loads the asset, and with it the second file.
    // Nothing before this line has asked for it.
    StoredAsset* asset = user->m_Asset;
    ASSERT_NE(asset, nullptr);
    EXPECT_STREQ(asset->GetName(), "Crate");
    EXPECT_EQ(asset->m_Value, 42);
    EXPECT_EQ(asset->m_Samples, (std::vector<float>{0.5f, -1.25f, 8.0f}));
    // Comparing the whole list checks two things at once: the hook ran exactly once, and it ran in
    // the mode for a load from disk.
    EXPECT_EQ(asset->afterLoadModes, std::vector<int>{kAfterLoadFromDisk});

    std::string path;
    int pathID = 0;
    ASSERT_TRUE(Manager().InstanceIDToPathAndLocalID(asset->GetInstanceID(), path, pathID));
    EXPECT_EQ(path, "sharedassets1.assets");
    // Path IDs are counted per file. The asset is the only object in its file and so has path ID
    // 1, the same number as the root in the level.
    EXPECT_EQ(pathID, 1);

    // The reference back into the level resolves to the same child transform.
    Transform* target = user->m_Target;
    ASSERT_NE(target, nullptr);
    // Only the IDs are compared, which shows that the asset's stored reference was mapped to the
    // right object without resolving it first.
    EXPECT_EQ(asset->m_Other.GetInstanceID(), target->GetInstanceID());
    EXPECT_EQ(target->GetParent(), &root->GetComponent<Transform>());
    EXPECT_STREQ(target->GetGameObject().GetName(), "Child");
    EXPECT_EQ(target->GetLocalPosition().y, 2.0f);

    // Each file lists the other as its one external.
    SerializedFile* level = Manager().GetSerializedFile("level0");
    SerializedFile* shared = Manager().GetSerializedFile("sharedassets1.assets");
    ASSERT_TRUE(level && shared);
    ASSERT_EQ(level->GetExternalCount(), 1);
    EXPECT_EQ(level->GetExternal(0).pathName, "sharedassets1.assets");
    ASSERT_EQ(shared->GetExternalCount(), 1);
    EXPECT_EQ(shared->GetExternal(0).pathName, "level0");
}

TEST_F(PersistentManagerTest, UnloadedFilesLoadAgainUnderTheSameIDs)
{
    WriteScene();
    const int assetID = InstanceIDOf("sharedassets1.assets", 1);
    StoredAsset* asset = PPtr<StoredAsset>::FromInstanceID(assetID).Get();
    ASSERT_NE(asset, nullptr);
    // DeleteObject would mark the object as destroyed in its file and drop its ID, as the next
    // test shows. DeleteObjectLocked leaves the mapping in place, so the same ID can bring the
    // object back from disk.
    DeleteObjectLocked(asset);
    Manager().UnloadStream("sharedassets1.assets");
    EXPECT_FALSE(Manager().IsStreamLoaded("sharedassets1.assets"));
    StoredAsset* again = PPtr<StoredAsset>::FromInstanceID(assetID).Get();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetInstanceID(), assetID);
    EXPECT_EQ(again->m_Value, 42);
    EXPECT_TRUE(Manager().IsStreamLoaded("sharedassets1.assets"));
}

TEST_F(PersistentManagerTest, DestroyingAPersistentObjectMarksItInItsFile)
{
    WriteScene();
    const int assetID = InstanceIDOf("sharedassets1.assets", 1);
    // No object is loaded at this point, so the answer has to come from what the file lists.
    EXPECT_TRUE(Object::IsObjectAvailable(assetID));
    DeleteObject(PPtr<StoredAsset>::FromInstanceID(assetID).Get());
    // The mark is kept in the loaded SerializedFile under the path ID, while the check below uses
    // the instance ID. Both sides of the mapping have to change.
    EXPECT_FALSE(Manager().GetSerializedFile("sharedassets1.assets")->IsAvailable(1));
    EXPECT_EQ(Manager().InstanceIDToPathName(assetID), "") << "the identity is forgotten";
}

TEST_F(PersistentManagerTest, UnknownAndMissingAreNull)
{
    // Two kinds of failure are covered: a number that was never handed out, and a valid ID whose
    // file can't be opened. Both give null.
    EXPECT_EQ(Manager().LoadObject(123456), nullptr);
    EXPECT_EQ(PPtr<Object>::FromInstanceID(InstanceIDOf("no such file", 1)).Get(), nullptr);
    EXPECT_FALSE(Manager().IsObjectAvailable(InstanceIDOf("no such file", 1)));
    EXPECT_EQ(Manager().GetClassIDFromPathAndLocalID("no such file", 1), -1);

    StoredAsset* loose = Make<StoredAsset>(StoredAsset::kClassID);
    // The message goes to standard output. Capturing starts just before the call and ends just
    // after it, so that only this call's text is searched.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Manager().RereadObjectFromFile(loose));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Trying to reload asset from disk that is not stored on disk"),
              std::string::npos);
    DeleteObject(loose);
}

TEST_F(PersistentManagerTest, UnloadingUnusedFilesKeepsMemoryFiles)
{
    WriteScene();
    std::string bytes;
    ASSERT_TRUE(ReadWholeFileToString(bytes, JoinPath(Folder(), "sharedassets1.assets")));
    // The whole file has to fit into this single block, since std::copy doesn't check the size of
    // its target. The unused tail stays zero, and the real length is passed separately to
    // LoadFromMemory.
    std::vector<char> block(102400);
    std::copy(bytes.begin(), bytes.end(), block.begin());
    void* blocks[] = {block.data()};
    ASSERT_TRUE(Manager().LoadFromMemory("memory asset", blocks, 0, bytes.size()));
    EXPECT_TRUE(Manager().IsMemoryLoaded("memory asset"));
    // WriteScene unloaded both streams, so this call opens the level again. Two files are then
    // loaded, the level and the memory file; one gets unloaded and one remains, which are the
    // numbers expected in the message.
    Manager().GetSerializedFile("level0");

    testing::internal::CaptureStdout();
    Manager().UnloadUnusedStreams();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Unloading 1 Unused Serialized files (Serialized files now loaded: 1 / Dirty serialized files: 0)"),
              std::string::npos)
        << out;
    EXPECT_TRUE(Manager().IsStreamLoaded("memory asset"));
    EXPECT_FALSE(Manager().IsStreamLoaded("level0"));
}

TEST_F(PersistentManagerTest, WritingAReferenceToAnotherFileAddsOneExternal)
{
    auto* first = Make<StoredAsset>(StoredAsset::kClassID);
    auto* second = Make<StoredAsset>(StoredAsset::kClassID);
    auto* elsewhere = Make<StoredAsset>(StoredAsset::kClassID);
    Manager().MakeObjectPersistent(first->GetInstanceID(), "a.assets", 1);
    Manager().MakeObjectPersistent(second->GetInstanceID(), "a.assets", 2);
    // "b.assets" is never written. Giving the object a path and path ID is enough for a reference
    // to it to be stored.
    Manager().MakeObjectPersistent(elsewhere->GetInstanceID(), "b.assets", 7);
    first->m_Other = elsewhere;
    second->m_Other = elsewhere;
    ASSERT_TRUE(Manager().WriteFile("a.assets"));
    SerializedFile* written = Manager().GetSerializedFile("a.assets");
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->GetExternalCount(), 1) << "the second reference reuses the first's file ID";
    EXPECT_EQ(written->GetClassID(2), StoredAsset::kClassID);
    for (Object* object : {static_cast<Object*>(first), static_cast<Object*>(second), static_cast<Object*>(elsewhere)})
    {
        // The objects leave their files before they are deleted, because deleting a persistent
        // object also changes its file's record of it.
        Manager().MakeObjectUnpersistent(object->GetInstanceID(), 0);
        DeleteObject(object);
    }
}

TEST_F(PersistentManagerTest, WholeFileThreadedLoadWithContiguousIDs)
{
    // Objects at path IDs 1, 2 and 5.
    std::vector<StoredAsset*> assets;
    // The gap between 2 and 5 is deliberate: it shows whether the batch's IDs follow the path IDs
    // or merely the count of objects.
    for (int pathID : {1, 2, 5})
    {
        auto* asset = Make<StoredAsset>(StoredAsset::kClassID);
        asset->m_Value = pathID * 10;
        Manager().MakeObjectPersistent(asset->GetInstanceID(), "batch.assets", pathID);
        assets.push_back(asset);
    }
    ASSERT_TRUE(Manager().WriteFile("batch.assets"));
    for (StoredAsset* asset : assets)
    {
        Manager().MakeObjectUnpersistent(asset->GetInstanceID(), 0);
        DeleteObject(asset);
    }
    Manager().UnloadStream("batch.assets");
    // The IDs checked below are counted from this point, so the call comes after all the
    // persistent objects used for writing are gone.
    Manager().ReserveInstanceIDs();

    int ids[3] = {};
    // -1 stands for "still loading". The loop below relies on the load returning something else,
    // and success is 0.
    std::atomic<int> result{-1};
    std::atomic<float> progress{0.0f};
    LoadProgress record;
    record.output = &progress;
    std::thread loader([&] {
        result = Manager().LoadWholeFileThreaded("batch.assets", nullptr, ids, -1, true, &record);
        // The loader stays here until its objects are integrated. Waiting is also what releases
        // them to the other thread, so the loop below can make progress.
        Manager().WaitForIntegration();
    });
    // Integrate on this thread, as the player loop does, until the loader is done.
    bool couldIntegrate = false;
    // Both conditions are needed. The result is set before the loader starts to wait, so stopping
    // on it alone could leave objects in the queue and the loader blocked, and join would then
    // never return.
    while (result == -1 || Manager().HasObjectsToIntegrate())
    {
        // The value is sampled before integrating and kept once true, because it may be false
        // again as soon as the queue has been emptied.
        couldIntegrate = couldIntegrate || Manager().CanIntegrateLoadedObjects();
        Manager().IntegrateLoadedObjects(0.0);
    }
    loader.join();
    EXPECT_TRUE(couldIntegrate) << "the loader's wait lets the main thread integrate";

    EXPECT_EQ(result, 0);
    // The batch takes one contiguous range, with each ID at 10002 + 2 * pathID: 1 gives 10004, 2
    // gives 10006 and 5 gives 10012. IDs for the absent 3 and 4 are skipped.
    EXPECT_EQ(std::vector<int>(ids, ids + 3), (std::vector<int>{10004, 10006, 10012}));
    EXPECT_EQ(progress, 1.0f);
    for (int i = 0; i < 3; ++i)
    {
        auto* asset = static_cast<StoredAsset*>(Object::InstanceIDToLoadedObject(ids[i]));
        ASSERT_NE(asset, nullptr);
        EXPECT_FALSE(asset->IsPersistent()) << "a batch's objects become run-time objects";
        EXPECT_EQ(asset->threadedHooks, 1);
        EXPECT_EQ(asset->afterLoadModes, std::vector<int>{kAfterLoadThreaded});
        DeleteObject(asset);
    }
    // Path ID 1 had 10004 during the batch. Getting 10014, the next number after the range, shows
    // that the pair is treated as new.
    EXPECT_EQ(Manager().PathAndLocalIDToInstanceID("batch.assets", 1), 10014) << "the batch left no map entries";
}

TEST_F(PersistentManagerTest, AWholeFileLoadNestedInAnObjectsHookLeavesTheOuterLoadItsObjects)
{
    // A nested load adds its range of IDs under the outer load, which must
    // still read each of its later objects once and have them integrated.
    auto writeFile = [&](const std::string& path, int count, int valueBase) {
        // The value of an object is its base plus its index, and its path ID is the index plus
        // one. The three bases lie far enough apart that a value alone tells which file an object
        // came from.
        std::vector<HookedAsset*> written;
        for (int i = 0; i < count; ++i)
        {
            auto* asset = Make<HookedAsset>(HookedAsset::kClassID);
            asset->m_Value = valueBase + i;
            Manager().MakeObjectPersistent(asset->GetInstanceID(), path, i + 1);
            written.push_back(asset);
        }
        ASSERT_TRUE(Manager().WriteFile(path));
        for (HookedAsset* asset : written)
        {
            Manager().MakeObjectUnpersistent(asset->GetInstanceID(), 0);
            DeleteObject(asset);
        }
        Manager().UnloadStream(path);
    };
    constexpr int kOuter = 150;
    constexpr int kInner = 70;
    writeFile("outer.assets", kOuter, 1000);
    writeFile("inner.assets", kInner, 5000);
    writeFile("third.assets", 3, 9000);

    // The vector has its full size before any load starts, since the hook passes its raw data
    // pointer to the nested load.
    std::vector<int> innerIDs(kInner);
    int thirdIDs[3] = {};
    std::vector<int> threadedHooks;
    // The value is recorded before a nested load starts, so an object that triggers one comes
    // ahead of the objects it brings in.
    HookedAsset::s_OnThreadLoaded = [&](HookedAsset& asset) {
        threadedHooks.push_back(asset.m_Value);
        if (asset.m_Value == 1040)
            Manager().LoadWholeFileThreaded("inner.assets", nullptr, innerIDs.data(), -1, true, nullptr);
        // Of the inner file's objects, one loads yet another file.
        if (asset.m_Value == 5030)
            Manager().LoadWholeFileThreaded("third.assets", nullptr, thirdIDs, -1, true, nullptr);
    };
    std::vector<int> outerIDs(kOuter);
    const int result = Manager().LoadWholeFileThreaded("outer.assets", nullptr, outerIDs.data(), -1, true, nullptr);
    // The action refers to locals of this test. It is cleared before the assertion, which may
    // return early and would otherwise leave the static slot pointing at dead variables.
    HookedAsset::s_OnThreadLoaded = nullptr;
    ASSERT_EQ(result, 0);
    // One call has to integrate the objects of all three loads, since the nested ones were only
    // queued.
    Manager().IntegrateAllNow();
    EXPECT_FALSE(Manager().HasObjectsToIntegrate());

    // The expected order is 1000 to 1040, 5000 to 5030, 9000 to 9002, 5031 to 5069 and 1041 to
    // 1149. A load that lost its place after a nested one would repeat or skip values here.
    std::vector<int> expectedHooks;
    for (int i = 0; i < kOuter; ++i)
    {
        expectedHooks.push_back(1000 + i);
        if (1000 + i == 1040)
        {
            for (int j = 0; j < kInner; ++j)
            {
                expectedHooks.push_back(5000 + j);
                if (5000 + j == 5030)
                    expectedHooks.insert(expectedHooks.end(), {9000, 9001, 9002});
            }
        }
    }
    EXPECT_EQ(threadedHooks, expectedHooks) << "every object is read once, nested loads where their hook ran";
    auto expectLoaded = [](const int* ids, int count, int valueBase) {
        for (int i = 0; i < count; ++i)
        {
            SCOPED_TRACE(valueBase + i);
            auto* asset = dynamic_cast<HookedAsset*>(Object::InstanceIDToLoadedObject(ids[i]));
            ASSERT_NE(asset, nullptr);
            EXPECT_EQ(asset->m_Value, valueBase + i);
            DeleteObject(asset);
        }
    };
    expectLoaded(outerIDs.data(), kOuter, 1000);
    expectLoaded(innerIDs.data(), kInner, 5000);
    expectLoaded(thirdIDs, 3, 9000);
}

TEST_F(PersistentManagerTest, IntegratingAWholeFileRunsEveryHookAClassHasItselfOrFromItsBase)
{
    // Runs of each class, as a whole-file load meets them.
    const int classes[] = {PlainAsset::kClassID, PlainAsset::kClassID, DerivedAsset::kClassID, StoredAsset::kClassID,
                           PlainAsset::kClassID, DerivedAsset::kClassID};
    std::vector<Object*> written;
    for (int classID : classes)
    {
        // The objects get path IDs 1 to 6 in the order of the array, so ids[i] from the load can
        // be matched with classes[i].
        Object* object = Make<Object>(classID);
        Manager().MakeObjectPersistent(object->GetInstanceID(), "mixed.assets", static_cast<int>(written.size()) + 1);
        written.push_back(object);
    }
    ASSERT_TRUE(Manager().WriteFile("mixed.assets"));
    for (Object* object : written)
    {
        Manager().MakeObjectUnpersistent(object->GetInstanceID(), 0);
        DeleteObject(object);
    }
    Manager().UnloadStream("mixed.assets");

    int ids[6] = {};
    ASSERT_EQ(Manager().LoadWholeFileThreaded("mixed.assets", nullptr, ids, -1, true, nullptr), 0);
    Manager().IntegrateAllNow();
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        Object* object = Object::InstanceIDToLoadedObject(ids[i]);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetClassIDVirtual(), classes[i]);
        // DerivedAsset passes this cast too, so entries 2, 3 and 5 are checked. The PlainAsset
        // entries have no hook to record.
        if (auto* asset = dynamic_cast<StoredAsset*>(object))
            EXPECT_EQ(asset->afterLoadModes, std::vector<int>{kAfterLoadThreaded});
        DeleteObject(object);
    }
    EXPECT_FALSE(Object::GetClassInfo(PlainAsset::kClassID)->hasPostLoadHooks);
    EXPECT_TRUE(Object::GetClassInfo(DerivedAsset::kClassID)->hasPostLoadHooks);
}

TEST_F(PersistentManagerTest, ThreadedLoadsSkipLoadedObjectsAndIntegrateAllAtOnce)
{
    WriteScene();
    const int assetID = InstanceIDOf("sharedassets1.assets", 1);
    const int rootID = InstanceIDOf("level0", 1);
    const int transformID = InstanceIDOf("level0", 2);
    // Loading the asset first gives the batch an ID that is already in memory and must be skipped.
    ASSERT_NE(PPtr<Object>::FromInstanceID(assetID).Get(), nullptr);

    int ids[] = {assetID, rootID, transformID, 0};
    LoadProgress record;
    std::atomic<float> progress{0.0f};
    record.output = &progress;
    // The total is the length of the list, with one step for each ID. If the loaded asset or the 0
    // were not counted, progress would stop short of 1.
    record.total = 4;
    Manager().LoadObjectsThreaded(ids, 4, &record);
    EXPECT_EQ(progress, 1.0f) << "skipped and null IDs count as steps";
    EXPECT_TRUE(Manager().HasObjectsToIntegrate());
    EXPECT_FALSE(Manager().CanIntegrateLoadedObjects())
        << "the loading thread has not let them go: a player step would find nothing to do";
    EXPECT_EQ(Object::InstanceIDToLoadedObject(rootID), nullptr) << "not visible before integration";
    Manager().IntegrateAllNow();
    EXPECT_FALSE(Manager().HasObjectsToIntegrate());
    auto* root = static_cast<GameObject*>(Object::InstanceIDToLoadedObject(rootID));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(&root->GetComponent<Transform>(), Object::InstanceIDToLoadedObject(transformID));
}

TEST(PostLoadQueueTest, RunsRigidbodiesFirstAndScriptsLast)
{
    // A local class can't use the automatic variables of the function around it, so the list is
    // static. It outlives the test body and is therefore cleared for repeated runs.
    static std::vector<int> order;
    order.clear();
    // Records the order of its post-load hooks by class.
    class Recorder : public Component
    {
    public:
        Recorder(int classID) : Component(kMemBaseObject, kCreateObjectDefault), m_ID(classID) {}
        // The queue sees whatever ID this returns, so one class can stand in for all five without
        // their real types.
        int GetClassIDVirtual() const override { return m_ID; }
        void OnAfterLoad(int) override { order.push_back(m_ID); }

    private:
        int m_ID;
    };
    std::vector<Recorder*> objects;
    PostLoadQueue queue;
    for (int classID : {114, 4, 54, 1, 52})
    {
        objects.push_back(new Recorder(classID));
        // These objects are made with new and not through Object::Produce, so their instance IDs
        // are assigned by hand.
        Object::AllocateAndAssignInstanceID(objects.back());
        queue.Add(*objects.back());
    }
    queue.RunSorted(kAfterLoadThreaded);
    // The result is not in numeric order: 52 and 54 come ahead of 1 and 4, and 114 is last. The
    // input is shuffled so that insertion order can't pass either.
    EXPECT_EQ(order, (std::vector<int>{52, 54, 1, 4, 114}));
    for (Recorder* object : objects)
        DeleteObjectLocked(object);
}
