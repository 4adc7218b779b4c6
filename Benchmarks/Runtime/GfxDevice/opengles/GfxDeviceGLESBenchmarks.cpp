// The OpenGL ES 1.1 device against hand-written GLES 1.1 loops, in one real
// ES 1.1 context (Mesa's llvmpipe): 1,000 small buffer draws a frame,
// immediate-mode triangles against one glDrawArrays, and a 512 x 512 RGBA32
// upload against glTexImage2D. The GL work is waited for outside the timed
// part, so the times are what the CPU spends issuing the calls.
//
// Both sides of each pair call GL through the same dispatch table. The
// buffer-draw pair must make the same number of GL calls a frame on a warm
// cache; a counting table checks it, and a difference fails the benchmark.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "../GLDeviceBenchmarkSupport.h"
#include "Tests/Support/GLESTestContext.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "math/MatrixKernels.h"

namespace
{
constexpr int kDraws = 1000;
constexpr int kImmediateVertices = 252;
constexpr int kTextureSize = 512;

using Environment = GLDeviceBenchmarkEnvironment<GfxDeviceGLES>;

Environment& GetEnvironment()
{
    static Environment environment(1, &CreateGfxDeviceGLES);
    return environment;
}

bool Ready(benchmark::State& state)
{
    return BenchmarkDeviceReady(state, GetEnvironment().device.get(), "no OpenGL ES 1.1 context on this machine");
}

using SmallMeshes = SmallQuadBuffers;

SmallMeshes& GetMeshes()
{
    static SmallMeshes meshes(*GetEnvironment().device, kDraws);
    return meshes;
}

void DeviceFrame()
{
    GfxDeviceGLES& device = *GetEnvironment().device;
    SmallMeshes& meshes = GetMeshes();
    for (int i = 0; i < kDraws; ++i)
    {
        device.SetWorldMatrix(meshes.worlds[i]);
        meshes.buffers[i]->DrawVBO(meshes.binding, 0, 6, false, 2, 0, 4, 0, 0, 0);
    }
}

// What a careful GLES 1.1 renderer writes by hand: the world-view matrix,
// the mesh's buffer and its two array pointers, one indexed draw. The
// arrays stay enabled from frame to frame.
void HandFrame()
{
    GLDispatch& gl = GetGL();
    SmallMeshes& meshes = GetMeshes();
    const Matrix4x4f& view = GetEnvironment().device->GetViewMatrix();
    constexpr GLsizei stride = sizeof(SmallMeshes::Vertex);
    for (int i = 0; i < kDraws; ++i)
    {
        Matrix4x4f worldView;
        MultiplyMatrices4x4(&view, &meshes.worlds[i], &worldView);
        gl.LoadMatrixf(worldView.data);
        gl.BindBuffer(GL_ARRAY_BUFFER, meshes.handBuffers[i]);
        gl.VertexPointer(3, GL_FLOAT, stride, nullptr);
        gl.ColorPointer(4, GL_UNSIGNED_BYTE, stride, reinterpret_cast<const void*>(12));
        gl.DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, meshes.indices);
    }
}

void BM_DeviceVBODraws(benchmark::State& state)
{
    if (!Ready(state))
        return;
    // Warm: the arrays are enabled and stay so.
    DeviceFrame();
    const uint64_t deviceCalls = CountGLCalls(DeviceFrame);
    HandFrame();
    const uint64_t handCalls = CountGLCalls(HandFrame);
    DeviceFrame();
    GetGL().Finish();
    if (deviceCalls != handCalls)
    {
        char message[128];
        std::snprintf(message, sizeof(message), "the device makes %llu GL calls a frame, the hand loop %llu",
                      static_cast<unsigned long long>(deviceCalls), static_cast<unsigned long long>(handCalls));
        state.SkipWithError(message);
        return;
    }
    for (auto _ : state)
    {
        DeviceFrame();
        WaitForGL(state);
    }
    state.counters["gl_calls_per_frame"] = static_cast<double>(deviceCalls);
}
BENCHMARK(BM_DeviceVBODraws)->Unit(benchmark::kMicrosecond);

void BM_HandVBODraws(benchmark::State& state)
{
    if (!Ready(state))
        return;
    GLDispatch& gl = GetGL();
    // The arrays this loop reads, enabled once as the device leaves them.
    gl.EnableClientState(GL_VERTEX_ARRAY);
    gl.EnableClientState(GL_COLOR_ARRAY);
    HandFrame();
    gl.Finish();
    for (auto _ : state)
    {
        HandFrame();
        WaitForGL(state);
    }
    state.counters["gl_calls_per_frame"] = static_cast<double>(CountGLCalls(HandFrame));
}
BENCHMARK(BM_HandVBODraws)->Unit(benchmark::kMicrosecond);

// Immediate mode -----------------------------------------------------------------------

void BM_DeviceImmediateTriangles(benchmark::State& state)
{
    if (!Ready(state))
        return;
    GfxDeviceGLES& device = *GetEnvironment().device;
    device.SetWorldMatrix(Matrix4x4f::identity);
    for (auto _ : state)
    {
        device.ImmediateBegin(kPrimitiveTriangles);
        for (int i = 0; i < kImmediateVertices; ++i)
        {
            const float x = -1.0f + (i % 84) * 0.02f;
            device.ImmediateColor(1, 0.5f, 0.25f, 1);
            device.ImmediateVertex(x, (i % 3) * 0.01f, 0);
        }
        device.ImmediateEnd();
        WaitForGL(state);
    }
}
BENCHMARK(BM_DeviceImmediateTriangles)->Unit(benchmark::kMicrosecond);

void BM_HandDrawArrays(benchmark::State& state)
{
    if (!Ready(state))
        return;
    struct Vertex
    {
        float position[3];
        uint8_t color[4];
    };
    std::vector<Vertex> vertices(kImmediateVertices);
    GLDispatch& gl = GetGL();
    for (auto _ : state)
    {
        for (int i = 0; i < kImmediateVertices; ++i)
        {
            const float x = -1.0f + (i % 84) * 0.02f;
            vertices[i] = {{x, (i % 3) * 0.01f, 0}, {255, 127, 63, 255}};
        }
        benchmark::DoNotOptimize(vertices.data());
        gl.BindBuffer(GL_ARRAY_BUFFER, 0);
        gl.EnableClientState(GL_VERTEX_ARRAY);
        gl.EnableClientState(GL_COLOR_ARRAY);
        gl.VertexPointer(3, GL_FLOAT, sizeof(Vertex), vertices[0].position);
        gl.ColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), vertices[0].color);
        gl.DrawArrays(GL_TRIANGLES, 0, kImmediateVertices);
        gl.DisableClientState(GL_VERTEX_ARRAY);
        gl.DisableClientState(GL_COLOR_ARRAY);
        WaitForGL(state);
    }
}
BENCHMARK(BM_HandDrawArrays)->Unit(benchmark::kMicrosecond);

// Texture upload -------------------------------------------------------------------------

std::vector<uint8_t>& Pixels()
{
    static std::vector<uint8_t> pixels = [] {
        std::vector<uint8_t> p(static_cast<size_t>(kTextureSize) * kTextureSize * 4);
        for (size_t i = 0; i < p.size(); ++i)
            p[i] = static_cast<uint8_t>(i * 13 + (i >> 11));
        return p;
    }();
    return pixels;
}

void BM_DeviceUploadRGBA32(benchmark::State& state)
{
    if (!Ready(state))
        return;
    GfxDeviceGLES& device = *GetEnvironment().device;
    const TextureID texture = device.CreateTextureID();
    const std::vector<uint8_t>& pixels = Pixels();
    for (auto _ : state)
    {
        device.UploadTexture2D(texture, kTexDim2D, pixels.data(), static_cast<int>(pixels.size()), kTextureSize,
                               kTextureSize, kTexFormatRGBA32, 1, true, 0, 0, 0);
        WaitForGL(state);
    }
    device.DeleteTexture(texture);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(pixels.size()));
}
BENCHMARK(BM_DeviceUploadRGBA32)->Unit(benchmark::kMicrosecond);

void BM_HandTexImage2D(benchmark::State& state)
{
    if (!Ready(state))
        return;
    GLDispatch& gl = GetGL();
    // Engine texture IDs are the GL names: take one from them too.
    const GLuint texture = AllocateTextureID().m_ID;
    const std::vector<uint8_t>& pixels = Pixels();
    for (auto _ : state)
    {
        gl.BindTexture(GL_TEXTURE_2D, texture);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureSize, kTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      pixels.data());
        WaitForGL(state);
    }
    gl.DeleteTextures(1, &texture);
    // The device caches its unit's binding; it must not trust it now.
    GetEnvironment().device->InvalidateState();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(pixels.size()));
}
BENCHMARK(BM_HandTexImage2D)->Unit(benchmark::kMicrosecond);
} // namespace
