/*
 * Surrounds a test with faked plug-ins, a social service read from a scratch file, a posed device
 * and a scratch user folder, and puts the shared state back afterwards. Calls going out to the
 * plug-ins are drained into text by TakeCalls, which also keeps them in m_Calls for the secret
 * scan. Answers coming back are queued by the sink in s_Handed and reach the scene only when a
 * test runs DeliverAnswers. A test therefore acts, takes the calls, delivers the answers and then
 * looks at the result.
 */
#include "Tests/scripts/game/ServicesTestSupport.h"

#include "Tests/scripts/game/GameTestSettings.h"

#include <fstream>
#include <mutex>

#include "Platform/Folders.h"
#include "Platform/Plugins/PluginHub.h"
#include "Platform/Plugins/PluginShell.h"
#include "Platform/Reachability.h"
#include "Platform/SocialGame.h"
#include "Platform/SocialService.h"
#include "PlatformDependent/iPhonePlayer/WebRequestLoader.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"
#include "Runtime/Export/WWW.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/OrvexEngineApplication.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Scripting/ScriptingMessages.h"

namespace
{
struct Handed
{
    // Held by the sink, the delivery and the teardown whenever they touch the answers.
    std::mutex mutex;
    std::vector<Platform::PluginAnswer> answers;
    double clock = 0.0;
} s_Handed;

// Only queues the answer. The script message waits for DeliverAnswers, so a test can look at the
// state between a call and its answer.
void CollectAnswer(const char* target, const char* method, const char* text)
{
    std::lock_guard<std::mutex> lock(s_Handed.mutex);
    s_Handed.answers.push_back({target, method, text});
}
} // namespace

void GameServicesTest::SetUp()
{
    GameTest::SetUp();
    m_SavedUserRoot = Platform::GetUserRoot();
    Platform::SetUserRoot(m_Folder / "home");
    Platform::ResetPlugins();
    // The sink and the clock hook are in place before the fakes start, so no answer comes up
    // without a receiver.
    Platform::SetPluginAnswerSink(&CollectAnswer);
    Platform::SetPluginShellHooks({nullptr, nullptr, nullptr, [] { return BehaviourTestClock(); }});
    Platform::StartPluginFakes();

    Platform::SocialGame game;
    game.localPlayer.id = "G:1";
    game.localPlayer.alias = "Player One";
    std::string error;
    EXPECT_TRUE(Platform::WriteSocialGame(m_Folder / "game.json", game, error)) << error;
    EXPECT_TRUE(Platform::ConfigureSocialService({m_Folder / "game.json"}, error)) << error;
    Platform::SetReachabilityFlagsForZeroAddress(Platform::kReachabilityReachable);

    InitScreenManager();
    Pose(8, 640, 960, "iPhone");
    LoadSettings();
    m_Calls.clear();
    // Runs after the clear: the calls made while setting up stay in m_Calls for the secret scan
    // but do not show in the test's first TakeCalls.
    TakeCalls();
}

void GameServicesTest::TearDown()
{
    // Waits while the sink is still set. The queue is static and outlives the fixture, so it is
    // emptied below, or a late answer would reach the next test.
    Platform::WaitForPluginAnswersHandedOver();
    Platform::StopPluginFakes();
    Platform::SetPluginShellHooks({});
    Platform::SetPluginAnswerSink(nullptr);
    Platform::ResetPlugins();
    std::string error;
    Platform::ConfigureSocialService({}, error);
    Platform::SetReachabilityFlagsForZeroAddress(Platform::kReachabilityReachable);
    Platform::SetUserRoot(m_SavedUserRoot);
    {
        std::lock_guard<std::mutex> lock(s_Handed.mutex);
        s_Handed.answers.clear();
    }
    GameTest::TearDown();
    ReleaseScreenManager();
}

void GameServicesTest::Pose(int platform, int width, int height, const char* model)
{
    SetReportedPlatform(platform);
    GetScreenManager().SetCurrentResolutionFields(width, height);
    CallStatic("GameProbe", "ResetStatics");
    CallStatic("GameProbe", "PoseModel", {Text(model)});
}

void GameServicesTest::LoadSettings(const std::string& extraLines)
{
    const std::string path = m_Folder / "services.txt";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // LoadFrom reads it.
    std::ofstream(path, std::ios::binary) << GameTestSettingsText() << extraLines;
    CallStatic("SettingsProbe", "LoadFrom", {Text(path.c_str())});
}

// An entry with one argument reads "_facebookInit(fb-app-1)", one without arguments ends in "()",
// and no calls give an empty string.
std::string GameServicesTest::TakeCalls()
{
    std::string calls;
    for (const Platform::PluginCall& call : Platform::TakePluginCalls())
    {
        std::string arguments;
        for (size_t i = 0; i < call.arguments.size(); ++i)
            arguments += (i == 0 ? "" : ",") + call.arguments[i];
        const std::string text = call.entry + "(" + arguments + ")";
        m_Calls.push_back(text);
        calls += (calls.empty() ? "" : " ") + text;
    }
    return calls;
}

std::string GameServicesTest::DeliverAnswers(int frames)
{
    std::string delivered;
    for (int frame = 0; frame < frames; ++frame)
    {
        Platform::AdvanceSocialFrame();
        Platform::StepPluginFrame();
        Platform::WaitForPluginAnswersHandedOver();
        std::vector<Platform::PluginAnswer> answers;
        {
            std::lock_guard<std::mutex> lock(s_Handed.mutex);
            // Swapped out so that the messages below are sent without the lock. An answer caused
            // by one of them is queued for a later frame.
            answers.swap(s_Handed.answers);
        }
        for (const Platform::PluginAnswer& answer : answers)
        {
            // Noted before the lookup, so a dropped answer is still in the returned text.
            delivered += (delivered.empty() ? "" : " ") + answer.target + "." + answer.method + "(" + answer.text + ")";
            // As the player's queue: an answer to an object that is not there is dropped.
            if (Transform* target = FindTransformByPath(answer.target.c_str()))
                SendMessageToGameObject(target->GetGameObject(), answer.method.c_str(),
                                        reinterpret_cast<MonoObject*>(Text(answer.text.c_str())));
        }
    }
    return delivered;
}

void GameServicesTest::Turns(int count)
{
    for (int i = 0; i < count; ++i)
        Platform::StepPluginShell();
}

void GameServicesTest::AwaitDownloads()
{
    for (int frame = 0; frame < 2000 && GetLiveWWWCount() > 0; ++frame)
    {
        // Read before the update, so a transfer that ends during this frame already counts as new
        // when the wait begins.
        const uint64_t ended = GetEndedWebTransferCount();
        UpdateWebRequests();
        RunFrames(1, false);
        WaitForEndedWebTransfers(ended, 0.002);
    }
    EXPECT_EQ(GetLiveWWWCount(), 0);
}

MonoBehaviour& GameServicesTest::PlaceManager(const char* className)
{
    // The object carries the class's name, which is the path DeliverAnswers finds it by.
    GameObject& holder = NewGameObject(className);
    return AddGameScript(holder, className);
}

void GameServicesTest::ExpectNoSecretIn(const ScriptLogCapture& log)
{
    // Moves the pending calls into m_Calls first. They are gone from the log afterwards, so a test
    // compares its calls before this check.
    TakeCalls();
    for (const char* secret : GameTestSecrets::kAll)
    {
        for (const std::string& call : m_Calls)
            EXPECT_EQ(call.find(secret), std::string::npos) << call;
        for (const auto& entry : log.Entries())
            EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
    }
}
