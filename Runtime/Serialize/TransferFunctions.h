#pragma once
// What a class source file includes to write its transfer function: the four
// transfer kinds and the field operations of every serializable type.
//
//     template <class TransferFunction>
//     void Light::Transfer(TransferFunction& transfer)
//     {
//         Super::Transfer(transfer);
//         transfer.Transfer(m_Color, "m_Color");
//         transfer.Transfer(m_Enabled, "m_Enabled");
//         transfer.Align();
//     }

#include <cstdint>
#include <vector>

#include "Runtime/Serialize/SerializeTraits.h"

// Writes the object with a WriteTransfer of these options into memory and
// copies the bytes out.
void WriteObjectToBytes(Object& object, int options, std::vector<uint8_t>& bytes);
