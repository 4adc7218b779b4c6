/*
 * Grows, checks and tears down the pool. The inline Allocate takes blocks off the free list and
 * calls AllocNewBubble only when that list is empty; the new bubble's blocks then become the list.
 * The array of bubbles exists so the destructor can return the memory.
 */
#include "Runtime/Utilities/MemoryPool.h"

#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogSites.h"
#include "Runtime/Utilities/Word.h"

// The raised block size must be set before the division that uses it, which the members'
// declaration order ensures.
MemoryPool::MemoryPool(bool threadCheck, const char* name, int blockSize, int bubbleSize, MemoryLabel label)
    : m_BlockSize(blockSize < kMinBlockSize ? kMinBlockSize : blockSize),
      m_BubbleSize(bubbleSize),
      m_BlocksPerBubble(bubbleSize > 0 ? bubbleSize / m_BlockSize : 0),
      m_Bubbles(label),
      m_Label(label)
{
}

MemoryPool::~MemoryPool()
{
    // Blocks still handed out die with their bubble, so no user may outlive the pool.
    for (void* bubble : m_Bubbles)
        FreeWithLabel(bubble, m_Label);
    m_Bubbles.clear_dealloc();
}

void* MemoryPool::Allocate(size_t amount)
{
    if (amount > static_cast<size_t>(m_BlockSize))
    {
        ORVEX_LOG_SITE(kMemoryPoolRequestTooLarge,
                       FormatString("requested larger amount than block size! requested: %d, blocksize: %d",
                                    static_cast<int>(amount), m_BlockSize),
                       kLogModeError, 0);
        return nullptr;
    }
    return Allocate();
}

void MemoryPool::AllocNewBubble()
{
    // A bubble smaller than one block would be taken and hold nothing.
    char* bubble = nullptr;
    if (m_BlocksPerBubble > 0)
        bubble = static_cast<char*>(AllocateWithLabelAligned(static_cast<size_t>(m_BubbleSize), 16, m_Label,
                                                             kAllocateOptionNone, "Runtime/Utilities/MemoryPool", 81));
    if (bubble)
    {
        const size_t bubbleCount = m_Bubbles.size();
        m_Bubbles.push_back(bubble);
        // Without a place in the array the bubble could never be freed.
        if (m_Bubbles.size() == bubbleCount)
        {
            FreeWithLabel(bubble, m_Label);
            bubble = nullptr;
        }
    }
    if (bubble)
    {
        // With 20-byte blocks and a 64-byte bubble, offset 0 links to 20 and 20 to 40; the last 4
        // bytes stay unused.
        char* block = bubble;
        for (int i = 0; i + 1 < m_BlocksPerBubble; ++i, block += m_BlockSize)
            WriteFreeLink(block, block + m_BlockSize);
        WriteFreeLink(block, m_HeadOfFreeList);
        m_HeadOfFreeList = bubble;
    }
    if (!m_HeadOfFreeList)
        ORVEX_LOG_SITE(kMemoryPoolOutOfMemory, "out of memory!", kLogModeError, 0);
}
