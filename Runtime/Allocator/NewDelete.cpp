// The global operator new and delete: every C++ allocation of the process
// goes through the memory manager under label "NewDelete".

#include <new>

#include "Runtime/Allocator/MemoryManager.h"

namespace
{
void* NewThroughManager(size_t size, size_t alignment, const char* source)
{
    // The standard requires a non-null pointer even for a request of zero bytes, so new char[0]
    // asks the manager for 4 bytes instead of 0.
    return GetMemoryManager().Allocate(size == 0 ? 4 : size, alignment, kMemNewDelete, kAllocateOptionNone, source, 0);
}

// The throwing forms go through here; the nothrow forms call NewThroughManager themselves and hand
// its null on to their caller.
void* NewOrThrow(size_t size, size_t alignment, const char* source)
{
    // The report is already written; a null from a throwing operator new
    // would be dereferenced by the caller, so raise the standard exception.
    void* p = NewThroughManager(size, alignment, source);
    if (!p)
        throw std::bad_alloc();
    return p;
}

// The size and alignment that some delete forms receive are dropped: the manager gets only the
// pointer and the label. The label must stay the one NewThroughManager allocates under.
void DeleteThroughManager(void* p)
{
    GetMemoryManager().Deallocate(p, kMemNewDelete);
}

// Applies to the forms without an alignment argument. Types with a stricter alignment than the
// compiler's default reach the std::align_val_t forms, which pass their own value on.
constexpr size_t kDefaultNewAlignment = 16;
} // namespace

void* operator new(size_t size)
{
    return NewOrThrow(size, kDefaultNewAlignment, "Overloaded New");
}
void* operator new[](size_t size)
{
    return NewOrThrow(size, kDefaultNewAlignment, "Overloaded New[]");
}
// Must not call NewOrThrow: an exception could not leave this noexcept function and would end the
// process in std::terminate.
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return NewThroughManager(size, kDefaultNewAlignment, "Overloaded New");
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return NewThroughManager(size, kDefaultNewAlignment, "Overloaded New[]");
}
void* operator new(size_t size, std::align_val_t alignment)
{
    return NewOrThrow(size, static_cast<size_t>(alignment), "Overloaded New");
}
void* operator new[](size_t size, std::align_val_t alignment)
{
    return NewOrThrow(size, static_cast<size_t>(alignment), "Overloaded New[]");
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return NewThroughManager(size, static_cast<size_t>(alignment), "Overloaded New");
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return NewThroughManager(size, static_cast<size_t>(alignment), "Overloaded New[]");
}

void operator delete(void* p) noexcept
{
    DeleteThroughManager(p);
}
void operator delete[](void* p) noexcept
{
    DeleteThroughManager(p);
}
void operator delete(void* p, size_t) noexcept
{
    DeleteThroughManager(p);
}
void operator delete[](void* p, size_t) noexcept
{
    DeleteThroughManager(p);
}
// A new expression calls this form when the constructor throws after a nothrow new has succeeded;
// an ordinary delete expression does not select it.
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    DeleteThroughManager(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    DeleteThroughManager(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    DeleteThroughManager(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    DeleteThroughManager(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept
{
    DeleteThroughManager(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept
{
    DeleteThroughManager(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    DeleteThroughManager(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    DeleteThroughManager(p);
}
