#pragma once
// The front of the temporary labels: forwards every call to the calling
// thread's own allocator. There is one such front per process, so the
// thread's allocator lives in one thread-local slot shared by all instances.

#include "Runtime/Allocator/BaseAllocator.h"

template <class UnderlyingAllocator>
class TLSAllocator : public BaseAllocator
{
public:
    explicit TLSAllocator(const char* name) : BaseAllocator(name) {}
    // Detaches the calling thread's allocator without destroying it.
    ~TLSAllocator() override { s_ThreadAllocator = nullptr; }

    UnderlyingAllocator* GetCurrentAllocator() const { return s_ThreadAllocator; }
    void SetCurrentAllocator(UnderlyingAllocator* allocator) { s_ThreadAllocator = allocator; }

    // Only reached when the thread has an allocator: the memory manager sends
    // threads without one to the default allocator.
    void* Allocate(size_t size, size_t alignment) override { return s_ThreadAllocator->Allocate(size, alignment); }
    void* Reallocate(void* p, size_t size, size_t alignment) override
    {
        return s_ThreadAllocator->Reallocate(p, size, alignment);
    }
    void Deallocate(void* p) override { s_ThreadAllocator->Deallocate(p); }
    size_t GetPtrSize(const void* p) const override { return s_ThreadAllocator->GetPtrSize(p); }

    bool Contains(const void* p) const override { return s_ThreadAllocator && s_ThreadAllocator->Contains(p); }
    size_t GetAllocatedMemorySize() const override
    {
        return s_ThreadAllocator ? s_ThreadAllocator->GetAllocatedMemorySize() : 0;
    }
    size_t GetAllocatorSizeTotalUsed() const override
    {
        return s_ThreadAllocator ? s_ThreadAllocator->GetAllocatorSizeTotalUsed() : 0;
    }
    size_t GetReservedSizeTotal() const override
    {
        return s_ThreadAllocator ? s_ThreadAllocator->GetReservedSizeTotal() : 0;
    }
    size_t GetPeakAllocatedMemorySize() const override
    {
        return s_ThreadAllocator ? s_ThreadAllocator->GetPeakAllocatedMemorySize() : 0;
    }
    int GetNumberOfAllocations() const override
    {
        return s_ThreadAllocator ? s_ThreadAllocator->GetNumberOfAllocations() : 0;
    }
    bool ServesAllThreads() const override { return false; }

private:
    static constinit thread_local UnderlyingAllocator* s_ThreadAllocator;
};

template <class UnderlyingAllocator>
constinit thread_local UnderlyingAllocator* TLSAllocator<UnderlyingAllocator>::s_ThreadAllocator = nullptr;
