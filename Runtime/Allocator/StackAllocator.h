#pragma once
// Temporary memory for one thread: bump allocation in a fixed block,
// reclaimed in stack order. A request that does not fit goes to an overflow
// block from the "TempOverflow" label. Only the owning thread allocates; a
// block released on another thread is handed back to the owner, which
// reclaims it on its next call (see ReleaseFromOtherThread).

#include <atomic>

#include "Runtime/Allocator/BaseAllocator.h"

class StackAllocator : public BaseAllocator
{
public:
    StackAllocator(size_t blockSize, const char* name);
    ~StackAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* p, size_t size, size_t alignment) override;
    void Deallocate(void* p) override;
    bool Contains(const void* p) const override;
    size_t GetPtrSize(const void* p) const override;

    // True when the pointer carries a stack allocator's tag, whichever thread
    // owns it.
    static bool IsStackBlock(const void* p);
    // Queues a block of a live stack allocator for its owning thread. False
    // when no live stack allocator owns the pointer (its thread has ended and
    // the memory went with it).
    static bool ReleaseFromOtherThread(void* p);
    // The requested size of a stack block of any thread.
    static size_t SizeOfBlock(const void* p);

    // Pointer-sized slots below each user pointer; the tag is the last word.
    struct Header
    {
        size_t sizeAndDeleted; // bit 0: released out of order, still in the stack
        void* previous;        // the allocation below this one
        void* rawRegion;       // where this allocation was carved from
        StackAllocator* owner;
        uint64_t tag;
    };

private:
    bool InBlock(const void* p) const;
    void* TopOfStack() const;
    void PopReleased();
    void ReclaimRemoteReleases();
    void* ReallocateOverflow(void* p, size_t size, size_t alignment);

    char* m_Block;
    size_t m_BlockSize;
    void* m_LastAlloc = nullptr;
    // Blocks released by other threads, linked through their first word.
    std::atomic<void*> m_RemoteReleases{nullptr};
    StackAllocator* m_NextLive = nullptr;
    StackAllocator* m_PreviousLive = nullptr;
};
