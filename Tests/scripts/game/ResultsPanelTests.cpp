// The first set's results panel: the best score, the achievements' marks,
// the lifetime totals and what Game Center is told of them, once a round;
// the buttons the network and the edition leave; and the sharing, which
// counts only what the services report posted.

#include <sstream>
#include <string>

#include "Platform/Plugins/PluginHub.h"
#include "Platform/Reachability.h"
#include "Tests/scripts/game/CatcherSceneSupport.h"

// Plants a round's numbers through static probes, runs ShowResults and compares the plugin calls,
// stored preferences, texts and voice line that follow. Reading the call log empties it, so when a
// test reads it decides which step's calls it sees. Sharing moves in stages: a button press starts
// a sign-in, and Answer plays the service's reply that carries it on. Tables needing a fresh scene
// end a case with TearDown and SetUp, which leaves a live fixture for the framework's own
// TearDown. The second set's fixture below derives from this one and reuses its helpers.
class ResultsPanelTest : public CatcherSceneTest
{
protected:
    void TearDown() override
    {
        // The network flags and the canned composer answer are set on the platform layer, not on
        // the scene, so they are put back here. Otherwise an offline case would leave the next one
        // offline, and the Facebook test's "1" would give later tests a composer.
        Platform::SetReachabilityFlagsForZeroAddress(Platform::kReachabilityReachable);
        Platform::SetPluginResult("_facebookCanUserUseFacebookComposer", std::nullopt);
        CatcherSceneTest::TearDown();
    }

    // The defaults describe a round with no hits by kind, no special count and no bonus seconds,
    // so a test that leaves them out adds nothing to those totals. Numbers are handed over by
    // address and strings through Text.
    void Round(int score, int level, float hits, float accuracy, const char* counts = "0,0,0,0,0,0,0",
               int special = 0, int bonusSeconds = 0)
    {
        CallStatic("ResultsProbe", "Round",
                   {&score, &level, &hits, &accuracy, Text(counts), &special, &bonusSeconds});
    }
    // The results of the round posed; the Game Center calls they made.
    std::string Show()
    {
        // Empties the log of whatever building, play or an earlier step called, so the returned
        // text holds nothing but what ShowResults did. An empty result therefore means that the
        // panel made no call at all.
        PluginCalls();
        Call("resultsPanel", "ShowResults");
        return PluginCalls();
    }
    static std::string Prefs() { return Probe("ResultsProbe", "Prefs"); }
    static std::string Texts() { return Probe("ResultsProbe", "Texts"); }
    // Stores the best before the round is shown, with a level of its own, so a test can see
    // whether the panel replaced the pair or left it.
    void StoreBest(int best, int level) { CallStatic("ResultsProbe", "StoreBest", {&best, &level}); }
    void StoreTotal(const char* key, float total) { CallStatic("ResultsProbe", "StoreTotal", {Text(key), &total}); }
    // The device class decides the family: "RetinaTablet" gives the tablet identifiers, "Unknown"
    // gives neither family, and a test that never calls this gets the phone ones.
    void Pose(const char* deviceClass)
    {
        CallStatic("GameProbe", "PoseModel", {Text("Other")});
        CallStatic("GameProbe", "PoseClass", {Text(deviceClass)});
    }
    // Plays a service's reply by the names of its manager and event. The share flows wait for
    // these replies, so without one a share stays at the step it has reached.
    static void Answer(const char* manager, const char* method, const char* text = "")
    {
        CallStatic("ResultsProbe", "Answer", {Text(manager), Text(method), Text(text)});
    }
    // The calls that name the word, space-separated.
    static std::string Naming(const std::string& calls, const char* word)
    {
        // Extraction splits at white space, so a call with spaces in its arguments falls into
        // pieces and just the pieces holding the word come back: "_flurryLogEvent(Signed up,0)"
        // searched for "flurry" would give "_flurryLogEvent(Signed".
        std::istringstream in(calls);
        std::string call, found;
        while (in >> call)
        {
            // The match is case-sensitive and looks at the arguments too: "bestscore" finds a
            // leaderboard identifier, but not the "Score" in the name of the reporting call.
            if (call.find(word) != std::string::npos)
                found += (found.empty() ? "" : " ") + call;
        }
        return found;
    }
};

TEST_F(ResultsPanelTest, OnlyAFirstOrNewBestIsStoredReportedAndCheeredAndAnEqualScoreIsNone)
{
    struct Case
    {
        int stored;  // < 0: no best yet
        const char* best;
        const char* prefs;
        bool reported;
        const char* line;
    };
    // The round is always 1000 points at level 3, stored bests have level 2. A first best is
    // stored and reported but gets the ordinary line; beating 999 gets "newBest". On a tie
    // BestLevel stays 2, which shows that nothing was rewritten.
    const Case cases[] = {
        {-1, "Best: 1000", "BestScore=1000 BestLevel=3", true, "result1"},
        {999, "Best: 1000", "BestScore=1000 BestLevel=3", true, "newBest"},
        {1000, "Best: 1000", "BestScore=1000 BestLevel=2", false, "result1"},
        {1001, "Best: 1001", "BestScore=1001 BestLevel=2", false, "result1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        BuildCatchersAndPlay();
        CallStatic("ResultsProbe", "ResultLines");
        // Silences the voice beforehand, so the line found playing at the end of the case was
        // started by the results.
        Scene("StopAudio", "voice");
        // A negative value skips the store, so the panel meets a missing preference rather than a
        // best of zero.
        if (c.stored >= 0)
            StoreBest(c.stored, 2);
        Round(1000, 3, 10.0f, 50.0f);
        const std::string calls = Show();
        // The search starts at index 5 to pass the bar that ends "1000|", so the cut falls at the
        // next bar and keeps the score and the best. This relies on the score having four digits.
        EXPECT_EQ(Texts().substr(0, Texts().find("|", 5)), std::string("1000|") + c.best);
        EXPECT_EQ(Prefs().substr(0, Prefs().find(" Total")), c.prefs);
        EXPECT_EQ(Naming(calls, "bestscore"), c.reported ? "_gameCenterReportScore(1000,0,leaderboard.bestscore.phone)" : "");
        EXPECT_EQ(Naming(calls, "hitsperround"), "_gameCenterReportScore(10,0,leaderboard.hitsperround.phone)")
            << "every round";
        EXPECT_EQ(Scene("Voice"), std::string(c.line) + " talking playing " + c.line);
        // Stored bests and the voice must not carry over into the next case, so the whole fixture
        // is rebuilt.
        TearDown();
        SetUp();
    }
}

TEST_F(ResultsPanelTest, TheScoreAndSharpshooterAchievementsStartAtTheirMarks)
{
    struct Case
    {
        int score;
        float hits;
        float accuracy;
        const char* achieved;
    };
    // Both marks are inclusive: 250000 points earn the score achievement and 249999 do not.
    // Sharpshooter needs 50 hits and 80 percent together, so 50 hits at 79.9 and 49 hits at 100
    // both earn nothing.
    const Case cases[] = {
        {250000, 10.0f, 50.0f, "_gameCenterReportAchievement(score250000.phone,100)"},
        {249999, 10.0f, 50.0f, ""},
        {1000, 50.0f, 79.9f, ""},
        {1000, 50.0f, 80.0f, "_gameCenterReportAchievement(sharpshooter.phone,100)"},
        {1000, 49.0f, 100.0f, ""},
    };
    BuildCatchersAndPlay();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.score) + " " + std::to_string(c.hits) + " " + std::to_string(c.accuracy));
        // The panel acts once until this flag is cleared. Clearing it by hand lets one scene serve
        // the whole table, since stored bests and totals have no bearing on these two
        // achievements.
        Write("resultsPanel", "shown", "false");
        Round(c.score, 1, c.hits, c.accuracy);
        const std::string calls = Show();
        // The two results are joined without a space, which works because no case here expects
        // both achievements.
        EXPECT_EQ(Naming(calls, "score250000") + Naming(calls, "sharpshooter"), c.achieved);
    }
}

TEST_F(ResultsPanelTest, TheFirstRoundCreatesEveryTotalTheNextAddsToThemAndARoundShowsOnce)
{
    BuildCatchersAndPlay();
    // The counts are chosen to give different steps toward the goals. 30 hits are 1 percent, so
    // that goal is 3000; 2 specials give 0.5, 5 bonus seconds give 2, and 7 of the second kind
    // give 2.002, or 0.286 apiece.
    Round(5000, 3, 30.0f, 75.5f, "4,7,3,5,3,2,1", 2, 5);
    // Each total's achievement is told the total, a percent of its goal.
    EXPECT_EQ(Show(),
              "_gameCenterReportScore(5000,0,leaderboard.bestscore.phone) "
              "_gameCenterReportScore(30,0,leaderboard.hitsperround.phone) "
              "_gameCenterReportAchievement(totalhits.phone,1) "
              "_gameCenterReportScore(30,0,leaderboard.totalhits.phone) "
              "_gameCenterReportAchievement(special.phone,0.5) "
              "_gameCenterReportAchievement(kind1.phone,1) "
              "_gameCenterReportAchievement(bonusseconds.phone,2) "
              "_gameCenterReportAchievement(kind2.phone,2.002) "
              "_gameCenterReportAchievement(kind3.phone,0.999) "
              "_gameCenterReportAchievement(kind4.phone,2) "
              "_gameCenterReportAchievement(kind5.phone,2.001) "
              "_gameCenterReportAchievement(kind6.phone,2) "
              "_gameCenterReportAchievement(kind7.phone,2)");
    // TotalHits is kept as a plain count, 30, and turned into a percent when reported. The other
    // totals are kept as percents already, so their stored values equal the reported ones.
    EXPECT_EQ(Prefs(), "BestScore=5000 BestLevel=3 TotalHits=30 TotalSpecial=0.5 TotalKind1=1 TotalBonusSeconds=2 "
                       "TotalKind2=2.002 TotalKind3=0.999 TotalKind4=2 TotalKind5=2.001 TotalKind6=2 TotalKind7=2");
    EXPECT_EQ(Texts(), "5000|Best: 5000|4,7,3,5,3,2,1|75.5%|30|Level 3|");
    // The round's end may come twice; its numbers count once.
    EXPECT_EQ(Show(), "");
    EXPECT_EQ(Prefs().substr(0, 30), "BestScore=5000 BestLevel=3 Tot");
    // Had the second showing counted again, this would read 60.
    EXPECT_NE(Prefs().find("TotalHits=30 "), std::string::npos);

    // The next round: a lower score, the same counts.
    Call("resultsPanel", "OnRoundReset");
    // OnRoundReset has reopened the panel, so the same counts are added once more. The lower score
    // and level leave the stored best alone, although the text shows the new round's own level 2.
    Round(4000, 2, 30.0f, 75.5f, "4,7,3,5,3,2,1", 2, 5);
    const std::string calls = Show();
    EXPECT_EQ(Naming(calls, "bestscore"), "");
    EXPECT_EQ(Naming(calls, "hitsperround"), "_gameCenterReportScore(30,0,leaderboard.hitsperround.phone)");
    // 30 + 30 = 60 hits, and 60 of 3000 is 2 percent; the leaderboard gets the count and the
    // achievement the percent.
    EXPECT_EQ(Naming(calls, "totalhits"),
              "_gameCenterReportAchievement(totalhits.phone,2) _gameCenterReportScore(60,0,leaderboard.totalhits.phone)");
    EXPECT_EQ(Naming(calls, "kind7"), "_gameCenterReportAchievement(kind7.phone,4)");
    EXPECT_EQ(Prefs(), "BestScore=5000 BestLevel=3 TotalHits=60 TotalSpecial=1 TotalKind1=2 TotalBonusSeconds=4 "
                       "TotalKind2=4.004 TotalKind3=1.998 TotalKind4=4 TotalKind5=4.002 TotalKind6=4 TotalKind7=4");
    EXPECT_EQ(Texts(), "4000|Best: 5000|4,7,3,5,3,2,1|75.5%|30|Level 2|");
}

TEST_F(ResultsPanelTest, APercentReportedStopsAtAHundredThoughTheTotalGoesOn)
{
    BuildCatchersAndPlay();
    // Both totals start just below their goals. 2990 + 20 = 3010 hits would be 100.3 percent, and
    // one hit of the seventh kind adds 2 to 99, making 101. The reports stop at 100 while the
    // stored values keep the excess.
    StoreTotal("TotalHits", 2990.0f);
    StoreTotal("TotalKind7", 99.0f);
    Round(100, 1, 20.0f, 50.0f, "0,0,0,0,0,0,1");
    const std::string calls = Show();
    EXPECT_EQ(Naming(calls, "totalhits"),
              "_gameCenterReportAchievement(totalhits.phone,100) _gameCenterReportScore(3010,0,leaderboard.totalhits.phone)");
    EXPECT_EQ(Naming(calls, "kind7"), "_gameCenterReportAchievement(kind7.phone,100)");
    // The trailing space closes the number, so 30105 would not pass. The seventh kind comes last
    // in the list and has no space after it.
    EXPECT_NE(Prefs().find("TotalHits=3010 "), std::string::npos) << Prefs();
    EXPECT_NE(Prefs().find("TotalKind7=101"), std::string::npos) << Prefs();
}

TEST_F(ResultsPanelTest, EachFamilyReportsToItsOwnIdentifiersAndADeviceOfNeitherOnlyKeepsItsPreferences)
{
    BuildCatchersAndPlay();
    Pose("RetinaTablet");
    Round(250000, 1, 50.0f, 80.0f, "0,0,0,0,0,0,0");
    const std::string tablet = Show();
    EXPECT_EQ(Naming(tablet, "phone"), "");
    EXPECT_EQ(Naming(tablet, "score250000"), "_gameCenterReportAchievement(score250000.tablet,100)");
    EXPECT_EQ(Naming(tablet, "bestscore"), "_gameCenterReportScore(250000,0,leaderboard.bestscore.tablet)");

    Pose("Unknown");
    Write("resultsPanel", "shown", "false");
    // 260000 beats the best stored by the tablet round, so the preferences must change even though
    // no call is made.
    Round(260000, 2, 50.0f, 80.0f);
    EXPECT_EQ(Show(), "");
    EXPECT_EQ(Prefs().substr(0, 30), "BestScore=260000 BestLevel=2 T");
}

TEST_F(ResultsPanelTest, TheNetworkAndTheEditionLeaveTheirButtons)
{
    struct Case
    {
        bool adEdition;
        bool online;
        bool signedIn;
        // social leaderboard groupA..E
        const char* shown;
        const char* status;
    };
    // Signing in matters to the leaderboard button alone, and that button also needs the network
    // and the edition without ads. The social group follows the network. The edition picks groupB,
    // or groupD and groupE in its place, online or not.
    const Case cases[] = {
        {false, true, true, "on on off on off off off", ""},
        {false, true, false, "on off off on off off off", ""},
        {false, false, true, "off off off on off off off", "Connect to the internet to share your score"},
        {true, true, true, "on off off off off on on", ""},
        {true, false, false, "off off off off off on on", "Connect to the internet to share your score"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.adEdition ? "ad " : "") + (c.online ? "online " : "offline ") +
                     (c.signedIn ? "signed in" : ""));
        BuildCatchersAndPlay(0, kSettingsOn | (c.adEdition ? kAdEdition : 0));
        // Hidden beforehand, so that an "on" for the leaderboard can come only from the panel
        // showing it.
        CallStatic("ResultsProbe", "Hide", {Text("leaderboard")});
        // A copy, because the case is const and the call takes the address of a plain variable.
        bool signedIn = c.signedIn;
        CallStatic("ResultsProbe", "SignedIn", {&signedIn});
        Platform::SetReachabilityFlagsForZeroAddress(c.online ? Platform::kReachabilityReachable : 0u);
        Round(100, 1, 1.0f, 50.0f);
        Show();
        EXPECT_EQ(Catchers("Shown", "social,leaderboard,groupA,groupB,groupC,groupD,groupE"), c.shown);
        const std::string texts = Texts();
        // The status is the last field, so the text after the final bar is compared; it is empty
        // while online.
        EXPECT_EQ(texts.substr(texts.rfind('|') + 1), c.status);
        TearDown();
        SetUp();
    }
}

TEST_F(ResultsPanelTest, TwitterSignsInOnItsOwnScreenAndOnlyAMadePostCountsAsShared)
{
    BuildCatchersAndPlay();
    bool signedIn = true;
    CallStatic("ResultsProbe", "SignedIn", {&signedIn});
    Round(1234, 1, 1.0f, 50.0f);
    Show();
    const std::string post = "_twitterPostStatusUpdate(I scored 1234 points on my phone! #share #phone)";
    // Signed out: the service's sign-in screen, no prompt of the game's; a
    // second tap while it is open does nothing.
    Call("resultsPanel", "ShareOnTwitter");
    Call("resultsPanel", "ShareOnTwitter");
    // One pair of calls for two taps: the first tap marks the share busy, and the second returns
    // before it asks the service anything.
    EXPECT_EQ(PluginCalls(), "_twitterIsLoggedIn() _twitterShowOauthLoginDialog()");
    Answer("TwitterManager", "twitterLoginSucceeded");
    EXPECT_EQ(PluginCalls(), post);
    // A failed post is no share, and frees the button.
    Answer("TwitterManager", "twitterPostDidFail", "User is not logged in");
    EXPECT_EQ(PluginCalls(), "");
    Call("resultsPanel", "ShareOnTwitter");
    // Asking for the sign-in again shows that the failure cleared the busy mark; a share still
    // pending would have made this tap silent.
    EXPECT_EQ(PluginCalls(), "_twitterIsLoggedIn() _twitterShowOauthLoginDialog()");
    Answer("TwitterManager", "twitterLoginSucceeded");
    EXPECT_EQ(PluginCalls(), post);
    // Shared once the service says the post is made.
    Answer("TwitterManager", "twitterPostSucceeded");
    EXPECT_EQ(PluginCalls(), "_sundrioShowAlertWithTitleMessageAndButtons(Shared,Your score is on its way.,[\"OK\"]) "
                             "_flurryLogEvent(Shared on Twitter,0)");
    // Another's post is not this panel's to count.
    Answer("TwitterManager", "twitterPostSucceeded");
    // The first success ended the share, so a further one finds nothing pending and brings neither
    // alert nor analytics.
    EXPECT_EQ(PluginCalls(), "");
    // A device of neither family has nothing to post.
    Pose("Unknown");
    Call("resultsPanel", "ShareOnTwitter");
    Answer("TwitterManager", "twitterLoginSucceeded");
    // The family is looked at after the sign-in, so the dialog still opens and the flow stops
    // where the post would have been made. The busy mark must be cleared on that path too, or the
    // button would stay dead.
    EXPECT_EQ(PluginCalls(), "_twitterIsLoggedIn() _twitterShowOauthLoginDialog()");
    EXPECT_EQ(Read("resultsPanel", "twitterBusy"), "False");
}

TEST_F(ResultsPanelTest, FacebookCountsOnlyAPostItsComposerReportsAndASignInAlonePostsNothing)
{
    BuildCatchersAndPlay();
    Round(1234, 1, 1.0f, 50.0f);
    Show();
    // Signed out: its sign-in; signed in, without a composer: nothing.
    Call("resultsPanel", "ShareOnFacebook");
    const std::string login = PluginCalls();
    // Searching backwards from position 0 tests for a prefix, so the rest of the login call's name
    // and its arguments are left open.
    EXPECT_EQ(login.rfind("_facebookIsLoggedIn() _facebookLogin", 0), 0u) << login;
    Answer("FacebookManager", "facebookLoginSucceeded");
    // The sign-in's success asks whether a composer can be used. With no answer set it cannot, so
    // the share ends there and the button is freed.
    EXPECT_EQ(Naming(PluginCalls(), "Composer"), "_facebookCanUserUseFacebookComposer()");
    EXPECT_EQ(Read("resultsPanel", "facebookBusy"), "False");
    // With a composer: shared only when it reports a post.
    Platform::SetPluginResult("_facebookCanUserUseFacebookComposer", "1");
    // The composer reports "0" for closing without a post and "1" for a post. The "0" round also
    // proves that the button is released, since the "1" round has to start a new share from it.
    for (const char* posted : {"0", "1"})
    {
        SCOPED_TRACE(posted);
        Call("resultsPanel", "ShareOnFacebook");
        Answer("FacebookManager", "facebookLoginSucceeded");
        const std::string composer = PluginCalls();
        EXPECT_NE(composer.find("_facebookShowFacebookComposer(I scored 1234 points on my phone! "), std::string::npos)
            << composer;
        Answer("FacebookManager", "facebookComposerCompleted", posted);
        EXPECT_EQ(PluginCalls(), std::string(posted) == "1" ? "_flurryLogEvent(Shared on Facebook,0)" : "");
    }
    // A device of neither family has nothing to compose.
    Pose("Unknown");
    Call("resultsPanel", "ShareOnFacebook");
    Answer("FacebookManager", "facebookLoginSucceeded");
    // Not even the question whether a composer can be used is asked, although the canned "1" is
    // still in place.
    EXPECT_EQ(Naming(PluginCalls(), "Composer"), "");
    EXPECT_EQ(Read("resultsPanel", "facebookBusy"), "False");
}

// The second set's results screen on the second scene.
class ResultsScreenBTest : public ResultsPanelTest
{
protected:
    void SetUp() override
    {
        // Set ahead of the base SetUp, so the choice is in place before anything is built. The
        // tables call SetUp again between cases, which repeats it.
        catcherSet = PlaySetId::Second;
        ResultsPanelTest::SetUp();
    }
    void RoundB(int score, float hits = 4.0f, float accuracy = 40.0f, const char* counts = "1,2,3,4,5,6,7")
    {
        CallStatic("ResultsProbe", "RoundB", {&score, &hits, &accuracy, Text(counts)});
    }
    // Plays Game Center's answer to the request for the player's standing; a negative value means
    // the player has no entry.
    void Standing(int value) { CallStatic("CatcherScene", "Standing", {&value}); }
};

TEST_F(ResultsScreenBTest, OnlyAFirstOrAHigherScoreIsStoredAndTheLineSaysWhich)
{
    struct Case
    {
        int stored;  // < 0: no best yet
        int score;
        const char* best;
        const char* kept;
        const char* line;
    };
    // A tie keeps the ordinary line, and so does a first best, though it is stored. One point
    // more, 501 over 500, is enough for "newBest".
    const Case cases[] = {
        {-1, 500, "Best: 500", "500", "result"},
        {500, 500, "Best: 500", "500", "result"},
        {500, 501, "Best: 501", "501", "newBest"},
        {900, 501, "Best: 900", "900", "result"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.stored) + " " + std::to_string(c.score));
        BuildCatchersAndPlay();
        Scene("StopAudio", "voice");
        Frames(1);
        if (c.stored >= 0)
        {
            int stored = c.stored;
            CallStatic("ResultsProbe", "StoreBestB", {&stored});
        }
        RoundB(c.score);
        Show();
        const std::string texts = Probe("ResultsProbe", "TextsB");
        EXPECT_EQ(texts, std::to_string(c.score) + "|" + c.best + "|1,2,3,4,5,6,7|40%|4|");
        EXPECT_EQ(Probe("ResultsProbe", "BestB"), c.kept);
        const std::string voice = Scene("Voice");
        // Compares the start of the voice's description alone. "result" and "newBest" share no
        // beginning, so a wrong line cannot pass.
        EXPECT_EQ(voice.rfind(c.line, 0), 0u) << voice;
        TearDown();
        SetUp();
    }
}

TEST_F(ResultsScreenBTest, TheStandingWithTheRoundAddedIsSubmittedOnceAndAMillionEarnsTheMilestone)
{
    struct Case
    {
        int standing;  // < 0: no entry
        int score;
        const char* calls;
    };
    // The sum decides: 999000 + 1000 reaches the million and earns the achievement before the
    // score is sent, while 999000 + 999 = 999999 sends the score alone. No entry counts as zero,
    // so 700 is sent as it is.
    const Case cases[] = {
        {999000, 1000,
         "_gameCenterReportAchievement(achievement.secondset.million.phone,100) "
         "_gameCenterReportScore(1000000,0,leaderboard.secondset.phone)"},
        {999000, 999, "_gameCenterReportScore(999999,0,leaderboard.secondset.phone)"},
        {-1, 700, "_gameCenterReportScore(700,0,leaderboard.secondset.phone)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.standing) + " + " + std::to_string(c.score));
        BuildCatchersAndPlay();
        RoundB(c.score);
        const std::string asked = Show();
        // Showing the results just asks for the standing. The total cannot be sent before the
        // answer comes, because the round has to be added to it.
        EXPECT_EQ(Naming(asked, "Scores"),
                  "_gameCenterRetrieveScoresForPlayerIdAndLeaderboard(leaderboard.secondset.phone)");
        Standing(c.standing);
        EXPECT_EQ(PluginCalls(), c.calls);
        // A second showing and a stray answer add the round no more.
        EXPECT_EQ(Show(), "");
        Standing(c.standing);
        // The same standing answered again must not send the sum a second time; the first answer
        // used up the pending round.
        EXPECT_EQ(PluginCalls(), "");
        // The best kept on the device is the round's own score, not the sum sent to the
        // leaderboard.
        EXPECT_EQ(Probe("ResultsProbe", "BestB"), std::to_string(c.score));
        TearDown();
        SetUp();
    }
    // A device of neither family asks for no standing.
    BuildCatchersAndPlay();
    Pose("Unknown");
    RoundB(100);
    EXPECT_EQ(Naming(Show(), "Scores"), "");
    // An answer arriving without a request finds no round waiting to be added, so nothing is
    // submitted.
    Standing(5);
    EXPECT_EQ(PluginCalls(), "");
}

TEST_F(ResultsScreenBTest, TwitterSignsInOnItsOwnScreenAndFacebooksSignInIsOnlyCounted)
{
    BuildCatchersAndPlay();
    bool signedIn = true;
    CallStatic("ResultsProbe", "SignedIn", {&signedIn});
    RoundB(1234);
    Show();
    // No prompt of the game's asks for a password.
    Call("resultsPanel", "TweetButton");
    EXPECT_EQ(PluginCalls(), "_twitterIsLoggedIn() _twitterShowOauthLoginDialog()");
    Answer("TwitterManager", "twitterLoginSucceeded");
    EXPECT_EQ(PluginCalls(), "_twitterPostStatusUpdate(I scored 1234 points on my phone! #share #phone)");
    // Shared only once the service says so.
    Answer("TwitterManager", "twitterPostSucceeded");
    // The search returns the alert call only as far as its first space, which is why the expected
    // text ends at "Your".
    EXPECT_EQ(Naming(PluginCalls(), "Alert"), "_sundrioShowAlertWithTitleMessageAndButtons(Shared,Your");
    // Facebook: signed in, nothing is posted; the sign-in is counted.
    Call("resultsPanel", "FacebookButton");
    PluginCalls();
    Answer("FacebookManager", "facebookLoginSucceeded");
    const std::string signedInCalls = PluginCalls();
    // Unlike the first set's panel, a successful sign-in here leads to no composer; the flow ends
    // with the analytics event and frees the button.
    EXPECT_EQ(Naming(signedInCalls, "Composer"), "");
    EXPECT_EQ(Naming(signedInCalls, "flurry"), "_flurryLogEvent(Signed");
    EXPECT_EQ(Read("resultsPanel", "facebookBusy"), "False");
    // The log holds no credential.
    EXPECT_EQ(SceneLog().Count("password"), 0);
}

TEST_F(ResultsScreenBTest, OfflineTheOnlineObjectsGoAndTheModeFlagStillSetsItsObjects)
{
    BuildCatchersAndPlay();
    Platform::SetReachabilityFlagsForZeroAddress(0u);
    RoundB(100);
    Show();
    // With no network the social group and the leaderboard go, while groupB stays on, as for the
    // first set's edition without ads.
    EXPECT_EQ(Catchers("Shown", "social,leaderboard,groupA,groupB,groupC,groupD,groupE"), "off off off on off off off");
    const std::string texts = Probe("ResultsProbe", "TextsB");
    EXPECT_EQ(texts.substr(texts.rfind('|') + 1), "Connect to the internet to share your score");
}
