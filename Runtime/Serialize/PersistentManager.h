#pragma once
// The persistent manager connects the object registry with the serialized
// asset files. An object that lives in a file has a permanent identity there,
// (file, path ID), and a positive instance ID at run time; the manager hands
// out those IDs, remembers which pair each stands for, opens files when they
// are first needed, loads objects on demand, converts file-local references
// while objects are read or written, and unloads files.
//
// Lock order: the file mutex before the integration mutex, the integration
// mutex before the object registry lock.

#include <google/dense_hash_map>

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/PersistentObjectStore.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LinkedList.h"

class MemoryPool;
class ResourceImage;

// Progress of a part of a background load: done × share ÷ total goes to the
// caller's float after every step.
struct LoadProgress
{
    // Read by other threads while the load runs.
    std::atomic<float>* output = nullptr;
    float share = 1.0f;
    int total = 0;
    int done = 0;

    void Step();
};

// Post-load hooks in a fixed class order: everything else, rigidbodies, game
// objects and components, class 156, script components. Script components
// wake in their scripts' execution order, a smaller order first (a scene
// controller that must hear another behaviour's Start subscribes before it);
// equal orders keep the queue's order.
class PostLoadQueue
{
public:
    // What the script host says a script component's order is; without one
    // every order counts as 0.
    using ScriptOrderFunction = int (*)(Object& scriptComponent);
    static void SetScriptOrderFunction(ScriptOrderFunction function);

    void Reserve(size_t count);
    void Add(Object& object);
    // The same for a caller that knows the object's instance and class IDs,
    // which need not read the object then. An object whose registered class
    // overrides neither hook is not queued at all.
    void Add(Object& object, int instanceID, int classID)
    {
        // A batch holds long runs of one class, most often of one without
        // hooks, whose objects then cost a comparison each and no call.
        if (classID == m_LastClassID && !m_LastHasHooks)
            return;
        AddOfClass(object, instanceID, classID);
    }
    void RunSorted(int mode);
    void Run(int mode);

private:
    static constexpr int kBucketCount = 5;
    struct Entry
    {
        int instanceID;
        int classID;
        // Valid while no object was deleted since it was taken.
        Object* object;
    };
    void RunBuckets(int mode, bool sort);
    void SelectBucket(int classID);
    void AddOfClass(Object& object, int instanceID, int classID);
    void SortScriptComponentsByOrder();
    std::vector<Entry> m_Buckets[kBucketCount];
    // The bucket of the class added last, and whether it has hooks at all.
    int m_LastClassID = -1;
    int m_LastBucket = 0;
    bool m_LastHasHooks = true;
};

class PersistentManager : public PersistentObjectStore
{
public:
    static constexpr size_t kFileBlockSize = 7168;

    PersistentManager(int reservedSetting, int blockCount);
    ~PersistentManager() override;

    // The object model's view ----------------------------------------------
    Object* LoadObject(int instanceID) override;
    Object* LoadObjectThreaded(int instanceID) override;
    bool IsObjectAvailable(int instanceID) override;
    void MakeObjectUnpersistent(int instanceID, int mode) override;
    // No lock: they run inside object reads and writes, which hold the file mutex.
    int LocalIdentifierToInstanceID(int fileID, int pathID) override;
    void InstanceIDToLocalIdentifier(int instanceID, int& fileID, int& pathID) override;
    bool GetObjectOrigin(int instanceID, std::string& path, int& pathID) override;

    // Files and identities ---------------------------------------------------
    int PathAndLocalIDToInstanceID(const std::string& path, int pathID);
    std::string InstanceIDToPathName(int instanceID);
    // The file's (path, path ID) for an instance ID; false when unknown.
    bool InstanceIDToPathAndLocalID(int instanceID, std::string& path, int& pathID);
    SerializedFile* GetSerializedFile(const std::string& path);
    // Why the file did not open the last time it was asked for ("the file
    // does not exist", "its header gives ..."); empty when it is open or was
    // never asked for.
    std::string GetOpenError(const std::string& path);
    bool IsStreamLoaded(const std::string& path);
    bool LoadFromMemory(const std::string& path, void** blocks, int64_t basePosition, size_t length);
    bool IsMemoryLoaded(const std::string& path);
    void UnloadStream(const std::string& path);
    void UnloadUnusedStreams();
    bool RereadObjectFromFile(Object* object);
    int GetClassIDFromPathAndLocalID(const std::string& path, int pathID);
    void Lock();
    void Unlock();
    // An empty replacement removes the path's entry.
    void SetPathRemap(const std::string& path, const std::string& replacement);
    void ReserveInstanceIDs();

    // Background loading -----------------------------------------------------
    void LoadObjectsThreaded(const int* instanceIDs, int count, LoadProgress* progress);
    // 0 on success, 1 when the file does not open. A count of -1 loads every
    // object of the file; contiguous IDs make its objects plain run-time
    // objects once the batch ends.
    int LoadWholeFileThreaded(const std::string& path, const int* pathIDs, int* outInstanceIDs, int count,
                              bool contiguousIDs, LoadProgress* progress);
    void WaitForIntegration();
    void IntegrateLoadedObjects(double budgetSeconds);
    void IntegrateAllNow();
    bool HasObjectsToIntegrate();
    // True when IntegrateLoadedObjects would integrate something now: the
    // objects read while the loading thread is still in its file wait for it.
    bool CanIntegrateLoadedObjects();
    Object* ActivateThreadLoadedObject(int instanceID);

    // Writing files (the engine's tools and tests) ---------------------------
    // Gives a loaded object its place (path, path ID) in a file to be written.
    void MakeObjectPersistent(int instanceID, const std::string& path, int pathID);
    // Writes every object placed in the file with MakeObjectPersistent, in
    // path-ID order, and the files it refers to as externals.
    bool WriteFile(const std::string& path, const SerializedFileWriteOptions& options = SerializedFileWriteOptions());

protected:
    virtual int InsertExternalReference(const ExternalReference& reference, bool create) = 0;
    virtual int InsertPathName(const std::string& path, bool create) = 0;
    virtual std::string FileIndexToPathName(int fileIndex) = 0;
    virtual ExternalReference FileIndexToExternalReference(int fileIndex) = 0;

    // A file index just came into being: its stream and tables get entries.
    void AddFileEntry();

private:
    // File objects get positive even IDs up to here; a file can ask for more
    // (a path ID near 2^31 in a level) than the 32-bit IDs hold.
    static constexpr int64_t kLargestInstanceID = INT32_MAX - 1;

    struct StreamEntry
    {
        SerializedFile* stream = nullptr;
        int highestPathID = 0;
        std::string openError;
        ResourceImage* resourceImages[3] = {};
    };

    struct ThreadLoadedEntry : public LinkedListElement
    {
        int instanceID = 0;
        // The object's class, taken while the loading thread has the object
        // at hand, so that integration need not read the object for it.
        int classID = 0;
        Object* object = nullptr;
        bool typeTreeChanged = false;
        // Set by the loading thread once the threaded hook has run; read by
        // integration without waiting for the loader's lock.
        std::atomic<bool> completed{false};
    };

    // Instance IDs of file objects, and the reserved range of a whole-file load.
    // One instance ID stands for one (file, path ID) slot, both ways.
    struct Remapper
    {
        std::map<std::pair<int, int>, int> byFileAndPath;
        std::map<int, std::pair<int, int>> byInstanceID;
        int highestInstanceID = 0;
        int batchFirst = 0;
        int batchLast = 0;
        int batchFileIndex = -1;

        // 0 when the slot can have no ID: a path ID outside the active batch,
        // or no positive IDs left.
        int GetOrCreateInstanceID(int fileIndex, int pathID);
        // (-1, 0) when unknown.
        std::pair<int, int> FileAndPathOf(int instanceID) const;
        bool InBatch(int instanceID) const;
        void Remove(int instanceID);
    };

    // The range of IDs a finished whole-file load gave out, kept so that
    // messages can still name the file and path ID of its objects.
    struct BatchRange
    {
        int first;
        int last;
        int fileIndex;
    };

    SerializedFile* OpenStream(int fileIndex);
    void BuildReferenceTables(int fileIndex, SerializedFile& file);
    void CloseStream(int fileIndex);
    std::string ResolvePath(const std::string& path) const;
    bool IsAvailableInFile(int instanceID);

    ThreadLoadedEntry& AddThreadLoadedEntry(int instanceID);
    // The same two for a caller that holds the integration mutex.
    ThreadLoadedEntry& AddThreadLoadedEntryLocked(int instanceID);
    // With the ID's range slot already looked up (null: none).
    [[gnu::always_inline]] inline ThreadLoadedEntry& AddThreadLoadedEntryAt(int instanceID, ThreadLoadedEntry** slot);
    ThreadLoadedEntry* FindThreadLoadedEntryLocked(int instanceID);
    // Adds an entry unless the ID is being loaded already (null then); the
    // caller holds the integration mutex.
    ThreadLoadedEntry* ClaimThreadLoadedEntryLocked(int instanceID);
    // The index slot of an ID inside a range of a contiguous load, or null.
    ThreadLoadedEntry** FindRangeSlot(int instanceID);
    void AddThreadLoadedRange(int first, int last, int count);
    ThreadLoadedEntry* FindThreadLoadedEntry(int instanceID);
    bool IsBeingLoaded(int instanceID);
    void DropLoadedIDs(int* instanceIDs, int count);
    [[gnu::always_inline]] inline void MarkLoaded(ThreadLoadedEntry& entry, bool typeTreeChanged);
    void RemoveThreadLoadedEntry(ThreadLoadedEntry& entry);
    // Removes the entry, enters its object in the registry and runs its
    // post-load hook outside the integration mutex; the caller holds it.
    Object* IntegrateEntryLocked(ThreadLoadedEntry& entry);
    // Enters an object read in the background in the registry under its own
    // instance ID; false when the ID already names a live object, and the
    // newcomer then goes to RefuseLoadedObject.
    bool EnterInRegistry(Object* object, int instanceID, bool registryLocked);
    // Reports and deletes an object whose instance ID a live object holds.
    // It reads the file tables: the caller holds neither the integration
    // mutex nor the registry lock.
    void RefuseLoadedObject(Object* object);
    // Reserves the batch range of a contiguous whole-file load; path IDs that
    // it cannot hold get instance ID 0 and are reported.
    void BeginBatch(int fileIndex, const int* pathIDs, int* outInstanceIDs, int count);
    void EndBatch();

    std::vector<StreamEntry> m_Streams;
    std::vector<std::map<int, int>> m_GlobalToLocal;
    std::vector<std::map<int, int>> m_LocalToGlobal;
    Remapper m_Remapper;
    std::vector<BatchRange> m_PastBatches;
    std::vector<std::pair<std::string, std::string>> m_PathRemap;
    int m_BlockCount;
    std::deque<int> m_ActiveFiles;
    int m_ReservedSetting;
    std::set<std::string> m_MemoryLoadedPaths;
    Mutex m_FileMutex;
    Mutex m_IntegrationMutex;
    Mutex m_MemoryPathsMutex;
    // Written under the integration mutex; read without it for the quick
    // per-frame test.
    std::atomic<bool> m_IntegrationAllowed{false};
    MemoryPool* m_EntryPool;
    LinkedList<ThreadLoadedEntry> m_ThreadLoaded;
    // The same entries by instance ID: loads ask for them once per object.
    // Open addressing, so that a load of many objects allocates nothing per
    // entry; instance IDs are even, which leaves 1 and -1 for the empty and
    // the deleted key.
    google::dense_hash_map<int, ThreadLoadedEntry*> m_ThreadLoadedByID;
    // The entries of contiguous whole-file loads, by (ID - first) / 2: those
    // IDs are consecutive, so they need no hashing at all.
    struct ThreadLoadedRange
    {
        int first;
        int last;
        std::vector<ThreadLoadedEntry*> entries;
    };
    std::vector<ThreadLoadedRange> m_ThreadLoadedRanges;
    // Counts every change to the ranges, so that a whole-file load may keep
    // its own range at hand while the count stands.
    uint64_t m_ThreadLoadedRangesChanges = 0;
    size_t m_ThreadLoadedCount = 0;
    // The post-load queue of IntegrateAllNow, kept with its storage.
    PostLoadQueue m_IntegrationQueue;
    bool m_IntegrationQueueBusy = false;
    std::set<int> m_BeingLoaded;
};

// Names files by their path; the one persistent manager of the engine.
class PathNamePersistentManager : public PersistentManager
{
public:
    PathNamePersistentManager(int reservedSetting, int blockCount);

protected:
    int InsertExternalReference(const ExternalReference& reference, bool create) override;
    int InsertPathName(const std::string& path, bool create) override;
    std::string FileIndexToPathName(int fileIndex) override;
    ExternalReference FileIndexToExternalReference(int fileIndex) override;

private:
    std::map<std::string, int> m_IndexByLowerPath;
    std::vector<std::string> m_PathNames;
};

// Null before the manager is built and after it is destroyed.
PersistentManager* GetPersistentManagerPtr();
PersistentManager& GetPersistentManager();

// The name under which the engine addresses the built-in resources file.
extern const char* const kBuiltinResourcesPath;
