#pragma once
// A pool of equal fixed-size blocks for many small records of one kind:
// allocation is a pointer pop from a free list, release a push. The pool grows
// by whole bubbles and gives memory back to the heap only when it is destroyed.
// Not locked: one thread at a time, under whatever lock the owner holds.

#include <cstddef>
#include <cstring>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Utilities/dynamic_array.h"

class MemoryPool
{
public:
    // A free block holds the link to the next free block, so no block is
    // smaller than a pointer.
    static constexpr int kMinBlockSize = static_cast<int>(sizeof(void*));

    // The thread-check flag and the name are accepted for the call sites'
    // sake and not used.
    MemoryPool(bool threadCheck, const char* name, int blockSize, int bubbleSize, MemoryLabel label = kMemPoolAlloc);
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // One block; null when no bubble can be added. The pop and the push are
    // inline: a pool serves records made and dropped by the hundred thousand
    // (a whole-file load's entries), where the call cost more than the pop.
    void* Allocate()
    {
        if (!m_HeadOfFreeList)
            AllocNewBubble();
        void* block = m_HeadOfFreeList;
        if (block)
            m_HeadOfFreeList = ReadFreeLink(block);
        return block;
    }
    // Null, with a logged error, for a request larger than the block size.
    void* Allocate(size_t amount);
    // Null is ignored.
    void Deallocate(void* block)
    {
        if (!block)
            return;
        WriteFreeLink(block, m_HeadOfFreeList);
        m_HeadOfFreeList = block;
    }

    int GetBlockSize() const { return m_BlockSize; }
    int GetBubbleSize() const { return m_BubbleSize; }
    int GetBlocksPerBubble() const { return m_BlocksPerBubble; }
    size_t GetBubbleCount() const { return m_Bubbles.size(); }

private:
    // Blocks need not be pointer-aligned (a pool of 20-byte blocks), so the
    // link is copied rather than dereferenced.
    static void* ReadFreeLink(const void* block)
    {
        void* next;
        std::memcpy(&next, block, sizeof(next));
        return next;
    }
    static void WriteFreeLink(void* block, void* next) { std::memcpy(block, &next, sizeof(next)); }

    void AllocNewBubble();

    int m_BlockSize;
    int m_BubbleSize;
    int m_BlocksPerBubble;
    dynamic_array<void*> m_Bubbles;
    void* m_HeadOfFreeList = nullptr;
    MemoryLabel m_Label;
};
