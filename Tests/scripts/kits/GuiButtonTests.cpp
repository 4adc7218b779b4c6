// The GUI kit's push button from script code (KitScripts/GuiButtonProbe.cs):
// a 2 x 2 button at the screen's centre whose looks each show a frame of
// their own and whose transitions each run a 0.2 s colour animation, traced
// when they start as "B>Look:entry"; clicks by name trace "B:clicked", the
// change handlers "B:changed". Fingers go through the shell's touch slots,
// the mouse through the events file's mouse entry, and the sounds are
// counted on their sources over the null audio output.

#include <optional>
#include <string>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/ScriptingTestEnvironment.h"
#include "Tests/scripts/kits/GuiManagerFixture.h"

namespace
{
// The transitions' 0.2 s in 0.04 s frames, with room to spare.
constexpr int kPressTransitionFrames = 7;
} // namespace

// Drives one scripted button per test, or a pair for copying, and reads it back as text. A test
// makes a manager for touch or mouse, creates the button, feeds a pointer event and calls Step,
// which runs a frame and returns its trace, then " | ", then the look with its frame number.
// "B>Active:0 | Active 2" means that the Active look was entered through its entry 0 and that
// frame 2 now shows. Events come in a fixed order within a frame: look change, then "changed",
// then "clicked".
class GuiButtonTest : public GuiManagerTest
{
protected:
    void SetUp() override
    {
        GuiManagerTest::SetUp();
        // The audio has to exist before a button is made, because Sounds counts the one-shots on
        // real AudioSource objects.
        audio.emplace(true);
        for (const char* script : {"ProbePushButton", "ProbeClickTarget", "ProbeContainer"})
            ScriptOf(script);
        camera = NewCamera("Main");
    }
    void TearDown() override
    {
        // The base fixture comes down first, so the audio outlives whatever that teardown still
        // touches; this is the reverse of the order in SetUp.
        GuiManagerTest::TearDown();
        audio.reset();
    }
    static std::string Buttons(const char* method, std::vector<void*> arguments = {})
    {
        return Probe("GuiButtonProbe", method, std::move(arguments));
    }
    MonoObject* NewButton(const char* name = "B", float x = 160, float y = 240)
    {
        // Managed references are passed as they are and value types by address, so x and y need
        // only live until the call returns.
        return CallStatic("GuiButtonProbe", "NewButton", {Text(name), camera, &x, &y});
    }
    static void Configure(const char* settings, const char* name = "B")
    {
        CallStatic("GuiButtonProbe", "Configure", {Text(name), Text(settings)});
    }
    static std::string State(const char* name = "B") { return Buttons("State", {Text(name)}); }
    // One frame's trace and the look after it.
    std::string Step()
    {
        // The frame runs in a statement of its own because C++ does not fix the order in which the
        // operands of + are evaluated; in one expression the look could be read before the frame.
        const std::string trace = Frame();
        return trace + " | " + State();
    }
    static size_t Sounds(const char* which, const char* name = "B")
    {
        // Gives the number of one-shots on the named source. The count builds up over a test: a
        // click from an earlier press is still in it after later frames. A missing source counts
        // as 0.
        auto* source = ScriptingObjectToObject<AudioSource>(
            CallStatic("GuiButtonProbe", "Sound", {Text(name), Text(which)}));
        return source ? source->GetOneShots().size() : 0;
    }
    static void Enable(bool on, const char* name = "B")
    {
        // The script side reads a managed bool through this address, hence MonoBoolean and not the
        // C++ bool.
        MonoBoolean flag = on;
        CallStatic("GuiButtonProbe", "Enable", {Text(name), &flag});
    }
    // Looks are numbered 0 Normal, 1 Over, 2 Active and 3 Disabled. The change is made during the
    // call, so DrainTrace can show it without another frame.
    static void SetLook(int look, bool suppress, const char* name = "B")
    {
        MonoBoolean flag = suppress;
        CallStatic("GuiButtonProbe", "SetLook", {Text(name), &look, &flag});
    }

    std::optional<KitAudio> audio;
    MonoObject* camera = nullptr;
};

// Looks and clicks -----------------------------------------------------------------------

TEST_F(GuiButtonTest, AFingerPressesTheButtonAndLiftingItClicksOnceAndShowsItNormal)
{
    NewManager(gui_test::kTouchOnly);
    NewButton();
    EXPECT_EQ(Step(), " | Normal 0");
    Finger(1, kTouchBegan, 160, 240);
    EXPECT_EQ(Step(), "B>Active:0 | Active 2");
    Finger(1, kTouchEnded, 160, 240);
    // Never over: a lifted finger hovers nowhere.
    EXPECT_EQ(Step(), "B>Normal:1 B:changed B:clicked | Normal 0");
    EXPECT_EQ(Sounds("click"), 1u);
    EXPECT_EQ(Sounds("hover"), 0u);
    // Pressed and slid off before lifting: no click.
    Finger(2, kTouchBegan, 160, 240);
    Frame();
    // The finger stays down while it leaves, and the button keeps its Active look. Only the lift
    // outside returns it to Normal, with neither a change nor a click.
    Finger(2, kTouchMoved, 20, 20);
    EXPECT_EQ(Step(), " | Active 2");
    Finger(2, kTouchEnded, 20, 20);
    EXPECT_EQ(Step(), "B>Normal:1 | Normal 0");
    EXPECT_EQ(Sounds("click"), 1u);
}

TEST_F(GuiButtonTest, TheMouseHoversPressesAndReleasesOverTheButtonOrOutsideIt)
{
    NewManager(gui_test::kMouseOnly);
    NewButton();
    Frame();
    // The rows form one continuous session, each starting from the look the row before it left, so
    // they cannot be reordered or run alone. The first four hover, move, press and release over
    // the button; the last four press on it and release outside, which ends in Normal without a
    // click.
    const struct
    {
        float x, y;
        bool down;
        const char* expected;
    } steps[] = {
        {160, 240, false, "B>Over:0 | Over 1"},
        {165, 240, false, " | Over 1"},
        {165, 240, true, "B>Active:1 | Active 2"},
        {165, 240, false, "B>Over:1 B:changed B:clicked | Over 1"},
        {20, 20, false, "B>Normal:0 | Normal 0"},
        {160, 240, false, "B>Over:0 | Over 1"},
        {160, 240, true, "B>Active:1 | Active 2"},
        {20, 20, true, " | Active 2"},
        {20, 20, false, "B>Normal:1 | Normal 0"},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(testing::Message() << step.x << "," << step.y << (step.down ? " down" : " up"));
        Mouse(step.x, step.y, step.down);
        EXPECT_EQ(Step(), step.expected);
    }
    // The two arrivals are the rows that go from Normal to Over. Falling back from Active to Over
    // after the click enters the same look but adds no hover sound.
    EXPECT_EQ(Sounds("hover"), 2u) << "once per arrival";
    EXPECT_EQ(Sounds("click"), 1u);
}

TEST_F(GuiButtonTest, WithRepeatEveryEventWhilePressedClicksAndNoneAfterTheRelease)
{
    NewManager(gui_test::kTouchOnly);
    NewButton();
    Configure("repeat");
    Frame();
    Finger(1, kTouchBegan, 160, 240);
    EXPECT_EQ(Step(), "B>Active:0 B:changed B:clicked | Active 2");
    // No new finger event is fed here: a finger that merely stays down still clicks once more in
    // this frame.
    EXPECT_EQ(Step(), "B:changed B:clicked | Active 2");
    Finger(1, kTouchMoved, 170, 240);
    EXPECT_EQ(Step(), "B:changed B:clicked | Active 2");
    Finger(1, kTouchEnded, 170, 240);
    EXPECT_EQ(Step(), "B>Normal:1 | Normal 0");
    EXPECT_EQ(Step(), " | Normal 0");
    EXPECT_EQ(Sounds("click"), 0u) << "the sound belongs to the click event";
}

TEST_F(GuiButtonTest, AButtonThatClicksOnThePressClicksAndSoundsThereAndAfterItsDelay)
{
    NewManager(gui_test::kTouchOnly);
    NewButton();
    // The press raises "changed" and the sound at once, and only "clicked" waits for the delay.
    Configure("down delay 0.1");
    Frame();
    Finger(1, kTouchBegan, 160, 240);
    EXPECT_EQ(Step(), "B>Active:0 B:changed | Active 2");
    EXPECT_EQ(Sounds("click"), 1u);
    Finger(1, kTouchEnded, 160, 240);
    EXPECT_EQ(Step(), "B>Normal:1 | Normal 0");
    // At 0.04 s a frame the release comes 0.04 s after the press. These three frames take the time
    // to 0.16 s, so the delay of 0.1 s runs out among them, at 0.12 s. The release itself adds no
    // second click or sound.
    EXPECT_EQ(Frames(3), "B:clicked");
    EXPECT_EQ(Sounds("click"), 1u);
}

TEST_F(GuiButtonTest, AReleaseWaitsForThePressTransitionAndThenPlaysFromActive)
{
    NewManager(gui_test::kTouchOnly);
    NewButton();
    Configure("finish");
    Frame();
    Finger(1, kTouchBegan, 160, 240);
    EXPECT_EQ(Step(), "B>Active:0 | Active 2");
    Finger(1, kTouchEnded, 160, 240);
    // Change and click are not held back with the look: they come in the frame of the lift, while
    // the button still shows Active and marks the next look as waiting.
    EXPECT_EQ(Step(), "B:changed B:clicked | Active 2 waiting");
    std::string rest;
    // Stops at the first frame that traces a look change. Since rest keeps just that frame's
    // trace, the exact comparison below also shows that the delayed look brings no second change
    // or click. The transition needs 0.2 / 0.04 = 5 frames, and the limit of 7 ends the loop if
    // the look never comes.
    for (int i = 0; i < kPressTransitionFrames && rest.find("B>") == std::string::npos; ++i)
        rest = Frame();
    EXPECT_EQ(rest, "B>Normal:1");
    EXPECT_EQ(State(), "Normal 0");

    // Asked for at once, a look is taken now, cutting the press short.
    Finger(2, kTouchBegan, 160, 240);
    Frame();
    Finger(2, kTouchEnded, 160, 240);
    EXPECT_EQ(Step(), "B:changed B:clicked | Active 2 waiting");
    // With the suppress flag set the Over transition is still traced, through entry 1 because the
    // look left is Active.
    SetLook(1, true);
    EXPECT_EQ(DrainTrace(), "B>Over:1");
    EXPECT_EQ(State(), "Over 1");
    EXPECT_EQ(Frames(kPressTransitionFrames), "") << "the waiting look was dropped";
    EXPECT_EQ(State(), "Over 1");
}

TEST_F(GuiButtonTest, ADisabledButtonShowsItsDisabledLookAndNeitherChangesNorClicks)
{
    NewManager(gui_test::kTouchOnly);
    NewButton();
    Frame();
    Enable(false);
    // Drained without running a frame: disabling changes the look during the call.
    EXPECT_EQ(DrainTrace(), "B>Disabled:0");
    EXPECT_EQ(State(), "Disabled 3");
    Finger(1, kTouchBegan, 160, 240);
    EXPECT_EQ(Step(), " | Disabled 3");
    Finger(1, kTouchEnded, 160, 240);
    EXPECT_EQ(Step(), " | Disabled 3");
    // Disabling a button that is already disabled must not start its transition again.
    Enable(false);
    EXPECT_EQ(DrainTrace(), "");
    // Switched off and on again, it comes back in the look it should have.
    MonoObject* button = CallStatic("GuiButtonProbe", "Button", {Text("B")});
    MonoBoolean off = false, on = true;
    Call("SetActive", {button, &off});
    Call("SetActive", {button, &on});
    EXPECT_EQ(DrainTrace(), "B>Disabled:0") << "taken again at once";
    EXPECT_EQ(State(), "Disabled 3");
    Enable(true);
    EXPECT_EQ(DrainTrace(), "B>Normal:2");
    EXPECT_EQ(State(), "Normal 0");
    Finger(2, kTouchBegan, 160, 240);
    Frame();
    Finger(2, kTouchEnded, 160, 240);
    EXPECT_EQ(Step(), "B>Normal:1 B:changed B:clicked | Normal 0");
    // The single sound comes from the press just made, so the touch on the disabled button was
    // silent as well.
    EXPECT_EQ(Sounds("click"), 1u);
}

TEST_F(GuiButtonTest, ALayerHidesInTheLooksItLacksAndShowsItsOwnInTheOthers)
{
    NewManager(gui_test::kTouchOnly);
    NewButton();
    // The capture has to be open before AddLayer, or the message about the missing layer would be
    // lost.
    ScriptLogCapture log;
    CallStatic("GuiButtonProbe", "AddLayer", {Text("B")});
    Frame();
    EXPECT_EQ(log.Count("has no layer at 1"), 1) << "the missing layer is named once and left out";
    const struct
    {
        int look;
        const char* layer;
    } steps[] = {{0, "shown normal"}, {1, "hidden"}, {2, "shown ACTIVE"}, {3, "hidden"}, {0, "shown normal"}};
    // The last row returns to Normal from a look in which the layer was hidden, so being hidden
    // must not be permanent.
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.look);
        SetLook(step.look, false);
        EXPECT_EQ(Buttons("Layer", {Text("B")}), step.layer);
    }
    EXPECT_EQ(log.Count("Exception"), 0);
}

TEST_F(GuiButtonTest, TheTransitionPlayedIsChosenByTheLookLeft)
{
    // Rows: the look entered, -1 to 4; columns: the look left, -1 to 4.
    EXPECT_EQ(Buttons("TransitionTable"), "-1: 0 0 0 0 0 0\n"
                                          "0: 0 0 0 1 2 0\n"
                                          "1: 0 0 0 1 0 0\n"
                                          "2: 0 0 1 0 0 0\n"
                                          "3: 0 0 1 2 0 0\n"
                                          "4: 0 0 0 0 0 0");
    NewButton();
    // Each number in the table above is an index into the list of the look entered. Entering
    // Normal from Disabled gives 2, "From Disabled"; entering Over from Disabled has no entry of
    // its own and falls back to 0, "From Normal".
    EXPECT_EQ(Buttons("Lists", {Text("B")}), "-1:null 0:From Over,From Active,From Disabled 1:From Normal,From Active "
                                             "2:From Normal,From Over 3:From Normal,From Over,From Active 4:null");
}

TEST_F(GuiButtonTest, ACopyTakesTheStateInvocationSoundsAndSettingsEachUnderItsFlag)
{
    NewManager(gui_test::kTouchOnly);
    // One flag per row, then all together. Whatever a flag does not name must keep the target's
    // own value, so each row checks all four parts.
    const struct
    {
        int flags;
        const char* expected;
    } rows[] = {
        {0x10, "state Active, invoke Clicked CLICK 0, hover kept, repeat False"},
        {0x40, "state Normal, invoke Other UP 2, hover kept, repeat False"},
        {0x02, "state Normal, invoke Clicked CLICK 0, hover none, repeat False"},
        {0x80, "state Normal, invoke Clicked CLICK 0, hover kept, repeat True"},
        {0xFFFF, "state Active, invoke Other UP 2, hover none, repeat True"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.flags);
        NewButton("From", 60, 100);
        NewButton("To", 260, 100);
        Frame();
        // Arguments are passed as void*, which cannot point at the const row, so the value is
        // copied into a local.
        int flags = row.flags;
        EXPECT_EQ(Buttons("CopySteps", {&flags}), row.expected);
        for (const char* name : {"From", "To"})
            CallStatic("GuiButtonProbe", "DestroyObject", {Text(name)});
        // The pair is destroyed and its trace thrown away, so the next row starts with two fresh
        // buttons under the same names.
        DrainTrace();
    }
}

TEST_F(GuiButtonTest, ALookOrALabelOutOfRangeIsOneErrorAndChangesNothing)
{
    NewButton();
    Frame();
    ScriptLogCapture log;
    int look = 7;
    CallStatic("GuiButtonProbe", "SetStateLabel", {Text("B"), &look, Text("X")});
    // These are the nearest values on either side of the valid looks 0 to 3.
    SetLook(-1, false);
    SetLook(4, true);
    EXPECT_EQ(log.Count("has no state 7 to label"), 1);
    EXPECT_EQ(log.Count("has no look"), 2);
    EXPECT_EQ(State(), "Normal 0");
    EXPECT_EQ(DrainTrace(), "");
    // The bad numbers must be refused by a check, not by a script exception from an index out of
    // range.
    EXPECT_EQ(log.Count("Exception"), 0);
}
