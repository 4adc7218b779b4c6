#pragma once
// Standard containers whose memory is attributed to a memory label, such as
// object names under "STL" or the out-of-memory report under
// "MemoryProfilerStringTemp".

#include <cstddef>
#include <cstdint>
#include <map>
#include <new>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"

template <class T, MemoryLabel Label = kMemSTL>
class stl_allocator
{
public:
    using value_type = T;
    // The older allocator interface, for containers (sparsehash) that still ask for it.
    using pointer = T*;
    using const_pointer = const T*;
    using reference = T&;
    using const_reference = const T&;
    using size_type = size_t;
    using difference_type = ptrdiff_t;
    template <class U>
    struct rebind
    {
        using other = stl_allocator<U, Label>;
    };

    stl_allocator() noexcept = default;
    template <class U>
    stl_allocator(const stl_allocator<U, Label>&) noexcept
    {
    }

    T* allocate(size_t count)
    {
        if (count > SIZE_MAX / sizeof(T))
            throw std::bad_array_new_length();
        void* p = AllocateWithLabelAligned(count * sizeof(T), 16, Label, kAllocateOptionNone,
                                           "Runtime/Allocator/STLAllocator", 54);
        // Standard containers cannot hold a null block; the report is already written.
        if (!p)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }

    void deallocate(T* p, size_t) noexcept { FreeWithLabel(p, Label); }

    size_type max_size() const noexcept { return SIZE_MAX / sizeof(T); }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    void destroy(U* p)
    {
        p->~U();
    }

    template <class U>
    bool operator==(const stl_allocator<U, Label>&) const noexcept
    {
        return true;
    }
};

template <MemoryLabel Label>
using LabelledString = std::basic_string<char, std::char_traits<char>, stl_allocator<char, Label>>;

template <class T, MemoryLabel Label>
using LabelledVector = std::vector<T, stl_allocator<T, Label>>;

template <class K, class V, MemoryLabel Label, class Compare = std::less<K>>
using LabelledMap = std::map<K, V, Compare, stl_allocator<std::pair<const K, V>, Label>>;

template <class T, MemoryLabel Label, class Compare = std::less<T>>
using LabelledSet = std::set<T, Compare, stl_allocator<T, Label>>;
