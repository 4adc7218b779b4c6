// A dynamic batch of 300 small meshes (four vertices with positions,
// normals and texture coordinates, interleaved as a mesh keeps them) on the
// OpenGL ES 1.1 device, against what a careful renderer writes by hand for
// the same picture: one loop moving every vertex to world space into one
// array, the indices rebased, one indexed draw. The GL work is waited for
// outside the timed part, so the times are what the CPU spends.

#include <benchmark/benchmark.h>

#include <vector>

#include "../GLDeviceBenchmarkSupport.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

namespace
{
// Times two ways of submitting 300 translated quads as one batch: the device's dynamic batching,
// and a loop that transforms and joins the vertices itself. Both read the same SmallMeshes object
// and share one ES 1.1 context, each built on first use. A benchmark first checks that the device
// exists, then builds and submits the whole batch in each iteration and waits for GL with the
// clock stopped.
constexpr int kMeshes = 300;
constexpr int kVertices = 4;
constexpr int kIndices = 6;

using Environment = GLDeviceBenchmarkEnvironment<GfxDeviceGLES>;

// The static is built at the first call, so the context is made when a benchmark first asks for
// it, not at program start. Its device stays null when the context isn't valid, and both
// benchmarks test for that.
Environment& GetEnvironment()
{
    static Environment environment(1, &CreateGfxDeviceGLES);
    return environment;
}

struct MeshVertex
{
    float position[3];
    float normal[3];
    float uv[2];
};

// data and indexData point into this object's own vertices and indices, so a copy would still read
// the first object's arrays. GetMeshes therefore hands out a reference to one static object.
struct SmallMeshes
{
    MeshVertex vertices[kVertices] = {{{0, 0, 0}, {0, 0, -1}, {0, 0}},
                                      {{0.03f, 0, 0}, {0, 0, -1}, {1, 0}},
                                      {{0.03f, 0.03f, 0}, {0, 0, -1}, {1, 1}},
                                      {{0, 0.03f, 0}, {0, 0, -1}, {0, 1}}};
    uint16_t indices[kIndices] = {0, 1, 2, 0, 2, 3};
    std::vector<Matrix4x4f> worlds;
    VertexBufferData data;
    IndexBufferData indexData;
    ChannelBinding binding;
    uint32_t mask = kShaderChannelMaskVertex | kShaderChannelMaskNormal | kShaderChannelMaskTexCoord0;

    SmallMeshes()
    {
        // Fifty quads to a row, six rows. Quad 53 has i % 50 = 3 and i / 50 = 1, so it moves to
        // (-0.88, -0.9).
        for (int i = 0; i < kMeshes; ++i)
            worlds.push_back(
                Matrix4x4f::MakeTranslation(Vector3f(-1.0f + (i % 50) * 0.04f, -1.0f + (i / 50) * 0.1f, 0)));
        data.stride = sizeof(MeshVertex);
        data.vertexCount = kVertices;
        data.channelData[kShaderChannelVertex] = vertices[0].position;
        data.channelData[kShaderChannelNormal] = vertices[0].normal;
        data.channelData[kShaderChannelTexCoord0] = vertices[0].uv;
        indexData.indices = indices;
        indexData.count = kIndices;
        binding.targetMask = 1u << kInputTargetVertex | 1u << kInputTargetNormal | 1u << kInputTargetTexCoord0;
        binding.sourceMask = mask;
        binding.channels[kInputTargetVertex] = kShaderChannelVertex;
        binding.channels[kInputTargetNormal] = kShaderChannelNormal;
        binding.channels[kInputTargetTexCoord0] = kShaderChannelTexCoord0;
    }
};

SmallMeshes& GetMeshes()
{
    static SmallMeshes meshes;
    return meshes;
}

void BM_DynamicBatch300(benchmark::State& state)
{
    if (!BenchmarkDeviceReady(state, GetEnvironment().device.get(), "no OpenGL ES 1.1 context on this machine"))
        return;
    GfxDeviceGLES& device = *GetEnvironment().device;
    SmallMeshes& meshes = GetMeshes();
    for (auto _ : state)
    {
        // The totals, 1,200 vertices and 1,800 indices, equal what the loop below submits; change
        // them together.
        device.BeginDynamicBatching(meshes.binding, meshes.mask, kMeshes * kVertices, kMeshes * kIndices, false);
        for (const Matrix4x4f& world : meshes.worlds)
            device.DynamicBatchMesh(world, meshes.data, 0, kVertices, meshes.indexData, 0, kIndices);
        device.EndDynamicBatching(kNoScaleTransform, kMeshes * 2);
        WaitForGL(state);
    }
}
BENCHMARK(BM_DynamicBatch300)->Unit(benchmark::kMicrosecond);

void BM_HandBuiltBatch300(benchmark::State& state)
{
    if (!BenchmarkDeviceReady(state, GetEnvironment().device.get(), "no OpenGL ES 1.1 context on this machine"))
        return;
    SmallMeshes& meshes = GetMeshes();
    std::vector<MeshVertex> vertices(kMeshes * kVertices);
    std::vector<uint16_t> indices(kMeshes * kIndices);
    GLDispatch& gl = GetGL();
    for (auto _ : state)
    {
        for (int m = 0; m < kMeshes; ++m)
        {
            const float* w = meshes.worlds[m].data;
            for (int v = 0; v < kVertices; ++v)
            {
                const MeshVertex& in = meshes.vertices[v];
                MeshVertex& out = vertices[m * kVertices + v];
                const float* p = in.position;
                const float* n = in.normal;
                // Column-major matrix times point, with the translation in w[12] to w[14]. Corner
                // 2 of quad 53 gets x = 0.03 - 0.88 = -0.85.
                out.position[0] = w[0] * p[0] + w[4] * p[1] + w[8] * p[2] + w[12];
                out.position[1] = w[1] * p[0] + w[5] * p[1] + w[9] * p[2] + w[13];
                out.position[2] = w[2] * p[0] + w[6] * p[1] + w[10] * p[2] + w[14];
                // A normal is a direction, so the translation is left out. It needs no rescaling
                // because the worlds are pure translations.
                out.normal[0] = w[0] * n[0] + w[4] * n[1] + w[8] * n[2];
                out.normal[1] = w[1] * n[0] + w[5] * n[1] + w[9] * n[2];
                out.normal[2] = w[2] * n[0] + w[6] * n[1] + w[10] * n[2];
                out.uv[0] = in.uv[0];
                out.uv[1] = in.uv[1];
            }
            // Mesh 2 adds 8, turning 0, 1, 2, 0, 2, 3 into 8, 9, 10, 8, 10, 11. The highest index
            // is 299 * 4 + 3 = 1199, well within 16 bits.
            for (int i = 0; i < kIndices; ++i)
                indices[m * kIndices + i] = static_cast<uint16_t>(meshes.indices[i] + m * kVertices);
        }
        benchmark::DoNotOptimize(vertices.data());
        // With a buffer bound, GL would read the three pointers below as offsets into it instead
        // of addresses in vertices.
        gl.BindBuffer(GL_ARRAY_BUFFER, 0);
        gl.EnableClientState(GL_VERTEX_ARRAY);
        gl.EnableClientState(GL_NORMAL_ARRAY);
        gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
        gl.VertexPointer(3, GL_FLOAT, sizeof(MeshVertex), vertices[0].position);
        gl.NormalPointer(GL_FLOAT, sizeof(MeshVertex), vertices[0].normal);
        gl.TexCoordPointer(2, GL_FLOAT, sizeof(MeshVertex), vertices[0].uv);
        gl.DrawElements(GL_TRIANGLES, kMeshes * kIndices, GL_UNSIGNED_SHORT, indices.data());
        WaitForGL(state);
    }
}
BENCHMARK(BM_HandBuiltBatch300)->Unit(benchmark::kMicrosecond);
} // namespace
