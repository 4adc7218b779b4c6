#pragma once
// Memory for the many small objects of one batch (the objects of a file that
// is loaded whole), carved one after another from large chunks: a block costs
// a few additions instead of a trip through the system heap, and the objects
// lie in memory in the order they were read, which is the order the passes
// after the load walk them.
//
// Every block is released on its own, by FreeWithLabel under any label, on
// any thread: its tag names this kind of block and its header the chunk. A
// chunk goes back to its label's heap once the arena has stopped filling it
// and its last block is released, so an object that outlives its batch keeps
// at most its chunk alive.
//
// Blocks are never reallocated: they hold objects. Only the thread that
// installed the arena takes blocks from it. Under the
// address sanitizer the arena hands out nothing: shared chunks would hide
// use-after-free reports.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Allocator/MemoryManager.h"

class BatchArena
{
public:
    static constexpr size_t kChunkSize = 32 * 1024;
    // Larger requests are left to the heap: they would waste too much of a chunk.
    static constexpr size_t kLargestRequest = 1024;
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kEnabled = false;
#else
    static constexpr bool kEnabled = true;
#endif

    explicit BatchArena(MemoryLabel label) : m_Label(label) {}
    // Stops filling the current chunk; blocks already handed out stay valid.
    ~BatchArena();
    BatchArena(const BatchArena&) = delete;
    BatchArena& operator=(const BatchArena&) = delete;

    // A block of 16-byte alignment; null when the request does not suit the
    // arena (another label, too large, no chunk to be had): the caller then
    // allocates as usual.
    void* Allocate(size_t size, MemoryLabel label)
    {
        const size_t blockSize = kHeaderSize + ((size + 15) & ~size_t(15));
        if (label != m_Label || size - 1 >= kLargestRequest ||
            static_cast<size_t>(m_End - m_Next) < blockSize)
            return AllocateSlow(size, label);
        return Carve(blockSize);
    }

    // Whether a block the engine handed out is one of an arena; the release
    // path asks before Release.
    static bool IsArenaBlock(uint64_t tag, const void* p);
    static void Release(void* p);

    // The arena the calling thread's object factories take memory from,
    // installed for the lifetime of the scope; scopes nest.
    class Scope
    {
    public:
        explicit Scope(BatchArena& arena);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        BatchArena* m_Outer;
    };
    static BatchArena* Current() { return t_Current; }

private:
    struct Chunk
    {
        // Blocks not released yet, plus kOpenBias while the arena fills it.
        std::atomic<int64_t> live;
        MemoryLabel label;
    };
    static constexpr size_t kHeaderSize = 16;
    static constexpr size_t kChunkHeaderSize = 16;
    static constexpr int64_t kOpenBias = int64_t(1) << 40;
    static constexpr size_t kPrefetchDistance = 512;
    static_assert(sizeof(Chunk) <= kChunkHeaderSize);

    void* AllocateSlow(size_t size, MemoryLabel label);
    void* Carve(size_t blockSize);
    void CloseChunk();
    static void ReleaseChunkReference(Chunk* chunk, int64_t count);

    MemoryLabel m_Label;
    Chunk* m_Chunk = nullptr;
    char* m_Next = nullptr;
    char* m_End = nullptr;
    // Blocks carved from the current chunk, added to its count when it closes.
    int64_t m_Carved = 0;

    // Constant-initialised, so that reading it costs no initialisation check.
    static constinit thread_local BatchArena* t_Current __attribute__((tls_model("local-exec")));
};

// The allocation of an object's memory: from the thread's batch arena while
// one is installed, else from the label's heap.
inline void* AllocateObjectMemory(size_t size, MemoryLabel label, const char* file, int line)
{
    if (BatchArena* arena = BatchArena::Current(); __builtin_expect(arena != nullptr, 0))
    {
        if (void* p = arena->Allocate(size, label))
            return p;
    }
    return AllocateWithLabel(size, label, file, line);
}
