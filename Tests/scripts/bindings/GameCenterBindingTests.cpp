// The Game Center and MoPub bindings over their packages: off the phone no
// wrapper calls anything and each gives its default; identifiers cross
// joined by commas, and one that holds a comma is refused before any call;
// and a whole round: binding, package, game service, answer, manager,
// listener, with the engine's own Game Center layer seeing the same score.

#include <map>

#include "Platform/Folders.h"
#include "Platform/Plugins/PluginHub.h"
#include "Platform/SocialService.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/OrvexEngineApplication.h"
#include "Tests/Support/ScratchFolder.h"
#include "Tests/scripts/bindings/BindingTestSupport.h"

namespace
{
// Runs the Game Center script bindings over their package and a game service loaded from a file. A
// probe method makes the call, the package's answers are gathered in this list by HandOver, and
// DeliverAnswers passes them to the managers by name; the log or a second probe call then shows
// the outcome. The list stands outside the fixture because the sink is a plain function pointer
// with no room for an object, so SetUp has to empty it.
std::vector<Platform::PluginAnswer> s_HandedOver;

// Stores the three texts as strings of its own, so an answer can be delivered after the caller's
// pointers are gone. Readers call WaitForPluginAnswersHandedOver before they touch the list, which
// has no lock.
void HandOver(const char* target, const char* method, const char* text)
{
    s_HandedOver.push_back({target, method, text});
}

// Plugins, user root, answer sink and social service are shared by the whole process, so each test
// sets them up afresh and TearDown puts them back.
class GameCenterBindingTest : public BindingTest
{
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        Platform::ResetPlugins();
        Platform::SetUserRoot(m_Folder / "home");
        s_HandedOver.clear();
        Platform::SetPluginAnswerSink(&HandOver);
    }
    void TearDown() override
    {
        // Waits for answers still on their way before the sink is taken out, so that none of them
        // arrives in the middle of the resets below.
        Platform::WaitForPluginAnswersHandedOver();
        Platform::SetPluginAnswerSink(nullptr);
        Platform::ResetPlugins();
        Platform::SetUserRoot("");
        std::string error;
        // An empty list of files drops the game this test loaded. The error text is there for the
        // signature and is not read.
        Platform::ConfigureSocialService({}, error);
        BindingTest::TearDown();
    }

    // Frames of the player loop for the packages: the service's
    // completions, the hub's due answers, and their delivery to the scene's
    // managers by name, as the script message queue would.
    void DeliverAnswers(const std::map<std::string, MonoBehaviour*>& managers)
    {
        // An answer may fall due some frames after its call, so a fixed ten frames are run; the
        // loop does not stop early when a frame brings nothing.
        for (int frame = 0; frame < 10; ++frame)
        {
            // The order lets a result pass through in one frame: the service completes, the hub
            // hands over what is due, and the wait makes sure it is in the list before the list is
            // read.
            Platform::AdvanceSocialFrame();
            Platform::StepPluginFrame();
            Platform::WaitForPluginAnswersHandedOver();
            std::vector<Platform::PluginAnswer> answers;
            // Empties the shared list before any script runs. A manager's handler may cause new
            // answers, and these then land in the fresh list for a later frame without disturbing
            // the loop.
            answers.swap(s_HandedOver);
            for (const Platform::PluginAnswer& answer : answers)
            {
                auto manager = managers.find(answer.target);
                // Guards the use of the iterator below. It leaves DeliverAnswers but not the test,
                // so the checks after the call still run.
                ASSERT_NE(manager, managers.end()) << answer.target;
                CallOn(*manager->second, answer.method.c_str(), {Text(answer.text.c_str())});
            }
        }
    }

    ScratchFolder m_Folder;
};

TEST_F(GameCenterBindingTest, OffThePhoneEveryWrapperGivesItsDefaultAndCallsNothing)
{
    SetReportedPlatform(2);
    // Three booleans and two lists: the lists are empty and not null, so a game can loop over them
    // without a check.
    EXPECT_EQ(Probe("GameCenterBindingProbe", "EveryWrapper"), "False False False [] []");
    EXPECT_TRUE(Platform::TakePluginCalls().empty());
}

TEST_F(GameCenterBindingTest, IdentifiersCrossJoinedByCommasAndOneThatHoldsACommaIsRefused)
{
    // The probe splits the ids at |, so a|b,c is two identifiers, the second with a comma; joined,
    // it could not be told from three. No identifiers at all is allowed and crosses as an empty
    // text. "null" stands for a null list and throws.
    const struct
    {
        const char* ids;
        const char* result;
        const char* joined;
    } rows[] = {
        {"a|b", "ok", "a,b"},
        {"", "ok", ""},
        {"a|b,c", "ok", nullptr},
        {"null", "ArgumentNullException", nullptr},
    };
    for (const char* wrapper :
         {"LoadPlayerData", "IssueScoreChallenge", "SelectChallengeablePlayerIDsForAchievement", "IssueAchievementChallenge"})
    {
        for (const auto& row : rows)
        {
            SCOPED_TRACE(std::string(wrapper) + " " + row.ids);
            ScriptLogCapture log;
            EXPECT_EQ(Probe("GameCenterBindingProbe", "Join", {Text(wrapper), Text(row.ids)}), row.result);
            const std::vector<Platform::PluginCall> calls = Platform::TakePluginCalls();
            // A null joined text means the call must not cross. The comma is reported with one
            // logged error, while the null list is reported by its exception and logs nothing.
            if (!row.joined)
            {
                EXPECT_TRUE(calls.empty());
                EXPECT_EQ(CountLogErrors(log), std::string(row.ids) == "null" ? 0 : 1);
                continue;
            }
            ASSERT_EQ(calls.size(), 1u);
            const std::vector<std::string>& arguments = calls[0].arguments;
            // The joined text is searched among all arguments, since its position need not be the
            // same in the four wrappers.
            EXPECT_NE(std::find(arguments.begin(), arguments.end(), row.joined), arguments.end());
        }
    }
    ScriptLogCapture log;
    // The index in the message counts from zero, so identifier 1 is the second, a,b. The message
    // gives its position, not its text.
    Probe("GameCenterBindingProbe", "Join", {Text("LoadPlayerData"), Text("G:1|a,b")});
    EXPECT_EQ(LogMessages(log), std::vector<std::string>{"GameCenterBinding.LoadPlayerData: player identifier 1 holds "
                                                         "a comma; nothing was sent"});
}

TEST_F(GameCenterBindingTest, ASignInAndAReportReachTheManagersAndTheEngineLayerSeesTheScore)
{
    Platform::SocialGame game;
    game.date = 1700000000;
    game.localPlayer.id = "G:1";
    game.localPlayer.alias = "Me";
    game.players = {{"G:2", "Ann", ""}};
    game.boards.push_back({"b", "Board", {{"G:2", 900, 1699990000, 0}}});
    // Complete at 100 percent, reported at 1699999000, which is 21:56:40 UTC on 14 November 2023,
    // the date the listener logs below.
    game.achievements.push_back({"first", 100.0, 1699999000, false});
    std::string error;
    ASSERT_TRUE(Platform::WriteSocialGame(m_Folder / "game.json", game, error)) << error;
    ASSERT_TRUE(Platform::ConfigureSocialService({m_Folder / "game.json"}, error)) << error;

    GameObject& holder = NewGameObject("scene's Game Center");
    MonoBehaviour& manager = AddKitScript(holder, "GameCenterManager");
    GameObject& listenerObject = NewGameObject("listener");
    AddKitScript(listenerObject, "GameCenterEventListener");
    // Keyed by the name the package addresses its answers to, not by the name the object was
    // created under.
    const std::map<std::string, MonoBehaviour*> managers = {{"GameCenterManager", &manager}};

    ScriptLogCapture log;
    EXPECT_EQ(Probe("GameCenterBindingProbe", "PlayerAlias"), "null") << "nobody has signed in";
    Probe("GameCenterBindingProbe", "SignIn");
    DeliverAnswers(managers);
    Probe("GameCenterBindingProbe", "ReportScore", {Text("b")});
    DeliverAnswers(managers);
    // The order shows the chain: the sign-in answer comes first, then the achievements, and the
    // score's answer after the second round.
    EXPECT_EQ(LogMessages(log), (std::vector<std::string>{
                                    "playerDidAuthenticateEvent",
                                    "achievementsDidLoadEvent: 1",
                                    "GameCenterAchievement identifier: first, hidden: False, completed: True, "
                                    "percentComplete: 100, lastReportedDate: 11/14/2023 21:56:40",
                                    "reportScoreDidFinishEvent: b",
                                }));
    EXPECT_EQ(Probe("GameCenterBindingProbe", "PlayerAlias"), "Me");

    // Reads the board through the engine's own layer. No plugin answer is involved, so one service
    // frame is enough. The 1234 is not in the game file; it comes from the probe's report for the
    // local player G:1.
    Probe("GameCenterBindingProbe", "LoadPlatformScores", {Text("b")});
    Platform::AdvanceSocialFrame();
    EXPECT_EQ(Probe("GameCenterBindingProbe", "PlatformScores"), "1234 by G:1;");
}
} // namespace
