// The shell's frame and its touch input, on the engine as the player starts
// it with its GL surface (EGL on Mesa's software renderer):
//
// - Repaint of an empty scene, against a hand-written loop that makes the
//   same clear and present on the same surface. The scene has no camera, so
//   the clear a camera would make goes to the device before each frame; the
//   present hook waits for the frame as a display's buffer swap would, and
//   the hand loop waits the same way. Both count every thread's time: Mesa's
//   software renderer clears on threads of its own, so the calling thread's
//   time alone would leave the clear out and weigh only the wake-up of those
//   threads.
// - One touch event through the shell's touch entry, a frame closed after
//   every eight, as two fingers move.

#include <benchmark/benchmark.h>

#include <vector>

#include "Classes/AppController.h"
#include "Classes/ShellEngine.h"
#include "Classes/iPhone_GlesSupport.h"
#include "Platform/Accelerometer.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInputImpl.h"
#include "Runtime/GfxDevice/GLDispatch.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "math/Color.h"

namespace
{
constexpr double kFrameSeconds = 1.0 / 60.0;
const ColorRGBAf kClearColor(0.2f, 0.3f, 0.4f, 1.0f);

double s_Clock = 0.0;
double Clock()
{
    return s_Clock;
}
void Sleep(double seconds)
{
    s_Clock += seconds > 0.0 ? seconds : 0.0;
}

// The player on the benchmark bundle with its one scripted object switched
// off, an accelerometer that has delivered (so the watchdog stays quiet),
// and a present that waits for the frame.
bool StartShell()
{
    static const bool started = [] {
        if (!RegisterScriptModules())
            return false;
        ScriptRuntimeFolders folders{ORVEX_MONO_FRAMEWORK_FOLDER, ORVEX_MONO_CONFIG_FOLDER, ORVEX_MONO_LIBRARY_FOLDER};
        if (StartEngine(ORVEX_PLAYER_BENCH_BUNDLE, folders) != 0 || !ShellLoadFirstLevel() || !GetShellGLContext())
            return false;
        GetTimeManager().SetTimeSource(&Clock);
        GetTimeManager().SetSleepFunction(&Sleep);
        Transform* scripted = FindTransformByPath("Template");
        if (!scripted)
            return false;
        scripted->GetGameObject().SetActiveRecursively(false);
        RegisterAccelerometer();
        Platform::DeliverAccelerometerSample({0.0, 0.0, -1.0, 0.0});
        SetPresentHook([](const GLSurfaceState&) { GetGL().Finish(); });
        return true;
    }();
    return started;
}

void BM_RepaintEmptyScene(benchmark::State& state)
{
    if (!StartShell())
    {
        state.SkipWithError("the player did not start with a GL surface on the benchmark bundle");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    for (auto _ : state)
    {
        s_Clock += kFrameSeconds;
        device.Clear(kGfxClearAll, kClearColor, 1.0f, 0);
        Repaint();
    }
}
BENCHMARK(BM_RepaintEmptyScene)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_HandClearAndPresent(benchmark::State& state)
{
    if (!StartShell())
    {
        state.SkipWithError("the player did not start with a GL surface on the benchmark bundle");
        return;
    }
    const GLSurfaceState& surface = GetMainSurface();
    GLDispatch& gl = GetGL();
    for (auto _ : state)
    {
        gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, surface.framebuffer);
        gl.Viewport(0, 0, static_cast<GLsizei>(surface.width), static_cast<GLsizei>(surface.height));
        gl.ClearColor(kClearColor.r, kClearColor.g, kClearColor.b, kClearColor.a);
        gl.DepthMask(GL_TRUE);
        gl.ClearDepthf(1.0f);
        gl.ClearStencil(0);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        gl.BindRenderbufferOES(GL_RENDERBUFFER_OES, surface.colorRenderbuffer);
        gl.Finish();
    }
}
BENCHMARK(BM_HandClearAndPresent)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_TouchEvent(benchmark::State& state)
{
    if (!StartShell())
    {
        state.SkipWithError("the player did not start on the benchmark bundle");
        return;
    }
    constexpr int kEventsPerFrame = 8;
    PlatformTouch fingers[2];
    for (int i = 0; i < 2; ++i)
    {
        fingers[i].id = i + 1;
        fingers[i].location = Vector2f(100.0f + 50.0f * i, 200.0f);
        fingers[i].previousLocation = fingers[i].location;
    }
    const std::vector<const PlatformTouch*> all = {&fingers[0], &fingers[1]};
    ShellTouches(all, all);
    CloseTouchFrame();
    double time = 0.0;
    int event = 0;
    for (auto _ : state)
    {
        PlatformTouch& finger = fingers[event & 1];
        finger.phase = kTouchMoved;
        finger.previousLocation = finger.location;
        finger.location.x += 1.0f;
        finger.timestamp = time += 0.002;
        ShellTouches({&finger}, all);
        if (++event % kEventsPerFrame == 0)
            CloseTouchFrame();
    }
    for (PlatformTouch& finger : fingers)
        finger.phase = kTouchEnded;
    ShellTouches(all, all);
    CloseTouchFrame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TouchEvent);
} // namespace
