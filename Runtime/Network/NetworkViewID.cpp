#include "Runtime/Network/NetworkViewID.h"

#include "Runtime/Network/Transport/BitStream.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr uint32_t kShortSceneID = 1023;
constexpr uint32_t kShortLevelPrefix = 15;
constexpr uint32_t kShortAllocatedID = 16383;

// A field goes out a byte at a time from its lowest byte, each piece highest
// bit first: the same bits as one run made of the pieces in that order.
uint64_t FieldBits(uint32_t value, uint32_t width)
{
    uint64_t run = 0;
    for (uint32_t shift = 0; width > 0; shift += 8)
    {
        const uint32_t bits = width < 8 ? width : 8;
        run = (run << bits) | ((value >> shift) & ((1u << bits) - 1));
        width -= bits;
    }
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

bool NetworkViewID::Write(BitStream& stream) const
{
    if (!IsEncodable())
        return false;
    // The form's bits and its fields in one write (at most 32 bits).
    if (IsSceneID())
    {
        const bool fitsShort = m_ID <= kShortSceneID && m_LevelPrefix <= kShortLevelPrefix;
        const uint32_t prefixWidth = fitsShort ? 4 : 15;
        const uint32_t idWidth = fitsShort ? 10 : 14;
        const uint64_t run = (((fitsShort ? uint64_t(0b00) : uint64_t(0b100)) << prefixWidth |
                               FieldBits(m_LevelPrefix, prefixWidth))
                              << idWidth) |
                             FieldBits(m_ID, idWidth);
        stream.AppendBits(run, (fitsShort ? 2 : 3) + prefixWidth + idWidth);
        return true;
    }
    const bool fitsShort = m_ID <= kShortAllocatedID;
    const uint32_t idWidth = fitsShort ? 14 : 29;
    stream.AppendBits(((fitsShort ? uint64_t(0b01) : uint64_t(0b101)) << idWidth) | FieldBits(m_ID, idWidth),
                      (fitsShort ? 2 : 3) + idWidth);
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
