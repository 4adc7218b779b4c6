// The main thread's part of a 640 × 480 camera frame (the edge copies and
// the device's sub-image upload of the frame buffer) against a bare
// glTexSubImage2D of the same buffer in the same format, in one real
// OpenGL ES 1.1 context (Mesa's llvmpipe). The capture copy on the queue
// thread is measured on its own (CameraBenchmarks.cpp). The GL work is
// waited for outside the timed part.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "PlatformDependent/iPhonePlayer/VideoTexture.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Logging/LogAssert.h"
#include "Tests/Support/GLESTestContext.h"

#ifndef GL_BGRA_EXT
#define GL_BGRA_EXT 0x80E1
#endif

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFramePitch = kWidth * 4 + 64;

// A camera texture whose frames the benchmark writes itself.
class BenchCameraTexture : public BaseVideoTexture
{
public:
    BenchCameraTexture(MemoryLabel label, ObjectCreationMode mode) : BaseVideoTexture(label, mode) {}
    void Update() override {}
    TextureFormat GetBufferTextureFormat() const override { return kTexFormatBGRA32; }
};

struct Environment
{
    GLESTestContext context{1, 64, 64};
    BenchCameraTexture* texture = nullptr;
    MyAVController controller;
    std::vector<uint8_t> frame = std::vector<uint8_t>(static_cast<size_t>(kFramePitch) * kHeight, 9);

    Environment()
    {
        if (!context.IsValid())
            return;
        RecordMainThread();
        SetGfxDevice(CreateGfxDeviceGLES());
        texture = CreateObject<BenchCameraTexture>(kAfterLoadCreatedInCode, kMemTexture);
        texture->InitVideoMemory(kWidth, kHeight);
        controller.SetImageBuffer(texture->GetFrameBuffer(), kWidth, kHeight, texture->GetBufferWidth() * 4);
    }
};

Environment& GetEnvironment()
{
    static Environment environment;
    return environment;
}

bool Ready(benchmark::State& state)
{
    if (GetEnvironment().texture)
        return true;
    state.SkipWithError("no OpenGL ES 1.1 context on this machine");
    return false;
}

void WaitForGL(benchmark::State& state)
{
    state.PauseTiming();
    GetGL().Finish();
    state.ResumeTiming();
}

void BM_CameraFrameToTexture(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Environment& environment = GetEnvironment();
    environment.controller.CaptureOutput({environment.frame.data(), kWidth, kHeight, kFramePitch});
    for (auto _ : state)
    {
        environment.texture->UploadTextureData();
        WaitForGL(state);
    }
}
BENCHMARK(BM_CameraFrameToTexture)->Unit(benchmark::kMicrosecond);

void BM_RawTexSubImage2D(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Environment& environment = GetEnvironment();
    GLDispatch& gl = GetGL();
    const BenchCameraTexture& texture = *environment.texture;
    for (auto _ : state)
    {
        gl.BindTexture(GL_TEXTURE_2D, texture.GetTextureID().m_ID);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.GetBufferWidth(), texture.GetBufferHeight(), GL_BGRA_EXT,
                         GL_UNSIGNED_BYTE, texture.GetFrameBuffer());
        WaitForGL(state);
    }
    static_cast<GfxDeviceGLES&>(GetGfxDevice()).InvalidateState();
}
BENCHMARK(BM_RawTexSubImage2D)->Unit(benchmark::kMicrosecond);
} // namespace
