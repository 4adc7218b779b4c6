// One frame's steps against the order scripts rely on, the first frame's
// double rendering, the re-entry guard, and pause.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "Classes/PlayerStartup.h"
#include "Classes/ScriptMessageQueue.h"
#include "Classes/ShellEngine.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include "Tests/Classes/PlayerTestEnvironment.h"

namespace
{
std::vector<std::string> s_Trace;

void Trace(const char* step)
{
    s_Trace.push_back(step);
}

class TracingServices : public PlayerFrameServices
{
public:
    void BeginFrame() override { Trace("begin frame"); }
    void EndFrame() override { Trace("end frame"); }
    void PresentFrame() override { Trace("present"); }
    void ResetFrameStatistics() override { Trace("reset statistics"); }
    void UpdateWebStreams() override { Trace("web streams"); }
    void UpdateSceneNodes() override { Trace("scene nodes"); }
    void CollectTemporaryRenderBuffers(int) override { Trace("render buffers"); }
    void CollectTextMeshes(int) override { Trace("text meshes"); }
    void AudioFixedUpdate() override { Trace("audio fixed update"); }
    void UpdateAnimation() override { Trace("animation"); }
    void DispatchGUIEvents() override { Trace("GUI events"); }
    void UpdateNavigation(float) override { Trace("navigation"); }
    void UpdateParticleSystems() override { Trace("particle systems"); }
    void AudioUpdate() override { Trace("audio"); }
    void UpdateLegacyParticles() override { Trace("legacy particles"); }
    void UpdatePendingRenderers() override { Trace("renderers"); }
    void UpdateSkinnedMeshes() override { Trace("skinned meshes"); }
    void UpdateVideoTextures() override { Trace("video textures"); }
    void RenderOffscreenCameras() override { Trace("offscreen cameras"); }
    void RenderCameras() override { Trace("cameras"); }
    void RepaintGUI() override { Trace("GUI repaint"); }
    void SceneEndOfFrame() override { Trace("scene end of frame"); }
    void ApplyPendingScreenRequests() override { Trace("screen requests"); }
    void MemoryFrameMaintenance() override { Trace("memory"); }
    void DeliverGameCenterCallback() override { Trace("game center"); }
};

// Joins the update lists by hand: it is not an engine class of its own.
class TracingBehaviour : public Behaviour
{
public:
    TracingBehaviour() : Behaviour(kMemBaseObject, kCreateObjectDefault) {}
    void Update() override { Trace(m_InUpdateManager ? "update manager" : "Update"); }
    void FixedUpdate() override { Trace("FixedUpdate"); }
    void LateUpdate() override { Trace("LateUpdate"); }
    void AddToManager() override {}
    void RemoveFromManager() override {}

    void Join()
    {
        GetBehaviourManager().AddBehaviour(m_Update, 0);
        GetFixedBehaviourManager().AddBehaviour(m_Fixed, 0);
        GetLateBehaviourManager().AddBehaviour(m_Late, 0);
    }
    void Leave()
    {
        GetBehaviourManager().RemoveBehaviour(m_Update);
        GetFixedBehaviourManager().RemoveBehaviour(m_Fixed);
        GetLateBehaviourManager().RemoveBehaviour(m_Late);
    }

private:
    bool m_InUpdateManager = false;
    BehaviourListNode m_Update{this};
    BehaviourListNode m_Fixed{this};
    BehaviourListNode m_Late{this};
};

// A delayed call of each mode that queues itself again for the next pass
// of its mode, naming the pass it ran in.
struct DelayedTrace
{
    int mode;
    const char* name;
};
const DelayedTrace kDelayedTraces[] = {
    {kRunStartupFrame, "delayed 4"},
    {kRunFixedFrameRate, "delayed 1"},
    {kRunDynamicFrameRate, "delayed 2"},
    {kEndOfFrame, "delayed 32"},
};
bool s_DelayedTracing = false;

void RunDelayedTrace(Object* target, void* userData)
{
    if (!s_DelayedTracing)
        return;
    const auto* trace = static_cast<const DelayedTrace*>(userData);
    Trace(trace->name);
    GetDelayedCallManager().ScheduleCall(&RunDelayedTrace, PPtr<Object>(target), 0.0f, userData, 0.0f, nullptr,
                                         trace->mode);
}

class PlayerLoopTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PlayerTestEngineStarted());
        Transform* target = FindTransformByPath("Silent");
        ASSERT_NE(target, nullptr);
        m_Target = &target->GetGameObject();
        SetPlayerFrameServices(&m_Services);
        m_Behaviour.Join();
    }

    void TearDown() override
    {
        s_DelayedTracing = false;
        GetDelayedCallManager().CancelCalls(PPtr<Object>(m_Target), &RunDelayedTrace);
        m_Behaviour.Leave();
        SetPlayerFrameServices(nullptr);
        s_Trace.clear();
    }

    void StartDelayedTraces()
    {
        s_DelayedTracing = true;
        for (const DelayedTrace& trace : kDelayedTraces)
            GetDelayedCallManager().ScheduleCall(&RunDelayedTrace, PPtr<Object>(m_Target), 0.0f,
                                                 const_cast<DelayedTrace*>(&trace), 0.0f, nullptr, trace.mode);
    }

    TracingServices m_Services;
    TracingBehaviour m_Behaviour;
    GameObject* m_Target = nullptr;
};

TEST_F(PlayerLoopTest, OneFrameRunsEveryStepInOrder)
{
    const float fixedStep = GetTimeManager().GetFixedDeltaTime();
    // Settle the clocks, then queue the delayed traces for the traced frame.
    RunTestFrames(3, fixedStep * 2.0);
    StartDelayedTraces();
    s_Trace.clear();
    RunTestFrames(1, fixedStep * 2.5);

    // A frame of two and a half fixed steps runs two or three, by what the
    // fixed clock owed before it.
    const auto fixedSteps = std::count(s_Trace.begin(), s_Trace.end(), "FixedUpdate");
    ASSERT_GE(fixedSteps, 2);
    ASSERT_LE(fixedSteps, 3);
    std::vector<std::string> expected = {
        "present", "reset statistics", "begin frame",
        "web streams", "scene nodes", "render buffers", "text meshes",
        "delayed 4",
    };
    for (int step = 0; step < fixedSteps; ++step)
        expected.insert(expected.end(), {"audio fixed update", "FixedUpdate", "animation", "delayed 1"});
    expected.insert(expected.end(), {
        "GUI events", "navigation",
        "Update", "delayed 2",
        "animation", "particle systems",
        "LateUpdate", "delayed 2",
        "audio", "legacy particles", "renderers", "skinned meshes", "video textures",
        "offscreen cameras", "cameras", "GUI repaint", "delayed 32", "scene end of frame",
        "end frame", "screen requests", "memory", "game center",
    });
    EXPECT_EQ(s_Trace, expected);
}

TEST_F(PlayerLoopTest, FrameWithoutFixedStepSkipsFixedWorkButStillUpdates)
{
    RunTestFrames(2, 1.0 / 30.0);
    StartDelayedTraces();
    s_Trace.clear();
    // Time stands still: the fixed clock does not advance.
    GetTimeManager().SetTimeScale(0.0f);
    RunTestFrames(1, 0.1);
    GetTimeManager().SetTimeScale(1.0f);
    auto count = [](const char* step) { return std::count(s_Trace.begin(), s_Trace.end(), step); };
    EXPECT_EQ(count("FixedUpdate"), 0);
    EXPECT_EQ(count("delayed 1"), 0);
    EXPECT_EQ(count("Update"), 1);
    EXPECT_EQ(count("LateUpdate"), 1);
    EXPECT_EQ(count("delayed 2"), 2);
}

TEST_F(PlayerLoopTest, FirstFrameIsPresentedAtItsEndAndRenderedAgain)
{
    ResetPlayerLoopState();
    RunTestFrames(1);
    const std::vector<std::string> firstFrameEnd = {"end frame", "present", "begin frame", "offscreen cameras",
                                                    "cameras", "GUI repaint", "end frame", "screen requests"};
    ASSERT_GE(s_Trace.size(), firstFrameEnd.size());
    EXPECT_NE(s_Trace.front(), "present");
    auto end = std::search(s_Trace.begin(), s_Trace.end(), firstFrameEnd.begin(), firstFrameEnd.end());
    EXPECT_NE(end, s_Trace.end()) << "the first frame ends with its present and a second rendering";

    s_Trace.clear();
    RunTestFrames(1);
    ASSERT_FALSE(s_Trace.empty());
    EXPECT_EQ(s_Trace.front(), "present");
    EXPECT_EQ(std::count(s_Trace.begin(), s_Trace.end(), "present"), 1);
}

class ReenteringServices : public PlayerFrameServices
{
public:
    void UpdateSceneNodes() override { PlayerLoop(); }
};

TEST(PlayerLoopGuardTest, NestedCallLogsAndLeavesTheOuterFrameWhole)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    ReenteringServices services;
    SetPlayerFrameServices(&services);
    const int framesBefore = GetPlayerFrameCounter();
    {
        LogRecorder log;
        RunTestFrames(1);
        EXPECT_TRUE(log.Contains("PlayerLoop called recursively!"));
    }
    SetPlayerFrameServices(nullptr);
    EXPECT_EQ(GetPlayerFrameCounter(), framesBefore + 1);
}

// Finalisers hand their releases to the main thread; the next frame runs them.
TEST(PlayerLoopReleaseTest, ReleaseQueuedOnAnotherThreadRunsInTheNextFrame)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    static int s_Released = 0;
    std::thread([] { QueueReleaseOnMainThread([](void*) { ++s_Released; }, nullptr); }).join();
    EXPECT_EQ(s_Released, 0);
    RunTestFrames(1);
    EXPECT_EQ(s_Released, 1);
    EXPECT_EQ(GetQueuedMainThreadReleaseCount(), 0);
}

TEST(PlayerPauseTest, PausedPlayerRunsNoFramesAndPausesOnce)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    const int framesBefore = GetPlayerFrameCounter();
    ShellPause(true);
    ShellPause(true);
    EXPECT_EQ(GetPlayerPause(), kPlayerPaused);
    EXPECT_FALSE(ShellPlayerStep());
    EXPECT_EQ(GetPlayerFrameCounter(), framesBefore);
    ShellPause(false);
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    ShellPlayerStep();
    EXPECT_EQ(GetPlayerFrameCounter(), framesBefore + 1);
}

TEST(FrameRateLimitTest, TargetOrVerticalSyncSetTheCap)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    // Without a screen the refresh rate counts as 60.
    const int vSyncCount = GetQualitySettings().GetCurrent().vSyncCount;
    SetTargetFrameRate(-1);
    EXPECT_EQ(CalculateFrameRateLimit(), vSyncCount > 0 ? 60 / vSyncCount : 1000);
    SetTargetFrameRate(45);
    EXPECT_EQ(CalculateFrameRateLimit(), vSyncCount > 0 ? 60 / vSyncCount : 45);
    EXPECT_EQ(GetClampedTargetFrameRate(), 45);
    SetTargetFrameRate(120);
    EXPECT_EQ(GetClampedTargetFrameRate(), 60);
    SetTargetFrameRate(-1);
    EXPECT_EQ(GetClampedTargetFrameRate(), 30);
}

// Classes of subsystems this build lacks are looked up quietly.
TEST(EngineStartTest, StartUpLogsNoError)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    EXPECT_EQ(PlayerStartupErrors(), std::vector<std::string>());
}

TEST(EngineStartTest, GraphicsStartRegistersBuiltinResourcesOnlyOnce)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    EXPECT_EQ(GetBuiltinResourceManager().GetResourcePath(), "Library/orvex default resources");
    testing::internal::CaptureStdout();
    InitializeEngineGraphics();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "a second graphics start does nothing";
}

// Each row: a script sets one Application property and reads it back, and the
// engine holds what the script read. The last row of each property restores
// the start-up value.
TEST(ApplicationPropertiesTest, ScriptSetsAndReadsWhatTheEngineHolds)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    struct Row
    {
        const char* property;
        int value;
        bool pausedBefore;
        int (*engineValue)();
    };
    const auto targetFrameRate = [] { return GetTargetFrameRate(); };
    const auto runInBackground = [] { return static_cast<int>(GetPlayerSettings().GetRunInBackground()); };
    const auto loadingPriority = [] { return GetPreloadManager().GetThreadPriority(); };
    const Row rows[] = {
        {"targetFrameRate", 20, false, targetFrameRate},
        {"targetFrameRate", -1, false, targetFrameRate},
        // Switching it on resumes a paused player at once.
        {"runInBackground", 1, true, runInBackground},
        {"runInBackground", 0, false, runInBackground},
        {"backgroundLoadingPriority", 4, false, loadingPriority},
        {"backgroundLoadingPriority", 1, false, loadingPriority},
    };
    for (const Row& row : rows)
    {
        const std::string assignment = std::string(row.property) + "=" + std::to_string(row.value);
        if (row.pausedBefore)
            ShellPause(true);
        NativeSendMessage("Root", "SetApplicationProperty", assignment.c_str());
        LogRecorder log;
        RunTestFrames(1);
        const std::string readBack = "Application." + std::string(row.property) + " reads " + std::to_string(row.value);
        EXPECT_TRUE(log.Contains(readBack)) << assignment;
        EXPECT_EQ(row.engineValue(), row.value) << assignment;
        EXPECT_EQ(GetPlayerPause(), kPlayerRunning) << assignment;
    }
    EXPECT_EQ(GetClampedTargetFrameRate(), 30) << "the shell's frame timer is back at the default";
}
} // namespace
