// Vungle's binding and manager over the package's fake: the user data it
// keeps, ads only once started and available, the player paused before
// the ad appears and resumed before it is gone, the play and status
// records as tables of doubles (null for the writer's failure text), and
// the listener's one line per event.

#include <algorithm>

#include "Platform/Plugins/PluginEntries.h"
#include "Platform/Plugins/PluginHub.h"
#include "Platform/Plugins/PluginShell.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/OrvexEngineApplication.h"
#include "Tests/scripts/bindings/BindingTestSupport.h"

// Declared here so that a test can hand the entry a raw, malformed text. The C linkage must match
// the definition or the test will not link.
extern "C" void _vungleStartWithAppIdAndUserData(const char* appId, const char* userDataJson);

namespace
{
// Fixture for two views of the same ad: the manager's events, which the probe writes to a trace,
// and the fake's own state, read as text with one key=value per line.
class VungleTest : public PluginFakeTest
{
protected:
    void SetUp() override
    {
        PluginFakeTest::SetUp();
        PlaceManager("VungleManager");
        CallStatic("VungleProbe", "Subscribe");
        DrainTrace();
    }

    static bool Play(bool incentivised)
    {
        // The script call takes a pointer to a MonoBoolean, so the C++ bool is copied into one
        // that lives until the call returns.
        MonoBoolean flag = incentivised;
        return Unbox(CallStatic("VungleProbe", "PlayWhenAvailable", {&flag}));
    }
    static std::string Fake(const std::string& key)
    {
        return DescribedValue(Platform::DescribeVungleFake(), key);
    }
};

TEST_F(VungleTest, TheUserDataKeepsItsFourKnownMembersAndIgnoresTheRest)
{
    CallStatic("VungleProbe", "StartWithUserData");
    EXPECT_EQ(Fake("started"), "1");
    // The newline closes the value: without it "age=21" would also match "age=210".
    for (const char* key : {"age=21", "gender=1", "adOrientation=1", "locationEnabled=1"})
        EXPECT_NE(Platform::DescribeVungleFake().find(std::string(key) + "\n"), std::string::npos) << key;
    EXPECT_EQ(Platform::DescribeVungleFake().find("favouriteColour"), std::string::npos);

    // A second start replaces the user data of the first: the age goes from 21 to unset, although
    // the start itself still counts.
    _vungleStartWithAppIdAndUserData("app", "[1, 2");
    EXPECT_EQ(Fake("age"), "unset") << "a text that is no object starts without user data";
    EXPECT_EQ(Fake("started"), "1");
}

// The pause entry's calls, with the answers queued by then.
std::vector<std::string> s_PauseOrder;
// The paused flag that the hooks below set and report. The hooks capture nothing, so what they
// share with the test lives at namespace scope and is reset at the start of the test.
bool s_Paused = false;

TEST_F(VungleTest, TheAdPausesThePlayerBeforeItAppearsAndResumesItBeforeItIsGone)
{
    // Each change of pause is noted with the number of answers waiting at that moment. "pause/0"
    // therefore means the player stopped before the ad's appearance was queued; if the order were
    // reversed it would read "pause/1".
    Platform::SetPluginShellHooks({[](bool paused) {
                                       s_Paused = paused;
                                       s_PauseOrder.push_back((paused ? "pause/" : "resume/") +
                                                              std::to_string(Platform::GetPendingPluginAnswerCount()));
                                   },
                                   [] { return s_Paused; }, nullptr, [] { return 100.4; }});
    s_PauseOrder.clear();
    s_Paused = false;
    EXPECT_FALSE(Play(false)) << "not started: no ad";
    CallStatic("VungleProbe", "StartWithUserData");
    EXPECT_FALSE(Play(false)) << "started, but the service has none ready";
    Turns();
    // Both refusals are also checked by their effect: after a turn no ad screen has opened.
    EXPECT_EQ(Platform::GetPluginScreenCount(), 0u);

    Platform::SetPluginResult("_vungleIsAdAvailable", "1");
    EXPECT_TRUE(Play(false));
    Turns();
    EXPECT_EQ(s_PauseOrder, std::vector<std::string>{"pause/0"});
    EXPECT_EQ(DeliverAnswers(), "VungleManager.vungleViewWillAppear()");
    Turns(3);
    EXPECT_TRUE(s_Paused) << "the ad plays on";
    Platform::PerformPluginAction("vungle.ad", "close");
    Turns();
    // "resume/0" shows the player running again before the played and disappear answers were
    // queued.
    EXPECT_EQ(s_PauseOrder, (std::vector<std::string>{"pause/0", "resume/0"}));
    // The clock stands at 100.4 and the record gives 100. As it does not move while the ad is
    // open, 0 seconds were viewed.
    EXPECT_EQ(DeliverAnswers(), R"(VungleManager.vungleMoviePlayed({"startTime":100,"videoLength":15,"videoViewed":0}) )"
                                "VungleManager.vungleViewDidDisappear()");
    EXPECT_EQ(DrainTrace(), "appear played:H{startTime=100d,videoLength=15d,videoViewed=0d} disappear");
}

TEST_F(VungleTest, AnAdWatchedToItsEndReportsItsWholeLength)
{
    Platform::SetPluginResult("_vungleIsAdAvailable", "1");
    CallStatic("VungleProbe", "StartWithUserData");
    // The ad starts at 2, so its 15 seconds end at 17: at 16.9 only 14.9 have passed and the
    // player stays paused.
    SetClock(2.0);
    EXPECT_TRUE(Play(true));
    EXPECT_EQ(Fake("playing"), "incentivised tag1 with close button");
    Turns();
    SetClock(16.9);
    Turns();
    EXPECT_TRUE(PlayerPaused()) << "15 seconds have not passed";
    SetClock(17.0);
    Turns();
    EXPECT_FALSE(PlayerPaused());
    // Here videoViewed equals videoLength, where the ad closed by hand reported 0.
    DeliverAnswers();
    EXPECT_EQ(DrainTrace(), "appear played:H{startTime=2d,videoLength=15d,videoViewed=15d} disappear");
}

TEST_F(VungleTest, StatusUpdatesBecomeTablesOfDoublesAndTheFailureTextNull)
{
    ScriptLogCapture log;
    AddKitScript(NewGameObject("Listener"), "VungleEventListener");
    // An empty trace means no event at all, unlike "fail", which raises one with null. The status
    // may contain a space: "network error 0 2" keeps both words and reads 0 and 2 as the counts.
    const struct
    {
        const char* text;
        const char* trace;
    } rows[] = {
        {"okay 3 1", R"(status:H{status="okay",videoAdsCached=3d,videoAdsUnviewed=1d})"},
        {"network error 0 2", R"(status:H{status="network error",videoAdsCached=0d,videoAdsUnviewed=2d})"},
        {"fail", "status:null"},
        {"sleepy 1 1", ""},
        {"okay 1", ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        // The action is accepted for every row, including the two that raise nothing, so a true
        // here does not mean an event.
        EXPECT_TRUE(Platform::PerformPluginAction("vungle.status", row.text));
        DeliverAnswers();
        EXPECT_EQ(DrainTrace(), row.trace);
    }
    const std::vector<std::string> lines = LogMessages(log);
    // Three of the five rows raise an event, and one of those carries null, hence the single "(no
    // record)".
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "vungleStatusUpdateEvent"), 3);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "(no record)"), 1);
    EXPECT_EQ(CountLogErrors(log), 0);
}

TEST_F(VungleTest, OffThePhoneNoAdIsAvailableAndNothingIsCalled)
{
    // An ad is on offer, so the refusal can only come from the platform. The empty call list shows
    // that not even its availability was asked.
    Platform::SetPluginResult("_vungleIsAdAvailable", "1");
    SetReportedPlatform(2);
    CallStatic("VungleProbe", "StartWithUserData");
    EXPECT_FALSE(Play(false));
    EXPECT_EQ(TakeCalls(), "");
}
} // namespace
