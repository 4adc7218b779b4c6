/*
 * Checks growth, ownership and failure handling in dynamic_array through its public calls, with
 * two outside witnesses: the byte total of the kMemDynamicArray allocator and the console text
 * caught by CaptureConsole. Tests that count bytes take a reading first and compare with it later,
 * so nothing else may allocate under that label in between. Storage can be owned or lent, and
 * several tests follow an array from one state to the other, because only owned blocks may be
 * freed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Tests/Runtime/Utilities/UtilitiesTestSupport.h"

namespace
{
// This is the allocator's total for the label, not the share of one array, so it only means
// something as a difference from an earlier reading.
size_t DynamicArrayBytesInUse()
{
    return GetMemoryManager().GetAllocator(kMemDynamicArray)->GetAllocatedMemorySize();
}

std::vector<int> Elements(const dynamic_array<int>& array)
{
    return std::vector<int>(array.begin(), array.end());
}

// Large enough that two billion of them cannot be served.
struct Chunk
{
    // 65,536 bytes each, so two billion of them come to about 131 trillion bytes.
    char bytes[1 << 16];
};
} // namespace

TEST(DynamicArrayTest, PushBackDoublesTheCapacityFromOne)
{
    dynamic_array<int> array;
    // Growth happens only when the array is full: the fifth push finds 4 of 4 slots used and goes
    // to 8, the ninth finds 8 of 8 and goes to 16.
    const size_t expectedCapacities[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (int i = 0; i < 9; ++i)
    {
        array.push_back(i * 10);
        EXPECT_EQ(array.capacity(), expectedCapacities[i]) << "after push " << i;
    }
    EXPECT_EQ(Elements(array), (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80}));
    EXPECT_TRUE(array.owns_data());
}

TEST(DynamicArrayTest, PushBackOfItsOwnElementSurvivesTheGrowth)
{
    dynamic_array<int> array;
    array.push_back(7);
    // The argument refers into the array's own block. The pushes at sizes 1, 2 and 4 reallocate,
    // so the value has to be taken before the old block goes away.
    for (int i = 0; i < 6; ++i)
        array.push_back(array[0]);
    EXPECT_EQ(Elements(array), std::vector<int>(7, 7));
}

TEST(DynamicArrayTest, ResizeUninitializedDoublesOnlyWhenAskedAndWhenEnough)
{
    const struct
    {
        size_t startCapacity;
        size_t newSize;
        bool doubleOnGrow;
        // With the flag, growth goes to the larger of newSize and twice the old capacity: from 4,
        // asking for 5 gives max(5, 8) = 8 and asking for 9 gives max(9, 8) = 9.
        size_t expectedCapacity;
    } cases[] = {
        {4, 3, true, 4},    // fits: no growth
        {4, 5, true, 8},    // below twice the capacity: doubled
        {4, 5, false, 5},   // exact without the flag
        {4, 8, true, 8},    // twice the capacity exactly
        {4, 9, true, 9},    // beyond twice the capacity: exact
        {0, 3, true, 3},    // nothing to double
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.startCapacity << " -> " << c.newSize << " double " << c.doubleOnGrow);
        dynamic_array<int> array;
        array.reserve(c.startCapacity);
        array.resize_uninitialized(c.newSize, c.doubleOnGrow);
        EXPECT_EQ(array.size(), c.newSize);
        EXPECT_EQ(array.capacity(), c.expectedCapacity);
    }
}

TEST(DynamicArrayTest, ResizeInitializedFillsOnlyTheNewElements)
{
    dynamic_array<int> array;
    array.push_back(1);
    array.resize_initialized(4, 9);
    EXPECT_EQ(Elements(array), (std::vector<int>{1, 9, 9, 9}));
    // Shrinking drops the tail but keeps the block, so the capacity stays at 4.
    array.resize_initialized(2);
    EXPECT_EQ(Elements(array), (std::vector<int>{1, 9}));
    EXPECT_EQ(array.capacity(), 4u);
}

TEST(DynamicArrayTest, OwnedStorageIsAccountedUnderItsLabelAndFreedByTheDestructor)
{
    const size_t before = DynamicArrayBytesInUse();
    {
        dynamic_array<int> array;
        array.reserve(100);
        // A lower bound, since an allocator may count overhead on top of the elements. After the
        // scope the total must match exactly, overhead included.
        EXPECT_GE(DynamicArrayBytesInUse(), before + 100 * sizeof(int));
    }
    EXPECT_EQ(DynamicArrayBytesInUse(), before);

    dynamic_array<int> array;
    array.resize_initialized(50, 1);
    array.clear_dealloc();
    EXPECT_EQ(DynamicArrayBytesInUse(), before);
    EXPECT_EQ(array.data(), nullptr);
    EXPECT_EQ(array.size(), 0u);
    EXPECT_EQ(array.capacity(), 0u);
}

TEST(DynamicArrayTest, LentStorageIsUsedInPlaceUntilItOverflows)
{
    // Only the first three slots are lent. The fourth is a guard: a push that wrote in place would
    // turn its 0 into 4.
    int lent[4] = {1, 2, 3, 0};
    const size_t before = DynamicArrayBytesInUse();
    {
        dynamic_array<int> array(lent, 3, kMemDynamicArray);
        EXPECT_FALSE(array.owns_data());
        EXPECT_EQ(array.capacity(), 3u);
        // A request below the capacity must not replace the lent block with an owned one.
        array.reserve(2);
        array[0] = 10;
        EXPECT_EQ(lent[0], 10) << "writes go to the lender's storage";
        EXPECT_EQ(DynamicArrayBytesInUse(), before);

        // All three lent slots are in use, so this push doubles the capacity from 3 to 6 and moves
        // the elements to a block the array owns.
        array.push_back(4);
        EXPECT_TRUE(array.owns_data());
        EXPECT_EQ(array.capacity(), 6u);
        EXPECT_NE(array.data(), lent);
        EXPECT_EQ(Elements(array), (std::vector<int>{10, 2, 3, 4}));
        EXPECT_EQ(lent[3], 0) << "the lender's storage is not written past its end";
        EXPECT_GE(DynamicArrayBytesInUse(), before + 6 * sizeof(int));
    }
    EXPECT_EQ(DynamicArrayBytesInUse(), before) << "the owned copy is freed";

    // Never grown: the destructor leaves the lent storage alone (freeing it
    // would hand a stack address to the heap).
    {
        dynamic_array<int> array;
        array.assign_external(lent, lent + 4);
        array.clear_dealloc();
        EXPECT_EQ(array.data(), nullptr);
    }
    EXPECT_EQ(DynamicArrayBytesInUse(), before);
    EXPECT_EQ(lent[0], 10);
}

TEST(DynamicArrayTest, CopiesAreOwnedAndIndependentMovesTakeTheStorage)
{
    int lent[2] = {5, 6};
    dynamic_array<int> borrowed(lent, 2, kMemDynamicArray);
    dynamic_array<int> copy(borrowed);
    EXPECT_TRUE(copy.owns_data());
    copy[0] = 50;
    EXPECT_EQ(lent[0], 5);

    dynamic_array<int> assigned;
    assigned = copy;
    EXPECT_EQ(Elements(assigned), (std::vector<int>{50, 6}));

    // Comparing addresses is what tells a block handed over from one copied. The source must end
    // up with a null pointer, or two destructors would free the same block.
    const int* storage = copy.data();
    dynamic_array<int> moved(std::move(copy));
    EXPECT_EQ(moved.data(), storage);
    EXPECT_EQ(copy.size(), 0u);
    EXPECT_EQ(copy.data(), nullptr);

    assigned = std::move(moved);
    EXPECT_EQ(assigned.data(), storage);
}

TEST(DynamicArrayTest, AssignInsertAndErase)
{
    dynamic_array<int> array;
    const int values[] = {1, 2, 3, 4, 5};
    array.assign(values, values + 5);
    EXPECT_EQ(Elements(array), (std::vector<int>{1, 2, 3, 4, 5}));

    array.assign(array.begin() + 1, array.begin() + 4); // a range of itself
    EXPECT_EQ(Elements(array), (std::vector<int>{2, 3, 4}));

    array.insert(array.begin(), 0);
    // Positions are taken afresh from begin() because an insert may reallocate. The array is now 0
    // 2 3 4, so index 2 puts the 9 before the 3.
    array.insert(array.begin() + 2, 9);
    array.insert(array.end(), 8);
    EXPECT_EQ(Elements(array), (std::vector<int>{0, 2, 9, 3, 4, 8}));

    // The result points at the element after the erased one, here the 3 behind the 9. The range
    // form below excludes its end, so 0 and 2 go and 3 stays.
    EXPECT_EQ(*array.erase(array.begin() + 2), 3);
    array.erase(array.begin(), array.begin() + 2);
    EXPECT_EQ(Elements(array), (std::vector<int>{3, 4, 8}));
    array.pop_back();
    EXPECT_EQ(array.back(), 4);
}

TEST(DynamicArrayTest, ExhaustedMemoryLeavesAnEmptyUsableArrayAfterTheReport)
{
    const struct
    {
        bool lent;
        // Owned and lent storage report different source lines, which proves that each case took
        // its own growth path. These texts must follow when the lines in dynamic_array shift.
        const char* where;
    } cases[] = {
        {false, "Allocation happend at: Line:282 in Runtime/Utilities/dynamic_array"},
        {true, "Allocation happend at: Line:270 in Runtime/Utilities/dynamic_array"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.lent ? "lent storage" : "owned storage");
        static Chunk lentBlock[1];
        dynamic_array<Chunk> array;
        if (c.lent)
            array.assign_external(lentBlock, lentBlock + 1);
        else
            array.reserve(1);
        const std::string out = CaptureConsole([&] { array.reserve(dynamic_array<Chunk>::kMaxCapacity); });
        EXPECT_NE(out.find("Could not allocate memory: System out of memory!"), std::string::npos) << out;
        EXPECT_NE(out.find(c.where), std::string::npos) << out;
        EXPECT_EQ(array.data(), nullptr);
        EXPECT_EQ(array.size(), 0u);
        EXPECT_EQ(array.capacity(), 0u);

        // The failed reserve also gave up the previous storage, so this push starts from nothing.
        array.push_back(Chunk());
        EXPECT_EQ(array.size(), 1u);
    }
}

TEST(DynamicArrayTest, ACountBeyondThirtyOneBitsIsRefusedWithAMessage)
{
    dynamic_array<char> array;
    array.push_back('x');
    // 2^31 is one more than the largest 31-bit count, 2147483647. Unlike exhausted memory, this
    // refusal leaves the existing element in place.
    const std::string out = CaptureConsole([&] { array.resize_uninitialized(size_t(1) << 31); });
    EXPECT_NE(out.find("dynamic_array cannot hold 2147483648 elements"), std::string::npos) << out;
    EXPECT_EQ(array.size(), 1u);
    EXPECT_EQ(array[0], 'x');
}
