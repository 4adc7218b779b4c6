#pragma once
// Numbers packed back to back into a byte string at a fixed number of bits
// each: the storage of compressed meshes and of compressed rotation tracks.
//
// Item k occupies stream bits k·b to k·b + b − 1, where b is the bit size;
// stream bit j is bit (j mod 8) of byte j / 8, least significant bit first.
// Bits of the last byte beyond the last item are 0. With b = 0 there are no
// data bytes and every item reads as 0.
//
// Three forms share the type name "PackedBitVector" in type trees:
// - FloatBitVector: floats quantised to b-bit integers over one shared range;
// - IntBitVector: unsigned integers;
// - QuatBitVector: unit quaternions, 32 bits each.
//
// Vectors read from files are checked with CheckConsistency before they are
// unpacked. Unpacking never reads beyond the stored bytes even so: items the
// data does not hold come out as 0 (floats as m_Start).

#include <cstddef>
#include <cstdint>

#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "math/Quaternion.h"

namespace PackedBits
{
// The largest value of `bitSize` bits (2^b − 1; all ones for 32).
constexpr UInt32 MaxValue(int bitSize)
{
    return bitSize >= 32 ? 0xFFFFFFFFu : (UInt32(1) << bitSize) - 1;
}

// Bytes that hold `items` values of `bitSize` bits.
constexpr uint64_t ByteCount(uint64_t items, int bitSize)
{
    return (items * static_cast<uint64_t>(bitSize) + 7) / 8;
}

// Null when `items` values of `bitSize` bits fit in `byteCount` bytes and the
// size is at most `maxBitSize`; otherwise what is wrong.
const char* CheckItems(uint64_t items, int bitSize, size_t byteCount, int maxBitSize = 32);
} // namespace PackedBits

class FloatBitVector
{
public:
    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Packs the first `itemsPerChunk` floats of each of `chunkCount` chunks
    // lying `chunkStride` bytes apart from `data`, so a strided vertex channel
    // packs in place. With `adjustBitSize`, ceil(log2(range)) is added to the
    // bit size (at least 0, at most 32 bits result). Values that are not
    // finite do not widen the range: +infinity packs as the largest value,
    // −infinity and NaN as the smallest. Returns false when there were such.
    bool Pack(const float* data, int itemsPerChunk, int chunkStride, int chunkCount, int bitSize,
              bool adjustBitSize);
    // Writes `itemsPerChunk` floats into each of `chunkCount` chunks of
    // `destination`, `chunkStride` bytes apart, from packed item `startItem`
    // on. A chunk count of −1 means m_NumItems / itemsPerChunk.
    void Unpack(float* destination, int itemsPerChunk, int chunkStride, int startItem = 0, int chunkCount = -1) const;

    const char* CheckConsistency() const { return PackedBits::CheckItems(m_NumItems, m_BitSize, m_Data.size()); }

    UInt32 m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    UInt8 m_BitSize = 0;
    dynamic_array<UInt8> m_Data;
};

class IntBitVector
{
public:
    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The bit size becomes the smallest b for which every value is below 2^b.
    void Pack(const UInt32* values, size_t count);
    void Pack16(const UInt16* values, size_t count);
    // Writes m_NumItems values.
    void Unpack(UInt32* destination) const;
    void Unpack16(UInt16* destination) const;

    const char* CheckConsistency() const { return PackedBits::CheckItems(m_NumItems, m_BitSize, m_Data.size()); }

    UInt32 m_NumItems = 0;
    UInt8 m_BitSize = 0;
    dynamic_array<UInt8> m_Data;
};

// Each quaternion is 32 bits: a 3-bit header (bits 0-1 the index i of the
// component of largest magnitude, bit 2 set when it is negative), then the
// other three components in order x, y, z, w at 10 bits each, except the one
// after i (cyclically), which takes 9. The left-out component is rebuilt as
// the square root of what the other three leave of unit length.
class QuatBitVector
{
public:
    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Pack(const Quaternionf* values, size_t count);
    // Writes m_NumItems quaternions.
    void Unpack(Quaternionf* destination) const;

    const char* CheckConsistency() const { return PackedBits::CheckItems(m_NumItems, 32, m_Data.size()); }

    UInt32 m_NumItems = 0;
    dynamic_array<UInt8> m_Data;
};

// The stored order differs from the member order: the data comes before the
// bit size, and each form ends aligned.
template <class TransferFunction>
void FloatBitVector::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Range, "m_Range");
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Align();
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.Align();
}

template <class TransferFunction>
void IntBitVector::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Align();
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.Align();
}

template <class TransferFunction>
void QuatBitVector::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Align();
}
