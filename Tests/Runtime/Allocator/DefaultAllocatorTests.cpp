#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/Allocator/DefaultAllocator.h"
#include "Runtime/Allocator/LowLevelAllocator.h"

using TestDefaultAllocator = OrvexDefaultAllocator<LowLevelAllocator>;

TEST(DefaultAllocatorTest, AlignmentsSizesAndAccounting)
{
    TestDefaultAllocator allocator("TEST_DEFAULT");
    for (size_t alignment : {1u, 4u, 8u, 16u, 64u, 256u, 4096u})
    {
        SCOPED_TRACE(alignment);
        void* p = allocator.Allocate(123, alignment);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
        EXPECT_EQ(allocator.GetPtrSize(p), 123u);
        EXPECT_TRUE(allocator.Contains(p));
        EXPECT_EQ(allocator.GetAllocatedMemorySize(), 123u);
        EXPECT_EQ(allocator.GetNumberOfAllocations(), 1);
        std::memset(p, 0xCD, 123);
        allocator.Deallocate(p);
        EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
        EXPECT_EQ(allocator.GetAllocatorSizeTotalUsed(), 0u);
        EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    }
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 123u);
}

TEST(DefaultAllocatorTest, PeakIsTheLargestTotalEverReached)
{
    TestDefaultAllocator allocator("TEST_DEFAULT");
    void* a = allocator.Allocate(100, 16);
    void* b = allocator.Allocate(50, 16);
    allocator.Deallocate(a);
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 150u);
    void* c = allocator.Allocate(80, 16); // 130 live: below the peak
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 150u);
    c = allocator.Reallocate(c, 200, 16); // 250 live: growing raises it
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 250u);
    allocator.Deallocate(b);
    allocator.Deallocate(c);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 250u);
}

TEST(DefaultAllocatorTest, OwnershipIsTellsAllocatorsAndHeapBlocksApart)
{
    TestDefaultAllocator first("FIRST");
    TestDefaultAllocator second("SECOND");
    void* a = first.Allocate(40, 16);
    void* b = second.Allocate(40, 16);
    void* heap = std::malloc(40);
    EXPECT_TRUE(first.Contains(a));
    EXPECT_FALSE(first.Contains(b));
    EXPECT_FALSE(second.Contains(a));
    EXPECT_FALSE(first.Contains(heap));
    EXPECT_FALSE(first.Contains(nullptr));
    // An interior pointer is not the start of a block.
    EXPECT_FALSE(first.Contains(static_cast<char*>(a) + 16));
    first.Deallocate(a);
    second.Deallocate(b);
    std::free(heap);
}

TEST(DefaultAllocatorTest, ReallocationKeepsDataWhenTheGapChanges)
{
    TestDefaultAllocator allocator("TEST_DEFAULT");
    unsigned char* p = static_cast<unsigned char*>(allocator.Allocate(100, 64));
    for (int i = 0; i < 100; ++i)
        p[i] = static_cast<unsigned char>(i);
    // Growing by large steps makes the heap move the block, which changes the
    // gap needed for 64-byte alignment at the new address.
    size_t size = 100;
    for (size_t next : {size_t(5000), size_t(70000), size_t(300000), size_t(50)})
    {
        SCOPED_TRACE(next);
        p = static_cast<unsigned char*>(allocator.Reallocate(p, next, 64));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 64, 0u);
        for (size_t i = 0; i < std::min({size, next, size_t(100)}); ++i)
            ASSERT_EQ(p[i], static_cast<unsigned char>(i)) << i;
        EXPECT_EQ(allocator.GetPtrSize(p), next);
        EXPECT_EQ(allocator.GetAllocatedMemorySize(), next);
        size = next;
    }
    // A different alignment moves the block as well.
    p = static_cast<unsigned char*>(allocator.Reallocate(p, 50, 256));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 256, 0u);
    EXPECT_EQ(p[49], 49);
    allocator.Deallocate(p);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
}

TEST(DefaultAllocatorTest, RefusesSizesAndAlignmentsItCannotRecord)
{
    TestDefaultAllocator allocator("TEST_DEFAULT");
    EXPECT_EQ(allocator.Allocate(0, 16), nullptr);
    EXPECT_EQ(allocator.Allocate(SIZE_MAX - 8, 16), nullptr);
    EXPECT_EQ(allocator.Allocate(64, 3), nullptr);
    EXPECT_EQ(allocator.Allocate(64, 65536), nullptr);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
}
