#include "Runtime/Allocator/IphoneNewLabelAllocator.h"

#include <malloc.h>

#include <bit>
#include <cstdlib>
#include <cstring>

#include "Runtime/Allocator/AllocationTag.h"

namespace
{
// malloc's own guarantee; larger alignments (over-aligned new) need aligned_alloc.
constexpr size_t kMallocAlignment = alignof(std::max_align_t);

void* AlignedSystemAlloc(size_t size, size_t alignment)
{
    if (!AllocationTag::IsPowerOfTwo(alignment) || size > SIZE_MAX - alignment)
        return nullptr;
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
} // namespace

void* IphoneNewLabelAllocator::Allocate(size_t size, size_t alignment)
{
    if (alignment <= kMallocAlignment)
        return std::malloc(size);
    return AlignedSystemAlloc(size, alignment);
}

void* IphoneNewLabelAllocator::Reallocate(void* p, size_t size, size_t alignment)
{
    if (alignment <= kMallocAlignment)
        return std::realloc(p, size);
    void* moved = AlignedSystemAlloc(size, alignment);
    if (moved && p)
    {
        const size_t oldSize = malloc_usable_size(p);
        std::memcpy(moved, p, oldSize < size ? oldSize : size);
        std::free(p);
    }
    return moved;
}

void IphoneNewLabelAllocator::Deallocate(void* p)
{
    std::free(p);
}

bool IphoneNewLabelAllocator::Contains(const void* p) const
{
    return p && AllocationTag::IsProbeable(p) && !AllocationTag::IsEngineBlock(p);
}

size_t IphoneNewLabelAllocator::GetPtrSize(const void* p) const
{
    return malloc_usable_size(const_cast<void*>(p));
}
