/*
 * Sends each labelled request to an allocator and each release back to the allocator that owns the
 * block. The manager is built once in static storage: its constructor creates the built-in
 * allocators, fills the label tables and last opens the inlined routes. Allocation tries the
 * label's default heap first and leaves other allocators, bad requests and failures to a slower
 * path. Release reads the owner from the block's tag, then asks the allocators, then checks for
 * another thread's stack, and only then turns to the system heap. A failed request ends in a
 * report guarded by a per-thread flag.
 */
#include "Runtime/Allocator/MemoryManager.h"

#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Runtime/Allocator/AllocationTag.h"
#include "Runtime/Allocator/BatchArena.h"
#include "Runtime/Allocator/DefaultAllocator.h"
#include "Runtime/Allocator/IphoneNewLabelAllocator.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Allocator/TLSAllocator.h"
#include "Runtime/Logging/LogSites.h"

using DefaultAllocator = OrvexDefaultAllocator<LowLevelAllocator>;
using ReportString = LabelledString<kMemMemoryProfilerStringTemp>;

// Constant initialization leaves no start-up code that could run later and wipe routes already
// opened by an early first allocation.
constinit std::array<LabelHeapRoutes::Route, kMemLabelCount> LabelHeapRoutes::g_Routes = LabelHeapRoutes::NoRoutes();

namespace
{
constexpr size_t Round16(size_t size)
{
    // Adding 15 and clearing the low four bits rounds up: 17 becomes 32, while 16 becomes 31 and
    // drops back to 16.
    return (size + 15) & ~size_t(15);
}

// The manager and its built-in allocators live in static storage: they exist
// before the first heap allocation and are never destroyed.
constexpr size_t kStaticAreaSize = Round16(sizeof(MemoryManager)) + Round16(sizeof(TLSAllocator<StackAllocator>)) +
                                   4 * Round16(sizeof(DefaultAllocator)) + Round16(sizeof(IphoneNewLabelAllocator));
alignas(16) char s_StaticArea[kStaticAreaSize];
size_t s_StaticAreaUsed = 0;

MemoryManager* s_MemoryManager = nullptr;

// Hands out consecutive slices that are never given back. The area starts on a 16-byte boundary
// and each size is rounded to 16, so every slice is 16-byte aligned.
void* AllocateFromStaticArea(size_t size)
{
    size = Round16(size);
    // The area is sized for exactly the manager, the temporary allocator, four default heaps and
    // the new/delete allocator. Another built-in allocator needs its own term in kStaticAreaSize.
    if (s_StaticAreaUsed + size > kStaticAreaSize)
        return nullptr;
    void* p = s_StaticArea + s_StaticAreaUsed;
    s_StaticAreaUsed += size;
    return p;
}

template <class T>
T* CreateInStaticArea(const char* name)
{
    return new (AllocateFromStaticArea(sizeof(T))) T(name);
}

// A local static is constructed on the first call, so the map is ready even if the manager is
// built while other sources are still running their static initializers.
std::map<MemoryLabel, BaseAllocator*>& CustomAllocatorMap()
{
    static std::map<MemoryLabel, BaseAllocator*> map;
    return map;
}

// Set while this thread writes an out-of-memory report, so a failure inside
// the report itself returns null instead of recursing.
constinit thread_local bool t_WritingReport = false;

void AppendFormat(ReportString& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendFormat(ReportString& text, const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    const int length = vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    // vsnprintf returns the length the whole text would have had, so the count is capped at what
    // the buffer holds: a 1500-character piece adds its first 1023. A negative result means a
    // formatting error and adds nothing.
    if (length > 0)
        text.append(buffer, std::min<size_t>(length, sizeof(buffer) - 1));
}

bool IsValidAlignment(size_t alignment)
{
    if (AllocationTag::IsPowerOfTwo(alignment))
        return true;
    char message[160];
    snprintf(message, sizeof(message), "Invalid allocation alignment %zu: alignments must be powers of two",
             alignment);
    ErrorString(message);
    return false;
}
} // namespace

// Kept out of line so that GetMemoryManager stays a null test and a load. The pointer is set only
// once the constructor has returned, so a call to GetMemoryManager from inside the constructor
// would enter Build again.
__attribute__((noinline, cold)) MemoryManager& MemoryManager::Build()
{
    s_MemoryManager = new (AllocateFromStaticArea(sizeof(MemoryManager))) MemoryManager();
    return *s_MemoryManager;
}

MemoryManager& GetMemoryManager()
{
    if (__builtin_expect(s_MemoryManager == nullptr, 0))
        return MemoryManager::Build();
    return *s_MemoryManager;
}

// Works from general to specific: every label first gets the default or the temporary allocator,
// then single labels are moved to their own. The tables derived from these assignments must come
// last.
MemoryManager::MemoryManager()
    : m_CustomAllocators(&CustomAllocatorMap())
{
    m_TempAllocator = CreateInStaticArea<TLSAllocator<StackAllocator>>("ALLOC_TEMP_THREAD");
    AddAllocator(m_TempAllocator);

    BaseAllocator* defaultAllocator = CreateDefaultHeap("ALLOC_DEFAULT");
    AddAllocator(defaultAllocator);
    for (int label = 0; label < kMemLabelSeperator; ++label)
        m_LabelAllocators[label] = defaultAllocator;
    // Starts at the separator, so label 73 is served by the temporary allocator too, although
    // IsTempLabel excludes it.
    for (int label = kMemLabelSeperator; label < kMemLabelCount; ++label)
        m_LabelAllocators[label] = m_TempAllocator;

    m_NewDeleteAllocator = CreateInStaticArea<IphoneNewLabelAllocator>("IOS new_delete");
    AddAllocator(m_NewDeleteAllocator);
    m_LabelAllocators[kMemNewDelete] = m_NewDeleteAllocator;

    BaseAllocator* gameObjects = CreateDefaultHeap("ALLOC_GAMEOBJECT");
    BaseAllocator* graphics = CreateDefaultHeap("ALLOC_GFX");
    BaseAllocator* profiler = CreateDefaultHeap("ALLOC_PROFILER");
    AddAllocator(gameObjects);
    AddAllocator(graphics);
    AddAllocator(profiler);

    // Only the plain labels move; their Temp twins stay with the temporary allocator.
    for (MemoryLabel label : {kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry,
                              kMemBatchedGeometry, kMemTexture})
        m_LabelAllocators[label] = graphics;
    m_LabelAllocators[kMemBaseObject] = gameObjects;
    for (MemoryLabel label : {kMemProfiler, kMemMemoryProfiler, kMemMemoryProfilerString})
        m_LabelAllocators[label] = profiler;

    // Needs the final label assignments and all four heaps. Labels served by anything else, such
    // as kMemNewDelete and 73 to 146, keep a null entry, which sends their requests to
    // AllocateOther.
    for (int label = 0; label < kMemLabelCount; ++label)
    {
        for (DefaultHeap* heap : m_DefaultHeaps)
        {
            if (m_LabelAllocators[label] == heap)
                m_LabelHeaps[label] = heap;
        }
    }
    OpenLabelHeapRoutes();
}

// Heaps without a per-thread counter slot stay off the routes: the inlined
// path counts in slots only.
void MemoryManager::OpenLabelHeapRoutes()
{
    for (int label = 0; label < kMemLabelCount; ++label)
    {
        DefaultHeap* heap = m_LabelHeaps[label];
        if (!heap || heap->GetCounterSlot() < 0)
            continue;
        // The tag is worked out for one alignment only, which is why AllocateWithLabelAligned
        // tries the routes just for requests with exactly that alignment.
        const uint64_t tagTop =
            DefaultHeapDetail::TagTopFor(LabelHeapRoutes::kAlignment, heap->GetAllocatorIdentifier());
        LabelHeapRoutes::g_Routes[label] = {tagTop, static_cast<uint32_t>(tagTop >> 32),
                                            static_cast<uint32_t>(heap->GetCounterSlot())};
    }
}

// Registers the heap twice: in creation order for the constructor, and by identifier for release.
// The index has one slot per value modulo 32, so heap identifiers must differ there: 3 and 35
// would both claim slot 3, and the later heap would replace the earlier.
MemoryManager::DefaultHeap* MemoryManager::CreateDefaultHeap(const char* name)
{
    DefaultHeap* heap = CreateInStaticArea<DefaultHeap>(name);
    m_DefaultHeaps[m_NumDefaultHeaps++] = heap;
    const uint32_t identifier = static_cast<uint32_t>(heap->GetAllocatorIdentifier()) & 0xFFFF;
    m_HeapsByIdentifier[identifier % kHeapIndexSize] = heap;
    m_HeapIdentifiers[identifier % kHeapIndexSize] = identifier;
    return heap;
}

inline MemoryManager::DefaultHeap* MemoryManager::FindHeapOwning(uint64_t tag, const void* p) const
{
    // The kind was checked by the caller; identity and check word need no
    // load from the heap itself.
    const uint32_t identifier = AllocationTag::OwnerIdentifierOf(tag);
    const uint32_t index = identifier % kHeapIndexSize;
    DefaultHeap* heap = m_HeapsByIdentifier[index];
    // The slot alone proves little, since identifiers 3 and 35 share one, so the full identifier
    // is compared as well. The low 32 bits of the tag must also equal the check word for this
    // pointer. Null sends the caller on to the slower search.
    const bool owned = heap && m_HeapIdentifiers[index] == identifier &&
                       static_cast<uint32_t>(tag) == AllocationTag::CheckWord(p);
    return owned ? heap : nullptr;
}

// Position matters: FindAllocatorContaining asks in this order and the memory overview prints in
// it. The constructor fills six of the 16 slots.
int MemoryManager::AddAllocator(BaseAllocator* allocator)
{
    m_Allocators[m_NumAllocators] = allocator;
    return m_NumAllocators++;
}

BaseAllocator* MemoryManager::GetAllocator(MemoryLabel label)
{
    if (label >= 0 && label < kMemLabelCount)
    {
        BaseAllocator* allocator = m_LabelAllocators[label];
        if (allocator != m_TempAllocator)
            return allocator;
        // Threads without their own stack allocator get temporary memory from
        // the default allocator.
        if (label == kMemDefault || m_TempAllocator->GetReservedSizeTotal() != 0)
            return allocator;
        // The block then comes from the default heap despite its Temp label. Releasing it under
        // that label still works, because the owner is read from the tag.
        return m_LabelAllocators[kMemDefault];
    }
    // Negative labels and the count itself, 147, name no allocator; only values from 148 up are
    // looked up as custom ones.
    if (label <= kMemLabelCount)
        return nullptr;
    auto found = m_CustomAllocators->find(label);
    return found == m_CustomAllocators->end() ? nullptr : found->second;
}

// Asks the registered allocators one by one, then the custom ones. Null means that none claims the
// block; the callers then test for another thread's stack before they fall back to the system
// heap.
BaseAllocator* MemoryManager::FindAllocatorContaining(const void* p)
{
    for (int i = 0; i < m_NumAllocators; ++i)
    {
        if (m_Allocators[i]->Contains(p))
            return m_Allocators[i];
    }
    for (const auto& entry : *m_CustomAllocators)
    {
        if (entry.second->Contains(p))
            return entry.second;
    }
    return nullptr;
}

inline void* MemoryManager::AllocateInline(size_t size, size_t alignment, MemoryLabel label, int options,
                                           const char* file, int line)
{
    // The unsigned cast covers both ends with one comparison: label -1 becomes 4294967295 and
    // fails it like any label from 147 up.
    if (__builtin_expect(static_cast<uint32_t>(label) < kMemLabelCount, 1))
    {
        if (DefaultHeap* heap = m_LabelHeaps[label]; __builtin_expect(heap != nullptr, 1))
        {
            // A null result is not judged here; AllocateOther sorts out whether the request was
            // bad or memory ran out.
            if (void* p = heap->AllocateInline(size, alignment); __builtin_expect(p != nullptr, 1))
                return p;
        }
    }
    return AllocateOther(size, alignment, label, options, file, line);
}

// Everything but a served request to a default heap: other allocators, bad
// requests and the out-of-memory report.
__attribute__((noinline)) void* MemoryManager::AllocateOther(size_t size, size_t alignment, MemoryLabel label, int options, const char* file,
                                   int line)
{
    // These requests return null without an out-of-memory report, whatever the options say; a bad
    // alignment logs its own error.
    if (size == 0 || !IsValidAlignment(alignment))
        return nullptr;
    void* p = nullptr;
    // A valid request for such a label gets here only after its heap has returned null in
    // AllocateInline, so the heap is not asked again and the null goes straight to the report.
    const bool servedByHeap = static_cast<uint32_t>(label) < kMemLabelCount && m_LabelHeaps[label];
    if (!servedByHeap)
    {
        BaseAllocator* allocator = GetAllocator(label);
        p = allocator ? allocator->Allocate(size, alignment) : nullptr;
    }
    if (!p && !(options & kAllocateOptionReturnNullIfOutOfMemory))
        ReportOutOfMemory(size, alignment, label, line, file);
    return p;
}

// Follows the realloc convention: a null block means allocate, size zero means free and return
// null. Otherwise the block is resized by the allocator that holds it, even when the label names a
// different one.
void* MemoryManager::Reallocate(void* p, size_t size, size_t alignment, MemoryLabel label, int options,
                                const char* file, int line)
{
    if (!p)
        return Allocate(size, alignment, label, options, file, line);
    if (size == 0)
    {
        Deallocate(p, label);
        return nullptr;
    }
    if (!IsValidAlignment(alignment))
        return nullptr;

    BaseAllocator* allocator = GetAllocator(label);
    // The label's allocator is the cheap first guess; the full search runs only if it does not
    // hold the block.
    if (!allocator || !allocator->Contains(p))
    {
        allocator = FindAllocatorContaining(p);
        if (!allocator)
        {
            if (StackAllocator::IsStackBlock(p))
                return ReallocateForeignTemp(p, size, alignment, label, options, file, line);
            return std::realloc(p, size);
        }
    }
    void* result = allocator->Reallocate(p, size, alignment);
    if (!result && !(options & kAllocateOptionReturnNullIfOutOfMemory))
        ReportOutOfMemory(size, alignment, label, line, file);
    return result;
}

// Temporary memory of another thread cannot be resized here: its stack
// belongs to that thread. Copy it into a block of this thread's and hand the
// old one back to its owner.
void* MemoryManager::ReallocateForeignTemp(void* p, size_t size, size_t alignment, MemoryLabel label, int options,
                                           const char* file, int line)
{
    // Allocating first leaves the old block untouched if this fails.
    void* moved = Allocate(size, alignment, label, options, file, line);
    if (!moved)
        return nullptr;
    const size_t oldSize = StackAllocator::SizeOfBlock(p);
    // Copies the smaller size: growing from 100 to 200 bytes copies 100, shrinking from 200 to 50
    // copies 50. It must precede the release, after which the owner may reuse the memory.
    std::memcpy(moved, p, std::min(oldSize, size));
    StackAllocator::ReleaseFromOtherThread(p);
    return moved;
}

inline void MemoryManager::DeallocateInline(void* p, MemoryLabel label)
{
    // A block carries its owner in its tag, so the label only matters for
    // blocks of the temporary allocators.
    if (AllocationTag::IsProbeable(p))
    {
        // The tag is read only for pointers that pass the IsProbeable test.
        const uint64_t tag = AllocationTag::Read(p);
        const AllocationTag::Kind kind = AllocationTag::KindOf(tag);
        // The kind only selects which check to make. If the matching owner check then fails,
        // control leaves the chain and the block goes to DeallocateOther.
        if (kind == AllocationTag::kKindDefault)
        {
            if (DefaultHeap* heap = FindHeapOwning(tag, p))
            {
                heap->DeallocateInline(p);
                return;
            }
        }
        else if (kind == AllocationTag::kKindNewDelete && m_NewDeleteAllocator->OwnsTag(tag, p))
        {
            m_NewDeleteAllocator->Deallocate(p);
            return;
        }
        else if (kind == AllocationTag::kKindBatch && BatchArena::IsArenaBlock(tag, p))
        {
            BatchArena::Release(p);
            return;
        }
    }
    // Releasing null does nothing.
    if (p)
        DeallocateOther(p, label);
}

__attribute__((noinline)) void MemoryManager::DeallocateOther(void* p, MemoryLabel label)
{
    BaseAllocator* allocator = GetAllocator(label);
    if (!allocator || !allocator->Contains(p))
        allocator = FindAllocatorContaining(p);
    if (allocator)
    {
        allocator->Deallocate(p);
        return;
    }
    // Temporary memory of another thread goes back to its owner; handing it
    // to the system heap would corrupt it.
    if (StackAllocator::IsStackBlock(p))
    {
        StackAllocator::ReleaseFromOtherThread(p);
        return;
    }
    // Reached only when no allocator claims the block and it is not stack memory, so it is taken
    // for a plain system heap block.
    std::free(p);
}

void* MemoryManager::Allocate(size_t size, size_t alignment, MemoryLabel label, int options, const char* file,
                              int line)
{
    return AllocateInline(size, alignment, label, options, file, line);
}

void MemoryManager::Deallocate(void* p, MemoryLabel label)
{
    DeallocateInline(p, label);
}

void MemoryManager::ThreadInitialize(size_t stackSize)
{
    // A repeated call keeps the existing stack and ignores the new size.
    if (m_TempAllocator->GetCurrentAllocator())
        return;
    m_TempAllocator->SetCurrentAllocator(new StackAllocator(stackSize, "ALLOC_TEMP_THREAD"));
}

void MemoryManager::ThreadCleanup()
{
    StackAllocator* allocator = m_TempAllocator->GetCurrentAllocator();
    // Cleared before the delete, so that nothing the delete runs can find the dying stack as the
    // thread's current one. On a thread without a stack the delete gets null and does nothing.
    m_TempAllocator->SetCurrentAllocator(nullptr);
    delete allocator;
}

void MemoryManager::LogMemoryOverview(std::string& text, MemoryLabel label)
{
    ReportString overview;
    AppendFormat(overview, "Memory overview\n\n");
    // May be null, which matches no registered allocator; the overview then has no size-class
    // table.
    BaseAllocator* labelAllocator = GetAllocator(label);
    for (int i = 0; i < m_NumAllocators; ++i)
    {
        BaseAllocator* allocator = m_Allocators[i];
        AppendFormat(overview, "\n[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator->GetName(),
                     allocator->GetAllocatedMemorySize(), allocator->GetPeakAllocatedMemorySize(),
                     allocator->GetReservedSizeTotal());
        if (allocator != labelAllocator)
            continue;
        constexpr int kSizeClasses = 30;
        int used[kSizeClasses] = {};
        int free[kSizeClasses] = {};
        allocator->GetUsedBlockCounts(used, kSizeClasses);
        allocator->GetFreeBlockCounts(free, kSizeClasses);
        AppendFormat(overview, "%-15s|%10s|%10s|\n", "Size", "Num Used", "Num Free");
        for (int sizeClass = 0; sizeClass < kSizeClasses - 1; ++sizeClass)
        {
            if (used[sizeClass] == 0 && free[sizeClass] == 0)
                continue;
            // Class n is printed as the range from 2^n to 2^(n+1) - 1, so class 4 reads 16-31.
            AppendFormat(overview, "%7u-%-7u|%10u|%10u|\n", 1u << sizeClass, (1u << (sizeClass + 1)) - 1,
                         static_cast<unsigned>(used[sizeClass]), static_cast<unsigned>(free[sizeClass]));
        }
    }
    text.append(overview.data(), overview.size());
}

// Tries the full report first and falls back to fixed lines if building it throws bad_alloc. A
// nested failure on the same thread returns at once.
void MemoryManager::ReportOutOfMemory(size_t size, size_t alignment, MemoryLabel label, int line, const char* file)
{
    if (t_WritingReport)
        return;
    t_WritingReport = true;
    try
    {
        ReportString text;
        // Reserving up front spares the appends from regrowing the text while memory is short, as
        // long as it fits.
        text.reserve(30720);
        AppendFormat(text, "Could not allocate memory: System out of memory!\n");
        AppendFormat(text, "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n", size,
                     static_cast<int>(alignment), GetMemoryLabelName(label));
        AppendFormat(text, "Allocation happend at: Line:%d in %s\n", line, file ? file : "");
        std::string overview;
        LogMemoryOverview(overview, label);
        text.append(overview.data(), overview.size());
        // The text goes in as an argument, not as the format, so a percent sign in a file or
        // allocator name is printed as it is.
        PrintConsole("%s", text.c_str());
        ORVEX_LOG_SITE(kMemoryManagerAllocationFailed, text.c_str(), kLogModeAllocatorFailure, 0);
    }
    catch (const std::bad_alloc&)
    {
        // No memory left even for the report: the fixed lines still reach the console.
        PrintConsole("Could not allocate memory: System out of memory!\n"
                     "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n"
                     "Allocation happend at: Line:%d in %s\n",
                     size, static_cast<int>(alignment), GetMemoryLabelName(label), line, file ? file : "");
    }
    // Runs after the full report and after the short one; otherwise this thread would stay silent
    // about later failures.
    t_WritingReport = false;
}

void* AllocateWithLabelFullPath(size_t size, size_t alignment, MemoryLabel label, int options, const char* file,
                                int line)
{
    // The first request of the process builds the manager here. As a friend, this function uses
    // the inline path without the extra call through Allocate.
    return GetMemoryManager().AllocateInline(size, alignment, label, options, file, line);
}

void* ReallocateWithLabel(void* p, size_t size, size_t alignment, MemoryLabel label, int options, const char* file,
                          int line)
{
    return GetMemoryManager().Reallocate(p, size, alignment, label, options, file, line);
}

void FreeWithLabelFullPath(void* p, MemoryLabel label)
{
    // Accepts blocks of any allocator, since the owner is determined afresh from the block.
    GetMemoryManager().DeallocateInline(p, label);
}
