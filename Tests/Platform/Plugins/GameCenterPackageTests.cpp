// The Game Center package over the game service: a sign-in followed by the
// achievements unasked, failed scores kept in their archive until the next
// sign-in, scores and boards in the answers' keys, photos as PNG files of
// escaped names inside Documents, and the screens' pause.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Platform/Device.h"
#include "Platform/Plugins/GameCenterPackage.h"
#include "Tests/Platform/Plugins/PackageTestSupport.h"
#include "Tests/Runtime/Graphics/ImageFileMaker.h"
#include "Tests/Support/PNGTestImage.h"

using namespace Platform;
namespace GC = Platform::GameCenterPackage;

namespace
{
// The game's fixed clock, from which the expected dates follow: 60 seconds before it is 1699999940
// and 10 seconds before it is 1699999990.
constexpr int64_t kGameDate = 1700000000;

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// "G:1" (Me) signs in; "G:2" (Ann) is a friend, "G:3" (Bob) is not. Board
// "b.one" (One) has Ann's 900 and Bob's 400; "b.two" (Two) is empty; "first"
// is held at 50.
SocialGame SmallGame()
{
    SocialGame game;
    game.date = kGameDate;
    game.localPlayer.id = "G:1";
    game.localPlayer.alias = "Me";
    game.players = {{"G:2", "Ann", ""}, {"G:3", "Bob", ""}};
    game.friends = {"G:2"};
    // The order of the boards matters: a request with an empty board name is answered from the
    // first one.
    game.boards.push_back({"b.one", "One", {{"G:2", 900, kGameDate - 60, 0}, {"G:3", 400, kGameDate - 60, 0}}});
    game.boards.push_back({"b.two", "Two", {}});
    game.achievements.push_back({"first", 50.0, kGameDate - 10, false});
    game.descriptions.push_back({"first", "First", "Done", "Not yet", "", true, 10});
    return game;
}

// Puts a game behind the service and signs its local player in. A test calls Serve first, then
// SignIn when it needs a player, and compares the answers that Settle returns.
class GameCenterPackageTest : public PackageTest
{
protected:
    // May be called again within a test to put another game in place. The ASSERT lines end only
    // this helper when they fail, and the test that called it goes on.
    void Serve(const SocialGame& game, std::vector<std::string> failures = {})
    {
        m_GamePath = m_Folder / "game.json";
        std::string error;
        ASSERT_TRUE(WriteSocialGame(m_GamePath, game, error)) << error;
        ASSERT_TRUE(ConfigureSocialService({m_GamePath, 1, std::move(failures)}, error)) << error;
    }

    // Settle's result is thrown away here, so the alias and the achievements that follow a sign-in
    // do not turn up among the answers a test compares next.
    void SignIn()
    {
        GC::Authenticate();
        Settle();
        ASSERT_TRUE(GC::IsPlayerAuthenticated());
    }

    // The archive lies beside Documents, not inside it.
    std::string ArchivePath() const { return m_Folder / "home/kFailedScores.archive"; }
    std::string Documents() const { return m_Folder / "home/Documents"; }

    std::string m_GamePath;
};

TEST_F(GameCenterPackageTest, ASignInAnswersTheAliasAndThenTheAchievementsUnasked)
{
    Serve(SmallGame());
    EXPECT_FALSE(GC::PlayerAlias()) << "nobody is signed in";
    GC::Authenticate();
    // The whole list is compared, so the order counts: the player's alias first, then the
    // achievements, though GetAchievements was not called.
    EXPECT_EQ(Settle(), (std::vector<std::string>{
                            "GameCenterManager.playerDidAuthenticate:Me",
                            "GameCenterManager.achievementsDidLoad:[{\"identifier\":\"first\",\"completed\":false,"
                            "\"hidden\":false,\"lastReportedDate\":1699999990,\"percentComplete\":50}]",
                        }));
    EXPECT_EQ(GC::PlayerAlias().value_or("none"), "Me");
    EXPECT_EQ(GC::PlayerIdentifier().value_or("none"), "G:1");

    // The package holds what was reported since, at the reported percentage.
    GC::ReportAchievement("first", 30.0f);
    // This achievement is not in the game, yet its report finishes, and at 100 percent it is later
    // listed as completed.
    GC::ReportAchievement("second", 100.0f);
    EXPECT_EQ(Settle(), (std::vector<std::string>{"GameCenterManager.reportAchievementDidFinish:first",
                                                  "GameCenterManager.reportAchievementDidFinish:second"}));
    GC::GetAchievements();
    const std::vector<std::string> held = Settle();
    ASSERT_EQ(held.size(), 1u);
    // The 30 replaces the 50 loaded at sign-in although it is lower, and the date moves from
    // 1699999990 to the game's clock.
    EXPECT_NE(held[0].find("\"identifier\":\"first\",\"completed\":false,\"hidden\":false,\"lastReportedDate\":"
                           "1700000000,\"percentComplete\":30"),
              std::string::npos)
        << held[0];
    EXPECT_NE(held[0].find("\"identifier\":\"second\",\"completed\":true"), std::string::npos) << held[0];
}

TEST_F(GameCenterPackageTest, WithoutGameCenterOrWithAFailedSignInNothingIsSignedIn)
{
    Serve(SmallGame());
    // On 4.0 the calls give no answer at all, not even a failure.
    SetSystemVersion("4.0");
    GC::Authenticate();
    GC::GetAchievements();
    EXPECT_TRUE(Settle().empty()) << "before 4.1 every entry does nothing";
    SetPluginResult("_gameCenterIsGameCenterAvailable", "1");
    EXPECT_TRUE(GC::IsAvailable()) << "the hub's result overrides";
    // Without an override the system version decides again, so the version must also go up before
    // the sign-ins below can answer.
    SetPluginResult("_gameCenterIsGameCenterAvailable", std::nullopt);
    SetSystemVersion("6.0");

    // The failure is meant for one request only: the sign-in after it fails with this text, and
    // the later one ends in its own way.
    FailNextSocialRequest(kSocialAuthenticate, 2, "The user cancelled.");
    GC::Authenticate();
    EXPECT_EQ(Settle(), std::vector<std::string>{"GameCenterManager.playerAuthenticationFailed:The user cancelled."});
    EXPECT_FALSE(GC::IsPlayerAuthenticated());

    // The user turned the service off: the sign-in ends with nobody and no error.
    SocialGame turnedOff = SmallGame();
    // This ending has an answer of its own, with nothing after the colon, so it can be told from a
    // failed sign-in.
    turnedOff.localPlayer.disabled = true;
    Serve(turnedOff);
    GC::Authenticate();
    EXPECT_EQ(Settle(), std::vector<std::string>{"GameCenterManager.gameCenterDisabled:"});
    EXPECT_FALSE(GC::IsPlayerAuthenticated());
}

TEST_F(GameCenterPackageTest, AFailedScoreNamesItsBoardAndGoesOutAgainAfterTheNextSignIn)
{
    Serve(SmallGame());
    // Nobody is signed in yet, so the score fails. The answer carries only the board's name, while
    // the value and the context are kept in the archive.
    GC::ReportScore(1234, 7, "b.one");
    EXPECT_EQ(Settle(), std::vector<std::string>{"GameCenterManager.reportScoreDidFail:b.one"});
    EXPECT_EQ(ReadWhole(ArchivePath()), R"([{"category":"b.one","value":1234,"context":7}])");

    GC::Authenticate();
    // A sign-in also answers with the alias and the achievements, so the score's answer is
    // searched for among them instead of comparing the whole list.
    const std::vector<std::string> answers = Settle();
    EXPECT_NE(std::find(answers.begin(), answers.end(), "GameCenterManager.reportScoreDidFinish:b.one"), answers.end());
    // The archive is removed once its only score has gone out, so another sign-in has nothing to
    // send again.
    EXPECT_FALSE(std::filesystem::exists(ArchivePath()));
    GC::RetrieveScoresForPlayerId("G:1", "b.one");
    const std::vector<std::string> mine = Settle();
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0], "GameCenterManager.retrieveScoresForPlayerIdDidLoad:[{\"category\":\"b.one\",\"date\":"
                       "1700000000,\"formattedValue\":\"1234\",\"playerId\":\"G:1\",\"rank\":1,\"value\":1234,"
                       "\"context\":7,\"alias\":\"Me\",\"isFriend\":false}]")
        << "the player's own scores rank among themselves";

    // A score the service refuses as invalid would never go out: not kept.
    GC::ReportScore(5, 0, "no.such.board");
    EXPECT_EQ(Settle(), std::vector<std::string>{"GameCenterManager.reportScoreDidFail:no.such.board"});
    // The player is signed in by now, so this failure comes from the unknown board. Sending it
    // again could not succeed, and no archive is written.
    EXPECT_FALSE(std::filesystem::exists(ArchivePath()));
}

TEST_F(GameCenterPackageTest, AnArchiveThatDoesNotReadIsDroppedAndNothingIsSent)
{
    Serve(SmallGame());
    // Each text fails for a different reason. The last is a well-formed empty array padded with
    // 307200 spaces, so only its length can rule it out. Above 2^53 a double no longer holds every
    // whole number exactly, and 1.5 is not whole.
    const struct
    {
        const char* what;
        std::string text;
    } archives[] = {
        {"not JSON", "kFailedScores"},
        {"not an array", R"({"category": "b.one", "value": 1, "context": 0})"},
        {"a number for the board", R"([{"category": 5, "value": 1, "context": 0}])"},
        {"beyond 2^53", R"([{"category": "b.one", "value": 1e300, "context": 0}])"},
        {"fractional", R"([{"category": "b.one", "value": 1.5, "context": 0}])"},
        {"too long", "[" + std::string(300 * 1024, ' ') + "]"},
    };
    for (const auto& archive : archives)
    {
        SCOPED_TRACE(archive.what);
        // The archive must be in place before Authenticate, because the sign-in is what sends the
        // kept scores.
        m_Folder.Write("home/kFailedScores.archive", archive.text);
        GC::Authenticate();
        // The usual sign-in answers may come. The search text matches a finished report as well as
        // a failed one, so either would show that something was sent.
        for (const std::string& answer : Settle())
            EXPECT_EQ(answer.find("reportScore"), std::string::npos) << answer;
    }
}

TEST_F(GameCenterPackageTest, ScoresAndBoardsAnswerInTheirKeys)
{
    Serve(SmallGame());
    SignIn();
    // True in the first argument limits the load to friends: it brings Ann alone, with a maxRange
    // of 1, while false brings Ann and Bob with 2.
    GC::RetrieveScores(false, 2, 1, 10, "");
    GC::RetrieveScores(true, 2, 1, 10, "b.one");
    GC::LoadLeaderboardTitles();
    // The answers do not stand in the order of the calls: the titles, asked for last, come first,
    // and the friends' scores come before the whole board's.
    EXPECT_EQ(Settle(),
              (std::vector<std::string>{
                  "GameCenterManager.categoriesDidLoad:{\"One\":\"b.one\",\"Two\":\"b.two\"}",
                  "GameCenterManager.retrieveScoresDidLoad:[{\"category\":\"b.one\",\"date\":1699999940,"
                  "\"formattedValue\":\"900\",\"playerId\":\"G:2\",\"rank\":1,\"value\":900,\"maxRange\":1,"
                  "\"alias\":\"Ann\",\"isFriend\":true}]",
                  "GameCenterManager.retrieveScoresDidLoad:[{\"category\":\"b.one\",\"date\":1699999940,"
                  "\"formattedValue\":\"900\",\"playerId\":\"G:2\",\"rank\":1,\"value\":900,\"maxRange\":2,"
                  "\"alias\":\"Ann\",\"isFriend\":true},{\"category\":\"b.one\",\"date\":1699999940,"
                  "\"formattedValue\":\"400\",\"playerId\":\"G:3\",\"rank\":2,\"value\":400,\"maxRange\":2,"
                  "\"alias\":\"Bob\",\"isFriend\":false}]",
              }))
        << "the default board is the first; the friends' load names only friends and the local player";

    // Ranks count from 1, so a range that starts at 0 is refused. The failure carries a message
    // and not the board's name.
    GC::RetrieveScores(false, 2, 0, 10, "b.one");
    EXPECT_EQ(Settle(), std::vector<std::string>{"GameCenterManager.retrieveScoresDidFail:The score request is not "
                                                 "valid."});

    // The players behind the scores do not load: the scores come without
    // their names, and the failed look-up is answered on its own.
    FailNextSocialRequest(kSocialLoadPlayers, 3, "No network.");
    // The range 1 to 1 returns only Ann's score, yet maxRange is still 2, because it counts the
    // scores on the board and not those returned. The alias and isFriend keys are absent when the
    // look-up fails.
    GC::RetrieveScores(false, 2, 1, 1, "b.one");
    EXPECT_EQ(Settle(), (std::vector<std::string>{
                            "GameCenterManager.retrieveMatchesBestScoresDidFail:No network.",
                            "GameCenterManager.retrieveScoresDidLoad:[{\"category\":\"b.one\",\"date\":1699999940,"
                            "\"formattedValue\":\"900\",\"playerId\":\"G:2\",\"rank\":1,\"value\":900,"
                            "\"maxRange\":2}]",
                        }));
}

TEST_F(GameCenterPackageTest, PlayersFriendsAndChallengeablePlayers)
{
    Serve(SmallGame());
    // Before a sign-in this call gives no answer, unlike the photo request, which answers with a
    // failure.
    GC::RetrieveFriends(false);
    EXPECT_TRUE(Settle().empty()) << "friends only once signed in";
    SignIn();
    GC::RetrieveFriends(false);
    // The ids are one list separated by commas. An unknown one is left out without an error, so
    // only Bob comes back.
    GC::LoadPlayerData("G:3,nobody", false);
    GC::SelectChallengeablePlayerIDsForAchievement("first", "G:2,G:3");
    // The friends arrive under the same answer name as the player data, so a receiver can tell the
    // two apart only by their contents. Of the two players offered for the challenge only Ann, the
    // friend, is returned.
    EXPECT_EQ(Settle(), (std::vector<std::string>{
                            "GameCenterManager.selectChallengeablePlayerIDsDidFinish:[\"G:2\"]",
                            "GameCenterManager.loadPlayerDataDidLoad:[{\"alias\":\"Bob\",\"displayName\":\"Bob\","
                            "\"isFriend\":false,\"playerId\":\"G:3\"}]",
                            "GameCenterManager.loadPlayerDataDidLoad:[{\"alias\":\"Ann\",\"displayName\":\"Ann\","
                            "\"isFriend\":true,\"playerId\":\"G:2\"}]",
                        }));
    SetSystemVersion("5.1");
    GC::SelectChallengeablePlayerIDsForAchievement("first", "G:2");
    EXPECT_TRUE(Settle().empty()) << "no challenges before 6.0";
}

TEST_F(GameCenterPackageTest, PhotosArePNGFilesOfEscapedNamesInsideDocuments)
{
    // The local player's id holds a path on purpose: joined to Documents as it stands, "../x"
    // would name a file in the folder above.
    SocialGame game = SmallGame();
    game.localPlayer.id = "../x";
    game.localPlayer.photo = "me.jpg";
    game.players[0].photo = "ann.png";
    const std::vector<uint8_t> jpeg = MakeJPEG(4, 2, 3, std::vector<uint8_t>(4 * 2 * 3, 200));
    // The pictures lie beside game.json, and the game refers to them by bare file name.
    m_Folder.Write("me.jpg", std::string(jpeg.begin(), jpeg.end()));
    PNGTestImage ann;
    ann.width = 2, ann.height = 2, ann.rgba.assign(16, 255);
    ASSERT_TRUE(WritePNGTestImage(m_Folder / "ann.png", ann));
    Serve(game);

    GC::LoadProfilePhotoForLocalPlayer();
    EXPECT_EQ(Settle(), std::vector<std::string>{"GameCenterManager.loadProfilePhotoDidFail:The local player has not "
                                                 "signed in."});
    SignIn();
    GC::LoadProfilePhotoForLocalPlayer();
    // The slash becomes %2F, which leaves one file name inside Documents. The two dots stay, as
    // they are harmless without a slash.
    const std::string mine = Documents() + "/..%2Fx.png";
    EXPECT_EQ(Settle(), std::vector<std::string>{"GameCenterManager.loadProfilePhotoDidLoad:" + mine});
    PNGTestImage decoded;
    ASSERT_TRUE(ReadPNGTestImage(mine, decoded)) << "the JPEG photo is kept as PNG";
    // A width of 4 shows that this is the local player's picture, since Ann's is 2 wide.
    EXPECT_EQ(decoded.width, 4);
    // This is where the unescaped id would have put the file.
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "home/x.png"));

    GC::LoadProfilePhotoForLocalPlayer();
    // Counted before Settle, which would complete a pending request and hide it.
    EXPECT_EQ(GetPendingSocialCompletions(), 0u) << "kept, and not fetched again";
    EXPECT_EQ(Settle(), std::vector<std::string>{"GameCenterManager.loadProfilePhotoDidLoad:" + mine});

    // True asks for the photos as well. The players come in one answer, followed by one answer for
    // each photo: Ann's is written with its colon as %3A, and Bob, who has none, gets a failure.
    GC::LoadPlayerData("G:2,G:3", true);
    EXPECT_EQ(Settle(), (std::vector<std::string>{
                            "GameCenterManager.loadPlayerDataDidLoad:[{\"alias\":\"Ann\",\"displayName\":\"Ann\","
                            "\"isFriend\":true,\"playerId\":\"G:2\"},{\"alias\":\"Bob\",\"displayName\":\"Bob\","
                            "\"isFriend\":false,\"playerId\":\"G:3\"}]",
                            "GameCenterManager.loadProfilePhotoDidLoad:" + Documents() + "/G%3A2.png",
                            "GameCenterManager.loadProfilePhotoDidFail:The requested photo is not available.",
                        }));

    // The version is checked even for a photo that is already kept: the local player's file from
    // above is still there, yet the request fails.
    SetSystemVersion("4.3");
    GC::LoadProfilePhotoForLocalPlayer();
    EXPECT_EQ(Settle(), std::vector<std::string>{"GameCenterManager.loadProfilePhotoDidFail:profile photos not "
                                                 "available on this version of iOS"});
}

TEST_F(GameCenterPackageTest, PhotoNamesNeverLeaveTheFolder)
{
    // Escaping works byte by byte, so the two UTF-8 bytes C3 A9 become two groups. The id ".."
    // turns into "...png", an ordinary file name. A hundred slashes would need 300 characters plus
    // the extension, more than the 255 bytes a file name may usually have, and give an empty name,
    // as an empty id does.
    const struct
    {
        std::string id;
        std::string name;
    } rows[] = {
        {"G:1", "G%3A1.png"},
        {"..", "...png"},
        {"a/b\\c", "a%2Fb%5Cc.png"},
        {"\xC3\xA9", "%C3%A9.png"},
        {std::string(100, '/'), ""},
        {"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(GC::PhotoFileName(row.id), row.name) << row.id;
}

TEST_F(GameCenterPackageTest, TheScreensPauseThePlayerUntilTheUserClosesThem)
{
    Serve(SmallGame());
    // An empty board name is accepted here too. The second screen is requested while the first is
    // still shown.
    GC::ShowLeaderboard(2, "");
    GC::ShowAchievements();
    EXPECT_TRUE(IsSocialScreenShown(kSocialLeaderboardScreen));
    // Enough frames pass to show that the screens stay open, and the player paused, until
    // something closes them.
    Frames(40);
    EXPECT_EQ(s_Pauses, std::vector<bool>{true}) << "two screens, one pause, and no default answer";
    FinishSocialScreens();
    Frames();
    // One call closes both screens, and the player resumes once.
    EXPECT_EQ(s_Pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(GetPluginScreenCount(), 0u);

    // Paused already (the application went inactive): left paused.
    s_Paused = true;
    GC::ShowAchievements();
    Frames();
    FinishSocialScreens();
    Frames();
    // The list has not grown: the screen did not pause a player that was already paused, so
    // closing it does not resume one that something else had stopped.
    EXPECT_EQ(s_Pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(s_Paused);
}
} // namespace
