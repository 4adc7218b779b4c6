#pragma once
// The index list of a static batch: meshes combined into one vertex buffer
// at load time are drawn with one list of their indices, built per frame.
// Strips are joined by two degenerate triangles (the last index so far, then
// the first new one) and an odd strip gets its last index once more, so the
// next strip keeps its winding: strips of 4 and 3 indices take 10.
//
// Main thread; the device base class holds the one batch being collected.

#include <cstdint>
#include <vector>

constexpr uint32_t kStaticBatchIndexCapacity = 49152;
uint32_t GetStaticBatchIndexCapacity();

// The indices a batch holds after appending n more: counts the joins, which
// a check against the sum of the meshes' index counts would miss.
uint32_t StaticBatchIndexCountAfter(uint32_t current, uint32_t n, bool strips);
// Appends n indices (with the joins for strips) at count and advances it;
// the caller made sure they fit.
void AppendStaticBatchIndices(uint16_t* destination, uint32_t& count, const uint16_t* source, uint32_t n, bool strips);

struct StaticBatchState
{
    bool inBatch = false;
    bool strips = false;
    uint64_t startTime = 0;
    uint32_t indexCount = 0;
    uint32_t vertexCount = 0;
    uint32_t objectCount = 0;
    uint32_t lowestVertex = 0xFFFFFFFFu;
    uint32_t highestVertex = 0;
    std::vector<uint16_t> indices;

    void Begin(bool strips, uint64_t time);
    // False, adding nothing, when the mesh's indices (and joins) would not
    // fit the batch or its bytes are not 16-bit indices in range.
    bool AddMesh(uint32_t firstVertex, uint32_t vertexCount, const uint16_t* source, uint32_t n);
    int GetTriangleCount() const;
};
