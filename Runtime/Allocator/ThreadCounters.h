#pragma once
// Usage counters for allocators that every thread calls into.
//
// A locked or atomic counter update costs more than the heap call it counts,
// so each thread keeps its own shard of counters, and the allocation path
// touches it with plain adds only. Queries sum the shards under a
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

#include "Runtime/Allocator/FreeBlockCache.h"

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

// Written only by the shard's own thread; read by queries on any thread.
//
// The thread's allocated bytes are kept as the distance below its high-water
// mark: an allocation subtracts its size from the headroom, and only when the
// headroom goes below zero has the thread reached a new peak. One subtraction
// then does the work of an add, a compare and a store.
struct Slot
{
    std::atomic<int64_t> headroom;  // high water - allocated
    std::atomic<int64_t> highWater; // the largest allocated total this thread reached
    std::atomic<int64_t> bookKeeping;
    std::atomic<int64_t> liveBlocks;
};

inline int64_t AllocatedIn(const Slot& slot)
{
    return slot.highWater.load(std::memory_order_relaxed) - slot.headroom.load(std::memory_order_relaxed);
}

// The slots come first, so a slot's address is the shard's plus a multiple
// of the slot size. The thread's free block cache sits in the shard too: it
// belongs to one thread, lives exactly as long, and the labelled path loads
// the shard pointer anyway.
struct Shard
{
    Slot slots[kMaxSlots];
    Shard* next;
    Shard* previous;
    FreeBlockCache freeBlocks;
};

// Local-exec: the engine links its allocators into the executable, where the
// shard pointer is one load from the thread pointer.
extern constinit thread_local Shard* t_Shard __attribute__((tls_model("local-exec")));

// A slot for one allocator's per-thread counters, or -1 when every slot is
// taken; then updates go to the shared counters directly.
int ClaimSlot(SharedAllocatorCounters* shared);
void ReleaseSlot(int slot);

void CountSlow(int slot, SharedAllocatorCounters& shared, int64_t size, int64_t overhead, int64_t blocks);
// The same for a claimed slot, whose owner's shared counters the slot table
// knows.
void CountSlowInSlot(int slot, int64_t size, int64_t overhead, int64_t blocks);
AllocatorCounterTotals Sum(int slot, const SharedAllocatorCounters& shared);

// Adds by the shard's own thread. A relaxed load and store pair compiles to
// three instructions on x86-64; one add to memory does the same work, and a
// reader on another thread still sees either the old or the new value.
inline void AddOwn(std::atomic<int64_t>& counter, int64_t value)
{
#if defined(__x86_64__)
    asm("addq %1, %0" : "+m"(counter) : "er"(value));
#else
    counter.store(counter.load(std::memory_order_relaxed) + value, std::memory_order_relaxed);
#endif
}

// The same subtraction, telling whether the result is below zero.
inline bool SubtractOwnGoesNegative(std::atomic<int64_t>& counter, int64_t value)
{
#if defined(__x86_64__) && defined(__GCC_ASM_FLAG_OUTPUTS__)
    bool negative;
    asm("subq %2, %0" : "+m"(counter), "=@ccs"(negative) : "er"(value));
    return negative;
#else
    const int64_t result = counter.load(std::memory_order_relaxed) - value;
    counter.store(result, std::memory_order_relaxed);
    return result < 0;
#endif
}

__attribute__((noinline, cold)) void RaiseHighWater(Slot& slot);

inline void CountInShard(Shard* shard, uint32_t slot, int64_t size, int64_t overhead, int64_t blocks)
{
    Slot& s = shard->slots[slot];
    // A release never raises the mark. The block count is a constant at the
    // call sites, so this test folds.
    if (blocks < 0 || (blocks == 0 && size < 0))
        AddOwn(s.headroom, -size);
    else if (SubtractOwnGoesNegative(s.headroom, size))
        RaiseHighWater(s);
    if (overhead != 0)
        AddOwn(s.bookKeeping, overhead);
    if (blocks != 0)
        AddOwn(s.liveBlocks, blocks);
}

// Plain adds on the calling thread's shard; a release never raises the peak.
inline void Count(int slot, SharedAllocatorCounters& shared, int64_t size, int64_t overhead, int64_t blocks)
{
    Shard* shard = t_Shard;
    if (__builtin_expect(!shard || slot < 0, 0))
        CountSlow(slot, shared, size, overhead, blocks);
    else
        CountInShard(shard, slot, size, overhead, blocks);
}
} // namespace ThreadCounters
