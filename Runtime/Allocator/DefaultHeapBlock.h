#pragma once
// The block layout of the default heaps, shared by the heap class and the
// labelled allocation path that the memory manager inlines at call sites.
//
//   low-level block (LowLevelAllocator::Malloc of size + alignment + 15)
//   [ alignment gap ][ size and gap: 8 bytes ][ tag: 8 bytes ][ user data ... ]
//
// The low-level block is 16-byte aligned (the system heap's alignment plus its
// 16-byte prefix), so at alignments up to 16 the gap is always 0.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Allocator/AllocationTag.h"

namespace DefaultHeapDetail
{
constexpr uint64_t kSizeMask = (uint64_t(1) << 48) - 1;
// Alignments are powers of two up to this; the gap must fit 16 bits.
constexpr size_t kMaxAlignment = 32768;

struct BlockHeader
{
    uint64_t sizeAndGap; // requested size in bits 0-47, alignment gap in bits 48-63
    uint64_t tag;
};

constexpr size_t kHeaderSize = sizeof(BlockHeader);

// Headers and alignment slack a block of that alignment spends.
constexpr size_t OverheadFor(size_t alignment)
{
    return alignment + kHeaderSize - 1;
}

// What a block of the default alignment spends. The heaps' counters hold only
// what a block spends beyond this, and the totals add it back for each live
// block: the common block then costs no bookkeeping update at all.
constexpr size_t kBaseOverhead = OverheadFor(16);

inline bool IsServable(size_t size, size_t alignment)
{
    return size - 1 < kSizeMask && AllocationTag::IsPowerOfTwo(alignment) && alignment <= kMaxAlignment;
}

inline BlockHeader ReadHeader(const void* user)
{
    BlockHeader header;
    std::memcpy(&header, static_cast<const char*>(user) - sizeof(header), sizeof(header));
    return header;
}

inline size_t SizeOf(const BlockHeader& header)
{
    return header.sizeAndGap & kSizeMask;
}

inline size_t GapOf(const BlockHeader& header)
{
    return header.sizeAndGap >> 48;
}

inline size_t AlignmentOf(const BlockHeader& header)
{
    return size_t(1) << AllocationTag::Log2AlignmentOf(header.tag);
}

// The gap that puts the user pointer, one header past the gap, on the alignment.
inline size_t GapFor(const char* block, size_t alignment)
{
    const size_t headerEnd = reinterpret_cast<uintptr_t>(block) + kHeaderSize - 1;
    return (alignment - 1) - (headerEnd & (alignment - 1));
}

// The tag's upper half (kind, alignment, owner) for one heap and alignment;
// the lower half is the check word of each user pointer.
inline uint64_t TagTopFor(size_t alignment, int allocatorIdentifier)
{
    return AllocationTag::Make(AllocationTag::kKindDefault, std::countr_zero(alignment), allocatorIdentifier,
                               nullptr) &
           ~uint64_t(0xFFFFFFFF);
}

// Writes the header into a low-level block and returns the user pointer.
inline char* PlaceBlock(char* block, size_t size, size_t alignment, uint64_t tagTop)
{
    const size_t gap = GapFor(block, alignment);
    char* user = block + gap + kHeaderSize;
    const BlockHeader header = {static_cast<uint64_t>(size) | (static_cast<uint64_t>(gap) << 48),
                                tagTop | AllocationTag::CheckWord(user)};
    std::memcpy(user - kHeaderSize, &header, sizeof(header));
    return user;
}

// The low-level block a user pointer was carved from.
inline char* BlockOf(void* user, const BlockHeader& header)
{
    return static_cast<char*>(user) - kHeaderSize - GapOf(header);
}
} // namespace DefaultHeapDetail
