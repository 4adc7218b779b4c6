#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/BatchArena.h"
#include "Runtime/Allocator/MemoryManager.h"

namespace
{
BaseAllocator& DefaultAllocator()
{
    MemoryManager& manager = GetMemoryManager();
    for (int i = 0; i < manager.GetAllocatorCount(); ++i)
    {
        if (std::string(manager.GetAllocatorAt(i)->GetName()) == "ALLOC_DEFAULT")
            return *manager.GetAllocatorAt(i);
    }
    ADD_FAILURE() << "no ALLOC_DEFAULT";
    return *manager.GetAllocatorAt(0);
}

struct Totals
{
    size_t bytes;
    int blocks;
    bool operator==(const Totals&) const = default;
};

Totals TotalsOf(BaseAllocator& allocator)
{
    return {allocator.GetAllocatedMemorySize(), allocator.GetNumberOfAllocations()};
}
} // namespace

TEST(BatchArenaTest, BlocksShareChunksAndTheChunksGoWithTheirLastBlock)
{
    if (!BatchArena::kEnabled)
        GTEST_SKIP() << "the arena hands out nothing under the address sanitizer";
    BaseAllocator& heap = DefaultAllocator();
    const Totals before = TotalsOf(heap);
    constexpr int kCount = 1000;
    constexpr size_t kSize = 100;
    std::vector<uint8_t*> blocks;
    {
        BatchArena arena(kMemDefault);
        BatchArena::Scope scope(arena);
        for (int i = 0; i < kCount; ++i)
        {
            auto* block = static_cast<uint8_t*>(AllocateObjectMemory(kSize, kMemDefault, __FILE__, __LINE__));
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
            std::memset(block, i & 0xFF, kSize);
            blocks.push_back(block);
        }
        // 112 bytes a block with its header, in chunks of 32 KB.
        const int chunks = heap.GetNumberOfAllocations() - before.blocks;
        EXPECT_GE(chunks, 3);
        EXPECT_LE(chunks, 4);
        // Released while the arena still fills its last chunk.
        for (int i = 0; i < kCount; i += 2)
            FreeWithLabel(blocks[i], kMemDefault);
    }
    for (int i = 1; i < kCount; i += 2)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(std::all_of(blocks[i], blocks[i] + kSize, [i](uint8_t b) { return b == (i & 0xFF); }))
            << "no block overlaps another";
    }
    // The rest on another thread, under another label: the tag finds them.
    std::thread releaser([&] {
        for (int i = 1; i < kCount; i += 2)
            FreeWithLabel(blocks[i], kMemSTL);
    });
    releaser.join();
    EXPECT_EQ(TotalsOf(heap), before);
}

TEST(BatchArenaTest, AChunkEmptiedWhileFilledStaysUntilTheArenaIsDone)
{
    if (!BatchArena::kEnabled)
        GTEST_SKIP() << "the arena hands out nothing under the address sanitizer";
    BaseAllocator& heap = DefaultAllocator();
    const Totals before = TotalsOf(heap);
    {
        BatchArena arena(kMemDefault);
        BatchArena::Scope scope(arena);
        void* first = AllocateObjectMemory(64, kMemDefault, __FILE__, __LINE__);
        FreeWithLabel(first, kMemDefault);
        EXPECT_EQ(heap.GetNumberOfAllocations(), before.blocks + 1) << "the chunk outlives its only block";
        void* second = AllocateObjectMemory(64, kMemDefault, __FILE__, __LINE__);
        EXPECT_EQ(static_cast<char*>(second) - static_cast<char*>(first), 80) << "carved from the same chunk";
        FreeWithLabel(second, kMemDefault);
    }
    EXPECT_EQ(TotalsOf(heap), before);
}

TEST(BatchArenaTest, RequestsItDoesNotSuitComeFromTheHeap)
{
    BaseAllocator& heap = DefaultAllocator();
    const struct
    {
        const char* what;
        size_t size;
        MemoryLabel label;
        bool installed;
    } cases[] = {
        {"no arena installed", 100, kMemDefault, false},
        {"another label", 100, kMemSTL, true},
        {"too large", BatchArena::kLargestRequest + 1, kMemDefault, true},
    };
    BatchArena arena(kMemDefault);
    EXPECT_EQ(arena.Allocate(0, kMemDefault), nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const int before = heap.GetNumberOfAllocations();
        void* block = nullptr;
        if (c.installed)
        {
            EXPECT_EQ(arena.Allocate(c.size, c.label), nullptr);
            BatchArena::Scope scope(arena);
            block = AllocateObjectMemory(c.size, c.label, __FILE__, __LINE__);
        }
        else
        {
            block = AllocateObjectMemory(c.size, c.label, __FILE__, __LINE__);
        }
        ASSERT_NE(block, nullptr);
        if (c.label == kMemDefault)
            EXPECT_EQ(heap.GetNumberOfAllocations(), before + 1) << "a heap block of its own";
        FreeWithLabel(block, c.label);
        EXPECT_EQ(heap.GetNumberOfAllocations(), before);
    }
    EXPECT_EQ(BatchArena::Current(), nullptr) << "the scopes are gone";
}
