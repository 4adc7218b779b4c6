// The GUI kit's progress bar from script code (KitScripts/GuiProgressProbe.cs):
// bars of 4 x 1 units before the main camera, what each of their two parts
// keeps of its width, and what they pass on to the empty part; the drawn
// bar is in SpritePixelTests.cpp.

#include <string>

#include "Tests/Support/ScriptingTestEnvironment.h"
#include "Tests/scripts/kits/GuiManagerFixture.h"

// Drives script-side progress bars through static probe calls and compares the strings they
// return. SetUp stores the camera that NewBar hands to each bar, so a test calls NewBar first,
// then Frame to let the bar start up, and then Set or another probe. Messages logged by scripts
// are counted by a ScriptLogCapture, and events are read with DrainTrace.
class GuiProgressTest : public GuiManagerTest
{
protected:
    void SetUp() override
    {
        GuiManagerTest::SetUp();
        ScriptOf("ProbeContainer");
        camera = NewCamera("Main");
    }
    void NewBar(const char* name, bool managed = false)
    {
        float x = 160, y = 240;
        // Arguments are passed by address, so the flag needs the runtime's own boolean type rather
        // than a C++ bool.
        MonoBoolean flag = managed;
        CallStatic("GuiProgressProbe", "NewBar", {Text(name), camera, &x, &y, &flag});
    }
    // Returns "value: filled | empty" with the value as the bar kept it; 0.25 on a bar 4 wide
    // gives "0.25: 1 | 3".
    static std::string Set(float value, const char* name = "Bar")
    {
        return Probe("GuiProgressProbe", "Set", {Text(name), &value});
    }

    MonoObject* camera = nullptr;
};

TEST_F(GuiProgressTest, AValueIsClampedAndTheTwoPartsAlwaysCoverTheBar)
{
    NewBar("Bar");
    EXPECT_EQ(Set(0.5f), "0.5: 2 | none") << "before start-up only the bar is cropped";
    EXPECT_EQ(Probe("GuiProgressProbe", "EmptyBarName", {Text("Bar")}), "none");
    // The empty part exists only after this frame, as a child of the bar.
    Frame();
    EXPECT_EQ(Probe("GuiProgressProbe", "EmptyBarName", {Text("Bar")}), "Bar empty bar under Bar");
    // Out-of-range values come back clamped: 1.5 reads as 1 with widths 4 and 0, -0.2 as 0 with 0
    // and 4.
    const struct
    {
        float value;
        const char* expected;
    } rows[] = {
        {0.25f, "0.25: 1 | 3"}, {1.5f, "1: 4 | 0"}, {-0.2f, "0: 0 | 4"}, {1.0f, "1: 4 | 0"}, {0.0f, "0: 0 | 4"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(Set(row.value), row.expected);
    }
    ScriptLogCapture log;
    // NaN is reported once and leaves the bar at 0.
    EXPECT_EQ(Set(std::nanf("")), "0: 0 | 4");
    EXPECT_EQ(log.Count("ignores the value NaN"), 1);
}

TEST_F(GuiProgressTest, AManagedBarWithoutAManagerSaysSoAndItsEmptyBarStillShowsValues)
{
    // Captures from before the bar is made, so that messages from its creation and start-up count
    // too.
    ScriptLogCapture log;
    NewBar("Bar", true);
    Frame();
    EXPECT_EQ(log.Count("is managed but has no sprite manager"), 1);
    EXPECT_EQ(Set(0.25f), "0.25: no mesh | 3");
    EXPECT_EQ(log.Count("Exception"), 0);
}

TEST_F(GuiProgressTest, TheEmptyBarFollowsClippingHidingColourAndContainer)
{
    NewBar("Bar");
    Frame();
    MonoBoolean ignore = true, clip = false;
    EXPECT_EQ(Probe("GuiProgressProbe", "Clip", {Text("Bar"), &clip}), "True True, unclipped False False");
    EXPECT_EQ(Probe("GuiProgressProbe", "Clip", {Text("Bar"), &ignore}), "False False, unclipped False False");
    CallStatic("GuiSliderProbe", "NewContainer", {Text("C")});
    CallStatic("GuiProgressProbe", "SetContainer", {Text("Bar"), Text("C")});
    // Only the bar was given the container, yet the trace shows its empty part joining C.
    EXPECT_EQ(DrainTrace(), "C+Bar empty bar");
    EXPECT_EQ(Probe("GuiProgressProbe", "HideAndColour", {Text("Bar")}), "True 0.25");
}

TEST_F(GuiProgressTest, PointerEventsReachNeitherTheBarsHandlersNorItsContainer)
{
    NewManager(gui_test::kTouchOnly);
    NewBar("Bar");
    Frame();
    CallStatic("GuiSliderProbe", "NewContainer", {Text("C")});
    CallStatic("GuiProgressProbe", "SetContainer", {Text("Bar"), Text("C")});
    // Discards the trace of joining the container, which would otherwise show up in the check
    // after the press.
    DrainTrace();
    CallStatic("GuiProgressProbe", "Press", {Text("Bar")});
    EXPECT_EQ(DrainTrace(), "");
    EXPECT_EQ(Set(0.5f), "0.5: 2 | 2") << "and change nothing";
}
