/*
 * Drives a round scene, built on the script side, from native tests. The suite's set-up installs
 * Bullet physics, each test's set-up creates the managers, font and materials the scene uses, and
 * TearDown checks the log before dismantling them. In between, a test builds the scene, then reads
 * and changes it by name through static methods of the script class RoundScene. After set-up, time
 * passes through Frames alone: it delivers the touches queued in m_Pending, runs the scripts and
 * returns the trace they wrote, emptying it.
 */
#include "Tests/scripts/game/RoundSceneSupport.h"

#include <memory>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Platform/Plugins/PluginEntries.h"
#include "Platform/Plugins/PluginHub.h"
#include "Runtime/Animation/AnimationManagerInterface.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Dynamics/DynamicsClasses.h"
#include "Runtime/Dynamics/PhysicsKitBullet.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
[[maybe_unused]] const bool s_PhysicsClasses =
    AddObjectModelTestClass(&RegisterDynamicsClassesNow, &InitializeDynamicsClasses);
} // namespace

// Runs once for every test class derived from this one, so the function-local static keeps the
// swap of the physics kit to the first of them.
void RoundSceneTest::SetUpTestSuite()
{
    GameTest::SetUpTestSuite();
    static const bool s_Physics = [] {
        PhysicsManager::CleanupClass();
        PhysicsManager::InitializeClassWithKit(CreateBulletPhysicsKit(GetPhysicsErrorStream()));
        return true;
    }();
    (void)s_Physics;
    // The table keeps the plug-ins' entries in the program, where the
    // bindings' calls resolve.
    size_t count = 0;
    const Platform::PluginEntry* entries = Platform::GetPluginEntries(count);
    ASSERT_EQ(Platform::FindUnexportedPluginEntry(entries, count), "");
}

void RoundSceneTest::SetUp()
{
    GameTest::SetUp();
    for (const char* probe : {"MessageRecorder", "AmbientRecorder", "FaceSprite", "FakeGuest", "FakeBoss"})
        ScriptOf(probe);
    // The scenes' tag table: the nine projectile tags, once for the program.
    static const bool s_Tags = [] {
        const std::string tags = Probe("RoundScene", "Tags");
        unsigned tag = kFirstUserTag;
        // Splits the names at each '|' and numbers them upwards from kFirstUserTag. For "a|b" the
        // pieces start at 0 and 2; after the last one, start is 4, past the size of 3, and the
        // loop ends.
        for (size_t start = 0; start <= tags.size(); ++tag)
        {
            const size_t end = std::min(tags.find('|', start), tags.size());
            RegisterTag(tag, tags.substr(start, end - start));
            start = end + 1;
        }
        return true;
    }();
    (void)s_Tags;
    m_Physics = CreateObject<PhysicsManager>(kAfterLoadCreatedInCode, kMemBaseObject);
    SetGlobalManager(kPhysicsManager, m_Physics);
    m_Physics->OnAfterLoad(kAfterLoadDefault);
    // Thrown projectiles keep the impulse they were given.
    m_Physics->SetGravity(Vector3f(0.0f, 0.0f, 0.0f));
    // m_Render stays null when a render manager already exists, which is how TearDown knows not to
    // delete one it doesn't own.
    if (!GetGlobalManagerPtr(kRenderManager))
    {
        m_Render = CreateObject<RenderManager>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kRenderManager, m_Render);
    }
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, kScreenWidth, kScreenHeight));
    auto screen = std::make_unique<ScreenManager>();
    screen->SetCurrentResolutionFields(kScreenWidth, kScreenHeight);
    InitScreenManager(std::move(screen));
    ResetInput();
    m_Audio.emplace();
    // A failed font ends SetUp here, before its material is dereferenced. TearDown still runs
    // then, with m_Log empty, hence its check.
    ASSERT_NO_FATAL_FAILURE(font.Make());
    overlay = Orvex::Material::CreateMaterial(font.material->GetShader(), 0);
    timerMaterial = Orvex::Material::CreateMaterial(font.material->GetShader(), 0);
    Platform::TakePluginCalls();
    // The scenes' services start nothing: the data folder's settings would
    // have the social helper download from their addresses, and its requests
    // would outlive the test.
    CallStatic("SettingsProbe", "LoadFrom", {Text(ORVEX_SCRIPTING_DATA_FOLDER "/no-services-in-scene-tests.txt")});
    // Capture starts this late so that messages from the set-up above don't count towards
    // expectedErrors.
    m_Log.emplace();
    SetFrameTime(kRealFrame);
    // A frame at the play speed first, so that the scene starts on a steady clock.
    GetTimeManager().SetTimeScale(2.0f);
    RunFrames(2, false);
}

void RoundSceneTest::TearDown()
{
    if (m_Log)
    {
        std::string errors;
        int count = 0;
        for (const auto& entry : m_Log->Entries())
        {
            if (entry.type == kLogTypeError || entry.type == kLogTypeException)
            {
                ++count;
                errors += "\n  " + entry.message;
            }
        }
        // The count must match exactly: with expectedErrors at 1, both no error and two errors
        // fail the test.
        EXPECT_EQ(count, expectedErrors) << errors;
        m_Log.reset();
    }
    m_Touches.clear();
    GameTest::TearDown();
    CallStatic("GameProbe", "ResetStatics");
    for (Orvex::Material* material : {overlay, timerMaterial})
        DeleteObject(material);
    font.Delete();
    m_Audio.reset();
    ResetInput();
    // The global slot is cleared before the object is deleted, so no lookup can find a dead
    // manager.
    SetGlobalManager(kPhysicsManager, nullptr);
    DeleteObject(m_Physics);
    if (m_Render)
    {
        SetGlobalManager(kRenderManager, nullptr);
        DeleteObject(m_Render);
    }
}

// The flags travel by address, as value arguments to a script method do. Passing 0 builds the
// scene with its settings off.
void RoundSceneTest::Build(int flags)
{
    MonoObject* fontObject = ObjectToScriptingObject(font.asset);
    MonoObject* overlayObject = ObjectToScriptingObject(overlay);
    MonoObject* timerObject = ObjectToScriptingObject(timerMaterial);
    ASSERT_EQ(Probe("RoundScene", "Build", {fontObject, overlayObject, timerObject, &flags}), "built");
    GetTimeManager().SetTimeScale(2.0f);
}

// 5.5 s is 88 frames, and the four spare ones make 92. The trace is drained at the end so that a
// test's first Frames reports only what the test caused.
void RoundSceneTest::BuildAndPlay(int flags)
{
    Build(flags);
    // 1 s before the countdown, three punches of 1.5 s.
    // A tween starts on the frame after its launch: each punch is a frame late.
    Seconds(5.5 + 4 * kRealFrame);
    ASSERT_EQ(Read("controller", "state"), "2");
    DrainTrace();
}

// Takes field names separated by commas and returns their values separated by spaces, in the same
// order: "level,barPoints" gives "2 200".
std::string RoundSceneTest::Read(const char* part, const char* fields)
{
    return Probe("RoundScene", "Read", {Text(part), Text(fields)});
}

void RoundSceneTest::Write(const char* part, const char* field, const std::string& value)
{
    CallStatic("RoundScene", "Write", {Text(part), Text(field), Text(value.c_str())});
}

std::string RoundSceneTest::Call(const char* part, const char* method, const std::string& arguments)
{
    return Probe("RoundScene", "Call", {Text(part), Text(method), Text(arguments.c_str())});
}

std::string RoundSceneTest::Scene(const char* method, std::vector<void*> arguments)
{
    return Probe("RoundScene", method, std::move(arguments));
}

// Wraps a plain string as a script string; arguments of other types go through the overload above
// as pointers.
std::string RoundSceneTest::Scene(const char* method, const char* argument)
{
    return Probe("RoundScene", method, {Text(argument)});
}

std::string RoundSceneTest::ListenerVolume()
{
    char text[16];
    std::snprintf(text, sizeof(text), "%g", GetAudioManager().GetVolume());
    return text;
}

// A count of 0 runs nothing and just hands over the trace so far.
std::string RoundSceneTest::Frames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        std::vector<const PlatformTouch*> changed, all;
        for (int id : m_Pending)
            changed.push_back(&m_Touches[id]);
        for (auto& entry : m_Touches)
            all.push_back(&entry.second);
        if (!changed.empty())
            ProcessTouches(changed, all);
        m_Pending.clear();
        // Ended touches go only after delivery, because the lists above point into the map. A
        // finger still down stays, and later frames list it in all but not in changed.
        for (auto it = m_Touches.begin(); it != m_Touches.end();)
            it = it->second.phase >= kTouchEnded ? m_Touches.erase(it) : std::next(it);
        CloseTouchFrame();
        RunFrame(false);
        // The scenes with animated parts step them after the frame's scripts.
        if (AnimationManagerInterface* animations = GetAnimationManagerIfExists())
            animations->Update();
        GetInputManager().NextFrame();
    }
    return DrainTrace();
}

// Taking the calls empties the record, so a test can call this once and ignore the result to drop
// what the start of the scene logged.
std::string RoundSceneTest::PluginCalls()
{
    std::string calls;
    for (const Platform::PluginCall& call : Platform::TakePluginCalls())
    {
        std::string arguments;
        for (const std::string& argument : call.arguments)
            arguments += (arguments.empty() ? "" : ",") + argument;
        calls += (calls.empty() ? "" : " ") + call.entry + "(" + arguments + ")";
    }
    return calls;
}

// Touch locations count from the top, so a y of 200 becomes 1136 - 200 = 936. A new touch has no
// earlier place and starts with no movement. Two events for one finger need a frame between them,
// or the second overwrites the first.
void RoundSceneTest::Finger(int id, int phase, float x, float y)
{
    PlatformTouch& touch = m_Touches[id];
    touch.id = id;
    touch.phase = phase;
    const Vector2f location(x, kScreenHeight - y);
    touch.previousLocation = phase == kTouchBegan ? location : touch.location;
    touch.location = location;
    m_Pending.push_back(id);
}

// Only the beginning is delivered here. The end waits in the queue, so the caller must run another
// frame to complete the swipe; 108 pixels from the default start end at a y of 308.
void RoundSceneTest::Swipe(float pixels, float x, float fromY)
{
    const int id = m_NextFinger++;
    Finger(id, kTouchBegan, x, fromY);
    Frames(1);
    Finger(id, kTouchEnded, x, fromY + pixels);
}

void RoundSceneTest::Accelerate(float x, float y, float z)
{
    AddAccelerometerSample(x, y, z, 0.0);
}
