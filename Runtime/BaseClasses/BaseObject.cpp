#include "Runtime/BaseClasses/BaseObject.h"

#include <google/dense_hash_map>

#include <algorithm>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/ManagedBindings.h"
#include "Runtime/BaseClasses/PersistentObjectStore.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Mutex.h"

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

using InstanceIDMap = google::dense_hash_map<int, Object*, InstanceIDHash, std::equal_to<int>,
                                             stl_allocator<std::pair<const int, Object*>, kMemSTL>>;

constexpr int kInstanceIDMapBuckets = 131072;
constexpr int kFirstRunTimeCounter = -10;
constexpr int kReservedRunTimeCounter = -10000;

InstanceIDMap* s_InstanceIDMap = nullptr;
int s_RunTimeInstanceIDCounter = kFirstRunTimeCounter;
bool s_InPhysicsCallbacks = false;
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
        s_InstanceIDMap = new InstanceIDMap(kInstanceIDMapBuckets);
        s_InstanceIDMap->set_empty_key(-1);
        s_InstanceIDMap->set_deleted_key(-2);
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

void Object::RegisterInstanceID(Object* object)
{
    Mutex::AutoLock lock(RegistryMutex());
    RegisterInstanceIDNoLock(object);
}

void Object::RegisterInstanceIDNoLock(Object* object)
{
    // insert leaves an existing entry for the ID as it is.
    IDMap().insert(std::make_pair(object->m_InstanceID, object));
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
    if (!s_InstanceIDMap)
        return nullptr;
    auto found = s_InstanceIDMap->find(instanceID);
    return found == s_InstanceIDMap->end() ? nullptr : found->second;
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
        if (mode == kCreateObjectDefault)
            RegisterInstanceID(object);
        else if (mode == kCreateObjectDefaultNoLock)
            RegisterInstanceIDNoLock(object);
        // Objects made on the loading thread enter the map when they are integrated.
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

void SetPersistentObjectStore(PersistentObjectStore* store)
{
    s_PersistentStore = store;
}

PersistentObjectStore* GetPersistentObjectStore()
{
    return s_PersistentStore;
}

ORVEX_DEFINE_SERVICE(ManagedBindings, NullManagedBindings)
