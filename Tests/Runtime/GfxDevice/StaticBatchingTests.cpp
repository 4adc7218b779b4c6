// Static batches as the device collects them: strips joined so that each
// keeps its winding, lists concatenated, and the capacity counted with the
// joins, so a batch never writes past its index buffer.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/StaticBatching.h"
#include "Runtime/GfxDevice/VertexBufferData.h"

namespace
{
std::vector<uint16_t> Collected(const StaticBatchState& batch)
{
    return std::vector<uint16_t>(batch.indices.begin(), batch.indices.begin() + batch.indexCount);
}

TEST(StaticBatching, StripsAreJoinedByDegenerateTrianglesAndListsConcatenate)
{
    const uint16_t first[] = {0, 1, 2, 3};
    const uint16_t second[] = {4, 5, 6};
    StaticBatchState batch;
    batch.Begin(true, 0);
    ASSERT_TRUE(batch.AddMesh(0, 4, first, 4));
    ASSERT_TRUE(batch.AddMesh(4, 3, second, 3));
    // a b c d, d e (the join), e f g, g (odd: the winding is kept).
    EXPECT_EQ(Collected(batch), (std::vector<uint16_t>{0, 1, 2, 3, 3, 4, 4, 5, 6, 6}));
    EXPECT_EQ(batch.GetTriangleCount(), 8);
    EXPECT_EQ(batch.objectCount, 2u);
    EXPECT_EQ(batch.lowestVertex, 0u);
    EXPECT_EQ(batch.highestVertex, 7u);

    batch.Begin(false, 0);
    ASSERT_TRUE(batch.AddMesh(10, 3, first, 3));
    ASSERT_TRUE(batch.AddMesh(2, 3, second, 3));
    EXPECT_EQ(Collected(batch), (std::vector<uint16_t>{0, 1, 2, 4, 5, 6}));
    EXPECT_EQ(batch.GetTriangleCount(), 2);
    EXPECT_EQ(batch.lowestVertex, 2u);
    EXPECT_EQ(batch.highestVertex, 13u);
}

TEST(StaticBatching, TheCapacityCountsTheStripJoins)
{
    const struct
    {
        uint32_t current;
        uint32_t added;
        bool strips;
        uint32_t after;
    } kCases[] = {
        {0, 4, true, 4}, {4, 3, true, 10}, {10, 4, true, 16}, {0, 3, true, 4}, {6, 6, false, 12},
    };
    for (const auto& row : kCases)
        EXPECT_EQ(StaticBatchIndexCountAfter(row.current, row.added, row.strips), row.after)
            << row.current << " + " << row.added;

    // Filled to 49148: two more strip indices fit with their join, three do
    // not, although 49148 + 3 is below the capacity.
    std::vector<uint16_t> big(49148, 7);
    StaticBatchState batch;
    batch.Begin(true, 0);
    ASSERT_TRUE(batch.AddMesh(0, 8, big.data(), static_cast<uint32_t>(big.size())));
    const uint16_t three[] = {1, 2, 3};
    EXPECT_FALSE(batch.AddMesh(0, 3, three, 3));
    EXPECT_EQ(batch.indexCount, 49148u);
    EXPECT_TRUE(batch.AddMesh(0, 3, three, 2));
    EXPECT_EQ(batch.indexCount, GetStaticBatchIndexCapacity());
}

TEST(StaticBatching, TheDeviceTakesOnlyRangesInsideTheMeshIndices)
{
    NullGfxDevice device;
    uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    IndexBufferData data;
    data.indices = indices;
    data.count = 6;
    device.BeginStaticBatching(ChannelBinding(), false);
    testing::internal::CaptureStdout();
    device.StaticBatchMesh(0, 4, data, 6, 3);  // indices 3..5
    device.StaticBatchMesh(0, 4, data, 6, 4);  // past the end
    device.StaticBatchMesh(0, 4, data, 3, 2);  // not on an index boundary
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Collected(device.GetStaticBatchState()), (std::vector<uint16_t>{2, 1, 3}));
    EXPECT_EQ(device.GetStaticBatchState().objectCount, 1u);
}
} // namespace
