/*
 * Serves heap blocks whose own header gives their size, alignment and owner, so resizing and
 * releasing need no lookup table. Allocate and Deallocate forward to the inline paths, while
 * Reallocate decodes the old header, resizes or moves the block and writes a new header. Changes
 * are counted through ThreadCounters under the heap's slot, and the usage queries sum those counts
 * on demand.
 */
#include "Runtime/Allocator/DefaultAllocator.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "Runtime/Allocator/AllocationTag.h"
#include "Runtime/Allocator/LowLevelAllocator.h"


template <class LLAllocator>
OrvexDefaultAllocator<LLAllocator>::OrvexDefaultAllocator(const char* name)
    : BaseAllocator(name)
    , m_CounterSlot(ThreadCounters::ClaimSlot(&m_Counters))
{
}

template <class LLAllocator>
OrvexDefaultAllocator<LLAllocator>::~OrvexDefaultAllocator()
{
    ThreadCounters::ReleaseSlot(m_CounterSlot);
}

template <class LLAllocator>
void* OrvexDefaultAllocator<LLAllocator>::Allocate(size_t size, size_t alignment)
{
    return AllocateInline(size, alignment);
}

template <class LLAllocator>
void* OrvexDefaultAllocator<LLAllocator>::Reallocate(void* p, size_t size, size_t alignment)
{
    if (!p)
        return Allocate(size, alignment);
    // Size 0 is refused as well, because size - 1 wraps; a refusal returns null and keeps the old
    // block.
    if (!DefaultHeapDetail::IsServable(size, alignment))
        return nullptr;

    // Copied out before the resize, which may free the memory the header lies in.
    const DefaultHeapDetail::BlockHeader old = DefaultHeapDetail::ReadHeader(p);
    const size_t oldSize = DefaultHeapDetail::SizeOf(old);
    const size_t oldGap = DefaultHeapDetail::GapOf(old);
    const size_t oldAlignment = DefaultHeapDetail::AlignmentOf(old);
    char* oldBlock = DefaultHeapDetail::BlockOf(p, old);

    if (alignment != oldAlignment)
    {
        // A resize in place could leave the old gap wider than the new block
        // allows; move through a fresh block instead.
        void* moved = Allocate(size, alignment);
        if (!moved)
            return nullptr;
        std::memcpy(moved, p, std::min(oldSize, size));
        Deallocate(p);
        return moved;
    }

    char* block = static_cast<char*>(LLAllocator::Realloc(oldBlock, size + DefaultHeapDetail::OverheadFor(alignment)));
    if (!block)
        return nullptr; // the old block is untouched and still registered

    // The system heap may move the block; the gap then changes with the
    // address and the data must follow the user pointer.
    const size_t newGap = DefaultHeapDetail::GapFor(block, alignment);
    // The data moves before PlaceBlock, whose header could overwrite it when the gap grows. At
    // alignment 64, a block 48 bytes past a multiple of 64 has gap 0 and one 16 bytes past has gap
    // 32, so going from the first to the second shifts the data up by 32 bytes.
    if (newGap != oldGap)
        std::memmove(block + newGap + kHeaderSize, block + oldGap + kHeaderSize, std::min(oldSize, size));
    void* user = PlaceBlock(block, size, alignment);
    // The alignment is unchanged here, so overhead and block count stay as they are; going from
    // 300 to 100 bytes counts -200.
    Count(static_cast<int64_t>(size) - static_cast<int64_t>(oldSize), 0, 0);
    return user;
}

template <class LLAllocator>
void OrvexDefaultAllocator<LLAllocator>::Deallocate(void* p)
{
    if (p)
        DeallocateInline(p);
}

template <class LLAllocator>
bool OrvexDefaultAllocator<LLAllocator>::Contains(const void* p) const
{
    return AllocationTag::IsProbeable(p) && OwnsTag(AllocationTag::Read(p), p);
}

template <class LLAllocator>
size_t OrvexDefaultAllocator<LLAllocator>::GetAllocatedMemorySize() const
{
    return ThreadCounters::Sum(m_CounterSlot, m_Counters).allocated;
}

template <class LLAllocator>
size_t OrvexDefaultAllocator<LLAllocator>::GetAllocatorSizeTotalUsed() const
{
    const AllocatorCounterTotals totals = ThreadCounters::Sum(m_CounterSlot, m_Counters);
    // bookKeeping holds only the overhead beyond 31 bytes per block: 100 bytes at alignment 64
    // take 179, counted as 100 + 48, and the last 31 are added back here.
    return totals.allocated + totals.bookKeeping + DefaultHeapDetail::kBaseOverhead * totals.liveBlocks;
}

template <class LLAllocator>
size_t OrvexDefaultAllocator<LLAllocator>::GetPeakAllocatedMemorySize() const
{
    return ThreadCounters::Sum(m_CounterSlot, m_Counters).peak;
}

template <class LLAllocator>
int OrvexDefaultAllocator<LLAllocator>::GetNumberOfAllocations() const
{
    return ThreadCounters::Sum(m_CounterSlot, m_Counters).liveBlocks;
}

template <class LLAllocator>
size_t OrvexDefaultAllocator<LLAllocator>::GetPtrSize(const void* p) const
{
    return DefaultHeapDetail::SizeOf(DefaultHeapDetail::ReadHeader(p));
}

// The header declares this instantiation extern, so its out-of-line members are emitted here.
template class OrvexDefaultAllocator<LowLevelAllocator>;
