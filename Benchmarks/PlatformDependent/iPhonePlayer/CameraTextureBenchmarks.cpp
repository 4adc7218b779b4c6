// A 640 × 480 camera frame into its texture, everything the engine does with
// a frame once the camera has made it: the queue thread's delivery to the
// capture controller and the main thread's update (the texture takes the
// frame and uploads it with its edge). Against a bare glTexSubImage2D of
// the same frame buffer in the same format, in one real OpenGL ES 1.1
// context (Mesa's llvmpipe). The frame rows are packed, as the capture's
// 640-wide frames are, so the texture uploads straight from the frame; the
// copied benchmark gives it padded rows, which it must copy into its frame
// buffer before the upload. The GL work is waited for outside the timed
// part.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Platform/CameraCapture.h"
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
constexpr int kPackedPitch = kWidth * 4;
constexpr int kPaddedPitch = kWidth * 4 + 64;

struct Environment
{
    GLESTestContext context{1, 64, 64};
    WebCamTexture* texture = nullptr;
    std::vector<uint8_t> packed = std::vector<uint8_t>(static_cast<size_t>(kPackedPitch) * kHeight, 9);
    std::vector<uint8_t> padded = std::vector<uint8_t>(static_cast<size_t>(kPaddedPitch) * kHeight, 9);
    // The benchmark owns the pixels; the frame is held as the session's is.
    std::shared_ptr<const uint8_t> retained{packed.data(), [](const uint8_t*) {}};

    Environment()
    {
        if (!context.IsValid())
            return;
        RecordMainThread();
        SetGfxDevice(CreateGfxDeviceGLES());
        // The session makes no frames of its own: the benchmark delivers them.
        Platform::SetManualCameraFrames(true);
        texture = CreateObject<WebCamTexture>(kAfterLoadCreatedInCode, kMemTexture);
        texture->SetRequestedSize(kWidth, kHeight);
        texture->Play();
        // The first frame sizes the texture; a few more leave the driver's
        // one-time work to no benchmark in particular.
        for (int frame = 0; frame < 50; ++frame)
        {
            Deliver(true);
            texture->Update();
        }
        GetGL().Finish();
    }
    ~Environment()
    {
        // The session's queue ends before the program does.
        if (texture)
            texture->Stop();
    }
    void Deliver(bool packedRows)
    {
        if (packedRows)
            texture->GetController()->CaptureOutput({packed.data(), kWidth, kHeight, kPackedPitch, retained});
        else
            texture->GetController()->CaptureOutput({padded.data(), kWidth, kHeight, kPaddedPitch, nullptr});
    }
};

Environment& GetEnvironment()
{
    static Environment environment;
    return environment;
}

bool Ready(benchmark::State& state)
{
    if (GetEnvironment().texture && GetEnvironment().texture->GetWidth() == kWidth)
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

void FrameToTexture(benchmark::State& state, bool packedRows)
{
    if (!Ready(state))
        return;
    Environment& environment = GetEnvironment();
    for (auto _ : state)
    {
        environment.Deliver(packedRows);
        environment.texture->Update();
        WaitForGL(state);
    }
}

void BM_CameraFrameToTexture(benchmark::State& state)
{
    FrameToTexture(state, true);
}
BENCHMARK(BM_CameraFrameToTexture)->Unit(benchmark::kMicrosecond);

void BM_CameraCopiedFrameToTexture(benchmark::State& state)
{
    FrameToTexture(state, false);
}
BENCHMARK(BM_CameraCopiedFrameToTexture)->Unit(benchmark::kMicrosecond);

void BM_RawTexSubImage2D(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Environment& environment = GetEnvironment();
    GLDispatch& gl = GetGL();
    for (auto _ : state)
    {
        gl.BindTexture(GL_TEXTURE_2D, environment.texture->GetTextureID().m_ID);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                         environment.packed.data());
        WaitForGL(state);
    }
    static_cast<GfxDeviceGLES&>(GetGfxDevice()).InvalidateState();
}
BENCHMARK(BM_RawTexSubImage2D)->Unit(benchmark::kMicrosecond);
} // namespace
