/*
 * Checks a stack allocator that serves requests from one fixed block and chains separate blocks
 * when a request does not fit. The tests build their own small stack and judge it by the addresses
 * it returns and by its size and count totals. Release order matters to them: an allocation freed
 * below the top keeps its space until the top goes. The last test reaches the per-thread front
 * through the memory manager, on a fresh thread.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Allocator/TLSAllocator.h"

namespace
{
constexpr size_t kBlockSize = 131072;

// Tells whether p lies in the 131072 bytes that begin 48 bytes before first. The answer only holds
// if first was allocated from an empty stack.
bool Inside(const StackAllocator& allocator, const void* first, const void* p)
{
    // The first allocation of an empty stack sits at the start of its block.
    const char* start = static_cast<const char*>(first) - 48;
    return p >= start && p < start + kBlockSize;
}
} // namespace

TEST(StackAllocatorTest, OverflowChainsUntilReleased)
{
    StackAllocator stack(kBlockSize, "TEST_STACK");
    EXPECT_EQ(stack.GetReservedSizeTotal(), kBlockSize);
    void* small = stack.Allocate(100, 16);
    void* big = stack.Allocate(200000, 16);
    // These 16 bytes would still fit in the first block, so an address outside it shows that the
    // top has moved on.
    void* afterBig = stack.Allocate(16, 16);
    ASSERT_TRUE(small && big && afterBig);
    EXPECT_TRUE(Inside(stack, small, small));
    EXPECT_FALSE(Inside(stack, small, big));
    EXPECT_FALSE(Inside(stack, small, afterBig)) << "the stack top follows the overflow block";
    EXPECT_TRUE(stack.Contains(big));
    EXPECT_TRUE(stack.Contains(afterBig));
    // 100 + 200000 + 16 = 200116: the requested sizes count, without headers or padding.
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 200116u);

    stack.Deallocate(afterBig);
    stack.Deallocate(big);
    void* back = stack.Allocate(16, 16);
    EXPECT_TRUE(Inside(stack, small, back)) << "releasing the overflow blocks returns the top to the block";
    stack.Deallocate(back);
    stack.Deallocate(small);
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(stack.GetNumberOfAllocations(), 0);
}

TEST(StackAllocatorTest, OutOfOrderReleaseOnlyFlagsUntilTheTopGoes)
{
    StackAllocator stack(kBlockSize, "TEST_STACK");
    void* lower = stack.Allocate(64, 16);
    void* upper = stack.Allocate(64, 16);
    stack.Deallocate(lower);
    // The count drops at once, although the space below upper is not free yet.
    EXPECT_EQ(stack.GetNumberOfAllocations(), 1);
    void* third = stack.Allocate(64, 16);
    EXPECT_GT(third, upper) << "the flagged block still occupies the stack";
    stack.Deallocate(third);
    stack.Deallocate(upper);
    EXPECT_EQ(stack.Allocate(64, 16), lower) << "both popped, the next allocation reuses the bottom";
}

TEST(StackAllocatorTest, GrowingInPlaceAndByMoving)
{
    StackAllocator stack(kBlockSize, "TEST_STACK");
    char* below = static_cast<char*>(stack.Allocate(32, 16));
    char* top = static_cast<char*>(stack.Allocate(32, 16));
    std::memcpy(below, "below", 6);
    std::memcpy(top, "top", 4);
    EXPECT_EQ(stack.Reallocate(top, 1000, 16), top) << "the last allocation grows in place";
    EXPECT_EQ(stack.GetPtrSize(top), 1000u);
    char* moved = static_cast<char*>(stack.Reallocate(below, 64, 16));
    EXPECT_NE(moved, below) << "an allocation under the top must move";
    EXPECT_STREQ(moved, "below");
    // 1000 for the grown top plus 64 for the moved copy; the 32 bytes left behind no longer count.
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 1064u);

    // An overflow allocation that is not the top moves and keeps its link.
    char* overflow = static_cast<char*>(stack.Allocate(200000, 16));
    char* above = static_cast<char*>(stack.Allocate(16, 16));
    std::memcpy(overflow, "overflow", 9);
    char* resized = static_cast<char*>(stack.Reallocate(overflow, 400000, 16));
    ASSERT_NE(resized, nullptr);
    EXPECT_STREQ(resized, "overflow");
    stack.Deallocate(above);
    stack.Deallocate(resized);
    stack.Deallocate(moved);
    stack.Deallocate(top);
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 0u);
}

TEST(StackAllocatorTest, EmptyStackContainsNothing)
{
    StackAllocator stack(kBlockSize, "TEST_STACK");
    int local = 0;
    EXPECT_FALSE(stack.Contains(&local));
    void* p = stack.Allocate(8, 16);
    stack.Deallocate(p);
    EXPECT_FALSE(stack.Contains(p));
}

TEST(StackAllocatorTest, ThreadFrontWithoutAStackAnswersNothing)
{
    std::thread thread([] {
        BaseAllocator* front = GetMemoryManager().GetAllocatorAt(0);
        // On failure ASSERT_STREQ returns from the lambda alone, so the thread still ends normally
        // and can be joined.
        ASSERT_STREQ(front->GetName(), "ALLOC_TEMP_THREAD");
        int local = 0;
        EXPECT_FALSE(front->Contains(&local));
        EXPECT_EQ(front->GetAllocatedMemorySize(), 0u);
        EXPECT_EQ(front->GetReservedSizeTotal(), 0u);
        EXPECT_FALSE(front->ServesAllThreads());
        // The front pointer stays the same; its answers change once this thread has a stack and
        // change back after the cleanup.
        GetMemoryManager().ThreadInitialize(kBlockSize);
        EXPECT_EQ(front->GetReservedSizeTotal(), kBlockSize);
        GetMemoryManager().ThreadCleanup();
        EXPECT_EQ(front->GetReservedSizeTotal(), 0u);
    });
    thread.join();
}
