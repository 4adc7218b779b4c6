#pragma once
// Field forms the camera and renderer streams use that have no trait of
// their own: four floats named x to w, and a 32-bit layer mask.

#include <cstdint>

#include "Runtime/Serialize/SerializeTraits.h"
#include "math/Vector4.h"

struct SerializedVector4f
{
    ORVEX_DECLARE_SERIALIZE(Vector4f)
    Vector4f& value;
};

template <class TransferFunction>
void SerializedVector4f::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(value.x, "x");
    transfer.Transfer(value.y, "y");
    transfer.Transfer(value.z, "z");
    transfer.Transfer(value.w, "w");
}

struct SerializedBitField
{
    ORVEX_DECLARE_SERIALIZE(BitField)
    uint32_t& bits;
};

template <class TransferFunction>
void SerializedBitField::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(bits, "m_Bits", 4194305);
}
