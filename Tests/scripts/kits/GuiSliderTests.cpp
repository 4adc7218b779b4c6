// The GUI kit's value slider and its knob from script code
// (KitScripts/GuiSliderProbe.cs): sliders anchored at their middle, whose
// changes trace "S:changed" (change handlers) and "S:clicked" (by name), and
// whose pointer handlers trace "S:ptr ACTION". A finger in the shell's touch
// slots drags the knob.

#include <limits>
#include <string>

#include "Tests/Support/ScriptingTestEnvironment.h"
#include "Tests/scripts/kits/GuiManagerFixture.h"

// The tests work a slider through static methods of GuiSliderProbe that find it by name, "S"
// unless a test passes another. The expected knob positions follow one sum, -width / 2 + inset +
// value * (width - 2 * inset): with width 6, inset 0.5 and value 0.25 that is -2.5 + 1.25 = -1.25.
// While the value lies in 0 to 1, the filled and the empty bar meet at that same point.
class GuiSliderTest : public GuiManagerTest
{
protected:
    void SetUp() override
    {
        GuiManagerTest::SetUp();
        for (const char* script : {"ProbeClickTarget", "ProbeContainer"})
            ScriptOf(script);
        // Made before any slider, because NewSlider passes it along as the slider's camera.
        camera = NewCamera("Main");
    }
    static std::string Sliders(const char* method, std::vector<void*> arguments = {})
    {
        return Probe("GuiSliderProbe", method, std::move(arguments));
    }
    void NewSlider(const char* name, float width, float inset, float defaultValue = 0, float x = 160, float y = 240)
    {
        // Mono takes value types by address and references as object pointers, so the floats go in
        // as addresses of the parameters and the name and camera as they are.
        CallStatic("GuiSliderProbe", "NewSlider", {Text(name), camera, &x, &y, &width, &inset, &defaultValue});
    }
    static std::string Facts(const char* name = "S") { return Sliders("Facts", {Text(name)}); }
    static void SetValue(float value, const char* name = "S")
    {
        CallStatic("GuiSliderProbe", "SetValue", {Text(name), &value});
    }
    static void SetQuietly(float value, const char* name = "S")
    {
        CallStatic("GuiSliderProbe", "SetQuietly", {Text(name), &value});
    }

    MonoObject* camera = nullptr;
};

// Values ---------------------------------------------------------------------------------

TEST_F(GuiSliderTest, AValueIsClampedHeardOnceAndTheSameValueIsSilent)
{
    NewSlider("S", 6, 0.5, 0.25);
    // The default is 0.25, yet 0.5 is set before the first frame. It is stored while there is no
    // knob, and the start then puts the default over it, so the facts after the frame read 0.25.
    SetValue(0.5);
    EXPECT_EQ(Facts(), "value 0.5 filled -3..3 empty none") << "before the start only stored";
    EXPECT_EQ(Frame(), "S:changed S:clicked") << "the start tells of its value once";
    EXPECT_EQ(Facts(), "value 0.25 knob -1.25 at 0.25 filled -3..-1.25 empty -1.25..3");
    const struct
    {
        const char* what;
        float value;
        bool quiet;
        const char* facts;
        const char* heard;
    } steps[] = {
        {"1.5", 1.5f, false, "value 1 knob 2.5 at 1 filled -3..2.5 empty 2.5..3", "S:changed S:clicked"},
        {"1 again", 1.0f, false, "value 1 knob 2.5 at 1 filled -3..2.5 empty 2.5..3", ""},
        {"-0.2", -0.2f, false, "value 0 knob -2.5 at 0 filled -3..-2.5 empty -2.5..3", "S:changed S:clicked"},
        {"quietly 2", 2.0f, true, "value 1 knob 2.5 at 1 filled -3..2.5 empty 2.5..3", ""},
        {"quietly 0.5", 0.5f, true, "value 0.5 knob 0 at 0.5 filled -3..0 empty 0..3", ""},
    };
    // The rows share one slider, so their order matters: 1.5 is cut to 1, which is why the 1 after
    // it changes nothing and stays silent. The quiet setter clamps as well, 2 to 1, but no handler
    // hears of it.
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        if (step.quiet)
            SetQuietly(step.value);
        else
            SetValue(step.value);
        EXPECT_EQ(Facts(), step.facts);
        EXPECT_EQ(Frame(), step.heard);
    }
}

TEST_F(GuiSliderTest, NaNIsIgnoredWithAWarningByBothSetters)
{
    NewSlider("S", 6, 0.5, 0.5);
    Frame();
    ScriptLogCapture log;
    SetValue(std::numeric_limits<float>::quiet_NaN());
    SetQuietly(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Facts(), "value 0.5 knob 0 at 0.5 filled -3..0 empty 0..3");
    EXPECT_EQ(Frame(), "");
    // One warning for each of the two calls. The value, the knob and the bars stay where the
    // default of 0.5 put them.
    EXPECT_EQ(log.Count("ignores the value NaN"), 2);
    EXPECT_EQ(log.Count("Exception"), 0);
}

TEST_F(GuiSliderTest, AnInsetKnobTruncatesTheBarsAtItsCentre)
{
    // An inset of 10 on a bar 100 wide: the split at 0.1 of the width at
    // value 0, at 0.9 at value 1.
    NewSlider("S", 100, 10);
    Frame();
    // The lowest knob centre is -50 + 10 = -40 and the travel 100 - 2 * 10 = 80, so value 1 lands
    // at 40 and 0.5 at 0. The outer ends of the bars stay at -50 and 50.
    EXPECT_EQ(Facts(), "value 0 knob -40 at 0 filled -50..-40 empty -40..50");
    SetValue(1);
    EXPECT_EQ(Facts(), "value 1 knob 40 at 1 filled -50..40 empty 40..50");
    SetValue(0.5);
    EXPECT_EQ(Facts(), "value 0.5 knob 0 at 0.5 filled -50..0 empty 0..50");
}

TEST_F(GuiSliderTest, KnobMovedStoresThePositionUnclampedAndTellsOfIt)
{
    NewSlider("S", 6, 0.5);
    Frame();
    float position = 1.5f;
    // Unlike SetValue, this path does not cut 1.5 to 1. The knob goes to -2.5 + 1.5 * 5 = 5, past
    // the bar's end at 3, while the filled bar stops at its full length and the empty one shrinks
    // to nothing.
    CallStatic("GuiSliderProbe", "KnobMoved", {Text("S"), &position});
    // The truncation setters keep at most the whole bar; the knob is placed
    // at the value, as the bar's every resize places it.
    EXPECT_EQ(Facts(), "value 1.5 knob 5 at 1.5 filled -3..3 empty 3..3");
    EXPECT_EQ(Frame(), "S:changed S:clicked");
}

TEST_F(GuiSliderTest, TheKnobStartsWhereTheAnchorSays)
{
    NewSlider("S", 6, 0.5);
    // The x values are one inset of 0.5 in from a left edge at 0, -2 and -4 for the left, centre
    // and right anchors. The upper, middle and lower rows change only y, and FrameOffset comes out
    // as MiddleCenter does.
    EXPECT_EQ(Sliders("KnobStarts", {Text("S")}), "UpperLeft 0.5 -1 0\n"
                                                   "UpperCenter -1.5 -1 0\n"
                                                   "UpperRight -3.5 -1 0\n"
                                                   "MiddleLeft 0.5 0 0\n"
                                                   "MiddleCenter -1.5 0 0\n"
                                                   "MiddleRight -3.5 0 0\n"
                                                   "LowerLeft 0.5 1 0\n"
                                                   "LowerCenter -1.5 1 0\n"
                                                   "LowerRight -3.5 1 0\n"
                                                   "FrameOffset -1.5 0 0");
}

// The knob --------------------------------------------------------------------------------

TEST_F(GuiSliderTest, TheSliderMakesItsKnobOfItsLooksTransitionsAndLayers)
{
    NewSlider("S", 6, 0.5);
    // The looks and the layer go in before the first frame, because the knob is made at the start
    // and takes them from the slider then.
    CallStatic("GuiSliderProbe", "GiveLooksAndLayer", {Text("S")});
    Frame();
    EXPECT_EQ(Sliders("KnobSetUp", {Text("S")}),
              "S knob under S, box 2 0.75 0.001, looks Knob normal,Knob over,Knob active,Disabled, "
              "lists From Over,From Active,From Disabled From Normal,From Active From Normal,From Over "
              "From Normal,From Over,From Active, layers Knob layer under S knob");
}

// A bar 6 units wide (about 250 pixels) at the screen's centre, its knob
// 1 unit wide with an inset of 0.5: the knob travels 5 units, from pixel 56
// to 264, about 41.6 pixels a unit.
TEST_F(GuiSliderTest, ADraggedKnobStopsAtTheEndAndFollowsAgainWithinHalfAKnob)
{
    NewManager(gui_test::kTouchOnly);
    NewSlider("S", 6, 0.5);
    CallStatic("GuiSliderProbe", "ListenToPointers", {Text("S")});
    Frame();
    // The press is on the knob's centre at value 0. The knob then moves by the finger's distance
    // from here: 104 pixels to x 160 are about 2.502 units, hence 0.002 and not exactly 0.
    Finger(1, kTouchBegan, 56, 240);
    EXPECT_EQ(Frame(), "S:ptr DOWN");
    const struct
    {
        float x;
        const char* facts;
    } moves[] = {
        {160, "value 0.5 knob 0.002 at 0.5 filled -3..0.002 empty 0.002..3"},
        {300, "value 1 knob 2.5 at 1 filled -3..2.5 empty 2.5..3"},
        // Still more than half a knob past the end.
        {290, "value 1 knob 2.5 at 1 filled -3..2.5 empty 2.5..3"},
        // Back within it: the knob follows the rest of the way.
        {274, "value 0.948 knob 2.242 at 0.948 filled -3..2.242 empty 2.242..3"},
        {-100, "value 0 knob -2.5 at 0 filled -3..-2.5 empty -2.5..3"},
    };
    // A drag is heard at each move, even the one to 290 that leaves the value at 1, where SetValue
    // would stay silent. At 274 the finger is at about 2.742, 0.258 back from the limit of half a
    // knob past the end, 3; the knob goes back as far, to 2.242, and the value is (2.242 + 2.5) /
    // 5 = 0.948.
    for (const auto& move : moves)
    {
        SCOPED_TRACE(move.x);
        Finger(1, kTouchMoved, move.x, 240);
        EXPECT_EQ(Frame(), "S:ptr DRAG_MOVE S:changed S:clicked");
        EXPECT_EQ(Facts(), move.facts);
    }
    // The knob stopped at -2.5 while the finger went on to x -100, so the release is off the knob
    // and counts as no click.
    Finger(1, kTouchEnded, -100, 240);
    EXPECT_EQ(Frame(), "S:ptr UP_OUTSIDE");
    // A tap on the knob reaches the pointer handlers; the change handlers
    // hear nothing, since nothing moved.
    Finger(2, kTouchBegan, 56, 240);
    Frame();
    Finger(2, kTouchEnded, 56, 240);
    EXPECT_EQ(Frame(), "S:ptr CLICK");
}

TEST_F(GuiSliderTest, ARayThatMissesTheKnobsPlaneMovesNothing)
{
    NewSlider("S", 6, 0.5);
    Frame();
    // Moves that miss the plane leave the drag's start in force, so the move to 160 still counts
    // from pixel 56.
    EXPECT_EQ(Sliders("KnobSteps", {Text("S"), camera,
                                    Text("DOWN 56 240; DRAG_MOVE parallel; DRAG_MOVE away; DRAG_MOVE 160 240; "
                                         "DOWN away; DRAG_MOVE 56 240; DRAG_MOVE 160 240")}),
              "DOWN 56 240: knob -2.5 value 0\n"
              "DRAG_MOVE parallel: knob -2.5 value 0\n"
              "DRAG_MOVE away: knob -2.5 value 0\n"
              "DRAG_MOVE 160 240: knob 0.002 value 0.5\n"
              // A press off the plane: the first sample on it is where the drag starts.
              "DOWN away: knob 0.002 value 0.5\n"
              "DRAG_MOVE 56 240: knob 0.002 value 0.5\n"
              "DRAG_MOVE 160 240: knob 2.5 value 1");
    // The trace is read without a frame, so only the change handlers are in it. Of the seven steps
    // just the two moves to 160 changed the value.
    EXPECT_EQ(DrainTrace(), "S:changed S:changed");
}

TEST_F(GuiSliderTest, ABarOfNoWidthOrAKnobOfNoTravelGivesPositionZeroWithAWarning)
{
    // The capture has to exist before the frame, since the warnings counted first come from making
    // and starting the sliders.
    ScriptLogCapture log;
    NewSlider("Flat", 0, 0);
    NewSlider("Tight", 2, 1, 0, 160, 100);
    Frame();
    EXPECT_EQ(log.Count("\"Flat\" has no width"), 1);
    // Both sliders have no travel: 0 - 2 * 0 for "Flat" and 2 - 2 * 1 for "Tight".
    EXPECT_EQ(log.Count("leaves its knob a travel of 0"), 2);
    SetValue(0.5, "Flat");
    SetValue(0.5, "Tight");
    // The value is kept as 0.5 although the position is 0. For "Tight" the bars meet one inset in
    // from the left end, at -1 + 1 = 0.
    EXPECT_EQ(Facts("Flat"), "value 0.5 knob 0 at 0 filled 0..0 empty 0..0");
    EXPECT_EQ(Facts("Tight"), "value 0.5 knob 0 at 0 filled -1..0 empty 0..1");
    EXPECT_EQ(log.Count("Exception"), 0);
}

TEST_F(GuiSliderTest, ItsContainerTakesTheKnobAndTheEmptyBarToo)
{
    NewSlider("S", 6, 0.5);
    CallStatic("GuiSliderProbe", "NewContainer", {Text("C")});
    CallStatic("GuiSliderProbe", "NewContainer", {Text("D")});
    CallStatic("GuiSliderProbe", "SetContainer", {Text("S"), Text("C")});
    EXPECT_EQ(DrainTrace(), "") << "nothing made yet";
    EXPECT_EQ(Frame(), "C+S knob C+S empty bar S:changed S:clicked");
    CallStatic("GuiSliderProbe", "SetContainer", {Text("S"), Text("D")});
    // The old container lets go of both parts before the new one takes them. An empty name, as in
    // the next call, ends with the parts in no container.
    EXPECT_EQ(DrainTrace(), "C-S empty bar C-S knob D+S empty bar D+S knob");
    CallStatic("GuiSliderProbe", "SetContainer", {Text("S"), Text("")});
    EXPECT_EQ(DrainTrace(), "D-S empty bar D-S knob");
}

TEST_F(GuiSliderTest, AKnobCopiesItsStartAndSliderAsStateAndItsTravelAsASetting)
{
    NewSlider("From", 6, 0.5, 0, 160, 300);
    NewSlider("To", 4, 0.5, 0, 160, 100);
    Frame();
    int flags = 0x80;
    // "To" is 4 wide, so its own start is -2 + 0.5 = -1.5 and its own travel would be 4 - 1 = 3.
    // The 7 is therefore copied, while the start and the slider are not.
    EXPECT_EQ(Sliders("KnobCopy", {&flags}), "start -1.5 travel 7 slider To");
    flags = 0x10;
    EXPECT_EQ(Sliders("KnobCopy", {&flags}), "start -9 travel 7 slider From");
}

TEST_F(GuiSliderTest, ACopiedSliderKeepsItsKnobReportingToItself)
{
    NewSlider("From", 6, 0.25, 0, 160, 300);
    NewSlider("To", 4, 0.5, 0, 160, 100);
    Frame();
    // The numbers are taken over, but not the slider the knob reports to; copying the knob itself
    // with 0x10, as in the test above, does change that.
    EXPECT_EQ(Sliders("SliderCopy"), "default 0.7 inset 0.25 value 0.4, knob reports to To");
}
