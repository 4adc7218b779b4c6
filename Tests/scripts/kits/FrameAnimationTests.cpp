// Frame animations, chained sequences and the animation pump from script
// code; frames are made in code and the pump runs on the fixed clock.

#include "Tests/scripts/kits/KitTestSupport.h"

using FrameAnimationTest = KitTest;

TEST_F(FrameAnimationTest, AdvanceYieldsTheFramesItsTotalCounts)
{
    // Frames shown until the end; "=" when TotalFramesShown agrees.
    const struct
    {
        int count, repeats;
        bool pingPong, fromEnd;
        const char* frames;
    } rows[] = {
        {0, 0, false, false, "="},
        {1, 0, false, false, "0="},
        {3, 0, true, false, "01210="},
        {3, 1, true, false, "012101210="},
        {1, 1, true, false, "0000="},
        {3, 1, false, false, "012012="},
        // Reversed without ping-pong: each pass restarts at the last frame.
        {3, 1, false, true, "210210="},
        // Counts below -1 play once, -1 for ever (twenty shown, no total).
        {2, -3, false, false, "01="},
        {2, -1, false, false, "01010101010101010101|-1"},
    };
    for (auto row : rows)
    {
        int count = row.count, repeats = row.repeats;
        MonoBoolean pingPong = row.pingPong, fromEnd = row.fromEnd;
        EXPECT_EQ(Probe("FrameAnimationProbe", "Advance", {Arg(count), Arg(repeats), Arg(pingPong), Arg(fromEnd)}),
                  row.frames)
            << row.count << " frames, " << row.repeats << " repeats, ping-pong " << row.pingPong;
    }
    // 3 frames at 10 fps ping-pong: 0.3 s a pass, 0.6 s in all; for ever -1.
    ScriptLogCapture log;
    EXPECT_EQ(Probe("FrameAnimationProbe", "Durations"), "0.3 0.6 -1 -1 seek 4 False empty False 7 outside 111 True1");
    EXPECT_EQ(log.Entries().size(), 5u);
    EXPECT_TRUE(log.Contains("has no frame 3 (it has 3)"));
}

TEST_F(FrameAnimationTest, SeekingPlacesTheCursorByTheShareOfThePlay)
{
    const struct
    {
        int count, repeats;
        bool pingPong;
        float t;
        const char* state; // repeats done, index, direction
    } rows[] = {
        {5, 1, true, 0.375f, "0 2 -1"},
        {5, 0, true, 0.375f, "0 1 1"},
        {5, 1, true, 0.1f, "0 1 1"},
        {5, 1, false, 0.75f, "1 2 1"},
        // Past the end: the last frame of the last pass.
        {5, 1, false, 7.0f, "1 4 1"},
    };
    for (auto row : rows)
    {
        int count = row.count, repeats = row.repeats;
        MonoBoolean pingPong = row.pingPong;
        float t = row.t;
        EXPECT_EQ(Probe("FrameAnimationProbe", "Seek", {Arg(count), Arg(repeats), Arg(pingPong), Arg(t)}), row.state)
            << "t " << row.t;
    }
}

TEST_F(FrameAnimationTest, LayoutsWrapGridsAndCopiesOwnTheirFrames)
{
    EXPECT_EQ(Probe("FrameAnimationProbe", "Layouts"),
              "wrapped 0.5,0.75 0.75,0.75 0,0.5 0.25,0.5 0.5,0.5 0.75,0.5\n"
              "grid 0,0.5,0.5 0.5,0.5,0.5 0,0,0.5 3\n"
              "negative 0 0\n"
              "no cells True 2\n"
              "copy 0 -1");
}

TEST_F(FrameAnimationTest, SequencesChainTurnAndRepeatTheirSegments)
{
    EXPECT_EQ(Probe("FrameAnimationProbe", "Sequences"),
              "chain A0:0 A1:1 B0:2 B1:3 B2:4\n"
              // The turn re-enters A from its end, passing over A1.
              "ping-pong A0 A1 B0 B1 B2 A0\n"
              "single A0 A1 A2 A1 A0\n"
              "repeat A0:0 A1:1 B0:2 B1:3 B2:4 A0:0 A1:1 B0:2 B1:3 B2:4\n"
              "empty False 0 0 forever 0\n"
              "added 0.333 0.4\n"
              "seek 1 1 next B2");
}

class AnimationPumpTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // Past the clock's first frames, whose steps are shorter.
        RunFrames(2, false);
    }
    std::string StepOnce(const char* rDoes, bool sprites = false)
    {
        MonoBoolean withSprites = sprites;
        CallStatic("PumpProbe", "AddFour", {Text(rDoes), Arg(withSprites)});
        DrainTrace();
        RunFrame(false);
        std::string steps = DrainTrace();
        CallStatic("PumpProbe", "RemoveAll");
        return steps;
    }
    void TearDown() override
    {
        CallStatic("PumpProbe", "RemoveAll");
        float one = 1.0f;
        CallStatic("PumpProbe", "SetTimeScale", {Arg(one)});
        KitTest::TearDown();
    }
};

TEST_F(AnimationPumpTest, TheNewestItemStepsFirstAndRemovalsKeepTheWalk)
{
    const struct
    {
        const char* rDoes;
        const char* steps;
    } rows[] = {
        {"nothing", "S@0.04 R@0.04 Q@0.04 P@0.04"},
        {"self", "S@0.04 R@0.04 Q@0.04 P@0.04"},
        // R removes Q, which the walk had read ahead: the walk goes on with P.
        {"successor", "S@0.04 R@0.04 P@0.04"},
        {"twice", "S@0.04 R@0.04 P@0.04"},
        {"stranger", "S@0.04 R@0.04 Q@0.04 P@0.04"},
        // Adding an item already on the list leaves the list as it is.
        {"add", "S@0.04 R@0.04 Q@0.04 P@0.04"},
    };
    // P and R sprites as well: the walk takes sprites through their class.
    ScriptOf("PumpProbeSprite");
    for (bool sprites : {false, true})
        for (auto row : rows)
            EXPECT_EQ(StepOnce(row.rDoes, sprites), row.steps) << row.rDoes << (sprites ? " (sprites)" : "");
    EXPECT_EQ(Probe("PumpProbe", "PumpObjects"), "1");
    EXPECT_EQ(Probe("PumpProbe", "Running"), "True");
}

TEST_F(AnimationPumpTest, ATimeScaleOfZeroHandsOutZeroSeconds)
{
    float zero = 0.0f;
    CallStatic("PumpProbe", "SetTimeScale", {Arg(zero)});
    EXPECT_EQ(StepOnce("nothing"), "S@0 R@0 Q@0 P@0");
}
