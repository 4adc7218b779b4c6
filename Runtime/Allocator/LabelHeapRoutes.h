#pragma once
// The common labelled allocation, inlined at each call site: a label that one
// of the memory manager's default heaps serves, the default alignment, and a
// system heap with memory to spare. Anything else (other allocators, other
// alignments, refusals, the out-of-memory report) takes the manager's full
// path, so the behaviour is the same on both roads.
//
// Why inline: the label, file and line are constants at almost every call
// site, so only the size and the route need to survive the system heap call,
// and the full path's arguments cost the fast one nothing.
//
// The manager fills the tables once, when it is built; until then every route
// is empty and requests take the full path, which builds it.

#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/AllocationTag.h"
#include "Runtime/Allocator/DefaultHeapBlock.h"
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

struct Route
{
    uint64_t tagTop; // the heap's tag at kAlignment without the check word; 0: no route
    uint32_t counterSlot;
};

// Default heaps by the low bits of their identifier, for the release path.
struct Owner
{
    uint32_t tagTop; // the tag's upper half at kAlignment; 0: no heap
    uint32_t counterSlot;
};
constexpr int kOwnerTableSize = 32;

extern constinit Route g_Routes[kMemLabelCount];
extern constinit Owner g_Owners[kOwnerTableSize];

// Null when the route cannot serve the request; nothing is reported then.
inline void* TryAllocate(size_t size, MemoryLabel label)
{
    if (__builtin_expect(static_cast<uint32_t>(label) >= static_cast<uint32_t>(kMemLabelCount), 0))
        return nullptr;
    const Route route = g_Routes[label];
    if (__builtin_expect(route.tagTop == 0 || size - 1 >= DefaultHeapDetail::kSizeMask, 0))
        return nullptr;
    char* block = static_cast<char*>(LowLevelAllocator::Malloc(size + kOverhead));
    if (__builtin_expect(block == nullptr, 0))
        return nullptr;
    char* user = DefaultHeapDetail::PlaceBlock(block, size, kAlignment, route.tagTop);
    ThreadCounters::CountInSlot(route.counterSlot, static_cast<int64_t>(size), 0, 1);
    return user;
}

// False when the pointer is not a default heap's block of kAlignment; the
// caller then takes the full path.
inline bool TryFree(void* p)
{
    // The header lies below the object the caller allocated; hiding where the
    // pointer came from keeps the compiler's bounds checks from warning about
    // reads below it. Costs no instruction.
    asm("" : "+r"(p));
    if (__builtin_expect(!AllocationTag::IsProbeable(p), 0))
        return false;
    const uint64_t tag = AllocationTag::Read(p);
    const uint32_t tagTop = static_cast<uint32_t>(tag >> 32);
    const Owner owner = g_Owners[tagTop % kOwnerTableSize];
    if (__builtin_expect(owner.tagTop != tagTop || static_cast<uint32_t>(tag) != AllocationTag::CheckWord(p), 0))
        return false;
    // No gap at this alignment: the first header word is the size alone, and
    // the low-level block starts right below the header.
    const size_t size = DefaultHeapDetail::ReadHeader(p).sizeAndGap;
    AllocationTag::Write(p, 0);
    ThreadCounters::CountInSlot(owner.counterSlot, -static_cast<int64_t>(size), 0, -1);
    LowLevelAllocator::Free(static_cast<char*>(p) - DefaultHeapDetail::kHeaderSize);
    return true;
}
} // namespace LabelHeapRoutes
