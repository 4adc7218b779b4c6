/*
 * Collects the indices of many meshes into one list for a single draw. Begin resets the counters,
 * then each AddMesh asks StaticBatchIndexCountAfter for room before AppendStaticBatchIndices
 * writes without a check, so the predicted count must never be lower than the count the append
 * leaves.
 */
#include "Runtime/GfxDevice/StaticBatching.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

uint32_t GetStaticBatchIndexCapacity()
{
    return kStaticBatchIndexCapacity;
}

uint32_t StaticBatchIndexCountAfter(uint32_t current, uint32_t n, bool strips)
{
    if (!strips)
        return current + n;
    const uint32_t joins = current > 0 ? 2 : 0;
    // Strips of 3 and then 5 indices: 0 + 3 + 1 = 4, then 4 + 2 + 5 + 1 = 12.
    return current + joins + n + (n % 2);
}

void AppendStaticBatchIndices(uint16_t* destination, uint32_t& count, const uint16_t* source, uint32_t n, bool strips)
{
    if (n == 0)
        return;
    if (strips && count > 0)
    {
        destination[count] = destination[count - 1];
        destination[count + 1] = source[0];
        count += 2;
    }
    std::memcpy(destination + count, source, n * sizeof(uint16_t));
    count += n;
    if (strips && n % 2 != 0)
    {
        destination[count] = destination[count - 1];
        ++count;
    }
}

void StaticBatchState::Begin(bool stripBatch, uint64_t time)
{
    // Sized once and kept at full capacity, so appends write through data(); indexCount, not
    // indices.size(), tells how much is filled.
    if (indices.empty())
        indices.resize(kStaticBatchIndexCapacity);
    inBatch = true;
    strips = stripBatch;
    startTime = time;
    indexCount = vertexCount = objectCount = 0;
    lowestVertex = 0xFFFFFFFFu;
    highestVertex = 0;
}

bool StaticBatchState::AddMesh(uint32_t firstVertex, uint32_t meshVertexCount, const uint16_t* source, uint32_t n)
{
    if (!inBatch || (n > 0 && !source) || StaticBatchIndexCountAfter(indexCount, n, strips) > kStaticBatchIndexCapacity)
        return false;
    vertexCount += meshVertexCount;
    lowestVertex = std::min(lowestVertex, firstVertex);
    // One past the last vertex: first vertex 100 with 50 vertices gives 150.
    highestVertex = std::max(highestVertex, firstVertex + meshVertexCount);
    AppendStaticBatchIndices(indices.data(), indexCount, source, n, strips);
    ++objectCount;
    return true;
}

int StaticBatchState::GetTriangleCount() const
{
    return TrianglesInIndices(indexCount, strips);
}
