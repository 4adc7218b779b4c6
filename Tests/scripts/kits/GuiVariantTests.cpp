// The push button's variants and the object button from script code
// (KitScripts/GuiVariantProbe.cs): buttons of 2 x 2 units whose change
// handlers trace "name:changed", the real panel manager of the panel tests
// (Main, Options and Credits, each transition a 0.2 s colour animation
// traced when it starts as "panel:index"), the manager's ray pointer aimed
// by the main camera at a probe control, scene loads seen in the log, and
// web links in the open-URL service's record. Fingers go through the
// shell's touch slots.

#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Reachability.h"
#include "Platform/SharedApplication.h"
#include "Tests/Support/ScriptingTestEnvironment.h"
#include "Tests/Support/ScratchFolder.h"
#include "Tests/scripts/kits/GuiManagerFixture.h"

namespace variant_test
{
// The transitions' 0.2 s in 0.04 s frames, with room to spare.
constexpr int kEndFrames = 8;
constexpr int kMainFirst = 1;
constexpr int kTouchPlusRay = 5;
const char* const kNotInBuild = "couldn't be loaded because it has not been added to the build settings";
} // namespace variant_test

class GuiVariantTest : public GuiManagerTest
{
protected:
    void SetUp() override
    {
        GuiManagerTest::SetUp();
        for (const char* script : {"ProbeSpriteControl", "ProbeScreenButton", "ProbeContainer", "ProbeClickTarget"})
            ScriptOf(script);
        camera = NewCamera("Main");
        Platform::ClearOpenedURLs();
    }
    void TearDown() override
    {
        GuiManagerTest::TearDown();
        Platform::ClearOpenedURLs();
        Platform::SetReachabilityFlagsForZeroAddress(Platform::kReachabilityReachable);
    }
    static std::string Variants(const char* method, std::vector<void*> arguments = {})
    {
        return Probe("GuiVariantProbe", method, std::move(arguments));
    }
    void NewButton(const char* kind, const char* name, float x, float y)
    {
        CallStatic("GuiVariantProbe", "NewButton", {Text(kind), Text(name), camera, &x, &y});
    }
    static void NewScreens()
    {
        int flags = variant_test::kMainFirst;
        CallStatic("GuiPanelProbe", "NewScreens", {&flags});
    }
    static void Destroy(const char* name) { CallStatic("GuiPanelProbe", "Destroy", {Text(name)}); }
    std::string Tap(float x, float y, int finger = 1)
    {
        Finger(finger, kTouchBegan, x, y);
        std::string trace = Frame();
        Finger(finger, kTouchEnded, x, y);
        const std::string up = Frame();
        return trace + (trace.empty() || up.empty() ? "" : " ") + up;
    }

    MonoObject* camera = nullptr;
};

// Panel switching --------------------------------------------------------------------------

TEST_F(GuiVariantTest, EachPanelChangeRunsItsPanelManagerOperationBeforeTheButtonsOwnOutput)
{
    NewManager(gui_test::kTouchOnly);
    // Each row on fresh screens with Main current, after the set-up steps
    // (see GuiPanelProbe.Steps): the trace of each tap on the button, and
    // the current panel with the transitions still running after each.
    const struct
    {
        int change;
        const char* panel;
        const char* setup;
        std::vector<const char*> taps;
    } rows[] = {
        {0, "options", "", {"Main:2 Options:0 S:changed | Options 2"}},
        {1, "Credits", "", {"Main:2 Credits:0 S:changed | Credits 2"}},
        {2, "Options", "", {"Main:3 Options:1 S:changed | Options 2"}},
        {3, "MAIN", "", {"Main:2 S:changed | none 1"}},
        {3, "Options", "", {"S:changed | Main 0"}},
        {4, "", "", {"Main:2 S:changed | none 1"}},
        {5, "Main", "", {"Main:2 S:changed | none 1", "Main:0 S:changed | Main 1"}},
        {6, "", "", {"Main:2 Options:0 S:changed | Options 2"}},
        {7, "", "now Options", {"Options:3 Main:1 S:changed | Main 2"}},
        {8, "Credits", "", {"Main:2 Credits:0 S:changed | Credits 0"}},
        {9, "", "", {"Main:2 S:changed | none 0"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.change << " " << row.panel);
        NewScreens();
        if (*row.setup)
            Probe("GuiPanelProbe", "Steps", {Text(row.setup)});
        Frames(variant_test::kEndFrames);
        NewButton("UIPanelSwitchButton", "S", 160, 420);
        int change = row.change;
        CallStatic("GuiVariantProbe", "Switch", {Text("S"), &change, Text(row.panel)});
        Frame();
        for (const char* expected : row.taps)
        {
            const std::string trace = Tap(160, 420);
            EXPECT_EQ(trace + " | " + Variants("Current"), expected);
            Frames(variant_test::kEndFrames);
        }
        Destroy("Screens");
        Destroy("S");
        Frame();
    }
}

TEST_F(GuiVariantTest, ASwitchLetsGoOfWhatOtherFingersHoldAndWithoutAManagerIsAPlainButton)
{
    NewManager(gui_test::kTouchOnly);
    NewButton("UIPanelSwitchButton", "S", 160, 420);
    NewButton("UIPushButton", "H", 60, 100);
    Frame();
    ScriptLogCapture log;
    EXPECT_EQ(Tap(160, 420), "S:changed") << "no panel manager in the scene";
    EXPECT_EQ(log.Count("Exception"), 0);

    NewScreens();
    Frame();
    Finger(2, kTouchBegan, 60, 100);
    Frame();
    EXPECT_EQ(Variants("Look", {Text("H")}), "Active");
    int bringIn = 0;
    CallStatic("GuiVariantProbe", "Switch", {Text("S"), &bringIn, Text("Options")});
    EXPECT_EQ(Tap(160, 420), "Main:2 Options:0 S:changed");
    EXPECT_EQ(Variants("Look", {Text("H")}), "Normal") << "the other finger's button was let go";
    Frames(variant_test::kEndFrames);
    Finger(2, kTouchEnded, 60, 100);
    EXPECT_EQ(Frame(), "") << "and its release is no click";

    // A change that scene data made up is named and switches nothing.
    int unknown = 12;
    CallStatic("GuiVariantProbe", "Switch", {Text("S"), &unknown, Text("Main")});
    ScriptLogCapture unknownLog;
    EXPECT_EQ(Tap(160, 420), "S:changed");
    EXPECT_EQ(unknownLog.Count("has no panel change 12"), 1);
    EXPECT_EQ(Variants("Current"), "Options 0");
}

// The ray trigger --------------------------------------------------------------------------

TEST_F(GuiVariantTest, ARayTriggerPressesTheRayForOnePollOrHoldsItWhileItIsHeld)
{
    MonoObject* manager = NewManager(variant_test::kTouchPlusRay);
    SetField(manager, "rayButton", Text(""));
    // The ray from the camera meets A at the screen's centre.
    NewControl("A", camera, 160, 240);
    NewButton("UIRayTriggerButton", "R", 60, 420);
    // Unpressed, the ray pointer tells A of its hovering every frame.
    EXPECT_EQ(Frame(), "A:HOVER_MOVE");
    const auto step = [this] {
        const std::string trace = Frame();
        return trace + " " + Variants("RayState");
    };
    Finger(1, kTouchBegan, 60, 420);
    EXPECT_EQ(step(), "A:HOVER_MOVE 0");
    Finger(1, kTouchEnded, 60, 420);
    EXPECT_EQ(step(), "R:changed A:HOVER_MOVE 1") << "set by the click";
    EXPECT_EQ(step(), "A:DOWN 0") << "taken for one poll";
    EXPECT_EQ(step(), "A:CLICK 0");

    CallStatic("GuiVariantProbe", "Configure", {Text("R"), Text("repeat")});
    Finger(2, kTouchBegan, 60, 420);
    EXPECT_EQ(step(), "R:changed A:HOVER_MOVE 0") << "the look before the press was normal";
    EXPECT_EQ(step(), "R:changed A:HOVER_MOVE 2");
    EXPECT_EQ(step(), "R:changed A:DOWN 2");
    Finger(2, kTouchEnded, 60, 420);
    EXPECT_EQ(step(), " 0") << "the release ends the hold: a lifted finger sends nothing more";
    EXPECT_EQ(step(), "A:CLICK 0");
    EXPECT_EQ(step(), "A:HOVER_MOVE 0");
}

// Scene loading ----------------------------------------------------------------------------

TEST_F(GuiVariantTest, ASceneLoadsOneFrameAfterTheLoadingPanelCameInAndASecondTapAddsNoLoad)
{
    NewManager(gui_test::kTouchOnly);
    NewScreens();
    for (const char* panel : {"Main", "Credits"})
        CallStatic("GuiVariantProbe", "Unlock", {Text(panel)});
    CallStatic("GuiPanelProbe", "ListenToEnds", {Text("Credits")});
    NewButton("UISceneLoadButton", "L", 160, 420);
    CallStatic("GuiVariantProbe", "SceneLoad", {Text("L"), Text("Next level"), Text("Credits")});
    Frames(2);
    ScriptLogCapture log;
    EXPECT_EQ(Tap(160, 420), "L:changed Main:2 Credits:0");
    EXPECT_EQ(Tap(160, 420), "L:changed") << "while the panel comes in";
    // Frame by frame: the panel's end, then the load a frame later.
    std::vector<std::string> frames;
    for (int i = 0; i < variant_test::kEndFrames && log.Count(variant_test::kNotInBuild) == 0; ++i)
        frames.push_back(Frame());
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[frames.size() - 2], "end Bring In Forward changed") << "the bring-in ended";
    EXPECT_EQ(frames.back(), "");
    EXPECT_EQ(log.Count("Level 'Next level' (-1)"), 1);
    Frames(variant_test::kEndFrames);
    EXPECT_EQ(log.Count(variant_test::kNotInBuild), 1) << "one load for both taps";

    // Tapped while the loading panel still leaves, the button waits for the
    // bring-in, not for the end of the leaving that the bring-in cuts short.
    EXPECT_EQ(Probe("GuiPanelProbe", "Steps", {Text("in Main")}), "in Main: [Credits:3 Main:1] Main "
                                                                  "(Main,Credits,Main) 2");
    EXPECT_EQ(Tap(160, 420), "L:changed Main:2 changed Credits:0") << "the leaving ends as the bring-in starts";
    EXPECT_EQ(Frame(), "");
    EXPECT_EQ(log.Count(variant_test::kNotInBuild), 1);
    Frames(variant_test::kEndFrames);
    EXPECT_EQ(log.Count(variant_test::kNotInBuild), 2);

    // Without a loading panel, after the click delay; a tap within it adds
    // no second load either.
    CallStatic("GuiVariantProbe", "SceneLoad", {Text("L"), Text("Other level"), Text("")});
    CallStatic("GuiVariantProbe", "Configure", {Text("L"), Text("delay=0.2")});
    Tap(160, 420);
    Tap(160, 420);
    Frames(variant_test::kEndFrames);
    EXPECT_EQ(log.Count("Level 'Other level' (-1)"), 1);
    Tap(160, 420);
    Frames(variant_test::kEndFrames);
    EXPECT_EQ(log.Count("Level 'Other level' (-1)"), 2) << "a later click loads again";
    EXPECT_EQ(log.Count("Exception"), 0);
}

// Web links --------------------------------------------------------------------------------

TEST_F(GuiVariantTest, AWebLinkOpensItsAddressOnlyWhileTheNetworkIsReachable)
{
    NewManager(gui_test::kTouchOnly);
    NewButton("UIWebLinkButton", "W", 160, 420);
    CallStatic("GuiVariantProbe", "WebLink", {Text("W"), Text("https://orvex.example/news?a=1&b=2")});
    CallStatic("GuiVariantProbe", "Configure", {Text("W"), Text("delay=0.1")});
    Frame();
    EXPECT_EQ(Tap(160, 420), "W:changed");
    EXPECT_TRUE(Platform::GetOpenedURLs().empty()) << "not before the click delay";
    Frames(4);
    EXPECT_EQ(Platform::GetOpenedURLs(), std::vector<std::string>{"https://orvex.example/news?a=1&b=2"});

    Platform::SetReachabilityFlagsForZeroAddress(0u);
    Tap(160, 420);
    Frames(4);
    Platform::SetReachabilityFlagsForZeroAddress(std::nullopt);
    Tap(160, 420);
    Frames(4);
    EXPECT_EQ(Platform::GetOpenedURLs().size(), 1u) << "unreachable, or reachability unknown";
}

TEST_F(GuiVariantTest, AWebLinksAddressReachesTheURLServiceAsDataAndOnlyAnHttpAddressDoes)
{
    ScratchFolder folder;
    const std::string marker = folder / "opened";
    NewManager(gui_test::kTouchOnly);
    NewButton("UIWebLinkButton", "W", 160, 420);
    Frame();
    const struct
    {
        std::string url;
        bool opened;
    } rows[] = {
        // Shell syntax in the address is only characters of the address.
        {"https://orvex.example/q?x=$(touch%20" + marker + ");`touch%20" + marker + "`|sh", true},
        {"http://orvex.example/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"tel:+15551234", false},
        {"https://orvex.example/\ntouch " + marker, false},
        {"https://orvex.example/a b", false},
        {"orvex.example/page", false},
        {"", false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.url);
        Platform::ClearOpenedURLs();
        CallStatic("GuiVariantProbe", "WebLink", {Text("W"), Text(row.url.c_str())});
        ScriptLogCapture log;
        Tap(160, 420);
        Frames(2);
        EXPECT_EQ(Platform::GetOpenedURLs(),
                  row.opened ? std::vector<std::string>{row.url} : std::vector<std::string>{});
        EXPECT_EQ(log.Count("opens only http and https addresses"), row.opened ? 0 : 1);
        EXPECT_EQ(log.Count("Exception"), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(marker)) << "nothing ran the address";
    CallStatic("GuiVariantProbe", "WebLink", {Text("W"), nullptr});
    ScriptLogCapture log;
    Tap(160, 420);
    Frames(2);
    EXPECT_EQ(log.Count("opens only http and https addresses"), 1) << "no address";
    EXPECT_TRUE(Platform::GetOpenedURLs().empty());
}

// The object button ------------------------------------------------------------------------

class GuiObjectButtonTest : public GuiVariantTest
{
protected:
    void NewObjectButton()
    {
        float x = 160, y = 240;
        CallStatic("GuiVariantProbe", "NewObjectButton", {Text("B"), camera, &x, &y});
    }
    static std::string State() { return Probe("GuiVariantProbe", "ObjectState", {Text("B")}); }
    std::string Step()
    {
        const std::string trace = Frame();
        return trace + " | " + State();
    }
    static void SetLook(int look, bool suppress)
    {
        MonoBoolean flag = suppress;
        CallStatic("GuiVariantProbe", "SetObjectLook", {Text("B"), &look, &flag});
    }
    static void Enable(bool on)
    {
        MonoBoolean flag = on;
        CallStatic("GuiVariantProbe", "EnableObject", {Text("B"), &flag});
    }
    static void SetActive(bool on)
    {
        MonoBoolean flag = on;
        CallStatic("GuiVariantProbe", "SetObjectActive", {Text("B"), &flag});
    }
};

TEST_F(GuiObjectButtonTest, ATapPressesAndReleasesTheObjectAndEnablingItAgainIsSilent)
{
    NewManager(gui_test::kTouchOnly);
    NewObjectButton();
    EXPECT_EQ(Step(), " | Normal");
    Finger(1, kTouchBegan, 160, 240);
    EXPECT_EQ(Step(), "B>Active:0 | Active");
    Finger(1, kTouchEnded, 160, 240);
    EXPECT_EQ(Step(), "B>Normal:1 B:changed B:clicked | Normal");
    // Enabled again while pressed, it is set back to normal.
    Finger(2, kTouchBegan, 160, 240);
    EXPECT_EQ(Step(), "B>Active:0 | Active");
    Enable(true);
    EXPECT_EQ(DrainTrace(), "B>Normal:1");
    Finger(2, kTouchEnded, 160, 240);
    Frame();
    // Switched off and on, the look is reset without any transition.
    Enable(false);
    EXPECT_EQ(DrainTrace(), "B>Disabled:0");
    SetActive(false);
    SetActive(true);
    EXPECT_EQ(DrainTrace(), "");
    EXPECT_EQ(State(), "Disabled");
    Enable(true);
    SetLook(2, false);
    DrainTrace();
    SetActive(false);
    SetActive(true);
    EXPECT_EQ(Frames(variant_test::kEndFrames), "");
    EXPECT_EQ(State(), "Normal");
}

TEST_F(GuiObjectButtonTest, ALookWaitsForThePressTransitionOrIsDroppedWithoutItsOwn)
{
    NewManager(gui_test::kTouchOnly);
    // One row per case: the steps' traces and looks.
    const struct
    {
        const char* name;
        bool emptyPress;
        const char* afterRelease;
        const char* asked;
        const char* end;
    } rows[] = {
        // Released during the press: the release waits, then plays from active.
        {"waits", false, "B:changed B:clicked | Active waiting", "", "B>Normal:1 | Normal"},
        // A press that animates nothing is over at once.
        {"empty press", true, "B>Normal:1 B:changed B:clicked | Normal", "", " | Normal"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        NewObjectButton();
        CallStatic("GuiVariantProbe", "WaitForPress", {Text("B")});
        if (row.emptyPress)
            CallStatic("GuiVariantProbe", "EmptyPress", {Text("B")});
        Frame();
        Finger(1, kTouchBegan, 160, 240);
        EXPECT_EQ(Step(), "B>Active:0 | Active");
        Finger(1, kTouchEnded, 160, 240);
        EXPECT_EQ(Step(), row.afterRelease);
        std::string rest;
        for (int i = 0; i < variant_test::kEndFrames && rest.empty(); ++i)
            rest = Frame();
        EXPECT_EQ(rest + " | " + State(), row.end);
        Destroy("B");
        Frame();
    }

    // Asked for without its transition while the press runs: dropped; once
    // the press is over, a look is taken at once.
    NewObjectButton();
    CallStatic("GuiVariantProbe", "WaitForPress", {Text("B")});
    Frame();
    Finger(1, kTouchBegan, 160, 240);
    Frame();
    DrainTrace();
    SetLook(1, true);
    EXPECT_EQ(DrainTrace(), "");
    EXPECT_EQ(State(), "Active");
    EXPECT_EQ(Frames(variant_test::kEndFrames), "");
    EXPECT_EQ(State(), "Active") << "the dropped look never comes";
    SetLook(1, false);
    EXPECT_EQ(DrainTrace(), "B>Over:1");
    EXPECT_EQ(State(), "Over");
}

TEST_F(GuiObjectButtonTest, ADisabledObjectButtonStillPassesEventsToItsContainerButNothingElse)
{
    NewManager(gui_test::kTouchOnly);
    NewObjectButton();
    CallStatic("GuiVariantProbe", "PutInContainer", {Text("B"), Text("C")});
    Frame();
    Enable(false);
    DrainTrace();
    EXPECT_EQ(Tap(160, 240), "C:DOWN forwarded C:CLICK forwarded");
    EXPECT_EQ(State(), "Disabled");
    ScriptLogCapture log;
    SetLook(4, false);
    SetLook(-1, true);
    EXPECT_EQ(log.Count("has no look"), 2);
    EXPECT_EQ(State(), "Disabled");
}
