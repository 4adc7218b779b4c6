#pragma once
// A sequence of bits that messages are built in and read from.
//
// Bits fill each byte from its highest bit down, with no alignment between
// values. Integers and floats travel big-endian: their bits from the highest
// to the lowest. A system address is its IPv4 address with every bit inverted
// (32 bits) followed by its port (16 bits). Strings are a 16-bit byte count
// and the bytes, at most kMaximumStringLength of them.
//
// A read that needs more bits than remain fails: it returns false and leaves
// both the value and the read position as they were, so a reader can test
// the result of every read or only the last one.
//
// A stream either owns its bytes (what it writes, or a copy of what it was
// given) or reads bytes it was lent, which must outlive it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/Network/Transport/SystemAddress.h"

class BitStream
{
public:
    static constexpr uint32_t kMaximumStringLength = 4095;

    BitStream() = default;
    // Reads the bytes; with copy false it only borrows them.
    BitStream(const uint8_t* data, size_t length, bool copy);
    ~BitStream();
    BitStream(const BitStream& other);
    BitStream& operator=(const BitStream& other);

    // Empties the stream (written bits and read position).
    void Reset();
    // Replaces the content with a copy of the bytes, read from the start.
    void SetData(const uint8_t* data, size_t length);

    // Writing --------------------------------------------------------------------
    void Write(bool value) { AppendBits(value ? 1u : 0u, 1); }
    void Write0() { AppendBits(0, 1); }
    void Write1() { AppendBits(1, 1); }
    void Write(uint8_t value) { AppendBits(value, 8); }
    void Write(int8_t value) { AppendBits(static_cast<uint8_t>(value), 8); }
    void Write(uint16_t value) { AppendBits(value, 16); }
    void Write(int16_t value) { AppendBits(static_cast<uint16_t>(value), 16); }
    void Write(uint32_t value) { AppendBits(value, 32); }
    void Write(int32_t value) { AppendBits(static_cast<uint32_t>(value), 32); }
    void Write(uint64_t value)
    {
        AppendBits(value >> 32, 32);
        AppendBits(value & 0xFFFFFFFFu, 32);
    }
    void Write(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        AppendBits(bits, 32);
    }
    void Write(const SystemAddress& address)
    {
        AppendBits(~address.binaryAddress, 32);
        AppendBits(address.port, 16);
    }
    // False, and nothing written, for more than kMaximumStringLength bytes.
    bool WriteString(const char* text, size_t length);
    bool WriteString(const std::string& text) { return WriteString(text.data(), text.size()); }
    // Whole bytes at the current bit position.
    void WriteBytes(const void* data, size_t length);
    // bitCount bits of the input. Full bytes go first to last; with
    // rightAligned the last partial byte gives its lowest bits, otherwise its
    // highest.
    void WriteBits(const uint8_t* input, uint32_t bitCount, bool rightAligned = true);
    // Every unread bit of the other stream, from its read position.
    void Write(const BitStream& other) { Write(other, other.GetNumberOfUnreadBits()); }
    // The next bitCount bits of the other stream, which advance its read position.
    bool Write(const BitStream& other, uint32_t bitCount);

    // The lowest bitCount bits of value (at most 57), highest first.
    void AppendBits(uint64_t value, uint32_t bitCount)
    {
        if (bitCount == 0)
            return;
        // Room for a whole 64-bit store at the current byte.
        EnsureCapacity(m_BitsUsed + 64);
        const uint32_t offset = m_BitsUsed & 7;
        uint8_t* out = m_Data + (m_BitsUsed >> 3);
        // The value left-aligned in 64 bits, then moved past the used bits of
        // the current byte, which are kept; the bits below it are zero, as
        // every bit past the end must be.
        uint64_t chunk = (value << (64 - bitCount)) >> offset;
        if (offset)
            chunk |= static_cast<uint64_t>(out[0]) << 56;
        const uint64_t bigEndian = __builtin_bswap64(chunk);
        std::memcpy(out, &bigEndian, sizeof(bigEndian));
        m_BitsUsed += bitCount;
    }

    // Reading --------------------------------------------------------------------
    bool Read(bool& value)
    {
        uint32_t bit = 0;
        if (!TakeBits(bit, 1))
            return false;
        value = bit != 0;
        return true;
    }
    bool Read(uint8_t& value) { return ReadUnsigned(value, 8); }
    bool Read(int8_t& value) { return ReadSigned<uint8_t>(value, 8); }
    bool Read(uint16_t& value) { return ReadUnsigned(value, 16); }
    bool Read(int16_t& value) { return ReadSigned<uint16_t>(value, 16); }
    bool Read(uint32_t& value) { return ReadUnsigned(value, 32); }
    bool Read(int32_t& value) { return ReadSigned<uint32_t>(value, 32); }
    bool Read(uint64_t& value);
    bool Read(float& value)
    {
        uint32_t bits = 0;
        if (!TakeBits(bits, 32))
            return false;
        std::memcpy(&value, &bits, sizeof(value));
        return true;
    }
    bool Read(SystemAddress& address);
    // False (value unchanged) for a count above kMaximumStringLength or
    // beyond the remaining bits.
    bool ReadString(std::string& text);
    bool ReadBytes(void* output, size_t length);
    // The mirror of WriteBits; the output needs (bitCount + 7) / 8 bytes.
    bool ReadBits(uint8_t* output, uint32_t bitCount, bool rightAligned = true);
    bool IgnoreBits(uint32_t bitCount);
    bool IgnoreBytes(uint32_t byteCount) { return IgnoreBits(byteCount * 8); }

    // The next bitCount bits (at most 32), highest first, as the low bits of value.
    bool TakeBits(uint32_t& value, uint32_t bitCount)
    {
        if (bitCount > GetNumberOfUnreadBits())
            return false;
        if (bitCount == 0)
        {
            value = 0;
            return true;
        }
        value = PeekBits(m_ReadOffset, bitCount);
        m_ReadOffset += bitCount;
        return true;
    }

    // State ----------------------------------------------------------------------
    uint32_t GetNumberOfBitsUsed() const { return m_BitsUsed; }
    uint32_t GetNumberOfBytesUsed() const { return (m_BitsUsed + 7) >> 3; }
    uint32_t GetReadOffset() const { return m_ReadOffset; }
    // Clamped to the bits used.
    void SetReadOffset(uint32_t bitOffset) { m_ReadOffset = bitOffset < m_BitsUsed ? bitOffset : m_BitsUsed; }
    void ResetReadPointer() { m_ReadOffset = 0; }
    // Keeps at most the first bitCount bits: a stream over borrowed bytes
    // that hold fewer bits than their length says.
    void TruncateBits(uint32_t bitCount);
    uint32_t GetNumberOfUnreadBits() const { return m_BitsUsed - m_ReadOffset; }
    const uint8_t* GetData() const { return m_Data; }

private:
    template <class Unsigned, class Value>
    bool ReadUnsigned(Value& value, uint32_t bitCount)
    {
        uint32_t bits = 0;
        if (!TakeBits(bits, bitCount))
            return false;
        value = static_cast<Unsigned>(bits);
        return true;
    }
    template <class Value>
    bool ReadUnsigned(Value& value, uint32_t bitCount)
    {
        return ReadUnsigned<Value, Value>(value, bitCount);
    }
    template <class Unsigned, class Signed>
    bool ReadSigned(Signed& value, uint32_t bitCount)
    {
        Unsigned bits = 0;
        if (!ReadUnsigned(bits, bitCount))
            return false;
        value = static_cast<Signed>(bits);
        return true;
    }

    uint32_t PeekBits(uint32_t bitOffset, uint32_t bitCount) const
    {
        const uint8_t* in = m_Data + (bitOffset >> 3);
        const uint32_t offset = bitOffset & 7;
        const uint32_t byteCount = (offset + bitCount + 7) >> 3;
        uint64_t chunk = 0;
        for (uint32_t i = 0; i < byteCount; ++i)
            chunk |= static_cast<uint64_t>(in[i]) << (56 - 8 * i);
        return static_cast<uint32_t>((chunk << offset) >> (64 - bitCount));
    }

    // A stream over borrowed bytes has no capacity to write in.
    void EnsureCapacity(uint32_t bitCount)
    {
        if (bitCount > m_CapacityBits)
            Grow(bitCount);
    }
    void Grow(uint32_t bitCount);
    void Release();

    static constexpr uint32_t kInlineBytes = 128;

    uint8_t* m_Data = m_Inline;
    uint32_t m_BitsUsed = 0;
    uint32_t m_ReadOffset = 0;
    uint32_t m_CapacityBits = kInlineBytes * 8;
    bool m_Owned = true;
    uint8_t m_Inline[kInlineBytes];
};
