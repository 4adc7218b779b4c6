// The GUI kit's panels and panel manager from script code
// (KitScripts/GuiPanelProbe.cs, GuiPanelKindProbe.cs): every panel holds a
// sprite control and each of its transitions a 0.2 s colour animation of it,
// so transitions end in frames; started transitions are traced as
// "panel:index". Fingers go through the shell's touch slots.

#include <string>

#include "Tests/Support/ScriptingTestEnvironment.h"
#include "Tests/scripts/kits/GuiManagerFixture.h"

namespace
{
// The colour animations' 0.2 s in 0.04 s frames, with room to spare.
constexpr int kTransitionFrames = 8;

// One bit each, handed to the script as a single int: kInitialMain | kWrap is 5. The script side
// reads the same values, so both must change together.
enum ScreenFlags
{
    kInitialMain = 1,
    kDeactivateHidden = 2,
    kWrap = 4,
    kDismissAtEnds = 8,
};
} // namespace

// Adds a camera and shorthands for the panel probes, but creates no UI manager: two of the tests
// check panels without one, so each other test makes its own first.
class GuiPanelTest : public GuiManagerTest
{
protected:
    void SetUp() override
    {
        GuiManagerTest::SetUp();
        for (const char* script : {"ProbeSpriteControl", "ProbeScreenButton", "ProbeContainer"})
            ScriptOf(script);
        camera = NewCamera("Main");
    }
    static std::string Panels(const char* method, std::vector<void*> arguments = {})
    {
        return Probe("GuiPanelProbe", method, std::move(arguments));
    }
    static std::string Kinds(const char* method, std::vector<void*> arguments = {})
    {
        return Probe("GuiPanelKindProbe", method, std::move(arguments));
    }
    void NewScreens(int flags) { CallStatic("GuiPanelProbe", "NewScreens", {&flags}); }
    static std::string Steps(const char* script) { return Panels("Steps", {Text(script)}); }
    static void NewPanel(const char* name) { CallStatic("GuiPanelProbe", "NewPlainPanel", {Text(name)}); }
    static std::string PanelSteps(const char* panel, const char* script)
    {
        return Panels("PanelSteps", {Text(panel), Text(script)});
    }
    static void Destroy(const char* name) { CallStatic("GuiPanelProbe", "Destroy", {Text(name)}); }
    // Press and lift need a frame each; a second Finger call for the same id before Frame would
    // overwrite the press. The separator appears only if both frames traced something, so a tap
    // that reaches nothing gives an empty string.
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

// The panel manager ---------------------------------------------------------------------

TEST_F(GuiPanelTest, TheManagerSortsItsPanelsByIndexAndNavigatesWithTheirFourTransitions)
{
    // The manager must exist for the transitions to hold and give back the input while the steps
    // run.
    NewManager(gui_test::kTouchOnly);
    // One line a step: the answer, the transitions started, the current
    // panel, the history ("-" for none) and the transitions still counted.
    const struct
    {
        // In the traces 0 and 1 bring a panel in and 2 and 3 dismiss it; the even ones go forward,
        // the odd ones back. From Main to Options that is Main:2 Options:0, and the way back
        // Options:3 Main:1.
        int flags;
        // Steps are parted by semicolons. Panels are found by name whatever the letter case, or by
        // index with "#"; "now" switches without leaving a transition counted.
        const char* script;
        // Past the last panel the flags decide: with kWrap, forward from Credits plays Credits:2
        // Main:0, still as a forward move, while with kDismissAtEnds it dismisses Credits and puts
        // "-" in the history.
        const char* expected;
    } rows[] = {
        {kInitialMain, "in OPTIONS; in main; in Main",
         "in OPTIONS: [Main:2 Options:0] Options (Main,Options) 2\n"
         "in main: [Options:3 Main:1] Main (Main,Options,Main) 2\n"
         "in Main: [] Main (Main,Options,Main) 2"},
        {kInitialMain | kDismissAtEnds, "now Credits; forward; back",
         "now Credits: [Main:2 Credits:0] Credits (Main,Credits) 0\n"
         "forward: False [Credits:2] none (Main,Credits,-) 1\n"
         "back: True [Credits:1] Credits (Main,Credits) 1"},
        {kInitialMain | kWrap, "now Credits; forward; back",
         "now Credits: [Main:2 Credits:0] Credits (Main,Credits) 0\n"
         "forward: True [Credits:2 Main:0] Main (Main,Credits,Main) 2\n"
         "back: True [Main:3 Credits:1] Credits (Main,Credits,Main) 2"},
        {0, "dismiss; forward; in #7; in #2; dismiss now",
         "dismiss: [] none () 0\n"
         "forward: True [Main:0] Main (Main) 1\n"
         "in #7: [] Main (Main) 1\n"
         "in #2: [Main:2 Credits:0] Credits (Main,Credits) 2\n"
         "dismiss now: [Credits:3] none (Main,Credits,-) 1"},
        {kInitialMain, "now Main; back", "now Main: [] Main (Main) 0\nback: False [] Main (Main) 0"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.script);
        NewScreens(row.flags);
        ScriptLogCapture log;
        EXPECT_EQ(Steps(row.script), row.expected);
        EXPECT_EQ(Panels("Order"), "Main,Options,Credits");
        // The bool is compared as a number: one log entry in the row that asks for #7, none in the
        // others.
        EXPECT_EQ(log.Count("has no panel of index 7"), std::string(row.script).find("#7") != std::string::npos);
        // The next row builds screens with the same names, so this set goes first and the frames
        // let its animations run out.
        Destroy("Screens");
        Frames(kTransitionFrames);
    }
}

// The second switch comes before a frame has run, so it cuts the first one off in the middle.
TEST_F(GuiPanelTest, CountedTransitionsAndInputBlocksAllEndWhenASwitchIsCutShort)
{
    NewManager(gui_test::kTouchOnly);
    NewScreens(kInitialMain);
    // The first step leaves two transitions running. The second starts two more and ends Options'
    // bring-in early: 2 + 2 - 1 = 3.
    EXPECT_EQ(Steps("in Options; in Credits"), "in Options: [Main:2 Options:0] Options (Main,Options) 2\n"
                                                "in Credits: [Options:2 Credits:0] Credits (Main,Options,Credits) 3");
    // Options' bring-in gave its block back when its dismissal cut it short.
    EXPECT_EQ(Panels("InputState"), "blocks 3 blocked");
    // Had the transition cut short kept its count or its block, the numbers below would not return
    // to 0.
    Frames(kTransitionFrames);
    EXPECT_EQ(Panels("TransitionCount"), "0");
    EXPECT_EQ(Panels("InputState"), "blocks 0 live");
    for (const char* name : {"Main", "Options", "Credits"})
        EXPECT_EQ(Panels("IsTransitioning", {Text(name)}), "False") << name;
}

// Switching off takes two frames to show: after the first the panels are still on, after the
// second the hidden ones are off.
TEST_F(GuiPanelTest, HiddenPanelsAreSwitchedOffAFrameAfterStartAndOnAgainToComeIn)
{
    NewManager(gui_test::kTouchOnly);
    NewScreens(kInitialMain | kDeactivateHidden);
    Frame();
    EXPECT_EQ(Panels("Active"), "Main+ Options+ Credits+");
    Frame();
    EXPECT_EQ(Panels("Active"), "Main+ Options- Credits-");
    Steps("in Options");
    // Checked before another frame runs: the panel is switched on as its transition starts, not
    // when it ends.
    EXPECT_EQ(Panels("ActiveOf", {Text("Options")}), "True True");
    Frames(kTransitionFrames);
    // Main stays on although it has been dismissed; only the pass at the start switches hidden
    // panels off.
    EXPECT_EQ(Panels("Active"), "Main+ Options+ Credits-");
    CallStatic("GuiPanelProbe", "ReEnableScreens");
    // Enabling the screens again repeats that pass, now with Options as the current panel, so it
    // is Main that goes off.
    EXPECT_EQ(Panels("Active"), "Main- Options+ Credits-");
}

TEST_F(GuiPanelTest, ATapOnAControlBringsInAnotherPanel)
{
    NewManager(gui_test::kTouchOnly);
    NewScreens(kInitialMain | kDeactivateHidden);
    // Waits until the hidden panels have been switched off.
    Frames(2);
    CallStatic("GuiPanelProbe", "TapBrings", {Text("Main"), Text("Options")});
    // Main's sprite is at (60, 240).
    EXPECT_EQ(Tap(60, 240), "Main sprite:DOWN Main sprite:CLICK Main:2 Options:0");
    // This is the place of Options' sprite, which answers there once the transitions are over.
    EXPECT_EQ(Tap(160, 240), "") << "input is held while the panels move";
    Frames(kTransitionFrames);
    EXPECT_EQ(Panels("Active"), "Main+ Options+ Credits-");
    EXPECT_EQ(Tap(160, 240), "Options sprite:DOWN Options sprite:CLICK");
}

// Options is destroyed while the manager still has it in its list. Asking for it starts nothing
// and leaves Main current.
TEST_F(GuiPanelTest, ADestroyedPanelIsSkippedWithAWarning)
{
    NewManager(gui_test::kTouchOnly);
    NewScreens(kInitialMain);
    Steps("in Main");
    Destroy("Options");
    ScriptLogCapture log;
    // The move forward passes over the gap to Credits. Its answer is False although a panel came
    // in, so False does not mean that nothing happened.
    EXPECT_EQ(Steps("in Options; forward"), "in Options: [] Main (Main) 0\n"
                                             "forward: False [Main:2 Credits:0] Credits (Main,Credits) 2");
    // Both steps together give one warning.
    EXPECT_EQ(log.Count("a registered panel was destroyed"), 1);
}

// The panel base ------------------------------------------------------------------------

TEST_F(GuiPanelTest, AControlInASubPanelBelongsToTheNearerPanelAndItsSubjectsReachBothOnce)
{
    NewManager(gui_test::kTouchOnly);
    // The two passes build the panels in opposite orders and must give the same text, so the
    // outcome cannot hang on which panel comes first.
    for (const bool outerFirst : {true, false})
    {
        SCOPED_TRACE(outerFirst ? "outer first" : "inner first");
        MonoBoolean order = outerFirst;
        EXPECT_EQ(Panels("Nested", {&order}),
                  "Outer: Outer sprite,Inner sprite,Member / Inner; Inner: Inner sprite,Member /; member in Inner, "
                  "Inner in Outer\n"
                  "subjects: Inner 11+ Outer 11+ Inner 11+ Outer 11+\n"
                  "removed: Inner 00- Outer 00-");
        // Both passes use the same names; without this the second would find objects of the first.
        Destroy("Outer");
        Destroy("Extra");
    }
}

// One probe call adds a control and a sub-panel, takes them out again, and then adds a child to an
// inactive panel, which makes that child inactive too.
TEST_F(GuiPanelTest, ChildrenAddedByScriptJoinTheRightListAndTakeThePanelsActivity)
{
    NewManager(gui_test::kTouchOnly);
    EXPECT_EQ(Panels("AddAndRemove"), "added: Holder sprite,Loose / Sub loose in Holder, sub in Holder Holder 11+\n"
                                      "removed: Holder sprite / loose in none, sub in none Holder 00-\n"
                                      "into inactive: plain inactive Holder 11+");
}

// A run is what one start sets going, possibly several transitions. It holds one block at most,
// and the next start closes it before opening its own.
TEST_F(GuiPanelTest, EachRunHoldsTheInputOnceAndGivesItBackHoweverItEnds)
{
    NewManager(gui_test::kTouchOnly);
    // One line a step: the transitions started and the manager's blocks.
    const struct
    {
        // The letters after "lock" stand for transitions 0 to 3, T meaning that it holds the
        // input. With TTFT, starting 2 after 0 gives the block back and takes none, so the count
        // drops from 1 to 0.
        const char* script;
        const char* expected;
        // How many "has no transition" errors the steps log. The row with an unknown name and two
        // bad indexes starts nothing three times but logs only two.
        int errors;
    } rows[] = {
        {"0; 2", "0: [P:0] blocks 1 blocked\n2: [P:2] blocks 1 blocked", 0},
        {"lock TTFT; 0; 2", "lock TTFT: [] blocks 0 live\n0: [P:0] blocks 1 blocked\n2: [P:2] blocks 0 live", 0},
        {"lock FFTT; 0; 3", "lock FFTT: [] blocks 0 live\n0: [P:0] blocks 0 live\n3: [P:3] blocks 1 blocked", 0},
        // Transitions 0 and 2 are both named "Same" here.
        {"name same", "name same: [P:0 P:2] blocks 1 blocked", 0},
        // Cancelled under it, the run is closed by the next start.
        {"0; cancel; 2", "0: [P:0] blocks 1 blocked\ncancel: [] blocks 1 blocked\n2: [P:2] blocks 1 blocked", 0},
        {"name nothing; 7; -1", "name nothing: [] blocks 0 live\n7: [] blocks 0 live\n-1: [] blocks 0 live", 2},
        {"short; 1; 3", "short: [] blocks 0 live\n1: [P:1] blocks 1 blocked\n3: [] blocks 1 blocked", 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.script);
        NewPanel("P");
        // These are indexes, so the third transition is number 2. Starting by the shared name
        // plays both under a single block, and "same" finds "Same".
        int first = 0, third = 2;
        CallStatic("GuiPanelProbe", "NameTransition", {Text("P"), &first, Text("Same")});
        CallStatic("GuiPanelProbe", "NameTransition", {Text("P"), &third, Text("Same")});
        ScriptLogCapture log;
        EXPECT_EQ(PanelSteps("P", row.script), row.expected);
        // However the steps left the panel, the blocks must be gone once the animations have had
        // time to end.
        Frames(kTransitionFrames);
        EXPECT_EQ(Panels("InputState"), "blocks 0 live");
        EXPECT_EQ(Panels("IsTransitioning", {Text("P")}), "False");
        EXPECT_EQ(log.Count("has no transition"), row.errors);
        Destroy("P");
    }
}

// No frame runs in this test, so the panel has not started by itself; the failed lookup by name is
// what starts it.
TEST_F(GuiPanelTest, AnUnknownNameOnlyStartsThePanel)
{
    NewManager(gui_test::kTouchOnly);
    NewPanel("P");
    EXPECT_EQ(Panels("Started", {Text("P")}), "False");
    EXPECT_EQ(PanelSteps("P", "name nothing"), "name nothing: [] blocks 0 live");
    EXPECT_EQ(Panels("Started", {Text("P")}), "True");
}

// The control tapped belongs to no panel, which shows that the block covers the whole manager and
// not just the panel that is moving.
TEST_F(GuiPanelTest, ALockedBringInHoldsPointerInputOfTheWholeUIUntilItEnds)
{
    NewManager(gui_test::kTouchOnly);
    NewControl("Outside", camera, 60, 100);
    NewPanel("P");
    // Runs a first frame for the manager and the control before the panel takes the input.
    Frame();
    EXPECT_EQ(PanelSteps("P", "0"), "0: [P:0] blocks 1 blocked");
    EXPECT_EQ(Tap(60, 100), "");
    Frames(kTransitionFrames);
    EXPECT_EQ(Tap(60, 100), "Outside:DOWN Outside:CLICK");
}

// The panel must stay on for as long as its own dismissal plays, or the animation would not be
// seen.
TEST_F(GuiPanelTest, ToggledPanelsAreOnBeforeTheyComeInAndOffOnceTheyLeft)
{
    NewManager(gui_test::kTouchOnly);
    NewPanel("P");
    CallStatic("GuiPanelProbe", "SetToggle", {Text("P")});
    PanelSteps("P", "2");
    // Still on right after the dismissal has started; it goes off within the frames that follow.
    EXPECT_EQ(Panels("ActiveOf", {Text("P")}), "True True");
    Frames(kTransitionFrames);
    EXPECT_EQ(Panels("ActiveOf", {Text("P")}), "False False");
    PanelSteps("P", "1");
    // On again at once, before a frame of the bring-in has run.
    EXPECT_EQ(Panels("ActiveOf", {Text("P")}), "True True");
    Frames(kTransitionFrames);
    EXPECT_EQ(Panels("ActiveOf", {Text("P")}), "True True");
}

// Both kinds of listener are added once, before the first run.
TEST_F(GuiPanelTest, ChangeHandlersHearEveryEndAndEndListenersOnlyTheNext)
{
    NewManager(gui_test::kTouchOnly);
    NewPanel("P");
    CallStatic("GuiPanelProbe", "ListenToEnds", {Text("P")});
    PanelSteps("P", "0");
    // The listener for the end is told first, with the name of the transition, then the change
    // handler.
    EXPECT_EQ(Frames(kTransitionFrames), "end Bring In Forward changed");
    PanelSteps("P", "2");
    // The end listener was dropped after its first call and would have to be added again; the
    // change handler stays.
    EXPECT_EQ(Frames(kTransitionFrames), "changed");
}

// No manager is created here, so there is nothing to count a block on. The transition still has to
// run to its end.
TEST_F(GuiPanelTest, WithoutAUIManagerALockedTransitionRunsUnheldWithAWarning)
{
    NewPanel("P");
    ScriptLogCapture log;
    EXPECT_EQ(PanelSteps("P", "0"), "0: [P:0] no manager");
    EXPECT_EQ(log.Count("cannot hold the input"), 1);
    EXPECT_EQ(Frames(kTransitionFrames), "");
    EXPECT_EQ(Panels("IsTransitioning", {Text("P")}), "False");
    // The end of the run must cope with a block that was never taken.
    EXPECT_EQ(log.Count("Exception"), 0);
}

// The bistate panel ---------------------------------------------------------------------

TEST_F(GuiPanelTest, ABistatePanelChangesStateOncePerPressAndPassesOnWhatReachesIt)
{
    NewManager(gui_test::kTouchOnly);
    // One line a step: what was traced (transitions, state changes and what
    // the container "Holder" was passed), the state and where the
    // outside-press listener is registered.
    const struct
    {
        // Whether the panel begins hidden; the others start out showing and already listen for
        // presses.
        bool hidden;
        // Pointer steps give the action, the pointer and the pixel. "start" plays a transition by
        // index: 0 and 1 set the state to SHOWING, 2 and 3 to HIDDEN.
        const char* script;
        // UP_OUTSIDE and LEAVE at (160, 240) lie within the panel, so its container is passed UP
        // and HOVER_MOVE instead; at (10, 10) they go on unchanged. A panel opened by the ray
        // registers its listener under "ray", not "pointer".
        const char* expected;
    } rows[] = {
        {true, "flags 1 0 0 1; DOWN 5 160 240; CLICK 5 160 240; CLICK 6 160 240",
         "flags 1 0 0 1: [] HIDDEN \n"
         "DOWN 5 160 240: [Boxed:0 state SHOWING Holder:DOWN forwarded] SHOWING pointer \n"
         "CLICK 5 160 240: [Holder:CLICK forwarded] SHOWING pointer \n"
         "CLICK 6 160 240: [Holder:CLICK forwarded] SHOWING pointer "},
        {false, "UP_OUTSIDE 1 160 240; LEAVE 1 160 240; flags 1 0 1 0; LEAVE 1 10 10; UP_OUTSIDE 1 10 10",
         "UP_OUTSIDE 1 160 240: [Holder:UP forwarded] SHOWING pointer \n"
         "LEAVE 1 160 240: [Holder:HOVER_MOVE forwarded] SHOWING pointer \n"
         "flags 1 0 1 0: [] SHOWING pointer \n"
         "LEAVE 1 10 10: [Boxed:2 state HIDDEN Holder:LEAVE forwarded] HIDDEN \n"
         "UP_OUTSIDE 1 10 10: [Holder:UP_OUTSIDE forwarded] HIDDEN "},
        {true, "child CLICK 2 160 240; child CLICK 3 160 240; start 3; start 1; start 2",
         "child CLICK 2 160 240: [Boxed:0 state SHOWING Holder:CLICK forwarded] SHOWING pointer \n"
         "child CLICK 3 160 240: [Holder:CLICK forwarded] SHOWING pointer \n"
         "start 3: [Boxed:2 state HIDDEN] HIDDEN \n"
         "start 1: [Boxed:0 state SHOWING] SHOWING pointer \n"
         "start 2: [Boxed:2 state HIDDEN] HIDDEN "},
        {true, "ray CLICK 4 160 240; start 2",
         "ray CLICK 4 160 240: [Boxed:0 state SHOWING Holder:CLICK forwarded] SHOWING ray \n"
         "start 2: [Boxed:2 state HIDDEN] HIDDEN "},
        // Flags cleared while showing: the next hide still takes the listener away.
        {false, "flags 0 0 0 0; start 2; start 0",
         "flags 0 0 0 0: [] SHOWING pointer \n"
         "start 2: [Boxed:2 state HIDDEN] HIDDEN \n"
         "start 0: [Boxed:0 state SHOWING] SHOWING "},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.script);
        MonoBoolean hidden = row.hidden;
        CallStatic("GuiPanelKindProbe", "NewBistate", {&hidden});
        // The panel starts in this frame; a panel that shows would have no listener before it.
        Frame();
        EXPECT_EQ(Kinds("BistateSteps", {Text(row.script)}), row.expected);
        Destroy("Holder");
        EXPECT_EQ(Kinds("Listener"), "") << "a destroyed panel leaves no listener behind";
        Frames(kTransitionFrames);
    }
}

// The listener is read straight after each change with no frame between, so it has to come and go
// within the call that switches the panel.
TEST_F(GuiPanelTest, ABistatePanelListensExactlyWhileItShowsAndIsEnabled)
{
    NewManager(gui_test::kTouchOnly);
    MonoBoolean hidden = false;
    CallStatic("GuiPanelKindProbe", "NewBistate", {&hidden});
    EXPECT_EQ(Kinds("Listener"), "") << "before its start";
    Frame();
    EXPECT_EQ(Kinds("Listener"), "pointer ") << "showing at start";
    // "Boxed" is the panel itself, which sits in the container "Holder".
    MonoObject* panel = CallStatic("GuiPanelProbe", "Panel", {Text("Boxed")});
    MonoBoolean on = false;
    CallStatic("GuiProbe", "SetActive", {panel, &on});
    EXPECT_EQ(Kinds("Listener"), "");
    on = true;
    CallStatic("GuiProbe", "SetActive", {panel, &on});
    // Enabling is enough to bring the listener back: the panel kept its showing state while it was
    // off.
    EXPECT_EQ(Kinds("Listener"), "pointer ");
}

// The pixels choose what is hit: (300, 420) is empty, (60, 100) has the control "Outside", and
// (160, 240) is the panel itself.
TEST_F(GuiPanelTest, APressOnNothingOrOutsideDismissesOnlyAsTheFlagsSay)
{
    NewManager(gui_test::kTouchOnly);
    // Each flag is tried on the press it covers and on the one it does not. With both set, a press
    // on the panel still leaves it showing.
    const struct
    {
        bool nowhere, outside;
        float x, y;
        const char* state;
    } rows[] = {
        {true, false, 300, 420, "HIDDEN"},  {false, true, 300, 420, "SHOWING"},
        {false, true, 60, 100, "HIDDEN"},   {true, false, 60, 100, "SHOWING"},
        {true, true, 160, 240, "SHOWING"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.nowhere << row.outside << " at " << row.x << "," << row.y);
        NewControl("Outside", camera, 60, 100);
        MonoBoolean hidden = false;
        CallStatic("GuiPanelKindProbe", "NewBistate", {&hidden});
        MonoBoolean nowhere = row.nowhere, outside = row.outside;
        CallStatic("GuiPanelKindProbe", "SetDismissFlags", {&nowhere, &outside});
        // Needed before the tap, since the panel registers its listener only when it starts.
        Frame();
        Tap(row.x, row.y);
        // Read without waiting for the animation, because the state changes when the dismissal
        // starts.
        EXPECT_EQ(Kinds("State"), row.state);
        Destroy("Holder");
        Destroy("Outside");
        Frames(kTransitionFrames);
    }
}

// Without a manager the state and the transitions work as usual; only the listener is missing.
TEST_F(GuiPanelTest, WithoutAUIManagerABistatePanelShowsWithoutItsListenerAndSaysSo)
{
    MonoBoolean hidden = true;
    CallStatic("GuiPanelKindProbe", "NewBistate", {&hidden});
    ScriptLogCapture log;
    EXPECT_EQ(Kinds("BistateSteps", {Text("start 0; start 2")}), "start 0: [Boxed:0 state SHOWING] SHOWING no manager\n"
                                                                 "start 2: [Boxed:2 state HIDDEN] HIDDEN no manager");
    // Showing logs the warning; hiding again adds no second one.
    EXPECT_EQ(log.Count("cannot hear presses outside it"), 1);
}

// The draggable panel -------------------------------------------------------------------

TEST_F(GuiPanelTest, ADraggablePanelPlaysOneTransitionPerStateChange)
{
    NewManager(gui_test::kTouchOnly);
    CallStatic("GuiPanelKindProbe", "NewDraggable");
    // Each pair is the state asked for and the transition played, "-" for none. The state being
    // left counts too: 1 is reached by 6 from state 0 and by 7 from state 2, and 0 by 4 from 1 and
    // by 5 from 2. The unknown state 9 plays 4, and asking for it again plays nothing.
    EXPECT_EQ(Kinds("StateTransitions", {Text("1 0 2 1 2 0 9 9 1 0")}), "1>6 0>4 2>8 1>7 2>8 0>5 9>4 9>- 1>7 0>4");
}

// Each line gives the panel's pixel, depth and state after the step. The depth stays at 10
// throughout, so a drag shifts the panel without bringing it nearer.
TEST_F(GuiPanelTest, ADraggedPanelKeepsThePointUnderThePointerWithinItsBox)
{
    NewManager(gui_test::kTouchOnly);
    CallStatic("GuiPanelKindProbe", "NewDraggable");
    Frame();
    // The first drag carries the panel along by (40, 20), from (160, 240) to (200, 260). The
    // still, child and parallel drags leave it there. After "pin" only x follows: the pointer goes
    // up to 300 but the panel stays at 260. After "box" the drag towards (100, 100) is held back
    // and the panel does not move.
    EXPECT_EQ(Kinds("DragSteps", {Text("drag 160 240 200 260; still drag 200 260 220 280; child drag 200 260 240 300; "
                                       "parallel drag 200 260 240 300; HOVER_MOVE 200 260; LEAVE 200 260; "
                                       "UP_OUTSIDE 10 10; pin; drag 200 260 240 300; box; drag 240 260 100 100")}),
              "drag 160 240 200 260: 200 260 depth 10 state 2 [Boxed:8 Holder:DRAG_MOVE forwarded]\n"
              "still drag 200 260 220 280: 200 260 depth 10 state 2 [Holder:DRAG_MOVE forwarded]\n"
              "child drag 200 260 240 300: 200 260 depth 10 state 2 [Holder:DRAG_MOVE forwarded]\n"
              "parallel drag 200 260 240 300: 200 260 depth 10 state 2 [Holder:DRAG_MOVE forwarded]\n"
              "HOVER_MOVE 200 260: 200 260 depth 10 state 1 [Boxed:7 Holder:HOVER_MOVE forwarded]\n"
              "LEAVE 200 260: 200 260 depth 10 state 1 [Holder:HOVER_MOVE forwarded]\n"
              "UP_OUTSIDE 10 10: 200 260 depth 10 state 0 [Boxed:4 Holder:UP_OUTSIDE forwarded]\n"
              "pin: 200 260 depth 10 state 0\n"
              "drag 200 260 240 300: 240 260 depth 10 state 2 [Boxed:8 Holder:DRAG_MOVE forwarded]\n"
              "box: 240 260 depth 10 state 2\n"
              "drag 240 260 100 100: 240 260 depth 10 state 2 [Holder:DRAG_MOVE forwarded]");
}
