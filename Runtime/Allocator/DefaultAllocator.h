#pragma once
// The general heap allocator behind most labels. Every block carries a
// 16-byte header below the user pointer: the requested size and alignment gap,
// then the ownership tag (see AllocationTag.h), so Contains and the size query
// are a single read and need no lock.
//
// This header is for the allocator's own code: the memory manager inlines the
// allocation fast path from it.

#include <bit>
#include <cstring>

#include "Runtime/Allocator/AllocationTag.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/ThreadCounters.h"

namespace DefaultHeapDetail
{
constexpr uint64_t kSizeMask = (uint64_t(1) << 48) - 1;

struct BlockHeader
{
    uint64_t sizeAndGap; // requested size in bits 0-47, alignment gap in bits 48-63
    uint64_t tag;
};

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
    const size_t headerEnd = reinterpret_cast<uintptr_t>(block) + sizeof(BlockHeader) - 1;
    return (alignment - 1) - (headerEnd & (alignment - 1));
}
} // namespace DefaultHeapDetail

template <class LLAllocator>
class OrvexDefaultAllocator : public BaseAllocator
{
public:
    // Alignments are powers of two up to this; the gap must fit 16 bits.
    static constexpr size_t kMaxAlignment = 32768;
    static constexpr size_t kHeaderSize = sizeof(DefaultHeapDetail::BlockHeader);

    explicit OrvexDefaultAllocator(const char* name);
    ~OrvexDefaultAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* p, size_t size, size_t alignment) override;
    void Deallocate(void* p) override;
    bool Contains(const void* p) const override;

    size_t GetAllocatedMemorySize() const override;
    size_t GetAllocatorSizeTotalUsed() const override;
    size_t GetPeakAllocatedMemorySize() const override;
    int GetNumberOfAllocations() const override;
    size_t GetPtrSize(const void* p) const override;
    const void* GetOwnedAddress(const void* p) const override { return p; }

    // The non-virtual paths the memory manager calls directly.
    void* AllocateInline(size_t size, size_t alignment);
    void DeallocateInline(void* p);
    bool OwnsTag(uint64_t tag, const void* p) const
    {
        return AllocationTag::IsOwnedBy(tag, AllocationTag::kKindDefault, m_AllocatorIdentifier, p);
    }

private:
    void* PlaceBlock(char* block, size_t size, size_t alignment);
    void Count(int64_t size, int64_t overhead, int64_t blocks)
    {
        ThreadCounters::Count(m_CounterSlot, m_Counters, size, overhead, blocks);
    }

    int m_CounterSlot;
    SharedAllocatorCounters m_Counters;
};

template <class LLAllocator>
inline void* OrvexDefaultAllocator<LLAllocator>::PlaceBlock(char* block, size_t size, size_t alignment)
{
    const size_t gap = DefaultHeapDetail::GapFor(block, alignment);
    char* user = block + gap + kHeaderSize;
    DefaultHeapDetail::BlockHeader header;
    header.sizeAndGap = static_cast<uint64_t>(size) | (static_cast<uint64_t>(gap) << 48);
    header.tag = AllocationTag::Make(AllocationTag::kKindDefault, std::countr_zero(alignment), m_AllocatorIdentifier,
                                     user);
    std::memcpy(user - kHeaderSize, &header, sizeof(header));
    return user;
}

template <class LLAllocator>
inline void* OrvexDefaultAllocator<LLAllocator>::AllocateInline(size_t size, size_t alignment)
{
    if (size == 0 || size > DefaultHeapDetail::kSizeMask || !AllocationTag::IsPowerOfTwo(alignment) ||
        alignment > kMaxAlignment)
        return nullptr;
    char* block = static_cast<char*>(LLAllocator::Malloc(size + alignment + kHeaderSize - 1));
    if (!block)
        return nullptr;
    void* user = PlaceBlock(block, size, alignment);
    Count(static_cast<int64_t>(size), static_cast<int64_t>(alignment + kHeaderSize - 1), 1);
    return user;
}

template <class LLAllocator>
inline void OrvexDefaultAllocator<LLAllocator>::DeallocateInline(void* p)
{
    const DefaultHeapDetail::BlockHeader header = DefaultHeapDetail::ReadHeader(p);
    const size_t size = DefaultHeapDetail::SizeOf(header);
    const size_t alignment = DefaultHeapDetail::AlignmentOf(header);
    // Clear the tag so a second release of the same pointer is not mistaken
    // for one of ours while the heap has not reused the memory.
    AllocationTag::Write(p, 0);
    Count(-static_cast<int64_t>(size), -static_cast<int64_t>(alignment + kHeaderSize - 1), -1);
    LLAllocator::Free(static_cast<char*>(p) - kHeaderSize - DefaultHeapDetail::GapOf(header));
}

struct LowLevelAllocator;
extern template class OrvexDefaultAllocator<LowLevelAllocator>;
