// The third kind's results: the score from the round's counters, the best
// score kept, reported and announced, the round's analytics once, the stage
// breakdown, and sharing through the services' own screens, counted only
// when a post went out.

#include <string>

#include "Tests/scripts/game/StageSceneSupport.h"

class ResultsScreenTest : public StageSceneTest
{
protected:
    void Play(int stages = 2)
    {
        AddStages(std::vector<std::string>(stages, PlainStageXml(1)));
        BuildStage(kStageSettingsOn | kFull);
        Frames(1);
        ASSERT_GT(FramesUntilState("2", 5.0), 0);
        StopVoice();
        PluginCalls();
        DrainTrace();
    }
    static void Round(int targets, int hits, float shots)
    {
        CallStatic("StageScene", "SetRound", {&targets, &hits, &shots});
    }
    static void SetBest(int best)
    {
        CallStatic("StageScene", "SetBest", {&best});
    }
    // A fresh round for the screen: shown again, and the announcer quiet.
    static void Again()
    {
        Write("results", "resultsShown", "false");
        StopVoice();
    }
    static void StopVoice()
    {
        CallStatic("StageScene", "StopAudio", {Text("announcer")});
        Write("announcer", "speaking", "false");
    }
    static void Pose(const char* deviceClass)
    {
        CallStatic("GameProbe", "PoseModel", {Text("Test device")});
        CallStatic("GameProbe", "PoseClass", {Text(deviceClass)});
    }
    static std::string Answer(const char* manager, const char* method, const char* argument = "")
    {
        CallStatic("StageScene", "Answer", {Text(manager), Text(method), Text(argument)});
        return PluginCalls();
    }
};

TEST_F(ResultsScreenTest, TheScoreWeighsTheHitRatioAndRewardsAccuracyInFloatingPoint)
{
    Play();
    struct Case
    {
        int targets, hits;
        float shots;
        const char* score;
        const char* ratio;
        const char* accuracy;
    };
    const Case cases[] = {
        {10, 10, 10, "1000000", "100", "100"}, // every target, one shot each
        {10, 10, 20, "960730", "100", "50"},   // twice the shots
        {10, 8, 8, "810000", "80", "100"},     // eight of ten, one shot each
        {3, 3, 2, "1090302", "100", "150"},    // one throw downed two: the excess bonus
        {10, 10, 9, "1088144", "100", "111.11"},
        {3, 1, 1, "366666", "33.33", "100"},
        {0, 0, 0, "0", "0", "0"}, // no targets, no shots
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.hits) + " of " + std::to_string(c.targets) + ", shots " +
                     std::to_string(c.shots));
        Round(c.targets, c.hits, c.shots);
        Call("results", "ComputeScore");
        EXPECT_EQ(Read("results", "score"), c.score);
        const std::string texts = Stage("ResultTexts");
        EXPECT_EQ(texts.substr(0, texts.find('|')), c.score);
        EXPECT_NE(texts.find(std::string("|") + c.ratio + "|" + c.accuracy + "|"), std::string::npos) << texts;
    }
}

TEST_F(ResultsScreenTest, ANewBestIsSavedReportedForTheFamilyAndAnnouncedAndAnEqualOneIsNot)
{
    Play();
    struct Case
    {
        const char* what;
        int best; // -1: none saved yet
        const char* deviceClass;
        const char* saved;
        const char* report;
        const char* bestText;
        const char* line;
    };
    // Every target hit with one shot: 1000000.
    const Case cases[] = {
        {"no best yet", -1, "TallPhone", "1000000", "_gameCenterReportScore(1000000,0,leaderboard.results.phone)",
         "Best: 1000000", "good"},
        {"a lower best", 999999, "Tablet", "1000000",
         "_gameCenterReportScore(1000000,0,leaderboard.results.tablet)", "Best: 1000000", "newBest"},
        {"a lower best, neither family", 5, "OtherPlayer", "1000000", "", "Best: 1000000", "newBest"},
        {"an equal best", 1000000, "TallPhone", "1000000", "", "Best: 1000000", "good"},
        {"a higher best", 1200000, "TallPhone", "1200000", "", "Best: 1200000", "good"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Pose(c.deviceClass);
        SetBest(c.best);
        Round(2, 2, 2);
        Again();
        PluginCalls();
        Call("results", "ShowResults");
        EXPECT_EQ(Stage("Best"), c.saved);
        const std::string calls = PluginCalls();
        const size_t report = calls.find("_gameCenterReportScore");
        EXPECT_EQ(report == std::string::npos ? "" : calls.substr(report, calls.find(' ', report) - report), c.report);
        const std::string texts = Stage("ResultTexts");
        EXPECT_NE(texts.find(std::string("|") + c.bestText + "|"), std::string::npos) << texts;
        EXPECT_EQ(Read("announcer", "currentClip"), c.line);
    }
}

TEST_F(ResultsScreenTest, TheResultsActOnceARoundSkipStagesWithoutTextsAndStillKeepTheBest)
{
    Play(3);
    Pose("TallPhone");
    Round(3, 1, 4);
    Call("results", "ShowResults");
    Call("results", "ShowResults");
    // One miss percentage and one shot count, with the floating-point share of the misses.
    EXPECT_EQ(PluginCalls(), "_flurryLogEventWithParameters(Round Misses C,{\"Miss Percentage\":\"66.67\"},0) "
                             "_gameCenterReportScore(318234,0,leaderboard.results.phone) "
                             "_flurryLogEventWithParameters(Round Shots C,{\"Shots\":\"4\"},0)");
    EXPECT_EQ(Stage("Best"), "318234");
    // Two stage texts for three stages: the third stage is not shown.
    const std::string texts = Stage("ResultTexts");
    EXPECT_EQ(texts.substr(texts.rfind('|') - 3), "0/0|0/0");
}

TEST_F(ResultsScreenTest, TwitterSignsInOnItsOwnScreenAndOnlyAPostThatWentOutIsShared)
{
    Play();
    Pose("TallPhone");
    Write("social", "shareText", "play.example/c");
    Round(2, 2, 2);
    Call("results", "ShowResults");
    PluginCalls();
    // Two presses start one share, by the service's sign-in screen.
    Call("results", "OnTwitterButton");
    Call("results", "OnTwitterButton");
    EXPECT_EQ(PluginCalls(), "_twitterIsLoggedIn() _twitterShowOauthLoginDialog()");
    const std::string post =
        "_twitterPostStatusUpdate(I scored 1000000 points in the balloon stages! play.example/c #phone)";
    EXPECT_EQ(Answer("TwitterManager", "twitterLoginSucceeded"), post);
    // The post fails: no alert, nothing counted, and the button works again.
    EXPECT_EQ(Answer("TwitterManager", "twitterPostDidFail", "over capacity"), "");
    EXPECT_EQ(Read("results", "twitterBusy"), "False");
    Call("results", "OnTwitterButton");
    PluginCalls();
    EXPECT_EQ(Answer("TwitterManager", "twitterLoginSucceeded"), post);
    EXPECT_EQ(Answer("TwitterManager", "twitterPostSucceeded"),
              "_sundrioShowAlertWithTitleMessageAndButtons(Shared,Your score is on its way.,[\"OK\"]) "
              "_flurryLogEvent(Shared on Twitter,0)");
    // Answers to a share nobody started here do nothing.
    EXPECT_EQ(Answer("TwitterManager", "twitterLoginSucceeded"), "");
    EXPECT_EQ(Answer("TwitterManager", "twitterPostSucceeded"), "");
}

TEST_F(ResultsScreenTest, FacebookPostsByItsComposerAndCountsOnlyAPost)
{
    Play();
    Pose("Tablet");
    Write("social", "shareText", "play.example/c");
    Round(2, 1, 1);
    Call("results", "ShowResults");
    PluginCalls();
    Call("results", "OnFacebookButton");
    Call("results", "OnFacebookButton");
    EXPECT_EQ(PluginCalls(), "_facebookIsLoggedIn() _facebookLoginWithRequestedPermissions()");
    // The binding reads the new session's token for itself first.
    const std::string composer = "_facebookGetFacebookAccessToken() _facebookShowFacebookComposer(I scored 525000 "
                                 "points in the balloon stages on my tablet! play.example/c #tablet,,)";
    EXPECT_EQ(Answer("FacebookManager", "facebookLoginSucceeded"), composer);
    // Cancelled in the composer: nothing counted; a failed sign-in ends a share too.
    EXPECT_EQ(Answer("FacebookManager", "facebookComposerCompleted", "0"), "");
    Call("results", "OnFacebookButton");
    PluginCalls();
    EXPECT_EQ(Answer("FacebookManager", "facebookLoginDidFail", "denied"), "");
    EXPECT_EQ(Read("results", "facebookBusy"), "False");
    Call("results", "OnFacebookButton");
    PluginCalls();
    EXPECT_EQ(Answer("FacebookManager", "facebookLoginSucceeded"), composer);
    EXPECT_EQ(Answer("FacebookManager", "facebookComposerCompleted", "1"), "_flurryLogEvent(Shared on Facebook,0)");
    // A share cut short by leaving the application can start again on return.
    Call("results", "OnFacebookButton");
    Call("results", "OnTwitterButton");
    Call("results", "OnApplicationPause", "false");
    EXPECT_EQ(Read("results", "facebookBusy,twitterBusy"), "False False");
}

TEST_F(ResultsScreenTest, ADeviceOfNeitherFamilySharesNothingAndAPostIsCutAt140)
{
    Play();
    Pose("OtherPlayer");
    Round(2, 2, 2);
    Call("results", "ShowResults");
    Call("results", "OnTwitterButton");
    PluginCalls();
    EXPECT_EQ(Answer("TwitterManager", "twitterLoginSucceeded"), "");
    EXPECT_EQ(Read("results", "twitterBusy"), "False");
    Call("results", "OnFacebookButton");
    PluginCalls();
    EXPECT_EQ(Answer("FacebookManager", "facebookLoginSucceeded"), "_facebookGetFacebookAccessToken()");
    EXPECT_EQ(Read("results", "facebookBusy"), "False");
    // A long link text: the status stops at 140 characters.
    Pose("TallPhone");
    Write("social", "shareText", std::string(200, 'x'));
    const std::string status = Call("results", "ShareStatus");
    EXPECT_EQ(status.size(), 140u);
    EXPECT_EQ(status.substr(0, 9), "I scored ");
}

TEST_F(ResultsScreenTest, AGameOfFlightsEndsOnTheResultsWithItsScoreCountsAndBest)
{
    CallStatic("StageScene", "AddPath", {Text("Path1_A_Out"), Text("-4,2,5;0,6,5;4,2,5")});
    StageEntry first, second;
    first.waitTime = 0.5f;
    first.flightTime = 1.0f;
    second.waitTime = 1.0f;
    second.flightTime = 1.0f;
    AddStages({StageFileXml({first, second}), StageFileXml({first})});
    BuildStage(kStageSettingsOn | kFull);
    Frames(1);
    ASSERT_GT(FramesUntilState("2", 5.0), 0);
    Pose("TallPhone");
    // One flick; its object reaches the first target in flight.
    Finger(1, 0, 320.0f, 200.0f);
    Frames(1);
    Finger(1, 3, 320.0f, 308.0f);
    ASSERT_GT(FramesUntil("controller", "currentTarget", "Stage1_target2", 1.0), 0);
    Frames(4);
    int stage = 1, index = 0;
    CallStatic("StageScene", "Enter", {&stage, &index, Text("p1")});
    EXPECT_EQ(Read("controller", "hits,shots"), "1 1");
    // The second target and the next stage's fly their paths unhit.
    ASSERT_GT(FramesUntilState("4", 12.0), 0);
    PluginCalls();
    EXPECT_EQ(Seconds(3.5), "");
    EXPECT_EQ(Read("results", "resultsShown,score"), "True 366666");
    EXPECT_EQ(Stage("ResultTexts"), "366666|Best: 366666|1|2|1|33.33|100|1/1|0/1");
    EXPECT_EQ(Stage("Best"), "366666");
    EXPECT_EQ(SceneLog().Count("Round over: score 366666, 1 hits, 2 misses, 1 shots, best 366666"), 1);
    EXPECT_EQ(PluginCalls(), "_flurryLogEventWithParameters(Round Misses C,{\"Miss Percentage\":\"66.67\"},0) "
                             "_gameCenterReportScore(366666,0,leaderboard.results.phone) "
                             "_flurryLogEventWithParameters(Round Shots C,{\"Shots\":\"1\"},0)");
}
