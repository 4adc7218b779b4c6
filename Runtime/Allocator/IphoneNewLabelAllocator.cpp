/*
 * Wraps malloc and aligned_alloc with a 16-byte header that holds the size and the ownership tag.
 * Allocate stores the effective alignment in the tag, and Deallocate works back from it to the
 * address that free expects. Reallocate never resizes in place: it copies into a fresh block and
 * releases the old one.
 */
#include "Runtime/Allocator/IphoneNewLabelAllocator.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "Runtime/Allocator/AllocationTag.h"

namespace
{
constexpr size_t kMallocAlignment = 16;
constexpr uint64_t kSizeMask = (uint64_t(1) << 48) - 1;

// The user pointer sits one header past the block, or one alignment past it
// for over-aligned requests, so the header always fits below it.
size_t UserOffset(size_t alignment)
{
    return alignment <= kMallocAlignment ? IphoneNewLabelAllocator::kHeaderSize : alignment;
}

size_t StoredSize(const void* user)
{
    uint64_t size;
    std::memcpy(&size, static_cast<const char*>(user) - IphoneNewLabelAllocator::kHeaderSize, sizeof(size));
    return size;
}

char* BlockOf(void* user)
{
    const size_t alignment = size_t(1) << AllocationTag::Log2AlignmentOf(AllocationTag::Read(user));
    return static_cast<char*>(user) - UserOffset(alignment);
}
} // namespace

IphoneNewLabelAllocator::IphoneNewLabelAllocator(const char* name)
    : BaseAllocator(name)
{
}

void* IphoneNewLabelAllocator::Allocate(size_t size, size_t alignment)
{
    if (!AllocationTag::IsPowerOfTwo(alignment) || alignment > 32768 || size > kSizeMask)
        return nullptr;
    // Raised before the offset and the tag are made, so that BlockOf later derives the same offset
    // from the tag.
    if (alignment < kMallocAlignment)
        alignment = kMallocAlignment;
    const size_t offset = UserOffset(alignment);
    if (size > SIZE_MAX - 2 * offset)
        return nullptr;
    // aligned_alloc gets a size rounded up to a multiple of the alignment: 100 bytes at alignment
    // 64 make 100 + 64 = 164, rounded to 192, with the header in bytes 48 to 63 and the user data
    // from byte 64.
    char* block = alignment <= kMallocAlignment
                      ? static_cast<char*>(std::malloc(size + offset))
                      : static_cast<char*>(std::aligned_alloc(alignment, (size + offset + alignment - 1) & ~(alignment - 1)));
    if (!block)
        return nullptr;
    char* user = block + offset;
    const uint64_t storedSize = size;
    std::memcpy(user - kHeaderSize, &storedSize, sizeof(storedSize));
    AllocationTag::Write(user, AllocationTag::Make(AllocationTag::kKindNewDelete, std::countr_zero(alignment),
                                                   m_AllocatorIdentifier, user));
    return user;
}

void* IphoneNewLabelAllocator::Reallocate(void* p, size_t size, size_t alignment)
{
    if (!p)
        return Allocate(size, alignment);
    // Size 0 does not act as a release: p is exchanged for an empty block.
    void* moved = Allocate(size, alignment);
    if (!moved)
        return nullptr; // the old block stays valid
    const size_t oldSize = StoredSize(p);
    std::memcpy(moved, p, oldSize < size ? oldSize : size);
    Deallocate(p);
    return moved;
}

void IphoneNewLabelAllocator::Deallocate(void* p)
{
    if (!p)
        return;
    // The block must be found before the tag is cleared, since the alignment that gives its offset
    // is kept in the tag.
    char* block = BlockOf(p);
    AllocationTag::Write(p, 0);
    std::free(block);
}

bool IphoneNewLabelAllocator::OwnsTag(uint64_t tag, const void* p) const
{
    return AllocationTag::IsOwnedBy(tag, AllocationTag::kKindNewDelete, m_AllocatorIdentifier, p);
}

bool IphoneNewLabelAllocator::Contains(const void* p) const
{
    // The probe check comes first, because reading the tag touches memory below p.
    return AllocationTag::IsProbeable(p) && OwnsTag(AllocationTag::Read(p), p);
}

size_t IphoneNewLabelAllocator::GetPtrSize(const void* p) const
{
    return StoredSize(p);
}
