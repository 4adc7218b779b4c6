#include "Runtime/BaseClasses/BaseObject.h"

#include <google/dense_hash_map>

#include <algorithm>
#include <atomic>
#include <set>
#include <type_traits>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/ManagedBindings.h"
#include "Runtime/BaseClasses/PersistentObjectStore.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Robert Jenkins' 32-bit integer mix: instance IDs count down by two, and a
// plain identity hash would crowd them into every other bucket.
struct InstanceIDHash
{
    size_t operator()(int key) const
    {
        uint32_t a = static_cast<uint32_t>(key);
        a = (a + 0x7ed55d16) + (a << 12);
        a = (a ^ 0xc761c23c) ^ (a >> 19);
        a = (a + 0x165667b1) + (a << 5);
        a = (a + 0xd3a2646c) ^ (a << 9);
        a = (a + 0xfd7046c5) + (a << 3);
        a = (a ^ 0xb55a4f09) ^ (a >> 16);
        return a;
    }
};

// Where the map's bucket array lies and how many buckets it has: the map
// allocates nothing else, so its allocator sees every table it ever uses,
// and the one it handed out last is the map's own (a map grows by filling a
// new table and swapping it in, and frees the old one after). Lookups probe
// it; the registry's rules for the map hold for it.
std::pair<const int, Object*>* s_InstanceIDTable = nullptr;
size_t s_InstanceIDTableBuckets = 0;

// The label's allocator, remembering the table it hands out last.
template <class T>
struct InstanceIDTableAllocator : stl_allocator<T, kMemSTL>
{
    template <class U>
    struct rebind
    {
        using other = InstanceIDTableAllocator<U>;
    };
    InstanceIDTableAllocator() noexcept = default;
    template <class U>
    InstanceIDTableAllocator(const InstanceIDTableAllocator<U>&) noexcept
    {
    }
    T* allocate(size_t count)
    {
        T* table = stl_allocator<T, kMemSTL>::allocate(count);
        if constexpr (std::is_same_v<T, std::pair<const int, Object*>>)
        {
            s_InstanceIDTable = table;
            s_InstanceIDTableBuckets = count;
        }
        return table;
    }
    void deallocate(T* p, size_t count) noexcept
    {
        if constexpr (std::is_same_v<T, std::pair<const int, Object*>>)
        {
            if (p == s_InstanceIDTable)
            {
                s_InstanceIDTable = nullptr;
                s_InstanceIDTableBuckets = 0;
            }
        }
        stl_allocator<T, kMemSTL>::deallocate(p, count);
    }
    template <class U>
    bool operator==(const InstanceIDTableAllocator<U>&) const noexcept
    {
        return true;
    }
};

using InstanceIDMap = google::dense_hash_map<int, Object*, InstanceIDHash, std::equal_to<int>,
                                             InstanceIDTableAllocator<std::pair<const int, Object*>>>;

constexpr int kInstanceIDMapBuckets = 131072;
// The keys of the map's empty and deleted slots; no object has either ID.
constexpr int kEmptyInstanceID = -1;
constexpr int kDeletedInstanceID = -2;
constexpr int kFirstRunTimeCounter = -10;
constexpr int kReservedRunTimeCounter = -10000;

InstanceIDMap* s_InstanceIDMap = nullptr;
int s_RunTimeInstanceIDCounter = kFirstRunTimeCounter;
bool s_InPhysicsCallbacks = false;
std::atomic<uint64_t> s_DeletionCount{0};
PersistentObjectStore* s_PersistentStore = nullptr;

Mutex& RegistryMutex()
{
    static Mutex mutex;
    return mutex;
}

InstanceIDMap& IDMap()
{
    if (!s_InstanceIDMap)
    {
        // The map is sized by the items it may hold below its 0.5 maximum
        // load; one item fewer than half the buckets gives exactly that many.
        s_InstanceIDMap = new InstanceIDMap(kInstanceIDMapBuckets / 2 - 1);
        s_InstanceIDMap->set_empty_key(kEmptyInstanceID);
        s_InstanceIDMap->set_deleted_key(kDeletedInstanceID);
    }
    return *s_InstanceIDMap;
}

template <class Visit>
void ForEachObjectDerivedFrom(int classID, Visit visit)
{
    if (!s_InstanceIDMap)
        return;
    for (const auto& entry : *s_InstanceIDMap)
    {
        if (Object::IsDerivedFromClassID(entry.second->GetClassIDVirtual(), classID))
            visit(entry.second);
    }
}
} // namespace

void DestroyInstanceIDMap()
{
    delete s_InstanceIDMap;
    s_InstanceIDMap = nullptr;
}

void CreateInstanceIDMap()
{
    IDMap();
}

Object::Object(MemoryLabel label, ObjectCreationMode mode)
    : m_MemoryLabel(label)
    , m_ObjectFlags(0)
    , m_CollectorMarks(0)
{
}

Object::~Object()
{
    // Deletion holds the registry lock, so the map needs none of its own here.
    if (m_InstanceID != 0 && s_InstanceIDMap)
        s_InstanceIDMap->erase(m_InstanceID);
    if (m_ManagedHandle || m_ManagedObject)
        GetService<ManagedBindings>().ReleaseBinding(*this);
    m_ManagedHandle = 0;
    m_ManagedObject = nullptr;
    m_InstanceID = 0;
}

void LockObjectRegistry()
{
    RegistryMutex().Lock();
}

void UnlockObjectRegistry()
{
    RegistryMutex().Unlock();
}

void ReserveRunTimeInstanceIDs()
{
    if (s_RunTimeInstanceIDCounter >= -9999)
        s_RunTimeInstanceIDCounter = kReservedRunTimeCounter;
}

int GetRunTimeInstanceIDCounter()
{
    return s_RunTimeInstanceIDCounter;
}

void SetRunTimeInstanceIDCounter(int counter)
{
    s_RunTimeInstanceIDCounter = counter;
}

Object* Object::AllocateAndAssignInstanceID(Object* object)
{
    Mutex::AutoLock lock(RegistryMutex());
    return AllocateAndAssignInstanceIDNoLock(object);
}

Object* Object::AllocateAndAssignInstanceIDNoLock(Object* object)
{
    s_RunTimeInstanceIDCounter -= 2;
    object->m_InstanceID = s_RunTimeInstanceIDCounter;
    IDMap().insert(std::make_pair(object->m_InstanceID, object));
    return object;
}

bool Object::RegisterInstanceID(Object* object)
{
    Mutex::AutoLock lock(RegistryMutex());
    return RegisterInstanceIDNoLock(object);
}

bool Object::RegisterInstanceIDNoLock(Object* object)
{
    return RegisterInstanceIDNoLock(object, object->m_InstanceID);
}

bool Object::RegisterInstanceIDNoLock(Object* object, int instanceID)
{
    // insert leaves an existing entry for the ID as it is.
    const auto [entry, inserted] = IDMap().insert(std::make_pair(instanceID, object));
    return inserted || entry->second == object;
}

void Object::ClearLoadedInstanceIDs(int* instanceIDs, int count)
{
    InstanceIDMap& map = IDMap();
    for (int i = 0; i < count; ++i)
    {
        if (map.find(instanceIDs[i]) != map.end())
            instanceIDs[i] = 0;
    }
}

Object* Object::InstanceIDToLoadedObject(int instanceID)
{
    // The map's own find walks the same probes but also tests every slot for
    // the deleted key and builds an iterator; with the table sized as it is
    // (about 0.4 full at 50,000 objects) that was a third of a lookup. So the
    // probe is written out over the table the allocator saw last, which is
    // the map's current one: quadratic steps from the hash's low bits, a
    // deleted slot passed over as the map does, an empty one ending the
    // search. The map never holds either key, so a query for them misses.
    static_assert(kEmptyInstanceID == -1 && kDeletedInstanceID == -2);
    const std::pair<const int, Object*>* table = s_InstanceIDTable;
    if (!table || static_cast<unsigned>(instanceID) + 2u < 2u)
        return nullptr;
    const size_t mask = s_InstanceIDTableBuckets - 1;
    size_t bucket = InstanceIDHash()(instanceID) & mask;
    for (size_t probes = 1;; ++probes)
    {
        const int key = table[bucket].first;
        if (key == instanceID)
            return table[bucket].second;
        if (key == kEmptyInstanceID)
            return nullptr;
        bucket = (bucket + probes) & mask;
    }
}

Object* Object::InstanceIDToLoadedObjectLocked(int instanceID)
{
    Mutex::AutoLock lock(RegistryMutex());
    return InstanceIDToLoadedObject(instanceID);
}

bool Object::IsObjectAvailable(int instanceID)
{
    if (InstanceIDToLoadedObject(instanceID))
        return true;
    return s_PersistentStore && s_PersistentStore->IsObjectAvailable(instanceID);
}

Object* Object::Produce(int classID, int instanceID, MemoryLabel label, ObjectCreationMode mode)
{
    const ClassInfo* info = GetClassInfo(classID);
    if (!info || !info->factory)
        return nullptr;
    Object* object = info->factory(label, mode);
    if (!object)
        return nullptr;
    if (instanceID != 0)
    {
        object->m_InstanceID = instanceID;
        bool registered = true;
        if (mode == kCreateObjectDefault)
            registered = RegisterInstanceID(object);
        else if (mode == kCreateObjectDefaultNoLock)
            registered = RegisterInstanceIDNoLock(object);
        // Objects made on the loading thread enter the map when they are integrated.
        if (!registered)
        {
            // The ID belongs to a live object; this one must not take its entry
            // with it when it goes.
            ErrorString(FormatString("Could not make a %s with instance ID %d: the ID belongs to %s.",
                                     info->name.c_str(), instanceID, DescribeObjectForLog(instanceID).c_str()));
            object->m_InstanceID = 0;
            Mutex::AutoLock lock(RegistryMutex());
            DeleteObjectUnlocked(object);
            return nullptr;
        }
    }
    else if (mode == kCreateObjectDefaultNoLock)
    {
        AllocateAndAssignInstanceIDNoLock(object);
    }
    else
    {
        AllocateAndAssignInstanceID(object);
    }
    return object;
}

int Object::FindInstanceIDsDerivedFrom(int classID, std::vector<int>* instanceIDs, bool sortByInstanceID)
{
    int count = 0;
    ForEachObjectDerivedFrom(classID, [&](Object* object) {
        ++count;
        if (instanceIDs)
            instanceIDs->push_back(object->GetInstanceID());
    });
    if (instanceIDs && sortByInstanceID)
        std::sort(instanceIDs->begin(), instanceIDs->end());
    return count;
}

int Object::FindObjectsDerivedFrom(int classID, std::vector<Object*>* objects, bool sortByInstanceID)
{
    int count = 0;
    ForEachObjectDerivedFrom(classID, [&](Object* object) {
        ++count;
        if (objects)
            objects->push_back(object);
    });
    if (objects && sortByInstanceID)
    {
        std::sort(objects->begin(), objects->end(),
                  [](const Object* a, const Object* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    }
    return count;
}

int Object::GetLoadedObjectCount()
{
    Mutex::AutoLock lock(RegistryMutex());
    return static_cast<int>(IDMap().size());
}

void Object::ReserveInstanceIDMapNoLock(size_t additionalObjects)
{
    InstanceIDMap& map = IDMap();
    map.resize(map.size() + additionalObjects);
}

void Object::PrefetchInstanceIDSlot(int instanceID)
{
    // The map's buckets are a power of two; the first probe is the hash's low bits.
    if (std::pair<const int, Object*>* table = s_InstanceIDTable)
        __builtin_prefetch(&table[InstanceIDHash()(instanceID) & (s_InstanceIDTableBuckets - 1)], 1);
}

uint64_t Object::GetDeletionCount()
{
    return s_DeletionCount.load(std::memory_order_relaxed);
}

size_t Object::GetInstanceIDMapBucketCount()
{
    Mutex::AutoLock lock(RegistryMutex());
    return IDMap().bucket_count();
}

Object* InstanceIDToObjectThreadSafe(int instanceID)
{
    if (CurrentThreadIsMainThread())
        return PPtr<Object>::FromInstanceID(instanceID).Get();
    if (Object* object = Object::InstanceIDToLoadedObjectLocked(instanceID))
        return object;
    return s_PersistentStore ? s_PersistentStore->LoadObjectThreaded(instanceID) : nullptr;
}

Object* LoadPersistentObject(int instanceID)
{
    if (instanceID <= 0 || !s_PersistentStore)
        return nullptr;
    return s_PersistentStore->LoadObject(instanceID);
}

int LocalObjectIdentifierToInstanceID(int fileID, int pathID)
{
    return s_PersistentStore ? s_PersistentStore->LocalIdentifierToInstanceID(fileID, pathID) : 0;
}

void InstanceIDToLocalObjectIdentifier(int instanceID, int& fileID, int& pathID)
{
    fileID = 0;
    pathID = 0;
    if (s_PersistentStore)
        s_PersistentStore->InstanceIDToLocalIdentifier(instanceID, fileID, pathID);
}

void DeleteObject(Object* object)
{
    if (!object)
        return;
    if (object->IsPersistent())
    {
        if (s_PersistentStore)
            s_PersistentStore->MakeObjectUnpersistent(object->GetInstanceID(), 1);
        object->SetIsPersistent(false);
    }
    Mutex::AutoLock lock(RegistryMutex());
    DeleteObjectUnlocked(object);
}

void DeleteObjectLocked(Object* object)
{
    if (!object)
        return;
    Mutex::AutoLock lock(RegistryMutex());
    DeleteObjectUnlocked(object);
}

void DeleteObjectUnlocked(Object* object)
{
    s_DeletionCount.fetch_add(1, std::memory_order_relaxed);
    const MemoryLabel label = object->GetMemoryLabel();
    object->~Object();
    FreeWithLabel(object, label);
}

void SetInPhysicsCallbacks(bool inCallbacks)
{
    s_InPhysicsCallbacks = inCallbacks;
}

bool IsInPhysicsCallbacks()
{
    return s_InPhysicsCallbacks;
}

bool GetObjectOrigin(int instanceID, std::string& path, int& pathID)
{
    return s_PersistentStore && instanceID != 0 && s_PersistentStore->GetObjectOrigin(instanceID, path, pathID);
}

std::string DescribeObjectForLog(int instanceID)
{
    Object* object = Object::InstanceIDToLoadedObjectLocked(instanceID);
    const std::string className = object ? Object::GetClassName(*object) : std::string("not loaded");
    std::string path;
    int pathID = 0;
    if (GetObjectOrigin(instanceID, path, pathID))
        return FormatString("path ID %d (%s) of '%s'", pathID, className.c_str(), path.c_str());
    return FormatString("'%s' (%s, instance ID %d)", object ? object->GetName() : "", className.c_str(), instanceID);
}

void ReportCorruptObject(int instanceID, const std::string& what)
{
    std::string path;
    int pathID = 0;
    const bool fromFile = GetObjectOrigin(instanceID, path, pathID);
    {
        static Mutex mutex;
        static std::set<std::pair<std::string, int>>* reported = new std::set<std::pair<std::string, int>>();
        Mutex::AutoLock lock(mutex);
        if (!reported->emplace(path, instanceID).second)
            return;
    }
    if (fromFile)
        ErrorStringObject("The file '" + path + "' is corrupted! " + what, instanceID);
    else
        ErrorStringObject(what, instanceID);
}

void ReportReferenceOfWrongClass(const Object& object, int expectedClassID)
{
    ReportCorruptObject(object.GetInstanceID(), "A reference to " + DescribeObjectForLog(object.GetInstanceID()) +
                                                    " stands where a " + Object::ClassIDToString(expectedClassID) +
                                                    " belongs; it reads as null.");
}

namespace
{
thread_local uint32_t t_ConsistencyCheckScope = 0;
std::atomic<uint32_t> s_ConsistencyCheckScopes{0};
} // namespace

ConsistencyCheckScope::ConsistencyCheckScope()
    : m_Outer(t_ConsistencyCheckScope)
{
    t_ConsistencyCheckScope = ++s_ConsistencyCheckScopes;
}

ConsistencyCheckScope::~ConsistencyCheckScope()
{
    t_ConsistencyCheckScope = m_Outer;
}

uint32_t ConsistencyCheckScope::Current()
{
    return t_ConsistencyCheckScope;
}

void SetPersistentObjectStore(PersistentObjectStore* store)
{
    s_PersistentStore = store;
}

PersistentObjectStore* GetPersistentObjectStore()
{
    return s_PersistentStore;
}

ORVEX_DEFINE_SERVICE(ManagedBindings, NullManagedBindings)
