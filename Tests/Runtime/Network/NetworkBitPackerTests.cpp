// The packer in both modes: what each value costs on the wire, how deltas
// keep their base, and that reading mirrors writing.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Network/NetworkBitPacker.h"

namespace
{
// Runs the packer over in-memory bit streams and checks bit counts, state bytes and the values
// read back. In delta mode a number costs one changed bit, plus its raw value if it differs, and
// the packer records what the other side now holds in a next state, which a later packer takes as
// its previous state. Those bytes carry no names, so both sides have to serialize the same members
// in the same order against the same previous state. The constructor without a state gives the
// plain mode, which writes no changed bits, and the last argument selects reading.
TEST(NetworkBitPackerTest, ADriftBelowTheThresholdIsNotSentAndKeepsItsBase)
{
    BitStream first;
    dynamic_array<uint8_t> state;
    float value = 1.0f;
    {
        NetworkBitPacker packer(first, &state, nullptr, 0, false);
        // There is no previous state, so 1.0f is compared with zero and counts as changed: one
        // changed bit and 32 bits of value make 33.
        packer.Serialize(value, 0.00001f);
        EXPECT_TRUE(packer.HasChanged());
    }
    EXPECT_EQ(first.GetNumberOfBitsUsed(), 33u);

    BitStream second;
    dynamic_array<uint8_t> next;
    // The drift of 0.000005 is half the threshold, yet well above the float spacing near 1, so the
    // two values really differ.
    value = 1.000005f;
    NetworkBitPacker packer(second, &next, state.data(), static_cast<uint32_t>(state.size()), false);
    packer.Serialize(value, 0.00001f);
    EXPECT_FALSE(packer.HasChanged());
    EXPECT_EQ(second.GetNumberOfBitsUsed(), 1u);
    // The first bit written is the highest bit of byte 0, hence the mask 0x80.
    EXPECT_EQ(second.GetData()[0] & 0x80, 0) << "bit 0: unchanged";
    float base = 0;
    std::memcpy(&base, next.data(), sizeof(base));
    EXPECT_EQ(base, 1.0f) << "the base stays, so the drift adds up until it is sent";
}

// A previous state that ends inside a vector: the members it holds compare
// with it, the rest with zero, and a later value finds nothing either.
TEST(NetworkBitPackerTest, APreviousStateCutInsideAVectorComparesTheRestWithZero)
{
    // Eight bytes cover x and y only; z and the float after the vector lie past the end.
    const float previous[2] = {1.0f, 2.0f};
    BitStream stream;
    dynamic_array<uint8_t> next;
    Vector3f moved{1.0f, 5.0f, 0.0f};
    float after = 0.0f;
    NetworkBitPacker packer(stream, &next, reinterpret_cast<const uint8_t*>(previous), sizeof(previous), false);
    packer.Serialize(moved, 0.001f);
    packer.Serialize(after, 0.001f);
    EXPECT_TRUE(packer.HasChanged());
    // 0, then 1 and 5.0f, then 0 for z against zero, then 0 for the float.
    ASSERT_EQ(stream.GetNumberOfBitsUsed(), 1u + 33u + 1u + 1u);
    BitStream read(stream.GetData(), stream.GetNumberOfBytesUsed(), false);
    uint32_t bits = 0;
    // The flags of x (0) and y (1) come out together, the first written as the higher bit, which
    // gives 0b01. The 5.0f then starts at bit 2, so this read is not byte aligned.
    ASSERT_TRUE(read.TakeBits(bits, 2));
    EXPECT_EQ(bits, 0b01u);
    float y = 0.0f;
    ASSERT_TRUE(read.Read(y));
    EXPECT_EQ(y, 5.0f);
    ASSERT_TRUE(read.TakeBits(bits, 2));
    EXPECT_EQ(bits, 0u);
    // The next state is complete although the previous one was short: three vector members and the
    // float, so a later delta has a base for each of them.
    ASSERT_EQ(next.size(), 4u * sizeof(float));
    float state[4];
    std::memcpy(state, next.data(), sizeof(state));
    EXPECT_EQ(state[0], 1.0f);
    EXPECT_EQ(state[1], 5.0f);
    EXPECT_EQ(state[2], 0.0f);
    EXPECT_EQ(state[3], 0.0f);
}

TEST(NetworkBitPackerTest, EachValueCostsItsBitsInEachMode)
{
    // The lambdas capture nothing, so they convert to the plain function pointer in write.
    struct CostCase
    {
        const char* what;
        bool delta;
        void (*write)(NetworkBitPacker&);
        uint32_t bits;
    };
    // The delta rows have no previous state and compare with zero. The quaternion sends a 0 for
    // each of x, y and z and 33 bits for w, 36 in all. NaN has to count as changed even under a
    // threshold of 1, although ordinary comparisons with NaN are false. A bool is one bit in both
    // modes, since a changed flag would cost as much as the value.
    const CostCase cases[] = {
        {"delta int 0 against nothing", true, [](NetworkBitPacker& p) { int32_t v = 0; p.Serialize(v); }, 1},
        {"delta int 5 against nothing", true, [](NetworkBitPacker& p) { int32_t v = 5; p.Serialize(v); }, 33},
        {"delta bool", true, [](NetworkBitPacker& p) { bool v = true; p.Serialize(v); }, 1},
        {"plain bool", false, [](NetworkBitPacker& p) { bool v = true; p.Serialize(v); }, 1},
        {"plain byte", false, [](NetworkBitPacker& p) { uint8_t v = 7; p.Serialize(v); }, 8},
        {"plain Vector3", false,
         [](NetworkBitPacker& p) { Vector3f v{1, 2, 3}; p.Serialize(v, 0.0f); }, 96},
        {"delta Quaternion with one member set", true,
         [](NetworkBitPacker& p) { Quaternionf q{0, 0, 0, 1}; p.Serialize(q, 0.001f); }, 3 + 33},
        {"delta NaN against nothing", true,
         [](NetworkBitPacker& p) { float v = std::numeric_limits<float>::quiet_NaN(); p.Serialize(v, 1.0f); }, 33},
        {"plain view ID", false,
         [](NetworkBitPacker& p) { NetworkViewID v = NetworkViewID::Scene(3); p.Serialize(v); }, 16},
    };
    for (const CostCase& cost : cases)
    {
        SCOPED_TRACE(cost.what);
        BitStream stream;
        dynamic_array<uint8_t> state;
        NetworkBitPacker packer = cost.delta ? NetworkBitPacker(stream, &state, nullptr, 0, false)
                                             : NetworkBitPacker(stream, false);
        cost.write(packer);
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), cost.bits);
        EXPECT_TRUE(packer.IsOk());
    }
}

// One state of every kind of value, written against a base and read back
// against the same base: the reader ends with the writer's values and state.
TEST(NetworkBitPackerTest, ADeltaReadMirrorsTheWrite)
{
    struct State
    {
        bool flag = false;
        uint8_t byte = 0;
        int32_t count = 0;
        uint32_t mask = 0;
        Vector3f position;
        Quaternionf rotation;
        NetworkViewID viewID;
        std::vector<uint8_t> block;

        // One function serves both directions: Serialize takes its argument by reference and
        // either sends it or fills it in, so the order of members cannot differ between writer and
        // reader. Only the reader states a block length; the writer passes 0.
        void Pack(NetworkBitPacker& packer, uint32_t blockLength)
        {
            packer.Serialize(flag);
            packer.Serialize(byte);
            packer.Serialize(count);
            packer.Serialize(mask);
            packer.Serialize(position, 0.01f);
            packer.Serialize(rotation, 0.001f);
            packer.Serialize(viewID);
            packer.SerializeBlock(block, blockLength);
        }
    };
    State base;
    base.flag = true;
    base.count = 4;
    base.position = {1, 2, 3};
    base.rotation = {0, 0, 0, 1};
    base.viewID = NetworkViewID::Allocated(60);
    base.block = {1, 2, 3};
    BitStream ignored;
    dynamic_array<uint8_t> baseState;
    NetworkBitPacker baseWriter(ignored, &baseState, nullptr, 0, false);
    base.Pack(baseWriter, 0);

    State moved = base;
    moved.flag = false;
    moved.mask = 0xF0F0F0F0u;
    moved.position.y = 2.5f;
    moved.position.z = 3.001f; // below its threshold: stays 3
    moved.viewID = NetworkViewID::Scene(2, 1);
    moved.block = {9, 9};
    BitStream wire;
    dynamic_array<uint8_t> writerState;
    NetworkBitPacker writer(wire, &writerState, baseState.data(), static_cast<uint32_t>(baseState.size()), false);
    moved.Pack(writer, 0);
    EXPECT_TRUE(writer.HasChanged());

    // Starts from defaults, so a count of 4 or a rotation w of 1 after the read can only have come
    // from the base state.
    State received;
    dynamic_array<uint8_t> readerState;
    BitStream reading(wire.GetData(), wire.GetNumberOfBytesUsed(), false);
    NetworkBitPacker reader(reading, &readerState, baseState.data(), static_cast<uint32_t>(baseState.size()), true);
    received.Pack(reader, 2);
    EXPECT_TRUE(reader.IsOk());
    // The two states are compared byte by byte because each side would use its own as the base of
    // the next delta.
    EXPECT_EQ(std::vector<uint8_t>(readerState.begin(), readerState.end()),
              std::vector<uint8_t>(writerState.begin(), writerState.end()));
    EXPECT_FALSE(received.flag);
    EXPECT_EQ(received.count, 4);
    EXPECT_EQ(received.mask, 0xF0F0F0F0u);
    EXPECT_EQ(received.position.y, 2.5f);
    // The writer held 3.001f, but the reader gets the base value 3, just as the writer's state
    // keeps it.
    EXPECT_EQ(received.position.z, 3.0f);
    EXPECT_EQ(received.rotation.w, 1.0f);
    EXPECT_EQ(received.viewID, NetworkViewID::Scene(2, 1));
    EXPECT_EQ(received.block, (std::vector<uint8_t>{9, 9}));
}

TEST(NetworkBitPackerTest, AReadPastTheEndClearsOkAndKeepsTheValue)
{
    BitStream stream;
    stream.AppendBits(0xFFFFF, 20);
    BitStream reading(stream.GetData(), stream.GetNumberOfBytesUsed(), false);
    // The byte count rounds 20 bits up to 24, so the stream is cut back to the 20 that were
    // written.
    reading.TruncateBits(20);
    NetworkBitPacker packer(reading, true);
    int32_t value = 11;
    // Needs 32 bits where 20 are left; the failed read must not consume them, or the byte below
    // could not be read.
    packer.Serialize(value);
    EXPECT_FALSE(packer.IsOk());
    EXPECT_EQ(value, 11);
    // The sequence goes on: the bits that are there can still be read.
    uint8_t byte = 0;
    packer.Serialize(byte);
    EXPECT_EQ(byte, 0xFF);
    // A later successful read does not set the flag again, so one check after a whole sequence is
    // enough.
    EXPECT_FALSE(packer.IsOk());
}

TEST(NetworkBitPackerTest, AViewIDThatCannotBeSentIsReplacedAndReported)
{
    BitStream stream;
    NetworkBitPacker packer(stream, false);
    // One above the largest allocated ID that can be sent.
    NetworkViewID tooLarge = NetworkViewID::Allocated(NetworkViewID::kMaximumAllocatedID + 1);
    packer.Serialize(tooLarge);
    EXPECT_FALSE(packer.IsOk());
    // Starts as an assigned ID, so the unassigned result must come from the stream: the packer
    // wrote a placeholder rather than leaving a gap.
    NetworkViewID read = NetworkViewID::Allocated(1);
    ASSERT_TRUE(read.Read(stream));
    EXPECT_TRUE(read.IsUnassigned());
}
} // namespace
