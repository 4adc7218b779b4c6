// Background loading: the loading thread reads objects into the thread-loaded
// list; the main thread integrates them a few per frame.

#include <algorithm>
#include <new>

#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/Allocator/BatchArena.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/LoadingPoll.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/MemoryPool.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr int kRigidbodyClassID = 54;
constexpr int kGameObjectClassID = 1;
constexpr int kComponentClassID = 2;
constexpr int kLateComponentClassID = 156;
constexpr int kScriptComponentClassID = 114;

int PostLoadBucket(int classID)
{
    if (classID == kRigidbodyClassID)
        return 1;
    if (classID == kLateComponentClassID)
        return 3;
    if (classID == kScriptComponentClassID)
        return 4;
    if (classID == kGameObjectClassID || Object::IsDerivedFromClassID(classID, kComponentClassID))
        return 2;
    return 0;
}
} // namespace

// Post-load queue ------------------------------------------------------------------

namespace
{
PostLoadQueue::ScriptOrderFunction s_ScriptOrderFunction = nullptr;
constexpr int kScriptComponentBucket = 4;
} // namespace

void PostLoadQueue::SetScriptOrderFunction(ScriptOrderFunction function)
{
    s_ScriptOrderFunction = function;
}

void PostLoadQueue::SortScriptComponentsByOrder()
{
    std::vector<Entry>& bucket = m_Buckets[kScriptComponentBucket];
    if (!s_ScriptOrderFunction || bucket.size() < 2)
        return;
    std::vector<std::pair<int, Entry>> keyed;
    keyed.reserve(bucket.size());
    bool ordered = false;
    for (const Entry& entry : bucket)
    {
        Object* object = Object::InstanceIDToLoadedObject(entry.instanceID);
        const int order = object ? s_ScriptOrderFunction(*object) : 0;
        ordered = ordered || order != 0;
        keyed.push_back({order, entry});
    }
    // Most batches hold only scripts of order 0: they keep their order as it is.
    if (!ordered)
        return;
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        bucket[i] = keyed[i].second;
}

void PostLoadQueue::Reserve(size_t count)
{
    for (auto& bucket : m_Buckets)
        bucket.reserve(count);
}

void PostLoadQueue::Add(Object& object)
{
    const int classID = object.GetClassIDVirtual();
    SelectBucket(classID);
    m_Buckets[m_LastBucket].push_back({object.GetInstanceID(), classID, &object});
}

void PostLoadQueue::AddOfClass(Object& object, int instanceID, int classID)
{
    SelectBucket(classID);
    // Both hooks of such a class are Object's empty ones: the passes would
    // only fetch the object to call nothing.
    if (!m_LastHasHooks)
        return;
    m_Buckets[m_LastBucket].push_back({instanceID, classID, &object});
}

void PostLoadQueue::SelectBucket(int classID)
{
    // A batch holds long runs of one class: its bucket is remembered.
    if (classID == m_LastClassID)
        return;
    m_LastClassID = classID;
    m_LastBucket = PostLoadBucket(classID);
    const Object::ClassInfo* info = Object::GetClassInfo(classID);
    m_LastHasHooks = !info || info->hasPostLoadHooks;
}

void PostLoadQueue::RunSorted(int mode)
{
    RunBuckets(mode, true);
}

void PostLoadQueue::Run(int mode)
{
    RunBuckets(mode, false);
}

void PostLoadQueue::RunBuckets(int mode, bool sort)
{
    // The remembered bucket serves one batch: the class hierarchy may be
    // built anew before the next.
    m_LastClassID = -1;
    auto byInstanceID = [](const Entry& a, const Entry& b) { return a.instanceID < b.instanceID; };
    if (sort)
    {
        // A whole-file load adds its objects in order already.
        for (auto& bucket : m_Buckets)
        {
            if (!std::is_sorted(bucket.begin(), bucket.end(), byInstanceID))
                std::sort(bucket.begin(), bucket.end(), byInstanceID);
        }
    }
    SortScriptComponentsByOrder();
    // An object the hooks destroyed is skipped. The pointers are trusted
    // while no object at all was deleted since they were taken; once one
    // was, each is asked for by ID.
    const uint64_t deletions = Object::GetDeletionCount();
    auto resolve = [deletions](const Entry& entry) -> Object* {
        if (Object::GetDeletionCount() == deletions)
            return entry.object;
        return Object::InstanceIDToLoadedObject(entry.instanceID);
    };
    // Each hook is a virtual call that reads the object first; the objects
    // are fetched a few entries ahead.
    constexpr size_t kLookahead = 16;
    auto prefetch = [](const std::vector<Entry>& bucket, size_t index) {
        if (index < bucket.size())
            __builtin_prefetch(bucket[index].object);
    };
    // Every object of the batch is repaired before any of them hears it was
    // loaded, so the hooks see consistent references.
    {
        ConsistencyCheckScope scope;
        for (auto& bucket : m_Buckets)
        {
            for (size_t i = 0; i < bucket.size(); ++i)
            {
                prefetch(bucket, i + kLookahead);
                if (Object* object = resolve(bucket[i]))
                    object->CheckConsistency();
            }
        }
    }
    for (auto& bucket : m_Buckets)
    {
        for (size_t i = 0; i < bucket.size(); ++i)
        {
            prefetch(bucket, i + kLookahead);
            if (Object* object = resolve(bucket[i]))
                object->OnAfterLoad(mode);
        }
        // Cleared, not freed: a kept queue serves the next batch.
        bucket.clear();
    }
}

// The thread-loaded list -----------------------------------------------------------

PersistentManager::ThreadLoadedEntry** PersistentManager::FindRangeSlot(int instanceID)
{
    for (ThreadLoadedRange& range : m_ThreadLoadedRanges)
    {
        if (instanceID >= range.first && instanceID <= range.last)
            return &range.entries[static_cast<size_t>((int64_t(instanceID) - range.first) / 2)];
    }
    return nullptr;
}

void PersistentManager::AddThreadLoadedRange(int first, int last, int count)
{
    // Only a dense range earns a slot per ID: path IDs may be spread thin.
    const int64_t slots = (int64_t(last) - first) / 2 + 1;
    if (count <= 0 || slots > 4 * int64_t(count) + 64)
        return;
    Mutex::AutoLock lock(m_IntegrationMutex);
    m_ThreadLoadedRanges.push_back({first, last, std::vector<ThreadLoadedEntry*>(static_cast<size_t>(slots))});
    ++m_ThreadLoadedRangesChanges;
}

PersistentManager::ThreadLoadedEntry& PersistentManager::AddThreadLoadedEntry(int instanceID)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    return AddThreadLoadedEntryLocked(instanceID);
}

PersistentManager::ThreadLoadedEntry& PersistentManager::AddThreadLoadedEntryLocked(int instanceID)
{
    return AddThreadLoadedEntryAt(instanceID, FindRangeSlot(instanceID));
}

inline PersistentManager::ThreadLoadedEntry& PersistentManager::AddThreadLoadedEntryAt(int instanceID,
                                                                                       ThreadLoadedEntry** slot)
{
    auto* entry = new (m_EntryPool->Allocate()) ThreadLoadedEntry();
    entry->instanceID = instanceID;
    m_ThreadLoaded.PushBack(*entry);
    ++m_ThreadLoadedCount;
    if (slot)
        *slot = entry;
    else
        m_ThreadLoadedByID[instanceID] = entry;
    return *entry;
}

PersistentManager::ThreadLoadedEntry* PersistentManager::ClaimThreadLoadedEntryLocked(int instanceID)
{
    // An odd ID names no object, and would be the index's empty or deleted key.
    if (instanceID & 1)
        return nullptr;
    if (!m_BeingLoaded.empty() && m_BeingLoaded.count(instanceID) != 0)
        return nullptr;
    // Every ID of a whole-file load has its slot: looked up once.
    ThreadLoadedEntry** slot = FindRangeSlot(instanceID);
    if (slot ? *slot != nullptr : m_ThreadLoadedByID.find(instanceID) != m_ThreadLoadedByID.end())
        return nullptr;
    return &AddThreadLoadedEntryAt(instanceID, slot);
}

PersistentManager::ThreadLoadedEntry* PersistentManager::FindThreadLoadedEntry(int instanceID)
{
    if (instanceID & 1)
        return nullptr;
    Mutex::AutoLock lock(m_IntegrationMutex);
    return FindThreadLoadedEntryLocked(instanceID);
}

PersistentManager::ThreadLoadedEntry* PersistentManager::FindThreadLoadedEntryLocked(int instanceID)
{
    if (ThreadLoadedEntry** slot = FindRangeSlot(instanceID))
        return *slot;
    auto found = m_ThreadLoadedByID.find(instanceID);
    return found == m_ThreadLoadedByID.end() ? nullptr : found->second;
}

void PersistentManager::RemoveThreadLoadedEntry(ThreadLoadedEntry& entry)
{
    if (ThreadLoadedEntry** slot = FindRangeSlot(entry.instanceID))
    {
        if (*slot == &entry)
            *slot = nullptr;
    }
    else
    {
        auto found = m_ThreadLoadedByID.find(entry.instanceID);
        if (found != m_ThreadLoadedByID.end() && found->second == &entry)
            m_ThreadLoadedByID.erase(found);
    }
    entry.~ThreadLoadedEntry();
    m_EntryPool->Deallocate(&entry);
    --m_ThreadLoadedCount;
    // The list is empty again: the ranges of its loads are done with.
    if (m_ThreadLoaded.empty())
    {
        m_ThreadLoadedRanges.clear();
        ++m_ThreadLoadedRangesChanges;
    }
}

bool PersistentManager::IsBeingLoaded(int instanceID)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    return m_BeingLoaded.count(instanceID) != 0 || FindThreadLoadedEntry(instanceID) != nullptr;
}

void PersistentManager::DropLoadedIDs(int* instanceIDs, int count)
{
    {
        Mutex::AutoLock lock(m_IntegrationMutex);
        for (int i = 0; i < count; ++i)
        {
            if (instanceIDs[i] != 0 && FindThreadLoadedEntry(instanceIDs[i]))
                instanceIDs[i] = 0;
        }
    }
    LockObjectRegistry();
    Object::ClearLoadedInstanceIDs(instanceIDs, count);
    UnlockObjectRegistry();
}

inline void PersistentManager::MarkLoaded(ThreadLoadedEntry& entry, bool typeTreeChanged)
{
    if (entry.object)
    {
        entry.classID = entry.object->GetClassIDVirtual();
        entry.typeTreeChanged = typeTreeChanged;
        entry.object->OnAfterLoadThreaded(kAfterLoadThreaded);
    }
    entry.completed.store(true, std::memory_order_release);
}

// Loading thread ----------------------------------------------------------------------

Object* PersistentManager::LoadObjectThreaded(int instanceID)
{
    Mutex::AutoLock lock(m_FileMutex);
    if (ThreadLoadedEntry* existing = FindThreadLoadedEntry(instanceID))
        return existing->object;
    const auto [fileIndex, pathID] = m_Remapper.FileAndPathOf(instanceID);
    if (fileIndex == -1)
        return nullptr;
    SerializedFile* file = OpenStream(fileIndex);
    if (!file)
        return nullptr;

    m_ActiveFiles.push_back(fileIndex);
    ThreadLoadedEntry& entry = AddThreadLoadedEntry(instanceID);
    {
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        m_BeingLoaded.insert(instanceID);
    }
    bool typeTreeChanged = false;
    file->ReadObjectData(pathID, instanceID, kCreateObjectFromNonMainThread, !m_Remapper.InBatch(instanceID),
                         &typeTreeChanged, entry.object);
    m_ActiveFiles.pop_back();
    MarkLoaded(entry, typeTreeChanged);
    return entry.object;
}

void PersistentManager::LoadObjectsThreaded(const int* instanceIDs, int count, LoadProgress* progress)
{
    if (count <= 0)
        return;
    Mutex::AutoLock lock(m_FileMutex);
    std::vector<int> ids(instanceIDs, instanceIDs + count);
    DropLoadedIDs(ids.data(), count);
    for (int instanceID : ids)
    {
        auto step = [progress] {
            if (progress)
                progress->Step();
        };
        if (instanceID == 0 || IsBeingLoaded(instanceID))
        {
            step();
            continue;
        }
        const auto [fileIndex, pathID] = m_Remapper.FileAndPathOf(instanceID);
        SerializedFile* file = fileIndex == -1 ? nullptr : OpenStream(fileIndex);
        if (!file)
        {
            step();
            continue;
        }
        m_ActiveFiles.push_back(fileIndex);
        ThreadLoadedEntry& entry = AddThreadLoadedEntry(instanceID);
        bool typeTreeChanged = false;
        file->ReadObjectData(pathID, instanceID, kCreateObjectFromNonMainThread, true, &typeTreeChanged,
                             entry.object);
        step();
        MarkLoaded(entry, typeTreeChanged);
        m_ActiveFiles.pop_back();
    }
    Mutex::AutoLock integrationLock(m_IntegrationMutex);
    m_BeingLoaded.clear();
}

int PersistentManager::LoadWholeFileThreaded(const std::string& path, const int* pathIDs, int* outInstanceIDs,
                                             int count, bool contiguousIDs, LoadProgress* progress)
{
    Mutex::AutoLock lock(m_FileMutex);
    const int fileIndex = InsertPathName(path, true);
    SerializedFile* file = OpenStream(fileIndex);
    if (!file)
        return 1;

    std::vector<int> allPathIDs;
    std::vector<int> temporaryIDs;
    if (count == -1)
    {
        file->GetAllPathIDs(allPathIDs);
        pathIDs = allPathIDs.data();
        count = static_cast<int>(allPathIDs.size());
        if (progress)
            progress->total += count;
    }
    if (!outInstanceIDs)
    {
        temporaryIDs.resize(count);
        outInstanceIDs = temporaryIDs.data();
    }

    if (contiguousIDs)
    {
        BeginBatch(fileIndex, pathIDs, outInstanceIDs, count);
        AddThreadLoadedRange(m_Remapper.batchFirst, m_Remapper.batchLast, count);
        if (m_Remapper.batchLast > m_Remapper.batchFirst)
            file->SetLocalReferenceRange(m_Remapper.batchFirst, m_Remapper.batchLast);
    }
    else
    {
        for (int i = 0; i < count; ++i)
            outInstanceIDs[i] = m_Remapper.GetOrCreateInstanceID(fileIndex, pathIDs[i]);
        DropLoadedIDs(outInstanceIDs, count);
    }

    if (!contiguousIDs)
    {
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        m_ThreadLoadedByID.resize(m_ThreadLoadedByID.size() + static_cast<size_t>(count));
    }
    m_ActiveFiles.push_back(fileIndex);
    // The integration mutex is taken once for a run of objects rather than
    // once for each: the main thread only tries it (or is waiting for the
    // whole load anyway), and loads nested in an object's read take it again.
    constexpr int kObjectsPerHold = 64;
    // The file's objects are made from chunks of their own, in the order they
    // are read, rather than one by one from the heap.
    BatchArena arena(kMemBaseObject);
    BatchArena::Scope arenaScope(arena);
    // The load's own range of slots, claimed from directly. The main thread
    // may integrate every entry in a gap of the hold, which drops the ranges,
    // and a load nested in an object's read adds one: the range is looked up
    // again whenever they changed, and once it is gone the IDs are claimed
    // the general way.
    ThreadLoadedRange* ownRange = nullptr;
    uint64_t rangesSeen = m_ThreadLoadedRangesChanges - 1;
    // A nested whole-file load takes the batch over: the range is kept here.
    const int ownFirst = contiguousIDs ? m_Remapper.batchFirst : 0;
    const int ownLast = contiguousIDs ? m_Remapper.batchLast : 0;
    m_IntegrationMutex.Lock();
    for (int i = 0; i < count; ++i)
    {
        if (i % kObjectsPerHold == kObjectsPerHold - 1)
        {
            m_IntegrationMutex.Unlock();
            m_IntegrationMutex.Lock();
        }
        const int instanceID = outInstanceIDs[i];
        if (rangesSeen != m_ThreadLoadedRangesChanges)
        {
            rangesSeen = m_ThreadLoadedRangesChanges;
            ownRange = nullptr;
            for (ThreadLoadedRange& range : m_ThreadLoadedRanges)
            {
                // The first, as the general claim's slot look-up finds it.
                if (contiguousIDs && range.first == ownFirst && range.last == ownLast)
                {
                    ownRange = &range;
                    break;
                }
            }
        }
        // An ID in the list already (a file that lists a path ID twice) is
        // read once.
        ThreadLoadedEntry* entry = nullptr;
        if (ownRange && instanceID >= ownRange->first && instanceID <= ownRange->last && (instanceID & 1) == 0)
        {
            const size_t index = static_cast<size_t>((int64_t(instanceID) - ownRange->first) / 2);
            ThreadLoadedEntry** slot = &ownRange->entries[index];
            if (!*slot && (m_BeingLoaded.empty() || m_BeingLoaded.count(instanceID) == 0))
                entry = &AddThreadLoadedEntryAt(instanceID, slot);
        }
        else if (instanceID != 0)
            entry = ClaimThreadLoadedEntryLocked(instanceID);
        if (!entry)
        {
            if (progress)
                progress->Step();
            continue;
        }
        bool typeTreeChanged = false;
        file->ReadObjectData(pathIDs[i], instanceID, kCreateObjectFromNonMainThread, !contiguousIDs, &typeTreeChanged,
                             entry->object);
        if (progress)
            progress->Step();
        MarkLoaded(*entry, typeTreeChanged);
    }
    m_IntegrationMutex.Unlock();
    m_ActiveFiles.pop_back();
    {
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        m_BeingLoaded.clear();
    }
    if (contiguousIDs)
    {
        file->SetLocalReferenceRange(0, 0);
        EndBatch();
    }
    return 0;
}

void PersistentManager::BeginBatch(int fileIndex, const int* pathIDs, int* outInstanceIDs, int count)
{
    // Computed in 64 bits: the range must fit the positive 32-bit IDs.
    const int64_t first = int64_t(m_Remapper.highestInstanceID) + 2;
    const int64_t largestFitting = (kLargestInstanceID - first) / 2;
    int largest = 0;
    for (int i = 0; i < count; ++i)
    {
        if (pathIDs[i] >= 1 && pathIDs[i] <= largestFitting)
            largest = std::max(largest, pathIDs[i]);
    }
    m_Remapper.batchFileIndex = fileIndex;
    m_Remapper.batchFirst = static_cast<int>(std::min(first, kLargestInstanceID));
    m_Remapper.batchLast = static_cast<int>(std::min(first + 2 * int64_t(largest), kLargestInstanceID));
    if (largest > 0)
        m_Remapper.highestInstanceID = m_Remapper.batchLast;

    SerializedFile* file = m_Streams[fileIndex].stream;
    for (int i = 0; i < count; ++i)
    {
        const int pathID = pathIDs[i];
        if (pathID >= 1 && pathID <= largest)
        {
            outInstanceIDs[i] = static_cast<int>(first + 2 * int64_t(pathID));
            continue;
        }
        outInstanceIDs[i] = 0;
        const char* reason = pathID < 1 ? "path IDs start at 1" : "its path ID lies beyond the instance IDs left";
        ErrorString(FormatString("The file '%s' is corrupted! The object at path ID %d (%s) is not loaded: %s.",
                                 FileIndexToPathName(fileIndex).c_str(), pathID,
                                 Object::ClassIDToString(file ? file->GetClassID(pathID) : -1).c_str(), reason));
    }
}

void PersistentManager::EndBatch()
{
    if (m_Remapper.batchLast >= m_Remapper.batchFirst && m_Remapper.batchFirst > 0)
        m_PastBatches.push_back({m_Remapper.batchFirst, m_Remapper.batchLast, m_Remapper.batchFileIndex});
    m_Remapper.batchFileIndex = -1;
    m_Remapper.batchFirst = 0;
    m_Remapper.batchLast = 0;
}

void PersistentManager::WaitForIntegration()
{
    {
        Mutex::AutoLock lock(m_IntegrationMutex);
        m_IntegrationAllowed = true;
    }
    for (;;)
    {
        {
            Mutex::AutoLock lock(m_IntegrationMutex);
            if (m_ThreadLoaded.empty())
                break;
        }
        Thread::SleepSeconds(GetLoadingPollSeconds());
    }
    Mutex::AutoLock lock(m_IntegrationMutex);
    m_IntegrationAllowed = false;
}

// Main thread -----------------------------------------------------------------------

bool PersistentManager::EnterInRegistry(Object* object, int instanceID, bool registryLocked)
{
    return registryLocked ? Object::RegisterInstanceIDNoLock(object, instanceID) : Object::RegisterInstanceID(object);
}

void PersistentManager::RefuseLoadedObject(Object* object)
{
    std::string path;
    int pathID = 0;
    GetObjectOrigin(object->GetInstanceID(), path, pathID);
    ErrorString(FormatString("The file '%s' is corrupted! The object at path ID %d (%s) is not loaded: its instance "
                             "ID %d belongs to %s.",
                             path.c_str(), pathID, Object::GetClassName(*object).c_str(), object->GetInstanceID(),
                             DescribeObjectForLog(object->GetInstanceID()).c_str()));
    // Deleted without its ID, which would take the live object's entry with it.
    object->SetInstanceID(0);
    DeleteObjectLocked(object);
}

Object* PersistentManager::IntegrateEntryLocked(ThreadLoadedEntry& entry)
{
    Object* object = entry.object;
    entry.Unlink();
    RemoveThreadLoadedEntry(entry);
    const bool refused = object && !EnterInRegistry(object, object->GetInstanceID(), false);
    // The hooks may load further objects, and a refusal's report reads the
    // file tables: neither may run under the integration mutex, which the
    // loading thread takes inside the file mutex.
    m_IntegrationMutex.Unlock();
    if (refused)
    {
        RefuseLoadedObject(object);
        object = nullptr;
    }
    if (object)
    {
        object->CheckConsistency();
        object->OnAfterLoad(kAfterLoadThreaded);
    }
    return object;
}

void PersistentManager::IntegrateLoadedObjects(double budgetSeconds)
{
    if (!m_IntegrationAllowed || !m_IntegrationMutex.TryLock())
        return;
    if (!m_ThreadLoaded.empty() && m_IntegrationAllowed)
    {
        const double start = GetTimeSinceStartup();
        do
        {
            ThreadLoadedEntry& entry = m_ThreadLoaded.front();
            if (!entry.completed)
            {
                ErrorString("Stalling Integration because ThreadAwake for object is not completed");
                break;
            }
            IntegrateEntryLocked(entry);
            if (!m_IntegrationAllowed || !m_IntegrationMutex.TryLock())
                return;
        } while (!m_ThreadLoaded.empty() && GetTimeSinceStartup() - start <= budgetSeconds);
    }
    m_IntegrationMutex.Unlock();
}

void PersistentManager::IntegrateAllNow()
{
    m_IntegrationMutex.Lock();
    // The queue's storage is kept from one batch to the next; a batch that a
    // post-load hook integrates meanwhile has one of its own.
    PostLoadQueue nested;
    PostLoadQueue& queue = m_IntegrationQueueBusy ? nested : m_IntegrationQueue;
    const bool ownsQueue = !m_IntegrationQueueBusy;
    m_IntegrationQueueBusy = true;
    // Objects whose IDs live objects hold, reported once the locks are gone.
    std::vector<Object*> refused;
    LockObjectRegistry();
    // The registry grows once for the whole batch.
    Object::ReserveInstanceIDMapNoLock(m_ThreadLoadedCount);
    // A batch's IDs land in buckets all over the registry: each bucket is
    // fetched a few entries ahead, so that the cache misses overlap instead
    // of coming one after another. The entries carry what the registry and
    // the queue need, so the objects themselves are not read here.
    //
    // The entries of a contiguous load follow each other in the list as their
    // IDs do in the load's range, whose slot array says where the entries
    // ahead lie and whose arithmetic gives their IDs: both are fetched from
    // there, without waiting on the list's links. Other entries are fetched
    // by following the links.
    constexpr int kLookahead = 16;
    const ThreadLoadedRange* range = nullptr;
    // Following the links: the entry that many places after the front.
    auto ahead = m_ThreadLoaded.begin();
    int aheadCount = 0;
    while (!m_ThreadLoaded.empty())
    {
        ThreadLoadedEntry& entry = m_ThreadLoaded.front();
        if (!range || entry.instanceID < range->first || entry.instanceID > range->last)
        {
            range = nullptr;
            for (const ThreadLoadedRange& candidate : m_ThreadLoadedRanges)
            {
                if (entry.instanceID >= candidate.first && entry.instanceID <= candidate.last)
                    range = &candidate;
            }
        }
        if (range)
        {
            aheadCount = 0;
            const size_t slot = static_cast<size_t>((int64_t(entry.instanceID) - range->first) / 2) + kLookahead;
            if (slot < range->entries.size())
            {
                if (const ThreadLoadedEntry* later = range->entries[slot])
                    __builtin_prefetch(later);
                Object::PrefetchInstanceIDSlot(static_cast<int>(int64_t(range->first) + 2 * int64_t(slot)));
            }
        }
        else
        {
            if (aheadCount == 0)
            {
                ahead = m_ThreadLoaded.begin();
                ++ahead;
                aheadCount = 1;
            }
            for (; aheadCount < kLookahead && ahead != m_ThreadLoaded.end(); ++aheadCount, ++ahead)
                Object::PrefetchInstanceIDSlot(ahead->instanceID);
            // The front leaves the list below; the entry ahead stays.
            --aheadCount;
        }
        Object* object = entry.object;
        const int instanceID = entry.instanceID;
        const int classID = entry.classID;
        entry.Unlink();
        entry.~ThreadLoadedEntry();
        m_EntryPool->Deallocate(&entry);
        if (!object)
            continue;
        if (!EnterInRegistry(object, instanceID, true))
        {
            refused.push_back(object);
            continue;
        }
        queue.Add(*object, instanceID, classID);
    }
    // Every entry is gone: the indexes go at once rather than one by one.
    m_ThreadLoadedByID.clear();
    m_ThreadLoadedRanges.clear();
    ++m_ThreadLoadedRangesChanges;
    m_ThreadLoadedCount = 0;
    UnlockObjectRegistry();
    // The refusals' reports read the file tables and the hooks may load
    // further objects: neither may run under the integration mutex, which
    // the loading thread takes inside the file mutex.
    m_IntegrationMutex.Unlock();
    for (Object* object : refused)
        RefuseLoadedObject(object);
    queue.RunSorted(kAfterLoadThreaded);
    if (ownsQueue)
        m_IntegrationQueueBusy = false;
}

bool PersistentManager::HasObjectsToIntegrate()
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    return !m_ThreadLoaded.empty();
}

bool PersistentManager::CanIntegrateLoadedObjects()
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    return m_IntegrationAllowed && !m_ThreadLoaded.empty();
}

Object* PersistentManager::ActivateThreadLoadedObject(int instanceID)
{
    m_IntegrationMutex.Lock();
    ThreadLoadedEntry* entry = FindThreadLoadedEntry(instanceID);
    if (!entry)
    {
        m_IntegrationMutex.Unlock();
        return nullptr;
    }
    if (!entry->completed)
    {
        m_IntegrationMutex.Unlock();
        ErrorString("Internal thread activation error. Activating object that has not been fully thread loaded.");
        return nullptr;
    }
    return IntegrateEntryLocked(*entry);
}
