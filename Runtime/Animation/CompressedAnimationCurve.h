#pragma once
// One rotation track of an animation clip in packed form, as a compressed
// clip stores it:
// - m_Times: per key, the difference of its time in hundredths of a second
//   from the previous key's (the first from 0); a time is the running sum
//   × 0.01 s. Keys before 0 are shifted so the earliest lands at 0.
// - m_Values: the key values, one packed quaternion each.
// - m_Slopes: the in-slopes, 4 floats per key in key order, followed by the
//   out-slopes when any key's out-slope differs from its in-slope; 6 bits
//   each over the range of all of them.
// - the two stored wrap modes and the track's path.

#include <string>

#include "Runtime/Filters/Mesh/PackedBitVector.h"

struct QuaternionCurve;

struct CompressedAnimationCurve
{
    ORVEX_DECLARE_SERIALIZE(CompressedAnimationCurve)

    // Fills the record from the track. False when a slope was not finite:
    // the slope then packs as the nearest end of the finite slopes' range.
    bool CompressQuaternionCurve(const QuaternionCurve& track);
    // Null when the three vectors can be read and agree in key count; else
    // what is wrong with the record.
    const char* CheckConsistency() const;
    // Rebuilds the track's keys, wrap modes and path; reads nothing beyond
    // the items present. Both curve caches are invalidated.
    void DecompressQuaternionCurve(QuaternionCurve& track) const;

    IntBitVector m_Times;
    QuatBitVector m_Values;
    FloatBitVector m_Slopes;
    int m_PreInfinity = 0;
    int m_PostInfinity = 0;
    std::string m_Path;
};

template <class TransferFunction>
void CompressedAnimationCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Path, "m_Path");
    transfer.Transfer(m_Times, "m_Times");
    transfer.Transfer(m_Values, "m_Values");
    transfer.Transfer(m_Slopes, "m_Slopes");
    transfer.TransferWithTypeString(m_PreInfinity, "m_PreInfinity", "int");
    transfer.TransferWithTypeString(m_PostInfinity, "m_PostInfinity", "int");
}
