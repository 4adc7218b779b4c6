#pragma once
// The navigation layer's shared words. It wraps the navigation kit (Detour):
// its status word and polygon references are the engine's, bit for bit.
//
// dtResult: bit 31 failure, bit 30 success, bit 29 in progress; detail bits
// 0x4 out of memory, 0x8 invalid parameter, 0x10 buffer too small, 0x20 out
// of search nodes, 0x40 partial result.
// dtPolyId: (salt << (polyBits + tileBits)) | (tileIndex << polyBits) | polyIndex;
// 0 is no polygon.

#include <DetourNavMesh.h>
#include <DetourStatus.h>

#include <cmath>

using dtResult = dtStatus;
using dtPolyId = dtPolyRef;

static_assert(sizeof(dtPolyId) == 4, "the engine stores polygon references as 32-bit words");
static_assert(DT_FAILURE == 0x80000000u && DT_SUCCESS == 0x40000000u && DT_IN_PROGRESS == 0x20000000u &&
                  DT_OUT_OF_MEMORY == 0x4 && DT_INVALID_PARAM == 0x8 && DT_BUFFER_TOO_SMALL == 0x10 &&
                  DT_OUT_OF_NODES == 0x20 && DT_PARTIAL_RESULT == 0x40,
              "dtResult is the kit's status word");

// Navigation layers are polygon areas 0 to 31 (their costs are a 32-entry
// table). The kit's filter tests 16 flag bits, so a polygon of layer n < 16
// carries the flag 1 << n and a polygon of a higher layer no flag at all.
constexpr int kNavMeshLayerCount = 32;
constexpr int kNavMeshFlagLayerCount = 16;
inline unsigned short NavMeshLayerFlags(int layer)
{
    return layer >= 0 && layer < kNavMeshFlagLayerCount ? static_cast<unsigned short>(1u << layer) : 0;
}

// Off-mesh link state word bits.
enum dtLinkState : unsigned short
{
    kLinkActive = 1,
    kLinkOccupied = 2,
};

// Positions handed to the kit must be finite: it floors them into grid cells.
inline bool IsFinitePoint(const float* p)
{
    return p && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}
