// The GUI kit's radio buttons, their groups and the panel tab from script
// code (KitScripts/GuiRadioProbe.cs): sprite radio buttons and tabs of 2 x 2
// units with a frame per look, object radio buttons as 2 x 2 boxes, every
// transition 0.2 s long and traced when it starts as "name>Look:entry",
// change handlers traced as "name:changed"; tabs switch the panels of the
// panel tests (traced "panel:index"), through the real panel manager or by
// themselves. Fingers go through the shell's touch slots.

#include <string>
#include <vector>

#include "Tests/Support/ScriptingTestEnvironment.h"
#include "Tests/scripts/kits/GuiManagerFixture.h"

namespace radio_test
{
// The transitions' 0.2 s in 0.04 s frames, with room to spare.
constexpr int kEndFrames = 8;
constexpr int kMainFirst = 1;
} // namespace radio_test

class GuiRadioTest : public GuiManagerTest
{
protected:
    void SetUp() override
    {
        GuiManagerTest::SetUp();
        for (const char* script : {"ProbeSpriteControl", "ProbeScreenButton"})
            ScriptOf(script);
        camera = NewCamera("Main");
        NewManager(gui_test::kTouchOnly);
    }
    static std::string Radios(const char* method, std::vector<void*> arguments = {})
    {
        return Probe("GuiRadioProbe", method, std::move(arguments));
    }
    void NewRadio(const char* name, const char* parent, float x, float y, const char* kind = "UIRadioButton")
    {
        CallStatic("GuiRadioProbe", "NewRadio", {Text(kind), Text(name), Text(parent), camera, &x, &y});
    }
    void NewObjectRadio(const char* name, const char* parent, float x, float y)
    {
        CallStatic("GuiRadioProbe", "NewObjectRadio", {Text(name), Text(parent), camera, &x, &y});
    }
    static std::string Values(const char* names) { return Radios("Values", {Text(names)}); }
    static std::string Look(const char* name) { return Radios("Look", {Text(name)}); }
    static int Members(const char* name) { return std::stoi(Radios("Members", {Text(name)})); }
    static void Enable(const char* name, bool on)
    {
        MonoBoolean flag = on;
        CallStatic("GuiRadioProbe", "Enable", {Text(name), &flag});
    }
    static void SetActive(const char* name, bool on)
    {
        MonoBoolean flag = on;
        CallStatic("GuiRadioProbe", "SetActive", {Text(name), &flag});
    }
    static void SetValue(const char* name, bool on)
    {
        MonoBoolean flag = on;
        CallStatic("GuiRadioProbe", "SetValue", {Text(name), &flag});
    }
    std::string Tap(float x, float y)
    {
        Finger(1, kTouchBegan, x, y);
        std::string trace = Frame();
        Finger(1, kTouchEnded, x, y);
        const std::string up = Frame();
        return trace + (trace.empty() || up.empty() ? "" : " ") + up;
    }

    MonoObject* camera = nullptr;
};

// Radio groups ------------------------------------------------------------------------------

TEST_F(GuiRadioTest, SwitchingOneOnSwitchesTheOtherOffAndEachHearsOfItOnce)
{
    NewRadio("R1", "Group", 60, 240);
    NewRadio("R2", "Group", 160, 240);
    Frame();
    EXPECT_EQ(Look("R1") + ", " + Look("R2"), "Off 1, Off 1");
    EXPECT_EQ(Tap(60, 240), "R1>On:0 R1:changed");
    EXPECT_EQ(Tap(160, 240), "R1>Off:0 R1:changed R2>On:0 R2:changed");
    EXPECT_EQ(Values("R1 R2"), "R1- R2+");
    EXPECT_EQ(Look("R1") + ", " + Look("R2"), "Off 1, On 0");
    EXPECT_EQ(Radios("SelectedUnder", {Text("Group")}), "R2");
    EXPECT_EQ(Tap(160, 240), "") << "a button already on changes nothing";
}

// Both kinds and the tab in one group: each member is switched off through
// its own value setter, so that the tab takes its panel away.
TEST_F(GuiRadioTest, AGroupOfEveryKindSwitchesItsOthersOffThroughTheirOwnValue)
{
    CallStatic("GuiPanelProbe", "NewPlainPanel", {Text("P")});
    NewRadio("S", "Mixed", 60, 400);
    NewObjectRadio("O", "Mixed", 160, 400);
    NewRadio("T", "Mixed", 260, 400, "UIPanelTabButton");
    MonoBoolean no = false, yes = true;
    CallStatic("GuiRadioProbe", "Tie", {Text("T"), Text("P"), &no, &yes, &no});
    Frame();
    DrainTrace();
    EXPECT_EQ(Values("S O T"), "S- O- T+");
    ScriptLogCapture log;
    // Each tap once the panel's last transition has ended and given the
    // input back.
    const auto tap = [this](float x) {
        const std::string trace = Tap(x, 400);
        Frames(radio_test::kEndFrames);
        return trace + " | " + Values("S O T");
    };
    EXPECT_EQ(tap(160), "T>Off:0 T:changed P:2 O>On:0 O:changed | S- O+ T-");
    EXPECT_EQ(tap(60), "O>Off:0 O:changed S>On:0 S:changed | S+ O- T-");
    // An object radio button told it is off plays its look again; the tab
    // asks for its panel twice: as its value changes and as a tap.
    EXPECT_EQ(tap(260), "S>Off:0 S:changed O>Off:0 T>On:0 T:changed P:0 P:0 | S- O- T+");
    EXPECT_EQ(log.Count("Exception"), 0);
}

TEST_F(GuiRadioTest, ParentlessButtonsShareGroupZeroAndJoiningAGroupSwitchesItsOthersOff)
{
    NewRadio("A", "", 60, 240);
    NewObjectRadio("B", "", 160, 240);
    NewRadio("C", "", 260, 240);
    Frame();
    EXPECT_EQ(Radios("GroupId", {Text("A")}) + " " + Radios("GroupId", {Text("B")}), "0 0");
    int other = 7;
    CallStatic("GuiRadioProbe", "SetGroup", {Text("C"), &other});
    SetValue("A", true);
    SetValue("C", true);
    int zero = 0;
    EXPECT_EQ(Radios("Selected", {&zero}), "A");
    EXPECT_EQ(Radios("Selected", {&other}), "C");
    CallStatic("GuiRadioProbe", "SetGroup", {Text("C"), &zero});
    EXPECT_EQ(Values("A B C"), "A- B- C+") << "C, on, switched group 0's others off";
    EXPECT_EQ(Radios("Selected", {&zero}), "C");
    EXPECT_EQ(Radios("Selected", {&other}), "none");

    const std::string groups = Radios("GroupCount");
    int unknown = 123456789;
    EXPECT_EQ(Radios("Selected", {&unknown}), "none");
    EXPECT_EQ(Radios("GroupCount"), groups) << "looking makes no group";
    EXPECT_EQ(Radios("SelectedUnder", {Text("No such parent")}), "none");
}

TEST_F(GuiRadioTest, ADestroyedButtonLeavesItsGroup)
{
    NewRadio("R1", "Group", 60, 240);
    NewObjectRadio("R2", "Group", 160, 240);
    NewRadio("R3", "Group", 260, 240);
    Frame();
    EXPECT_EQ(Members("R3"), 3);
    CallStatic("GuiRadioProbe", "DestroyControl", {Text("R1")});
    EXPECT_EQ(Members("R3"), 2);
    CallStatic("GuiRadioProbe", "DestroyControl", {Text("R2")});
    EXPECT_EQ(Members("R3"), 1);
    ScriptLogCapture log;
    EXPECT_EQ(Tap(260, 240), "R3>On:0 R3:changed");
    EXPECT_EQ(log.Count("Exception"), 0);
}

// Looks ---------------------------------------------------------------------------------------

TEST_F(GuiRadioTest, AnInactiveButtonTakesItsValueAtOnceAndItsLookWhenEnabled)
{
    NewRadio("R1", "Group", 60, 240);
    NewRadio("R2", "Group", 160, 240);
    Frame();
    SetValue("R1", true);
    DrainTrace();
    SetActive("R1", false);
    SetValue("R2", true);
    EXPECT_EQ(DrainTrace(), "R1:changed R2>On:0 R2:changed") << "no transition on the inactive button";
    EXPECT_EQ(Values("R1 R2"), "R1- R2+");
    EXPECT_EQ(Look("R1"), "Off 0 pending") << "still showing on";
    SetActive("R1", true);
    EXPECT_EQ(Look("R1"), "Off 1");
}

TEST_F(GuiRadioTest, ADisabledButtonShowsItsDisabledLookTakesNoTapAndComesBack)
{
    NewRadio("R", "Group", 60, 240);
    NewObjectRadio("O", "Group", 160, 240);
    Frame();
    DrainTrace();
    SetValue("R", true);
    DrainTrace();
    Enable("R", false);
    EXPECT_EQ(DrainTrace(), "R>Disabled:0");
    EXPECT_EQ(Look("R"), "Disabled 2");
    EXPECT_EQ(Tap(60, 240), "");
    Enable("R", true);
    EXPECT_EQ(DrainTrace(), "R>On:1");
    EXPECT_EQ(Look("R") + " " + Values("R"), "On 0 R+");

    // An object radio button shows Disabled at once even while inactive;
    // enabled again there, it waits to be shown.
    SetActive("O", false);
    Enable("O", false);
    EXPECT_EQ(DrainTrace(), "O>Disabled:1");
    Enable("O", true);
    EXPECT_EQ(DrainTrace(), "");
    EXPECT_EQ(Look("O"), "Off pending");
    SetActive("O", true);
    // The look it left was taken as disabled while it was inactive.
    EXPECT_EQ(DrainTrace(), "O>Off:0");
    EXPECT_EQ(Look("O"), "Off");
}

TEST_F(GuiRadioTest, AnObjectRadioButtonTappedAgainReplaysItsLookAndCopiesOnlyItsOwnKind)
{
    NewObjectRadio("O", "Group", 160, 240);
    NewRadio("R", "Other", 60, 240);
    Frame();
    EXPECT_EQ(Tap(160, 240), "O>On:0 O:changed");
    EXPECT_EQ(Tap(160, 240), "O>On:0") << "the first transition again, no change";
    EXPECT_EQ(Radios("CopyFromOtherKind", {Text("O"), Text("R")}), "Mine True");
}

// Tabs ----------------------------------------------------------------------------------------

class GuiTabTest : public GuiRadioTest
{
protected:
    // Two tabs under "Tabs", T1 (60, 420) on Main and T2 (160, 420) on
    // Options, the screens with Main current, or two panels of no manager;
    // T2 starts off.
    void NewTabs(bool withManager)
    {
        int flags = radio_test::kMainFirst;
        if (withManager)
        {
            CallStatic("GuiPanelProbe", "NewScreens", {&flags});
        }
        else
        {
            for (const char* name : {"Main", "Options"})
                CallStatic("GuiPanelProbe", "NewPlainPanel", {Text(name)});
        }
        NewRadio("T1", "Tabs", 60, 420, "UIPanelTabButton");
        NewRadio("T2", "Tabs", 160, 420, "UIPanelTabButton");
        MonoBoolean no = false, yes = true, manager = withManager;
        CallStatic("GuiRadioProbe", "Tie", {Text("T1"), Text("Main"), &no, &yes, &manager});
        CallStatic("GuiRadioProbe", "Tie", {Text("T2"), Text("Options"), &no, &no, &manager});
        Frame();
        DrainTrace();
    }
    static std::string Tabs() { return Radios("Tabs", {Text("T1 T2")}); }
    // The step's trace once its transitions have ended, and the tabs.
    std::string Done(std::string trace)
    {
        Frames(radio_test::kEndFrames);
        return trace + " | " + Tabs();
    }
    std::string TapTab(const char* name) { return Done(Tap(name[1] == '1' ? 60 : 160, 420)); }
    std::string Set(const char* name, bool on)
    {
        SetValue(name, on);
        return Done(DrainTrace());
    }
};

TEST_F(GuiTabTest, ATabFollowsItsValueWithItsPanelThroughTheManager)
{
    NewTabs(true);
    EXPECT_EQ(Tabs(), "T1+shown T2-gone Main");
    EXPECT_EQ(Set("T1", true), " | T1+shown T2-gone Main") << "already shown: nothing to the panel";
    // Off by the group, T1 takes Main away (back); T2 brings Options in
    // forward, and its tap asks once more, to no effect.
    EXPECT_EQ(TapTab("T2"), "T1>Off:0 T1:changed Main:3 T2>On:0 T2:changed Options:0 | T1-gone T2+shown Options");
    // Off while its panel is not the current one: only what it believes.
    CallStatic("GuiPanelProbe", "Steps", {Text("now Credits")});
    DrainTrace();
    EXPECT_EQ(Set("T2", false), "T2>Off:0 T2:changed | T1-gone T2-gone Credits");
}

TEST_F(GuiTabTest, InToggleModeATapAlternatesThePanelAndADisabledTabTakesNone)
{
    for (const bool withManager : {true, false})
    {
        SCOPED_TRACE(withManager ? "manager" : "no manager");
        NewTabs(withManager);
        MonoBoolean on = true;
        CallStatic("GuiRadioProbe", "SetToggle", {Text("T1"), &on});
        // The tap's own switch on first, then the panel, then the value,
        // which leaves the panel alone.
        const std::string current = withManager ? "Main" : "none";
        EXPECT_EQ(TapTab("T1"), "Main:2 T1>Off:0 T1:changed | T1-gone T2-gone none");
        EXPECT_EQ(TapTab("T1"), "T1>On:0 T1:changed Main:0 | T1+shown T2-gone " + current);
        // Disabled or hidden, a tap changes nothing and leaves the tab
        // free to act on its panel when set.
        Enable("T1", false);
        DrainTrace();
        EXPECT_EQ(TapTab("T1"), " | T1+shown T2-gone " + current);
        EXPECT_EQ(Radios("HandlingPointer", {Text("T1")}), "False");
        Enable("T1", true);
        MonoBoolean hide = true;
        CallStatic("GuiRadioProbe", "Hide", {Text("T1"), &hide});
        DrainTrace();
        EXPECT_EQ(TapTab("T1"), " | T1+shown T2-gone " + current);
        EXPECT_EQ(Set("T1", false), std::string("T1>Off:0 T1:changed ") + (withManager ? "Main:3" : "Main:2") +
                                        " | T1-gone T2-gone none");
        CallStatic("GuiPanelProbe", "Destroy", {Text("Tabs")});
        for (const char* name : {"Main", "Options"})
            CallStatic("GuiRadioProbe", "DestroyPanel", {Text(name)});
        CallStatic("GuiPanelProbe", "Destroy", {Text("Screens")});
        Frame();
    }
}
