#pragma once
// The common labelled allocation, inlined at each call site: a label that one
// of the memory manager's default heaps serves, the default alignment, and a
// system heap with memory to spare. Anything else (other allocators, other
// alignments, refusals, the out-of-memory report) takes the manager's full
// path, so the behaviour is the same on both roads.
//
// Small blocks come from and go back to the thread's free block cache
// (FreeBlockCache.h) before the system heap.
//
// Why inline: the label, file and line are constants at almost every call
// site, so only the size and the route need to survive the system heap call,
// and the full path's arguments cost the fast one nothing.
//
// The manager fills the tables once, when it is built; until then every route
// is empty and requests take the full path, which builds it.

#include <array>
#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/AllocationTag.h"
#include "Runtime/Allocator/DefaultHeapBlock.h"
#include "Runtime/Allocator/FreeBlockCache.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Allocator/ThreadCounters.h"

namespace LabelHeapRoutes
{
// The alignment the routes serve; the low-level block's own alignment covers
// it, so its blocks have no gap.
constexpr size_t kAlignment = 16;
static_assert(LowLevelAllocator::kAlignment >= kAlignment);
constexpr size_t kOverhead = DefaultHeapDetail::OverheadFor(kAlignment);
static_assert(kOverhead == DefaultHeapDetail::kBaseOverhead, "the routes count no bookkeeping");
static_assert(kOverhead == FreeBlockCache::kOverhead, "the free block cache holds the routes' blocks");

// The upper half of a tag that no block carries (its kind is no allocator's),
// so that a label without a route releases nothing on the inlined path: not
// even a block whose tag was cleared, which reads as 0.
constexpr uint32_t kNoReleaseTop = 0xFFFFFFFF;

struct Route
{
    uint64_t tagTop;      // the heap's tag at kAlignment without the check word; 0: no route
    uint32_t releaseTop;  // the same, shifted down, for the release path; kNoReleaseTop: no route
    uint32_t counterSlot;
};

constexpr std::array<Route, kMemLabelCount> NoRoutes()
{
    std::array<Route, kMemLabelCount> routes{};
    for (Route& route : routes)
        route.releaseTop = kNoReleaseTop;
    return routes;
}

extern constinit std::array<Route, kMemLabelCount> g_Routes;

// Null when the route cannot serve the request; nothing is reported then.
inline void* TryAllocate(size_t size, MemoryLabel label)
{
    if (__builtin_expect(static_cast<uint32_t>(label) >= static_cast<uint32_t>(kMemLabelCount), 0))
        return nullptr;
    const Route route = g_Routes[label];
    if (__builtin_expect(route.tagTop == 0 || size - 1 >= DefaultHeapDetail::kSizeMask, 0))
        return nullptr;
    ThreadCounters::Shard* shard = ThreadCounters::t_Shard;
    char* block = shard ? static_cast<char*>(shard->freeBlocks.Take(size)) : nullptr;
    if (!block)
    {
        block = static_cast<char*>(LowLevelAllocator::Malloc(FreeBlockCache::BlockSizeFor(size)));
        if (__builtin_expect(block == nullptr, 0))
            return nullptr;
    }
    char* user = DefaultHeapDetail::PlaceBlock(block, size, kAlignment, route.tagTop);
    if (__builtin_expect(shard != nullptr, 1))
        ThreadCounters::CountInShard(shard, route.counterSlot, static_cast<int64_t>(size), 0, 1);
    else
        ThreadCounters::CountSlowInSlot(route.counterSlot, static_cast<int64_t>(size), 0, 1);
    return user;
}

// False when the pointer is not a block of kAlignment of the heap that
// serves the label (a block released under another label than it was made
// with is one); the caller then takes the full path.
inline bool TryFree(void* p, MemoryLabel label)
{
    // The header lies below the object the caller allocated; hiding where the
    // pointer came from keeps the compiler's bounds checks from warning about
    // reads below it. Costs no instruction.
    asm("" : "+r"(p));
    if (__builtin_expect(static_cast<uint32_t>(label) >= static_cast<uint32_t>(kMemLabelCount), 0) ||
        __builtin_expect(!AllocationTag::IsProbeable(p), 0))
        return false;
    const Route& route = g_Routes[label];
    const uint64_t tag = AllocationTag::Read(p);
    if (__builtin_expect(static_cast<uint32_t>(tag >> 32) != route.releaseTop ||
                             static_cast<uint32_t>(tag) != AllocationTag::CheckWord(p),
                         0))
        return false;
    // No gap at this alignment: the first header word is the size alone, and
    // the low-level block starts right below the header.
    const size_t size = DefaultHeapDetail::ReadHeader(p).sizeAndGap;
    AllocationTag::Write(p, 0);
    char* block = static_cast<char*>(p) - DefaultHeapDetail::kHeaderSize;
    ThreadCounters::Shard* shard = ThreadCounters::t_Shard;
    if (__builtin_expect(shard != nullptr, 1))
    {
        ThreadCounters::CountInShard(shard, route.counterSlot, -static_cast<int64_t>(size), 0, -1);
        if (shard->freeBlocks.Keep(block))
            return true;
    }
    else
    {
        ThreadCounters::CountSlowInSlot(route.counterSlot, -static_cast<int64_t>(size), 0, -1);
    }
    LowLevelAllocator::Free(block);
    return true;
}
} // namespace LabelHeapRoutes
