// The three packed bit vector forms: bit order, bit sizes, the quantisation
// of floats and quaternions, their stored layout, and vectors from files
// whose counts do not match their bytes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Filters/Mesh/PackedBitVector.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Reads back the integer codes inside a packed vector by viewing its raw bytes as an IntBitVector.
// This checks what a float vector stores without going through the conversion to floats. The count
// and bit size must be those the data was packed with.
std::vector<UInt32> StoredIntegers(const dynamic_array<UInt8>& data, size_t count, int bitSize)
{
    IntBitVector view;
    view.m_NumItems = static_cast<UInt32>(count);
    view.m_BitSize = static_cast<UInt8>(bitSize);
    view.m_Data = data;
    std::vector<UInt32> values(count);
    view.Unpack(values.data());
    return values;
}

std::vector<float> UnpackAll(const FloatBitVector& vector)
{
    // Filled with -1 so that an item Unpack skips would show up in the comparison.
    std::vector<float> values(vector.m_NumItems, -1.0f);
    vector.Unpack(values.data(), 1, sizeof(float));
    return values;
}

TEST(PackedBitVector, ValuesRunLeastSignificantBitFirstAcrossBytes)
{
    // Three 5-bit values: the second starts at bit 5 of byte 0 and ends at bit 1 of byte 1.
    const UInt32 values[] = {1, 31, 2};
    IntBitVector vector;
    vector.Pack(values, 3);
    // 31 needs five bits, and the widest value sets the size for all three; 15 bits round up to
    // two bytes.
    EXPECT_EQ(vector.m_BitSize, 5);
    ASSERT_EQ(vector.m_Data.size(), 2u);
    // 1 | (7 << 5) = 0xE1; the next byte is 3 | (2 << 2) = 0x0B.
    EXPECT_EQ(vector.m_Data[0], 0xE1) << "1, then the low three bits of 31";
    EXPECT_EQ(vector.m_Data[1], 0x0B) << "the high two bits of 31, then 2, then zero padding";
    UInt32 back[3] = {};
    vector.Unpack(back);
    EXPECT_EQ(std::vector<UInt32>(back, back + 3), std::vector<UInt32>({1, 31, 2}));
}

TEST(PackedBitVector, IntegerBitSizeIsTheSmallestThatHoldsEveryValue)
{
    // The byte count is items times bits, rounded up to whole bytes: {4, 3} takes 2 x 3 = 6 bits,
    // so one byte. When every value is zero, no bits and no bytes are stored.
    struct Case
    {
        std::vector<UInt32> values;
        int bitSize;
        size_t bytes;
    } cases[] = {
        {{0, 0, 0}, 0, 0},
        {{5}, 3, 1},
        {{4, 3}, 3, 1},
        {{0x80000000u, 1}, 32, 8},
        {{0xFFFFFFFFu, 0, 7}, 32, 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.values.front());
        IntBitVector vector;
        vector.Pack(c.values.data(), c.values.size());
        EXPECT_EQ(vector.m_BitSize, c.bitSize);
        EXPECT_EQ(vector.m_Data.size(), c.bytes);
        EXPECT_EQ(StoredIntegers(vector.m_Data, c.values.size(), c.bitSize), c.values);

        // The 16-bit calls get the low halves of the same values, so 0x80000000 becomes 0 and
        // 0xFFFFFFFF becomes 0xFFFF. The result is therefore compared with `narrow` and not with
        // the case's own values.
        std::vector<UInt16> narrow;
        for (UInt32 value : c.values)
            narrow.push_back(static_cast<UInt16>(value));
        IntBitVector vector16;
        vector16.Pack16(narrow.data(), narrow.size());
        std::vector<UInt16> back(narrow.size());
        vector16.Unpack16(back.data());
        EXPECT_EQ(back, narrow);
    }
}

TEST(PackedBitVector, FloatsQuantiseOverTheirRange)
{
    const float values[] = {1.0f, 2.0f, 3.0f};
    FloatBitVector vector;
    EXPECT_TRUE(vector.Pack(values, 1, sizeof(float), 3, 8, false));
    EXPECT_EQ(vector.m_Range, 2.0f);
    EXPECT_EQ(vector.m_Start, 1.0f);
    EXPECT_EQ(vector.m_NumItems, 3u);
    // A code is (value - start) / range x 255, cut to an integer. 2.0 gives 127, which unpacks to
    // 1 + 127 / 255 x 2 = 1.996, while both ends of the range come back exactly.
    EXPECT_EQ(StoredIntegers(vector.m_Data, 3, 8), std::vector<UInt32>({0, 127, 255})) << "0.5 x 255 truncates";
    const std::vector<float> back = UnpackAll(vector);
    EXPECT_EQ(back[0], 1.0f);
    EXPECT_NEAR(back[1], 1.996f, 0.001f);
    EXPECT_EQ(back[2], 3.0f);

    // Equal values have a range of zero, which cannot be divided by. The codes are then zero and
    // the start alone restores 4.5.
    const float same[] = {4.5f, 4.5f};
    EXPECT_TRUE(vector.Pack(same, 1, sizeof(float), 2, 8, false));
    EXPECT_EQ(vector.m_Range, 0.0f);
    EXPECT_EQ(StoredIntegers(vector.m_Data, 2, 8), std::vector<UInt32>({0, 0}));
    EXPECT_EQ(UnpackAll(vector), std::vector<float>({4.5f, 4.5f}));
}

TEST(PackedBitVector, StridedChunksPackAndUnpackInPlace)
{
    // Two floats of each three-float chunk.
    const float channel[] = {0, 10, -1, 4, 6, -1, 8, 2, -1};
    FloatBitVector vector;
    vector.Pack(channel, 2, 3 * sizeof(float), 3, 16, false);
    EXPECT_EQ(vector.m_NumItems, 6u);
    // The sevens mark what Unpack must not touch. The -1 in each source chunk lies outside the two
    // packed floats, so it neither counts as an item nor lowers the start.
    float out[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
    vector.Unpack(out, 2, 3 * sizeof(float));
    for (int chunk = 0; chunk < 3; ++chunk)
    {
        EXPECT_NEAR(out[chunk * 3], channel[chunk * 3], 0.001f);
        EXPECT_NEAR(out[chunk * 3 + 1], channel[chunk * 3 + 1], 0.001f);
        EXPECT_EQ(out[chunk * 3 + 2], 7.0f) << "the rest of the chunk is left alone";
    }
    // The first item is counted in packed floats, not chunks. The items are 0, 10, 4, 6, 8, 2, so
    // two items from index 4 are 8 and 2.
    float tail[2] = {};
    vector.Unpack(tail, 1, sizeof(float), 4, 2);
    EXPECT_NEAR(tail[0], 8.0f, 0.001f);
    EXPECT_NEAR(tail[1], 2.0f, 0.001f);
}

// With adjustment on, the requested 16 bits grow or shrink by the base-2 logarithm of the range,
// which keeps the step size about the same: range 4 gives 16 + 2 = 18 and range 0.5 gives 16 - 1 =
// 15. The result is held between 0 and 32, so about 16 - 20 becomes 0 for 1e-6. A zero range has
// no logarithm and keeps the requested size.
TEST(PackedBitVector, AdjustedBitSizeFollowsTheRange)
{
    struct Case
    {
        float range;
        int bitSize;
    } cases[] = {{4.0f, 18}, {1.0f, 16}, {0.0f, 16}, {0.5f, 15}, {1e-6f, 0}, {1e12f, 32}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.range);
        // The second value is offset by the range, so that the largest minus the smallest gives it
        // back, up to float rounding.
        const float values[] = {1.0f, 1.0f + c.range};
        FloatBitVector vector;
        vector.Pack(values, 1, sizeof(float), 2, 16, true);
        EXPECT_EQ(vector.m_BitSize, c.bitSize);
    }
}

TEST(PackedBitVector, FloatsThatAreNotFiniteKeepTheRangeFinite)
{
    const float values[] = {1.0f, kInf, -kInf, kNaN, 3.0f};
    FloatBitVector vector;
    // False reports that some input was not finite. Start and range come from 1 and 3 alone;
    // positive infinity then takes the top code, 63, while negative infinity and NaN take 0.
    EXPECT_FALSE(vector.Pack(values, 1, sizeof(float), 5, 6, false));
    EXPECT_EQ(vector.m_Start, 1.0f);
    EXPECT_EQ(vector.m_Range, 2.0f);
    EXPECT_EQ(StoredIntegers(vector.m_Data, 5, 6), std::vector<UInt32>({0, 63, 0, 0, 63}));

    // With no finite value to take a range from, the vector falls back to zeros.
    const float none[] = {kInf, kNaN};
    EXPECT_FALSE(vector.Pack(none, 1, sizeof(float), 2, 6, false));
    EXPECT_EQ(vector.m_Range, 0.0f);
    EXPECT_EQ(UnpackAll(vector), std::vector<float>({0.0f, 0.0f}));
}

// Quaternions ---------------------------------------------------------------------------

UInt32 StoredWord(const QuatBitVector& vector, size_t index)
{
    // The word is put together from its lowest byte up, whatever the byte order of the machine.
    // The last byte is widened to UInt32 first, because shifting a promoted int by 24 could run
    // into its sign bit.
    return vector.m_Data[index * 4] | (vector.m_Data[index * 4 + 1] << 8) | (vector.m_Data[index * 4 + 2] << 16) |
           (static_cast<UInt32>(vector.m_Data[index * 4 + 3]) << 24);
}

// Each quaternion takes 32 bits: a 3-bit header, one 9-bit component and two 10-bit ones. The
// stored three keep their x, y, z, w order, and the 9 bits go to the one that follows the dropped
// component, wrapping from w to x. With y dropped, x fills bits 3 to 12 and z starts at bit 13.
TEST(PackedBitVector, QuaternionsLeaveOutTheirLargestComponent)
{
    struct Case
    {
        const char* name;
        Quaternionf q;
        // The low two bits are the index of the dropped component; 4 is added when that component
        // is negative.
        UInt32 header;
        int nineBitShift; // where the 9-bit component starts in the word
    } cases[] = {
        {"w negative", Quaternionf(0, 0, 0, -1), 3 | 4, 3},
        {"|x| = |w| takes x; y gets 9 bits", Quaternionf(0.5f, 0.5f, -0.5f, 0.5f), 0, 3},
        {"|z| largest", Normalize(Quaternionf(0.1f, -0.2f, -0.9f, 0.3f)), 2 | 4, 3 + 10 + 10},
        {"|y| largest", Normalize(Quaternionf(0.1f, 0.95f, 0.2f, 0.2f)), 1, 3 + 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QuatBitVector vector;
        vector.Pack(&c.q, 1);
        ASSERT_EQ(vector.m_Data.size(), 4u);
        const UInt32 word = StoredWord(vector, 0);
        EXPECT_EQ(word & 7, c.header);
        const int largest = static_cast<int>(c.header & 3);
        const float nine = c.q[(largest + 1) % 4];
        // Maps -1..1 onto 0..511 and truncates: 0.5 becomes 0.75 x 511 = 383.25, stored as 383.
        const UInt32 expectedNine = static_cast<UInt32>(std::clamp((nine + 1.0f) * 0.5f, 0.0f, 1.0f) * 511.0f);
        EXPECT_EQ((word >> c.nineBitShift) & 511, expectedNine);

        Quaternionf back;
        vector.Unpack(&back);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(back[k], c.q[k], 0.01f) << k;
        // The dropped component's size can be worked out from the unit length of the quaternion,
        // but its sign has to come from the header.
        EXPECT_EQ(std::signbit(back[largest]), std::signbit(c.q[largest]));
    }
}

TEST(PackedBitVector, UnitQuaternionsRoundTripClosely)
{
    std::vector<Quaternionf> rotations;
    for (int i = 0; i < 64; ++i)
    {
        // The two angles advance at different rates, so the rotations vary in the size and sign of
        // their components.
        const float a = 0.37f * i, b = 0.91f * i + 1.0f;
        rotations.push_back(Normalize(Quaternionf(std::sin(a), std::cos(b), std::sin(a + b), std::cos(a) - 0.3f)));
    }
    QuatBitVector vector;
    vector.Pack(rotations.data(), rotations.size());
    EXPECT_EQ(vector.m_NumItems, 64u);
    EXPECT_EQ(vector.m_Data.size(), 256u);
    std::vector<Quaternionf> back(rotations.size());
    vector.Unpack(back.data());
    // One step is 2 / 511, about 0.004, for the 9-bit component and about half that for the
    // others. The tolerance of 0.01 also leaves room for the error the rebuilt component gathers
    // from the other three.
    for (size_t i = 0; i < rotations.size(); ++i)
    {
        SCOPED_TRACE(i);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(back[i][k], rotations[i][k], 0.01f);
    }
}

// Stored form and bad data ---------------------------------------------------------------

TEST(PackedBitVector, StoredLayoutsPutTheDataBeforeTheBitSize)
{
    const float values[] = {0.0f, 1.0f};
    FloatBitVector floats;
    // At four bits the codes are 0 and 15. They share one byte with the first item in the low
    // half, which gives 0xF0.
    floats.Pack(values, 1, sizeof(float), 2, 4, false);
    // items, range, start, 1 byte of data padded, bit size padded
    const std::vector<uint8_t> expectedFloats = {2, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 1, 0, 0, 0,
                                                 0xF0, 0, 0, 0, 4, 0, 0, 0};
    EXPECT_EQ(WriteField(floats), expectedFloats);

    const UInt32 integers[] = {3};
    IntBitVector ints;
    ints.Pack(integers, 1);
    // Item count, data length, the value 3 padded to four bytes, then its bit size of 2, padded as
    // well.
    EXPECT_EQ(WriteField(ints), std::vector<uint8_t>({1, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0}));

    QuatBitVector quats;
    quats.Pack(&Quaternionf::identity, 1);
    const std::vector<uint8_t> quatBytes = WriteField(quats);
    // Four bytes of item count, four of data length and four of data; index 4 is the low byte of
    // the length.
    ASSERT_EQ(quatBytes.size(), 12u);
    EXPECT_EQ(quatBytes[4], 4) << "four data bytes per quaternion, no bit size";

    FloatBitVector floatsBack;
    // Comparing the bytes read with the full size also covers the padding after the bit size.
    EXPECT_EQ(ReadField(expectedFloats, floatsBack), expectedFloats.size());
    EXPECT_EQ(UnpackAll(floatsBack), std::vector<float>({0.0f, 1.0f}));
}

TEST(PackedBitVector, VectorsWhoseCountsOutrunTheirBytesAreFlaggedAndReadSafely)
{
    IntBitVector wide;
    wide.m_NumItems = 2;
    wide.m_BitSize = 40;
    // Ten bytes are exactly 2 x 40 bits, so the length is consistent and the bit size alone is at
    // fault.
    wide.m_Data.resize_initialized(10, 0xFF);
    EXPECT_STREQ(wide.CheckConsistency(), "its bit size is above 32");
    // Starts as nines, so the zeros show that Unpack wrote both items.
    std::vector<UInt32> out(2, 9);
    wide.Unpack(out.data());
    EXPECT_EQ(out, std::vector<UInt32>({0, 0}));

    IntBitVector shortData;
    // This many 8-bit items need more than 2^32 bits, a total that a 32-bit count cannot hold.
    // Only the check is run here, as unpacking would need room for every claimed item.
    shortData.m_NumItems = 0x7FFFFFFF;
    shortData.m_BitSize = 8;
    shortData.m_Data.resize_initialized(3, 7);
    EXPECT_STREQ(shortData.CheckConsistency(), "its items need more bytes than its data holds");

    FloatBitVector floats;
    floats.m_NumItems = 5;
    floats.m_BitSize = 8;
    floats.m_Start = 2.0f;
    floats.m_Range = 1.0f;
    floats.m_Data.resize_initialized(2, 0xFF);
    EXPECT_NE(floats.CheckConsistency(), nullptr);
    // Two bytes hold two full codes, 2 + 1 = 3.0 each; the three items past the end read as code
    // 0, which is the start.
    EXPECT_EQ(UnpackAll(floats), std::vector<float>({3.0f, 3.0f, 2.0f, 2.0f, 2.0f})) << "missing items read as the start";

    QuatBitVector quats;
    quats.m_NumItems = 3;
    // Five bytes hold one whole quaternion and a single byte of the second, which is read as all
    // zeros and not from the partial word.
    quats.m_Data.resize_initialized(5, 0);
    EXPECT_NE(quats.CheckConsistency(), nullptr);
    std::vector<Quaternionf> rotations(3);
    quats.Unpack(rotations.data());
    EXPECT_EQ(rotations[1], Quaternionf(0, 0, 0, 0));

    IntBitVector empty;
    empty.m_NumItems = 4;
    EXPECT_EQ(empty.CheckConsistency(), nullptr) << "zero bits need no bytes";
}
} // namespace
