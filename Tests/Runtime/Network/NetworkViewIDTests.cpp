// View IDs on the wire, against fixed bits, and the batches they come in.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Network/NetworkViewIDPool.h"
#include "Runtime/Network/Transport/BitStream.h"

namespace
{
std::vector<uint8_t> Bytes(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

struct EncodingCase
{
    const char* what;
    NetworkViewID viewID;
    uint32_t bits;
    std::vector<uint8_t> bytes;
};

TEST(NetworkViewIDTest, TheCompactFormHasItsBitsAndReadsBack)
{
    const EncodingCase cases[] = {
        {"scene 1023, prefix 15: short", NetworkViewID::Scene(1023, 15), 16, {0x3F, 0xFF}},
        {"scene 1024, prefix 0: long", NetworkViewID::Scene(1024, 0), 32, {0x80, 0x00, 0x00, 0x04}},
        {"scene 5, prefix 16: long", NetworkViewID::Scene(5, 16), 32, {0x82, 0x00, 0x01, 0x40}},
        {"scene at both limits", NetworkViewID::Scene(16383, 32767), 32, {0x9F, 0xFF, 0xFF, 0xFF}},
        {"allocated 16383: short", NetworkViewID::Allocated(16383), 16, {0x7F, 0xFF}},
        {"allocated 16384: long", NetworkViewID::Allocated(16384), 32, {0xA0, 0x08, 0x00, 0x00}},
        {"allocated at the limit", NetworkViewID::Allocated(536870911), 32, {0xBF, 0xFF, 0xFF, 0xFF}},
        {"none", NetworkViewID(), 16, {0x40, 0x00}},
    };
    for (const EncodingCase& encoding : cases)
    {
        SCOPED_TRACE(encoding.what);
        BitStream stream;
        ASSERT_TRUE(encoding.viewID.Write(stream));
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), encoding.bits);
        EXPECT_EQ(Bytes(stream), encoding.bytes);
        NetworkViewID read;
        ASSERT_TRUE(read.Read(stream));
        // Files and the wire both leave the prefix of an allocated ID out.
        EXPECT_EQ(read.GetIndex(), encoding.viewID.GetIndex());
        EXPECT_EQ(read.IsSceneID(), encoding.viewID.IsSceneID());
        EXPECT_EQ(read.GetLevelPrefix(), encoding.viewID.IsSceneID() ? encoding.viewID.GetLevelPrefix() : 0u);
    }
}

TEST(NetworkViewIDTest, IDsBeyondTheCompactFormAreRefusedBeforeAnythingIsWritten)
{
    const NetworkViewID refused[] = {NetworkViewID::Scene(16384), NetworkViewID::Scene(1, 32768),
                                     NetworkViewID::Allocated(536870912)};
    for (const NetworkViewID& viewID : refused)
    {
        SCOPED_TRACE(viewID.ToString());
        BitStream stream;
        EXPECT_FALSE(viewID.IsEncodable());
        EXPECT_FALSE(viewID.Write(stream));
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), 0u);
    }
}

TEST(NetworkViewIDTest, ReadingFailsOnTooFewBitsAndOnTheWideForm)
{
    struct ReadCase
    {
        const char* what;
        uint32_t bits;
        uint32_t value;
    };
    const ReadCase cases[] = {
        {"15 bits of a short form", 15, 0x3FFF >> 1},
        {"a long form with 29 bits after its first two", 31, 0x40000000},
        {"the wide form, never written", 32, 0xC0000005},
    };
    for (const ReadCase& readCase : cases)
    {
        SCOPED_TRACE(readCase.what);
        BitStream stream;
        stream.AppendBits(readCase.value, readCase.bits);
        NetworkViewID read = NetworkViewID::Allocated(9);
        EXPECT_FALSE(read.Read(stream));
        EXPECT_TRUE(read.IsUnassigned()) << "not ID 0 of some type: no ID at all";
        EXPECT_EQ(stream.GetReadOffset(), 0u);
    }
}

TEST(NetworkViewIDTest, TypeCountsInEqualityAndTheTextShowsThePrefix)
{
    EXPECT_NE(NetworkViewID::Scene(5), NetworkViewID::Allocated(5));
    EXPECT_NE(NetworkViewID::Scene(5, 1), NetworkViewID::Scene(5, 2));
    EXPECT_EQ(NetworkViewID::Scene(5, 2).ToString(), "SceneID: 5 Level Prefix: 2");
    EXPECT_EQ(NetworkViewID::Allocated(120).ToString(), "AllocatedID: 120");
}

TEST(NetworkViewIDPoolTest, TheServerKnowsEveryBatchOwner)
{
    NetworkViewIDPool pool;
    pool.Reset(50, 100, 0, 0);
    EXPECT_EQ(pool.AllocateBatchForPlayer(1), 0);
    EXPECT_EQ(pool.AllocateBatchForPlayer(1), 1);
    EXPECT_EQ(pool.FindOwner(NetworkViewID::Allocated(120)), -1) << "batch 2 was not handed out";
    EXPECT_EQ(pool.AllocateBatchForPlayer(2), 2);
    EXPECT_EQ(pool.FindOwner(NetworkViewID::Allocated(120)), 2);
    EXPECT_EQ(pool.FindOwner(NetworkViewID::Allocated(99)), 1);
    EXPECT_EQ(pool.FindOwner(NetworkViewID::Scene(120)), 0) << "scene views are the server's";
    EXPECT_EQ(pool.CountBatchesOfPlayer(1), 2);

    // Batch owners survive a reset; what the pool may hand out from does not.
    pool.Reset(50, 100, 0, 0);
    EXPECT_EQ(pool.FindOwner(NetworkViewID::Allocated(120)), 2);
}

TEST(NetworkViewIDPoolTest, AClientOwnsItsBatchesAndTakesIDsFromThem)
{
    NetworkViewIDPool pool;
    pool.Reset(50, 100, 0, 3);
    ASSERT_TRUE(pool.AddBatch(4));
    ASSERT_TRUE(pool.AddBatch(7));
    EXPECT_EQ(pool.FindOwner(NetworkViewID::Allocated(380)), 3);
    EXPECT_EQ(pool.FindOwner(NetworkViewID::Allocated(100)), 0);
    EXPECT_EQ(pool.GetFreeIDCount(), 100);
    uint32_t id = 0;
    ASSERT_TRUE(pool.TakeFreeID(id));
    EXPECT_EQ(id, 200u);
    for (int i = 0; i < 49; ++i)
        pool.TakeFreeID(id);
    EXPECT_EQ(id, 249u);
    ASSERT_TRUE(pool.TakeFreeID(id));
    EXPECT_EQ(id, 350u);
    EXPECT_EQ(pool.GetFreeIDCount(), 49);
}

TEST(NetworkViewIDPoolTest, TheIDThatMeansNoneIsNeverTaken)
{
    NetworkViewIDPool pool;
    pool.Reset(50, 100, 0, 1);
    ASSERT_TRUE(pool.AddBatch(0));
    EXPECT_EQ(pool.GetFreeIDCount(), 49);
    uint32_t id = 0;
    ASSERT_TRUE(pool.TakeFreeID(id));
    EXPECT_EQ(id, 1u);
    EXPECT_FALSE(NetworkViewID::Allocated(id).IsUnassigned());
}

TEST(NetworkViewIDPoolTest, BatchesBeyondTheCompactFormAreNeitherGivenNorTaken)
{
    // Two batches of 2^28 IDs reach exactly the last ID that can be sent.
    NetworkViewIDPool pool;
    pool.Reset(1 << 28, 100, 0, 0);
    EXPECT_EQ(pool.AllocateBatchForPlayer(1), 0);
    EXPECT_EQ(pool.AllocateBatchForPlayer(1), 1);
    EXPECT_EQ(pool.AllocateBatchForPlayer(1), -1);
    EXPECT_TRUE(pool.AddBatch(1));
    EXPECT_FALSE(pool.AddBatch(2));
    EXPECT_FALSE(pool.AddBatch(-1));
}
} // namespace
