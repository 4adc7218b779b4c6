/*
 * Checks the path of input from the shell to the scripts: setters store key, mouse, window and
 * joystick state, ProcessInput moves the axes by the frame's time step, queries by name read them,
 * and NextFrame ends the frame. Key names and codes come first, because axes are set up and stored
 * by key name. Single axis updates are then tested on their own, and whole frames with a manual
 * clock and the managers in their global slots. The last tests cover which state survives a frame
 * or a reset, and the stored form of the axes.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Input/InputTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
// The rows sit at the edges of the code ranges and in the gaps between them. Codes in a range are
// counted from its start: joystick buttons take 20 codes per device from 350 on, so joystick 2
// button 5 is 350 + 20 + 5 = 375 and joystick 11 button 19 is 350 + 200 + 19 = 569.
TEST(KeyCodesTest, EveryCodeHasTheNameOfItsTableRowAndNamesMapBack)
{
    struct Case
    {
        int code;
        const char* name;
    };
    const Case cases[] = {
        {0, ""},
        {8, "backspace"},
        {27, "escape"},
        {32, "space"},
        {33, "!"},
        {37, ""},
        {48, "0"},
        {64, "@"},
        {65, ""},
        {90, ""},
        {91, "["},
        {97, "a"},
        {122, "z"},
        {123, ""},
        {126, ""},
        {127, "delete"},
        {160, "world 0"},
        {255, "world 95"},
        {256, "[0]"},
        {265, "[9]"},
        {266, "[.]"},
        {270, "[+]"},
        {271, "enter"},
        {273, "up"},
        {281, "page down"},
        {282, "f1"},
        {296, "f15"},
        {297, ""},
        {300, "numlock"},
        {306, "left ctrl"},
        {310, "left cmd"},
        {311, "left super"},
        {313, "alt gr"},
        {318, "break"},
        {322, "undo"},
        {323, "mouse 0"},
        {329, "mouse 6"},
        {330, "joystick button 0"},
        {349, "joystick button 19"},
        {350, "joystick 1 button 0"},
        {375, "joystick 2 button 5"},
        {569, "joystick 11 button 19"},
        {570, ""},
        {-1, ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetKeyName(c.code), c.name) << c.code;
        // Many codes share the empty name, so it cannot lead back to one of them. Looking it up
        // gives 0, as the last loop checks.
        if (c.name[0] != '\0')
        {
            EXPECT_EQ(GetKeyCode(c.name), c.code) << c.name;
        }
    }

    // Names are unique: every named code is found again by its name.
    for (int code = 1; code < kKeyCodeCount; ++code)
    {
        const std::string name = GetKeyName(code);
        if (!name.empty())
        {
            EXPECT_EQ(GetKeyCode(name), code) << name;
        }
    }

    // Lookups are exact and case matters. The others lie just past a range ("world 96", "f16",
    // joystick 12) or name a character whose code has no name, such as "%".
    for (const char* unknown : {"", "A", "%", "Space", "joystick 12 button 0", "world 96", "f16"})
        EXPECT_EQ(GetKeyCode(unknown), 0) << unknown;
}

// One manager runs through all the rows, so each row starts from the state the row before it left
// behind, and their order matters.
TEST(InputManagerKeysTest, KeyStatesFollowPressesAndReleasesOverFrames)
{
    struct FrameCase
    {
        const char* what;
        // The calls to SetKeyState within this one frame, in order. An empty list is a frame in
        // which nothing is reported for the key.
        std::vector<bool> changes;
        bool held, pressed, released;
    };
    const FrameCase frames[] = {
        {"pressed", {true}, true, true, false},
        {"held", {}, true, false, false},
        {"down again while held is no new press", {true}, true, false, false},
        {"released", {false}, false, false, true},
        {"up", {}, false, false, false},
        {"a tap within one frame reads as held for that frame", {true, false}, true, true, true},
        {"gone the frame after", {}, false, false, false},
        {"up while up is no release", {false}, false, false, false},
    };
    ScopedObject<InputManager> input;
    const int space = GetKeyCode("space");
    for (const FrameCase& frame : frames)
    {
        SCOPED_TRACE(frame.what);
        // The changes come before the reads and NextFrame after them. NextFrame drops the pressed
        // and released marks, so reading later would miss them. It also ends a tap, whose key
        // reads as held until then although it is already up.
        for (bool down : frame.changes)
            input->SetKeyState(space, down);
        EXPECT_EQ(input->GetKey(space), frame.held);
        EXPECT_EQ(input->GetKeyDown(space), frame.pressed);
        EXPECT_EQ(input->GetKeyUp(space), frame.released);
        // The neighbouring code must stay untouched by everything done to this one.
        EXPECT_FALSE(input->GetKey(space + 1));
        input->NextFrame();
    }

    // No key and codes outside the table neither store nor read anything.
    for (int code : {0, -3, static_cast<int>(kKeyCodeCount), 100000})
    {
        input->SetKeyState(code, true);
        EXPECT_FALSE(input->GetKey(code));
        EXPECT_FALSE(input->GetKeyDown(code));
    }
}

TEST(InputAxisTest, OneFrameMovesTheValueByTheRulesOfItsKind)
{
    // Button axes move by rate times time, 3 * 0.1 = 0.3 a frame. Mouse, window and joystick axes
    // take the device's reading times the sensitivity, without the time step: mouse x gives 4 *
    // 0.1 = 0.4.
    constexpr float kDelta = 0.1f;
    // The defaults describe a button axis at rest, so a row names only what differs. Designated
    // initialisers must follow the order of declaration, so a new field has to go where the rows
    // can still list theirs in order.
    struct Case
    {
        const char* what;
        int type = kAxisButtons;
        // Gravity pulls a button axis back towards 0. It also adds to the step while the opposite
        // button is held: from -0.9, pressing positive gives -0.9 + 0.3 + 0.3 = -0.3. From -0.1
        // the first step already reaches 0.2, so none is added.
        float gravity = 3.0f;
        float sensitivity = 3.0f;
        // Inside the dead zone a joystick axis gives 0. Beyond it the rest is stretched so that
        // full deflection is still 1: (0.595 - 0.19) / (1 - 0.19) = 0.5.
        float dead = 0.001f;
        // With snap, pressing the opposite direction spends this frame on going to 0 and takes no
        // step yet. The raw value shows the new direction at once.
        bool snap = false;
        // Inversion applies to the result, and the stored value is the inverted one. A start of
        // -0.3 stands for a plain 0.3, which moves to 0.6 and is stored as -0.6.
        bool invert = false;
        int deviceAxis = 0;
        float start = 0.0f;
        bool positive = false;
        bool negative = false;
        float joystick = 0.0f;
        float expectedValue = 0.0f;
        // The raw value leaves out sensitivity, dead zone and clamping but keeps inversion: a
        // joystick at 1.5 gives raw 1.5 and value 1.
        float expectedRaw = 0.0f;
    };
    // Buttons: sensitivity 3 and gravity 3 move 0.3 per frame of 0.1 s.
    // Mouse movement is (4, -2, scroll 1), window movement (5, -3).
    const Case cases[] = {
        {.what = "positive from rest", .positive = true, .expectedValue = 0.3f, .expectedRaw = 1.0f},
        {.what = "positive stops at 1", .start = 0.9f, .positive = true, .expectedValue = 1.0f, .expectedRaw = 1.0f},
        {.what = "snap: positive from the negative side starts at 0", .snap = true, .start = -0.5f,
         .positive = true, .expectedValue = 0.0f, .expectedRaw = 1.0f},
        {.what = "positive from the negative side gets gravity too", .start = -0.9f, .positive = true,
         .expectedValue = -0.3f, .expectedRaw = 1.0f},
        {.what = "positive crossing zero gets no gravity", .start = -0.1f, .positive = true,
         .expectedValue = 0.2f, .expectedRaw = 1.0f},
        {.what = "negative from rest", .negative = true, .expectedValue = -0.3f, .expectedRaw = -1.0f},
        {.what = "negative stops at -1", .start = -0.9f, .negative = true, .expectedValue = -1.0f,
         .expectedRaw = -1.0f},
        {.what = "snap: negative from the positive side starts at 0", .snap = true, .start = 0.5f,
         .negative = true, .expectedValue = 0.0f, .expectedRaw = -1.0f},
        {.what = "negative from the positive side gets gravity too", .start = 0.9f, .negative = true,
         .expectedValue = 0.3f, .expectedRaw = -1.0f},
        {.what = "both held keep the value", .start = 0.4f, .positive = true, .negative = true,
         .expectedValue = 0.4f, .expectedRaw = 0.0f},
        {.what = "released: gravity pulls towards 0", .start = 0.5f, .expectedValue = 0.2f},
        {.what = "released: gravity stops at 0 from above", .start = 0.2f, .expectedValue = 0.0f},
        {.what = "released: gravity stops at 0 from below", .start = -0.2f, .expectedValue = 0.0f},
        {.what = "released without gravity stays", .gravity = 0.0f, .start = 0.5f, .expectedValue = 0.5f},
        {.what = "inverted buttons work on the plain value", .invert = true, .start = -0.3f, .positive = true,
         .expectedValue = -0.6f, .expectedRaw = -1.0f},
        {.what = "mouse x", .type = kAxisMouseMovement, .sensitivity = 0.1f, .deviceAxis = 0,
         .expectedValue = 0.4f, .expectedRaw = 4.0f},
        {.what = "mouse y", .type = kAxisMouseMovement, .sensitivity = 0.1f, .deviceAxis = 1,
         .expectedValue = -0.2f, .expectedRaw = -2.0f},
        {.what = "mouse scroll wheel", .type = kAxisMouseMovement, .sensitivity = 0.1f, .deviceAxis = 2,
         .expectedValue = 0.1f, .expectedRaw = 1.0f},
        {.what = "mouse axes past 2 read the scroll wheel", .type = kAxisMouseMovement, .sensitivity = 0.1f,
         .deviceAxis = 7, .expectedValue = 0.1f, .expectedRaw = 1.0f},
        {.what = "inverted mouse x", .type = kAxisMouseMovement, .sensitivity = 0.1f, .invert = true,
         .expectedValue = -0.4f, .expectedRaw = -4.0f},
        {.what = "window x", .type = kAxisWindowMovement, .sensitivity = 0.1f, .deviceAxis = 0,
         .expectedValue = 0.5f, .expectedRaw = 5.0f},
        {.what = "window y", .type = kAxisWindowMovement, .sensitivity = 0.1f, .deviceAxis = 1,
         .expectedValue = -0.3f, .expectedRaw = -3.0f},
        {.what = "joystick inside the dead zone", .type = kAxisJoystick, .sensitivity = 1.0f, .dead = 0.19f,
         .joystick = 0.1f, .expectedValue = 0.0f, .expectedRaw = 0.1f},
        {.what = "joystick past the dead zone is rescaled", .type = kAxisJoystick, .sensitivity = 1.0f,
         .dead = 0.19f, .joystick = 0.595f, .expectedValue = 0.5f, .expectedRaw = 0.595f},
        {.what = "joystick past the dead zone, negative", .type = kAxisJoystick, .sensitivity = 1.0f,
         .dead = 0.19f, .joystick = -0.595f, .expectedValue = -0.5f, .expectedRaw = -0.595f},
        {.what = "joystick beyond 1 is held at 1", .type = kAxisJoystick, .sensitivity = 1.0f, .dead = 0.19f,
         .joystick = 1.5f, .expectedValue = 1.0f, .expectedRaw = 1.5f},
        {.what = "joystick beyond -1 is held at -1", .type = kAxisJoystick, .sensitivity = 1.0f, .dead = 0.19f,
         .joystick = -1.5f, .expectedValue = -1.0f, .expectedRaw = -1.5f},
        {.what = "joystick sensitivity scales before the dead zone", .type = kAxisJoystick, .sensitivity = 2.0f,
         .dead = 0.19f, .joystick = 0.4f, .expectedValue = (0.8f - 0.19f) / 0.81f, .expectedRaw = 0.4f},
        {.what = "inverted joystick", .type = kAxisJoystick, .sensitivity = 1.0f, .dead = 0.19f, .invert = true,
         .joystick = 1.0f, .expectedValue = -1.0f, .expectedRaw = -1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new manager for each case, so no key or device state carries over.
        ScopedObject<InputManager> input;
        // Every device is given a reading whatever the axis kind, so an axis that read the wrong
        // source would give a wrong number.
        input->SetMouseDelta(Vector3f(4.0f, -2.0f, 1.0f));
        input->SetWindowMovement(Vector2f(5.0f, -3.0f));
        // Joystick 0 can be set directly here because ProcessInput, which rebuilds it from the
        // other devices, is not called.
        input->SetJoystickPosition(0, c.deviceAxis, c.joystick);

        // The axis is not in the manager's list. Update takes it as it stands and uses the manager
        // only to read keys and devices.
        InputAxis axis;
        axis.type = c.type;
        axis.positiveButton = GetKeyCode("right");
        axis.negativeButton = GetKeyCode("left");
        axis.gravity = c.gravity;
        axis.sensitivity = c.sensitivity;
        axis.dead = c.dead;
        axis.snap = c.snap;
        axis.invert = c.invert;
        axis.axis = c.deviceAxis;
        // Serves as the value left by the previous frame, so it must be set before Update.
        axis.value = c.start;
        input->SetKeyState(axis.positiveButton, c.positive);
        input->SetKeyState(axis.negativeButton, c.negative);

        axis.Update(*input, kDelta);
        EXPECT_NEAR(axis.value, c.expectedValue, 1e-6);
        EXPECT_NEAR(axis.rawValue, c.expectedRaw, 1e-6);
    }
}

TEST(InputAxisTest, TheDefaultsAreTheSeventeenStandardAxes)
{
    struct Row
    {
        // The name is not unique: "Horizontal", "Fire1" and others come twice, once for the
        // keyboard or mouse and once for the joystick, and queries by name combine them.
        const char* name;
        // Written as plain numbers and not as the enum's names, because the type is stored as an
        // integer in files. Renumbering the enum would change the meaning of those files and fails
        // here.
        int type;
        // Buttons are listed positive first, unlike the stored form, which puts the negative one
        // first.
        const char* positive;
        const char* negative;
        const char* altPositive;
        const char* altNegative;
        int axis;
        float gravity, dead, sensitivity;
        bool snap, invert;
    };
    const Row rows[] = {
        {"Horizontal", 0, "right", "left", "d", "a", 0, 3, 0.001f, 3, true, false},
        {"Vertical", 0, "up", "down", "w", "s", 0, 3, 0.001f, 3, true, false},
        {"Fire1", 0, "left ctrl", "", "mouse 0", "", 0, 1000, 0.001f, 1000, false, false},
        {"Fire2", 0, "left alt", "", "mouse 1", "", 0, 1000, 0.001f, 1000, false, false},
        {"Fire3", 0, "left cmd", "", "mouse 2", "", 0, 1000, 0.001f, 1000, false, false},
        {"Jump", 0, "space", "", "", "", 0, 1000, 0.001f, 1000, false, false},
        {"Mouse X", 1, "", "", "", "", 0, 0, 0, 0.1f, false, false},
        {"Mouse Y", 1, "", "", "", "", 1, 0, 0, 0.1f, false, false},
        {"Mouse ScrollWheel", 1, "", "", "", "", 2, 0, 0, 0.1f, false, false},
        {"Window Shake X", 3, "", "", "", "", 0, 0, 0, 0.1f, false, false},
        {"Window Shake Y", 3, "", "", "", "", 1, 0, 0, 0.1f, false, false},
        {"Horizontal", 2, "", "", "", "", 0, 0, 0.19f, 1, false, false},
        {"Vertical", 2, "", "", "", "", 1, 0, 0.19f, 1, false, true},
        {"Fire1", 0, "joystick button 0", "", "", "", 0, 1000, 0.001f, 1000, false, false},
        {"Fire2", 0, "joystick button 1", "", "", "", 0, 1000, 0.001f, 1000, false, false},
        {"Fire3", 0, "joystick button 2", "", "", "", 0, 1000, 0.001f, 1000, false, false},
        {"Jump", 0, "joystick button 3", "", "", "", 0, 1000, 0.001f, 1000, false, false},
    };
    ScopedObject<InputManager> input;
    // Resetting to the defaults also drops whatever was there before.
    input->GetAxes().resize(3);
    input->GetAxes()[0].m_Name = "Changed";
    // NextFrame keeps the composition string, so it takes the reset to clear it.
    input->SetCompositionString("composing");
    input->ResetDefaults();
    EXPECT_EQ(input->GetCompositionString(), "");

    const std::vector<InputAxis>& axes = input->GetAxes();
    // An assertion, because the loop uses the same index for both lists.
    ASSERT_EQ(axes.size(), std::size(rows));
    for (size_t i = 0; i < axes.size(); ++i)
    {
        const Row& row = rows[i];
        const InputAxis& axis = axes[i];
        SCOPED_TRACE(testing::Message() << "axis " << i + 1 << " " << row.name);
        EXPECT_EQ(axis.m_Name, row.name);
        EXPECT_EQ(axis.type, row.type);
        EXPECT_EQ(GetKeyName(axis.positiveButton), row.positive);
        EXPECT_EQ(GetKeyName(axis.negativeButton), row.negative);
        EXPECT_EQ(GetKeyName(axis.altPositiveButton), row.altPositive);
        EXPECT_EQ(GetKeyName(axis.altNegativeButton), row.altNegative);
        EXPECT_EQ(axis.axis, row.axis);
        // Device 0 is the one that merges all the joysticks, so by default an axis follows
        // whichever is pushed furthest.
        EXPECT_EQ(axis.joyNum, 0);
        EXPECT_EQ(axis.gravity, row.gravity);
        EXPECT_EQ(axis.dead, row.dead);
        EXPECT_EQ(axis.sensitivity, row.sensitivity);
        EXPECT_EQ(axis.snap, row.snap);
        EXPECT_EQ(axis.invert, row.invert);
        EXPECT_EQ(axis.value, 0.0f);
    }
}

// Frames as the player loop runs them, 60 a second, with the time manager
// in its slot: the shell's input first, then the time update and
// ProcessInput, the scripts' reads, and NextFrame at the end.
class InputFrameTest : public testing::Test
{
protected:
    // The manual clock makes each time step exact, whatever the machine's speed. Both managers go
    // into their global slots because Frame and EndFrame reach them through GetTimeManager and
    // GetInputManager.
    void SetUp() override
    {
        ManualClock::Reset(0.0);
        time->SetTimeSource(&ManualClock::Read);
        time->ResetTime();
        SetGlobalManager(kTimeManager, time.Get());
        SetGlobalManager(kInputManager, input.Get());
        // Past the first-frame rules of the time manager.
        for (int i = 0; i < 3; ++i)
            Frame();
    }

    void Frame()
    {
        // The clock moves first, the time manager turns that into the frame's time step, and
        // ProcessInput moves the axes by it. Swapping the last two would use the previous frame's
        // step.
        ManualClock::now += 1.0 / 60.0;
        GetTimeManager().Update();
        GetInputManager().ProcessInput();
    }
    // Kept apart from Frame, so that a test can read presses, releases and mouse movement before
    // they are cleared.
    void EndFrame() { GetInputManager().NextFrame(); }
    // Frames with nothing new from the shell; the value of the axis after the last.
    float Frames(int count, const char* axis)
    {
        for (int i = 0; i < count; ++i)
        {
            // The caller's frame is still open, so it is closed first. The last new frame stays
            // open in turn, and its state can be read when this returns.
            EndFrame();
            Frame();
        }
        return input->GetAxis(axis);
    }

    ScopedObject<TimeManager> time;
    ScopedObject<InputManager> input;
};

TEST_F(InputFrameTest, HorizontalRampsToOneInAThirdOfASecondAndSnapsWhenReversed)
{
    // SetUp leaves a frame open. Closing it first puts the key press into the frame that follows,
    // as the shell would deliver it.
    EndFrame();
    input->SetKeyState(GetKeyCode("right"), true);
    Frame();
    // One frame moves the axis by 3 / 60 = 0.05.
    EXPECT_NEAR(input->GetAxis("Horizontal"), 0.05f, 1e-6);
    // This is the 19th frame with the key down, so the value is about 0.95. The 20th reaches 1, a
    // third of a second after the press.
    EXPECT_LT(Frames(18, "Horizontal"), 0.96f);
    EXPECT_NEAR(Frames(1, "Horizontal"), 1.0f, 1e-6);
    EXPECT_EQ(Frames(10, "Horizontal"), 1.0f) << "held for half a second";

    EndFrame();
    input->SetKeyState(GetKeyCode("right"), false);
    Frame();
    // Release mirrors the press: 19 frames of gravity leave about 0.05. The 20th may leave a
    // rounding remainder, hence the tolerance; one frame more must give exactly 0.
    EXPECT_GT(Frames(18, "Horizontal"), 0.04f);
    EXPECT_NEAR(Frames(1, "Horizontal"), 0.0f, 1e-6) << "back at rest a third of a second after release";
    EXPECT_EQ(Frames(1, "Horizontal"), 0.0f);

    Frames(10, "Horizontal");
    EndFrame();
    input->SetKeyState(GetKeyCode("d"), true);
    Frame();
    Frames(4, "Horizontal");
    // After five frames the value is about 0.25. It has to be clearly positive, or the 0 after the
    // reversal would prove nothing.
    ASSERT_GT(input->GetAxis("Horizontal"), 0.2f);
    EndFrame();
    // Both changes fall into one frame. With "d" still down, both directions would be held and the
    // axis would keep its value and not snap.
    input->SetKeyState(GetKeyCode("d"), false);
    input->SetKeyState(GetKeyCode("a"), true);
    Frame();
    EXPECT_EQ(input->GetAxis("Horizontal"), 0.0f) << "reversing snaps to the centre first";
    // The ramp the other way starts only in the frame after the snap.
    EXPECT_NEAR(Frames(1, "Horizontal"), -0.05f, 1e-6);
}

TEST_F(InputFrameTest, TouchesFedAsMouseButtonsFireInTheirFirstFrameAndStopTheFrameAfterTheyEnd)
{
    // What the shell's mouse emulation hands over for two touches at
    // (100, 200) and (300, 400) that moved by (20, -10) on average.
    EndFrame();
    // Two touches become mouse buttons 0 and 1, the alternative buttons of "Fire1" and "Fire2".
    // Button 2 stays up, so "Fire3" must stay at 0.
    input->SetKeyState(kMouseButton0KeyCode, true);
    input->SetKeyState(kMouseButton0KeyCode + 1, true);
    // The midpoint of the two touches: (100 + 300) / 2 = 200 and (200 + 400) / 2 = 300.
    input->SetMousePosition(Vector2f(200.0f, 300.0f));
    input->SetMouseDelta(Vector3f(20.0f, -10.0f, 0.0f));
    Frame();
    // A sensitivity of 1000 gives a step of 1000 / 60, about 16.7, which is held at 1. So the axis
    // is full in its first frame and does not ramp.
    EXPECT_EQ(input->GetAxis("Fire1"), 1.0f);
    EXPECT_EQ(input->GetAxis("Fire2"), 1.0f);
    EXPECT_EQ(input->GetAxis("Fire3"), 0.0f);
    EXPECT_TRUE(input->GetButton("Fire1"));
    EXPECT_TRUE(input->GetKeyDown(kMouseButton0KeyCode));
    // Movement is scaled by the sensitivity of 0.1 alone: 20 * 0.1 = 2. Mouse axes are not held to
    // the range from -1 to 1.
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse Y"), -1.0f);
    EXPECT_EQ(input->GetMousePosition(), Vector2f(200.0f, 300.0f));

    // Held without moving: still firing, no new press, no movement.
    EndFrame();
    Frame();
    EXPECT_EQ(input->GetAxis("Fire1"), 1.0f);
    EXPECT_FALSE(input->GetKeyDown(kMouseButton0KeyCode));
    // NextFrame has cleared the movement, so without a new report the axis reads 0 and does not
    // repeat the last one.
    EXPECT_EQ(input->GetAxis("Mouse X"), 0.0f);

    EndFrame();
    input->SetKeyState(kMouseButton0KeyCode, false);
    input->SetKeyState(kMouseButton0KeyCode + 1, false);
    Frame();
    // Gravity is 1000 as well, so one frame is enough to bring the axis back to exactly 0.
    EXPECT_EQ(input->GetAxis("Fire1"), 0.0f);
    EXPECT_EQ(input->GetAxis("Fire2"), 0.0f);
    EXPECT_FALSE(input->GetButton("Fire1"));
    EXPECT_TRUE(input->GetKeyUp(kMouseButton0KeyCode));
    EXPECT_EQ(input->GetMousePosition(), Vector2f(200.0f, 300.0f)) << "the pointer stays where the touches left it";
}

TEST_F(InputFrameTest, JoystickZeroReadsTheDevicePushedFurthestOnEachAxis)
{
    // Devices 2 and 5 compete on axis 0. The larger magnitude wins and keeps its sign, so -0.7
    // beats 0.3.
    input->SetJoystickPosition(2, 0, 0.3f);
    input->SetJoystickPosition(5, 0, -0.7f);
    input->SetJoystickPosition(3, 1, 0.595f);
    // Written straight into joystick 0, where no other device moves axis 2. The merge overwrites
    // it with 0.
    input->SetJoystickPosition(0, 2, 0.9f);
    Frame();
    EXPECT_EQ(input->GetJoystickPosition(0, 0), -0.7f);
    EXPECT_EQ(input->GetJoystickPosition(0, 1), 0.595f);
    EXPECT_EQ(input->GetJoystickPosition(0, 2), 0.0f) << "joystick 0 is rebuilt every frame";

    // The joystick axes beat the key axes of the same name at rest, and the
    // joystick "Vertical" is inverted.
    EXPECT_NEAR(input->GetAxis("Horizontal"), -(0.7f - 0.19f) / 0.81f, 1e-6);
    // Device 3 gives (0.595 - 0.19) / 0.81 = 0.5, and the inversion makes it -0.5.
    EXPECT_NEAR(input->GetAxis("Vertical"), -0.5f, 1e-6);
    input->SetKeyState(GetKeyCode("up"), true);
    // The key axis needs 20 frames to reach 1. It then has the larger magnitude and wins over the
    // joystick's -0.5.
    Frames(25, "Vertical");
    EXPECT_EQ(input->GetAxis("Vertical"), 1.0f) << "the key axis is pushed further now";

    const std::pair<int, int> outsideTheTable[] = {{-1, 0}, {12, 0}, {0, -1}, {0, 20}};
    for (auto [joystick, axis] : outsideTheTable)
    {
        // Writes outside the table are dropped and reads there give 0, whether the joystick or the
        // axis is out of range.
        input->SetJoystickPosition(joystick, axis, 1.0f);
        EXPECT_EQ(input->GetJoystickPosition(joystick, axis), 0.0f) << joystick << ", " << axis;
    }

    // A change is merged in the frame after it, however many frames had none.
    input->SetJoystickPosition(5, 0, 0.0f);
    // Device 5 has just been set to rest, which lets device 2's 0.3 come through on axis 0. This
    // value for joystick 0 itself must be replaced by device 3's 0.595, although device 3 has
    // reported nothing new.
    input->SetJoystickPosition(0, 1, 0.1f);
    Frame();
    EXPECT_EQ(input->GetJoystickPosition(0, 0), 0.3f);
    EXPECT_EQ(input->GetJoystickPosition(0, 1), 0.595f);
    // The same device changes sign and grows, so the merge must take its new value and not keep
    // the larger of old and new positive readings.
    input->SetJoystickPosition(3, 1, -0.8f);
    Frame();
    EXPECT_EQ(input->GetJoystickPosition(0, 1), -0.8f);
}

// ProcessInput is never called here, so the axis values stay as they are put in and only the
// lookup by name is tested.
TEST(InputManagerAxesTest, QueriesByNameCombineTheAxesOfExactlyThatName)
{
    ScopedObject<InputManager> input;
    std::vector<InputAxis>& axes = input->GetAxes();
    axes.clear();
    // The button goes into the last of an axis's four button fields, which shows that the query
    // looks beyond the main pair. An empty name gives code 0, which never counts as pressed.
    const auto add = [&](const char* name, float value, const char* button) {
        InputAxis axis;
        axis.m_Name = name;
        axis.value = value;
        axis.altNegativeButton = GetKeyCode(button);
        axes.push_back(axis);
    };
    add("Tie", 0.5f, "");
    add("Tie", -0.5f, "");
    // The winner, 0.75, stands in the middle and follows a negative value, so taking the first,
    // the last or the smallest entry would fail.
    add("Mixed", -0.25f, "");
    add("Mixed", 0.75f, "x");
    add("Mixed", 0.5f, "");
    input->SetKeyState(GetKeyCode("x"), true);

    EXPECT_EQ(input->GetAxis("Tie"), 0.5f) << "the first wins a tie";
    EXPECT_EQ(input->GetAxis("Mixed"), 0.75f);
    EXPECT_EQ(input->GetAxis("mixed"), 0.0f) << "case matters";
    EXPECT_EQ(input->GetAxis("Missing"), 0.0f);
    EXPECT_TRUE(input->GetButton("Mixed")) << "any of the four buttons of any axis of the name";
    EXPECT_FALSE(input->GetButton("Tie"));
    EXPECT_FALSE(input->GetButton("mixed"));
}

// Every kind of input state, set as the shell and the loop would.
void FillInputState(InputManager& input)
{
    for (InputAxis& axis : input.GetAxes())
    {
        axis.value = 0.5f;
        axis.rawValue = 1.0f;
    }
    input.SetKeyState(GetKeyCode("space"), true);
    input.SetKeyState(GetKeyCode("a"), true);
    // Ends the frame halfway through. "space" and "a" become keys held from an earlier frame, so
    // letting go of "a" next is a real release while "b" is a fresh press. The axis values set
    // above are not touched by this.
    input.NextFrame();
    input.SetKeyState(GetKeyCode("a"), false);
    input.SetKeyState(GetKeyCode("b"), true);
    input.SetJoystickPosition(4, 3, 0.25f);
    input.SetMousePosition(Vector2f(10.0f, 20.0f));
    input.SetMouseDelta(Vector3f(1.0f, 2.0f, 3.0f));
    input.SetWindowMovement(Vector2f(4.0f, 5.0f));
    input.SetInputString("typed");
    input.SetCompositionString("composing");
}

TEST(InputManagerFrameStateTest, NextFrameClearsOnlyWhatBelongsToTheFrame)
{
    ScopedObject<InputManager> input;
    FillInputState(*input);
    input->NextFrame();

    // Held keys last until a release is reported; only the marks for pressed and released go. "b"
    // therefore stays down but no longer counts as newly pressed.
    EXPECT_TRUE(input->GetKey(GetKeyCode("space")));
    EXPECT_TRUE(input->GetKey(GetKeyCode("b")));
    EXPECT_FALSE(input->GetKeyDown(GetKeyCode("b")));
    EXPECT_FALSE(input->GetKeyUp(GetKeyCode("a")));
    EXPECT_EQ(input->GetMouseDelta(), Vector3f::zero);
    EXPECT_EQ(input->GetWindowMovement(), Vector2f());
    EXPECT_EQ(input->GetInputString(), "");

    // These describe a condition, not an event, so they stay until the shell reports a change or,
    // for the axis value, until the next ProcessInput.
    EXPECT_EQ(input->GetMousePosition(), Vector2f(10.0f, 20.0f));
    EXPECT_EQ(input->GetCompositionString(), "composing");
    EXPECT_EQ(input->GetJoystickPosition(4, 3), 0.25f);
    EXPECT_EQ(input->GetAxes()[0].value, 0.5f);
}

// Both calls run through the same checks, each on a new manager filled the same way, so the
// consistency check cannot drop less than the reset does.
TEST(InputManagerFrameStateTest, ResettingTheAxesDropsAllInputAndTheConsistencyCheckDoesIt)
{
    const struct
    {
        const char* what;
        void (*reset)(InputManager&);
    } ways[] = {
        {"ResetInputAxes", [](InputManager& input) { input.ResetInputAxes(); }},
        {"CheckConsistency", [](InputManager& input) { input.CheckConsistency(); }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.what);
        ScopedObject<InputManager> input;
        FillInputState(*input);
        way.reset(*input);

        for (const InputAxis& axis : input->GetAxes())
        {
            EXPECT_EQ(axis.value, 0.0f) << axis.m_Name;
            EXPECT_EQ(axis.rawValue, 0.0f) << axis.m_Name;
        }
        // The three keys cover the three states FillInputState leaves: held, just released and
        // just pressed.
        for (const char* key : {"space", "a", "b"})
        {
            EXPECT_FALSE(input->GetKey(GetKeyCode(key))) << key;
            EXPECT_FALSE(input->GetKeyDown(GetKeyCode(key))) << key;
            EXPECT_FALSE(input->GetKeyUp(GetKeyCode(key))) << key;
        }
        EXPECT_EQ(input->GetJoystickPosition(4, 3), 0.0f);
        EXPECT_EQ(input->GetMouseDelta(), Vector3f::zero);
        EXPECT_EQ(input->GetWindowMovement(), Vector2f());
        EXPECT_EQ(input->GetAxes().size(), 17u) << "the axes themselves stay";
    }
}

// One axis as "m_Axes" holds it in a file.
void AddStoredAxis(StreamBuilder& stream, const char* name, const char* negative, const char* positive,
                   const char* altNegative, const char* altPositive)
{
    // The order of the fields here is the stored layout: three strings for the names, then the
    // negative button before the positive, then the alternatives in the same order. The parameters
    // follow it, so the order differs from the table of default axes above.
    stream.String(name).String("Forward").String("Back");
    stream.String(negative).String(positive).String(altNegative).String(altPositive);
    // Gravity, dead zone and sensitivity, then snap and invert. The two bools take two bytes, so
    // the stream is aligned before the integers.
    stream.Float(2.0f).Float(0.05f).Float(4.0f).Bool(true).Bool(false).Align();
    // Type, device axis and joystick number.
    stream.Int(kAxisJoystick).Int(3).Int(4);
}

// Builds the bytes of a whole manager with two axes; the leading 2 is the length of the array. The
// name is a parameter so that one function gives both the input with an unknown key and the output
// expected after saving.
std::vector<uint8_t> StoredAxes(const char* unknownName)
{
    StreamBuilder stream;
    stream.Int(2);
    AddStoredAxis(stream, "Thrust", "s", unknownName, "", "joystick 2 button 5");
    AddStoredAxis(stream, "Ghost", "", unknownName, "", "");
    return stream.Bytes();
}

TEST(InputManagerTransferTest, AxesReadButtonsByNameAndAnUnknownNameNeverFires)
{
    ScopedObject<InputManager> input;
    ReadObjectFromBytes(*input, StoredAxes("no such key"));

    ASSERT_EQ(input->GetAxes().size(), 2u);
    const InputAxis& thrust = input->GetAxes()[0];
    EXPECT_EQ(thrust.m_Name, "Thrust");
    EXPECT_EQ(thrust.descriptiveName, "Forward");
    EXPECT_EQ(thrust.descriptiveNegativeName, "Back");
    // Codes of printable characters equal the characters, so 's' can stand for the code.
    EXPECT_EQ(thrust.negativeButton, 's');
    // An unknown name reads as 0, the same as an empty one, so neither can be told from a button
    // left unset.
    EXPECT_EQ(thrust.positiveButton, 0);
    EXPECT_EQ(thrust.altNegativeButton, 0);
    EXPECT_EQ(thrust.altPositiveButton, 375);
    EXPECT_EQ(thrust.gravity, 2.0f);
    EXPECT_EQ(thrust.dead, 0.05f);
    EXPECT_EQ(thrust.sensitivity, 4.0f);
    EXPECT_TRUE(thrust.snap);
    EXPECT_FALSE(thrust.invert);
    EXPECT_EQ(thrust.type, kAxisJoystick);
    EXPECT_EQ(thrust.axis, 3);
    EXPECT_EQ(thrust.joyNum, 4);

    // Every key is held down, so "Ghost" stays off only because all four of its buttons are 0.
    // "Thrust" fires through "s" and the joystick button.
    for (int code = 1; code < kKeyCodeCount; ++code)
        input->SetKeyState(code, true);
    EXPECT_FALSE(input->GetButton("Ghost"));
    EXPECT_TRUE(input->GetButton("Thrust"));

    // Written back, the unknown name has become no key.
    EXPECT_EQ(WriteBytes(*input), StoredAxes(""));
}

TEST(InputManagerTransferTest, TheDefaultAxesSurviveARoundTrip)
{
    ScopedObject<InputManager> source;
    // Two values are moved away from the defaults, so a copy that merely fell back to them would
    // fail.
    source->GetAxes()[6].invert = true;
    source->GetAxes()[11].joyNum = 7;
    const std::vector<uint8_t> bytes = WriteBytes(*source);

    ScopedObject<InputManager> copy;
    // A new manager already has the default axes. Emptying the list makes sure that what is
    // compared below came from the bytes.
    copy->GetAxes().clear();
    ReadObjectFromBytes(*copy, bytes);
    ASSERT_EQ(copy->GetAxes().size(), source->GetAxes().size());
    for (size_t i = 0; i < copy->GetAxes().size(); ++i)
    {
        const InputAxis& a = source->GetAxes()[i];
        const InputAxis& b = copy->GetAxes()[i];
        SCOPED_TRACE(a.m_Name);
        EXPECT_EQ(b.m_Name, a.m_Name);
        EXPECT_EQ(b.positiveButton, a.positiveButton);
        EXPECT_EQ(b.negativeButton, a.negativeButton);
        EXPECT_EQ(b.altPositiveButton, a.altPositiveButton);
        EXPECT_EQ(b.altNegativeButton, a.altNegativeButton);
        EXPECT_EQ(b.type, a.type);
        EXPECT_EQ(b.axis, a.axis);
        EXPECT_EQ(b.joyNum, a.joyNum);
        EXPECT_EQ(b.gravity, a.gravity);
        EXPECT_EQ(b.dead, a.dead);
        EXPECT_EQ(b.sensitivity, a.sensitivity);
        EXPECT_EQ(b.snap, a.snap);
        EXPECT_EQ(b.invert, a.invert);
    }
    // Saving the copy again also covers fields not compared above, such as the descriptive names.
    EXPECT_EQ(WriteBytes(*copy), bytes);
}

TEST(InputManagerTransferTest, AxisFieldsCarryTheirSerializedNamesTypesAndFlags)
{
    ScopedObject<InputManager> input;
    TypeTree root;
    GenerateTypeTree(*input, root);
    // The path leads through the array to its element type, which describes a single axis.
    const TypeTree* axis = FindTypeTreeChild(root, "m_Axes.Array.data");
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->m_Type, "InputAxis");

    struct Field
    {
        const char* name;
        const char* type;
        bool flagged;
    };
    // The rows are in stored order and are compared position by position, so moving a field fails
    // as well as renaming it. The buttons appear as strings, because files hold key names although
    // the axis keeps codes.
    const Field expected[] = {
        {"m_Name", "string", false},           {"descriptiveName", "string", false},
        {"descriptiveNegativeName", "string", false}, {"negativeButton", "string", true},
        {"positiveButton", "string", true},    {"altNegativeButton", "string", false},
        {"altPositiveButton", "string", false}, {"gravity", "float", false},
        {"dead", "float", false},              {"sensitivity", "float", true},
        {"snap", "bool", false},               {"invert", "bool", false},
        {"type", "int", true},                 {"axis", "int", false},
        {"joyNum", "int", false},
    };
    // An assertion, because the loop advances the iterator once per expected field and must not
    // run past the children.
    ASSERT_EQ(axis->m_Children.size(), std::size(expected));
    auto field = axis->m_Children.begin();
    for (const Field& e : expected)
    {
        EXPECT_EQ(field->m_Name, e.name);
        EXPECT_EQ(field->m_Type, e.type) << e.name;
        // Only this one bit is compared; other bits in the field's flags are free to differ.
        EXPECT_EQ((field->m_MetaFlag & 0x800) != 0, e.flagged) << e.name;
        ++field;
    }
}
} // namespace
