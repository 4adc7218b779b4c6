#pragma once
// Shared vocabulary of the object model: creation modes, post-load modes,
// object flags, and the declaration macros every engine class uses.

#include <new>
#include <type_traits>

#include "Runtime/Allocator/BatchArena.h"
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

class ReadTransfer;
class WriteTransfer;
class PPtrRemapTransfer;
class TypeTreeTransfer;

// What an object's VirtualTransfer does around its fields (Runtime/Serialize):
// a type tree wraps them in a node "Base" typed with the class name, a
// reference remap runs them under the flags of the field that led there.
void BeginObjectTransfer(TypeTreeTransfer& transfer, const char* className, Object* object);
void EndObjectTransfer(TypeTreeTransfer& transfer);
void BeginObjectTransfer(PPtrRemapTransfer& transfer);
void EndObjectTransfer(PPtrRemapTransfer& transfer);

// The class that declares a Transfer member template, from the type of a
// pointer to one of its specialisations: for an inherited Transfer, the base.
template <class MemberFunction>
struct TransferDeclaringClassOf;
template <class ClassType, class TransferKind>
struct TransferDeclaringClassOf<void (ClassType::*)(TransferKind&)>
{
    using type = ClassType;
};

// Inside the class body of every engine class: its class ID, its base, its
// name for the class registry, the factory the registry calls, and the four
// serialization entry points. Every class declares its own Transfer template
// (base class first), even one that adds no fields.
#define ORVEX_DECLARE_OBJECT(ClassName, BaseClassName, ClassIdentifier)           \
public:                                                                           \
    using Super = BaseClassName;                                                  \
    static constexpr int kClassID = ClassIdentifier;                             \
    static const char* GetClassStringStatic() { return #ClassName; }             \
    int GetClassIDVirtual() const override { return ClassIdentifier; }           \
    static void RegisterClass();                                                  \
    static Object* CreateInstance(MemoryLabel label, ObjectCreationMode mode);   \
    void VirtualTransfer(WriteTransfer& transfer) override;                      \
    void VirtualTransfer(ReadTransfer& transfer) override;                       \
    void VirtualTransfer(PPtrRemapTransfer& transfer) override;                  \
    void VirtualTransfer(TypeTreeTransfer& transfer) override;                   \
                                                                                  \
private:

// The four entry points run the class's Transfer, which is instantiated here
// for all four kinds: derived classes in other files call it as Super::Transfer.
// The source file includes Runtime/Serialize/TransferFunctions.h.
#define ORVEX_IMPLEMENT_VIRTUAL_TRANSFER(ClassName)                                                     \
    static_assert(std::is_same_v<                                                                       \
                      typename TransferDeclaringClassOf<decltype(&ClassName::Transfer<ReadTransfer>)>::type,   \
                      ClassName>,                                                                       \
                  #ClassName " must declare its own Transfer template");                               \
    template void ClassName::Transfer<WriteTransfer>(WriteTransfer&);                                  \
    template void ClassName::Transfer<ReadTransfer>(ReadTransfer&);                                    \
    template void ClassName::Transfer<PPtrRemapTransfer>(PPtrRemapTransfer&);                          \
    template void ClassName::Transfer<TypeTreeTransfer>(TypeTreeTransfer&);                            \
    void ClassName::VirtualTransfer(WriteTransfer& transfer)                                            \
    {                                                                                                   \
        Transfer(transfer);                                                                             \
    }                                                                                                   \
    void ClassName::VirtualTransfer(ReadTransfer& transfer)                                             \
    {                                                                                                   \
        Transfer(transfer);                                                                             \
    }                                                                                                   \
    void ClassName::VirtualTransfer(PPtrRemapTransfer& transfer)                                        \
    {                                                                                                   \
        BeginObjectTransfer(transfer);                                                                  \
        Transfer(transfer);                                                                             \
        EndObjectTransfer(transfer);                                                                    \
    }                                                                                                   \
    void ClassName::VirtualTransfer(TypeTreeTransfer& transfer)                                         \
    {                                                                                                   \
        BeginObjectTransfer(transfer, #ClassName, this);                                                \
        Transfer(transfer);                                                                             \
        EndObjectTransfer(transfer);                                                                    \
    }

// In the class's source file. An abstract class is registered like any other
// but its factory returns null.
#define ORVEX_IMPLEMENT_OBJECT_COMMON(ClassName, IsAbstract)                                              \
    ORVEX_IMPLEMENT_VIRTUAL_TRANSFER(ClassName)                                                           \
    void ClassName::RegisterClass()                                                                       \
    {                                                                                                     \
        if (!Object::GetClassInfo(Super::kClassID))                                                       \
            Super::RegisterClass();                                                                       \
        Object::RegisterClass(kClassID, Super::kClassID, #ClassName, sizeof(ClassName), &ClassName::CreateInstance, \
                              IsAbstract, DeclaresPostLoadHooks<ClassName>());                            \
    }

#define ORVEX_IMPLEMENT_OBJECT(ClassName)                                               \
    ORVEX_IMPLEMENT_OBJECT_COMMON(ClassName, false)                                     \
    Object* ClassName::CreateInstance(MemoryLabel label, ObjectCreationMode mode)       \
    {                                                                                   \
        void* memory = AllocateObjectMemory(sizeof(ClassName), label, __FILE__, __LINE__); \
        return memory ? new (memory) ClassName(label, mode) : nullptr;                  \
    }

#define ORVEX_IMPLEMENT_ABSTRACT_OBJECT(ClassName)                                \
    ORVEX_IMPLEMENT_OBJECT_COMMON(ClassName, true)                                \
    Object* ClassName::CreateInstance(MemoryLabel, ObjectCreationMode)            \
    {                                                                             \
        return nullptr;                                                           \
    }
