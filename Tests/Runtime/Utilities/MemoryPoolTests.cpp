/*
 * Exercises a fixed-size block pool through its public calls: how block size and bubble size set
 * the number of blocks, how the pool grows, in which order freed blocks return, and how it refuses
 * a request it cannot serve. Each test builds its own pool, so the tests share nothing but the
 * allocator's byte counter, which the growth test reads before and after. Refusals are checked
 * twice, by the null result and by the exact console text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/MemoryPool.h"
#include "Tests/Runtime/Utilities/UtilitiesTestSupport.h"

namespace
{
// The counter belongs to the allocator behind kMemPoolAlloc and not to one pool, so a test
// compares it with an earlier reading, never with a fixed number.
size_t PoolBytesInUse()
{
    return GetMemoryManager().GetAllocator(kMemPoolAlloc)->GetAllocatedMemorySize();
}
} // namespace

TEST(MemoryPoolTest, SmallBlocksAreRaisedToHoldTheFreeListLink)
{
    // A free block holds the link to the next one inside itself, so 2 bytes are raised to the size
    // of a pointer. With 8-byte pointers the 64-byte bubble then gives 64 / 8 = 8 blocks, not 32.
    MemoryPool pool(false, "test", 2, 64);
    EXPECT_EQ(pool.GetBlockSize(), static_cast<int>(sizeof(void*)));
    EXPECT_EQ(pool.GetBlocksPerBubble(), 64 / static_cast<int>(sizeof(void*)));
    EXPECT_EQ(pool.GetBubbleCount(), 0u) << "no bubble before the first allocation";
    EXPECT_NE(pool.Allocate(2), nullptr);
    EXPECT_NE(pool.Allocate(sizeof(void*)), nullptr);
}

TEST(MemoryPoolTest, OversizedRequestIsRefusedWithTheMessage)
{
    MemoryPool pool(false, "test", 16, 256);
    void* block = nullptr;
    // One byte over the block size is enough for a refusal, and it comes before a bubble is made,
    // as the count of 0 below shows.
    const std::string out = CaptureConsole([&] { block = pool.Allocate(17); });
    EXPECT_EQ(block, nullptr);
    EXPECT_NE(out.find("requested larger amount than block size! requested: 17, blocksize: 16"), std::string::npos)
        << out;
    EXPECT_NE(out.find("(Filename: Runtime/Utilities/MemoryPool Line: 123)"), std::string::npos) << out;
    EXPECT_EQ(pool.GetBubbleCount(), 0u);
}

TEST(MemoryPoolTest, GrowsByBubblesOfBlocksInAddressOrder)
{
    const size_t before = PoolBytesInUse();
    {
        // The inner scope destroys the pool before the counter is read for the last time.
        MemoryPool pool(false, "test", 20, 100);
        ASSERT_EQ(pool.GetBlocksPerBubble(), 5);
        std::vector<char*> blocks;
        for (int i = 0; i < 5; ++i)
            blocks.push_back(static_cast<char*>(pool.Allocate()));
        EXPECT_EQ(pool.GetBubbleCount(), 1u);
        // 100 / 20 gives 5 blocks, at offsets 0, 20, 40, 60 and 80 of the one bubble.
        for (int i = 1; i < 5; ++i)
            EXPECT_EQ(blocks[i], blocks[i - 1] + 20) << "block " << i;
        EXPECT_GE(PoolBytesInUse(), before + 100);

        // Blocks are usable to their last byte without disturbing the others.
        for (int i = 0; i < 5; ++i)
            std::memset(blocks[i], 0xA0 + i, 20);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(static_cast<unsigned char>(blocks[i][19]), 0xA0 + i);

        char* sixth = static_cast<char*>(pool.Allocate());
        EXPECT_EQ(pool.GetBubbleCount(), 2u);
        EXPECT_TRUE(sixth < blocks[0] || sixth >= blocks[0] + 100) << "a new bubble";
    }
    EXPECT_EQ(PoolBytesInUse(), before) << "every bubble is freed with the pool";
}

TEST(MemoryPoolTest, FreedBlocksAreReusedBeforeTheFreshOnesAndNullIsIgnored)
{
    MemoryPool pool(false, "test", 32, 32 * 4);
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    void* c = pool.Allocate();
    // Freed blocks return last in, first out: b comes back at once, and a then c come back as c
    // then a. The null must not enter that list, or the next call could not give b.
    pool.Deallocate(b);
    pool.Deallocate(nullptr);
    EXPECT_EQ(pool.Allocate(), b);
    pool.Deallocate(a);
    pool.Deallocate(c);
    EXPECT_EQ(pool.Allocate(), c);
    EXPECT_EQ(pool.Allocate(), a);

    std::set<void*> distinct{a, b, c};
    // Three blocks are out and nine follow: 12 blocks at 4 per bubble fill exactly 3 bubbles.
    for (int i = 0; i < 9; ++i)
        distinct.insert(pool.Allocate());
    EXPECT_EQ(distinct.size(), 12u) << "no block handed out twice";
    EXPECT_EQ(pool.GetBubbleCount(), 3u);
}

TEST(MemoryPoolTest, ABubbleTooSmallForOneBlockIsOutOfMemory)
{
    MemoryPool pool(false, "test", 64, 32);
    // A non-null start value proves that the null checked below came from Allocate. The pool has
    // 32 / 64 = 0 blocks per bubble.
    void* block = reinterpret_cast<void*>(1);
    const std::string out = CaptureConsole([&] { block = pool.Allocate(); });
    EXPECT_EQ(block, nullptr);
    EXPECT_NE(out.find("out of memory!"), std::string::npos) << out;
    EXPECT_NE(out.find("(Filename: Runtime/Utilities/MemoryPool Line: 104)"), std::string::npos) << out;
    EXPECT_EQ(pool.GetBubbleCount(), 0u);
}
