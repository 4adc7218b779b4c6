#pragma once
// What the GL device benchmarks share: one real context with its device for
// the whole program, the skip when the machine has none, the wait for GL
// outside the timed part, and small quads in vertex buffers with the same
// interleaved bytes in plain GL buffers for the hand-written side.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Tests/Support/GLESTestContext.h"

namespace GLDeviceBenchmarkDetail
{
// Counts every GL call made through the table while it is installed.
inline GLDispatch s_RealTable;
inline uint64_t s_CallCount = 0;

#define ORVEX_GL_COUNT(ret, name, params, args) \
    inline ret GL_APIENTRY Count_##name params  \
    {                                           \
        ++s_CallCount;                          \
        return s_RealTable.name args;           \
    }
ORVEX_GL_FUNCTIONS(ORVEX_GL_COUNT)
#undef ORVEX_GL_COUNT

inline uint64_t CountGLCalls(const std::function<void()>& work)
{
    s_RealTable = GetGL();
    GLDispatch counting;
#define ORVEX_GL_SET_COUNT(ret, name, params, args) counting.name = &Count_##name;
    ORVEX_GL_FUNCTIONS(ORVEX_GL_SET_COUNT)
#undef ORVEX_GL_SET_COUNT
    s_CallCount = 0;
    InstallGLDispatch(counting);
    work();
    InstallGLDispatch(s_RealTable);
    return s_CallCount;
}
} // namespace GLDeviceBenchmarkDetail
using GLDeviceBenchmarkDetail::CountGLCalls;

template <class Device>
struct GLDeviceBenchmarkEnvironment
{
    GLESTestContext context;
    std::unique_ptr<Device> device;

    GLDeviceBenchmarkEnvironment(int apiVersion, GfxDevice* (*create)()) : context(apiVersion, 64, 64)
    {
        if (!context.IsValid())
            return;
        device.reset(static_cast<Device*>(create()));
        device->SetViewport(0, 0, 64, 64);
        device->SetProjectionMatrix(Matrix4x4f::identity, true);
        device->SetViewMatrix(Matrix4x4f::identity);
    }
};

inline bool BenchmarkDeviceReady(benchmark::State& state, const void* device, const char* missing)
{
    if (device)
        return true;
    state.SkipWithError(missing);
    return false;
}

inline void WaitForGL(benchmark::State& state)
{
    state.PauseTiming();
    GetGL().Finish();
    state.ResumeTiming();
}

// Quads of a pixel or so, positions and colours, one buffer each, in rows
// over the screen.
struct SmallQuadBuffers
{
    struct Vertex
    {
        float position[3];
        uint8_t color[4];
    };
    std::vector<VBO*> buffers;
    std::vector<GLuint> handBuffers;
    std::vector<Matrix4x4f> worlds;
    uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    ChannelBinding binding;

    SmallQuadBuffers(GfxDevice& device, int count)
    {
        binding.targetMask = 1u << kInputTargetVertex | 1u << kInputTargetColor;
        binding.sourceMask = kShaderChannelMaskVertex | kShaderChannelMaskColor;
        binding.channels[kInputTargetVertex] = kShaderChannelVertex;
        binding.channels[kInputTargetColor] = kShaderChannelColor;
        float positions[4][3] = {{0, 0, 0}, {0.03f, 0, 0}, {0.03f, 0.03f, 0}, {0, 0.03f, 0}};
        uint8_t colors[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
        for (int i = 0; i < count; ++i)
        {
            VBO* vbo = device.CreateVBO();
            VertexBufferData vertices;
            vertices.channelData[kShaderChannelVertex] = positions;
            vertices.channelData[kShaderChannelColor] = colors;
            vertices.vertexCount = 4;
            vbo->UpdateVertexData(vertices);
            IndexBufferData indexData;
            indexData.indices = indices;
            indexData.count = 6;
            vbo->UpdateIndexData(indexData);
            buffers.push_back(vbo);
            worlds.push_back(
                Matrix4x4f::MakeTranslation(Vector3f(-1.0f + (i % 50) * 0.04f, -1.0f + (i / 50) * 0.1f, 0)));

            Vertex interleaved[4];
            for (int v = 0; v < 4; ++v)
            {
                std::copy(positions[v], positions[v] + 3, interleaved[v].position);
                std::copy(colors[v], colors[v] + 4, interleaved[v].color);
            }
            GLuint name = 0;
            GetGL().GenBuffers(1, &name);
            GetGL().BindBuffer(GL_ARRAY_BUFFER, name);
            GetGL().BufferData(GL_ARRAY_BUFFER, sizeof(interleaved), interleaved, GL_STATIC_DRAW);
            handBuffers.push_back(name);
        }
        GetGL().BindBuffer(GL_ARRAY_BUFFER, 0);
    }
};
