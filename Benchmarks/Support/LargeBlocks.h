#pragma once
// Blocks of a megabyte and more that a benchmark takes and gives back every
// iteration (a GL driver's buffers, a decoded picture) are kept by the
// allocator instead of mapped afresh each time: their page faults would
// otherwise weigh more than the work measured, and on a loaded machine fall
// on one side of a pair or the other as the heap happens to lie.

#include <malloc.h>

inline bool KeepLargeBlocksInAllocator()
{
    return mallopt(M_MMAP_THRESHOLD, 256 << 20) && mallopt(M_TRIM_THRESHOLD, 512 << 20);
}
