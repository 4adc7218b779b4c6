// The bit stream's wire form, byte for byte: both ends of a connection use
// this one class, so a mistake shared by writer and reader shows only
// against fixed bytes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Network/Transport/BitStream.h"

namespace
{
std::vector<uint8_t> Bytes(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

struct GoldenCase
{
    const char* what;
    std::function<void(BitStream&)> write;
    uint32_t bits;
    std::vector<uint8_t> bytes;
};

TEST(BitStreamTest, ValuesHaveTheirWireBytes)
{
    const SystemAddress local{0x7F000001, 25000};
    const uint8_t viewIDBytes[2] = {0xFF, 0x03};
    const GoldenCase cases[] = {
        {"address 127.0.0.1:25000, inverted, port big-endian", [&](BitStream& s) { s.Write(local); }, 48,
         {0x80, 0xFF, 0xFF, 0xFE, 0x61, 0xA8}},
        {"int32 -2, big-endian", [](BitStream& s) { s.Write(int32_t(-2)); }, 32, {0xFF, 0xFF, 0xFF, 0xFE}},
        {"float 1.0", [](BitStream& s) { s.Write(1.0f); }, 32, {0x3F, 0x80, 0x00, 0x00}},
        {"uint64", [](BitStream& s) { s.Write(uint64_t(0x0102030405060708ull)); }, 64,
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"a bit, then an int32 across byte borders",
         [](BitStream& s) {
             s.Write(true);
             s.Write(uint32_t(0x01020304));
         },
         33, {0x80, 0x81, 0x01, 0x82, 0x00}},
        {"10 right-aligned bits of little-endian 1023 after two zero bits",
         [&](BitStream& s) {
             s.Write0();
             s.Write0();
             s.WriteBits(viewIDBytes, 10, true);
         },
         12, {0x3F, 0xF0}},
        {"string", [](BitStream& s) { s.WriteString("ab"); }, 32, {0x00, 0x02, 'a', 'b'}},
    };
    for (const GoldenCase& golden : cases)
    {
        SCOPED_TRACE(golden.what);
        BitStream stream;
        golden.write(stream);
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), golden.bits);
        EXPECT_EQ(Bytes(stream), golden.bytes);
    }
}

TEST(BitStreamTest, WhatIsWrittenAtAnyBitOffsetReadsBack)
{
    for (int lead = 0; lead < 8; ++lead)
    {
        SCOPED_TRACE(lead);
        BitStream stream;
        for (int i = 0; i < lead; ++i)
            stream.Write(i % 2 == 0);
        stream.Write(uint8_t(0xA5));
        stream.Write(int16_t(-1234));
        stream.Write(int32_t(-7));
        stream.Write(3.25f);
        stream.Write(uint64_t(0xFEDCBA9876543210ull));
        stream.Write(SystemAddress{0xC0A80001, 80});
        stream.WriteString("name");
        stream.WriteBytes("xyz", 3);

        BitStream reader(stream.GetData(), stream.GetNumberOfBytesUsed(), false);
        for (int i = 0; i < lead; ++i)
        {
            bool bit = false;
            ASSERT_TRUE(reader.Read(bit));
            EXPECT_EQ(bit, i % 2 == 0);
        }
        uint8_t byte = 0;
        int16_t shortValue = 0;
        int32_t intValue = 0;
        float floatValue = 0;
        uint64_t longValue = 0;
        SystemAddress address;
        std::string text;
        char raw[3] = {};
        ASSERT_TRUE(reader.Read(byte) && reader.Read(shortValue) && reader.Read(intValue) && reader.Read(floatValue) &&
                    reader.Read(longValue) && reader.Read(address) && reader.ReadString(text) &&
                    reader.ReadBytes(raw, 3));
        EXPECT_EQ(byte, 0xA5);
        EXPECT_EQ(shortValue, -1234);
        EXPECT_EQ(intValue, -7);
        EXPECT_EQ(floatValue, 3.25f);
        EXPECT_EQ(longValue, 0xFEDCBA9876543210ull);
        EXPECT_EQ(address, (SystemAddress{0xC0A80001, 80}));
        EXPECT_EQ(text, "name");
        EXPECT_EQ(std::string(raw, 3), "xyz");
    }
}

TEST(BitStreamTest, AReadPastTheEndFailsAndLeavesValueAndPosition)
{
    BitStream stream;
    stream.AppendBits(0xABCDE, 20);
    BitStream reader(stream.GetData(), stream.GetNumberOfBytesUsed(), false);
    reader.TruncateBits(20);

    int32_t value = 77;
    EXPECT_FALSE(reader.Read(value));
    EXPECT_EQ(value, 77);
    EXPECT_EQ(reader.GetReadOffset(), 0u);
    uint64_t wide = 5;
    SystemAddress address{1, 2};
    EXPECT_FALSE(reader.Read(wide));
    EXPECT_FALSE(reader.Read(address));
    EXPECT_EQ(address, (SystemAddress{1, 2}));

    uint16_t first = 0;
    uint32_t rest = 0;
    EXPECT_TRUE(reader.Read(first));
    EXPECT_EQ(first, 0xABCD);
    EXPECT_TRUE(reader.TakeBits(rest, 4));
    EXPECT_EQ(rest, 0xEu);
    bool bit = false;
    EXPECT_FALSE(reader.Read(bit));

    // Nothing to read from nothing is no failure, and no bytes are touched.
    BitStream empty(nullptr, 0, false);
    std::string text = "kept";
    EXPECT_TRUE(empty.ReadBytes(nullptr, 0));
    EXPECT_FALSE(empty.ReadString(text));
    BitStream emptyString;
    emptyString.WriteString("");
    EXPECT_TRUE(emptyString.ReadString(text));
    EXPECT_EQ(text, "");
}

TEST(BitStreamTest, StringsAreBoundedOnBothEnds)
{
    BitStream stream;
    EXPECT_TRUE(stream.WriteString(std::string(BitStream::kMaximumStringLength, 'a')));
    EXPECT_FALSE(stream.WriteString(std::string(BitStream::kMaximumStringLength + 1, 'a')));
    EXPECT_EQ(stream.GetNumberOfBytesUsed(), 2 + BitStream::kMaximumStringLength);

    struct Claim
    {
        const char* what;
        uint16_t length;
        size_t bytesPresent;
    };
    const Claim claims[] = {
        {"longer than any string may be", 4096, 4096},
        {"longer than what follows", 10, 9},
    };
    for (const Claim& claim : claims)
    {
        SCOPED_TRACE(claim.what);
        BitStream hostile;
        hostile.Write(claim.length);
        hostile.WriteBytes(std::string(claim.bytesPresent, 'x').data(), claim.bytesPresent);
        std::string text = "kept";
        EXPECT_FALSE(hostile.ReadString(text));
        EXPECT_EQ(text, "kept");
        EXPECT_EQ(hostile.GetReadOffset(), 0u);
    }
}

TEST(BitStreamTest, CopyingBitsFromAnotherStreamKeepsThemInOrder)
{
    BitStream source;
    source.Write(true);
    source.Write(uint32_t(0xDEADBEEF));
    source.Write(false);
    source.Write(true);
    bool skipped = false;
    source.Read(skipped);

    BitStream target;
    target.Write0();
    ASSERT_TRUE(target.Write(source, 34));
    EXPECT_FALSE(target.Write(source, 1)) << "nothing is left to copy";
    uint32_t word = 0;
    bool a = true;
    bool b = false;
    bool c = false;
    ASSERT_TRUE(target.Read(a) && target.Read(word) && target.Read(b) && target.Read(c));
    EXPECT_FALSE(a);
    EXPECT_EQ(word, 0xDEADBEEFu);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c);
}

TEST(BitStreamTest, WritingToABorrowingStreamCopiesFirst)
{
    const uint8_t lent[2] = {0xFF, 0xFF};
    BitStream stream(lent, sizeof(lent), false);
    stream.TruncateBits(4);
    stream.Write0();
    stream.AppendBits(0, 3);
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0xF0})) << "the bits past the kept ones were cleared";
    EXPECT_EQ(lent[0], 0xFF);
}
} // namespace
