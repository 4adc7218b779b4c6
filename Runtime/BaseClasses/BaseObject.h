#pragma once
// The root of every engine object, the instance-ID registry, the class
// registry, and persistent references (PPtr, LazyPPtr).
//
// Every live object has an instance ID by which the engine finds it: negative
// and even for objects made at run time, positive for objects of serialized
// files. References between objects are instance IDs that are looked up, and
// loaded from their file on demand, when followed.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/BaseClasses/ObjectDefines.h"

class ReadTransfer;
class WriteTransfer;
class PPtrRemapTransfer;
class TypeTreeTransfer;

class Object
{
public:
    static constexpr int kClassID = 0;
    static const char* GetClassStringStatic() { return "Object"; }

    // One record per registered class.
    struct ClassInfo
    {
        ClassInfo* base; // null for Object, or when the base was not registered yet
        ObjectFactoryFunction factory;
        int classID;
        std::string name;
        int size;
        bool isAbstract;
        // False when neither CheckConsistency nor OnAfterLoad is overridden
        // by the class or a base below Object: the post-load passes of a
        // batch need not visit its objects. True when not known.
        bool hasPostLoadHooks;
    };

    Object(MemoryLabel label, ObjectCreationMode mode);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The virtual interface, in its fixed order.
    virtual void OnAfterLoad(int mode) {}
    virtual void OnAfterLoadThreaded(int mode) {}
    virtual void CheckConsistency() {}
    virtual void ResetDefaults() {}
    virtual void Reset() {}
    virtual const char* GetName() const { return ""; }
    virtual void SetName(const char* name) {}
    virtual void ClearState() { m_ObjectFlags = 0; }
    // Keeps the unused-asset collector from following this object's references.
    virtual bool ShouldSkipReferenceWalk() const { return false; }
    virtual int GetClassIDVirtual() const { return kClassID; }
    virtual void SetObjectFlags(int flags) { m_ObjectFlags = flags & kHideFlagsAll; }
    virtual int GetRuntimeMemorySize() const { return 0; }
    virtual bool IsScriptComponent() const { return false; }
    virtual void VirtualTransfer(WriteTransfer& transfer) {}
    virtual void VirtualTransfer(ReadTransfer& transfer) {}
    virtual void VirtualTransfer(PPtrRemapTransfer& transfer) {}
    virtual void VirtualTransfer(TypeTreeTransfer& transfer) {}

    // Each class lists its serialized fields once, base class first, in a
    // Transfer template over the transfer kind. Object itself has none.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
    }

    int GetInstanceID() const { return m_InstanceID; }
    MemoryLabel GetMemoryLabel() const { return m_MemoryLabel; }
    bool IsPersistent() const { return m_IsPersistent; }
    void SetIsPersistent(bool persistent) { m_IsPersistent = persistent; }
    int GetObjectFlags() const { return m_ObjectFlags; }
    uint8_t GetCollectorMarks() const { return m_CollectorMarks; }
    void SetCollectorMarks(uint8_t marks) { m_CollectorMarks = marks; }
    // Set by the instance-ID allocation of the registry and by file loading.
    void SetInstanceID(int instanceID) { m_InstanceID = instanceID; }

    // The managed wrapper that stands for this object in scripts; the script
    // host binds and releases it.
    uint32_t GetManagedHandle() const { return m_ManagedHandle; }
    void* GetManagedObject() const { return m_ManagedObject; }
    // Where that pointer lies, for a prefetch ahead of a call that reads it.
    void* const* GetManagedObjectAddress() const { return &m_ManagedObject; }
    void SetManagedBinding(uint32_t handle, void* managedObject)
    {
        m_ManagedHandle = handle;
        m_ManagedObject = managedObject;
    }

    bool IsDerivedFrom(int classID) const { return IsDerivedFromClassID(GetClassIDVirtual(), classID); }

    // Instance IDs and the registry ------------------------------------------
    static Object* AllocateAndAssignInstanceID(Object* object);
    static Object* AllocateAndAssignInstanceIDNoLock(Object* object);
    // False when the ID already names another object: the entry is left as
    // it is, and the caller must not let the refused object use the ID.
    static bool RegisterInstanceID(Object* object);
    static bool RegisterInstanceIDNoLock(Object* object);
    // The same with the object's own instance ID given by a caller that
    // knows it, so that the object is not read.
    static bool RegisterInstanceIDNoLock(Object* object, int instanceID);
    static void ClearLoadedInstanceIDs(int* instanceIDs, int count);
    // Main thread only: no lock, no loading.
    static Object* InstanceIDToLoadedObject(int instanceID);
    static Object* InstanceIDToLoadedObjectLocked(int instanceID);
    static bool IsObjectAvailable(int instanceID);

    static Object* Produce(int classID, int instanceID, MemoryLabel label, ObjectCreationMode mode);

    static int FindInstanceIDsDerivedFrom(int classID, std::vector<int>* instanceIDs, bool sortByInstanceID);
    static int FindObjectsDerivedFrom(int classID, std::vector<Object*>* objects, bool sortByInstanceID);
    // Every object in the registry; the count of FindObjectsDerivedFrom with
    // class 0, without the walk.
    static int GetLoadedObjectCount();
    // The number of buckets of the instance-ID map.
    static size_t GetInstanceIDMapBucketCount();
    // Makes room for that many more objects at once, so that entering a
    // batch of loaded objects grows the map once rather than step by step.
    // The caller holds the registry lock.
    static void ReserveInstanceIDMapNoLock(size_t additionalObjects);
    // A hint for a caller about to register or look up many IDs: fetches
    // the registry bucket the ID's probe starts at. Changes nothing.
    static void PrefetchInstanceIDSlot(int instanceID);
    // Counts every object deletion; a pointer taken while it stood still
    // still points at the object it did.
    static uint64_t GetDeletionCount();

    // The class registry --------------------------------------------------------
    static void RegisterClass(int classID, int baseClassID, const char* name, int size,
                              ObjectFactoryFunction factory, bool isAbstract, bool hasPostLoadHooks = true);
    static void RegisterObjectClass();
    static void InitializeClassHierarchy();
    static void CallInitializeClassCallbacks();
    static void CallCleanupClassCallbacks();
    static const ClassInfo* GetClassInfo(int classID);
    static int GetSuperClassID(int classID);
    static const std::string& ClassIDToString(int classID);
    static const std::string& GetClassName(const Object& object) { return ClassIDToString(object.GetClassIDVirtual()); }
    static int StringToClassID(const char* name);
    static int StdStringToClassID(const std::string& name) { return StringToClassID(name.c_str()); }
    // One bit of the matrix the class hierarchy builds; inline, since every
    // followed reference and every script call's receiver asks.
    static bool IsDerivedFromClassID(int derivedClassID, int baseClassID)
    {
        const uint32_t maximum = s_Derivation.maximum;
        // Outside the matrix nothing derives from anything: every registered
        // and tested class ID must stay below the maximum.
        if (static_cast<uint32_t>(derivedClassID) >= maximum || static_cast<uint32_t>(baseClassID) >= maximum)
            return false;
        const uint32_t bit = static_cast<uint32_t>(derivedClassID) * maximum + static_cast<uint32_t>(baseClassID);
        return (s_Derivation.words[bit >> 5] >> (bit & 31)) & 1;
    }
    static void FindAllDerivedClasses(int classID, std::vector<int>& classIDs, bool onlyNonAbstract);
    static int GetMaximumClassID();

    // Kept for the object's type to register itself with.
    static void RegisterClass() { RegisterObjectClass(); }

private:
    // The class registry's derivation matrix as it was last built; empty
    // (maximum 0) until InitializeClassHierarchy.
    struct DerivationMatrixView
    {
        uint32_t maximum = 0;
        const uint32_t* words = nullptr;
    };
    static DerivationMatrixView s_Derivation;
    friend void PublishDerivationMatrix(uint32_t maximum, const uint32_t* words);

    int m_InstanceID = 0;
    bool m_IsPersistent = false;
    MemoryLabel m_MemoryLabel;
    uint16_t m_ObjectFlags : 4;
    uint16_t m_CollectorMarks : 8;
    uint32_t m_ManagedHandle = 0;
    void* m_ManagedObject = nullptr;
};

// Whether T, or a class between it and Object, declares its own
// CheckConsistency or OnAfterLoad: a redeclared member's address has the
// declaring class in its type.
template <class T>
constexpr bool DeclaresPostLoadHooks()
{
    return !std::is_same_v<decltype(&T::CheckConsistency), void (Object::*)()> ||
           !std::is_same_v<decltype(&T::OnAfterLoad), void (Object::*)(int)>;
}

using ClassRegisterFunction = void (*)();
using ClassInitializeFunction = void (*)();
using ClassCleanupFunction = void (*)();

// Stores a class's three optional callbacks at its class ID; run by
// InitializeClassHierarchy, CallInitializeClassCallbacks and CallCleanupClassCallbacks.
void RegisterClassCallbacks(int classID, ClassRegisterFunction registerFunction,
                            ClassInitializeFunction initializeFunction, ClassCleanupFunction cleanupFunction);
void RegisterMaximumClassID(int count);

void LockObjectRegistry();
void UnlockObjectRegistry();
// Once the global managers are loaded, later run-time IDs leave room below
// the first ones: the counter jumps to -10000.
void ReserveRunTimeInstanceIDs();
// The run-time counter itself, for tools and tests that need a known start.
int GetRunTimeInstanceIDCounter();
void SetRunTimeInstanceIDCounter(int counter);

// Any thread: on the main thread the ordinary dereference (loading on
// demand); elsewhere the locked lookup, then the threaded load.
Object* InstanceIDToObjectThreadSafe(int instanceID);
Object* LoadPersistentObject(int instanceID);

// The file form of references, for the transfers of serialized files: a
// (file ID, path ID) pair local to the file being read or written. Answered
// by the persistent object store; without one every pair is instance ID 0
// and every ID the pair (0, 0).
int LocalObjectIdentifierToInstanceID(int fileID, int pathID);
void InstanceIDToLocalObjectIdentifier(int instanceID, int& fileID, int& pathID);

void DeleteObject(Object* object);
void DeleteObjectLocked(Object* object);
void DeleteObjectUnlocked(Object* object);

// Set while the physics step delivers trigger and contact messages; the
// immediate destroy refuses every object meanwhile.
void SetInPhysicsCallbacks(bool inCallbacks);
bool IsInPhysicsCallbacks();

// The consistency checks of one batch of loaded objects run inside one scope
// (on the main thread). A check that walks other objects of the batch, a
// transform its father chain, may skip what an earlier check of the same
// scope walked, so a batch costs its size, not its size times its depth.
class ConsistencyCheckScope
{
public:
    ConsistencyCheckScope();
    ~ConsistencyCheckScope();
    ConsistencyCheckScope(const ConsistencyCheckScope&) = delete;
    ConsistencyCheckScope& operator=(const ConsistencyCheckScope&) = delete;
    // The innermost scope of this thread; 0 outside any.
    static uint32_t Current();

private:
    uint32_t m_Outer;
};

// Creates an object of class T in code: allocated under the label, given an
// instance ID, reset to its defaults, then told it was created.
template <class T>
T* CreateObject(int afterLoadMode, MemoryLabel label)
{
    void* memory = AllocateWithLabel(sizeof(T), label, __FILE__, __LINE__);
    if (!memory)
        return nullptr;
    T* object = new (memory) T(label, kCreateObjectDefault);
    Object::AllocateAndAssignInstanceID(object);
    object->ResetDefaults();
    object->OnAfterLoad(afterLoadMode);
    return object;
}

// The name of the file an object was read from and its path ID there; false
// for an object that belongs to no file. For messages about broken files.
bool GetObjectOrigin(int instanceID, std::string& path, int& pathID);
// "path ID 5 (Transform) of 'level0'", or "'Name' (Transform, instance ID
// -12)" for an object of no file.
std::string DescribeObjectForLog(int instanceID);
// "The file '<file>' is corrupted! <what>", once per object and file, as an
// error about the object. Objects of no file are reported without the file.
void ReportCorruptObject(int instanceID, const std::string& what);
// A reference that resolved to an object of another class than it may name.
void ReportReferenceOfWrongClass(const Object& object, int expectedClassID);

// A persistent reference in memory: the target's instance ID (0 = null).
// Dereferencing loads the target from its file when it is not loaded. A
// target that is not a T (a file that lies about what it refers to) reads as
// null and is reported once.
template <class T>
class PPtr
{
public:
    PPtr() = default;
    PPtr(const T* object) : m_InstanceID(object ? object->GetInstanceID() : 0) {}
    static PPtr FromInstanceID(int instanceID)
    {
        PPtr p;
        p.m_InstanceID = instanceID;
        return p;
    }

    int GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int instanceID) { m_InstanceID = instanceID; }
    bool IsNull() const { return m_InstanceID == 0; }

    T* Get() const
    {
        if (m_InstanceID == 0)
            return nullptr;
        Object* object = Object::InstanceIDToLoadedObject(m_InstanceID);
        if (!object)
            object = LoadPersistentObject(m_InstanceID);
        if constexpr (T::kClassID != Object::kClassID)
        {
            if (object && !object->IsDerivedFrom(T::kClassID))
            {
                ReportReferenceOfWrongClass(*object, T::kClassID);
                return nullptr;
            }
        }
        return static_cast<T*>(object);
    }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }
    bool operator!=(const PPtr& other) const { return m_InstanceID != other.m_InstanceID; }

    // Defined with the field operations (Runtime/Serialize/SerializeTraits.h).
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    int m_InstanceID = 0;
};

// One word: the resolved pointer, or (bit 0 set) an instance ID that has not
// been resolved yet. Instance IDs are even, which frees bit 0 for the tag.
template <class T>
class LazyPPtr
{
public:
    LazyPPtr() = default;
    LazyPPtr(T* object) : m_Word(reinterpret_cast<uintptr_t>(object)) {}

    static LazyPPtr FromInstanceID(int instanceID)
    {
        LazyPPtr p;
        p.SetInstanceID(instanceID);
        return p;
    }

    void SetInstanceID(int instanceID)
    {
        m_Word = instanceID == 0 ? 0 : (static_cast<uintptr_t>(static_cast<uint32_t>(instanceID)) | 1);
    }
    int GetInstanceID() const
    {
        if (m_Word & 1)
            return static_cast<int>(static_cast<uint32_t>(m_Word & ~uintptr_t(1)));
        return m_Word ? reinterpret_cast<T*>(m_Word)->GetInstanceID() : 0;
    }
    bool IsResolved() const { return (m_Word & 1) == 0; }

    T* Get()
    {
        if (m_Word & 1) [[unlikely]]
            Resolve();
        return reinterpret_cast<T*>(m_Word);
    }
    operator T*() { return Get(); }
    T* operator->() { return Get(); }

    uintptr_t GetRawWord() const { return m_Word; }

    // Defined with the field operations (Runtime/Serialize/SerializeTraits.h).
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    // Out of line: a resolved link is read where it is used, and the lookup
    // would make every caller set up a frame for it.
    [[gnu::noinline]] void Resolve()
    {
        m_Word = reinterpret_cast<uintptr_t>(PPtr<T>::FromInstanceID(GetInstanceID()).Get());
    }

    uintptr_t m_Word = 0;
};
