// One frame's steps against the order scripts rely on, the first frame's
// double rendering, the re-entry guard, and pause.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Classes/AppController.h"
#include "Classes/PlayerStartup.h"
#include "Classes/ScriptMessageQueue.h"
#include "Classes/ShellEngine.h"
#include "PlatformDependent/CommonWebPlugin/NullWebStreamService.h"
#include "PlatformDependent/iPhonePlayer/NullPlatformServices.h"
#include "PlatformDependent/iPhonePlayer/iPhonePreferences.h"
#include "Runtime/Animation/AnimationManagerInterface.h"
#include "Runtime/Audio/AudioManagerInterface.h"
#include "Runtime/Camera/NullRenderingService.h"
#include "Runtime/Filters/Particles/NullParticleService.h"
#include "Runtime/GUI/NullGUIService.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/NullTextureService.h"
#include "Runtime/Graphics/NullVideoTextureService.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/NavMesh/NullNavigationService.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include "Tests/Classes/PlayerTestEnvironment.h"

namespace
{
// Every recorder writes "<subsystem>: <step>" here.
std::vector<std::string> s_Trace;

void Trace(const char* step)
{
    s_Trace.push_back(step);
}

// One recorder per subsystem: the services through the registry, the
// managers through their slots.
// A device the tests can lose.
bool s_DeviceLost = false;

class RecordingDevice : public NullGfxDevice
{
public:
    bool IsValidState() override { return !s_DeviceLost; }
    void BeginFrame() override { Trace("graphics: begin frame"); }
    void EndFrame() override { Trace("graphics: end frame"); }
    void PresentFrame() override { Trace("graphics: present"); }
    void ResetFrameStats() override { Trace("graphics: reset statistics"); }
};

class RecordingScreen : public ScreenManager
{
public:
    void SetCursorInsideWindow(bool) override { Trace("graphics: pointer inside screen"); }
    void ApplyRequestedResolution() override { Trace("graphics: screen requests"); }
};

// The device and the screen manager are owned where they are installed: the
// recorders replace the engine's for the scope, and plain ones (what the
// engine starts a display-less player with) follow.
class InstalledGraphicsRecorders
{
public:
    InstalledGraphicsRecorders()
    {
        SetGfxDevice(new RecordingDevice());
        InitScreenManager(std::make_unique<RecordingScreen>());
    }
    ~InstalledGraphicsRecorders()
    {
        SetGfxDevice(new NullGfxDevice());
        InitScreenManager();
    }
};

class RecordingRendering : public NullRenderingService
{
public:
    void UpdateSceneNodes() override { Trace("rendering: scene nodes"); }
    void UpdatePendingRenderers() override { Trace("rendering: renderers"); }
    void UpdateSkinnedMeshes() override { Trace("rendering: skinned meshes"); }
    void RenderOffscreenCameras() override { Trace("rendering: offscreen cameras"); }
    void RenderCameras() override { Trace("rendering: cameras"); }
    void SceneEndOfFrame() override { Trace("rendering: scene end of frame"); }
};

class RecordingTextures : public NullTextureService
{
public:
    void CollectTemporaryRenderBuffers(int) override { Trace("textures: render buffers"); }
};

class RecordingVideo : public NullVideoTextureService
{
public:
    void UpdateVideoTextures() override { Trace("video: update"); }
};

class RecordingGUI : public NullGUIService
{
public:
    void CollectTextMeshes(int) override { Trace("GUI: text meshes"); }
    void DispatchQueuedEvents() override { Trace("GUI: events"); }
    void Repaint() override { Trace("GUI: repaint"); }
};

class RecordingParticles : public NullParticleService
{
public:
    void UpdateParticleSystems() override { Trace("particles: systems"); }
    void UpdateLegacyParticles() override { Trace("particles: legacy"); }
};

class RecordingNavigation : public NullNavigationService
{
public:
    void UpdateNavigation(float) override { Trace("navigation: crowd"); }
};

class RecordingWebStreams : public NullWebStreamService
{
public:
    void UpdateWebStreams() override { Trace("web streams: update"); }
};

class RecordingPlatform : public NullPlatformServices
{
public:
    void DeliverNativeMessages() override { Trace("platform: native messages"); }
    void DeliverGameCenterCallback() override { Trace("platform: game center"); }
};

class RecordingAudioManager : public AudioManagerInterface
{
public:
    RecordingAudioManager() : AudioManagerInterface(kMemBaseObject, kCreateObjectDefault) {}
    void FixedUpdate() override { Trace("audio: fixed update"); }
    void Update() override { Trace("audio: update"); }
    void SetPause(bool) override {}
};

class RecordingAnimationManager : public AnimationManagerInterface
{
public:
    RecordingAnimationManager() : AnimationManagerInterface(kMemBaseObject, kCreateObjectDefault) {}
    void Update() override { Trace("animation: update"); }
};

class RecordingPhysicsManager : public GlobalGameManager
{
public:
    RecordingPhysicsManager() : GlobalGameManager(kMemBaseObject, kCreateObjectDefault) {}
    void ZeroTimeStepHook() override { Trace("physics: zero time step"); }
    void BeforeFixedStepsHook() override { Trace("physics: before fixed steps"); }
    void FixedStepHook() override { Trace("physics: step"); }
    void AfterFixedStepsHook() override { Trace("physics: after fixed steps"); }
    void AfterUpdateHook() override { Trace("physics: after update"); }
    void BeforeRenderingHook() override { Trace("physics: before rendering"); }
};

// The network manager and the master server interface share the network hook;
// the player may have real ones in their slots, which come back afterwards.
class RecordingNetworkManager : public GlobalGameManager
{
public:
    RecordingNetworkManager(int slot, const char* step)
        : GlobalGameManager(kMemBaseObject, kCreateObjectDefault), m_Slot(slot), m_Step(step),
          m_Previous(GetGlobalManagerPtr(slot))
    {
    }
    ~RecordingNetworkManager() override
    {
        if (m_Installed)
            SetGlobalManager(m_Slot, m_Previous);
    }
    void Install()
    {
        SetGlobalManager(m_Slot, this);
        m_Installed = true;
    }
    void NetworkUpdateHook() override { Trace(m_Step); }

private:
    int m_Slot;
    const char* m_Step;
    GameManager* m_Previous;
    bool m_Installed = false;
};

// The recorders of the named subsystems, installed for the scope; the other
// subsystems keep what they had.
class InstalledRecorders
{
public:
    explicit InstalledRecorders(const std::set<std::string>& subsystems)
    {
        auto wanted = [&](const char* name) { return subsystems.count(name) != 0; };
        if (wanted("graphics"))
            m_Graphics.emplace();
        if (wanted("rendering"))
            m_Rendering.emplace(m_RenderingRecorder);
        if (wanted("textures"))
            m_Textures.emplace(m_TexturesRecorder);
        if (wanted("video"))
            m_Video.emplace(m_VideoRecorder);
        if (wanted("GUI"))
            m_GUI.emplace(m_GUIRecorder);
        if (wanted("particles"))
            m_Particles.emplace(m_ParticlesRecorder);
        if (wanted("navigation"))
            m_Navigation.emplace(m_NavigationRecorder);
        if (wanted("web streams"))
            m_WebStreams.emplace(m_WebStreamsRecorder);
        if (wanted("platform"))
            m_Platform.emplace(m_PlatformRecorder);
        if (wanted("audio"))
            SetGlobalManager(kAudioManager, &m_Audio);
        if (wanted("animation"))
            SetGlobalManager(kAnimationManager, &m_Animation);
        if (wanted("physics"))
            SetGlobalManager(kPhysicsManager, &m_Physics);
        if (wanted("network"))
        {
            m_Network.Install();
            m_MasterServer.Install();
        }
    }
    // The managers leave their slots as they are destroyed.

    static std::set<std::string> All()
    {
        return {"graphics", "rendering", "textures", "video",  "GUI",       "particles",
                "navigation", "web streams", "platform", "audio", "animation", "physics", "network"};
    }

private:
    RecordingRendering m_RenderingRecorder;
    RecordingTextures m_TexturesRecorder;
    RecordingVideo m_VideoRecorder;
    RecordingGUI m_GUIRecorder;
    RecordingParticles m_ParticlesRecorder;
    RecordingNavigation m_NavigationRecorder;
    RecordingWebStreams m_WebStreamsRecorder;
    RecordingPlatform m_PlatformRecorder;
    std::optional<InstalledGraphicsRecorders> m_Graphics;
    std::optional<ScopedService<RenderingService>> m_Rendering;
    std::optional<ScopedService<TextureService>> m_Textures;
    std::optional<ScopedService<VideoTextureService>> m_Video;
    std::optional<ScopedService<GUIService>> m_GUI;
    std::optional<ScopedService<ParticleService>> m_Particles;
    std::optional<ScopedService<NavigationService>> m_Navigation;
    std::optional<ScopedService<WebStreamService>> m_WebStreams;
    std::optional<ScopedService<PlatformServices>> m_Platform;
    RecordingAudioManager m_Audio;
    RecordingAnimationManager m_Animation;
    RecordingPhysicsManager m_Physics;
    RecordingNetworkManager m_Network{kNetworkManager, "network: update"};
    RecordingNetworkManager m_MasterServer{kMasterServerInterface, "network: master server update"};
};

// A frame after the first, as the loop must run it, with every subsystem recorded.
std::vector<std::string> ExpectedFrame(long fixedSteps)
{
    std::vector<std::string> expected = {
        "graphics: pointer inside screen", "graphics: present", "graphics: reset statistics",
        "graphics: begin frame", "releases: main thread",
        "web streams: update", "rendering: scene nodes", "textures: render buffers", "GUI: text meshes",
        "delayed calls: 4",
        "physics: before fixed steps",
    };
    for (long step = 0; step < fixedSteps; ++step)
        expected.insert(expected.end(), {"audio: fixed update", "scripts: FixedUpdate", "animation: update",
                                         "physics: step", "delayed calls: 1"});
    expected.insert(expected.end(), {
        "physics: after fixed steps",
        "GUI: events", "navigation: crowd",
        "scripts: Update", "delayed calls: 2",
        "animation: update", "physics: after update", "network: update", "network: master server update",
        "particles: systems",
        "scripts: LateUpdate", "delayed calls: 2",
        "audio: update", "particles: legacy", "physics: before rendering",
        "rendering: renderers", "rendering: skinned meshes", "platform: native messages",
        "scripts: update manager", "video: update",
        "rendering: offscreen cameras", "rendering: cameras", "GUI: repaint", "delayed calls: 32",
        "rendering: scene end of frame",
        "graphics: end frame", "graphics: screen requests", "platform: game center",
    });
    return expected;
}

// The steps of the named subsystems, in the order they had.
std::vector<std::string> StepsOf(const std::vector<std::string>& trace, const std::set<std::string>& subsystems)
{
    std::vector<std::string> steps;
    for (const std::string& step : trace)
    {
        if (subsystems.count(step.substr(0, step.find(':'))) != 0)
            steps.push_back(step);
    }
    return steps;
}

// Joins the update lists by hand: it is not an engine class of its own.
class TracingBehaviour : public Behaviour
{
public:
    TracingBehaviour() : Behaviour(kMemBaseObject, kCreateObjectDefault) {}
    void Update() override { Trace("scripts: Update"); }
    void FixedUpdate() override { Trace("scripts: FixedUpdate"); }
    void LateUpdate() override { Trace("scripts: LateUpdate"); }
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

// The fourth update list, which the frame runs after the native messages.
class TracingUpdateManagerBehaviour : public Behaviour
{
public:
    TracingUpdateManagerBehaviour() : Behaviour(kMemBaseObject, kCreateObjectDefault) {}
    void Update() override { Trace("scripts: update manager"); }
    void AddToManager() override {}
    void RemoveFromManager() override {}
    void Join() { GetUpdateManager().AddBehaviour(m_Node, 0); }
    void Leave() { GetUpdateManager().RemoveBehaviour(m_Node); }

private:
    BehaviourListNode m_Node{this};
};

// A delayed call of each mode that queues itself again for the next pass
// of its mode, naming the pass it ran in.
struct DelayedTrace
{
    int mode;
    const char* name;
};
const DelayedTrace kDelayedTraces[] = {
    {kRunStartupFrame, "delayed calls: 4"},
    {kRunFixedFrameRate, "delayed calls: 1"},
    {kRunDynamicFrameRate, "delayed calls: 2"},
    {kEndOfFrame, "delayed calls: 32"},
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
        m_Behaviour.Join();
        m_UpdateManagerBehaviour.Join();
    }

    void TearDown() override
    {
        s_DelayedTracing = false;
        GetDelayedCallManager().CancelCalls(PPtr<Object>(m_Target), &RunDelayedTrace);
        m_Behaviour.Leave();
        m_UpdateManagerBehaviour.Leave();
        s_Trace.clear();
    }

    void StartDelayedTraces()
    {
        s_DelayedTracing = true;
        for (const DelayedTrace& trace : kDelayedTraces)
            GetDelayedCallManager().ScheduleCall(&RunDelayedTrace, PPtr<Object>(m_Target), 0.0f,
                                                 const_cast<DelayedTrace*>(&trace), 0.0f, nullptr, trace.mode);
    }

    // A frame of two and a half fixed steps after a few settling frames; it
    // runs two or three fixed steps, by what the fixed clock owed before it.
    long RunTracedFrame()
    {
        const float fixedStep = GetTimeManager().GetFixedDeltaTime();
        RunTestFrames(3, fixedStep * 2.0);
        StartDelayedTraces();
        // What the runtime's finaliser thread let go of.
        QueueReleaseOnMainThread([](void*) { Trace("releases: main thread"); }, nullptr);
        s_Trace.clear();
        RunTestFrames(1, fixedStep * 2.5);
        return std::count(s_Trace.begin(), s_Trace.end(), "scripts: FixedUpdate");
    }

    TracingBehaviour m_Behaviour;
    TracingUpdateManagerBehaviour m_UpdateManagerBehaviour;
    GameObject* m_Target = nullptr;
};

TEST_F(PlayerLoopTest, OneFrameRunsEveryStepInOrder)
{
    InstalledRecorders recorders(InstalledRecorders::All());
    const long fixedSteps = RunTracedFrame();
    ASSERT_GE(fixedSteps, 2);
    ASSERT_LE(fixedSteps, 3);
    EXPECT_EQ(s_Trace, ExpectedFrame(fixedSteps));
}

// Each subsystem has a slot of its own: recorders installed together each
// see their own steps, in the places the full frame has them, and the
// subsystems left alone keep running behind their twins.
TEST_F(PlayerLoopTest, TwoSubsystemsRecordedTogetherEachSeeTheirStepsInTheFrameOrder)
{
    const std::set<std::string> recorded = {"rendering", "GUI"};
    InstalledRecorders recorders(recorded);
    const long fixedSteps = RunTracedFrame();
    std::set<std::string> shown = recorded;
    shown.insert({"scripts", "delayed calls", "releases"});
    EXPECT_EQ(s_Trace, StepsOf(ExpectedFrame(fixedSteps), shown));
    EXPECT_FALSE(StepsOf(s_Trace, {"rendering"}).empty());
    EXPECT_FALSE(StepsOf(s_Trace, {"GUI"}).empty());
}

TEST_F(PlayerLoopTest, FrameWithoutFixedStepSkipsFixedWorkButStillUpdates)
{
    InstalledRecorders recorders(InstalledRecorders::All());
    RunTestFrames(2, 1.0 / 30.0);
    StartDelayedTraces();
    s_Trace.clear();
    // Time stands still: the fixed clock does not advance.
    GetTimeManager().SetTimeScale(0.0f);
    RunTestFrames(1, 0.1);
    GetTimeManager().SetTimeScale(1.0f);
    auto count = [](const char* step) { return std::count(s_Trace.begin(), s_Trace.end(), step); };
    EXPECT_EQ(count("scripts: FixedUpdate"), 0);
    EXPECT_EQ(count("delayed calls: 1"), 0);
    EXPECT_EQ(count("physics: before fixed steps"), 0);
    // The physics scene still takes in what scripts changed.
    EXPECT_EQ(count("physics: zero time step"), 1);
    EXPECT_EQ(count("physics: after fixed steps"), 1);
    EXPECT_EQ(count("scripts: Update"), 1);
    EXPECT_EQ(count("scripts: LateUpdate"), 1);
    EXPECT_EQ(count("delayed calls: 2"), 2);
}

TEST_F(PlayerLoopTest, FirstFrameIsPresentedAtItsEndAndRenderedAgain)
{
    InstalledRecorders recorders(InstalledRecorders::All());
    ResetPlayerLoopState();
    RunTestFrames(1);
    const std::vector<std::string> firstFrameEnd = {
        "graphics: end frame", "graphics: present", "graphics: begin frame", "rendering: offscreen cameras",
        "rendering: cameras",  "GUI: repaint",      "graphics: end frame",   "graphics: screen requests"};
    ASSERT_GE(s_Trace.size(), firstFrameEnd.size());
    EXPECT_NE(s_Trace.front(), "graphics: present");
    auto end = std::search(s_Trace.begin(), s_Trace.end(), firstFrameEnd.begin(), firstFrameEnd.end());
    EXPECT_NE(end, s_Trace.end()) << "the first frame ends with its present and a second rendering";

    s_Trace.clear();
    RunTestFrames(1);
    ASSERT_GE(s_Trace.size(), 2u);
    EXPECT_EQ(s_Trace[1], "graphics: present") << "right after the pointer check";
    EXPECT_EQ(std::count(s_Trace.begin(), s_Trace.end(), "graphics: present"), 1);
}

// While the device is lost nothing is drawn or presented and one line says
// so for each stretch of lost frames; the frames' scripts run on. The first
// frame back draws and is presented by the next.
TEST_F(PlayerLoopTest, ALostDeviceSkipsTheDrawingOfEachFrameAndSaysSoOncePerStretch)
{
    InstalledRecorders recorders(InstalledRecorders::All());
    RunTestFrames(2);
    const char* kLost = "Skipped rendering frame because GfxDevice is in invalid state (device lost)";
    auto count = [](const char* step) { return std::count(s_Trace.begin(), s_Trace.end(), step); };
    LogRecorder log;
    for (int stretch = 0; stretch < 2; ++stretch)
    {
        SCOPED_TRACE(stretch);
        s_DeviceLost = true;
        s_Trace.clear();
        RunTestFrames(3);
        EXPECT_EQ(count("graphics: present"), 1) << "the last frame drawn, at the first lost frame's start";
        for (const char* drawing : {"graphics: begin frame", "rendering: offscreen cameras", "rendering: cameras",
                                    "GUI: repaint", "graphics: end frame"})
            EXPECT_EQ(count(drawing), 0) << drawing;
        EXPECT_EQ(count("scripts: Update"), 3);
        EXPECT_EQ(count("scripts: LateUpdate"), 3);
        EXPECT_EQ(count("graphics: screen requests"), 3);

        s_DeviceLost = false;
        s_Trace.clear();
        RunTestFrames(1);
        EXPECT_EQ(count("graphics: present"), 0) << "nothing drawn to present";
        EXPECT_EQ(count("rendering: cameras"), 1);
        s_Trace.clear();
        RunTestFrames(1);
        EXPECT_EQ(count("graphics: present"), 1);
    }
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [&](const std::string& line) { return line.find(kLost) != std::string::npos; }),
              2);
}

class ReenteringRendering : public NullRenderingService
{
public:
    void UpdateSceneNodes() override { PlayerLoop(); }
};

TEST(PlayerLoopGuardTest, NestedCallLogsAndLeavesTheOuterFrameWhole)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    ReenteringRendering rendering;
    ScopedService<RenderingService> installed(rendering);
    const int framesBefore = GetPlayerFrameCounter();
    {
        LogRecorder log;
        RunTestFrames(1);
        EXPECT_TRUE(log.Contains("PlayerLoop called recursively!"));
    }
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

TEST(PlayerPauseTest, ResigningActiveTellsEveryScriptOfTheFocusLostBeforeThePauseAndRegainedAfter)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    LogRecorder log;
    ApplicationWillResignActive();
    ApplicationWillResignActive();
    EXPECT_EQ(GetPlayerPause(), kPlayerPaused);
    ApplicationDidBecomeActive();
    ApplicationDidBecomeActive();
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    for (const char* receiver : {"Root", "Child"})
    {
        const std::string lost = std::string("OnApplicationFocus False on ") + receiver;
        const std::string regained = std::string("OnApplicationFocus True on ") + receiver;
        EXPECT_EQ(CountLines(log, lost), 1u) << receiver;
        EXPECT_EQ(CountLines(log, regained), 1u) << receiver;
        const auto& lines = log.Lines();
        const auto at = [&lines](const std::string& line) { return std::find(lines.begin(), lines.end(), line); };
        EXPECT_LT(at(lost), at(std::string("OnApplicationPause True on ") + receiver)) << receiver;
        EXPECT_GT(at(regained), at(std::string("OnApplicationPause False on ") + receiver)) << receiver;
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
