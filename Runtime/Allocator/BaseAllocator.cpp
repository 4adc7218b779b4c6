/*
 * Numbers allocators from one process-wide counter and keeps the byte, block and peak totals that
 * derived classes can feed through the two Register calls.
 */
#include "Runtime/Allocator/BaseAllocator.h"

#include <atomic>

namespace
{
std::atomic<int> s_NextAllocatorIdentifier{16};
}

// Relaxed order is enough, since the counter only has to yield distinct numbers.
BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name)
    , m_AllocatorIdentifier(s_NextAllocatorIdentifier.fetch_add(1, std::memory_order_relaxed))
{
}

// Refuses by default and leaves p untouched.
void* BaseAllocator::Reallocate(void* p, size_t size, size_t alignment)
{
    return nullptr;
}

void BaseAllocator::RegisterAllocationData(size_t size, size_t overhead)
{
    m_AllocatedBytes += size;
    m_BookKeepingBytes += overhead;
    if (m_AllocatedBytes > m_PeakAllocatedBytes)
        m_PeakAllocatedBytes = m_AllocatedBytes;
    ++m_NumAllocations;
}

void BaseAllocator::RegisterDeallocationData(size_t size, size_t overhead)
{
    m_AllocatedBytes -= size;
    m_BookKeepingBytes -= overhead;
    --m_NumAllocations;
}
