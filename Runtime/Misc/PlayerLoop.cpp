#include "Runtime/Misc/PlayerLoop.h"

#include <cmath>

#include "PlatformDependent/CommonWebPlugin/WebStreamService.h"
#include "PlatformDependent/iPhonePlayer/PlatformServices.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Animation/AnimationManagerInterface.h"
#include "Runtime/Audio/AudioManagerInterface.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/RenderingService.h"
#include "Runtime/Filters/Particles/ParticleService.h"
#include "Runtime/GUI/GUIService.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/TextureService.h"
#include "Runtime/Graphics/VideoTextureService.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Logging/LogSites.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/NavMesh/NavigationService.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"

namespace
{
bool s_InsidePlayerLoop = false;
bool s_FirstFrame = true;
// The last frame was drawn (and so is there to present); false through a
// stretch of frames in which the device was lost.
bool s_PreviousFrameDrawn = true;
int s_FrameCounter = 0;
int s_TargetFrameRate = -1;

constexpr int kMaximumFrameRate = 1000;
constexpr int kDefaultRefreshRate = 60;
constexpr int kTemporaryBufferUnusedFrames = 15;
constexpr int kTextMeshUnusedFrames = 6;

// The services a frame calls, looked up once per frame. The device and the
// screen manager are there from engine start-up on (a null device and the
// base manager when the player runs without a display).
struct FrameServices
{
    GfxDevice& device = GetGfxDevice();
    ScreenManager& screen = GetScreenManager();
    RenderingService& rendering = GetService<RenderingService>();
    GUIService& gui = GetService<GUIService>();
};

void UpdatePointerInsideScreen(ScreenManager& screen)
{
    const Vector2f& pointer = GetInputManager().GetMousePosition();
    const bool inside = pointer.x >= 0.0f && pointer.x <= static_cast<float>(screen.GetWidth()) &&
                        pointer.y >= 0.0f && pointer.y <= static_cast<float>(screen.GetHeight());
    screen.SetCursorInsideWindow(inside);
}

void PresentPreviousFrame(GfxDevice& device)
{
    device.PresentFrame();
    device.ResetFrameStats();
}

void RenderAllCameras(RenderingService& rendering)
{
    rendering.RenderOffscreenCameras();
    rendering.RenderCameras();
}

// The first frame renders again, unpresented, so that the next frame's
// present shows a finished image.
void RepaintFrame(const FrameServices& services, bool present)
{
    services.device.BeginFrame();
    RenderAllCameras(services.rendering);
    services.gui.Repaint();
    services.device.EndFrame();
    if (present)
        services.device.PresentFrame();
    s_FirstFrame = false;
}

// Physics and networking are reached through their managers' hooks.
void RunManagerHook(int slot, void (GameManager::*hook)())
{
    if (GameManager* manager = GetGlobalManagerIfExists(slot))
        (manager->*hook)();
}

void UpdateAnimation()
{
    if (AnimationManagerInterface* animation = GetAnimationManagerIfExists())
        animation->Update();
}
} // namespace

int CalculateFrameRateLimit()
{
    int limit = s_TargetFrameRate;
    if (QualitySettings* quality = GetQualitySettingsPtr())
    {
        const int vSyncCount = quality->GetCurrent().vSyncCount;
        if (vSyncCount > 0)
        {
            int refreshRate = IsScreenManager() ? GetScreenManager().GetCurrentResolution().refreshRate : 0;
            if (refreshRate <= 0)
                refreshRate = kDefaultRefreshRate;
            limit = refreshRate / vSyncCount;
        }
    }
    if (limit <= 0 || limit > kMaximumFrameRate)
        limit = kMaximumFrameRate;
    return limit;
}

bool PlayerLoop()
{
    if (s_InsidePlayerLoop)
    {
        ORVEX_LOG_SITE(kPlayerLoopRecursive, "PlayerLoop called recursively!", kLogModeError, 0);
        return true;
    }
    s_InsidePlayerLoop = true;

    const FrameServices services;
    TimeManager& time = GetTimeManager();
    InputManager& input = GetInputManager();

    UpdatePointerInsideScreen(services.screen);
    if (!s_FirstFrame && s_PreviousFrameDrawn)
        PresentPreviousFrame(services.device);
    // A lost device draws nothing until it is back; the rest of the frame
    // runs as always. One line says so for each stretch of lost frames.
    const bool draw = services.device.IsValidState();
    if (!draw && s_PreviousFrameDrawn)
        LogString("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
    if (draw)
        services.device.BeginFrame();

    time.Sync(CalculateFrameRateLimit());
    time.Update();
    // What the runtime's finaliser thread let go of since the last frame.
    ProcessQueuedMainThreadReleases();

    GetService<WebStreamService>().UpdateWebStreams();
    GetPreloadManager().UpdatePreloading();
    services.rendering.UpdateSceneNodes();
    GetService<TextureService>().CollectTemporaryRenderBuffers(kTemporaryBufferUnusedFrames);
    services.gui.CollectTextMeshes(kTextMeshUnusedFrames);
    input.ProcessInput();

    RunDelayedCallsAtFrameStart();

    if (std::fabs(time.GetTimeScale()) < 1e-6f)
        RunManagerHook(kPhysicsManager, &GameManager::ZeroTimeStepHook);

    bool firstFixedStep = true;
    while (time.StepFixedTime())
    {
        if (firstFixedStep)
            RunManagerHook(kPhysicsManager, &GameManager::BeforeFixedStepsHook);
        firstFixedStep = false;
        if (AudioManagerInterface* audio = GetAudioManagerIfExists())
            audio->FixedUpdate();
        GetFixedBehaviourManager().Update();
        UpdateAnimation();
        RunManagerHook(kPhysicsManager, &GameManager::FixedStepHook);
        RunDelayedCallsAfterFixedStep();
    }
    RunManagerHook(kPhysicsManager, &GameManager::AfterFixedStepsHook);

    const bool textFieldInputBefore = input.GetTextFieldInput();
    services.gui.DispatchQueuedEvents();
    GetService<NavigationService>().UpdateNavigation(time.GetDeltaTime());

    GetBehaviourManager().Update();
    RunDelayedCallsAfterUpdate();

    UpdateAnimation();
    RunManagerHook(kPhysicsManager, &GameManager::AfterUpdateHook);
    RunManagerHook(kNetworkManager, &GameManager::NetworkUpdateHook);
    RunManagerHook(kMasterServerInterface, &GameManager::NetworkUpdateHook);

    ParticleService& particles = GetService<ParticleService>();
    particles.UpdateParticleSystems();
    GetLateBehaviourManager().Update();
    RunDelayedCallsAfterUpdate();

    if (AudioManagerInterface* audio = GetAudioManagerIfExists())
        audio->Update();
    particles.UpdateLegacyParticles();
    RunManagerHook(kPhysicsManager, &GameManager::BeforeRenderingHook);
    services.rendering.UpdatePendingRenderers();
    services.rendering.UpdateSkinnedMeshes();
    PlatformServices& platform = GetService<PlatformServices>();
    platform.DeliverNativeMessages();
    GetUpdateManager().Update();
    GetService<VideoTextureService>().UpdateVideoTextures();

    if (draw)
        RenderAllCameras(services.rendering);
    input.SetTextFieldInput(false);
    if (draw)
        services.gui.Repaint();
    RunDelayedCallsAtEndOfFrame();
    services.rendering.SceneEndOfFrame();

    if (draw)
    {
        services.device.EndFrame();
        if (s_FirstFrame)
        {
            services.device.PresentFrame();
            RepaintFrame(services, false);
        }
    }
    s_PreviousFrameDrawn = draw;

    services.screen.ApplyRequestedResolution();
    input.NextFrame();
    ++s_FrameCounter;
    if (input.GetTextFieldInput() && !textFieldInputBefore)
        input.ResetInputAxes();
    GetMemoryManager().FrameMaintenance();
    platform.DeliverGameCenterCallback();

    s_InsidePlayerLoop = false;
    return true;
}

int GetTargetFrameRate()
{
    return s_TargetFrameRate;
}

void SetTargetFrameRate(int frameRate)
{
    s_TargetFrameRate = frameRate;
    GetService<PlatformServices>().TargetFrameRateChanged(frameRate);
}

int GetPlayerFrameCounter()
{
    return s_FrameCounter;
}

void ResetPlayerLoopState()
{
    s_InsidePlayerLoop = false;
    s_FirstFrame = true;
    s_PreviousFrameDrawn = true;
    s_FrameCounter = 0;
}
