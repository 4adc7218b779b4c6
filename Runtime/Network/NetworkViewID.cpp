#include "Runtime/Network/NetworkViewID.h"

#include "Runtime/Network/Transport/BitStream.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr uint32_t kShortSceneID = 1023;
constexpr uint32_t kShortLevelPrefix = 15;
constexpr uint32_t kShortAllocatedID = 16383;

void WriteField(BitStream& stream, uint32_t value, uint32_t width)
{
    for (uint32_t shift = 0; width > 0; shift += 8)
    {
        const uint32_t bits = width < 8 ? width : 8;
        stream.AppendBits((value >> shift) & ((1u << bits) - 1), bits);
        width -= bits;
    }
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

bool NetworkViewID::Write(BitStream& stream) const
{
    if (!IsEncodable())
        return false;
    if (IsSceneID())
    {
        const bool fitsShort = m_ID <= kShortSceneID && m_LevelPrefix <= kShortLevelPrefix;
        stream.AppendBits(fitsShort ? 0b00 : 0b100, fitsShort ? 2 : 3);
        WriteField(stream, m_LevelPrefix, fitsShort ? 4 : 15);
        WriteField(stream, m_ID, fitsShort ? 10 : 14);
        return true;
    }
    const bool fitsShort = m_ID <= kShortAllocatedID;
    stream.AppendBits(fitsShort ? 0b01 : 0b101, fitsShort ? 2 : 3);
    WriteField(stream, m_ID, fitsShort ? 14 : 29);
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
