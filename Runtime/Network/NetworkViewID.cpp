#include "Runtime/Network/NetworkViewID.h"

#include "Runtime/Network/Transport/BitStream.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr uint32_t kShortSceneID = 1023;
constexpr uint32_t kShortLevelPrefix = 15;
constexpr uint32_t kShortAllocatedID = 16383;

// A field goes out a byte at a time from its lowest byte, each piece highest
// bit first: the same bits as one run made of the pieces in that order. The
// width is a constant of each form, so the pieces unroll into a few shifts.
template <uint32_t Width>
uint64_t FieldBits(uint32_t value)
{
    constexpr uint32_t kWholeBytes = Width / 8;
    constexpr uint32_t kLastBits = Width % 8;
    uint64_t run = 0;
#pragma GCC unroll 4
    for (uint32_t byte = 0; byte < kWholeBytes; ++byte)
        run = run << 8 | ((value >> (8 * byte)) & 0xFFu);
    if constexpr (kLastBits != 0)
        run = run << kLastBits | ((value >> (8 * kWholeBytes)) & ((1u << kLastBits) - 1));
    return run;
}

uint32_t ReadField(BitStream& stream, uint32_t width)
{
    uint32_t value = 0;
    for (uint32_t shift = 0; width > 0; shift += 8)
    {
        const uint32_t bits = width < 8 ? width : 8;
        uint32_t part = 0;
        stream.TakeBits(part, bits);
        value |= part << shift;
        width -= bits;
    }
    return value;
}
} // namespace

std::string NetworkViewID::ToString() const
{
    if (IsSceneID())
        return FormatString("SceneID: %lu Level Prefix: %lu", static_cast<unsigned long>(m_ID),
                            static_cast<unsigned long>(m_LevelPrefix));
    return FormatString("AllocatedID: %ld", static_cast<long>(m_ID));
}

bool NetworkViewID::IsEncodable() const
{
    if (m_Type == kSceneID)
        return m_ID <= kMaximumSceneID && m_LevelPrefix <= kMaximumLevelPrefix;
    return m_Type == kAllocatedID && m_ID <= kMaximumAllocatedID;
}

bool NetworkViewID::Encode(uint32_t& bits, uint32_t& bitCount) const
{
    bits = 0;
    bitCount = 0;
    if (!IsEncodable())
        return false;
    // The form's bits and its fields in one run: form 00, a 4-bit prefix and
    // a 10-bit ID; 100, 15 and 14 bits; 01 and a 14-bit ID; 101 and 29 bits.
    uint64_t run;
    if (IsSceneID())
    {
        if (m_ID <= kShortSceneID && m_LevelPrefix <= kShortLevelPrefix)
        {
            run = FieldBits<4>(m_LevelPrefix) << 10 | FieldBits<10>(m_ID);
            bitCount = 2 + 4 + 10;
        }
        else
        {
            run = (uint64_t(0b100) << 15 | FieldBits<15>(m_LevelPrefix)) << 14 | FieldBits<14>(m_ID);
            bitCount = 3 + 15 + 14;
        }
    }
    else if (m_ID <= kShortAllocatedID)
    {
        run = uint64_t(0b01) << 14 | FieldBits<14>(m_ID);
        bitCount = 2 + 14;
    }
    else
    {
        run = uint64_t(0b101) << 29 | FieldBits<29>(m_ID);
        bitCount = 3 + 29;
    }
    bits = static_cast<uint32_t>(run);
    return true;
}

bool NetworkViewID::Write(BitStream& stream) const
{
    uint32_t bits, bitCount;
    if (!Encode(bits, bitCount))
        return false;
    stream.AppendBits(bits, bitCount);
    return true;
}

bool NetworkViewID::Read(BitStream& stream)
{
    *this = NetworkViewID();
    const uint32_t start = stream.GetReadOffset();
    uint32_t isLong = 0;
    uint32_t isWide = 0;
    uint32_t type = 0;
    if (stream.GetNumberOfUnreadBits() < 16)
        return false;
    stream.TakeBits(isLong, 1);
    if (isLong)
    {
        stream.TakeBits(isWide, 1);
        // The 64-bit form is never written; meeting it means the sender is
        // not one of ours or the bits are corrupt.
        if (isWide || stream.GetNumberOfUnreadBits() < 30)
        {
            stream.SetReadOffset(start);
            return false;
        }
    }
    stream.TakeBits(type, 1);
    if (type == 1)
    {
        m_Type = kAllocatedID;
        m_ID = ReadField(stream, isLong ? 29 : 14);
        return true;
    }
    m_Type = kSceneID;
    m_LevelPrefix = ReadField(stream, isLong ? 15 : 4);
    m_ID = ReadField(stream, isLong ? 14 : 10);
    return true;
}
