#pragma once
// Shared vocabulary of the object model: creation modes, post-load modes,
// object flags, and the declaration macros every engine class uses.

#include <new>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Allocator/MemoryManager.h"

// Who creates an object, which decides how it enters the registry.
enum ObjectCreationMode
{
    kCreateObjectDefault = 0,           // main thread; takes the registry lock
    kCreateObjectFromNonMainThread = 1, // loading thread; enters the registry on integration
    kCreateObjectDefaultNoLock = 2,     // the caller holds the registry lock
};

// The occasion of Object::OnAfterLoad.
enum AfterLoadMode
{
    kAfterLoadDefault = 0,        // added to an inactive game object, or set up after creation
    kAfterLoadFromDisk = 1,       // read or re-read from a file on the main thread
    kAfterLoadThreaded = 3,       // integrated after a background load
    kAfterLoadCreatedInCode = 4,  // created or cloned in code
    kAfterLoadActivated = 8,      // its game object became active
};

enum HideFlags
{
    kHideFlagsDontSave = 4,
    kHideFlagsAll = 15,
};

class Object;
using ObjectFactoryFunction = Object* (*)(MemoryLabel label, ObjectCreationMode mode);

// Inside the class body of every engine class: its class ID, its base, its
// name for the class registry, and the factory the registry calls.
#define ORVEX_DECLARE_OBJECT(ClassName, BaseClassName, ClassIdentifier)           \
public:                                                                           \
    using Super = BaseClassName;                                                  \
    static constexpr int kClassID = ClassIdentifier;                             \
    static const char* GetClassStringStatic() { return #ClassName; }             \
    int GetClassIDVirtual() const override { return ClassIdentifier; }           \
    static void RegisterClass();                                                  \
    static Object* CreateInstance(MemoryLabel label, ObjectCreationMode mode);   \
                                                                                  \
private:

// In the class's source file. An abstract class is registered like any other
// but its factory returns null.
#define ORVEX_IMPLEMENT_OBJECT_COMMON(ClassName, IsAbstract)                                              \
    void ClassName::RegisterClass()                                                                       \
    {                                                                                                     \
        if (!Object::GetClassInfo(Super::kClassID))                                                       \
            Super::RegisterClass();                                                                       \
        Object::RegisterClass(kClassID, Super::kClassID, #ClassName, sizeof(ClassName), &ClassName::CreateInstance, \
                              IsAbstract);                                                                \
    }

#define ORVEX_IMPLEMENT_OBJECT(ClassName)                                               \
    ORVEX_IMPLEMENT_OBJECT_COMMON(ClassName, false)                                     \
    Object* ClassName::CreateInstance(MemoryLabel label, ObjectCreationMode mode)       \
    {                                                                                   \
        void* memory = AllocateWithLabel(sizeof(ClassName), label, __FILE__, __LINE__); \
        return memory ? new (memory) ClassName(label, mode) : nullptr;                  \
    }

#define ORVEX_IMPLEMENT_ABSTRACT_OBJECT(ClassName)                                \
    ORVEX_IMPLEMENT_OBJECT_COMMON(ClassName, true)                                \
    Object* ClassName::CreateInstance(MemoryLabel, ObjectCreationMode)            \
    {                                                                             \
        return nullptr;                                                           \
    }
