/*
 * Hands out memory by moving a top pointer through one block, with a header in front of each
 * allocation that links to the one below. Allocate places the next allocation above m_LastAlloc,
 * or in a labelled heap block when room is short; Deallocate flags the header, and PopReleased
 * takes flagged allocations off the top. Other threads push blocks onto an atomic list through
 * ReleaseFromOtherThread, and the owner drains it when it next allocates, reallocates or
 * deallocates. A list of live stacks, under one mutex, tells those threads whether the owner still
 * exists.
 */
#include "Runtime/Allocator/StackAllocator.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>

#include "Runtime/Allocator/AllocationTag.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogSites.h"

namespace
{
// Every allocation is at least pointer aligned, so a released block can hold
// the link of the remote release list.
constexpr size_t kMinStackAlignment = sizeof(void*);
constexpr size_t kHeaderSize = sizeof(StackAllocator::Header);

std::mutex& LiveStacksMutex()
{
    static std::mutex mutex;
    return mutex;
}
StackAllocator* s_LiveStacks = nullptr;

StackAllocator::Header* HeaderOf(const void* p)
{
    return reinterpret_cast<StackAllocator::Header*>(const_cast<char*>(static_cast<const char*>(p)) - kHeaderSize);
}

size_t SizeOf(const void* p)
{
    return HeaderOf(p)->sizeAndDeleted >> 1;
}

bool IsReleased(const void* p)
{
    return (HeaderOf(p)->sizeAndDeleted & 1) != 0;
}

// Distance from the start of a region to the user pointer: the header size rounded up, so that an
// aligned region gives an aligned user pointer. With 8-byte pointers the header has 40 bytes,
// which makes 40 at alignment 8, 48 at 16 and 64 at 64.
size_t HeaderRoom(size_t alignment)
{
    return (alignment + kHeaderSize - 1) & ~(alignment - 1);
}

char* AlignUp(char* p, size_t alignment)
{
    const uintptr_t value = reinterpret_cast<uintptr_t>(p);
    return p + (((value + alignment - 1) & ~(alignment - 1)) - value);
}

// Fails instead of wrapping when size is near SIZE_MAX. Otherwise 100 bytes at alignment 16 need
// 100 + 48 and round up to 160. A single byte at alignment 8 becomes 48, which leaves 8 bytes
// behind the header for the remote release link.
bool TotalFor(size_t size, size_t alignment, size_t& total)
{
    const size_t room = HeaderRoom(alignment);
    if (size > SIZE_MAX - room - alignment)
        return false;
    total = (size + room + alignment - 1) & ~(alignment - 1);
    return true;
}
} // namespace

StackAllocator::StackAllocator(size_t blockSize, const char* name)
    : BaseAllocator(name)
    , m_Block(static_cast<char*>(LowLevelAllocator::Malloc(blockSize)))
    , m_BlockSize(m_Block ? blockSize : 0)
{
    // If the block could not be obtained the size is 0; InBlock is then false for every pointer
    // and Allocate sends all requests to overflow.
    m_ReservedBytes = m_BlockSize;
    std::lock_guard<std::mutex> lock(LiveStacksMutex());
    m_NextLive = s_LiveStacks;
    if (s_LiveStacks)
        s_LiveStacks->m_PreviousLive = this;
    s_LiveStacks = this;
}

StackAllocator::~StackAllocator()
{
    {
        std::lock_guard<std::mutex> lock(LiveStacksMutex());
        if (m_PreviousLive)
            m_PreviousLive->m_NextLive = m_NextLive;
        else
            s_LiveStacks = m_NextLive;
        if (m_NextLive)
            m_NextLive->m_PreviousLive = m_PreviousLive;
    }
    // Nobody can queue releases any more; whatever is still allocated dies
    // with the thread, but overflow blocks are returned to the heap.
    for (void* p = m_LastAlloc; p; p = HeaderOf(p)->previous)
    {
        if (!InBlock(p))
            FreeWithLabel(HeaderOf(p)->rawRegion, kMemTempOverflow);
    }
    LowLevelAllocator::Free(m_Block);
}

bool StackAllocator::InBlock(const void* p) const
{
    const char* c = static_cast<const char*>(p);
    return c >= m_Block && c < m_Block + m_BlockSize;
}

// With an overflow allocation on top this points behind that heap block, outside m_Block, so later
// requests overflow too until it is popped.
void* StackAllocator::TopOfStack() const
{
    if (!m_LastAlloc)
        return m_Block;
    return static_cast<char*>(m_LastAlloc) + SizeOf(m_LastAlloc);
}

void StackAllocator::ReclaimRemoteReleases()
{
    // Cheap exit for an empty list. A push missed by this relaxed load is picked up on a later
    // call.
    if (!m_RemoteReleases.load(std::memory_order_relaxed))
        return;
    void* p = m_RemoteReleases.exchange(nullptr, std::memory_order_acquire);
    while (p)
    {
        // The link is copied out before Deallocate, which may pop the block and return an overflow
        // region to the heap.
        void* next;
        std::memcpy(&next, p, sizeof(next));
        Deallocate(p);
        p = next;
    }
}

void* StackAllocator::Allocate(size_t size, size_t alignment)
{
    ReclaimRemoteReleases();
    alignment = std::max(alignment, kMinStackAlignment);
    size_t total;
    if (size == 0 || !AllocationTag::IsPowerOfTwo(alignment) || !TotalFor(size, alignment, total))
        return nullptr;

    char* alignedTop = AlignUp(static_cast<char*>(TopOfStack()), alignment);
    char* blockEnd = m_Block + m_BlockSize;
    char* raw;
    // The comparison is strict: a request that would fill the block to its last byte goes to
    // overflow, so in-block allocations end below blockEnd.
    if (InBlock(alignedTop) && total < static_cast<size_t>(blockEnd - alignedTop))
    {
        raw = alignedTop;
    }
    else
    {
        raw = static_cast<char*>(AllocateWithLabelAligned(total, alignment, kMemTempOverflow, 0,
                                                          "Runtime/Allocator/StackAllocator", 54));
        if (!raw)
            return nullptr;
    }

    char* user = raw + HeaderRoom(alignment);
    Header* header = HeaderOf(user);
    header->sizeAndDeleted = size << 1;
    header->previous = m_LastAlloc;
    header->rawRegion = raw;
    header->owner = this;
    header->tag = AllocationTag::Make(AllocationTag::kKindStack, std::countr_zero(alignment),
                                      m_AllocatorIdentifier, user);
    m_LastAlloc = user;
    RegisterAllocationData(size, kHeaderSize);
    return user;
}

// Takes off only the run of flagged allocations at the top. With A, B and C allocated in that
// order, releasing B leaves it in place; releasing C then pops C and B and stops at A.
void StackAllocator::PopReleased()
{
    while (m_LastAlloc && IsReleased(m_LastAlloc))
    {
        void* p = m_LastAlloc;
        Header* header = HeaderOf(p);
        m_LastAlloc = header->previous;
        header->tag = 0;
        if (!InBlock(p))
            FreeWithLabel(header->rawRegion, kMemTempOverflow);
    }
}

void StackAllocator::Deallocate(void* p)
{
    if (!p)
        return;
    ReclaimRemoteReleases();
    Header* header = HeaderOf(p);
    if (!IsReleased(p))
    {
        RegisterDeallocationData(SizeOf(p), kHeaderSize);
        header->sizeAndDeleted |= 1;
    }
    // Out-of-order releases stay flagged in the stack until everything above
    // them is gone.
    if (p == m_LastAlloc)
        PopReleased();
}

void* StackAllocator::Reallocate(void* p, size_t size, size_t alignment)
{
    if (!p)
        return Allocate(size, alignment);
    ReclaimRemoteReleases();
    alignment = std::max(alignment, kMinStackAlignment);
    // Null here leaves p allocated and unchanged; a size of 0 does not release it.
    if (size == 0 || !AllocationTag::IsPowerOfTwo(alignment))
        return nullptr;

    const size_t oldSize = SizeOf(p);
    char* blockEnd = m_Block + m_BlockSize;
    if (p == m_LastAlloc && InBlock(p) && (reinterpret_cast<uintptr_t>(p) & (alignment - 1)) == 0)
    {
        // Only the newest allocation has free room above it. With p at offset 960 of an aligned
        // 4096-byte block and 100 bytes in use, the top rounds from 1060 to 1072 at alignment 16,
        // so 3024 bytes remain and sizes below 3124 stay in place.
        char* alignedTop = AlignUp(static_cast<char*>(p) + oldSize, alignment);
        const size_t roomAbove = alignedTop < blockEnd ? static_cast<size_t>(blockEnd - alignedTop) : 0;
        if (oldSize + roomAbove > size)
        {
            HeaderOf(p)->sizeAndDeleted = size << 1;
            RegisterDeallocationData(oldSize, kHeaderSize);
            RegisterAllocationData(size, kHeaderSize);
            return p;
        }
    }
    if (InBlock(p))
    {
        // The copy lands above p, so the Deallocate below only flags p; its space comes back after
        // the copy has been popped.
        void* moved = Allocate(size, alignment);
        if (!moved)
            return nullptr;
        std::memcpy(moved, p, std::min(oldSize, size));
        Deallocate(p);
        return moved;
    }
    return ReallocateOverflow(p, size, alignment);
}

void* StackAllocator::ReallocateOverflow(void* p, size_t size, size_t alignment)
{
    // The old header is read out first, as the region may have moved once the heap call returns.
    Header* old = HeaderOf(p);
    const size_t oldSize = SizeOf(p);
    const size_t oldRoom = static_cast<char*>(p) - static_cast<char*>(old->rawRegion);
    void* previous = old->previous;
    size_t total;
    if (!TotalFor(size, alignment, total))
        return nullptr;
    char* raw = static_cast<char*>(ReallocateWithLabel(old->rawRegion, total, alignment, kMemTempOverflow, 0,
                                                       "Runtime/Allocator/StackAllocator", 98));
    if (!raw)
        return nullptr;

    const size_t room = HeaderRoom(alignment);
    if (room != oldRoom)
        std::memmove(raw + room, raw + oldRoom, std::min(oldSize, size));
    char* user = raw + room;
    Header* header = HeaderOf(user);
    header->sizeAndDeleted = size << 1;
    header->previous = previous;
    header->rawRegion = raw;
    header->owner = this;
    header->tag = AllocationTag::Make(AllocationTag::kKindStack, std::countr_zero(alignment),
                                      m_AllocatorIdentifier, user);

    if (m_LastAlloc == p)
    {
        m_LastAlloc = user;
    }
    else
    {
        // Relink the overflow allocation that sits directly above the moved one.
        bool relinked = false;
        // Overflow allocations sit together at the top of the stack, so the search can stop at the
        // first one inside the block.
        for (void* above = m_LastAlloc; above && !InBlock(above); above = HeaderOf(above)->previous)
        {
            if (HeaderOf(above)->previous == p)
            {
                HeaderOf(above)->previous = user;
                relinked = true;
                break;
            }
        }
        if (!relinked)
            ORVEX_LOG_SITE(kStackAllocatorLostAllocation, "Allocation no found in temp allocation list",
                           kLogModeAllocatorFailure, 0);
    }
    RegisterDeallocationData(oldSize, kHeaderSize);
    RegisterAllocationData(size, kHeaderSize);
    return user;
}

bool StackAllocator::Contains(const void* p) const
{
    if (!m_LastAlloc || !p)
        return false;
    if (InBlock(p))
        return true;
    // An overflow allocation of this stack: identifiers wrap after 65536
    // threads, so the header's owner decides.
    return AllocationTag::IsProbeable(p) &&
           AllocationTag::IsOwnedBy(AllocationTag::Read(p), AllocationTag::kKindStack, m_AllocatorIdentifier, p) &&
           HeaderOf(p)->owner == this;
}

size_t StackAllocator::GetPtrSize(const void* p) const
{
    return SizeOf(p);
}

size_t StackAllocator::SizeOfBlock(const void* p)
{
    return SizeOf(p);
}

bool StackAllocator::IsStackBlock(const void* p)
{
    return AllocationTag::IsProbeable(p) && AllocationTag::KindOf(AllocationTag::Read(p)) == AllocationTag::kKindStack;
}

bool StackAllocator::ReleaseFromOtherThread(void* p)
{
    if (!IsStackBlock(p))
        return false;
    // Held until the push is done. The destructor needs the same mutex to unlink, so an owner
    // found in the list cannot go away in between.
    std::lock_guard<std::mutex> lock(LiveStacksMutex());
    StackAllocator* owner = HeaderOf(p)->owner;
    StackAllocator* live = s_LiveStacks;
    // The owner taken from the header is only compared here; it is dereferenced after it has
    // turned up among the live stacks.
    while (live && live != owner)
        live = live->m_NextLive;
    if (!live || !AllocationTag::IsOwnedBy(AllocationTag::Read(p), AllocationTag::kKindStack,
                                           owner->m_AllocatorIdentifier, p))
        return false;
    void* head = owner->m_RemoteReleases.load(std::memory_order_relaxed);
    do
    {
        // A failed exchange reloads head, so the link is rewritten on each try. The release order
        // makes it visible to the owner's acquiring exchange.
        std::memcpy(p, &head, sizeof(head));
    } while (!owner->m_RemoteReleases.compare_exchange_weak(head, p, std::memory_order_release,
                                                           std::memory_order_relaxed));
    return true;
}
