// The social services helper over the plug-ins' fakes: the keys of the
// edition and device family, the sign-in that shows and hides the menu's
// game service button, achievements and the three leaderboards, and the
// share text and link fetched from a server of the test's own, cleaned and
// checked before they are kept.

#include <string>

#include "PlatformDependent/iPhonePlayer/iPhoneInputImpl.h"
#include "Platform/Plugins/PluginHub.h"
#include "Platform/Plugins/TwitterPackage.h"
#include "Platform/Reachability.h"
#include "Platform/SocialService.h"
#include "Runtime/Export/WWW.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Support/TestHttpServer.h"
#include "Tests/scripts/game/ServicesTestSupport.h"

namespace
{
// Waking the helper makes plug-in calls of its own. Tests that compare calls exactly therefore
// empty the log with TakeCalls after the wake and before the step they look at.
class SocialHelperTest : public GameServicesTest
{
protected:
    MonoBehaviour& Wake(bool adEdition = false)
    {
        // The marker has to be in the scene before the script is added, because the helper starts
        // its services for the edition as it wakes.
        if (adEdition)
            NewGameObject("AdEditionMarker");
        GameObject& holder = NewGameObject("SocialHelper");
        return AddGameScript(holder, "SocialHelper");
    }
    // The front end's controller with its game service button.
    void PlaceMenu()
    {
        // Placed with adEdition false even in the ad edition's test, where the edition comes from
        // Wake's marker alone.
        MonoBoolean adEdition = false;
        CallStatic("MenuProbe", "PlaceBare", {&adEdition});
        CallStatic("SocialProbe", "GiveMenuButton");
    }
};

// A plain substring search. A bare entry name such as "_twitterInit" matches whatever the
// arguments are, which suits checks for absence. With the closing bracket included,
// "(ANALYTICS-PHONE)" does not match "(ANALYTICS-PHONE-AD)".
bool Has(const std::string& calls, const std::string& call)
{
    return calls.find(call) != std::string::npos;
}

TEST_F(SocialHelperTest, TheEditionAndTheDeviceFamilyChooseTheKeysAndNeitherFamilyStartsNoSession)
{
    // The two "Other" rows differ only in screen size and yield families 2 and 3, so for that
    // model the size decides. The "iPod touch" row has the same size as the "iPad" one and still
    // yields 1, so a known model goes before the size.
    const struct
    {
        int width, height;
        const char* model;
        bool ad;
        const char* session;
        const char* twitterKey;
        const char* described;
    } rows[] = {
        {640, 960, "iPhone", false, "_flurryStartSession(ANALYTICS-PHONE)", "tw-key-full",
         "family=2 screen=640x960 half=320x480 ad=False"},
        {1136, 640, "Other", true, "_flurryStartSession(ANALYTICS-PHONE-AD)", "tw-key-ad",
         "family=2 screen=1136x640 half=568x320 ad=True"},
        {1024, 768, "iPad", false, "_flurryStartSession(ANALYTICS-TABLET)", "tw-key-full",
         "family=3 screen=1024x768 half=512x384 ad=False"},
        // The tablet's key is one for both editions.
        {2048, 1536, "Other", true, "_flurryStartSession(ANALYTICS-TABLET)", "tw-key-ad",
         "family=3 screen=2048x1536 half=1024x768 ad=True"},
        // The second phone model has a family of its own, though a phone.
        {1024, 768, "iPod touch", false, "_flurryStartSession(ANALYTICS-PHONE)", "tw-key-full",
         "family=1 screen=1024x768 half=512x384 ad=False"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.model) + (row.ad ? " ad" : " full"));
        Pose(8, row.width, row.height, row.model);
        LoadSettings();
        // The view the helper turns multiple touches off on: a stand-in that
        // records what it was set to.
        static bool s_ViewMultipleTouch;
        // Set to true for each row, since the static keeps its value from the row before. Only
        // then does false at the end show that this row's helper turned multiple touches off.
        // Being static also lets the lambda use it without a capture.
        s_ViewMultipleTouch = true;
        SetTouchViewMultipleTouchSetter([](bool enabled) { s_ViewMultipleTouch = enabled; });
        ScriptLogCapture log;
        Wake(row.ad);
        // Taken once and searched several times, because taking the calls empties the log.
        const std::string calls = TakeCalls();
        EXPECT_TRUE(Has(calls, row.session)) << calls;
        EXPECT_TRUE(Has(calls, "_twitterInit((hidden),(hidden))")) << calls;
        // The call log shows both Twitter values as "(hidden)", so the choice of key is read from
        // the package itself.
        EXPECT_EQ(Platform::TwitterPackage::InitConsumerKey(), row.twitterKey);
        EXPECT_TRUE(Has(calls, "_facebookInit(fb-app-1)")) << calls;
        EXPECT_EQ(Probe("SocialProbe", "Describe"), row.described);
        SetTouchViewMultipleTouchSetter(nullptr);
        EXPECT_FALSE(s_ViewMultipleTouch);
        ExpectNoSecretIn(log);
        // A marker left behind would turn the next full row into the ad edition. Full rows have no
        // marker, hence the check for null.
        for (const char* name : {"SocialHelper", "AdEditionMarker"})
            if (GameObject* made = FindGameObject(name))
                DestroyObjectImmediate(made);
    }

    // Neither family: a device whose class is neither phone nor tablet.
    Pose(8, 640, 960, "Other");
    LoadSettings();
    // Comes after Pose, which resets the game's statics. Without a family there is no analytics
    // key to choose, but the Twitter client does not depend on the family and still starts.
    CallStatic("GameProbe", "PoseClass", {Text("OtherPlayer")});
    Wake();
    const std::string calls = TakeCalls();
    EXPECT_FALSE(Has(calls, "_flurryStartSession")) << calls;
    EXPECT_TRUE(Has(calls, "_twitterInit")) << calls;
    EXPECT_EQ(Probe("SocialProbe", "Describe"), "family=0 screen=640x960 half=320x480 ad=False");
}

TEST_F(SocialHelperTest, AMissingKeyStartsNoSuchServiceWithOneWarningEach)
{
    // These lines follow the test's own settings, so the empty values replace the ones given
    // there.
    LoadSettings("twitterConsumerSecret =\nfacebookAppId =\nanalyticsKeyPhone =\n");
    ScriptLogCapture log;
    MonoBehaviour& helper = Wake();
    MonoBoolean resumed = false;
    // False means a resume, which goes for the share text and the link again. Their missing
    // addresses are met a second time and must not be reported twice.
    CallOn(helper, "OnApplicationPause", {&resumed});
    const std::string calls = TakeCalls();
    EXPECT_FALSE(Has(calls, "_twitterInit")) << calls;
    EXPECT_FALSE(Has(calls, "_facebookInit")) << calls;
    EXPECT_FALSE(Has(calls, "_flurryStartSession")) << calls;
    // The whole list is compared, so a repeated, additional or reordered warning fails as well.
    // The last two warnings appear without a blanked line above, as the test's own settings give
    // no download addresses.
    EXPECT_EQ(LogMessages(log),
              (std::vector<std::string>{
                  "ServiceSettings: twitterConsumerSecret is not set; no Twitter client",
                  "ServiceSettings: facebookAppId is not set; no Facebook client",
                  "ServiceSettings: analyticsKeyPhone is not set; no analytics session",
                  "ServiceSettings: shareTextAddressPhone is not set; no share text download",
                  "ServiceSettings: linkAddress is not set; no link download",
              }));
    // Without an address nothing is tried and both texts stay null. The fallback text is for a
    // download that was tried and failed.
    EXPECT_EQ(Probe("SocialProbe", "Texts"), "null|null");
}

TEST_F(SocialHelperTest, ASignInShowsTheMenusButtonAndAFailureHidesIt)
{
    // DeliverAnswers drops an answer whose object is not in the scene, so the manager has to be
    // there for the sign-in to be noticed.
    PlaceManager("GameCenterManager");
    MonoBehaviour& helper = Wake();
    PlaceMenu();
    TakeCalls();
    CallOn(helper, "InitGameService");
    EXPECT_EQ(TakeCalls(), "_gameCenterIsGameCenterAvailable() _gameCenterAuthenticateLocalPlayer() "
                           "_flurryLogEvent(Game service available,0)");
    // The authentication has been asked for, but its answer is not delivered yet: asking alone
    // must not show the button.
    EXPECT_EQ(Probe("SocialProbe", "MenuButtonShown"), "False");
    DeliverAnswers();
    EXPECT_EQ(Probe("SocialProbe", "MenuButtonShown"), "True");
    EXPECT_EQ(Probe("SocialProbe", "SignInState"), "available=True signedIn=True");

    std::string error;
    // Sets the service up again with a scripted failure for the authentication, after the first
    // sign-in has succeeded. The button then has to go from shown to hidden, not merely stay
    // hidden.
    ASSERT_TRUE(Platform::ConfigureSocialService({m_Folder / "game.json", 1, {"authenticate 2 The user cancelled"}},
                                                 error))
        << error;
    // Asks again without InitGameService. The failure clears only the signed-in state, and the
    // service remains available.
    CallOn(helper, "SignIn");
    DeliverAnswers();
    EXPECT_EQ(Probe("SocialProbe", "MenuButtonShown"), "False");
    EXPECT_EQ(Probe("SocialProbe", "SignInState"), "available=True signedIn=False");
}

TEST_F(SocialHelperTest, TheAdEditionDoesNotFollowTheSignInEvents)
{
    PlaceManager("GameCenterManager");
    MonoBehaviour& helper = Wake(true);
    PlaceMenu();
    // The same steps as in the full edition's sign-in, with the answers delivered too.
    // Availability is still found, as it comes from the direct result of a call and not from an
    // event.
    CallOn(helper, "InitGameService");
    DeliverAnswers();
    EXPECT_EQ(Probe("SocialProbe", "MenuButtonShown"), "False");
    EXPECT_EQ(Probe("SocialProbe", "SignInState"), "available=True signedIn=False");
}

TEST_F(SocialHelperTest, AchievementsAskForASignInFirstAndNothingWithoutTheService)
{
    MonoBehaviour& helper = Wake();
    TakeCalls();
    CallOn(helper, "ShowAchievements");
    // InitGameService has not run yet, so the helper neither shows the achievements nor asks for a
    // sign-in.
    EXPECT_EQ(TakeCalls(), "") << "the service was never found available";

    Platform::SetPluginResult("_gameCenterIsGameCenterAvailable", "0");
    CallOn(helper, "InitGameService");
    EXPECT_EQ(TakeCalls(), "_gameCenterIsGameCenterAvailable() _flurryLogEvent(Game service unavailable,0)");
    CallOn(helper, "ShowAchievements");
    EXPECT_EQ(TakeCalls(), "");

    // An empty optional takes the forced "0" away, and the fake reports the service as available
    // again.
    Platform::SetPluginResult("_gameCenterIsGameCenterAvailable", std::nullopt);
    CallOn(helper, "InitGameService");
    TakeCalls();
    CallOn(helper, "ShowAchievements");
    // Signed out, the request is spent on the sign-in. The achievements are not shown until they
    // are asked for again.
    EXPECT_EQ(TakeCalls(), "_gameCenterAuthenticateLocalPlayer()");
    // Sets the signed-in state directly, without an answer from the fakes.
    CallStatic("SocialProbe", "SignedIn");
    CallOn(helper, "ShowAchievements");
    EXPECT_EQ(TakeCalls(), "_gameCenterShowAchievements() _flurryLogEvent(Achievements shown,0)");
}

TEST_F(SocialHelperTest, EachSelectorOpensItsLeaderboardOfTheDeviceFamily)
{
    // The selector picks the board and its number in the event, the family picks the ending:
    // "ResultsLeaderboard" on a tablet opens "leaderboard.results.tablet" and logs "Leaderboard 2
    // tablet". An unknown or empty selector makes no call and logs no event, even when signed in.
    const struct
    {
        const char* model;
        int width, height;
        const char* selector;
        const char* calls;
    } rows[] = {
        {"iPhone", 640, 960, "BestScoreLeaderboard",
         "_gameCenterShowLeaderboardWithTimeScopeAndLeaderboardId(0,leaderboard.bestscore.phone) "
         "_flurryLogEvent(Leaderboard 1 phone,0)"},
        {"iPhone", 640, 960, "ResultsLeaderboard",
         "_gameCenterShowLeaderboardWithTimeScopeAndLeaderboardId(0,leaderboard.results.phone) "
         "_flurryLogEvent(Leaderboard 2 phone,0)"},
        {"iPhone", 640, 960, "SecondSetLeaderboard",
         "_gameCenterShowLeaderboardWithTimeScopeAndLeaderboardId(0,leaderboard.secondset.phone) "
         "_flurryLogEvent(Leaderboard 3 phone,0)"},
        {"iPad", 1024, 768, "BestScoreLeaderboard",
         "_gameCenterShowLeaderboardWithTimeScopeAndLeaderboardId(0,leaderboard.bestscore.tablet) "
         "_flurryLogEvent(Leaderboard 1 tablet,0)"},
        {"iPad", 1024, 768, "ResultsLeaderboard",
         "_gameCenterShowLeaderboardWithTimeScopeAndLeaderboardId(0,leaderboard.results.tablet) "
         "_flurryLogEvent(Leaderboard 2 tablet,0)"},
        {"iPad", 1024, 768, "SecondSetLeaderboard",
         "_gameCenterShowLeaderboardWithTimeScopeAndLeaderboardId(0,leaderboard.secondset.tablet) "
         "_flurryLogEvent(Leaderboard 3 tablet,0)"},
        {"iPhone", 640, 960, "OtherLeaderboard", ""},
        {"iPhone", 640, 960, "", ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.model) + " " + row.selector);
        Pose(8, row.width, row.height, row.model);
        LoadSettings();
        MonoBehaviour& helper = Wake();
        // Marked after each wake, since a newly woken helper is signed out, as the check after the
        // loop shows.
        CallStatic("SocialProbe", "SignedIn");
        TakeCalls();
        CallOn(helper, "ShowLeaderboard", {Text(row.selector)});
        EXPECT_EQ(TakeCalls(), row.calls);
        // Leaves no second helper in the scene for the next row or for the checks after the loop.
        DestroyObjectImmediate(FindGameObject("SocialHelper"));
    }

    // Not signed in, or neither family: nothing.
    MonoBehaviour& helper = Wake();
    // No Pose has run since the last row, which was signed in, so this also shows that the state
    // does not pass from one helper to the next.
    TakeCalls();
    CallOn(helper, "ShowLeaderboard", {Text("BestScoreLeaderboard")});
    EXPECT_EQ(TakeCalls(), "");
    CallStatic("SocialProbe", "SignedIn");
    // Signed in this time, so only the missing family is left to stop the call.
    CallStatic("GameProbe", "PoseClass", {Text("OtherPlayer")});
    CallStatic("GameProbe", "PoseModel", {Text("Other")});
    TakeCalls();
    CallOn(helper, "ShowLeaderboard", {Text("BestScoreLeaderboard")});
    EXPECT_EQ(TakeCalls(), "");
}

TEST_F(SocialHelperTest, TheTextsAreFetchedWhenReachableKeptOfflineAndFetchedAgainOnResume)
{
    TestHttpServer server;
    ASSERT_TRUE(server.IsListening());
    // The handlers hold both strings by reference, so assigning to them changes the next reply.
    // The tab, the control character and the zero-width space are removed without a space in their
    // place, and the ends are trimmed: "Play", tab, "me" becomes "Playme", while the plain space
    // before "now" stays.
    std::string share = "  Play\tme\x07 now\xE2\x80\x8B!  ";
    std::string link = "https://games.example.com/page\n";
    server.Route("/share", [&share](HttpExchange& exchange) { exchange.Respond(200, std::string(share)); });
    server.Route("/link", [&link](HttpExchange& exchange) { exchange.Respond(200, std::string(link)); });
    // Loaded before the wake, because the helper starts its downloads as it wakes.
    LoadSettings("shareTextAddressPhone = " + server.URL("/share") + "\nlinkAddress = " + server.URL("/link") + "\n");

    MonoBehaviour& helper = Wake();
    AwaitDownloads();
    EXPECT_EQ(Probe("SocialProbe", "Texts"), "Playme now!|https://games.example.com/page");

    share = "second";
    link = "https://games.example.com/second";
    // No flags means unreachable. The replies have changed by now, so a fetch would show in the
    // texts as well as in the request count, which stays at the two from the wake.
    Platform::SetReachabilityFlagsForZeroAddress(0u);
    MonoBoolean resumed = false;
    CallOn(helper, "OnApplicationPause", {&resumed});
    AwaitDownloads();
    EXPECT_EQ(server.GetRequestCount(), 2u) << "nothing is fetched offline";
    EXPECT_EQ(Probe("SocialProbe", "Texts"), "Playme now!|https://games.example.com/page");

    Platform::SetReachabilityFlagsForZeroAddress(Platform::kReachabilityReachable);
    MonoBoolean paused = true;
    CallOn(helper, "OnApplicationPause", {&paused});
    // Checked right after the pause with the network back, so it is the pause itself that starts
    // nothing.
    EXPECT_EQ(GetLiveWWWCount(), 0);
    CallOn(helper, "OnApplicationPause", {&resumed});
    AwaitDownloads();
    EXPECT_EQ(Probe("SocialProbe", "Texts"), "second|https://games.example.com/second");

    // A failed download leaves the fallback text, which never counts as a link.
    LoadSettings("shareTextAddressPhone = " + server.URL("/missing") + "\nlinkAddress = " + server.URL("/missing") +
                 "\n");
    // Unlike being offline, which keeps the earlier texts, a failed download replaces them:
    // "second" gives way to the fallback.
    CallOn(helper, "OnApplicationPause", {&resumed});
    AwaitDownloads();
    const std::string fallback = Probe("SocialProbe", "FallbackText");
    EXPECT_EQ(Probe("SocialProbe", "Texts"), fallback + "|" + fallback);
    // The fallback fails the link check, so code that tests the kept link before use can tell it
    // from a real one.
    EXPECT_EQ(Probe("SocialProbe", "IsAllowedLink", {Text(fallback.c_str())}), "False");
}

TEST_F(SocialHelperTest, AShareTextIsCleanedAndCutAndALinkKeptOnlyWhenSafe)
{
    Wake();
    const std::string fallback = Probe("SocialProbe", "FallbackText");
    // One character of four UTF-8 bytes, which takes two UTF-16 units in a script string.
    const std::string emoji = "\xF0\x9F\x98\x80";
    // Share texts are cut to 140 characters, and the emoji counts as one: 139 letters and the
    // emoji are kept whole and only the "b" goes. Trimming also applies after the cut: 139
    // letters, a space and "b" are cut behind the space, which is then dropped, leaving 139. A
    // text with nothing left after cleaning becomes the fallback.
    const struct
    {
        const char* kind;
        const char* error; // "null" for none
        std::string text;
        std::string kept;
    } rows[] = {
        {"share", "", "plain", "plain"}, // an empty error is a success
        {"share", "null", "\tTabs\r\nand\xE2\x80\x8Bzero\xE2\x80\xAEwidth ", "Tabsandzerowidth"},
        {"share", "null", std::string(200, 'a'), std::string(140, 'a')},
        {"share", "null", std::string(139, 'a') + emoji + "b", std::string(139, 'a') + emoji},
        {"share", "null", std::string(139, 'a') + " b", std::string(139, 'a')},
        {"share", "null", " \xE2\x80\x8B\x01 ", fallback},
        {"share", "404 Not Found", "body", fallback},
        {"link", "null", "https://games.example.com/a?b=c", "https://games.example.com/a?b=c"},
        {"link", "", " https://GAMES.example.com/x \n", "https://GAMES.example.com/x"},
        {"link", "null", "http://games.example.com/", fallback},
        {"link", "null", "https://user:pw@games.example.com/", fallback},
        {"link", "null", "https://games.example.com@evil.example/", fallback},
        {"link", "null", "https://games.example.com\\@evil.example/", fallback},
        {"link", "null", "https://games.example.com.evil.example/", fallback},
        {"link", "null", "https://evil.example/?games.example.com", fallback},
        {"link", "null", "https://games.example.com/a b", fallback},
        {"link", "null", "javascript:alert(1)", fallback},
        {"link", "null", "https://games.example.com/" + std::string(2023, 'a'), fallback},
        {"link", "500", "https://games.example.com/", fallback},
    };
    // For a link, games.example.com has to be the actual host under https. It is not enough as the
    // user part before an "@", as the beginning of a longer host or inside the query. The host is
    // matched without regard to case, but the link is kept as written, with only the space around
    // it trimmed.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.kind) + " " + row.text.substr(0, 60));
        // The word "null" in a row stands for a null string, which is different from the empty
        // one. Both mean that the download succeeded.
        MonoString* error = std::string(row.error) == "null" ? nullptr : Text(row.error);
        EXPECT_EQ(Probe("SocialProbe", "Take", {Text(row.kind), error, Text(row.text.c_str())}), row.kept);
    }
    // The address up to its last slash has 26 characters, and 2,022 more make exactly 2,048, the
    // longest link allowed. The row above with 2,023 makes 2,049 and is refused.
    const std::string longest = "https://games.example.com/" + std::string(2022, 'a');
    EXPECT_EQ(Probe("SocialProbe", "IsAllowedLink", {Text(longest.c_str())}), "True") << "2,048 characters";
}
} // namespace
