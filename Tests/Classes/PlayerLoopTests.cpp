// One frame's steps against the order scripts rely on, the first frame's
// double rendering, the re-entry guard, and pause.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "PlatformDependent/iPhonePlayer/ScriptMessageQueue.h"
#include "PlatformDependent/iPhonePlayer/ShellEngine.h"
#include "PlatformDependent/iPhonePlayer/iPhonePreferences.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PlayerStartup.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Scripting/MainThreadReleaseQueue.h"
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
    void SetPointerInsideScreen(bool) override { Trace("pointer inside screen"); }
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
    void Update() override { Trace("Update"); }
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
    BehaviourListNode m_Update{this};
    BehaviourListNode m_Fixed{this};
    BehaviourListNode m_Late{this};
};

// The engine's own per-frame list.
class TracingEngineUpdate : public Behaviour
{
public:
    TracingEngineUpdate() : Behaviour(kMemBaseObject, kCreateObjectDefault) {}
    void Update() override { Trace("update manager"); }
    void AddToManager() override {}
    void RemoveFromManager() override {}
    void Join() { GetUpdateManager().AddBehaviour(m_Node, 0); }
    void Leave() { GetUpdateManager().RemoveBehaviour(m_Node); }

private:
    BehaviourListNode m_Node{this};
};

// Stands in the physics, network and master-server slots of the manager
// table, naming each hook the frame calls.
class TracingManager : public GameManager
{
public:
    explicit TracingManager(const char* name) : GameManager(kMemBaseObject, kCreateObjectDefault), m_Name(name) {}
    void BeforeFixedStepsHook() override { TraceHook("before fixed steps"); }
    void FixedStepHook() override { TraceHook("fixed step"); }
    void AfterFixedStepsHook() override { TraceHook("after fixed steps"); }
    void AfterUpdateHook() override { TraceHook("after update"); }
    void BeforeRenderingHook() override { TraceHook("before rendering"); }
    void ZeroTimeStepHook() override { TraceHook("zero time step"); }
    void NetworkUpdateHook() override { TraceHook("update"); }

private:
    void TraceHook(const char* hook) { s_Trace.push_back(std::string(m_Name) + " " + hook); }
    const char* m_Name;
};

// The log line of the native message the traced frame delivers.
void TraceNativeMessage(const char* message, const char*, LogType)
{
    if (std::string(message) == "received 'traced' on Root")
        Trace("native message");
}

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
        m_EngineUpdate.Join();
        SetGlobalManager(kPhysicsManager, &m_Physics);
        SetGlobalManager(kNetworkManager, &m_Network);
        SetGlobalManager(kMasterServerInterface, &m_MasterServer);
    }

    void TearDown() override
    {
        s_DelayedTracing = false;
        GetDelayedCallManager().CancelCalls(PPtr<Object>(m_Target), &RunDelayedTrace);
        SetGlobalManager(kPhysicsManager, nullptr);
        SetGlobalManager(kNetworkManager, nullptr);
        SetGlobalManager(kMasterServerInterface, nullptr);
        m_EngineUpdate.Leave();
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
    TracingEngineUpdate m_EngineUpdate;
    TracingManager m_Physics{"physics"};
    TracingManager m_Network{"network"};
    TracingManager m_MasterServer{"master server"};
    GameObject* m_Target = nullptr;
};

TEST_F(PlayerLoopTest, OneFrameRunsEveryStepInOrder)
{
    const float fixedStep = GetTimeManager().GetFixedDeltaTime();
    // Settle the clocks, then queue the delayed traces for the traced frame.
    RunTestFrames(3, fixedStep * 2.0);
    StartDelayedTraces();
    // What the runtime's finaliser thread let go of, and a native message.
    QueueReleaseOnMainThread([](void*) { Trace("main-thread releases"); }, nullptr);
    NativeSendMessage("Root", "OnNativeMessage", "traced");
    SetLogCallback(&TraceNativeMessage, false);
    s_Trace.clear();
    RunTestFrames(1, fixedStep * 2.5);
    SetLogCallback(nullptr, false);

    // A frame of two and a half fixed steps runs two or three, by what the
    // fixed clock owed before it.
    const auto fixedSteps = std::count(s_Trace.begin(), s_Trace.end(), "FixedUpdate");
    ASSERT_GE(fixedSteps, 2);
    ASSERT_LE(fixedSteps, 3);
    std::vector<std::string> expected = {
        "pointer inside screen", "present", "reset statistics", "begin frame",
        "main-thread releases", "web streams", "scene nodes", "render buffers", "text meshes",
        "delayed 4",
    };
    for (int step = 0; step < fixedSteps; ++step)
    {
        if (step == 0)
            expected.push_back("physics before fixed steps");
        expected.insert(expected.end(),
                        {"audio fixed update", "FixedUpdate", "animation", "physics fixed step", "delayed 1"});
    }
    expected.insert(expected.end(), {
        "physics after fixed steps",
        "GUI events", "navigation",
        "Update", "delayed 2",
        "animation", "physics after update", "network update", "master server update",
        "particle systems",
        "LateUpdate", "delayed 2",
        "audio", "legacy particles", "physics before rendering", "renderers", "skinned meshes",
        "native message", "update manager", "video textures",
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
    EXPECT_EQ(count("physics before fixed steps"), 0);
    // The physics scene still takes in what scripts changed.
    EXPECT_EQ(count("physics zero time step"), 1);
    EXPECT_EQ(count("physics after fixed steps"), 1);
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
    ASSERT_GE(s_Trace.size(), 2u);
    EXPECT_EQ(s_Trace[1], "present") << "right after the pointer check";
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

size_t CountLines(const LogRecorder& log, const std::string& text)
{
    return std::count(log.Lines().begin(), log.Lines().end(), text);
}

TEST(PlayerPauseTest, PausedPlayerRunsNoFramesAndEveryScriptHearsEachChangeOnce)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    const int framesBefore = GetPlayerFrameCounter();
    LogRecorder log;
    ShellPause(true);
    ShellPause(true);
    EXPECT_EQ(GetPlayerPause(), kPlayerPaused);
    EXPECT_FALSE(ShellPlayerStep());
    EXPECT_EQ(GetPlayerFrameCounter(), framesBefore);
    ShellPause(false);
    ShellPause(false);
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    ShellPlayerStep();
    EXPECT_EQ(GetPlayerFrameCounter(), framesBefore + 1);
    // Root and its child each carry a receiver.
    for (const char* receiver : {"Root", "Child"})
    {
        EXPECT_EQ(CountLines(log, std::string("OnApplicationPause True on ") + receiver), 1u) << receiver;
        EXPECT_EQ(CountLines(log, std::string("OnApplicationPause False on ") + receiver), 1u) << receiver;
    }
}

TEST(PlayerPauseTest, OnlyRunningAndPausedAreStates)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    for (int state : {1, 3, -1, 1000})
    {
        LogRecorder log;
        SetPlayerPause(state);
        EXPECT_EQ(GetPlayerPause(), kPlayerRunning) << state;
        EXPECT_TRUE(log.Contains("pause state " + std::to_string(state) + " was refused")) << state;
        EXPECT_FALSE(log.Contains("OnApplicationPause")) << state;
    }
}

// The quality level in force, chosen through the preference the engine
// reads at load, as the game's settings screen would choose it.
void UseQualityLevel(int level)
{
    PlayerPrefs::SetInt("OrvexGraphicsQuality", level);
    GetQualitySettings().OnAfterLoad(kAfterLoadDefault);
    PlayerPrefs::DeleteKey("OrvexGraphicsQuality");
}

TEST(FrameRateLimitTest, TargetOrVerticalSyncSetTheCap)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    const int levelBefore = GetQualitySettings().GetCurrentIndex();
    // The default levels: "Fastest" (0) without vertical sync, "Good" (3)
    // with one; without a screen the refresh rate counts as 60.
    struct Case
    {
        int qualityLevel;
        int targetFrameRate;
        int cap;
    };
    const Case cases[] = {
        {0, -1, 1000}, {0, 45, 45}, {0, 0, 1000}, {0, 5000, 1000},
        {3, -1, 60},   {3, 45, 60},
    };
    for (const Case& c : cases)
    {
        UseQualityLevel(c.qualityLevel);
        SetTargetFrameRate(c.targetFrameRate);
        EXPECT_EQ(CalculateFrameRateLimit(), c.cap) << "level " << c.qualityLevel << ", target " << c.targetFrameRate;
    }
    UseQualityLevel(levelBefore);

    SetTargetFrameRate(45);
    EXPECT_EQ(GetClampedTargetFrameRate(), 45);
    SetTargetFrameRate(120);
    EXPECT_EQ(GetClampedTargetFrameRate(), 60);
    SetTargetFrameRate(-1);
    EXPECT_EQ(GetClampedTargetFrameRate(), 30);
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
