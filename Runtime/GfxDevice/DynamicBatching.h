#pragma once
// Dynamic batches: small moving meshes are moved to world space on the CPU
// into one chunk of the device's dynamic buffer and drawn with one call and
// an identity world matrix. A chunk holds the masked channels interleaved in
// channel order and 16-bit indices, so a batch ends before 65,536 vertices.
//
// Main thread; the device base class holds the one batch being collected.

#include <cstdint>

#include "Runtime/GfxDevice/VertexBufferData.h"
#include "math/Matrix4x4.h"

// The most vertices 16-bit indices can address in one chunk.
constexpr uint32_t kDynamicBatchVertexLimit = 65535;

// Appends n indices of a mesh whose first vertex is firstVertex to a chunk
// that already holds baseVertex vertices and writtenIndices indices: each
// index moves by baseVertex - firstVertex (16-bit wrap-around, so the
// subtraction needs no sign). Strips are joined to what the chunk holds by
// its last index and the first new one, and an odd strip repeats its last
// index so the next keeps its winding. Returns the indices written (at most
// n + 3).
uint32_t AppendRebasedIndices(uint16_t* destination, uint32_t writtenIndices, const uint16_t* source, uint32_t n,
                              uint32_t firstVertex, uint32_t baseVertex, bool strips);

// Writes count vertices from firstVertex on, the present channels tightly
// interleaved in channel order: positions as points and normals and tangent
// directions by the matrix's 3x3 (not renormalised), the rest copied. One
// interleaved stream goes through the vector kernels of
// TransformVerticesStrided; channels of their own sizes through plain loops.
// Returns count.
uint32_t TransformVerticesForBatch(void* destination, const Matrix4x4f& matrix, const VertexBufferData& vertices,
                                   uint32_t firstVertex, uint32_t count);

struct DynamicBatchState
{
    bool chunkAcquired = false;
    bool strips = false;
    uint64_t startTime = 0;
    uint32_t channelMask = 0;
    uint32_t maxVertices = 0;
    uint32_t maxIndices = 0;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    uint32_t objectCount = 0;
    uint32_t stride = 0;
    uint8_t* vertexWrite = nullptr;
    uint16_t* indexWrite = nullptr;

    int GetTriangleCount() const;
};
