#pragma once
// The single road for engine allocation. Every allocation names a memory
// label; the manager maps the label to one of its allocators, keeps the
// per-allocator accounting, and writes the out-of-memory report when a
// request cannot be served. The global operator new and delete go through it
// under label "NewDelete".

#include <cstddef>
#include <map>
#include <new>
#include <string>
#include <utility>

#include "Runtime/Allocator/LabelHeapRoutes.h"
#include "Runtime/Allocator/MemoryLabels.h"

class BaseAllocator;
class IphoneNewLabelAllocator;
class StackAllocator;
struct LowLevelAllocator;
template <class T>
class TLSAllocator;
template <class T>
class OrvexDefaultAllocator;

enum AllocateOptions
{
    kAllocateOptionNone = 0,
    // The caller handles a null result itself: no out-of-memory report.
    kAllocateOptionReturnNullIfOutOfMemory = 1,
};

class MemoryManager
{
public:
    static constexpr int kMaxAllocators = 16;
    static constexpr size_t kMainThreadTempSize = 0x40000;
    static constexpr size_t kWorkerThreadTempSize = 0x20000;

    void* Allocate(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);
    void* Reallocate(void* p, size_t size, size_t alignment, MemoryLabel label, int options, const char* file,
                     int line);
    void Deallocate(void* p, MemoryLabel label);

    BaseAllocator* GetAllocator(MemoryLabel label);
    BaseAllocator* FindAllocatorContaining(const void* p);

    // Gives the calling thread its own temporary allocator of that many bytes
    // (nothing when it has one); ThreadCleanup takes it away again.
    void ThreadInitialize(size_t stackSize);
    void ThreadCleanup();
    // Called once per frame at the end of the player loop; keeps no state.
    void FrameMaintenance() {}

    // Appends "Memory overview" with a line per allocator, and the size-class
    // table after the allocator that serves the label.
    void LogMemoryOverview(std::string& text, MemoryLabel label);

    int GetAllocatorCount() const { return m_NumAllocators; }
    BaseAllocator* GetAllocatorAt(int index) const { return m_Allocators[index]; }

private:
    friend MemoryManager& GetMemoryManager();
    friend void* AllocateWithLabelFullPath(size_t, size_t, MemoryLabel, int, const char*, int);
    friend void FreeWithLabelFullPath(void*, MemoryLabel);
    // Defined inline in the manager's own source, for the entry functions there.
    void* AllocateInline(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);
    void* AllocateOther(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);
    void DeallocateInline(void* p, MemoryLabel label);
    void DeallocateOther(void* p, MemoryLabel label);
    MemoryManager();
    static MemoryManager& Build();
    int AddAllocator(BaseAllocator* allocator);
    void ReportOutOfMemory(size_t size, size_t alignment, MemoryLabel label, int line, const char* file);
    void* ReallocateForeignTemp(void* p, size_t size, size_t alignment, MemoryLabel label, int options,
                                const char* file, int line);

    using DefaultHeap = OrvexDefaultAllocator<LowLevelAllocator>;
    static constexpr int kNumDefaultHeaps = 4;

    DefaultHeap* CreateDefaultHeap(const char* name);
    void OpenLabelHeapRoutes();
    DefaultHeap* FindHeapOwning(uint64_t tag, const void* p) const;

    TLSAllocator<StackAllocator>* m_TempAllocator;
    BaseAllocator* m_Allocators[kMaxAllocators] = {};
    int m_NumAllocators = 0;
    BaseAllocator* m_LabelAllocators[kMemLabelCount] = {};
    // The same table for the labels a default heap serves directly, so the
    // common allocation skips the virtual calls.
    DefaultHeap* m_LabelHeaps[kMemLabelCount] = {};
    IphoneNewLabelAllocator* m_NewDeleteAllocator = nullptr;
    DefaultHeap* m_DefaultHeaps[kNumDefaultHeaps] = {};
    int m_NumDefaultHeaps = 0;
    // Default heaps by the low bits of their identifier, for the release path.
    static constexpr int kHeapIndexSize = 32;
    DefaultHeap* m_HeapsByIdentifier[kHeapIndexSize] = {};
    uint32_t m_HeapIdentifiers[kHeapIndexSize] = {};
    std::map<MemoryLabel, BaseAllocator*>* m_CustomAllocators;
};

// The manager, built on first use (the first allocation of the process) and
// never destroyed.
MemoryManager& GetMemoryManager();

// Every labelled request the inlined routes (LabelHeapRoutes.h) do not serve.
void* AllocateWithLabelFullPath(size_t size, size_t alignment, MemoryLabel label, int options, const char* file,
                                int line);
void FreeWithLabelFullPath(void* p, MemoryLabel label);

inline void* AllocateWithLabelAligned(size_t size, size_t alignment, MemoryLabel label, int options,
                                      const char* file, int line)
{
    if (alignment == LabelHeapRoutes::kAlignment)
    {
        if (void* p = LabelHeapRoutes::TryAllocate(size, label); __builtin_expect(p != nullptr, 1))
            return p;
    }
    return AllocateWithLabelFullPath(size, alignment, label, options, file, line);
}

inline void* AllocateWithLabel(size_t size, MemoryLabel label, const char* file, int line)
{
    return AllocateWithLabelAligned(size, LabelHeapRoutes::kAlignment, label, kAllocateOptionNone, file, line);
}

void* ReallocateWithLabel(void* p, size_t size, size_t alignment, MemoryLabel label, int options, const char* file,
                          int line);

inline void FreeWithLabel(void* p, MemoryLabel label)
{
    if (__builtin_expect(!LabelHeapRoutes::TryFree(p, label), 0))
        FreeWithLabelFullPath(p, label);
}

inline void FreeWithLabel(void* p, MemoryLabel label, const char* file, int line)
{
    FreeWithLabel(p, label);
}

#define ORVEX_MALLOC(label, size) AllocateWithLabel((size), (label), __FILE__, __LINE__)
#define ORVEX_MALLOC_ALIGNED(label, size, alignment) \
    AllocateWithLabelAligned((size), (alignment), (label), kAllocateOptionNone, __FILE__, __LINE__)
#define ORVEX_REALLOC(label, p, size) \
    ReallocateWithLabel((p), (size), 16, (label), kAllocateOptionNone, __FILE__, __LINE__)
#define ORVEX_FREE(label, p) FreeWithLabel((p), (label))

// Objects whose memory is attributed to a label. Pair them: a NewWithLabel
// object is destroyed with DeleteWithLabel under the same label.
template <class T, class... Args>
T* NewWithLabel(MemoryLabel label, const char* file, int line, Args&&... args)
{
    void* memory = AllocateWithLabelAligned(sizeof(T), alignof(T) > 16 ? alignof(T) : 16, label,
                                            kAllocateOptionNone, file, line);
    if (!memory)
        return nullptr;
    return new (memory) T(std::forward<Args>(args)...);
}

template <class T>
void DeleteWithLabel(T* object, MemoryLabel label)
{
    if (!object)
        return;
    object->~T();
    FreeWithLabel(object, label);
}

#define ORVEX_NEW(type, label, ...) NewWithLabel<type>((label), __FILE__, __LINE__, ##__VA_ARGS__)
#define ORVEX_DELETE(object, label) DeleteWithLabel((object), (label))
