#pragma once
// The interface every engine allocator implements, with its usage counters.
//
// Byte counters are pointer-sized: the engine runs in a 64-bit process, where
// 32-bit totals would wrap.

#include <cstddef>
#include <cstdint>

class BaseAllocator
{
public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator() = default;

    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;

    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void* Reallocate(void* p, size_t size, size_t alignment);
    virtual void Deallocate(void* p) = 0;
    virtual bool Contains(const void* p) const = 0;
    virtual bool CheckIntegrity() { return true; }

    virtual size_t GetAllocatedMemorySize() const { return m_AllocatedBytes; }
    virtual size_t GetAllocatorSizeTotalUsed() const { return m_AllocatedBytes + m_BookKeepingBytes; }
    virtual size_t GetReservedSizeTotal() const { return m_ReservedBytes; }
    virtual size_t GetPeakAllocatedMemorySize() const { return m_PeakAllocatedBytes; }
    virtual int GetNumberOfAllocations() const { return m_NumAllocations; }
    // Size-class histograms (30 classes of powers of two); the built-in
    // allocators keep none and leave the counters untouched.
    virtual void GetFreeBlockCounts(int* counters, int count) const {}
    virtual void GetUsedBlockCounts(int* counters, int count) const {}
    virtual size_t GetPtrSize(const void* p) const { return 0; }
    virtual const void* GetOwnedAddress(const void* p) const { return nullptr; }
    virtual bool ServesAllThreads() const { return true; }

    const char* GetName() const { return m_Name; }
    int GetAllocatorIdentifier() const { return m_AllocatorIdentifier; }

protected:
    // Callers serialise these themselves: each allocator documents which
    // thread or lock owns its counters.
    void RegisterAllocationData(size_t size, size_t overhead);
    void RegisterDeallocationData(size_t size, size_t overhead);

    const char* m_Name;
    int m_AllocatorIdentifier;
    size_t m_AllocatedBytes = 0;
    size_t m_ReservedBytes = 0;
    size_t m_BookKeepingBytes = 0;
    size_t m_PeakAllocatedBytes = 0;
    int m_NumAllocations = 0;
};
