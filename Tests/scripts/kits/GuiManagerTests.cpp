// The GUI kit's manager from script code: pointers come through the shell's
// touch slots and the input manager's mouse, the controls are script
// components with box colliders, and every hit test is a real ray through a
// real camera into the physics scene. Controls write what they receive to
// the trace as "name:ACTION".

#include <map>
#include <string>
#include <vector>

#include "Runtime/Dynamics/DynamicsClasses.h"
#include "Runtime/Input/KeyCodes.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/scripts/kits/GuiManagerFixture.h"

using namespace gui_test;

namespace
{
// Static initialisation registers the dynamics classes before main starts the tests; the bool
// exists only to carry that side effect.
[[maybe_unused]] const bool s_PhysicsClasses =
    AddObjectModelTestClass(&RegisterDynamicsClassesNow, &InitializeDynamicsClasses);
} // namespace

// Set-up and the camera list ----------------------------------------------------------

TEST_F(GuiManagerTest, SlotsFollowTheInputSource)
{
    // The expected text is what Describe reports after one frame; touch gives 5/5, and kTouchAuto
    // ends up as TOUCH_ONLY on this host.
    struct Case
    {
        int source;
        const char* expected;
    };
    // A phone never keeps the editor's reserved mouse slot.
    const Case cases[] = {
        {kMouseOnly, "MOUSE_ONLY 1/0 cameras 1"},
        {kTouchOnly, "TOUCH_ONLY 5/5 cameras 1"},
        {kTouchAuto, "TOUCH_ONLY 5/5 cameras 1"},
        {kRayOnly, "RAY_ONLY 1/1 cameras 1"},
    };
    NewCamera("Main");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.source);
        MonoObject* manager = NewManager(c.source);
        Frame();
        EXPECT_EQ(Probe("GuiProbe", "Describe"), c.expected);
        EXPECT_EQ(Probe("GuiProbe", "CameraNames"), "Main") << "an empty camera takes the main camera";
        // Without this the next case would create a second manager beside the first, and Describe
        // could still answer for the old one.
        Call("Destroy", {manager});
    }
}

// One probe call walks through the whole sequence and returns a line per step. Input blocks are
// counted: an unblock with no block stays at 0, and after two blocks the first unblock still
// leaves the input blocked while the second frees it.
TEST_F(GuiManagerTest, CameraIndexesAreLimitedAndBlocksNest)
{
    NewCamera("Main");
    NewManager(kTouchOnly);
    Frame();
    EXPECT_EQ(Probe("GuiProbe", "CamerasAndBlocks"), "add Main,Second,Third\n"
                                                      "remove Main,Second\n"
                                                      "replace Other,Second\n"
                                                      "unblock False 0\n"
                                                      "two blocks one unblock True, two False 0");
}

// The press is held across a change of the camera list, which must end it for the control although
// the finger never lifts.
TEST_F(GuiManagerTest, ChangingTheCamerasLetsHeldControlsGo)
{
    MonoObject* camera = NewCamera("Main");
    NewControl("A", camera, 160, 240);
    NewManager(kTouchOnly);
    Frame();
    Finger(1, kTouchBegan, 160, 240);
    EXPECT_EQ(Frame(), "A:DOWN");
    Call("AddCamera", {NewCamera("Second")});
    // The trace is drained without running a frame, so the release has to come from the AddCamera
    // call itself and not from the next poll.
    EXPECT_EQ(DrainTrace(), "A:UP_OUTSIDE") << "the rebuilt table forgets the press";
}

// Covers registration, delivery and destruction with two managers alive at once. The first one
// created stays the registered one throughout.
TEST_F(GuiManagerTest, ASecondManagerStaysOutOfTheWay)
{
    MonoObject* camera = NewCamera("Main");
    NewControl("A", camera, 160, 240);
    NewManager(kTouchOnly);
    MonoObject* second = nullptr;
    {
        ScriptLogCapture log;
        second = NewManager(kTouchOnly);
        // The new name tells the two apart: InstanceName still answering "UI" shows that the first
        // manager is the registered one.
        Call("Rename", {second, Text("Second")});
        EXPECT_TRUE(log.Contains("a second UIManager")) << "the second manager is named in an error";
    }
    EXPECT_EQ(Probe("GuiProbe", "InstanceName"), "UI");
    Frame();
    Finger(1, kTouchBegan, 160, 240);
    // If both managers polled, the trace would read "A:DOWN A:DOWN".
    EXPECT_EQ(Frame(), "A:DOWN") << "the press is delivered once, by the registered manager";
    Call("Destroy", {second});
    EXPECT_EQ(Probe("GuiProbe", "InstanceName"), "UI") << "destroying the second keeps the first registered";
}

TEST_F(GuiManagerTest, AnUnknownInputSourceLogsOnceAndPollsNothing)
{
    MonoObject* camera = NewCamera("Main");
    NewControl("A", camera, 160, 240);
    // Capturing starts before the manager exists, so an error logged while it is created counts as
    // well as one from its first frame.
    ScriptLogCapture log;
    NewManager(9);
    Finger(1, kTouchBegan, 160, 240);
    // Three frames with a finger on the control: an error repeated per frame would be counted
    // three times below.
    EXPECT_EQ(Frames(3), "");
    int errors = 0;
    for (const ScriptLogCapture::Entry& entry : log.Entries())
        errors += entry.message.find("input source 9") != std::string::npos;
    EXPECT_EQ(errors, 1);
}

// Polling ------------------------------------------------------------------------------

TEST_F(GuiManagerTest, TheMouseClicksWithinTheSlop)
{
    // The offset is how far the mouse travels between the press and the release.
    struct Case
    {
        float dx, dy;
        const char* expected;
    };
    // The limit is 8 pixels on each axis. The move (8, -8) is about 11.3 pixels long and still
    // clicks, while (9, 0) is shorter and does not, so the axes are tested apart and not the
    // length.
    const Case cases[] = {
        {0, 0, "A:DOWN A:CLICK"},
        {8, -8, "A:DOWN A:DRAG_MOVE A:CLICK"},
        {9, 0, "A:DOWN A:DRAG_MOVE A:UP"},
        {0, -9, "A:DOWN A:DRAG_MOVE A:UP"},
    };
    MonoObject* camera = NewCamera("Main");
    NewControl("A", camera, 160, 240);
    NewManager(kMouseOnly);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        // The mouse is parked at x 400, beyond the 320 wide screen. The LEAVE of the previous case
        // falls into these two frames, whose trace is dropped.
        Mouse(400, 400, false);
        Frames(2);
        Mouse(160, 240, false);
        // The hover before the press is traced here and dropped, so that the compared text starts
        // with DOWN.
        Frame();
        Mouse(160, 240, true);
        std::string trace = Frame();
        // The first case has no frame between press and release, hence no DRAG_MOVE in its text.
        if (c.dx != 0 || c.dy != 0)
        {
            Mouse(160 + c.dx, 240 + c.dy, true);
            trace += " " + Frame();
        }
        Mouse(160 + c.dx, 240 + c.dy, false);
        trace += " " + Frame();
        EXPECT_EQ(trace, c.expected);
    }
}

// Both fingers travel 25 pixels, from 150 to 175. The first does it in its ended event and clicks;
// the second reports a moved phase on the way, which makes its release a plain UP.
TEST_F(GuiManagerTest, ATouchEndingInAJumpStillClicks)
{
    MonoObject* camera = NewCamera("Main");
    NewControl("A", camera, 160, 240);
    NewManager(kTouchOnly);
    Frame();
    Finger(1, kTouchBegan, 150, 240);
    EXPECT_EQ(Frame(), "A:DOWN");
    // A frame without an event for the resting finger; it sends the control nothing that the later
    // text would show.
    Frame();
    Finger(1, kTouchEnded, 175, 240);
    EXPECT_EQ(Frame(), "A:CLICK") << "the lift is not slop-tested";
    Finger(2, kTouchBegan, 150, 240);
    Frame();
    Finger(2, kTouchMoved, 175, 240);
    EXPECT_EQ(Frame(), "A:DRAG_MOVE");
    Finger(2, kTouchEnded, 175, 240);
    EXPECT_EQ(Frame(), "A:UP");
}

// Presses are set from script here, with no finger or mouse event. SetRayState takes 0 for
// released, 1 for a press of one frame and 2 for a press held until it is changed.
TEST_F(GuiManagerTest, ScriptsPressTheRayPointer)
{
    MonoObject* camera = NewCamera("Main");
    NewControl("A", camera, 160, 240);
    MonoObject* manager = NewManager(kRayOnly);
    SetField(manager, "rayButton", Text(""));
    // The control sits at (160, 240), the middle of the 320 x 480 screen, and is hovered without a
    // pointer event.
    EXPECT_EQ(Frame(), "A:HOVER_MOVE");
    int state = 1;
    Call("SetRayState", {&state});
    // The CLICK comes in the second frame with no further call: the press has let go by itself.
    EXPECT_EQ(Frames(2), "A:DOWN A:CLICK") << "1 presses for one frame";
    state = 2;
    Call("SetRayState", {&state});
    // Three frames give one DOWN, so holding the ray still sends nothing more.
    EXPECT_EQ(Frames(3), "A:DOWN") << "2 holds";
    // A small turn moves the aim on the far plane beyond the slop: the
    // release is no click.
    float degrees = 1.0f;
    Call("Turn", {camera, &degrees});
    EXPECT_EQ(Frame(), "A:DRAG_MOVE");
    state = 0;
    Call("SetRayState", {&state});
    // UP and not UP_OUTSIDE: after the turn the ray still meets the control.
    EXPECT_EQ(Frame(), "A:UP");
    EXPECT_EQ(Frame(), "A:HOVER_MOVE") << "the ray pointer keeps hovering its control";
}

// Dispatch -----------------------------------------------------------------------------

TEST_F(GuiManagerTest, MouseTracesOverAndOffControls)
{
    MonoObject* camera = NewCamera("Main");
    NewControl("A", camera, 160, 240);
    NewManager(kMouseOnly);
    // Starting off the screen keeps the first frame free of hover.
    Mouse(400, 400, false);
    Frame();
    Mouse(160, 240, false);
    EXPECT_EQ(Frames(3), "A:HOVER_MOVE A:HOVER_MOVE A:HOVER_MOVE") << "a resting mouse hovers every frame";
    Mouse(10, 10, false);
    // The second frame would show a repeated LEAVE.
    EXPECT_EQ(Frames(2), "A:LEAVE") << "leaving is told once";

    Mouse(160, 240, false);
    Frame();
    Mouse(160, 240, true);
    EXPECT_EQ(Frame(), "A:DOWN");
    // From 160 to 120 is 40 pixels, far past the slop, so this press can no longer end in a click.
    Mouse(120, 240, true);
    EXPECT_EQ(Frame(), "A:DRAG_MOVE");
    Mouse(10, 10, true);
    EXPECT_EQ(Frame(), "A:DRAG_MOVE") << "the press keeps its control off it";
    Mouse(10, 10, false);
    // The release is told as UP_OUTSIDE because the pointer is off the control, and no LEAVE
    // follows it in the second frame.
    EXPECT_EQ(Frames(2), "A:UP_OUTSIDE");
}

// Two controls 120 pixels apart, with the finger pressed on one and lifted on the other, once with
// a moved phase before the lift and once without.
TEST_F(GuiManagerTest, ATouchReleasedOverAnotherControl)
{
    MonoObject* camera = NewCamera("Main");
    NewControl("A", camera, 100, 240);
    NewControl("B", camera, 220, 240);
    NewManager(kTouchOnly);
    Frame();
    Finger(1, kTouchBegan, 100, 240);
    Frame();
    Finger(1, kTouchMoved, 220, 240);
    // The press belongs to the first control, so the one now under the finger hears nothing of the
    // move.
    EXPECT_EQ(Frame(), "A:DRAG_MOVE");
    Finger(1, kTouchEnded, 220, 240);
    // The order matters: the pressed control is let go before the one under the finger gets its
    // UP.
    EXPECT_EQ(Frame(), "A:UP_OUTSIDE B:UP");
    // Lifted without a moved phase the release is a click: the first
    // control is still only told the press ended elsewhere.
    Finger(2, kTouchBegan, 100, 240);
    EXPECT_EQ(Frame(), "A:DOWN");
    Finger(2, kTouchEnded, 220, 240);
    EXPECT_EQ(Frame(), "A:UP_OUTSIDE");
}

// Both controls are placed at the same pixel, each through its own camera, so the trace tells
// which camera the hit came through.
TEST_F(GuiManagerTest, EarlierCamerasWinAndInactiveOnesAreSkipped)
{
    MonoObject* first = NewCamera("First");
    MonoObject* second = NewCamera("Second");
    float degrees = 180.0f;
    // The turn comes before B is placed through this camera. The two cameras then look in opposite
    // directions, and neither has the other's control in front of it.
    Call("Turn", {second, &degrees});
    NewControl("A", first, 160, 240);
    NewControl("B", second, 160, 240);
    NewManager(kTouchOnly);
    Frame();
    // Added after the manager's first camera, so it is asked second while the first is active.
    Call("AddCamera", {second});
    Finger(1, kTouchBegan, 160, 240);
    EXPECT_EQ(Frame(), "A:DOWN");
    Finger(1, kTouchEnded, 160, 240);
    EXPECT_EQ(Frame(), "A:CLICK");
    // The value is the wanted active state, so false switches the first camera off.
    MonoBoolean inactive = false;
    Call("SetActive", {first, &inactive});
    Finger(2, kTouchBegan, 160, 240);
    // The same pixel now reaches B, because the inactive camera no longer takes part.
    EXPECT_EQ(Frame(), "B:DOWN");
    Finger(2, kTouchEnded, 160, 240);
    EXPECT_EQ(Frame(), "B:CLICK");
}

// One press is made before the block and one during it, and both fingers lift while the block is
// still in force.
TEST_F(GuiManagerTest, BlockedInputKeepsReleasesOnly)
{
    MonoObject* camera = NewCamera("Main");
    NewControl("A", camera, 160, 240);
    NewManager(kTouchOnly);
    Frame();
    Finger(1, kTouchBegan, 160, 240);
    EXPECT_EQ(Frame(), "A:DOWN");
    Call("BlockInput");
    Finger(2, kTouchBegan, 160, 240);
    EXPECT_EQ(Frame(), "") << "a blocked press targets nothing";
    Finger(1, kTouchEnded, 160, 240);
    Finger(2, kTouchEnded, 160, 240);
    // The second finger's lift leaves no trace, since its press never got a target.
    EXPECT_EQ(Frame(), "A:CLICK") << "the earlier press is still released";
}

// A box with a collider but no control is hit each frame, yet has nothing to receive the pointer.
TEST_F(GuiManagerTest, ABareColliderIsOneMissAFrameAndOneWarning)
{
    MonoObject* camera = NewCamera("Main");
    float x = 160, y = 240, depth = 10;
    Call("NewBox", {Text("Bare"), camera, &x, &y, &depth});
    NewManager(kTouchOnly);
    Frame();
    // The same camera is added a second time, so the box is found twice in each frame.
    Call("AddCamera", {camera});
    Call("ListenForMisses");
    ScriptLogCapture log;
    Finger(3, kTouchBegan, 160, 240);
    EXPECT_EQ(Frame(), "miss:0") << "seen through both cameras, reported once";
    // A resting finger is a miss again in the next frame. The number traced is 0 although the
    // finger's id is 3.
    EXPECT_EQ(Frame(), "miss:0");
    int warnings = 0;
    for (const ScriptLogCapture::Entry& entry : log.Entries())
        warnings += entry.message.find("'Bare'") != std::string::npos;
    // Two frames through two cameras would give four warnings if they were not limited.
    EXPECT_EQ(warnings, 1) << "one warning per pointer and object";
}

TEST_F(GuiManagerTest, DragsReportTheNearerDropTarget)
{
    MonoObject* camera = NewCamera("Main");
    MonoObject* card = NewControl("Card", camera, 160, 240);
    SetFlag(card, "draggable");
    // Both boxes share a pixel and differ in depth. The farther one is created first, so being
    // made first cannot be what makes Near win.
    float x = 60, y = 240, nearDepth = 12, farDepth = 14;
    Call("NewBox", {Text("Far"), camera, &x, &y, &farDepth});
    Call("NewBox", {Text("Near"), camera, &x, &y, &nearDepth});
    NewManager(kTouchOnly);
    Frame();
    Finger(1, kTouchBegan, 160, 240);
    EXPECT_EQ(Frame(), "Card:DOWN");
    Finger(1, kTouchMoved, 140, 240);
    // The first move of 20 pixels starts the drag; DRAG_MOVE comes before DRAG_STARTED, and no
    // drop target is reported yet.
    EXPECT_EQ(Frame(), "Card:DRAG_MOVE Card:DRAG_STARTED");
    Finger(1, kTouchMoved, 60, 240);
    // The drop target is traced before the move that goes with it.
    EXPECT_EQ(Frame(), "Card:drop=Near Card:DRAG_MOVED");
    Finger(1, kTouchMoved, 160, 240);
    EXPECT_EQ(Frame(), "Card:drop=none Card:DRAG_MOVED") << "the card itself is no drop target";
    Finger(1, kTouchEnded, 160, 240);
    // The target is reported once more at the release, and the drag ends without an UP or CLICK.
    EXPECT_EQ(Frame(), "Card:drop=none Card:DRAG_RELEASED");
}

// The press falls in the very frame that follows the move. It hits only if the physics scene has
// taken over the new position before the ray is cast.
TEST_F(GuiManagerTest, AControlMovedThisFrameIsHitWhereItIsNow)
{
    MonoObject* camera = NewCamera("Main");
    NewControl("A", camera, 60, 100);
    NewManager(kTouchOnly);
    // This frame runs with the control at (60, 100), so the later move changes a place already in
    // use.
    Frame();
    float x = 200, y = 300;
    Call("Move", {Text("A"), camera, &x, &y});
    Finger(1, kTouchBegan, 200, 300);
    EXPECT_EQ(Frame(), "A:DOWN");
}

// Hostile input ------------------------------------------------------------------------

TEST_F(GuiManagerTest, ExtraFingersFoldIntoTheLastSlotOrAreIgnored)
{
    MonoObject* camera = NewCamera("Main");
    NewControl("A", camera, 160, 240);
    NewManager(kTouchOnly);
    Frame();
    // Ten fingers: touches beyond five are not read.
    for (int id = 1; id <= 10; ++id)
        Finger(id, kTouchBegan, 160, 240);
    EXPECT_EQ(Frame(), "A:DOWN A:DOWN A:DOWN A:DOWN A:DOWN");
    // Fingers 9 and 10 stay down; the five fingers that were read each click.
    for (int id = 1; id <= 8; ++id)
        Finger(id, kTouchEnded, 160, 240);
    EXPECT_EQ(Frame(), "A:CLICK A:CLICK A:CLICK A:CLICK A:CLICK");
    // The shell's slots 8 and 9 both fold into the last of five.
    ScriptLogCapture log;
    Frame();
    Finger(9, kTouchEnded, 160, 240);
    Finger(10, kTouchEnded, 160, 240);
    Frames(2);
    // What the late lifts trace is not compared; this part checks that they raise no script
    // exception.
    for (const ScriptLogCapture::Entry& entry : log.Entries())
        EXPECT_EQ(entry.message.find("Exception"), std::string::npos) << entry.message;
    Finger(11, kTouchBegan, 160, 240);
    EXPECT_EQ(Frame(), "A:DOWN") << "a new finger is read as before";
}

TEST_F(GuiManagerTest, ControlsDestroyedMidDispatchCountAsNone)
{
    // Each case names the action during which the control destroys itself. The trace must stop at
    // that action: destroyed on DOWN, not even "A:begin" follows.
    struct Case
    {
        const char* destroyOn;
        const char* expected;
    };
    // The control takes the focus at its press; once it is gone the focus
    // and its keyboard go too, without a call into the destroyed control.
    const Case cases[] = {
        {"DOWN", "A:DOWN"},
        {"DRAG_MOVE", "A:DOWN A:begin A:DRAG_MOVE"},
        {"UP", "A:DOWN A:begin A:DRAG_MOVE A:UP"},
    };
    MonoObject* camera = NewCamera("Main");
    NewManager(kTouchOnly);
    Frame();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.destroyOn);
        MonoObject* control = NewControl("A", camera, 160, 240);
        SetField(control, "destroyOn", Text(c.destroyOn));
        SetFlag(control, "takesFocus");
        std::vector<std::string> frames;
        Finger(1, kTouchBegan, 160, 240);
        frames.push_back(Frame());
        // The 20 pixels are past the slop, so the release is an UP. As a click it would never
        // reach the "UP" case.
        Finger(1, kTouchMoved, 180, 240);
        frames.push_back(Frame());
        Finger(1, kTouchEnded, 180, 240);
        frames.push_back(Frame());
        // Two more frames would show a late call, such as telling the destroyed control that it
        // lost the focus.
        frames.push_back(Frames(2));
        std::string trace;
        for (const std::string& frame : frames)
            if (!frame.empty())
                trace += (trace.empty() ? "" : " ") + frame;
        EXPECT_EQ(trace, c.expected);
        EXPECT_EQ(Probe("GuiProbe", "Focus"), "none");
        EXPECT_FALSE(IsKeyboardActive());
        Call("Destroy", {Call("Control", {Text("A")})});
        Frame();
    }
}

// One finger is down, so 0 is the single valid index; -1 and 1 are the nearest ones on either side
// of it.
TEST_F(GuiManagerTest, TouchesReadPastTheCountAreAScriptError)
{
    Finger(1, kTouchBegan, 10, 10);
    Frame();
    for (int index : {-1, 1})
    {
        SCOPED_TRACE(index);
        EXPECT_EQ(Probe("GuiProbe", "TouchOutOfRange", {&index}), "Index out of bounds.");
    }
    int first = 0;
    EXPECT_EQ(Probe("GuiProbe", "TouchOutOfRange", {&first}), "read");
}

// No camera is created either, so there is no main camera to fall back on. The lift then belongs
// to a press that was never delivered and must pass quietly too.
TEST_F(GuiManagerTest, NoCameraAtAllPollsAndDispatchesNothing)
{
    ScriptLogCapture log;
    NewManager(kTouchOnly, false);
    Finger(1, kTouchBegan, 160, 240);
    EXPECT_EQ(Frames(2), "");
    Finger(1, kTouchEnded, 160, 240);
    EXPECT_EQ(Frame(), "");
    for (const ScriptLogCapture::Entry& entry : log.Entries())
        EXPECT_EQ(entry.message.find("Exception"), std::string::npos) << entry.message;
}

// Keyboard focus -----------------------------------------------------------------------

TEST_F(GuiManagerTest, TheCaretFollowsTheFirstDifference)
{
    struct Case
    {
        const char *before, *after;
        int caret;
    };
    // In these rows the caret is the index of the first difference, plus one unless the text got
    // shorter. "abc" to "aXc" differs at 1 and gives 2; "abc" to "ac" also differs at 1 but is
    // shorter and stays at 1.
    const Case cases[] = {
        {"abc", "abcd", 4}, // typed at the end
        {"abc", "aXc", 2},  // the middle replaced
        {"abc", "ab", 2},   // the last deleted
        {"abc", "ac", 1},   // one deleted inside
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.after);
        EXPECT_EQ(Probe("GuiProbe", "FindInsertionPoint", {Text(c.before), Text(c.after)}), std::to_string(c.caret));
    }
}

// Both ways of closing the keyboard must give the same trace: a last apply, one commit, then the
// loss of focus.
TEST_F(GuiManagerTest, TheKeyboardCommitsOnceWhenDoneOrDismissed)
{
    MonoObject* camera = NewCamera("Main");
    MonoObject* field = NewControl("Field", camera, 160, 240);
    SetFlag(field, "takesFocus");
    SetField(field, "text", Text("abc"));
    NewManager(kTouchOnly);
    Frame();
    for (const char* finish : {"done", "dismiss"})
    {
        SCOPED_TRACE(finish);
        Finger(1, kTouchBegan, 160, 240);
        EXPECT_EQ(Frame(), "Field:DOWN Field:begin");
        EXPECT_EQ(Probe("GuiProbe", "Focus"), "Field");
        EXPECT_TRUE(IsKeyboardActive());
        Finger(1, kTouchEnded, 160, 240);
        EXPECT_EQ(Frame(), "Field:CLICK");
        PerformKeyboardEvent("type", "d", 0.0);
        // The typed letter goes behind the field's own text: "abc" becomes "abcd" with the caret
        // at 4.
        EXPECT_EQ(Frame(), "Field:apply(abcd,4)");
        PerformKeyboardEvent(finish, "", 0.0);
        // The second frame would show a commit made twice.
        EXPECT_EQ(Frames(2), "Field:apply(abcd,4) Field:commit(abcd) Field:lose");
        EXPECT_EQ(Probe("GuiProbe", "Focus"), "none");
        // The typing changed the text, so it is put back for the second pass to start from "abc"
        // again.
        SetField(field, "text", Text("abc"));
    }
}

// The field is marked secure before the press, because the press is what gives it the focus and
// opens the keyboard.
TEST_F(GuiManagerTest, PressesOnNothingUnfocusAndSecureTextIsNoHint)
{
    MonoObject* camera = NewCamera("Main");
    MonoObject* field = NewControl("Field", camera, 160, 240);
    SetFlag(field, "takesFocus");
    SetFlag(field, "secure");
    SetField(field, "text", Text("secret"));
    MonoObject* manager = NewManager(kTouchOnly);
    SetFlag(manager, "rayCanFocus");
    Frame();
    Finger(1, kTouchBegan, 160, 240);
    EXPECT_EQ(Frame(), "Field:DOWN Field:begin");
    EXPECT_EQ(GetKeyboardTextField().placeholder, "");
    Finger(1, kTouchEnded, 160, 240);
    Frame();
    Finger(2, kTouchBegan, 20, 20);
    // The focus goes without a commit, unlike when the keyboard itself is closed.
    EXPECT_EQ(Frame(), "Field:lose") << "a finger on nothing ends the typing, ray focus or not";
    EXPECT_FALSE(IsKeyboardActive());
}
