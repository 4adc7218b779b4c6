#include "Runtime/Misc/PlayerLoop.h"

#include <cmath>

#include "PlatformDependent/iPhonePlayer/ScriptMessageQueue.h"
#include "PlatformDependent/iPhonePlayer/ShellEngine.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogSites.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Scripting/MainThreadReleaseQueue.h"

namespace
{
bool s_InsidePlayerLoop = false;
bool s_FirstFrame = true;
int s_FrameCounter = 0;
int s_TargetFrameRate = -1;

constexpr int kMaximumFrameRate = 1000;
constexpr int kDefaultRefreshRate = 60;
constexpr int kTemporaryBufferUnusedFrames = 15;
constexpr int kTextMeshUnusedFrames = 6;

void UpdatePointerInsideScreen(PlayerFrameServices& services)
{
    const Vector2f& pointer = GetInputManager().GetMousePosition();
    const bool inside = pointer.x >= 0.0f && pointer.x <= services.GetScreenWidth() && pointer.y >= 0.0f &&
                        pointer.y <= services.GetScreenHeight();
    services.SetPointerInsideScreen(inside);
}

void PresentPreviousFrame(PlayerFrameServices& services)
{
    services.PresentFrame();
    services.ResetFrameStatistics();
}

void RenderAllCameras(PlayerFrameServices& services)
{
    services.RenderOffscreenCameras();
    services.RenderCameras();
}

// The first frame renders again, unpresented, so that the next frame's
// present shows a finished image.
void RepaintFrame(PlayerFrameServices& services, bool present)
{
    services.BeginFrame();
    RenderAllCameras(services);
    services.RepaintGUI();
    services.EndFrame();
    if (present)
        services.PresentFrame();
    s_FirstFrame = false;
}

void RunManagerHook(int slot, void (GameManager::*hook)())
{
    if (GameManager* manager = GetGlobalManagerIfExists(slot))
        (manager->*hook)();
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
            int refreshRate = GetPlayerFrameServices().GetScreenRefreshRate();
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

    PlayerFrameServices& services = GetPlayerFrameServices();
    TimeManager& time = GetTimeManager();
    InputManager& input = GetInputManager();

    UpdatePointerInsideScreen(services);
    if (!s_FirstFrame)
        PresentPreviousFrame(services);
    services.BeginFrame();

    time.Sync(CalculateFrameRateLimit());
    time.Update();
    // What the runtime's finaliser thread let go of since the last frame.
    ProcessQueuedMainThreadReleases();

    services.UpdateWebStreams();
    GetPreloadManager().UpdatePreloading();
    services.UpdateSceneNodes();
    services.CollectTemporaryRenderBuffers(kTemporaryBufferUnusedFrames);
    services.CollectTextMeshes(kTextMeshUnusedFrames);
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
        services.AudioFixedUpdate();
        GetFixedBehaviourManager().Update();
        services.UpdateAnimation();
        RunManagerHook(kPhysicsManager, &GameManager::FixedStepHook);
        RunDelayedCallsAfterFixedStep();
    }
    RunManagerHook(kPhysicsManager, &GameManager::AfterFixedStepsHook);

    const bool textFieldInputBefore = input.GetTextFieldInput();
    services.DispatchGUIEvents();
    services.UpdateNavigation(time.GetDeltaTime());

    GetBehaviourManager().Update();
    RunDelayedCallsAfterUpdate();

    services.UpdateAnimation();
    RunManagerHook(kPhysicsManager, &GameManager::AfterUpdateHook);
    RunManagerHook(kNetworkManager, &GameManager::NetworkUpdateHook);
    RunManagerHook(kMasterServerInterface, &GameManager::NetworkUpdateHook);

    services.UpdateParticleSystems();
    GetLateBehaviourManager().Update();
    RunDelayedCallsAfterUpdate();

    services.AudioUpdate();
    services.UpdateLegacyParticles();
    RunManagerHook(kPhysicsManager, &GameManager::BeforeRenderingHook);
    services.UpdatePendingRenderers();
    services.UpdateSkinnedMeshes();
    GetScriptMessageQueue().DeliverAll();
    GetUpdateManager().Update();
    services.UpdateVideoTextures();

    RenderAllCameras(services);
    input.SetTextFieldInput(false);
    services.RepaintGUI();
    RunDelayedCallsAtEndOfFrame();
    services.SceneEndOfFrame();

    services.EndFrame();
    if (s_FirstFrame)
    {
        services.PresentFrame();
        RepaintFrame(services, false);
    }

    services.ApplyPendingScreenRequests();
    input.NextFrame();
    ++s_FrameCounter;
    if (input.GetTextFieldInput() && !textFieldInputBefore)
        input.ResetInputAxes();
    services.MemoryFrameMaintenance();
    services.DeliverGameCenterCallback();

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
    UpdateDisplayLinkFrameInterval(frameRate);
}

int GetPlayerFrameCounter()
{
    return s_FrameCounter;
}

void ResetPlayerLoopState()
{
    s_InsidePlayerLoop = false;
    s_FirstFrame = true;
    s_FrameCounter = 0;
}
