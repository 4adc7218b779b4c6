// The GUI kit's scrolling list and its items from script code
// (KitScripts/GuiListProbe.cs): one list at a time at the screen's centre,
// 10 units before the camera, its items "I0", "I1", ... list items anchored
// at their middle. Clicks by name trace "L:clicked", the list's change
// handlers "L:changed", the item-snapped handlers "snapped I<n>". Drags are
// pointer records whose rays cross the list's plane a given distance apart
// in the list's own units, or fingers in the shell's touch slots; the
// frame clock is the host's, which real time follows.

#include <limits>
#include <string>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"
#include "Tests/scripts/kits/BitmapFontFixture.h"
#include "Tests/scripts/kits/GuiManagerFixture.h"
#include "Tests/scripts/kits/LabelFontFixture.h"

class GuiListTest : public GuiManagerTest
{
protected:
    void SetUp() override
    {
        GuiManagerTest::SetUp();
        for (const char* script : {"ProbeListEntry", "ProbeListButton", "ProbeClickTarget"})
            ScriptOf(script);
        camera = NewCamera("Main");
    }
    void TearDown() override
    {
        SetTimeScale(1);
        GuiManagerTest::TearDown();
    }
    static std::string Lists(const char* method, std::vector<void*> arguments = {})
    {
        return Probe("GuiListProbe", method, std::move(arguments));
    }
    static void Do(const char* method, std::vector<void*> arguments = {})
    {
        CallStatic("GuiListProbe", method, std::move(arguments));
    }
    void NewList(const char* settings) { CallStatic("GuiListProbe", "NewList", {camera, Text(settings)}); }
    static void AddItems(int count, float width, float height, const char* kind = "entry")
    {
        CallStatic("GuiListProbe", "AddItems", {&count, &width, &height, Text(kind)});
    }
    static std::string Layout() { return Lists("Layout"); }
    static std::string Shown() { return Lists("Shown"); }
    static std::string Motion() { return Lists("Motion"); }
    static std::string Blocks() { return Lists("Blocks"); }
    static void Drag(float dx, float dy) { Do("Drag", {&dx, &dy}); }
    static void SetPosition(float p) { Do("SetPosition", {&p}); }
    static void Coast(float position, float speed) { Do("Coast", {&position, &speed}); }
    static void SetTimeScale(float scale) { Do("SetTimeScale", {&scale}); }
    static void Wheel(float amount, bool ray = false)
    {
        MonoBoolean flag = ray;
        Do("Wheel", {&amount, &flag});
    }
    static void Insert(const char* name, float width, int position, bool animate)
    {
        float height = 1;
        MonoBoolean flag = animate;
        Do("Insert", {Text(name), &width, &height, &position, &flag});
    }
    // Frames until the list's motion is over, at most the limit.
    int FramesUntilRest(int limit)
    {
        for (int frames = 1; frames <= limit; ++frames)
        {
            RunFrame(false);
            const std::string motion = Motion();
            if (motion.find("gliding") == std::string::npos && motion.find("seeking") == std::string::npos)
                return frames;
        }
        return -1;
    }

    MonoObject* camera = nullptr;
};

// Set-up and layout -----------------------------------------------------------------------

TEST_F(GuiListTest, AWindowInPixelsTakesTheWorldSizeOfThemAtTheListsDepth)
{
    // At this depth one pixel of the 480 high view (60 degrees) is 0.01 units.
    NewList("pixels window 320 480 gap 10 depth 4.1569219");
    AddItems(1, 1, 1);
    EXPECT_EQ(Lists("Window"), "window 3.2 4.8 box 3.2 4.8 0.001 rect 3.2 4.8 gap 0.1");
}

TEST_F(GuiListTest, AtStartTheListTakesItsSceneItemsAndPrefabEntriesAndAReversedListStartsAtItsEnd)
{
    ScriptLogCapture log;
    EXPECT_EQ(Lists("FromScene", {camera}),
              "Preset '', Prefab(Clone) 'x', Prefab(Clone) 'y', Prefab(Clone) '', 0 items, camera Main");
    EXPECT_EQ(log.Count("Exception"), 0);
    NewList("reversed");
    EXPECT_EQ(Motion(), "at 1 speed 0");
}

// Three items 1 wide in a window 4 wide, half a unit apart and from the ends.
TEST_F(GuiListTest, AppendedItemsGoOneGapApartAndAFullLayoutPutsThemInTheSamePlaces)
{
    const struct
    {
        const char* settings;
        const char* appended;
    } rows[] = {
        {"gap 0.5", "length 4 range 1 at 0 | I0 -1, I1 0.5, I2 2"},
        {"gap 0.5 noends", "length 4 range 0 at 0 | I0 -1.5, I1 0, I2 1.5"},
        {"gap 0.5 margin 0.25", "length 4 range 1.5 at 0 | I0 -0.75, I1 0.75, I2 2.25"},
        {"gap 0.5 reversed", "length 4 range 1 at 0 | I0 1, I1 -0.5, I2 -2"},
        {"gap 0.5 vertical window 2 4", "length 4 range 1 at 0 | I0 1, I1 -0.5, I2 -2"},
        {"gap 0.5 vertical reversed window 2 4", "length 4 range 1 at 0 | I0 -1, I1 0.5, I2 2"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.settings);
        NewList(row.settings);
        AddItems(3, 1, 1);
        EXPECT_EQ(Layout(), row.appended);
        // Relaid, the gaps are still counted between the items only, so
        // the range stays what appending gave.
        Do("Relayout");
        EXPECT_EQ(Layout(), row.appended);
    }
}

TEST_F(GuiListTest, ARightToLeftListAppendsOneGapLeftOfTheLastItem)
{
    NewList("gap 0.5 reversed");
    AddItems(1, 1, 1, "entry left");
    AddItems(1, 2, 1, "entry left");
    // I0's quad reaches from 0 to 1 from its origin, I1's from 0 to 2: I1
    // ends one gap before I0 begins.
    EXPECT_EQ(Layout(), "length 3.5 range 0.5 at 0 | I0 0.5, I1 -2");
    Do("Relayout");
    EXPECT_EQ(Layout(), "length 3.5 range 0.5 at 0 | I0 0.5, I1 -2");
}

TEST_F(GuiListTest, TheItemsThatMeetTheWindowAreShownAndTheOnesOnItsEdgesClipped)
{
    NewList("gap 0.5");
    AddItems(3, 1, 1);
    // I0 is the first shown, so it is clipped even though it is inside; I2
    // reaches past the right side.
    EXPECT_EQ(Shown(), "I0:c I1:s I2:c");
    AddItems(5, 1, 1);
    const struct
    {
        float position;
        const char* holder;
        const char* shown;
    } rows[] = {
        {0, "0 0", "I0:c I1:s I2:c I3:h I4:h I5:h I6:h I7:h"},
        {0.5, "-4.25 0", "I0:h I1:h I2:c I3:s I4:s I5:c I6:h I7:h"},
        {1, "-8.5 0", "I0:h I1:h I2:h I3:h I4:h I5:c I6:s I7:s"},
        // Dragged wholly past the end: what was shown stays shown.
        {2.5, "-21.25 0", "I0:h I1:h I2:h I3:h I4:h I5:c I6:s I7:s"},
        {0.25, "-2.125 0", "I0:h I1:c I2:s I3:s I4:c I5:h I6:h I7:h"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.position);
        Do("Place", {const_cast<float*>(&row.position)});
        EXPECT_EQ(Lists("Holder"), row.holder);
        EXPECT_EQ(Shown(), row.shown);
    }
}

TEST_F(GuiListTest, ItemsAddedWithoutLayoutAreLaidOutByTheNextFrame)
{
    NewList("gap 0.5 manual");
    AddItems(2, 1, 1);
    EXPECT_EQ(Layout(), "length 0 range 0 at 0 | I0 0, I1 0");
    Frame();
    EXPECT_EQ(Layout(), "length 2.5 range -0.5 at 0 | I0 -1, I1 0.5");
    // One into the middle: the whole list, renumbered.
    Insert("New", 1, 1, false);
    AddItems(1, 1, 1);
    Frame();
    EXPECT_EQ(Layout(), "length 5.5 range 2.5 at 0 | I0 -1, New 0.5, I1 2, I3 3.5");
}

TEST_F(GuiListTest, AnAnimatedInsertSlidesTheOthersAndHoldsTheInputUntilTheLastSlideEnds)
{
    NewManager(gui_test::kTouchOnly);
    NewList("gap 0.5 move 0.2");
    AddItems(3, 1, 1);
    Frame();
    Insert("New", 1, 0, true);
    // The new item takes its place at once; the others start from theirs.
    EXPECT_EQ(Layout(), "length 5.5 range 2.5 at 0 | New -1, I0 -1, I1 0.5, I2 2");
    EXPECT_EQ(Blocks(), "moves 3 blocks 1 blocked");
    const struct
    {
        int frames;
        const char* layout;
        const char* blocks;
    } steps[] = {
        {1, "length 5.5 range 2.5 at 0 | New -1, I0 -0.25, I1 1.25, I2 2.75", "moves 3 blocks 1 blocked"},
        // I1 reached the window's right side, so I2 left it, was switched
        // off and its slide stopped: it is put at its place all the same.
        {2, "length 5.5 range 2.5 at 0 | New -1, I0 0.4531, I1 1.9531, I2 3.5", "moves 2 blocks 1 blocked"},
        {3, "length 5.5 range 2.5 at 0 | New -1, I0 0.5, I1 2, I2 3.5", "moves 0 blocks 0 live"},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.layout);
        RunFrames(step.frames, false);
        EXPECT_EQ(Layout(), step.layout);
        EXPECT_EQ(Blocks(), step.blocks);
    }
    EXPECT_EQ(Shown(), "New:c I0:s I1:c I2:h");
}

TEST_F(GuiListTest, WithTheGamesTimeStoppedAnAnimatedInsertPlacesEveryItemAtOnceWithoutALock)
{
    NewManager(gui_test::kTouchOnly);
    NewList("gap 0.5");
    AddItems(3, 1, 1);
    Frame();
    SetTimeScale(0);
    Insert("New", 1, 0, true);
    EXPECT_EQ(Layout(), "length 5.5 range 2.5 at 0 | New -1, I0 0.5, I1 2, I2 3.5");
    EXPECT_EQ(Blocks(), "moves 0 blocks 0 live");
}

TEST_F(GuiListTest, ARangeMoveGivesBackNoBlockItNeverTook)
{
    NewManager(gui_test::kTouchOnly);
    NewList("gap 0.5 move 0.2");
    AddItems(3, 1, 1);
    Frame();
    // Someone else's block, held throughout.
    Do("Block");
    // Pulled far past the end, the list grows by one item at the end: the
    // position that keeps the content in view is still past 1, and eases
    // there.
    SetPosition(3);
    Insert("New", 1, 3, true);
    EXPECT_EQ(Motion(), "at 1.2 speed 0");
    EXPECT_EQ(Blocks(), "moves 1 blocks 1 blocked");
    RunFrames(8, false);
    EXPECT_EQ(Motion(), "at 1 speed 0");
    EXPECT_EQ(Blocks(), "moves 0 blocks 1 blocked");
}

// Motion -----------------------------------------------------------------------------------

// Four items 1 high, half a unit apart and from the ends, in a window 4
// high: the content reaches 2.5 past the window, and a drag is held back
// to nothing over 0.8 of position past an end.
TEST_F(GuiListTest, ADragOfAQuarterOfTheRangeMovesAQuarterAndIsHeldBackPastTheEnd)
{
    const struct
    {
        const char* settings;
        float dx, dy;
    } rows[] = {
        {"vertical window 2 4 gap 0.5", 0, 0.625f},
        // Reversed, the finger goes the other way, and is held back past
        // the same end.
        {"vertical reversed window 2 4 gap 0.5", 0, -0.625f},
        {"window 4 2 gap 0.5", -0.625f, 0},
        {"reversed window 4 2 gap 0.5", 0.625f, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.settings);
        NewList(row.settings);
        AddItems(4, 1, 1);
        std::string positions;
        for (int i = 0; i < 6; ++i)
        {
            Drag(row.dx, row.dy);
            positions += (positions.empty() ? "" : " ") + Lists("At");
        }
        EXPECT_EQ(positions, "0.25 0.5 0.75 1 1.1719 1.29");
        EXPECT_EQ(Motion(), "at 1.29 speed 0.1182 held gliding");
        // A whole room past the end, the finger moves nothing.
        SetPosition(1.8f);
        Drag(row.dx, row.dy);
        EXPECT_EQ(Lists("At"), "1.8");
        // Nor does a record without movement, or rays that miss the plane.
        SetPosition(0.5f);
        Do("Hold");
        for (bool parallel : {true, false})
        {
            MonoBoolean flag = parallel;
            Do("DragMissing", {&flag});
        }
        EXPECT_EQ(Motion(), "at 0.5 speed 0 held");
    }
}

TEST_F(GuiListTest, AWheelStepStaysWithinTheEndsAndStopsTheMotion)
{
    NewList("vertical window 2 4 gap 0.5");
    AddItems(4, 1, 1);
    const struct
    {
        const char* what;
        float amount;
        bool ray;
        const char* motion;
    } steps[] = {
        {"up at the start", 1, false, "at 0 speed 0"},
        // 100 units a wheel step: a hundredth is 1 unit of the 2.5.
        {"a hundredth down", -0.01f, false, "at 0.4 speed 0"},
        {"the ray pointer's", -0.01f, true, "at 0.4 speed 0"},
        {"far down", -1, false, "at 1 speed 0"},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        Wheel(step.amount, step.ray);
        EXPECT_EQ(Motion(), step.motion);
    }
    Coast(0.5f, 0.01f);
    Wheel(0.01f);
    EXPECT_EQ(Motion(), "at 0.1 speed 0");
}

TEST_F(GuiListTest, AScrollBarShowsThePositionWithinTheEndsAndMovesTheContentWithoutTheListsHandlers)
{
    NewList("vertical window 2 4 gap 0.5 bar");
    AddItems(4, 1, 1);
    EXPECT_EQ(Frame(), "Bar:changed Bar:clicked") << "the bar's start tells of its value";
    SetPosition(1.5f);
    EXPECT_EQ(Motion(), "at 1.5 speed 0");
    EXPECT_EQ(Lists("Holder"), "0 3.75");
    EXPECT_EQ(Lists("Bar"), "bar 1");
    EXPECT_EQ(Frame(), "") << "a position placed tells nobody";
    float value = 0.2f;
    Do("MoveBar", {&value});
    EXPECT_EQ(Motion(), "at 0.2 speed 0");
    EXPECT_EQ(Frame(), "Bar:changed Bar:clicked");
}

TEST_F(GuiListTest, TheReleasedSpeedIsTheDragOfTheLastSampleAndTheGlideLosesFourPercentAFrame)
{
    const struct
    {
        const char* what;
        float first, last;
        const char* released;
    } rows[] = {
        // 0.04 s frames, sampled every 0.06 s: three frames of the last
        // movement hold at least one sample.
        {"fast then slow", 0.05f, 0.01f, "at 0.212 speed 0.004 gliding"},
        {"slow then fast", 0.01f, 0.05f, "at 0.1 speed 0.02 gliding"},
        {"fast then held", 0.05f, 0, "at 0.2 speed 0 gliding"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        NewList("vertical window 2 4 gap 0.5 keep");
        AddItems(4, 1, 1);
        Frame();
        for (int i = 0; i < 13; ++i)
        {
            const float dy = i < 10 ? row.first : row.last;
            if (dy == 0)
                Do("Hold");
            else
                Drag(0, dy);
            RunFrame(false);
        }
        Do("Release");
        EXPECT_EQ(Motion(), row.released);
    }
    // The last row's content stops at once; the first's coasts on.
    NewList("vertical window 2 4 gap 0.5 keep");
    AddItems(4, 1, 1);
    Coast(0.2f, 0.004f);
    RunFrame(false);
    EXPECT_EQ(Motion(), "at 0.2038 speed 0.0038 gliding");
    RunFrame(false);
    EXPECT_EQ(Motion(), "at 0.2075 speed 0.0037 gliding");
    // 0.004 falls below the stop speed of 0.0001 in the 91st frame.
    EXPECT_EQ(FramesUntilRest(200), 89);
    EXPECT_EQ(Motion(), "at 0.2936 speed 0");
}

TEST_F(GuiListTest, PastAnEndTheContentSpringsBackByTheFrameTimeOverASixthOfASecond)
{
    const struct
    {
        const char* what;
        float position, speed;
        double frameTime;
        const char* afterOne;
        const char* afterTwo;
    } rows[] = {
        // 0.04 / 0.166 of the overscroll a frame.
        {"at rest past the end", 1.2f, 0, 0.04, "at 1.1518 speed 0 gliding", "at 1.1152 speed 0 gliding"},
        {"past the start", -0.2f, 0, 0.04, "at -0.1518 speed 0 gliding", "at -0.1152 speed 0 gliding"},
        // The speed fades the further out it is: by 0.19 of it here.
        {"coasting on", 1.2f, 0.01f, 0.04, "at 1.1596 speed 0.0078 gliding", "at 1.1275 speed 0.0063 gliding"},
        // A frame longer than the spring's time takes back the whole
        // overscroll, no more.
        {"after a long frame", 1.2f, 0, 0.5, "at 1 speed 0", "at 1 speed 0"},
        {"resting a hair below the start", -0.00005f, 0, 0.04, "at 0 speed 0", "at 0 speed 0"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        NewList("vertical window 2 4 gap 0.5");
        AddItems(4, 1, 1);
        Frame();
        SetFrameTime(row.frameTime);
        Coast(row.position, row.speed);
        RunFrame(false);
        EXPECT_EQ(Motion(), row.afterOne);
        RunFrame(false);
        EXPECT_EQ(Motion(), row.afterTwo);
        SetFrameTime(kFrameTime);
    }
    // The overscroll of 0.2 is within 0.001 of the end after 20 frames.
    Coast(1.2f, 0);
    EXPECT_EQ(FramesUntilRest(100), 20);
    EXPECT_EQ(Motion(), "at 1.0008 speed 0");
}

TEST_F(GuiListTest, AtTimeScaleZeroTheListStillGlidesAndSeeksOnRealTime)
{
    NewList("vertical window 2 4 gap 0.5");
    AddItems(4, 1, 1);
    Frame();
    SetTimeScale(0);
    Coast(1.2f, 0);
    RunFrame(false);
    EXPECT_EQ(Motion(), "at 1.1518 speed 0 gliding");
    int index = 1;
    float seconds = 0.2f;
    Do("SeekItem", {&index, &seconds});
    EXPECT_EQ(Lists("Seek"), "to 0.2 in 0.2s");
    EXPECT_EQ(DrainTrace(), "snapped I1");
    EXPECT_EQ(FramesUntilRest(20), 5);
    EXPECT_EQ(Motion(), "at 0.2 speed 0");
}

// Items at 1, -0.5, -2 and -3.5 of a range of 2.5: a scroll to them ends
// at 0, 0.2, 0.8 and 1 (1.4, as far as the range goes).
TEST_F(GuiListTest, SnappingGoesToTheItemNearestWhereTheGlideWouldRestAndPastEitherEndToTheEndItem)
{
    const struct
    {
        const char* settings;
        float position, speed, friction;
        const char* seek;
        const char* snapped;
        const char* rest;
    } rows[] = {
        {"vertical window 2 4 gap 0.5", 0.4f, 0, 0.04f, "to 0.2 in 1s", "snapped I1", "at 0.2 speed 0"},
        // The glide would rest at 0.625, over 1.13 s.
        {"vertical window 2 4 gap 0.5", 0.6f, 0.001f, 0.04f, "to 0.8 in 1.1281s", "snapped I2", "at 0.8 speed 0"},
        // Coasting on past either end, also reversed.
        {"vertical window 2 4 gap 0.5", 0.9f, 0.01f, 0.04f, "to 1 in 2.2562s", "snapped I3", "at 1 speed 0"},
        {"vertical window 2 4 gap 0.5", 0.1f, -0.01f, 0.04f, "to 0 in 2.2562s", "snapped I0", "at 0 speed 0"},
        {"vertical reversed window 2 4 gap 0.5", 0.9f, 0.01f, 0.04f, "to 1 in 2.2562s", "snapped I3", "at 1 speed 0"},
        {"vertical reversed window 2 4 gap 0.5", 0.1f, -0.01f, 0.04f, "to 0 in 2.2562s", "snapped I0", "at 0 speed 0"},
        // Without friction a glide never ends: the shortest snap.
        {"vertical window 2 4 gap 0.5", 0.5f, 0.00005f, 0, "to 1 in 1s", "snapped I3", "at 1 speed 0"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.settings) + " at " + std::to_string(row.position));
        NewList(row.settings);
        AddItems(4, 1, 1);
        Frame();
        float friction = row.friction;
        Do("SetFriction", {&friction});
        Coast(row.position, row.speed);
        Do("Snap");
        EXPECT_EQ(Lists("Seek"), row.seek);
        EXPECT_EQ(DrainTrace(), row.snapped);
        EXPECT_GT(FramesUntilRest(100), 0);
        EXPECT_EQ(Motion(), row.rest);
    }
}

TEST_F(GuiListTest, ADragReleasedSnapsButATapThatMovedNothingDoesNot)
{
    NewList("vertical window 2 4 gap 0.5 snap");
    AddItems(4, 1, 1);
    Frame();
    // Dragged to 0.3 and held still there: it rests where it is, nearest
    // to I1.
    Drag(0, 0.75f);
    for (int i = 0; i < 3; ++i)
    {
        Do("Hold");
        RunFrame(false);
    }
    Do("Release");
    EXPECT_EQ(DrainTrace(), "snapped I1");
    EXPECT_GT(FramesUntilRest(100), 0);
    EXPECT_EQ(Motion(), "at 0.2 speed 0");
    // Flicked: it would coast past the end.
    Drag(0, 0.25f);
    Do("Release");
    EXPECT_EQ(DrainTrace(), "snapped I3");
    EXPECT_GT(FramesUntilRest(200), 0);
    EXPECT_EQ(Motion(), "at 1 speed 0");
    Do("Hold");
    Do("Release");
    EXPECT_EQ(DrainTrace(), "");
    EXPECT_EQ(Motion(), "at 1 speed 0");
}

// Selection and removal --------------------------------------------------------------------

TEST_F(GuiListTest, TheSelectionTellsTheHandlersOfEveryChangeButAClearingByTheProperty)
{
    NewList("gap 0.5 keep");
    AddItems(4, 1, 1);
    Frame();
    EXPECT_EQ(Lists("Selections", {Text("select 1; select 1; index 2; remove 2; select none; index 1; index -1; "
                                         "index -1; tap 0")}),
              "select 1: selected I1 L:changed | I0 Normal I1 Active* I2 Normal I3 Normal\n"
              "select 1: selected I1 | I0 Normal I1 Active* I2 Normal I3 Normal\n"
              "index 2: selected I2 L:changed | I0 Normal I1 Normal I2 Active* I3 Normal\n"
              // The selected item removed: no handler hears of it.
              "remove 2: selected none | I0 Normal I1 Normal I3 Normal\n"
              "select none: selected none | I0 Normal I1 Normal I3 Normal\n"
              "index 1: selected I1 L:changed | I0 Normal I1 Active* I3 Normal\n"
              "index -1: selected none L:changed | I0 Normal I1 Normal I3 Normal\n"
              "index -1: selected none | I0 Normal I1 Normal I3 Normal\n"
              // A tap selects and reports the click, by name a frame on.
              "tap 0: selected I0 L:changed | I0 Active* I1 Normal I3 Normal");
    EXPECT_EQ(Frame(), "L:clicked");
    EXPECT_EQ(Lists("Clicked"), "I0");
}

TEST_F(GuiListTest, RemovingAnItemClosesTheGapSlidingUnlessItWasTheLast)
{
    NewManager(gui_test::kTouchOnly);
    NewList("gap 0.5 keep move 0.2");
    AddItems(4, 1, 1);
    Frame();
    int last = 3;
    Do("RemoveAnimated", {&last});
    EXPECT_EQ(Blocks(), "moves 0 blocks 0 live");
    EXPECT_EQ(Layout(), "length 4 range 1 at 0 | I0 -1, I1 0.5, I2 2");
    int first = 0;
    Do("RemoveAnimated", {&first});
    EXPECT_EQ(Blocks(), "moves 2 blocks 1 blocked");
    RunFrames(8, false);
    EXPECT_EQ(Blocks(), "moves 0 blocks 0 live");
    EXPECT_EQ(Layout(), "length 2.5 range -0.5 at 0 | I1 -1, I2 0.5");
}

// The mends --------------------------------------------------------------------------------

TEST_F(GuiListTest, AListWithoutRangeNeitherScrollsNorDividesByIt)
{
    // Two items 1 wide, half a unit apart, in a window 4 wide: 1.5 short;
    // a third fills it exactly.
    NewList("gap 0.5 noends");
    AddItems(2, 1, 1);
    for (const char* range : {"-1.5", "0"})
    {
        SCOPED_TRACE(range);
        if (std::string(range) == "0")
            AddItems(1, 1, 1);
        EXPECT_NE(Layout().find(std::string("range ") + range + " at 0"), std::string::npos) << Layout();
        Drag(-1, 0);
        EXPECT_EQ(Motion(), "at 0 speed 0 held");
        Do("Release");
        Wheel(-1);
        EXPECT_EQ(Motion(), "at 0 speed 0");
        SetPosition(0.7f);
        EXPECT_EQ(Motion(), "at 0 speed 0");
        int index = 1;
        float seconds = 0.1f;
        Do("SeekItem", {&index, &seconds});
        EXPECT_EQ(Lists("Seek"), "to 0 in 0.1s");
        FramesUntilRest(10);
        Coast(0, 0.01f);
        Do("Snap");
        RunFrames(3, false);
        EXPECT_EQ(Motion(), "at 0 speed 0");
        EXPECT_EQ(Lists("Holder"), "0 0");
        EXPECT_EQ(Layout().find("NaN"), std::string::npos);
        DrainTrace();
    }
}

TEST_F(GuiListTest, TheListsEnabledFlagAndContainerReachEveryItemItHoldsNow)
{
    ScriptOf("ProbeContainer");
    NewList("gap 0.5 keep");
    AddItems(2, 1, 1);
    Frame();
    MonoBoolean off = false;
    Do("EnableList", {&off});
    AddItems(1, 1, 1);
    EXPECT_EQ(Lists("Looks"), "I0 Disabled I1 Disabled I2 Normal") << "an item added later keeps its own";
    // Disabled, the list hands its pointers to its container and does
    // nothing with them.
    Do("SetContainer", {Text("C")});
    EXPECT_EQ(DrainTrace(), "C+I0 C+I1 C+I2");
    Drag(-1, 0);
    EXPECT_EQ(DrainTrace(), "C:DRAG_MOVE forwarded");
    EXPECT_EQ(Motion(), "at 0 speed 0");
    Do("SetContainer", {Text("C")});
    EXPECT_EQ(DrainTrace(), "") << "the same container again";
    Do("SetContainer", {Text("D")});
    EXPECT_EQ(DrainTrace(), "C-I0 C-I1 C-I2 D+I0 D+I1 D+I2");
    AddItems(1, 1, 1);
    EXPECT_EQ(DrainTrace(), "D+I3");
    // A container that is not above the list cannot claim it; one that is
    // takes it without taking its items over.
    EXPECT_EQ(Lists("Claim", {Text("E")}), "False");
    EXPECT_EQ(Lists("ContainerName"), "D");
    Do("PutUnder", {Text("E")});
    EXPECT_EQ(Lists("Claim", {Text("E")}), "True");
    EXPECT_EQ(Lists("ContainerName"), "E");
    EXPECT_EQ(DrainTrace(), "");
}

// The items -------------------------------------------------------------------------------

// Eight items 3 wide and 1 high in a window 8 high, the first one's centre
// 3 units (125 pixels) above the screen's centre; a drag distance of 4
// pixels, half the manager's click slop.
TEST_F(GuiListTest, AFingerThatTravelsTheDragDistanceStillTapsAndOneThatGoesFurtherDragsTheList)
{
    NewManager(gui_test::kTouchOnly);
    const struct
    {
        float travel;
        const char* released;
        const char* look;
        const char* motion;
    } rows[] = {
        {4, "L:changed I0:item L:clicked", "I0 Active*", "at 0 speed 0"},
        // 5 pixels up are 0.12 units, 0.0267 of the range; lifted, the
        // content coasts on.
        {5, "", "I0 Normal", "at 0.0524 speed 0.0257 gliding"},
    };
    int finger = 1;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.travel);
        NewList("vertical window 4 8 gap 0.5 drag 4 keep");
        AddItems(8, 3, 1);
        Frame();
        Finger(finger, kTouchBegan, 160, 365);
        Frame();
        Finger(finger, kTouchMoved, 160, 365 + row.travel);
        Frame();
        Finger(finger, kTouchEnded, 160, 365 + row.travel);
        EXPECT_EQ(Frame(), row.released);
        EXPECT_EQ(Lists("Looks").substr(0, std::string(row.look).size()), row.look);
        EXPECT_EQ(Motion().substr(0, std::string(row.motion).size()), row.motion);
        ++finger;
    }
}

TEST_F(GuiListTest, PressingAnItemShowsItActiveOnlyWhenAskedAndATapKeepsItSelected)
{
    NewManager(gui_test::kTouchOnly);
    int finger = 1;
    for (bool activeOnlySelected : {true, false})
    {
        SCOPED_TRACE(activeOnlySelected);
        NewList("vertical window 4 8 gap 0.5 keep");
        AddItems(8, 3, 1);
        MonoBoolean flag = activeOnlySelected;
        Do("SetActiveOnlySelected", {&flag});
        Frame();
        Finger(finger, kTouchBegan, 160, 365);
        Frame();
        EXPECT_EQ(Lists("Look", {Text("I0")}), activeOnlySelected ? "Normal" : "Active");
        Finger(finger, kTouchEnded, 160, 365);
        Frame();
        EXPECT_EQ(Lists("Look", {Text("I0")}), "Active");
        // Pressed and released again, the selected item stays active.
        Finger(finger + 1, kTouchBegan, 160, 365);
        Frame();
        Finger(finger + 1, kTouchEnded, 160, 365);
        Frame();
        EXPECT_EQ(Lists("Looks").substr(0, 10), "I0 Active*");
        finger += 2;
    }
}

TEST_F(GuiListTest, AButtonItemReleasedUnderTheMouseShowsOverAndReportsTheClickWithoutSelecting)
{
    NewManager(gui_test::kMouseOnly);
    NewList("vertical window 4 8 gap 0.5 keep");
    AddItems(8, 3, 1, "button");
    Frame();
    const struct
    {
        float y;
        bool down;
        const char* trace;
        const char* look;
    } steps[] = {
        {365, false, "", "Over"},
        {365, true, "", "Active"},
        {365, false, "L:changed I0:item L:clicked", "Over"},
        {20, false, "", "Normal"},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.y);
        Mouse(160, step.y, step.down);
        EXPECT_EQ(Frame(), step.trace);
        EXPECT_EQ(Lists("Look", {Text("I0")}), step.look);
    }
    EXPECT_EQ(Lists("Clicked"), "I0");
    EXPECT_EQ(Lists("Looks").substr(0, 10), "I0 Normal ") << "never selected";
}

TEST_F(GuiListTest, AButtonItemReleasedUnderAFingerShowsNormal)
{
    NewManager(gui_test::kTouchOnly);
    NewList("vertical window 4 8 gap 0.5 keep");
    AddItems(8, 3, 1, "button");
    Frame();
    Finger(1, kTouchBegan, 160, 365);
    Frame();
    EXPECT_EQ(Lists("Look", {Text("I0")}), "Active");
    Finger(1, kTouchEnded, 160, 365);
    EXPECT_EQ(Frame(), "L:changed I0:item L:clicked");
    EXPECT_EQ(Lists("Look", {Text("I0")}), "Normal");
}

TEST_F(GuiListTest, TheBoxAnItemCameWithKeepsTheShareOfTheItemACropLeavesAndUncropRestoresIt)
{
    EXPECT_EQ(Lists("Crops", {Text("right 0.5; left 0.5; top 0.25; bottom 0.25; uncrop")}),
              "right 0.5: centre -0.5 0.1 0 size 1 1 0.5\n"
              "left 0.5: centre 0.5 0.1 0 size 1 1 0.5\n"
              "top 0.25: centre 0.5 -0.375 0 size 1 0.25 0.5\n"
              "bottom 0.25: centre 0.5 0.375 0 size 1 0.25 0.5\n"
              // The centre found at waking, the measured size, no depth.
              "uncrop: centre 0.2 0.1 0 size 2 1 0.001");
}

// Group items: texts over the hand-written font, from a manager that has it.
class GuiListGroupTest : public GuiListTest
{
protected:
    void SetUp() override
    {
        GuiListTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(labelFont.Make());
        TextAsset* asset = labelFont.asset;
        Orvex::Material* material = labelFont.material;
        fontMaterial = ObjectToScriptingObject(material);
        CallStatic("GuiControlProbe", "UseFont", {ObjectToScriptingObject(asset), fontMaterial});
        MonoBoolean withFont = true;
        CallStatic("GuiControlProbe", "NewManager", {&withFont});
    }
    void TearDown() override
    {
        GuiListTest::TearDown();
        labelFont.Delete();
    }
    void NewGroup(const char* name) { CallStatic("GuiListProbe", "NewGroup", {Text(name), fontMaterial}); }

    LabelFont labelFont;
    MonoObject* fontMaterial = nullptr;
};

TEST_F(GuiListGroupTest, AGroupFindsItsPartsAndItsEdgesHoldItsOrigin)
{
    NewGroup("G");
    // The plate reaches from (0.5, -0.5) to (1.5, -1.5): the origin still
    // bounds the edges. The inner button's label belongs to the button, the
    // caption to nobody.
    EXPECT_EQ(Lists("GroupParts", {Text("G")}),
              "sprites Plate,Inner texts Caption inner's container G edges 0 0 1.5 -1.5");
    EXPECT_EQ(Lists("GroupClips", {Text("G"), Text("rect; on; off; on")}),
              "rect: group True, Plate True, Inner True, Caption True 2\n"
              "on: group True, Plate True, Inner True, Caption True 2\n"
              "off: group False, Plate False, Inner False, Caption False 2\n"
              "on: group True, Plate True, Inner True, Caption True 2");
}

// The group is the list's first item, its origin 1.5 units left of the
// screen's centre: its background at (98, 282), the inner button at (118,
// 219). The group's pointer handlers trace "G:ptr ACTION", and "passed up"
// for what a control inside handed on.
TEST_F(GuiListGroupTest, ATapOnAControlInAGroupIsTheListsClickButOneOnTheBackgroundIsNot)
{
    NewList("window 4 4 gap 0.5");
    NewGroup("G");
    Do("AddGroup", {Text("G")});
    Frame();
    Finger(1, kTouchBegan, 98, 282);
    Frame();
    Finger(1, kTouchEnded, 98, 282);
    EXPECT_EQ(Frame(), "G:ptr CLICK");
    EXPECT_EQ(Lists("Clicked"), "none");
    Finger(2, kTouchBegan, 118, 219);
    Frame();
    Finger(2, kTouchEnded, 118, 219);
    EXPECT_EQ(Frame(), "G:ptr CLICK passed up L:changed L:clicked");
    EXPECT_EQ(Lists("Clicked"), "Inner");
}

// Bad input -------------------------------------------------------------------------------

TEST_F(GuiListTest, BadInputIsLoggedAndChangesNothingItShouldNot)
{
    NewList("gap 0.5");
    AddItems(3, 1, 1);
    Frame();
    ScriptLogCapture log;
    Do("BadInput");
    Do("SphereList");
    EXPECT_EQ(log.Count("cannot add \"nothing\""), 1);
    EXPECT_EQ(log.Count("cannot add \"Plain\": it has no list item component"), 1);
    EXPECT_EQ(log.Count("was given no item to add"), 1);
    EXPECT_EQ(log.Count("already holds \"I0\""), 1);
    EXPECT_EQ(log.Count("cannot make an item of \"Plain prefab\""), 1);
    EXPECT_EQ(log.Count("cannot scroll to an item that is not one of its own"), 2);
    EXPECT_EQ(log.Count("scrolls at once: NaN seconds"), 1);
    EXPECT_EQ(log.Count("ignores the position NaN"), 2);
    EXPECT_EQ(log.Count("ignores a wheel step of NaN"), 1);
    EXPECT_EQ(log.Count("was given no camera"), 1);
    EXPECT_EQ(log.Count("has a collider that is no box"), 1);
    EXPECT_EQ(log.Count("Exception"), 0);
    // An infinite position is the end, and stopped the seek before it.
    EXPECT_EQ(Layout(), "length 4 range 1 at 1 | I0 -1, I1 0.5, I2 2");
    RunFrame(false);
    EXPECT_EQ(Motion(), "at 1 speed 0");

    // An item destroyed behind the list's back is passed over.
    int index = 1;
    Do("DestroyItem", {&index});
    Do("Relayout");
    Drag(-0.5f, 0);
    Frames(3);
    Do("Release");
    Frames(30);
    EXPECT_EQ(log.Count("Exception"), 0);
}

// A touch trace ---------------------------------------------------------------------------

// Twenty items 2.5 x 1, 0.3 apart, in a window 6 high (250 pixels, from
// pixel 115 to 365 from the bottom): the content reaches 20.3 past it. A
// finger drags it, rests, lets go and it snaps; then it is flicked, and
// snaps to where the glide would have come to rest.
TEST_F(GuiListTest, AFingerDragsFlicksAndSnapsATwentyItemList)
{
    NewManager(gui_test::kTouchOnly);
    NewList("vertical window 3 6 gap 0.3 snap");
    AddItems(20, 2.5, 1);
    Frame();
    EXPECT_EQ(Lists("ShownRun"), "I0:c I1:s I2:s I3:s I4:c");

    // 50 pixels up, 1.2 units, in five moves; held still, then let go
    // nearest to I3.
    Finger(1, kTouchBegan, 160, 200);
    Frame();
    for (int i = 1; i <= 5; ++i)
    {
        Finger(1, kTouchMoved, 160, 200 + 10 * i);
        Frame();
    }
    EXPECT_EQ(Motion(), "at 0.0593 speed 0.0119 held gliding");
    EXPECT_EQ(Lists("ShownRun"), "I0:c I1:s I2:s I3:s I4:s I5:c");
    Frames(3);
    Finger(1, kTouchEnded, 160, 250);
    EXPECT_EQ(Frame(), "snapped I3");
    EXPECT_EQ(Lists("Seek"), "to 0.0837 in 1s");
    EXPECT_GT(FramesUntilRest(60), 0);
    EXPECT_EQ(Motion(), "at 0.0837 speed 0");
    EXPECT_EQ(Lists("ShownRun"), "I1:c I2:s I3:s I4:s I5:c");

    // A flick: 15 pixels a frame, let go while moving.
    Finger(2, kTouchBegan, 160, 200);
    Frame();
    for (int i = 1; i <= 4; ++i)
    {
        Finger(2, kTouchMoved, 160, 200 + 15 * i);
        Frame();
    }
    Finger(2, kTouchEnded, 160, 260);
    // 0.0178 a frame would coast 0.44 further, to 0.599: I11 is nearest,
    // and the glide would take 2.54 s.
    EXPECT_EQ(Frame(), "snapped I11");
    EXPECT_EQ(Lists("Seek"), "to 0.5961 in 2.5381s");
    EXPECT_GT(FramesUntilRest(100), 0);
    EXPECT_EQ(Motion(), "at 0.5961 speed 0");
    EXPECT_EQ(Lists("ShownRun"), "I9:c I10:s I11:s I12:s I13:c");
}
