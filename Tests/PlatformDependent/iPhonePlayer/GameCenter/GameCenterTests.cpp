// The Game Center layer between the stand-in game service and the script
// classes: the one-a-frame queue, sign-in and photos, friends, progress
// reports against the cache, score loads with and without a GcLeaderboard,
// and the script classes' own answers.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Platform/Device.h"
#include "Platform/SocialService.h"
#include "PlatformDependent/iPhonePlayer/GameCenter/GameCenterCallbackQueue.h"
#include "PlatformDependent/iPhonePlayer/GameCenter/iPhoneGameCenter.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include "Runtime/Threads/Thread.h"
#include "Tests/Runtime/Mono/BindingTestSupport.h"
#include "Tests/Support/ScratchFolder.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
constexpr int64_t kToday = 1700000000;

// The local player "G:0" (photo "me.png" unless left out) with two friends,
// twelve scores on "sample.board" (G:11's 1200 is two days old; the local
// player's 500 ranks 8th) and "half" cached at 50.
Platform::SocialGame TwelveEntryGame(bool localPhoto)
{
    Platform::SocialGame game;
    game.date = kToday;
    game.localPlayer.id = "G:0";
    game.localPlayer.alias = "Me";
    game.localPlayer.photo = localPhoto ? "me.png" : "";
    Platform::SocialBoard board{"sample.board", "Sample", {}};
    for (int i = 0; i < 12; ++i)
    {
        const std::string id = "G:" + std::to_string(i);
        if (i > 0)
            game.players.push_back({id, "P" + std::to_string(i), ""});
        board.scores.push_back({id, i == 0 ? 500 : (i + 1) * 100, i == 11 ? kToday - 2 * 86400 : kToday - 60});
    }
    game.boards.push_back(board);
    game.friends = {"G:1", "G:2"};
    game.achievements.push_back({"half", 50.0, kToday - 10, false});
    return game;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string TakeLog()
{
    return InvokeProbeForString("TakeLog", {});
}

void ExpectNoFailures(const char* table)
{
    auto* failures = reinterpret_cast<MonoArray*>(InvokeProbe(table, {}));
    ASSERT_NE(failures, nullptr);
    for (int i = 0; i < GetMonoArrayLength(failures); ++i)
        ADD_FAILURE() << table << ": " << MonoStringToCpp(mono_array_get(failures, MonoString*, i));
}

class GameCenterTest : public BindingScriptTest
{
protected:
    void SetUp() override
    {
        BindingScriptTest::SetUp();
        Start("6.0", TwelveEntryGame(true));
    }

    void TearDown() override
    {
        std::string error;
        Platform::ConfigureSocialService({}, error);
        ResetGameCenter();
        Platform::SetSystemVersion("6.0");
        ProcessQueuedMainThreadReleases();
        InvokeProbe("ForgetLocalUser", {});
        TakeLog();
        BindingScriptTest::TearDown();
    }

    void Start(const char* systemVersion, const Platform::SocialGame& game)
    {
        ResetGameCenter();
        Platform::SetSystemVersion(systemVersion);
        std::string error;
        ASSERT_TRUE(Platform::WriteSocialGame(m_Path, game, error)) << error;
        ASSERT_TRUE(Platform::ConfigureSocialService({m_Path}, error)) << error;
        m_Folder.Write("me.png", "not really a picture");
    }

    static void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            DeliverGameCenterCallback();
    }

    void SignIn()
    {
        InvokeProbe("Authenticate", {});
        Frames(4);
        ASSERT_EQ(TakeLog(), "auth:True");
    }

    ScratchFolder m_Folder;
    std::string m_Path = m_Folder / "game.json";
};
} // namespace

TEST(GameCenterQueueTest, OneCallbackAFrameInTheOrderQueued)
{
    ClearGameCenterCallbacks();
    std::vector<std::string> delivered;
    auto record = [&](const std::string& name, int value) { delivered.push_back(name + "=" + std::to_string(value)); };
    QueueGameCenterCallback("First", 1);
    QueueGameCenterCallback("Second");
    EXPECT_TRUE(DeliverOneGameCenterCallback(record));
    EXPECT_EQ(delivered, std::vector<std::string>({"First=1"}));
    EXPECT_TRUE(DeliverOneGameCenterCallback(record));
    EXPECT_EQ(delivered.back(), "Second=" + std::to_string(kGameCenterNoArgument));
    EXPECT_FALSE(DeliverOneGameCenterCallback(record));
}

TEST(GameCenterQueueTest, AnswersFromAnotherThreadReachTheMainThreadInOrder)
{
    ClearGameCenterCallbacks();
    constexpr int kCount = 500;
    std::atomic<int> completionsOffMain{0};
    std::atomic<int> completionsRun{0};
    std::thread platform([&] {
        for (int i = 0; i < kCount; ++i)
        {
            QueueGameCenterCallback("Answer", i);
            RunGameCenterCompletionOnMainThread([&] {
                completionsOffMain += Thread::CurrentThreadIsMainThread() ? 0 : 1;
                ++completionsRun;
            });
        }
    });
    std::vector<int> values;
    while (static_cast<int>(values.size()) < kCount)
        DeliverOneGameCenterCallback([&](const std::string&, int value) { values.push_back(value); });
    platform.join();
    DeliverOneGameCenterCallback([](const std::string&, int) {});
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(values[i], i);
    EXPECT_EQ(completionsRun.load(), kCount);
    EXPECT_EQ(completionsOffMain.load(), 0) << "completions run on the main thread";
}

TEST_F(GameCenterTest, SignInAnswersThroughTheQueueAndPhotoFailuresGiveThePlaceholder)
{
    Start("6.0", TwelveEntryGame(false));
    testing::internal::CaptureStdout();
    InvokeProbe("Authenticate", {});
    Frames(1);
    EXPECT_EQ(TakeLog(), "") << "the photo is still loading";
    Frames(1);
    EXPECT_EQ(TakeLog(), "auth:True");
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("User authenticated (>iOS5)\n"), std::string::npos);
    EXPECT_NE(console.find("Failed to download image: "), std::string::npos);
    EXPECT_NE(console.find("The user probably does not have a profile photo set up\n"), std::string::npos);
    EXPECT_EQ(UnboxInt(InvokeProbe("UserImageWidth", {})), 76);
}

TEST_F(GameCenterTest, FriendsBeforeSignInAreRefusedAtOnce)
{
    InvokeProbe("LoadFriends", {});
    EXPECT_EQ(TakeLog(), "friends:False") << "before any frame";
    EXPECT_EQ(Platform::GetPendingSocialCompletions(), 0u) << "no request reached the service";
}

TEST_F(GameCenterTest, FriendsBeforeFiveGetPlaceholdersAndNoPhotos)
{
    Start("4.3", TwelveEntryGame(true));
    SignIn();
    InvokeProbe("LoadFriends", {});
    Frames(3);
    EXPECT_EQ(TakeLog(), "friends:True");
    EXPECT_EQ(InvokeProbeForString("Friends", {}), "G:1:76,G:2:76");
    EXPECT_EQ(Platform::GetPendingSocialCompletions(), 0u) << "no photo was asked for";
}

TEST_F(GameCenterTest, FriendsFromFiveOnWaitForEveryPhoto)
{
    SignIn();
    InvokeProbe("LoadFriends", {});
    Frames(2);
    EXPECT_EQ(TakeLog(), "");
    Frames(2);
    EXPECT_EQ(TakeLog(), "friends:True");
    EXPECT_EQ(InvokeProbeForString("Friends", {}), "G:1:76,G:2:76") << "no photos: placeholders";
}

TEST_F(GameCenterTest, ProgressReportsGoThroughTheCache)
{
    SignIn();
    MonoString* half = CreateScriptingString("half");
    double percent = 50.0;
    // No cache yet: the achievements load first, then 50 is no progress.
    const std::string before = ReadFile(m_Path);
    InvokeProbe("ReportProgress", {half, &percent});
    Frames(3);
    EXPECT_EQ(TakeLog(), "progress:False");
    EXPECT_EQ(ReadFile(m_Path), before) << "nothing was reported";

    percent = 60.0;
    InvokeProbe("ReportProgress", {half, &percent});
    Frames(3);
    EXPECT_EQ(TakeLog(), "progress:True");
    EXPECT_NE(ReadFile(m_Path).find("\"percent\": 60"), std::string::npos);

    const double hostile[] = {std::nan(""), HUGE_VAL};
    for (double value : hostile)
    {
        percent = value;
        InvokeProbe("ReportProgress", {half, &percent});
        Frames(2);
        EXPECT_EQ(TakeLog(), "progress:False") << value;
    }
    InvokeProbe("ReportProgress", {nullptr, &percent});
    Frames(2);
    EXPECT_EQ(TakeLog(), "progress:False") << "a null identifier";
}

TEST_F(GameCenterTest, AProgressReportWhoseCacheFillFailsStillAnswers)
{
    SignIn();
    Platform::FailNextSocialRequest(Platform::kSocialLoadAchievements, 3, "down");
    MonoString* half = CreateScriptingString("half");
    double percent = 70.0;
    InvokeProbe("ReportProgress", {half, &percent});
    Frames(3);
    EXPECT_EQ(TakeLog(), "progress:False");
}

TEST_F(GameCenterTest, ScoreLoadsAnswerThePhoneWay)
{
    SignIn();
    MonoString* board = CreateScriptingString("sample.board");
    InvokeProbe("LoadScores", {board});
    Frames(1);
    EXPECT_EQ(TakeLog(), "scores:1:G:11=1200") << "the all-time best";

    int from = 1, count = 10, allTime = 2, today = 0;
    InvokeProbe("LoadBoard", {board, &from, &count, &allTime});
    EXPECT_TRUE(InvokeProbe("BoardLoading", {}) && IsBoxedTrue(InvokeProbe("BoardLoading", {})));
    Frames(2);
    EXPECT_EQ(TakeLog(), "board:True");
    EXPECT_EQ(InvokeProbeForString("Board", {}), "10 12 500#8 Sample G:11");
    EXPECT_EQ(UnboxInt(InvokeProbe("LeaderboardCount", {})), 0) << "answered requests leave the list";
    EXPECT_FALSE(IsBoxedTrue(InvokeProbe("BoardLoading", {})));

    InvokeProbe("LoadBoard", {board, &from, &count, &today});
    Frames(2);
    EXPECT_EQ(TakeLog(), "board:True");
    EXPECT_EQ(InvokeProbeForString("Board", {}), "10 11 500#7 Sample G:10") << "two days ago is not today";

    int zero = 0;
    InvokeProbe("LoadBoard", {board, &from, &zero, &allTime});
    Frames(2);
    EXPECT_EQ(TakeLog(), "board:False") << "count 0";
}

TEST_F(GameCenterTest, ADisposedOrReplacedRequestAnswersNothing)
{
    SignIn();
    MonoString* board = CreateScriptingString("sample.board");
    int from = 1, count = 10, allTime = 2;
    InvokeProbe("LoadBoard", {board, &from, &count, &allTime});
    InvokeProbe("DisposeBoardRequest", {});
    Frames(3);
    EXPECT_EQ(TakeLog(), "");
    EXPECT_EQ(InvokeProbeForString("Board", {}), "0 0 0#-1 Invalid");

    InvokeProbe("LoadBoard", {board, &from, &count, &allTime});
    InvokeProbe("ReloadBoardRequest", {board});
    InvokeProbe("Collect", {});
    Frames(3);
    EXPECT_EQ(TakeLog(), "board:True") << "one answer, the second load's";
    EXPECT_EQ(InvokeProbeForString("Board", {}), "3 12 500#8 Sample G:11");
}

TEST_F(GameCenterTest, OnlyTheLatestCallbackOfAKindIsAnswered)
{
    SignIn();
    MonoString* first = CreateScriptingString("first");
    MonoString* second = CreateScriptingString("second");
    InvokeProbe("LoadAchievements", {first});
    InvokeProbe("LoadAchievements", {second});
    Frames(2);
    EXPECT_EQ(TakeLog(), "second:1") << "the latest callback, once";
}

TEST_F(GameCenterTest, UnauthenticatedRequestsAnswerAtOnce)
{
    MonoString* board = CreateScriptingString("sample.board");
    MonoString* half = CreateScriptingString("half");
    double percent = 10.0;
    int64_t value = 1234;
    int from = 1, count = 10, allTime = 2;
    InvokeProbe("LoadAchievements", {half});
    InvokeProbe("LoadScores", {board});
    InvokeProbe("ReportProgress", {half, &percent});
    InvokeProbe("ReportScore", {&value, board});
    InvokeProbe("LoadBoard", {board, &from, &count, &allTime});
    InvokeProbe("LoadDescriptions", {});
    EXPECT_EQ(TakeLog(), "half:0|scores:0|progress:False|score:False|board:False|descriptions:0");
    EXPECT_EQ(Platform::GetPendingSocialCompletions(), 0u);
}

TEST_F(GameCenterTest, ReportedScoresAreKeptAndTheFileStaysWholeWhenAWriteFails)
{
    SignIn();
    MonoString* board = CreateScriptingString("sample.board");
    int64_t value = 1234;
    InvokeProbe("ReportScore", {&value, board});
    Frames(2);
    EXPECT_EQ(TakeLog(), "score:True");
    InvokeProbe("LoadScores", {board});
    Frames(1);
    EXPECT_EQ(TakeLog(), "scores:1:G:0=1234");

    const std::string before = ReadFile(m_Path);
    std::filesystem::create_directory(m_Path + ".tmp");
    value = 5000;
    InvokeProbe("ReportScore", {&value, board});
    Frames(2);
    EXPECT_EQ(TakeLog(), "score:False");
    EXPECT_EQ(ReadFile(m_Path), before);
    std::filesystem::remove(m_Path + ".tmp");
}

TEST_F(GameCenterTest, TheScriptClassesConvertAndIndexSafely)
{
    LogCapture log;
    ExpectNoFailures("ArraysAndIndexes");
    ExpectNoFailures("Conversions");
    EXPECT_TRUE(log.Contains("index 5 is outside the user list"));
}

TEST_F(GameCenterTest, LogsMaskPlayerIDs)
{
    EXPECT_EQ(MaskPlayerText("G:123456"), "G***");
    EXPECT_EQ(MaskPlayerText(""), "");
    EXPECT_EQ(MaskPlayerText("\xC3\xA9mile"), "\xC3\xA9***");
    SignIn();
    MonoString* board = CreateScriptingString("sample.board");
    testing::internal::CaptureStdout();
    InvokeProbe("LoadScores", {board});
    Frames(1);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("Nr 0: G*** - 1200 - "), std::string::npos) << console;
    EXPECT_EQ(console.find("G:11"), std::string::npos);
}

TEST_F(GameCenterTest, DescriptionsTriggerOnceEveryImageAnswered)
{
    Platform::SocialGame game = TwelveEntryGame(true);
    game.descriptions.push_back({"half", "Half", "done", "not yet", "missing.png", false, 10});
    game.descriptions.push_back({"full", "Full", "done", "not yet", "me.png", true, 20});
    Start("6.0", game);
    SignIn();
    testing::internal::CaptureStdout();
    InvokeProbe("LoadDescriptions", {});
    Frames(1);
    EXPECT_EQ(TakeLog(), "") << "the images are still loading";
    Frames(1);
    EXPECT_EQ(TakeLog(), "descriptions:2");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Failed to load achievement image nr 0\n"),
              std::string::npos);

    Start("6.0", TwelveEntryGame(true));
    SignIn();
    testing::internal::CaptureStdout();
    InvokeProbe("LoadDescriptions", {});
    Frames(1);
    EXPECT_EQ(TakeLog(), "descriptions:0");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("successful but none were returned"), std::string::npos);
}

TEST_F(GameCenterTest, BeforeFourOneThereIsNoGameCenter)
{
    testing::internal::CaptureStdout();
    Start("4.0.2", TwelveEntryGame(true));
    InvokeProbe("Authenticate", {});
    EXPECT_EQ(TakeLog(), "auth:False") << "at once";
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Warning, GameCenter is not supported on this device\n"),
              std::string::npos);
    EXPECT_EQ(Platform::GetPendingSocialCompletions(), 0u);
    EXPECT_FALSE(GameCenterIsAuthenticated());
    EXPECT_EQ(GameCenterUserID(), "");
}

// The user turned the service off: the sign-in ends without an error and
// with nobody signed in, which scripts hear as a failed sign-in.
TEST_F(GameCenterTest, ASignInThatEndsWithNobodyAndNoErrorFails)
{
    Platform::SocialGame game = TwelveEntryGame(true);
    game.localPlayer.disabled = true;
    Start("6.0", game);
    testing::internal::CaptureStdout();
    InvokeProbe("Authenticate", {});
    Frames(4);
    EXPECT_EQ(TakeLog(), "auth:False");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Failed to authenticate local user \n"), std::string::npos);
    EXPECT_FALSE(GameCenterIsAuthenticated());
}
