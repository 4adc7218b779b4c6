// The menu's services: the link prompt's steps and the modal state it holds
// (answered only while the menu's own prompt is up, one counted hold of the
// GUI input, closed after 10 s without an answer, the idle timer resumed only
// when the prompt paused it), the review prompt by device and edition, the
// achievements and the game service check, and the links: each handler's
// event and link, app links by whether an application can open them, and
// the check every link passes before it is opened.

#include "Tests/scripts/game/MenuSceneSupport.h"

#include "Platform/Plugins/PluginHub.h"
#include "Platform/Reachability.h"
#include "Platform/SharedApplication.h"

namespace
{
// Links 3, 4, 7 and 8 have no app link, so their handlers have only the web link to open. The
// others pair an app link with the web link of the same number, which is the fallback.
constexpr const char* kLinkSettings = "storeLink = https://games.example.com/store\n"
                                      "reviewLinkPhone = review-phone-1\n"
                                      "reviewLinkTablet = review-tablet-1\n"
                                      "appLinkSchemes = fbgame, twgame\n"
                                      "appLink1 = fbgame://page/1\n"
                                      "appLink2 = twgame://user/2\n"
                                      "appLink5 = fbgame://page/5\n"
                                      "appLink6 = twgame://user/6\n"
                                      "webLink1 = https://games.example.com/1\n"
                                      "webLink2 = https://games.example.com/2\n"
                                      "webLink3 = https://games.example.com/3\n"
                                      "webLink4 = https://games.example.com/4\n"
                                      "webLink5 = https://games.example.com/5\n"
                                      "webLink6 = https://games.example.com/6\n"
                                      "webLink7 = https://games.example.com/7\n"
                                      "webLink8 = https://games.example.com/8\n";

// Matched against the scene's log, so it has to follow the script's wording to the letter.
constexpr const char* kPromptTimeoutWarning = "MenuController: the link prompt has had no answer for 10 s; it is closed";
// The whole plug-in call with its arguments; Prompt searches for it as a substring to learn that
// the dialog is up.
constexpr const char* kPromptShown = "_sundrioShowAlertWithTitleMessageAndButtons(Get the Full Game,Open the store to "
                                     "get the full game?,[\"Get the Full Game\",\"Cancel\"])";

// Adds the link settings and an empty list of opened addresses to the menu scene. Calls() and
// Opened() both empty what they read, so each expectation covers only what happened since the last
// look.
class MenuServicesTest : public MenuSceneTest
{
protected:
    void SetUp() override
    {
        MenuSceneTest::SetUp();
        LoadSettings(kLinkSettings);
        Platform::ClearOpenedURLs();
    }
    void TearDown() override
    {
        // Withdraws the posed answer, which is held outside the fixture and would otherwise reach
        // the next test.
        Platform::SetPluginResult("_sundrioApplicationCanOpenUrl", std::nullopt);
        Platform::ClearOpenedURLs();
        MenuSceneTest::TearDown();
    }

    // The main menu of a return, its start-up calls taken.
    void Enter(int flags, float timeScale = 1.0f)
    {
        // kReturn is added to whatever the test asks for, so the menu comes up without the intro.
        // The 15 frames let its start-up finish, and its trace and calls are then dropped so that
        // a test starts from nothing.
        Build(kReturn | flags, timeScale);
        Until(0.5);
        DrainTrace();
        Calls();
    }

    static std::string Modal() { return Probe("FrontEndProbe", "Modal"); }
    static void Click(const char* title) { CallStatic("FrontEndProbe", "Click", {Text(title)}); }

    static std::string Opened()
    {
        std::string opened;
        for (const std::string& url : Platform::GetOpenedURLs())
            opened += (opened.empty() ? "" : " ") + url;
        // Emptied after reading, so a second look right after the first gives an empty string.
        Platform::ClearOpenedURLs();
        return opened;
    }

    // The input hold and the idle timer, without the curtain's fade.
    static std::string Held()
    {
        const std::string modal = Modal();
        // Cuts the first word: "curtain=on:0 blocked=False timer=True" becomes "blocked=False
        // timer=True". Tests use it where the curtain may still be fading.
        return modal.substr(modal.find(' ') + 1);
    }

    // The prompt asked for, and the frames until its dialog is up (half a
    // game second); shown is when it came.
    void Prompt()
    {
        // The assertion at the end leaves only this method, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        Call("ShowLinkPrompt");
        std::string calls = Calls();
        const double asked = Elapsed();
        // Steps one frame at a time so that shown is exact to a frame. The bound is in real time
        // while the dialog waits in game time: at scale 1 it comes after 0.5 s and at scale 2
        // after 0.25 s, but a scale below about 0.83 would run into the 0.6 s limit first.
        while (calls.find(kPromptShown) == std::string::npos && Elapsed() < asked + 0.6)
        {
            Frames(1);
            const std::string more = Calls();
            // Each look empties the record, so the pieces are joined here to compare the whole
            // sequence, order included.
            calls += more.empty() ? "" : " " + more;
        }
        shown = Elapsed();
        ASSERT_EQ(calls, std::string("_flurryLogEvent(Link Prompt,0) _sundrioShowActivityView() ") + kPromptShown);
    }
    double shown = 0.0;
};

TEST_F(MenuServicesTest, TheLinkPromptHoldsTheMenuAndEachOfItsAnswersClosesIt)
{
    Enter(kAdEdition);
    // The state every close is measured against: input free and the idle timer running, as the ad
    // edition has it.
    EXPECT_EQ(Modal(), "curtain=off:0 blocked=False timer=True");
    Call("ShowLinkPrompt");
    EXPECT_EQ(Calls(), "_flurryLogEvent(Link Prompt,0) _sundrioShowActivityView()");
    // Input and timer are held at once, before a frame has run; only the curtain's fade and the
    // dialog take time.
    EXPECT_EQ(Modal(), "curtain=on:0 blocked=True timer=False");
    // 0.45 s rounds up to 14 frames, or 0.467 s, just short of the half second. The 0.1 s below
    // adds three more, reaching 0.567 s.
    Until(Elapsed() + 0.45);
    EXPECT_EQ(Calls(), "") << "the dialog comes after half a second";
    Until(Elapsed() + 0.1);
    EXPECT_EQ(Calls(), kPromptShown);
    EXPECT_EQ(Modal(), "curtain=on:0.5 blocked=True timer=False");

    const struct
    {
        const char* button;
        const char* calls;
        const char* opened;
    } answers[] = {
        {"Get the Full Game", "_flurryLogEvent(Link Confirmed,0) _sundrioHideActivityView()",
         "https://games.example.com/store"},
        {"Cancel", "_sundrioHideActivityView()", ""},
        {"OK", "_sundrioHideActivityView()", ""},
    };
    for (const auto& answer : answers)
    {
        SCOPED_TRACE(answer.button);
        // The first answer goes to the prompt opened step by step above; the other rows open one
        // of their own.
        if (std::string(answer.button) != "Get the Full Game")
        {
            ASSERT_NO_FATAL_FAILURE(Prompt());
        }
        // Another dialog's button changes nothing.
        Click("Maybe Later");
        EXPECT_EQ(Calls(), "");
        Click(answer.button);
        EXPECT_EQ(Calls(), answer.calls);
        EXPECT_EQ(Opened(), answer.opened);
        // 17 frames, enough for the curtain to fade out again. It ends as "on:0" and not as the
        // "off:0" of the start: its fade is back at zero, but it stays switched on.
        Until(Elapsed() + 0.55);
        EXPECT_EQ(Modal(), "curtain=on:0 blocked=False timer=True");
        // Answered once: the same button again does nothing.
        Click(answer.button);
        EXPECT_EQ(Calls(), "");
        EXPECT_EQ(Opened(), "");
    }
}

TEST_F(MenuServicesTest, TheModalCountsOnlyItsOwnPromptAndIsHeldAndGivenBackOnce)
{
    Enter(kAdEdition);
    // Nothing open: closing does nothing, and no alert counts.
    Call("DismissModal");
    // With no prompt open, this button title belongs to no dialog of the menu and must not reach
    // the plug-in.
    Click("Cancel");
    EXPECT_EQ(Calls(), "");

    // An answer before the dialog is up is another dialog's; a second prompt does nothing.
    Call("ShowLinkPrompt");
    Calls();
    // Had this answer counted, the dialog would not appear below. The single kPromptShown there
    // also shows that the second request neither queued another dialog nor logged a second event.
    Click("Cancel");
    Call("ShowLinkPrompt");
    EXPECT_EQ(Calls(), "");
    Until(Elapsed() + 0.55);
    EXPECT_EQ(Calls(), kPromptShown);

    // The GUI input is one counted hold: a slide's own hold outlasts the prompt.
    CallStatic("FrontEndProbe", "BlockInput");
    // Two holds are in place here, the prompt's and the one from BlockInput. The first dismissal
    // gives back one. The second must give back nothing, or the count would reach zero and Held
    // would read blocked=False while the other hold still stands.
    Call("DismissModal");
    EXPECT_EQ(Calls(), "_sundrioHideActivityView()");
    Call("DismissModal");
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(Held(), "blocked=True timer=True");
    CallStatic("FrontEndProbe", "UnblockInput");
    EXPECT_EQ(Held(), "blocked=False timer=True");

    // A timer the prompt did not pause is not started by its close.
    MonoBoolean start = false;
    // Leaves the idle timer set up but not running, so the prompt finds nothing to pause and its
    // close has nothing to resume.
    CallStatic("FrontEndProbe", "SetupIdleTimer", {&start});
    ASSERT_NO_FATAL_FAILURE(Prompt());
    Click("Cancel");
    Calls();
    EXPECT_EQ(Held(), "blocked=False timer=False");
}

TEST_F(MenuServicesTest, APromptWithoutAnAnswerForTenRunningSecondsIsClosedWithOneWarning)
{
    // The wait is the same at both scales, so the ten seconds are real ones: counted in game time,
    // scale 2 would close the prompt after five, well before the 9.9 s look.
    for (float scale : {1.0f, 2.0f})
    {
        for (int flags : {0, kAdEdition})
        {
            SCOPED_TRACE(std::to_string(scale) + (flags ? " ad" : " full"));
            CallStatic("MenuScene", "ClearPrefs");
            Enter(flags, scale);
            // The log runs on through all four rows, so each row compares with the count it
            // started from.
            const int warned = SceneLog().Count(kPromptTimeoutWarning);
            ASSERT_NO_FATAL_FAILURE(Prompt());
            // 9.9 s and 10.1 s are 297 and 303 frames after the dialog, three on either side of
            // the limit.
            Until(shown + 9.9);
            EXPECT_EQ(Calls(), "");
            EXPECT_EQ(SceneLog().Count(kPromptTimeoutWarning), warned);
            Until(shown + 10.1);
            EXPECT_EQ(Calls(), "_sundrioHideActivityView()");
            EXPECT_EQ(SceneLog().Count(kPromptTimeoutWarning), warned + 1);
            // The full edition's idle timer was never set up: nothing starts it.
            EXPECT_EQ(Held(), std::string("blocked=False timer=") + (flags ? "True" : "False"));
            // An answer after the time-out opens nothing. Running on to 25 s leaves room for
            // another full ten-second wait, so a timer that kept going would show up as a second
            // warning.
            Click("Get the Full Game");
            Until(shown + 25.0);
            EXPECT_EQ(Calls(), "");
            EXPECT_EQ(Opened(), "");
            EXPECT_EQ(SceneLog().Count(kPromptTimeoutWarning), warned + 1);
            // Every row needs a scene of its own, since the edition is a flag of Build. LoadScene
            // then clears what DestroyScene leaves, except the objects kept across loads.
            CallStatic("MenuScene", "DestroyScene");
            LoadScene();
        }
    }
}

TEST_F(MenuServicesTest, TheReviewPromptIsArmedByDeviceAndEdition)
{
    // Only the phone's ad edition has its own title and identifier, ad-store-1, which is not among
    // the link settings above. A tablet asks the same in both editions, and a device of neither
    // family is not asked at all.
    const struct
    {
        const char* model;
        int width, height;
        const char* deviceClass;
        int flags;
        const char* call;
    } rows[] = {
        {"iPhone", 640, 960, nullptr, kAdEdition,
         "_sundrioAskForReview(2,1,Enjoying the free game?,Please take a moment to rate it.,ad-store-1)"},
        {"iPhone", 640, 960, nullptr, 0,
         "_sundrioAskForReview(2,1,Enjoying the game?,Please take a moment to rate it.,review-phone-1)"},
        {"iPad", 1024, 768, nullptr, kAdEdition,
         "_sundrioAskForReview(2,1,Enjoying the game?,Please take a moment to rate it.,review-tablet-1)"},
        {"iPad", 1024, 768, nullptr, 0,
         "_sundrioAskForReview(2,1,Enjoying the game?,Please take a moment to rate it.,review-tablet-1)"},
        {"Other", 1024, 768, "OtherPlayerA", 0, ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.model) + (row.flags ? " ad" : " full"));
        CallStatic("MenuScene", "ClearPrefs");
        // Device and settings have to be in place before Build, because the prompt has already
        // been armed when the first frame ends.
        Pose(8, row.width, row.height, row.model);
        // The class is posed after Pose, on top of the model it has just set.
        if (row.deviceClass)
            CallStatic("GameProbe", "PoseClass", {Text(row.deviceClass)});
        LoadSettings(kLinkSettings);
        Calls();
        Build(kReturn | row.flags);
        Frames(1);
        const std::string calls = Calls();
        // Picks the one call out of the start-up's others, from its name to the first closing
        // bracket; this works as long as no argument contains one. Without the call the result is
        // empty, which is what the last row expects.
        const size_t at = calls.find("_sundrioAskForReview(");
        EXPECT_EQ(at == std::string::npos ? "" : calls.substr(at, calls.find(')', at) + 1 - at), row.call);
        CallStatic("MenuScene", "DestroyScene");
        LoadScene();
    }
}

TEST_F(MenuServicesTest, AchievementsAndTheGameServiceCheck)
{
    Enter(0);
    Call("ShowAchievements");
    // The return path's check found the service; the player is not signed in.
    EXPECT_EQ(Calls(), "_flurryLogEvent(Achievements Opened,0) _gameCenterAuthenticateLocalPlayer()");
    // The same button now shows the achievements instead of signing in, and a second event follows
    // once they are shown.
    CallStatic("SocialProbe", "SignedIn");
    Call("ShowAchievements");
    EXPECT_EQ(Calls(), "_flurryLogEvent(Achievements Opened,0) _gameCenterShowAchievements() "
                       "_flurryLogEvent(Achievements shown,0)");

    // Offline nothing is checked and the button keeps its state.
    Platform::SetReachabilityFlagsForZeroAddress(0u);
    CallStatic("MenuScene", "BringIn", {Text("MainPanel")});
    MonoBoolean no = false;
    // Poses a signed-out player, for whom the check would make a call if the network were there.
    // The silence that follows is therefore due to the missing network alone.
    CallStatic("FrontEndProbe", "Helper", {&no, Text("")});
    Call("CheckGameCenter");
    EXPECT_EQ(Calls(), "");
    Platform::SetReachabilityFlagsForZeroAddress(Platform::kReachabilityReachable);
    Call("CheckGameCenter");
    // Searches for the one call instead of comparing the whole string, because the sign-in adds
    // others to it.
    EXPECT_NE(Calls().find("_gameCenterIsGameCenterAvailable()"), std::string::npos) << "not signed in: signs in";
    MonoBoolean yes = true;
    CallStatic("FrontEndProbe", "Helper", {&yes, Text("")});
    // For a player already signed in the check makes no call, yet the button still ends up active.
    Call("CheckGameCenter");
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(Scene("Active", "AchievementsButton"), "on");
}

TEST_F(MenuServicesTest, EachLinkHandlerLogsItsEventAndOpensItsAppOrWebLink)
{
    Enter(kAdEdition);
    // Handlers with an app link appear twice, once for each posed answer: "1" opens the app link
    // and "0" the web link of the same number. The calls column also fixes the order, with the
    // event logged before the question is asked.
    const struct
    {
        const char* handler;
        const char* canOpen; // the answer posed for app links
        const char* calls;
        const char* opened;
    } rows[] = {
        {"OpenLink1", "1", "_flurryLogEvent(Link 1,0) _sundrioApplicationCanOpenUrl(fbgame://page/1)",
         "fbgame://page/1"},
        {"OpenLink1", "0", "_flurryLogEvent(Link 1,0) _sundrioApplicationCanOpenUrl(fbgame://page/1)",
         "https://games.example.com/1"},
        {"OpenLink2", "1", "_flurryLogEvent(Link 2,0) _sundrioApplicationCanOpenUrl(twgame://user/2)",
         "twgame://user/2"},
        {"OpenLink2", "0", "_flurryLogEvent(Link 2,0) _sundrioApplicationCanOpenUrl(twgame://user/2)",
         "https://games.example.com/2"},
        {"OpenLink3", "1", "_flurryLogEvent(Link 3,0)", "https://games.example.com/3"},
        {"OpenLink4", "1", "_flurryLogEvent(Link 4,0)", "https://games.example.com/4"},
        {"OpenLink5", "1", "_flurryLogEvent(Link 5,0) _sundrioApplicationCanOpenUrl(fbgame://page/5)",
         "fbgame://page/5"},
        {"OpenLink5", "0", "_flurryLogEvent(Link 5,0) _sundrioApplicationCanOpenUrl(fbgame://page/5)",
         "https://games.example.com/5"},
        {"OpenLink6", "1", "_flurryLogEvent(Link 6,0) _sundrioApplicationCanOpenUrl(twgame://user/6)",
         "twgame://user/6"},
        {"OpenLink6", "0", "_flurryLogEvent(Link 6,0) _sundrioApplicationCanOpenUrl(twgame://user/6)",
         "https://games.example.com/6"},
        {"OpenLink7", "1", "_flurryLogEvent(Link 7,0)", "https://games.example.com/7"},
        {"OpenLink8", "1", "_flurryLogEvent(Link 8,0)", "https://games.example.com/8"},
        {"OpenLinkWithAchievement", "1", "_gameCenterReportAchievement(link.phone,100) _flurryLogEvent(Link 4,0)",
         "https://games.example.com/4"},
        // The store link's event follows it.
        {"OpenStoreLinkOnPhone", "1", "_flurryLogEvent(Store Link,0)", "https://games.example.com/store"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.handler) + " can open " + row.canOpen);
        // Posed for every row, even those without an app link, so the missing question in their
        // calls is the handler's own doing.
        Platform::SetPluginResult("_sundrioApplicationCanOpenUrl", std::string(row.canOpen));
        Call(row.handler);
        EXPECT_EQ(Calls(), row.calls);
        EXPECT_EQ(Opened(), row.opened);
    }

    // The store link is the ad edition's, on phones.
    Pose(8, 1024, 768, "iPad");
    LoadSettings(kLinkSettings);
    // Both handlers run before the calls are read. The expected text holds only the second one's,
    // which shows that the store link stayed silent on a tablet, while the achievement switched to
    // the tablet's identifier.
    Call("OpenStoreLinkOnPhone");
    Call("OpenLinkWithAchievement");
    EXPECT_EQ(Calls(), "_gameCenterReportAchievement(link.tablet,100) _flurryLogEvent(Link 4,0)");
    EXPECT_EQ(Opened(), "https://games.example.com/4");
    // The edition is fixed when the scene is built, so the full edition needs a new scene, this
    // time on a phone to leave the edition as the only difference.
    CallStatic("MenuScene", "DestroyScene");
    LoadScene();
    Pose(8, 640, 960, "iPhone");
    LoadSettings(kLinkSettings);
    Enter(0);
    Call("OpenStoreLinkOnPhone");
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(Opened(), "");
}

TEST_F(MenuServicesTest, ALinkOpensOnlyWhenItIsAnHttpsAddressOfAnAllowedHostOrAnAppLinkOfAnAllowedScheme)
{
    Enter(0);
    // Taken from the script side instead of being written out here, so the row follows the text in
    // use there.
    const std::string fallback = Probe("SocialProbe", "FallbackText");
    const struct
    {
        std::string webLink;
        std::string appLink;
        bool webOpens;
        int warnings;
    } rows[] = {
        {"https://games.example.com/page?a=1", "fbgame://page/1", true, 0},
        {"https://GAMES.example.com/x", "FBGAME://page/1", true, 0},
        {fallback, "fbgame://page/1", false, 1},
        {"http://games.example.com/", "fbgame://page/1", false, 1},
        {"https://evil.example/", "fbgame://page/1", false, 1},
        {"https://user:pw@games.example.com/", "fbgame://page/1", false, 1},
        {"https://games.example.com@evil.example/", "fbgame://page/1", false, 1},
        {"javascript:alert(1)", "javascript:alert(1)", false, 2},
        {"https://games.example.com/" + std::string(2023, 'a'), "fbgame://user:pw@x", false, 2},
        // The app link is tried first: a refused one falls back to the web link.
        {"https://games.example.com/ok", "evil://page", true, 1},
        {"https://games.example.com/ok", "https://games.example.com/app", true, 1},
        {"https://games.example.com/ok", std::string("fbgame://pa\x01ge"), true, 1},
    };
    // With no application able to open them, accepted app links are never opened. Every row
    // therefore goes on to its web link, and both checks are exercised in one call.
    Platform::SetPluginResult("_sundrioApplicationCanOpenUrl", std::string("0"));
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.webLink.substr(0, 50) + " " + row.appLink);
        // The appended lines repeat two keys of kLinkSettings, and the test relies on the later
        // value winning.
        LoadSettings(std::string(kLinkSettings) + "webLink1 = " + row.webLink + "\nappLink1 = " + row.appLink + "\n");
        const int warned = SceneLog().Count("is not a link the game opens; nothing is opened");
        Call("OpenLink1");
        Calls();
        // An accepted address is opened exactly as written, capitals in the host included.
        EXPECT_EQ(Opened(), row.webOpens ? row.webLink : "");
        EXPECT_EQ(SceneLog().Count("is not a link the game opens; nothing is opened"), warned + row.warnings);
    }
    // The warning names the link, never its address.
    EXPECT_EQ(SceneLog().Count("MenuController: webLink1 is not a link the game opens; nothing is opened"),
              SceneLog().Count("MenuController: webLink1 "));
    // Several rows carry this word in an address, so one message quoting a refused link would be
    // enough to fail here.
    EXPECT_EQ(SceneLog().Count("evil"), 0);
}
} // namespace
