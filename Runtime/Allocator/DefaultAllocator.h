#pragma once
// The general heap allocator behind most labels. Every block carries a
// 16-byte header below the user pointer: the requested size and alignment gap,
// then the ownership tag (see AllocationTag.h), so Contains and the size query
// are a single read and need no lock.
//
// The block layout lives in DefaultHeapBlock.h, which the labelled fast path
// of the memory manager (LabelHeapRoutes.h) shares.

#include "Runtime/Allocator/AllocationTag.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/DefaultHeapBlock.h"
#include "Runtime/Allocator/ThreadCounters.h"

template <class LLAllocator>
class OrvexDefaultAllocator : public BaseAllocator
{
public:
    static constexpr size_t kMaxAlignment = DefaultHeapDetail::kMaxAlignment;
    static constexpr size_t kHeaderSize = DefaultHeapDetail::kHeaderSize;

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
    // The per-thread counter slot, or -1 when the heap counts in its shared
    // totals only.
    int GetCounterSlot() const { return m_CounterSlot; }

private:
    void* PlaceBlock(char* block, size_t size, size_t alignment)
    {
        return DefaultHeapDetail::PlaceBlock(block, size, alignment,
                                             DefaultHeapDetail::TagTopFor(alignment, m_AllocatorIdentifier));
    }
    // Overhead is counted beyond the base (DefaultHeapBlock.h).
    void Count(int64_t size, int64_t overhead, int64_t blocks)
    {
        ThreadCounters::Count(m_CounterSlot, m_Counters, size,
                              overhead - blocks * static_cast<int64_t>(DefaultHeapDetail::kBaseOverhead), blocks);
    }

    int m_CounterSlot;
    SharedAllocatorCounters m_Counters;
};

template <class LLAllocator>
inline void* OrvexDefaultAllocator<LLAllocator>::AllocateInline(size_t size, size_t alignment)
{
    if (!DefaultHeapDetail::IsServable(size, alignment))
        return nullptr;
    const size_t overhead = DefaultHeapDetail::OverheadFor(alignment);
    char* block = static_cast<char*>(LLAllocator::Malloc(size + overhead));
    if (!block)
        return nullptr;
    void* user = PlaceBlock(block, size, alignment);
    Count(static_cast<int64_t>(size), static_cast<int64_t>(overhead), 1);
    return user;
}

template <class LLAllocator>
inline void OrvexDefaultAllocator<LLAllocator>::DeallocateInline(void* p)
{
    const DefaultHeapDetail::BlockHeader header = DefaultHeapDetail::ReadHeader(p);
    const size_t size = DefaultHeapDetail::SizeOf(header);
    const size_t overhead = DefaultHeapDetail::OverheadFor(DefaultHeapDetail::AlignmentOf(header));
    // Clear the tag so a second release of the same pointer is not mistaken
    // for one of ours while the heap has not reused the memory.
    AllocationTag::Write(p, 0);
    Count(-static_cast<int64_t>(size), -static_cast<int64_t>(overhead), -1);
    LLAllocator::Free(DefaultHeapDetail::BlockOf(p, header));
}

struct LowLevelAllocator;
extern template class OrvexDefaultAllocator<LowLevelAllocator>;
