#include "Runtime/Allocator/BatchArena.h"

#include <new>

#include "Runtime/Allocator/AllocationTag.h"

constinit thread_local BatchArena* BatchArena::t_Current = nullptr;

namespace
{
// A block's header: the chunk it was carved from, then its tag.
struct BlockHeader
{
    void* chunk;
    uint64_t tag;
};
static_assert(sizeof(BlockHeader) == 16);
} // namespace

BatchArena::~BatchArena()
{
    CloseChunk();
}

void* BatchArena::AllocateSlow(size_t size, MemoryLabel label)
{
    if (!kEnabled || label != m_Label || size - 1 >= kLargestRequest)
        return nullptr;
    CloseChunk();
    void* memory = AllocateWithLabelAligned(kChunkSize, 16, m_Label, kAllocateOptionReturnNullIfOutOfMemory,
                                            "Runtime/Allocator/BatchArena", __LINE__);
    if (!memory)
        return nullptr;
    m_Chunk = new (memory) Chunk{{kOpenBias}, m_Label};
    m_Next = static_cast<char*>(memory) + kChunkHeaderSize;
    m_End = static_cast<char*>(memory) + kChunkSize;
    return Carve(kHeaderSize + ((size + 15) & ~size_t(15)));
}

void* BatchArena::Carve(size_t blockSize)
{
    auto* header = reinterpret_cast<BlockHeader*>(m_Next);
    void* user = m_Next + kHeaderSize;
    m_Next += blockSize;
    ++m_Carved;
    // The objects after this one will be written into the next lines of the
    // chunk soon: they are fetched for writing ahead of their constructors.
    __builtin_prefetch(m_Next + kPrefetchDistance, 1);
    header->chunk = m_Chunk;
    header->tag = AllocationTag::Make(AllocationTag::kKindBatch, 4, 0, user);
    return user;
}

void BatchArena::CloseChunk()
{
    if (!m_Chunk)
        return;
    // The open bias goes; the blocks carved come in its place.
    ReleaseChunkReference(m_Chunk, kOpenBias - m_Carved);
    m_Chunk = nullptr;
    m_Next = m_End = nullptr;
    m_Carved = 0;
}

void BatchArena::ReleaseChunkReference(Chunk* chunk, int64_t count)
{
    if (chunk->live.fetch_sub(count, std::memory_order_acq_rel) != count)
        return;
    const MemoryLabel label = chunk->label;
    chunk->~Chunk();
    FreeWithLabel(chunk, label);
}

bool BatchArena::IsArenaBlock(uint64_t tag, const void* p)
{
    return AllocationTag::IsOwnedBy(tag, AllocationTag::kKindBatch, 0, p);
}

void BatchArena::Release(void* p)
{
    auto* header = reinterpret_cast<BlockHeader*>(static_cast<char*>(p) - kHeaderSize);
    Chunk* chunk = static_cast<Chunk*>(header->chunk);
    // A stale pointer released twice no longer passes for a block.
    header->tag = 0;
    ReleaseChunkReference(chunk, 1);
}

BatchArena::Scope::Scope(BatchArena& arena) : m_Outer(t_Current)
{
    t_Current = &arena;
}

BatchArena::Scope::~Scope()
{
    t_Current = m_Outer;
}
