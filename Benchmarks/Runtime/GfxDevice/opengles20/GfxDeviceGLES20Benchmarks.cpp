// The OpenGL ES 2.0 device against a hand-written GLES 2.0 loop in one real
// ES 2.0 context (Mesa's llvmpipe): 100 and 1,000 small buffer draws a
// frame through the generated fixed-function program, against the same
// buffers drawn with one hand-made program and an MVP uniform per draw; and
// the warm per-draw set-up alone. GL work is waited for outside the timed
// part, so the times are what the CPU spends issuing the calls.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/ProgramsGLES20.h"
#include "../GLDeviceBenchmarkSupport.h"
#include "Tests/Support/GLESTestContext.h"
#include "math/MatrixKernels.h"

namespace
{
constexpr int kMaxDraws = 1000;

using Environment = GLDeviceBenchmarkEnvironment<GfxDeviceGLES20>;

Environment& GetEnvironment()
{
    static Environment environment(2, &CreateGfxDeviceGLES20);
    return environment;
}

bool Ready(benchmark::State& state)
{
    return BenchmarkDeviceReady(state, GetEnvironment().device.get(), "no OpenGL ES 2.0 context on this machine");
}

// The device's quads, and for the hand-written side one hand-made program
// and an element buffer per quad, as the device keeps them.
struct SmallMeshes : SmallQuadBuffers
{
    GLuint handProgram = 0;
    GLint handMVP = -1;
    std::vector<GLuint> handIndexBuffers;

    SmallMeshes() : SmallQuadBuffers(*GetEnvironment().device, kMaxDraws)
    {
        GLDispatch& gl = GetGL();
        handIndexBuffers.resize(handBuffers.size());
        gl.GenBuffers(static_cast<GLsizei>(handIndexBuffers.size()), handIndexBuffers.data());
        for (GLuint buffer : handIndexBuffers)
        {
            gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
            gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
        }
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        const GLuint vertex = gl.CreateShader(GL_VERTEX_SHADER);
        const GLuint fragment = gl.CreateShader(GL_FRAGMENT_SHADER);
        CompileGLSLShader(vertex, "uniform highp mat4 mvp;\nattribute highp vec4 p;\nattribute lowp vec4 c;\n"
                                  "varying lowp vec4 v;\nvoid main() { v = c; gl_Position = mvp * p; }\n");
        CompileGLSLShader(fragment, "varying lowp vec4 v;\nvoid main() { gl_FragColor = v; }\n");
        handProgram = gl.CreateProgram();
        gl.BindAttribLocation(handProgram, 0, "p");
        gl.BindAttribLocation(handProgram, 1, "c");
        gl.AttachShader(handProgram, vertex);
        gl.AttachShader(handProgram, fragment);
        gl.LinkProgram(handProgram);
        handMVP = gl.GetUniformLocation(handProgram, "mvp");
    }
};

SmallMeshes& GetMeshes()
{
    static SmallMeshes meshes;
    return meshes;
}

void DeviceFrame(int draws)
{
    GfxDeviceGLES20& device = *GetEnvironment().device;
    SmallMeshes& meshes = GetMeshes();
    for (int i = 0; i < draws; ++i)
    {
        device.SetWorldMatrix(meshes.worlds[i]);
        meshes.buffers[i]->DrawVBO(meshes.binding, 0, 6, false, 2, 0, 4, 0, 0, 0);
    }
}

// What a careful GLES 2.0 renderer writes by hand: the program once, then
// per draw the MVP, the mesh's two buffers, its two attribute pointers and
// one indexed draw; the attribute arrays stay enabled.
void HandFrame(int draws)
{
    GLDispatch& gl = GetGL();
    SmallMeshes& meshes = GetMeshes();
    const Matrix4x4f& view = GetEnvironment().device->GetViewMatrix();
    const Matrix4x4f& projection = GetEnvironment().device->GetProjectionMatrix();
    constexpr GLsizei stride = sizeof(SmallMeshes::Vertex);
    gl.UseProgram(meshes.handProgram);
    gl.EnableVertexAttribArray(0);
    gl.EnableVertexAttribArray(1);
    for (int i = 0; i < draws; ++i)
    {
        Matrix4x4f worldView, mvp;
        MultiplyMatrices4x4(&view, &meshes.worlds[i], &worldView);
        MultiplyMatrices4x4(&projection, &worldView, &mvp);
        gl.UniformMatrix4fv(meshes.handMVP, 1, GL_FALSE, mvp.data);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshes.handIndexBuffers[i]);
        gl.BindBuffer(GL_ARRAY_BUFFER, meshes.handBuffers[i]);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        gl.VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(12));
        gl.DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    }
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    gl.DisableVertexAttribArray(0);
    gl.DisableVertexAttribArray(1);
    // The device's next frame starts from a known program.
    GetEnvironment().device->InvalidateState();
}

void BM_DeviceVBODraws20(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const int draws = static_cast<int>(state.range(0));
    DeviceFrame(draws);
    const uint64_t calls = CountGLCalls([&] { DeviceFrame(draws); });
    GetGL().Finish();
    for (auto _ : state)
    {
        DeviceFrame(draws);
        WaitForGL(state);
    }
    state.SetItemsProcessed(state.iterations() * draws);
    state.counters["gl_calls_per_draw"] = static_cast<double>(calls) / draws;
}
BENCHMARK(BM_DeviceVBODraws20)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_HandVBODraws20(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const int draws = static_cast<int>(state.range(0));
    HandFrame(draws);
    const uint64_t calls = CountGLCalls([&] { HandFrame(draws); });
    GetGL().Finish();
    for (auto _ : state)
    {
        HandFrame(draws);
        WaitForGL(state);
    }
    state.SetItemsProcessed(state.iterations() * draws);
    state.counters["gl_calls_per_draw"] = static_cast<double>(calls) / draws;
}
BENCHMARK(BM_HandVBODraws20)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The set-up of one draw on a warm program cache, without the draw.
void BM_BeforeDrawCallWarm(benchmark::State& state)
{
    if (!Ready(state))
        return;
    GfxDeviceGLES20& device = *GetEnvironment().device;
    const float white[4] = {1, 1, 1, 1};
    device.SetFixedFunctionLighting(true, false, kColorMatDisabled);
    device.SetMaterial(white, white, white, white, 0.5f);
    GfxLight light;
    light.type = 1;
    device.SetLight(0, light);
    device.DisableLights(1);
    device.BeforeDrawCall(false);
    for (auto _ : state)
    {
        device.SetWorldMatrix(Matrix4x4f::identity);
        device.BeforeDrawCall(false);
    }
    device.SetFixedFunctionLighting(false, false, kColorMatDisabled);
}
BENCHMARK(BM_BeforeDrawCallWarm);
} // namespace


