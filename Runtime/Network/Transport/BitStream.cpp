/*
 * Keeps message bits in a buffer that is inline at first, moves to the heap when writes outgrow
 * it, or is borrowed from the caller. Writes append at m_BitsUsed and reads advance m_ReadOffset,
 * which must not pass it. Capacity is checked before each write, and Grow turns borrowed bytes
 * into an owned copy on the way. Whole bytes on a byte boundary are copied as a block; the rest
 * goes through AppendBits and TakeBits.
 */
#include "Runtime/Network/Transport/BitStream.h"

#include <cstdlib>

namespace
{
// Writes OR into the last partial byte, so the bits past the end stay zero.
void ClearUnusedBits(uint8_t* data, uint32_t bitsUsed)
{
    // With 13 bits used the mask is 0xFF << 3, which keeps the top five bits of byte 1. At a
    // multiple of 8 there is no partial byte, and the index would point past the data.
    if (bitsUsed & 7)
        data[bitsUsed >> 3] &= static_cast<uint8_t>(0xFF << (8 - (bitsUsed & 7)));
}
} // namespace

BitStream::BitStream(const uint8_t* data, size_t length, bool copy)
{
    if (copy)
    {
        SetData(data, length);
        return;
    }
    // The const is cast away, but the borrowed bytes are not written: capacity 0 sends the first
    // write into Grow, which copies them.
    m_Data = const_cast<uint8_t*>(data);
    m_BitsUsed = static_cast<uint32_t>(length * 8);
    m_CapacityBits = 0;
    m_Owned = false;
}

BitStream::~BitStream()
{
    Release();
}

BitStream::BitStream(const BitStream& other)
{
    SetData(other.m_Data, other.GetNumberOfBytesUsed());
    // SetData counts whole bytes, so 13 bits would come out as 16; the exact count is put back
    // here.
    m_BitsUsed = other.m_BitsUsed;
    m_ReadOffset = other.m_ReadOffset;
}

BitStream& BitStream::operator=(const BitStream& other)
{
    // Assigning a stream to itself would let SetData reset the read position and round up the bit
    // count before they are copied back.
    if (this != &other)
    {
        SetData(other.m_Data, other.GetNumberOfBytesUsed());
        m_BitsUsed = other.m_BitsUsed;
        m_ReadOffset = other.m_ReadOffset;
    }
    return *this;
}

void BitStream::Release()
{
    // Only a heap block is freed, never the inline buffer or borrowed bytes. The bit counts are
    // left for the caller to set.
    if (m_Owned && m_Data != m_Inline)
        std::free(m_Data);
    m_Data = m_Inline;
    m_CapacityBits = kInlineBytes * 8;
    m_Owned = true;
}

void BitStream::Reset()
{
    // An owned heap buffer is kept, so a stream reused for many messages stops allocating once it
    // is large enough.
    if (!m_Owned)
        Release();
    m_BitsUsed = 0;
    m_ReadOffset = 0;
}

void BitStream::SetData(const uint8_t* data, size_t length)
{
    Reset();
    if (length == 0)
        return;
    EnsureCapacity(static_cast<uint32_t>(length * 8));
    std::memcpy(m_Data, data, length);
    m_BitsUsed = static_cast<uint32_t>(length * 8);
}

void BitStream::Grow(uint32_t bitCount)
{
    const uint32_t usedBytes = GetNumberOfBytesUsed();
    uint32_t capacityBytes = m_Owned ? m_CapacityBits / 8 : kInlineBytes;
    const uint32_t neededBytes = (bitCount + 7) / 8;
    // Capacity doubles: from 128 bytes, a need of 300 gives 512. Borrowed bytes start from the
    // inline size, so a small copy needs no heap.
    while (capacityBytes < neededBytes)
        capacityBytes = capacityBytes * 2;
    uint8_t* data = capacityBytes <= kInlineBytes && !m_Owned ? m_Inline
                                                              : static_cast<uint8_t*>(std::malloc(capacityBytes));
    if (usedBytes)
        std::memmove(data, m_Data, usedBytes);
    // Borrowed bytes cut by TruncateBits may still have bits set past the end, which a later write
    // would mix into its own.
    ClearUnusedBits(data, m_BitsUsed);
    if (m_Owned && m_Data != m_Inline)
        std::free(m_Data);
    m_Data = data;
    m_CapacityBits = capacityBytes * 8;
    m_Owned = true;
}

void BitStream::TruncateBits(uint32_t bitCount)
{
    if (bitCount >= m_BitsUsed)
        return;
    m_BitsUsed = bitCount;
    // The unread count is an unsigned difference and would wrap to a huge number if the read
    // position lay past the end.
    if (m_ReadOffset > m_BitsUsed)
        m_ReadOffset = m_BitsUsed;
    if (m_Owned)
        ClearUnusedBits(m_Data, m_BitsUsed);
}

bool BitStream::WriteString(const char* text, size_t length)
{
    if (length > kMaximumStringLength)
        return false;
    Write(static_cast<uint16_t>(length));
    WriteBytes(text, length);
    return true;
}

void BitStream::WriteBytes(const void* data, size_t length)
{
    if (length == 0)
        return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if ((m_BitsUsed & 7) == 0)
    {
        EnsureCapacity(m_BitsUsed + static_cast<uint32_t>(length * 8));
        std::memcpy(m_Data + (m_BitsUsed >> 3), bytes, length);
        m_BitsUsed += static_cast<uint32_t>(length * 8);
        return;
    }
    for (size_t i = 0; i < length; ++i)
        AppendBits(bytes[i], 8);
}

void BitStream::WriteBits(const uint8_t* input, uint32_t bitCount, bool rightAligned)
{
    const uint32_t fullBytes = bitCount / 8;
    WriteBytes(input, fullBytes);
    const uint32_t rest = bitCount % 8;
    // Returning here also keeps input[fullBytes] from being read when the input ends on a whole
    // byte.
    if (rest == 0)
        return;
    const uint8_t last = input[fullBytes];
    // For three remaining bits of 10100110, right-aligned sends 110 and left-aligned 101.
    AppendBits(rightAligned ? (last & ((1u << rest) - 1)) : (last >> (8 - rest)), rest);
}

bool BitStream::Write(const BitStream& other, uint32_t bitCount)
{
    if (bitCount > other.GetNumberOfUnreadBits())
        return false;
    // A stream copied into itself reads what it is writing: copy first.
    if (&other == this)
    {
        BitStream copy(*this);
        return Write(copy, bitCount);
    }
    BitStream& source = const_cast<BitStream&>(other);
    uint32_t remaining = bitCount;
    while (remaining > 0)
    {
        // TakeBits gives at most 32 bits, so 70 bits go as 32, 32 and 6. The check at the top
        // means none of these reads can fail.
        const uint32_t step = remaining < 32 ? remaining : 32;
        uint32_t bits = 0;
        source.TakeBits(bits, step);
        AppendBits(bits, step);
        remaining -= step;
    }
    return true;
}

bool BitStream::Read(uint64_t& value)
{
    // Testing for all 64 bits first keeps a short stream from losing its upper half to a failed
    // read.
    if (GetNumberOfUnreadBits() < 64)
        return false;
    uint32_t high = 0;
    uint32_t low = 0;
    TakeBits(high, 32);
    TakeBits(low, 32);
    value = (static_cast<uint64_t>(high) << 32) | low;
    return true;
}

bool BitStream::Read(SystemAddress& address)
{
    if (GetNumberOfUnreadBits() < 48)
        return false;
    uint32_t inverted = 0;
    uint32_t port = 0;
    TakeBits(inverted, 32);
    TakeBits(port, 16);
    address.binaryAddress = ~inverted;
    address.port = static_cast<uint16_t>(port);
    return true;
}

bool BitStream::ReadString(std::string& text)
{
    const uint32_t start = m_ReadOffset;
    uint16_t length;
    // The length read may already have moved the position by 16 bits, hence the restore. The count
    // is checked against the remaining bits before a string of that size is allocated.
    if (!Read(length) || length > kMaximumStringLength || static_cast<uint32_t>(length) * 8 > GetNumberOfUnreadBits())
    {
        m_ReadOffset = start;
        return false;
    }
    std::string result(length, '\0');
    ReadBytes(result.data(), length);
    text.swap(result);
    return true;
}

bool BitStream::ReadBytes(void* output, size_t length)
{
    if (length == 0)
        return true;
    // Dividing the unread bits, not multiplying the length, keeps a huge length from overflowing
    // and passing the test.
    if (length > GetNumberOfUnreadBits() / 8)
        return false;
    uint8_t* bytes = static_cast<uint8_t*>(output);
    if ((m_ReadOffset & 7) == 0)
    {
        std::memcpy(bytes, m_Data + (m_ReadOffset >> 3), length);
        m_ReadOffset += static_cast<uint32_t>(length * 8);
        return true;
    }
    for (size_t i = 0; i < length; ++i)
    {
        uint32_t byte = 0;
        TakeBits(byte, 8);
        bytes[i] = static_cast<uint8_t>(byte);
    }
    return true;
}

bool BitStream::ReadBits(uint8_t* output, uint32_t bitCount, bool rightAligned)
{
    if (bitCount > GetNumberOfUnreadBits())
        return false;
    const uint32_t fullBytes = bitCount / 8;
    ReadBytes(output, fullBytes);
    const uint32_t rest = bitCount % 8;
    if (rest)
    {
        uint32_t bits = 0;
        TakeBits(bits, rest);
        // The partial byte is overwritten whole, its other bits zero: the bits 101 give 0x05
        // right-aligned and 0xA0 otherwise.
        output[fullBytes] = static_cast<uint8_t>(rightAligned ? bits : bits << (8 - rest));
    }
    return true;
}

bool BitStream::IgnoreBits(uint32_t bitCount)
{
    if (bitCount > GetNumberOfUnreadBits())
        return false;
    m_ReadOffset += bitCount;
    return true;
}
