/*
 * Adds up the counters and times of a frame and copies them in bulk. The record methods add to
 * running totals, so the values grow until ResetFrame, which uses the same field-by-field copy as
 * CopyCountersFrom but with a default-constructed object as its source.
 */
#include "Runtime/GfxDevice/GfxDeviceStats.h"

#include <ctime>

uint64_t GetGfxHostTime()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The seconds are widened to 64 bits before multiplying: 5 s and 7 ns give 5000000007, which
    // would already wrap in 32 bits.
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

void GfxDeviceStats::RecordDrawCall(int32_t drawTriangles, int32_t drawVertices, uint64_t time,
                                    int32_t drawTrianglesSent)
{
    drawCalls += 1;
    triangles += drawTriangles;
    vertices += drawVertices;
    drawTime += time;
    // With the default of -1, a draw of 100 triangles adds 100 to both totals; passing 40 adds 100
    // to triangles and 40 here.
    trianglesSent += drawTrianglesSent > 0 ? drawTrianglesSent : drawTriangles;
}

void GfxDeviceStats::RecordBatch(int32_t batchTriangles, int32_t batchVertices, int32_t drawCallsInBatch,
                                 uint64_t time)
{
    batches += 1;
    batchedTriangles += batchTriangles;
    batchedVertices += batchVertices;
    batchedDrawCalls += drawCallsInBatch;
    batchTime += time;
}

void GfxDeviceStats::ResetFrame()
{
    CopyFrameCountersFrom(GfxDeviceStats());
}

void GfxDeviceStats::CopyCountersFrom(const GfxDeviceStats& other)
{
    CopyFrameCountersFrom(other);
    // Copied here and not in the shared helper, because ResetFrame also runs that helper and must
    // leave the frame clock alone.
    frameTime = other.frameTime;
}

// A new per-frame counter must be listed here too, or ResetFrame would let it run on across
// frames.
void GfxDeviceStats::CopyFrameCountersFrom(const GfxDeviceStats& other)
{
    renderTargetChanges = other.renderTargetChanges;
    vertexBufferUploads = other.vertexBufferUploads;
    vertexBufferUploadBytes = other.vertexBufferUploadBytes;
    indexBufferUploads = other.indexBufferUploads;
    indexBufferUploadBytes = other.indexBufferUploadBytes;
    drawCalls = other.drawCalls;
    triangles = other.triangles;
    trianglesSent = other.trianglesSent;
    vertices = other.vertices;
    batches = other.batches;
    batchedDrawCalls = other.batchedDrawCalls;
    batchedTriangles = other.batchedTriangles;
    batchedVertices = other.batchedVertices;
    drawTime = other.drawTime;
    batchTime = other.batchTime;
    clearTime = other.clearTime;
}
