/*
 * Quantises values to a fixed number of bits and streams them through two small cursors, BitWriter
 * and BitReader, which the float, integer and quaternion forms share. A Pack settles the bit size
 * first, sizes and zeroes the bytes through ResetData, and then writes the items in order. An
 * Unpack works out how many items the stored bytes really cover with ReadableItems and gives a
 * fallback value for the rest. The cursors do no bounds checks, so that count is what keeps reads
 * inside the data. Packing and unpacking must visit fields in the same order and widths, because
 * nothing in the stream marks where an item begins.
 */
#include "Runtime/Filters/Mesh/PackedBitVector.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Writes values from their least significant bit on, a run at a time: each
// run fills the rest of the current byte or the rest of the value. The
// bytes must start out 0.
class BitWriter
{
public:
    explicit BitWriter(UInt8* data) : m_Data(data) {}

    void Write(UInt32 value, int bitSize)
    {
        int written = 0;
        while (written < bitSize)
        {
            // Ten bits written from bit 3 of a byte go out as a run of 5 that fills the byte and a
            // run of 5 into the next, leaving m_Bit at 5. A bit size of 0 never enters the loop,
            // so an empty vector's data pointer is not touched.
            const int run = std::min(8 - m_Bit, bitSize - written);
            const UInt32 bits = (value >> written) & ((1u << run) - 1);
            // OR leaves the bits of the previous item in the same byte alone, which is also why
            // the bytes have to be 0 beforehand.
            m_Data[m_Byte] |= static_cast<UInt8>(bits << m_Bit);
            written += run;
            m_Bit += run;
            if (m_Bit == 8)
            {
                m_Bit = 0;
                ++m_Byte;
            }
        }
    }

private:
    UInt8* m_Data;
    size_t m_Byte = 0;
    int m_Bit = 0;
};

// Mirror of BitWriter that can start at any bit. Constructing it reads nothing, so a start beyond
// the data does no harm until Read is called; callers compare the item index with ReadableItems
// before each Read.
class BitReader
{
public:
    BitReader(const UInt8* data, uint64_t startBit)
        : m_Data(data)
        , m_Byte(static_cast<size_t>(startBit / 8))
        , m_Bit(static_cast<int>(startBit % 8))
    {
    }

    UInt32 Read(int bitSize)
    {
        uint64_t value = 0;
        int read = 0;
        while (read < bitSize)
        {
            // The runs split at the same byte borders as in BitWriter::Write, and each lands above
            // the bits already gathered.
            const int run = std::min(8 - m_Bit, bitSize - read);
            const uint64_t bits = (m_Data[m_Byte] >> m_Bit) & ((1u << run) - 1);
            value |= bits << read;
            read += run;
            m_Bit += run;
            if (m_Bit == 8)
            {
                m_Bit = 0;
                ++m_Byte;
            }
        }
        return static_cast<UInt32>(value) & PackedBits::MaxValue(bitSize);
    }

private:
    const UInt8* m_Data;
    size_t m_Byte;
    int m_Bit;
};

// Toward zero into 0 .. maxValue; NaN and negative values give 0. (The float
// of 2^32 − 1 is 2^32, which a plain conversion cannot hold.)
UInt32 TruncateToUnsigned(float value, UInt32 maxValue)
{
    // Written as a negated comparison because NaN fails every comparison and so leaves here,
    // before the conversion to an integer.
    if (!(value > 0.0f))
        return 0;
    // At 32 bits a full-scale input is 2^32, which is above maxValue and is cut to it here; at 10
    // bits 1023.0 gives 1023 the same way.
    if (static_cast<double>(value) >= static_cast<double>(maxValue))
        return maxValue;
    return static_cast<UInt32>(value);
}

// Into [0, 1]; NaN gives 0.
float Clamp01(float value)
{
    return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
}

// Items of `bitSize` bits that `byteCount` bytes hold, at most `items`.
uint64_t ReadableItems(uint64_t items, int bitSize, size_t byteCount)
{
    // The bit size is stored in a byte and can be as high as 255 in a damaged file. Calling no
    // item readable sends the unpackers to their fallback values instead of into Read, whose
    // result holds 32 bits.
    if (bitSize > 32)
        return 0;
    if (bitSize == 0)
        return items;
    // Rounds down so that a partly stored item is not read: 10 bytes at 12 bits give 80 / 12 = 6
    // items.
    return std::min<uint64_t>(items, static_cast<uint64_t>(byteCount) * 8 / static_cast<uint64_t>(bitSize));
}

// Emptying the array first leaves no bytes of an earlier Pack for BitWriter to OR into.
void ResetData(dynamic_array<UInt8>& data, uint64_t byteCount)
{
    data.clear();
    data.resize_initialized(static_cast<size_t>(byteCount), 0);
}

// One component gives up a bit so that an item is exactly 3 + 10 + 10 + 9 = 32 bits. With largest
// = 3 the index wraps and component 0 gets the 9 bits.
int QuatComponentBits(int component, int largest)
{
    return component == (largest + 1) % 4 ? 9 : 10;
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();
} // namespace

// Only too few bytes are an error; surplus bytes pass. For example, 100 items of 12 bits need 150
// bytes. The returned text is a literal, so the caller does not free it.
const char* PackedBits::CheckItems(uint64_t items, int bitSize, size_t byteCount, int maxBitSize)
{
    if (bitSize > maxBitSize)
        return "its bit size is above 32";
    if (ByteCount(items, bitSize) > byteCount)
        return "its items need more bytes than its data holds";
    return nullptr;
}

// Floats ------------------------------------------------------------------------------

bool FloatBitVector::Pack(const float* data, int itemsPerChunk, int chunkStride, int chunkCount, int bitSize,
                          bool adjustBitSize)
{
    // The stride counts bytes, hence the byte pointer; widening the chunk index first keeps the
    // product out of int.
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    auto valueAt = [&](int chunk, int item) {
        return reinterpret_cast<const float*>(bytes + static_cast<ptrdiff_t>(chunk) * chunkStride)[item];
    };

    // Starting with the bounds the wrong way round lets the first finite value replace both. If
    // there is none they stay crossed, and the check after the loops turns the range into 0 from
    // 0.
    float smallest = kInfinity;
    float largest = -kInfinity;
    bool allFinite = true;
    for (int chunk = 0; chunk < chunkCount; ++chunk)
    {
        for (int item = 0; item < itemsPerChunk; ++item)
        {
            const float value = valueAt(chunk, item);
            if (!std::isfinite(value))
            {
                allFinite = false;
                continue;
            }
            smallest = std::min(smallest, value);
            largest = std::max(largest, value);
        }
    }
    if (smallest > largest)
        smallest = largest = 0.0f;
    m_Range = largest - smallest;
    m_Start = smallest;

    // A range of 0 is left out because its logarithm is minus infinity, which does not convert to
    // an int. Asking for 10 bits gives 13 for a range of 5 and 7 for a range of 0.1.
    if (adjustBitSize && m_Range != 0.0f)
        bitSize += static_cast<int>(std::ceil(std::log2(m_Range)));
    bitSize = std::clamp(bitSize, 0, 32);
    m_BitSize = static_cast<UInt8>(bitSize);
    // Each count is clamped by itself, so two negative counts cannot multiply into a positive
    // number of items.
    const int count = std::max(0, itemsPerChunk) * std::max(0, chunkCount);
    m_NumItems = static_cast<UInt32>(count);
    ResetData(m_Data, PackedBits::ByteCount(m_NumItems, bitSize));

    const float scale = 1.0f / m_Range;
    const float maxValue = static_cast<float>(PackedBits::MaxValue(bitSize));
    BitWriter writer(m_Data.data());
    for (int chunk = 0; chunk < chunkCount; ++chunk)
    {
        for (int item = 0; item < itemsPerChunk; ++item)
        {
            // With a range of 0 the scale is infinite, so t is set directly. Otherwise, for a
            // range of 0 to 10 at 8 bits, the value 5 gives t = 0.5 and 127.5, stored as 127,
            // which unpacks to about 4.98.
            const float t = m_Range == 0.0f ? 0.0f : Clamp01((valueAt(chunk, item) - m_Start) * scale);
            writer.Write(TruncateToUnsigned(t * maxValue, PackedBits::MaxValue(bitSize)), bitSize);
        }
    }
    return allFinite;
}

void FloatBitVector::Unpack(float* destination, int itemsPerChunk, int chunkStride, int startItem,
                            int chunkCount) const
{
    if (itemsPerChunk <= 0 || startItem < 0)
        return;
    // Items that do not fill a last chunk are left out: 10 items at 3 per chunk make 3 chunks.
    if (chunkCount == -1)
        chunkCount = static_cast<int>(m_NumItems / static_cast<UInt32>(itemsPerChunk));
    const int bitSize = m_BitSize;
    const uint64_t readable = ReadableItems(m_NumItems, bitSize, m_Data.size());
    const float scale = 1.0f / m_Range;
    const float maxValue = static_cast<float>(PackedBits::MaxValue(bitSize));
    // Item 5 at 12 bits starts at stream bit 60, which is bit 4 of byte 7.
    BitReader reader(m_Data.data(), static_cast<uint64_t>(startItem) * static_cast<uint64_t>(bitSize));
    uint64_t item = static_cast<uint64_t>(startItem);
    auto* bytes = reinterpret_cast<uint8_t*>(destination);
    for (int chunk = 0; chunk < chunkCount; ++chunk)
    {
        float* out = reinterpret_cast<float*>(bytes + static_cast<ptrdiff_t>(chunk) * chunkStride);
        // The item index advances for fallback items too, so once the data has run out the reader
        // is not used again.
        for (int i = 0; i < itemsPerChunk; ++i, ++item)
        {
            // Without value bits every item is the range's start.
            if (item >= readable || bitSize == 0)
            {
                out[i] = m_Start;
                continue;
            }
            const float q = static_cast<float>(reader.Read(bitSize));
            // For a range of 0 the scale is infinite and the quotient becomes 0, so the item comes
            // out as m_Start and not as NaN.
            out[i] = q / (maxValue * scale) + m_Start;
        }
    }
}

// Integers ----------------------------------------------------------------------------

namespace
{
// Takes two passes, one for the largest value and one to write. A largest value of 5 needs 3 bits,
// as 5 >> 3 is 0; if all values are 0 the size is 0 and no bytes are stored.
template <class Value>
void PackIntegers(IntBitVector& vector, const Value* values, size_t count)
{
    UInt32 largest = 0;
    for (size_t i = 0; i < count; ++i)
        largest = std::max<UInt32>(largest, values[i]);
    int bitSize = 0;
    // The bound of 32 comes first because shifting a 32-bit value by 32 is undefined.
    while (bitSize < 32 && (largest >> bitSize) != 0)
        ++bitSize;
    vector.m_NumItems = static_cast<UInt32>(count);
    vector.m_BitSize = static_cast<UInt8>(bitSize);
    ResetData(vector.m_Data, PackedBits::ByteCount(count, bitSize));
    BitWriter writer(vector.m_Data.data());
    for (size_t i = 0; i < count; ++i)
        writer.Write(values[i], bitSize);
}

// The destination needs room for m_NumItems values, even when the data holds fewer. In the 16-bit
// form an item wider than 16 bits keeps only its low 16 bits.
template <class Value>
void UnpackIntegers(const IntBitVector& vector, Value* destination)
{
    const int bitSize = vector.m_BitSize;
    const uint64_t readable = ReadableItems(vector.m_NumItems, bitSize, vector.m_Data.size());
    BitReader reader(vector.m_Data.data(), 0);
    for (uint64_t i = 0; i < vector.m_NumItems; ++i)
        destination[i] = i < readable ? static_cast<Value>(reader.Read(bitSize)) : 0;
}
} // namespace

void IntBitVector::Pack(const UInt32* values, size_t count)
{
    PackIntegers(*this, values, count);
}

void IntBitVector::Pack16(const UInt16* values, size_t count)
{
    PackIntegers(*this, values, count);
}

void IntBitVector::Unpack(UInt32* destination) const
{
    UnpackIntegers(*this, destination);
}

void IntBitVector::Unpack16(UInt16* destination) const
{
    UnpackIntegers(*this, destination);
}

// Quaternions -------------------------------------------------------------------------

void QuatBitVector::Pack(const Quaternionf* values, size_t count)
{
    m_NumItems = static_cast<UInt32>(count);
    ResetData(m_Data, PackedBits::ByteCount(count, 32));
    BitWriter writer(m_Data.data());
    for (size_t n = 0; n < count; ++n)
    {
        const Quaternionf& q = values[n];
        // Ties keep the earlier component.
        int largest = 0;
        for (int k = 1; k < 4; ++k)
        {
            if (std::fabs(q[k]) > std::fabs(q[largest]))
                largest = k;
        }
        // The sign travels in the header; the other components keep theirs.
        const bool negative = q[largest] < 0.0f;
        // A largest component at index 2 that is negative gives the header 2 | 4 = 6.
        writer.Write(static_cast<UInt32>(largest) | (negative ? 4u : 0u), 3);
        for (int k = 0; k < 4; ++k)
        {
            if (k == largest)
                continue;
            const int bits = QuatComponentBits(k, largest);
            // Maps -1 to 1 onto 0 to 1. A component of 0 becomes 0.5 and is stored in 10 bits as
            // 511, which reads back as about -0.001.
            const float t = Clamp01((q[k] + 1.0f) * 0.5f);
            writer.Write(TruncateToUnsigned(t * static_cast<float>(PackedBits::MaxValue(bits)),
                                            PackedBits::MaxValue(bits)),
                         bits);
        }
    }
}

void QuatBitVector::Unpack(Quaternionf* destination) const
{
    const uint64_t readable = ReadableItems(m_NumItems, 32, m_Data.size());
    BitReader reader(m_Data.data(), 0);
    for (uint64_t n = 0; n < m_NumItems; ++n)
    {
        Quaternionf& q = destination[n];
        if (n >= readable)
        {
            // All four components are 0 here, which is not a rotation; callers can tell such an
            // item from a decoded one.
            q = Quaternionf(0.0f, 0.0f, 0.0f, 0.0f);
            continue;
        }
        const UInt32 header = reader.Read(3);
        // Two bits can only give 0 to 3, so even damaged data yields a valid component index.
        const int largest = static_cast<int>(header & 3);
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k)
        {
            if (k == largest)
                continue;
            // The width depends on the header, so the header has to be decoded before the
            // components.
            const int bits = QuatComponentBits(k, largest);
            const double stored = reader.Read(bits);
            q[k] = static_cast<float>(stored / (static_cast<double>(PackedBits::MaxValue(bits)) * 0.5) - 1.0);
            sum += q[k] * q[k];
        }
        // Rounding, or stored bits that were never a unit quaternion, can
        // leave nothing for the left-out component: it is then 0, not NaN.
        const float rest = 1.0f - sum;
        q[largest] = std::sqrt(rest > 0.0f ? rest : 0.0f);
        if (header & 4)
            q[largest] = -q[largest];
    }
}
