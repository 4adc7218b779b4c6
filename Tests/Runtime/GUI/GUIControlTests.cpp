// The GUI's controls driven through the engine's GUI event queue: what a
// press, drag and release do to buttons, grids, scrollbars, scroll views and
// windows, and the held-repeat timing on an injected clock.

#include <gtest/gtest.h>

#include "Tests/Runtime/GUI/GUIControlHarness.h"

namespace
{
// All three events are processed in order by the single Frame. The press and the drag are used
// while the control is hot, and the click appears once, on the release that frees it.
TEST(GUIControlTest, AButtonClicksOnceOnAReleaseOverIt)
{
    GUIControlHarness gui("button");
    gui.Press(50, 30);
    gui.Drag(60, 30);
    gui.Release(50, 30);
    gui.Frame();
    EXPECT_EQ(gui.Log(), "MouseDown>Used:hot MouseDrag>Used:hot click@MouseUp MouseUp>Used:free");
}

// Leaving the button before the release still uses the release and frees the control, but logs no
// click. A press at x 110 or y 50 is not used, and neither is the release that follows the one at
// 110.
TEST(GUIControlTest, AReleaseOutsideOrAPressOnTheEdgeDoesNotClick)
{
    GUIControlHarness gui("button");
    gui.Press(50, 30);
    gui.Release(300, 300);
    // The right and bottom edges lie outside the button.
    gui.Press(110, 30);
    gui.Release(110, 30);
    gui.Press(50, 50);
    gui.Frame();
    EXPECT_EQ(gui.Log(), "MouseDown>Used:hot MouseUp>Used:free MouseDown>MouseDown:free MouseUp>MouseUp:free "
                         "MouseDown>MouseDown:free");
}

TEST(GUIControlTest, ADisabledGUIIgnoresPresses)
{
    GUIControlHarness gui("disabled");
    gui.Press(50, 30);
    gui.Release(50, 30);
    gui.Frame();
    // Both events keep their type and no control becomes hot, so they remain available to whatever
    // comes next.
    EXPECT_EQ(gui.Log(), "MouseDown>MouseDown:free MouseUp>MouseUp:free");
}

TEST(GUIControlTest, ARepeatButtonHeldThreeRepaintsIsTrueInEachAndOnTheRelease)
{
    GUIControlHarness gui("repeat");
    gui.Press(50, 30);
    gui.Frame();
    gui.Frame();
    gui.Frame();
    gui.Release(50, 30);
    gui.Frame();
    // The press itself logs nothing. The last Frame handles the release before its repaint, so
    // true@MouseUp is the final entry and that repaint adds none.
    EXPECT_EQ(gui.Log(), "true@Repaint true@Repaint true@Repaint true@MouseUp");
}

TEST(GUIControlTest, AToggleFlipsOncePerReleaseOverItAndSetsTheChangedFlag)
{
    GUIControlHarness gui("toggle");
    gui.Press(50, 30);
    gui.Release(50, 30);
    gui.Press(50, 30);
    gui.Release(50, 30);
    gui.Press(50, 30);
    gui.Release(300, 300);
    gui.Frame();
    // The third press is released at (300, 300), so the state stays off and the entry carries no
    // changed mark.
    EXPECT_EQ(gui.Log(), "on:changed off:changed off");
}

TEST(GUIControlTest, ASelectionGridWrapsItsRowsAndPicksTheNearestCellInAMargin)
{
    // Five cells by three, margins 10: cells 93.3 wide, 10 apart; rows 45 high.
    GUIControlHarness gui("grid");
    // The first gap runs from 93.3 to 103.3 with its middle at 98.3. So 101 goes to cell 1 and 97
    // to cell 0. A y of 80 falls in the second row, from 55 to 100, where the columns of 20 and
    // 150 give cells 3 and 4.
    const float taps[][2] = {{101, 20}, {20, 80}, {97, 20}, {150, 80}};
    for (const auto& tap : taps)
    {
        gui.Press(tap[0], tap[1]);
        gui.Release(tap[0], tap[1]);
    }
    gui.Frame();
    EXPECT_EQ(gui.Log(), "picked:1 picked:3 picked:0 picked:4");
}

TEST(GUIControlTest, AScrollbarPagesButStaysWithinItsRange)
{
    GUIControlHarness gui("scrollbar");
    // Only the value after six presses is checked: it rests at 80 on the right and at 0 on the
    // left, however large one page is.
    for (int i = 0; i < 6; ++i)
    {
        gui.Press(199, 10);
        gui.Release(199, 10);
        gui.Frame();
    }
    EXPECT_EQ(gui.Probe("Value"), "80");
    for (int i = 0; i < 6; ++i)
    {
        gui.Press(1, 10);
        gui.Release(1, 10);
        gui.Frame();
    }
    EXPECT_EQ(gui.Probe("Value"), "0");
}

TEST(GUIControlTest, AHeldArrowStepsAtOnceThenAfter250MsThenEvery30Ms)
{
    GUIControlHarness gui("arrow");
    // The clock is set before the press so that the first step, and the delay counted from it,
    // start at 1000.
    gui.SetClock(1000);
    gui.Press(5, 5);
    gui.Frame();
    // 1100 and 1249 fall short of 1000 + 250, while 1250 meets it exactly and steps. 1270 is only
    // 20 after that step, so the next ones come at 1280 and 1310.
    for (double now : {1100.0, 1249.0, 1250.0, 1270.0, 1280.0, 1310.0})
    {
        gui.SetClock(now);
        gui.Frame();
    }
    EXPECT_EQ(gui.Log(), "step@1000 step@1250 step@1280 step@1310");
}

// A scrollbar whose left end holds the larger value steps its arrows the
// other way: each arrow still moves toward its own end.
TEST(GUIControlTest, TheArrowsOfAReversedScrollbarStepTowardTheirOwnEnds)
{
    const struct
    {
        const char* scenario;
        float x;
        const char* value;
    } cases[] = {
        {"arrows", 5, "30"},
        {"arrows", 195, "50"},
        {"reversed arrows", 5, "50"},
        {"reversed arrows", 195, "30"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.scenario) + " at " + std::to_string(c.x));
        // A new harness for each case resets the probe, so no value carries over from the case
        // before.
        GUIControlHarness gui(c.scenario);
        gui.Press(c.x, 10);
        gui.Frame();
        gui.Release(c.x, 10);
        gui.Frame();
        EXPECT_EQ(gui.Probe("Value"), c.value);
    }
}

TEST(GUIControlTest, TheWheelScrollsByTwentyPerStepFromTheNextCall)
{
    GUIControlHarness gui("scrollview");
    gui.Frame();
    gui.Wheel(50, 50, 3);
    gui.Frame();
    // A delta of 3 times 20 gives 60, and it shows within the same Frame because the wheel event
    // runs before the repaint.
    EXPECT_EQ(gui.Log(), "0 60");
}

// Each entry reads window:depth, with 0 in front, and focus:-1 means no window has focus.
TEST(GUIControlTest, APressFocusesTheFrontWindowAndAPressOutsideUnfocuses)
{
    GUIControlHarness gui("windows");
    gui.Frame();
    EXPECT_EQ(gui.Probe("Windows"), "1:0 2:1 focus:-1");
    gui.Press(140, 140);
    gui.Release(140, 140);
    gui.Frame();
    EXPECT_EQ(gui.Probe("Windows"), "1:1 2:0 focus:2");
    // This point lies in both windows. Had the back window taken the press, the depths would have
    // swapped again.
    gui.Press(75, 75);
    gui.Release(75, 75);
    gui.Frame();
    EXPECT_EQ(gui.Probe("Windows"), "1:1 2:0 focus:2") << "the front window takes the press";
    gui.Press(300, 300);
    gui.Release(300, 300);
    gui.Frame();
    // Losing the focus does not change the order: window 2 stays in front.
    EXPECT_EQ(gui.Probe("Windows"), "1:1 2:0 focus:-1");
}

TEST(GUIControlTest, AnUnshownWindowIsForgottenAndComesBackBehind)
{
    GUIControlHarness gui("windows");
    // No Frame is needed first, because a layout pass comes before the press and makes the windows
    // known.
    gui.Press(140, 140);
    gui.Release(140, 140);
    gui.Frame();
    ASSERT_EQ(gui.Probe("Windows"), "1:1 2:0 focus:2");
    gui.Probe("HideB");
    gui.Frame();
    // One Frame without the window drops its entry, while window 1 keeps depth 1 and the focus
    // still reads 2.
    EXPECT_EQ(gui.Probe("Windows"), "1:1 focus:2");
}

TEST(GUIControlTest, DraggingAWindowMovesItAndKeepsItsSize)
{
    GUIControlHarness gui("windows");
    gui.Frame();
    gui.Press(10, 10);
    gui.Drag(30, 40);
    gui.Release(30, 40);
    gui.Frame();
    // The pointer moves by (20, 30) between press and release, which takes the window from (0, 0)
    // to (20, 30) at an unchanged 100 by 100.
    EXPECT_EQ(gui.Probe("WindowA"), "20,30,100,100");
}
TEST(GUIControlTest, AThrowingWindowFunctionIsLoggedAndTheWindowRunsAgainNextFrame)
{
    GUIControlHarness gui("throwingwindow");
    gui.Frame();
    gui.Frame();
    const std::string failure = "logged:System.InvalidOperationException: window function failed";
    // Layout and repaint of each frame.
    EXPECT_EQ(gui.Log(), failure + " " + failure + " " + failure + " " + failure);
    EXPECT_EQ(gui.Probe("Windows"), "1:0 focus:-1") << "a failed layout pass forgets no window";
}

TEST(GUIControlTest, AThrowInsideAScrollViewLeavesNoScrollViewOpenForTheNextCall)
{
    GUIControlHarness gui("throwingscrollview");
    gui.Frame();
    gui.Probe("Heal");
    gui.Frame();
    gui.Frame();
    const std::string failure = "logged:System.InvalidOperationException: scroll view body failed";
    // The two failures are the layout and the repaint of the first Frame. The count of open views
    // is 0 after each of them and stays 0 in the healed frames.
    EXPECT_EQ(gui.Log(), failure + " open:0 " + failure + " open:0 open:0");
}

// Without a built-in skin every call draws with the fallback skin's styles;
// no skin script exists in this program, so none can be made.
TEST(GUIControlTest, TheFallbackSkinServesTheUnstyledControls)
{
    GUIControlHarness gui("defaultskin");
    gui.Press(50, 30);
    gui.Release(50, 30);
    gui.Frame();
    gui.Frame();
    // An exact match also proves that neither frame logged an exception.
    EXPECT_EQ(gui.Log(), "click@MouseUp");
}

TEST(GUIControlTest, BadRectanglesAndStylesAreLoggedAndTheNextFrameIsClean)
{
    GUIControlHarness gui("hostile");
    gui.Press(50, 30);
    gui.Release(50, 30);
    gui.Frame();
    gui.Probe("Heal");
    gui.Press(50, 30);
    gui.Release(50, 30);
    gui.Frame();
    const std::string log = gui.Log();
    EXPECT_NE(log.find("logged:System.NullReferenceException"), std::string::npos) << log;
    EXPECT_NE(log.find("click@MouseUp"), std::string::npos) << "the healed frame clicks: " << log;
}
} // namespace

