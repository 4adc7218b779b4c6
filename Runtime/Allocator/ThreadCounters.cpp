/*
 * Keeps allocation counts per thread and adds them up on demand. A thread's first count falls into
 * CountSlow, which makes its shard and puts it on a list; after that the inline path in the header
 * updates the shard without a lock. When the thread ends, RetireShard folds its numbers into the
 * shared totals of each slot's owner and unlinks it. One mutex guards the shard list and the slot
 * table, while the counters are relaxed atomics.
 */
#include "Runtime/Allocator/ThreadCounters.h"

#include <cstdlib>
#include <mutex>

namespace ThreadCounters
{
constinit thread_local Shard* t_Shard __attribute__((tls_model("local-exec"))) = nullptr;
}

using ThreadCounters::Shard;
using ThreadCounters::Slot;
using ThreadCounters::t_Shard;

namespace
{
std::mutex& ShardMutex()
{
    static std::mutex mutex;
    return mutex;
}

Shard* s_Shards = nullptr;
SharedAllocatorCounters* s_SlotOwners[ThreadCounters::kMaxSlots] = {};
constinit thread_local bool t_ShardRetired = false;

int64_t Relaxed(const std::atomic<int64_t>& value)
{
    return value.load(std::memory_order_relaxed);
}

void RaiseShared(std::atomic<int64_t>& peak, int64_t value)
{
    int64_t seen = peak.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends once the value is stored or another thread
    // has set a peak at least as high.
    while (value > seen && !peak.compare_exchange_weak(seen, value, std::memory_order_relaxed))
    {
    }
}

void RetireShard(Shard* shard)
{
    std::lock_guard<std::mutex> lock(ShardMutex());
    for (int i = 0; i < ThreadCounters::kMaxSlots; ++i)
    {
        SharedAllocatorCounters* owner = s_SlotOwners[i];
        if (!owner)
            continue;
        const Slot& slot = shard->slots[i];
        owner->allocated.fetch_add(ThreadCounters::AllocatedIn(slot), std::memory_order_relaxed);
        owner->bookKeeping.fetch_add(Relaxed(slot.bookKeeping), std::memory_order_relaxed);
        owner->liveBlocks.fetch_add(Relaxed(slot.liveBlocks), std::memory_order_relaxed);
        RaiseShared(owner->peak, Relaxed(slot.highWater));
    }
    if (shard->previous)
        shard->previous->next = shard->next;
    else
        s_Shards = shard->next;
    if (shard->next)
        shard->next->previous = shard->previous;
}

struct ShardRetirer
{
    ~ShardRetirer()
    {
        if (!t_Shard)
            return;
        RetireShard(t_Shard);
        t_Shard->freeBlocks.ReleaseAll();
        std::free(t_Shard);
        t_Shard = nullptr;
        t_ShardRetired = true;
    }
};

Shard* AcquireShard()
{
    // A count made after the retirer has run, from a later thread-local destructor, gets no new
    // shard, since nothing would fold it; CountSlow then uses the shared totals.
    if (t_ShardRetired)
        return nullptr;
    // calloc, not the engine heap: this runs inside the engine's allocation path.
    Shard* shard = static_cast<Shard*>(std::calloc(1, sizeof(Shard)));
    if (!shard)
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(ShardMutex());
        shard->next = s_Shards;
        if (s_Shards)
            s_Shards->previous = shard;
        s_Shards = shard;
    }
    t_Shard = shard;
    // Exists for its destructor, which runs at thread exit and only in threads that came through
    // here.
    static thread_local ShardRetirer retirer;
    (void)retirer;
    return shard;
}
} // namespace

int ThreadCounters::ClaimSlot(SharedAllocatorCounters* shared)
{
    std::lock_guard<std::mutex> lock(ShardMutex());
    for (int i = 0; i < kMaxSlots; ++i)
    {
        if (!s_SlotOwners[i])
        {
            s_SlotOwners[i] = shared;
            return i;
        }
    }
    return -1;
}

void ThreadCounters::ReleaseSlot(int slot)
{
    if (slot < 0)
        return;
    std::lock_guard<std::mutex> lock(ShardMutex());
    // The numbers are cleared, not folded, so the next allocator to claim the slot starts from
    // zero. No thread may still be counting in it: a plain add could overwrite a zero stored here.
    for (Shard* shard = s_Shards; shard; shard = shard->next)
    {
        Slot& s = shard->slots[slot];
        s.headroom.store(0, std::memory_order_relaxed);
        s.bookKeeping.store(0, std::memory_order_relaxed);
        s.liveBlocks.store(0, std::memory_order_relaxed);
        s.highWater.store(0, std::memory_order_relaxed);
    }
    s_SlotOwners[slot] = nullptr;
}

// The headroom went below zero: the thread's allocated total is its new mark.
// A query in between sees the old mark as the allocated total, a value between
// the totals before and after the allocation.
void ThreadCounters::RaiseHighWater(Slot& slot)
{
    // With a mark of 100 and a headroom of 10, allocating 30 leaves a headroom of -20, so 120 are
    // in use. Were the mark stored first, a query in between would see 120 + 20.
    const int64_t allocated = AllocatedIn(slot);
    slot.headroom.store(0, std::memory_order_relaxed);
    slot.highWater.store(allocated, std::memory_order_relaxed);
}

void ThreadCounters::CountSlow(int slot, SharedAllocatorCounters& shared, int64_t size, int64_t overhead,
                               int64_t blocks)
{
    // Call this only while the thread has no shard or the slot is -1, or AcquireShard would make a
    // second shard. Once it succeeds, Count finds t_Shard set and does not come back here.
    if (slot >= 0 && AcquireShard())
    {
        Count(slot, shared, size, overhead, blocks);
        return;
    }
    const int64_t allocated = shared.allocated.fetch_add(size, std::memory_order_relaxed) + size;
    shared.bookKeeping.fetch_add(overhead, std::memory_order_relaxed);
    shared.liveBlocks.fetch_add(blocks, std::memory_order_relaxed);
    RaiseShared(shared.peak, allocated);
}

void ThreadCounters::CountSlowInSlot(int slot, int64_t size, int64_t overhead, int64_t blocks)
{
    SharedAllocatorCounters* shared;
    {
        // The lock must end with this scope, because CountSlow may take the same non-recursive
        // mutex in AcquireShard.
        std::lock_guard<std::mutex> lock(ShardMutex());
        shared = s_SlotOwners[slot];
    }
    CountSlow(slot, *shared, size, overhead, blocks);
}

AllocatorCounterTotals ThreadCounters::Sum(int slot, const SharedAllocatorCounters& shared)
{
    int64_t allocated = Relaxed(shared.allocated);
    int64_t bookKeeping = Relaxed(shared.bookKeeping);
    int64_t liveBlocks = Relaxed(shared.liveBlocks);
    int64_t peak = Relaxed(shared.peak);
    if (slot >= 0)
    {
        std::lock_guard<std::mutex> lock(ShardMutex());
        for (Shard* shard = s_Shards; shard; shard = shard->next)
        {
            const Slot& s = shard->slots[slot];
            // One shard may be negative. If thread A allocates blocks of 60 and 40 bytes and
            // thread B frees the second, the shards hold 100 and -40, which add up to 60; the peak
            // is 100 from A's mark.
            allocated += ThreadCounters::AllocatedIn(s);
            bookKeeping += Relaxed(s.bookKeeping);
            liveBlocks += Relaxed(s.liveBlocks);
            if (Relaxed(s.highWater) > peak)
                peak = Relaxed(s.highWater);
        }
    }
    // Two threads at 100 and 60 have 160 in use, more than either mark.
    if (allocated > peak)
        peak = allocated;
    return {static_cast<size_t>(allocated), static_cast<size_t>(bookKeeping), static_cast<size_t>(peak),
            static_cast<int>(liveBlocks)};
}
