// The game service stand-in: its file's bounds, the phone's answers to score
// queries, completions after the configured frames, failures, and rewrites
// that never leave half a file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Platform/DeviceConfiguration.h"
#include "Platform/EventScript.h"
#include "Platform/SocialService.h"
#include "Tests/Support/ScratchFolder.h"

using namespace Platform;

namespace
{
// The present moment for the whole suite: the game's date and its scores' dates are all derived
// from this value, so the day scope gives the same answer whenever the tests run.
constexpr int64_t kToday = 1700000000;

// A local player "G:0" with eleven other players on "sample.board": values
// 100, 200, … 1200, the local player's 500; "G:11" scored yesterday, "G:3"
// ties the local player's 500 a day later.
SocialGame TwelveEntryGame()
{
    SocialGame game;
    game.date = kToday;
    game.localPlayer.id = "G:0";
    game.localPlayer.alias = "Me";
    SocialBoard board{"sample.board", "Sample", {}};
    for (int i = 0; i < 12; ++i)
    {
        const std::string id = "G:" + std::to_string(i);
        // The local player has a score but no entry in players, so players[0] is G:1 and
        // players[1] is G:2. The photo test relies on that shift.
        if (i > 0)
            game.players.push_back({id, "P" + std::to_string(i), ""});
        // An hour back stays inside the day scope; two days, 172800 seconds, falls out of it. The
        // score that drops out is the highest one, so the day query also gets a different winner.
        const int64_t date = i == 11 ? kToday - 2 * 86400 : kToday - 3600;
        // From G:0 to G:4 this gives 500, 200, 300, 500 and 400; from G:5 on, (i + 1) * 100 holds,
        // so G:5 has 600 and G:11 has 1200. Seven players are thus above the local one, and the
        // expected rank of 8 depends on it.
        const int64_t value = i == 0 ? 500 : i == 4 ? 400 : i == 3 ? 500 : (i + 1) * 100;
        // G:3's score is dated 60 seconds after the equal one of G:0, so the date alone decides
        // which of the two ranks first.
        board.scores.push_back({id, value, i == 3 ? date + 60 : date});
    }
    game.boards.push_back(board);
    game.friends = {"G:1", "G:2"};
    game.achievements.push_back({"half", 50.0, kToday - 10, false});
    return game;
}

// Binary mode keeps the file's exact bytes for the comparisons. A file that cannot be opened comes
// back as an empty string, not as an error.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The service is reached through free functions and its state outlives a test, so the fixture
// configures it from a fresh file and replaces that configuration in TearDown. The order is
// Configure, then SignIn where a request needs the player, then the requests, with
// AdvanceSocialFrame run to get their answers.
class SocialServiceTest : public ::testing::Test
{
protected:
    // The game has to be on disk before the service is pointed at it. An ASSERT here returns from
    // the helper alone and the test carries on, so after a failure the first message is the one to
    // read.
    void Configure(const SocialGame& game, int frames = 1, std::vector<std::string> failures = {})
    {
        std::string error;
        ASSERT_TRUE(WriteSocialGame(m_Path, game, error)) << error;
        ASSERT_TRUE(ConfigureSocialService({m_Path, frames, std::move(failures)}, error)) << error;
    }

    void SignIn()
    {
        SocialError result;
        // Starts as failed so that a callback that never ran cannot pass for a sign-in. The helper
        // advances one frame, so a test that configures more frames has to sign in by itself.
        result.failed = true;
        AuthenticateSocialPlayer([&](const SocialError& e) { result = e; });
        AdvanceSocialFrame();
        ASSERT_FALSE(result.failed) << result.description;
    }

    // Runs the query through one frame.
    std::pair<SocialScoreResult, SocialError> Query(const SocialScoreQuery& query)
    {
        // Keeps its defaults if no answer comes within the one frame. The callback refers to this
        // local, so the query must be answered before the function returns; use the helper with a
        // frame count of 1.
        std::pair<SocialScoreResult, SocialError> answer;
        LoadSocialScores(query, [&](const SocialScoreResult& r, const SocialError& e) { answer = {r, e}; });
        AdvanceSocialFrame();
        return answer;
    }

    void TearDown() override
    {
        std::string error;
        ConfigureSocialService({}, error);
    }

    ScratchFolder m_Folder;
    // Built from m_Folder, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    std::string m_Path = m_Folder / "game.json";
};
} // namespace

// The query's fields are the board, a list of players, the player scope (1 is friends), the time
// scope (0 is the day, 2 all time), the first rank and the count. Each query below changes one or
// two of them against the same twelve scores.
TEST_F(SocialServiceTest, ScoreQueriesRankByValueWithinTheirScopes)
{
    Configure(TwelveEntryGame());
    SignIn();

    auto best = Query({"sample.board", {}, 0, 2, 1, 1});
    ASSERT_FALSE(best.second.failed);
    ASSERT_EQ(best.first.scores.size(), 1u);
    EXPECT_EQ(best.first.scores[0].player, "G:11") << "the all-time best";
    EXPECT_EQ(best.first.scores[0].value, 1200);

    auto top = Query({"sample.board", {}, 0, 2, 1, 10});
    ASSERT_EQ(top.first.scores.size(), 10u);
    // The range counts every score that matches, 12, while the count of 10 limits what is
    // returned. The two with the lowest scores, G:2 and G:1, are left out.
    EXPECT_EQ(top.first.maximumRange, 12u);
    EXPECT_EQ(top.first.title, "Sample");
    ASSERT_TRUE(top.first.hasLocalScore);
    EXPECT_EQ(top.first.localScore.value, 500);
    // G:0 and G:3 both have 500; G:0 scored earlier and ranks first.
    EXPECT_EQ(top.first.localScore.rank, 8);
    EXPECT_EQ(top.first.scores[7].player, "G:0");
    EXPECT_EQ(top.first.scores[8].player, "G:3");
    for (size_t i = 1; i < top.first.scores.size(); ++i)
        EXPECT_GE(top.first.scores[i - 1].value, top.first.scores[i].value);
    EXPECT_EQ(top.first.scores[0].formattedValue, "1200");

    // A count of 100 is accepted, which makes it the upper bound that the 101 of the next test
    // steps over. With G:11 gone, G:10 leads with 1100.
    auto today = Query({"sample.board", {}, 0, 0, 1, 100});
    EXPECT_EQ(today.first.maximumRange, 11u) << "day scope drops the score of two days ago";
    EXPECT_EQ(today.first.scores[0].player, "G:10");

    auto friends = Query({"sample.board", {}, 1, 2, 1, 10});
    ASSERT_EQ(friends.first.scores.size(), 3u) << "the two friends and the local player";

    // An explicit list of players narrows the board to them. The local player is not on it, so no
    // local score comes back although the board holds one.
    auto chosen = Query({"sample.board", {"G:5", "G:6"}, 0, 2, 1, 10});
    EXPECT_EQ(chosen.first.maximumRange, 2u);
    EXPECT_FALSE(chosen.first.hasLocalScore);
}

TEST_F(SocialServiceTest, InvalidQueriesFailWithoutScores)
{
    Configure(TwelveEntryGame());
    SignIn();
    // One fault per query: a count of 0, a count of 101, a first rank of 0 (ranks start at 1), a
    // player scope of 2, a time scope of 3, and a board the game does not have.
    const SocialScoreQuery cases[] = {
        {"sample.board", {}, 0, 2, 1, 0},   {"sample.board", {}, 0, 2, 1, 101}, {"sample.board", {}, 0, 2, 0, 10},
        {"sample.board", {}, 2, 2, 1, 10},  {"sample.board", {}, 0, 3, 1, 10},  {"no.board", {}, 0, 2, 1, 10},
    };
    for (const SocialScoreQuery& query : cases)
    {
        auto answer = Query(query);
        EXPECT_TRUE(answer.second.failed) << query.category << " from " << query.from << " count " << query.count;
        EXPECT_EQ(answer.second.code, kSocialErrorInvalidParameter);
        EXPECT_TRUE(answer.first.scores.empty());
    }
}

// With 3 configured frames, two advances must bring nothing and the third the answer. The same
// counter serves the cancelled load, so its staying at 1 shows that the second callback never ran.
TEST_F(SocialServiceTest, RequestsCompleteAfterTheConfiguredFramesAndCancelledLoadsStaySilent)
{
    Configure(TwelveEntryGame(), 3);
    int answers = 0;
    AuthenticateSocialPlayer([&](const SocialError&) { ++answers; });
    AdvanceSocialFrame();
    AdvanceSocialFrame();
    EXPECT_EQ(answers, 0);
    AdvanceSocialFrame();
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(GetSocialLocalPlayer().authenticated);

    auto load = LoadSocialScores({"sample.board"}, [&](const SocialScoreResult&, const SocialError&) { ++answers; });
    EXPECT_TRUE(load->IsLoading());
    load->Cancel();
    // Advances as many frames as the load would have needed, so a cancelled request that was
    // merely late would still be caught. No completion may be left pending afterwards.
    for (int i = 0; i < 3; ++i)
        AdvanceSocialFrame();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(load->IsLoading());
    EXPECT_EQ(GetPendingSocialCompletions(), 0u);
}

TEST_F(SocialServiceTest, FailuresComeFromTheConfigurationAndFromEventsForOneRequest)
{
    // A configured failure is one line of text: the request's name, the code, and the rest as the
    // description.
    Configure(TwelveEntryGame(), 1, {"reportScore 3 The network is down"});
    SignIn();
    SocialError score, achievement;
    ReportSocialScore("sample.board", 5000, [&](const SocialError& e) { score = e; });
    // The event is tied to a request kind: the score report keeps its configured code 3, and the
    // achievement report gets 7.
    FailNextSocialRequest(kSocialReportAchievement, 7, "busy");
    ReportSocialAchievement("half", 60.0, false, [&](const SocialError& e) { achievement = e; });
    AdvanceSocialFrame();
    EXPECT_TRUE(score.failed);
    EXPECT_EQ(score.code, 3);
    EXPECT_EQ(score.description, "The network is down");
    EXPECT_EQ(achievement.code, 7);

    ReportSocialAchievement("half", 60.0, false, [&](const SocialError& e) { achievement = e; });
    AdvanceSocialFrame();
    EXPECT_FALSE(achievement.failed) << "an event fails only the next request";
    // The stored achievement starts at 50 percent, so finding 60 in the file shows that the
    // repeated report was written out, not just answered without an error.
    EXPECT_NE(ReadFile(m_Path).find("\"percent\": 60"), std::string::npos);
}

TEST_F(SocialServiceTest, ReportsKeepTheBestScoreAndAFailedWriteLeavesTheFileWhole)
{
    Configure(TwelveEntryGame());
    SignIn();
    SocialError result;
    ReportSocialScore("sample.board", 300, [&](const SocialError& e) { result = e; });
    AdvanceSocialFrame();
    ASSERT_FALSE(result.failed) << result.description;
    // The report of 300 succeeds as a request, yet the stored 500 stays, because a lower value
    // does not replace a better one.
    EXPECT_EQ(Query({"sample.board", {}, 0, 2, 1, 10}).first.localScore.value, 500) << "300 is not the best";

    const std::string before = ReadFile(m_Path);
    // The temporary file cannot be made: a folder stands in its place.
    std::filesystem::create_directory(m_Path + ".tmp");
    ReportSocialScore("sample.board", 9000, [&](const SocialError& e) { result = e; });
    AdvanceSocialFrame();
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(ReadFile(m_Path), before);
    // The highest value is still G:11's 1200. Had memory taken the 9000 before the write failed,
    // the service and its file would now disagree.
    EXPECT_EQ(Query({"sample.board", {}, 0, 2, 1, 1}).first.scores[0].value, 1200) << "nothing changed in memory";

    std::filesystem::remove(m_Path + ".tmp");
    ReportSocialScore("sample.board", 9000, [&](const SocialError& e) { result = e; });
    AdvanceSocialFrame();
    EXPECT_FALSE(result.failed);
    // Reads the file into a separate object, so the checks below see what was saved and not what
    // the service holds in memory. The local player's 500 was replaced and not joined by a second
    // entry, hence still 12 scores.
    SocialGame reread;
    std::string error;
    ASSERT_TRUE(LoadSocialGame(m_Path, reread, error)) << error;
    EXPECT_EQ(reread.boards[0].scores[0].value, 9000);
    EXPECT_EQ(reread.boards[0].scores.size(), 12u) << "one score per player";

    // A number the file cannot carry exactly would leave it unreadable.
    for (int64_t value : {kLargestSocialScore + 1, -kLargestSocialScore - 1})
    {
        ReportSocialScore("sample.board", 1, value, [&](const SocialError& e) { result = e; });
        AdvanceSocialFrame();
        EXPECT_EQ(result.code, kSocialErrorInvalidParameter);
        ReportSocialScore("sample.board", value, [&](const SocialError& e) { result = e; });
        AdvanceSocialFrame();
        EXPECT_EQ(result.code, kSocialErrorInvalidParameter);
    }
    // The refused reports must have left the file in a state that still loads.
    ASSERT_TRUE(LoadSocialGame(m_Path, reread, error)) << error;
}

// Leaves out SignIn on purpose. The request is still answered after a frame, with an error code
// instead of silence.
TEST_F(SocialServiceTest, RequestsOfThePlayerWaitForTheSignIn)
{
    Configure(TwelveEntryGame());
    SocialError error;
    LoadSocialFriendIDs([&](const std::vector<std::string>&, const SocialError& e) { error = e; });
    AdvanceSocialFrame();
    EXPECT_EQ(error.code, kSocialErrorNotAuthenticated);
}

TEST_F(SocialServiceTest, PhotosAreReadBesideTheFileAndAMissingOneIsCodeThree)
{
    SocialGame game = TwelveEntryGame();
    game.players[0].photo = "one.png";
    game.players[1].photo = "big.png";
    m_Folder.Write("one.png", "picture");
    // One byte over the limit, the smallest file that must be refused.
    m_Folder.Write("big.png", std::string(kMaximumSocialImageBytes + 1, 'x'));
    Configure(game);
    std::string bytes[3];
    SocialError errors[3];
    const char* ids[] = {"G:1", "G:2", "G:3"};
    // The index is captured by value because the callbacks run in AdvanceSocialFrame, after the
    // loop variable is gone; the arrays outlive that call and can be referenced. No sign-in comes
    // first, so photos are readable without one.
    for (int i = 0; i < 3; ++i)
        LoadSocialPhoto(ids[i], [&, i](const std::string& b, const SocialError& e) { bytes[i] = b, errors[i] = e; });
    AdvanceSocialFrame();
    EXPECT_EQ(bytes[0], "picture");
    EXPECT_TRUE(errors[1].failed) << "over 1 MiB";
    EXPECT_TRUE(bytes[1].empty());
    EXPECT_EQ(errors[2].code, kSocialErrorNoPhoto);
    EXPECT_STREQ(errors[2].domain.c_str(), kSocialErrorDomain);
}

TEST_F(SocialServiceTest, ABadFileIsRefusedWithItsEntryNamedAndEveryRequestFails)
{
    const std::string good = FormatSocialGame(TwelveEntryGame());
    // Text that is not valid JSON is reported by its byte, a bad value by its path in the
    // document, such as players[0].photo. The path is what lets someone find the entry in a large
    // file, so the cases check for it and not for the whole message.
    const struct
    {
        const char* what;
        std::string text;
        const char* named;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "byte"},
        {"2 MiB", good + std::string(2 * 1024 * 1024, ' '), "longer than 1048576 bytes"},
        {"climbing photo", R"({"players": [{"id": "a", "photo": "../x.png"}]})", "players[0].photo"},
        {"NaN percent", R"({"achievements": [{"id": "a", "percent": NaN}]})", "byte"},
        {"percent over 100", R"({"achievements": [{"id": "a", "percent": 100.5}]})", "achievements[0].percent"},
        {"negative date", R"({"boards": [{"category": "b", "scores": [{"player": "p", "value": 1, "date": -1}]}]})",
         "boards[0].scores[0].date"},
        {"long alias", R"({"players": [{"id": "a", "alias": ")" + std::string(257, 'x') + "\"}]}", "players[0].alias"},
        {"long description", R"({"descriptions": [{"id": "a", "achieved": ")" + std::string(4097, 'x') + "\"}]}",
         "descriptions[0].achieved"},
        {"unknown key", R"({"localPlayer": {"id": "a", "password": "x"}})", "localPlayer.password"},
        {"two boards of a name", R"({"boards": [{"category": "b"}, {"category": "b"}]})", "boards[1]"},
    };
    for (const auto& c : cases)
    {
        m_Folder.Write("bad.json", c.text);
        std::string error;
        EXPECT_FALSE(ConfigureSocialService({m_Folder / "bad.json"}, error)) << c.what;
        EXPECT_NE(error.find(c.named), std::string::npos) << c.what << ": " << error;
        // A refused file must not leave an earlier game usable: the sign-in is answered, but with
        // a failure, and the player stays unauthenticated.
        SocialError result;
        AuthenticateSocialPlayer([&](const SocialError& e) { result = e; });
        AdvanceSocialFrame();
        EXPECT_TRUE(result.failed) << c.what;
        EXPECT_FALSE(GetSocialLocalPlayer().authenticated);
    }

    std::string scores = R"({"boards": [{"category": "b", "scores": [)";
    // The loop includes 10000 and so writes 10001 scores, one too many. At some 32 bytes each the
    // text is about 320 KB, well under the 1048576 bytes at which the length check would answer
    // first.
    for (int i = 0; i <= 10000; ++i)
        scores += std::string(i ? "," : "") + R"({"player": "p)" + std::to_string(i) + R"(", "value": 1})";
    m_Folder.Write("many.json", scores + "]}]}");
    std::string error;
    EXPECT_FALSE(ConfigureSocialService({m_Folder / "many.json"}, error));
    EXPECT_NE(error.find("boards[0].scores: more than 10000"), std::string::npos) << error;
}

TEST_F(SocialServiceTest, AWrittenFileReadsBackTheSame)
{
    SocialGame game = TwelveEntryGame();
    // Quotes, backslashes, line breaks and control characters cannot stand bare in a JSON string,
    // so this fails unless the writer escapes them and the reader undoes it.
    game.localPlayer.errorDescription = "quote \" and \\ and\nline, \x01 and \x1f";
    game.descriptions.push_back({"half", "Half", "done", "not yet", "half.png", true, 25});
    game.boards[0].scores[0].context = -42;
    const std::string text = FormatSocialGame(game);
    SocialGame reread;
    std::string error;
    ASSERT_TRUE(ParseSocialGame(text, reread, error)) << error;
    // Comparing the two texts covers each field the formatter writes: one that the parser dropped
    // or changed would show up as a difference.
    EXPECT_EQ(FormatSocialGame(reread), text);
}

// The event script holds one JSON object per line. For a failure the request's name lands in
// reason, while the event word of a finish line lands in applicationEvent.
TEST(SocialEventsTest, SocialAndAuthorizeLinesAndTheConfigurationKeys)
{
    std::vector<ScriptedEvent> events;
    std::string error;
    const std::string text =
        "{\"frame\": 1, \"kind\": \"social\", \"event\": \"fail\", \"request\": \"loadScores\", \"code\": 3}\n"
        "{\"frame\": 2, \"kind\": \"social\", \"event\": \"finish\"}\n"
        "{\"frame\": 3, \"kind\": \"authorize\", \"granted\": true}\n";
    ASSERT_TRUE(ParseEventScript(text, events, error)) << error;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].reason, "loadScores");
    EXPECT_EQ(events[0].code, 3);
    EXPECT_EQ(events[1].applicationEvent, "finish");
    EXPECT_EQ(events[2].kind, ScriptedEvent::kAuthorize);
    EXPECT_TRUE(events[2].granted);

    // An unknown request name, a failure without its code, a finish with a code it does not take,
    // a number in place of a boolean, and a missing granted. Each is parsed alone, so one refusal
    // cannot hide another line that was accepted.
    const char* refused[] = {
        "{\"frame\": 1, \"kind\": \"social\", \"event\": \"fail\", \"request\": \"hack\", \"code\": 3}",
        "{\"frame\": 1, \"kind\": \"social\", \"event\": \"fail\", \"request\": \"loadScores\"}",
        "{\"frame\": 1, \"kind\": \"social\", \"event\": \"finish\", \"code\": 3}",
        "{\"frame\": 1, \"kind\": \"authorize\", \"granted\": 1}",
        "{\"frame\": 1, \"kind\": \"authorize\"}",
    };
    for (const char* line : refused)
        EXPECT_FALSE(ParseEventScript(line, events, error)) << line;

    DeviceConfiguration configuration;
    ASSERT_TRUE(ParseDeviceConfiguration(R"({"socialGame": "g.json", "socialFrames": 3, "authorizationMask": 0,
        "socialFailures": ["loadScores 3 down"]})",
                                         configuration, error))
        << error;
    EXPECT_EQ(configuration.socialGame, "g.json");
    EXPECT_EQ(configuration.socialFrames, 3);
    // A mask of 0 is a valid setting, not a missing one; 4 is refused below.
    EXPECT_EQ(configuration.authorizationMask, 0);
    const char* badConfigurations[] = {R"({"authorizationMask": 4})", R"({"socialFrames": -1})",
                                       R"({"socialFailures": ["nothing 3"]})", R"({"socialGame": ""})"};
    for (const char* bad : badConfigurations)
        EXPECT_FALSE(ParseDeviceConfiguration(bad, configuration, error)) << bad;
}
