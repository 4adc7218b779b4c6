#pragma once
// The counters of the frame being drawn, and the host clock the draw, batch
// and clear times are measured in.

#include <cstdint>

// Host time in nanoseconds from the monotonic clock: the unit of the draw,
// batch and clear times below.
uint64_t GetGfxHostTime();

struct GfxDeviceStats
{
    // State changes.
    int32_t renderTargetChanges = 0;
    int32_t vertexBufferUploads = 0;
    int32_t vertexBufferUploadBytes = 0;
    int32_t indexBufferUploads = 0;
    int32_t indexBufferUploadBytes = 0;

    // Draws.
    int32_t drawCalls = 0;
    int32_t triangles = 0;
    int32_t trianglesSent = 0;
    int32_t vertices = 0;
    int32_t batches = 0;
    int32_t batchedDrawCalls = 0;
    int32_t batchedTriangles = 0;
    int32_t batchedVertices = 0;
    uint64_t drawTime = 0;
    uint64_t batchTime = 0;
    uint64_t clearTime = 0;

    // Screen: fixed at construction, nothing changes them.
    int32_t screenWidth = 64;
    int32_t screenHeight = 64;
    int32_t screenAntiAliasing = 0;
    int32_t screenBytes = 64 * 64 * (4 + (4 + 4) * 1);
    // Video memory of live render textures.
    int32_t renderTextureBytes = 0;

    // Frame clock, seconds.
    double frameStart = 0.0;
    float frameTime = 0.0f;
    bool inFrame = false;

    // trianglesSent of 0 or less counts the triangles as sent.
    void RecordDrawCall(int32_t drawTriangles, int32_t drawVertices, uint64_t time, int32_t drawTrianglesSent = -1);
    void RecordBatch(int32_t batchTriangles, int32_t batchVertices, int32_t drawCallsInBatch, uint64_t time);
    // Zeroes the state changes, the draw counters and the three times; the
    // screen, render texture bytes and frame clock stay.
    void ResetFrame();
    // Everything but the screen, the render texture bytes, the frame start
    // and the in-frame flag.
    void CopyCountersFrom(const GfxDeviceStats& other);

private:
    // The state changes, draw counters and times.
    void CopyFrameCountersFrom(const GfxDeviceStats& other);
};
