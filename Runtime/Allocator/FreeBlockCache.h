#pragma once
// A few released small blocks per size class, kept by each thread for its
// next labelled allocations of the same class.
//
// Only the raw memory is kept: a block is counted out of its heap before it
// goes in and counted back in when it comes out, so the heaps' accounting is
// the same with or without the cache. The cache sits in the thread's counter
// shard (ThreadCounters.h), which the labelled path loads anyway, and lives
// and dies with it: an exiting thread hands its blocks back to the system
// heap. A block released on another thread than the one that made it simply
// joins the releasing thread's cache; the system heap behind it takes blocks
// back from any thread.
//
// The cache serves the default heaps' blocks of the labelled alignment, whose
// low-level block starts right below the header. A fresh block of a cached
// size is made as large as its class, so it can serve any request of the
// class later; a block is filed under its class by what its low-level block
// records, never by its last request, so a block made smaller elsewhere (by
// the heap's own calls or a reallocation) lands in a class it can serve.
//
// Under the address sanitizer the cache stays empty: reused blocks would hide
// use-after-free reports.

#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/DefaultHeapBlock.h"
#include "Runtime/Allocator/LowLevelAllocator.h"

struct FreeBlockCache
{
    static constexpr size_t kClassStep = 16;
    static constexpr int kClassCount = 16; // requests of 1 to 256 bytes
    static constexpr size_t kLargestRequest = kClassStep * kClassCount;
    static constexpr uint32_t kBlocksPerClass = 8;
    // What a block spends beyond its request (DefaultHeapBlock.h).
    static constexpr size_t kOverhead = DefaultHeapDetail::OverheadFor(16);
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kEnabled = false;
#else
    static constexpr bool kEnabled = true;
#endif

    uint32_t counts[kClassCount];
    void* blocks[kClassCount][kBlocksPerClass];

    // The low-level size to make a block for a request of that many bytes.
    static size_t BlockSizeFor(size_t size)
    {
        if (size <= kLargestRequest)
            size = (size + kClassStep - 1) & ~(kClassStep - 1);
        return size + kOverhead;
    }

    // A kept block that serves the request, or null.
    void* Take(size_t size)
    {
        const size_t sizeClass = (size - 1) / kClassStep;
        if (!kEnabled || sizeClass >= kClassCount || counts[sizeClass] == 0)
            return nullptr;
        return blocks[sizeClass][--counts[sizeClass]];
    }

    // Keeps a low-level block; false when its class is full or it fits none.
    bool Keep(void* block)
    {
        // Requests of (class + 1) steps fit; the unsigned wrap sends blocks
        // smaller than one step past the last class.
        const size_t sizeClass = (LowLevelAllocator::SizeOf(block) - kOverhead) / kClassStep - 1;
        if (!kEnabled || sizeClass >= kClassCount || counts[sizeClass] == kBlocksPerClass)
            return false;
        blocks[sizeClass][counts[sizeClass]++] = block;
        return true;
    }

    void ReleaseAll()
    {
        for (int sizeClass = 0; sizeClass < kClassCount; ++sizeClass)
        {
            for (uint32_t i = 0; i < counts[sizeClass]; ++i)
                LowLevelAllocator::Free(blocks[sizeClass][i]);
            counts[sizeClass] = 0;
        }
    }
};
