#pragma once
// Usage counters for allocators that every thread calls into.
//
// A locked or atomic counter update costs more than the heap call it counts,
// so each thread keeps its own shard of counters and only plain loads and
// stores touch it on the allocation path. Queries sum the shards under a
// lock; an exiting thread folds its shard into the allocator's shared totals.
// A block freed on another thread than the one that allocated it makes the
// two shards drift apart, but their sum stays exact.
//
// The peak is the largest of: the current total, each thread's own high-water
// mark, and the marks of threads that have exited. It is exact while blocks
// are released on the thread that allocated them.

#include <atomic>
#include <cstddef>
#include <cstdint>

struct SharedAllocatorCounters
{
    std::atomic<int64_t> allocated{0};
    std::atomic<int64_t> bookKeeping{0};
    std::atomic<int64_t> liveBlocks{0};
    std::atomic<int64_t> peak{0};
};

struct AllocatorCounterTotals
{
    size_t allocated;
    size_t bookKeeping;
    size_t peak;
    int liveBlocks;
};

namespace ThreadCounters
{
constexpr int kMaxSlots = 16;

// Written only by the shard's own thread (relaxed loads and stores, no
// read-modify-write); read by queries on any thread.
struct Slot
{
    std::atomic<int64_t> allocated;
    std::atomic<int64_t> bookKeeping;
    std::atomic<int64_t> liveBlocks;
    std::atomic<int64_t> highWater;
};

struct Shard
{
    Shard* next;
    Shard* previous;
    Slot slots[kMaxSlots];
};

extern constinit thread_local Shard* t_Shard;

// A slot for one allocator's per-thread counters, or -1 when every slot is
// taken; then updates go to the shared counters directly.
int ClaimSlot(SharedAllocatorCounters* shared);
void ReleaseSlot(int slot);

void CountSlow(int slot, SharedAllocatorCounters& shared, int64_t size, int64_t overhead, int64_t blocks);
AllocatorCounterTotals Sum(int slot, const SharedAllocatorCounters& shared);

// Plain adds on the calling thread's shard; a release never raises the peak.
inline void Count(int slot, SharedAllocatorCounters& shared, int64_t size, int64_t overhead, int64_t blocks)
{
    Shard* shard = t_Shard;
    if (!shard || slot < 0)
    {
        CountSlow(slot, shared, size, overhead, blocks);
        return;
    }
    Slot& s = shard->slots[slot];
    const int64_t allocated = s.allocated.load(std::memory_order_relaxed) + size;
    s.allocated.store(allocated, std::memory_order_relaxed);
    s.bookKeeping.store(s.bookKeeping.load(std::memory_order_relaxed) + overhead, std::memory_order_relaxed);
    s.liveBlocks.store(s.liveBlocks.load(std::memory_order_relaxed) + blocks, std::memory_order_relaxed);
    if (size > 0 && allocated > s.highWater.load(std::memory_order_relaxed))
        s.highWater.store(allocated, std::memory_order_relaxed);
}
} // namespace ThreadCounters
