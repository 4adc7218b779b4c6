// Animated sprites from script code: atlas, grid and multi-sprite animations
// with frame records made in code. Frame k of a test animation has UV x = k
// and its letter in UV y, so "B2" is the third frame of the second animation;
// "Z9" is the atlas sprite's static frame. The pump steps 0.1 s a frame.

#include <string>

#include "Runtime/Misc/Player.h"
#include "Tests/scripts/kits/KitTestSupport.h"

class AnimatedSpriteTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        ScriptOf("ProbeAtlasSprite");
        ScriptOf("ProbeGridSprite");
        // Past the clock's first frames, whose steps are shorter.
        RunFrames(2, false);
        float step = 0.1f;
        CallStatic("PumpProbe", "SetFrameTime", {Arg(step)});
    }
    void TearDown() override
    {
        float engineClock = 0.0f;
        CallStatic("PumpProbe", "SetFrameTime", {Arg(engineClock)});
        KitTest::TearDown();
    }
    std::string Call(const char* method, bool flag)
    {
        MonoBoolean value = flag;
        return Probe("AnimatedSpriteProbe", method, {Arg(value)});
    }
};

TEST_F(AnimatedSpriteTest, StepsConsumeWholeFramesAndKeepTheRest)
{
    // 0.25 s at 10 fps: two frames on, 0.05 s kept; a negative step changes
    // nothing; playing from frame 2 shows it at once; the end keeps the last.
    EXPECT_EQ(Probe("AnimatedSpriteProbe", "Stepping"),
              "A0 True A2 kept 0.05 negative A2 from 2 A2 A3 end A3 False 1 far A3 False 2 before A0 True");
}

TEST_F(AnimatedSpriteTest, ASingleKeptFrameReportsItsEndOneIntervalLater)
{
    float fps = 15.0f;
    EXPECT_EQ(Probe("AnimatedSpriteProbe", "SingleFrame", {Arg(fps)}), "A0 False 0");
    RunFrame(false);
    EXPECT_EQ(DrainTrace(), "");
    RunFrame(false);
    EXPECT_EQ(DrainTrace(), "ended Single");
    RunFrames(3, false);
    EXPECT_EQ(DrainTrace(), "");

    // At rate 0 the end is reported at once, with one warning.
    ScriptLogCapture log;
    fps = 0.0f;
    EXPECT_EQ(Probe("AnimatedSpriteProbe", "SingleFrame", {Arg(fps)}), "A0 False 1");
    EXPECT_EQ(log.Count("has frame rate 0"), 1);
}

TEST_F(AnimatedSpriteTest, EndActionsLeaveTheSpriteAsTheySay)
{
    // Shown frame, animating, end calls, object, current animation.
    const struct
    {
        int action;
        const char* state;
    } rows[] = {
        {0, "A1 False 1 shown -"},
        {1, "Z9 False 1 shown -"},
        {2, "B0 True 1 shown idle"},
        {3, "A1 False 1 hidden -"},
        {4, "A1 False 1 inactive -"},
        {5, "A1 False 1 destroyed -"},
        // Outside the enumeration: as 0, with a warning.
        {9, "A1 False 1 shown -"},
    };
    for (auto row : rows)
    {
        int action = row.action;
        EXPECT_EQ(Probe("AnimatedSpriteProbe", "EndAction", {Arg(action)}), row.state) << "end action " << row.action;
    }
    RunFrame(false);

    // A default that ends as it starts is not played again and again.
    ScriptLogCapture log;
    EXPECT_EQ(Probe("AnimatedSpriteProbe", "DefaultEndingAtOnce"), "False 2");
    EXPECT_EQ(log.Count("ended as it started"), 1);
}

TEST_F(AnimatedSpriteTest, UnknownAnimationsAreLoggedAndPlayNothing)
{
    ScriptLogCapture log;
    // States match names ignoring case; play requests do not.
    EXPECT_EQ(Probe("AnimatedSpriteProbe", "BadRequests"), "0 True False none 0 False");
    EXPECT_EQ(log.Count("no animation at index -1"), 1);
    EXPECT_EQ(log.Count("no animation at index 1"), 1);
    EXPECT_EQ(log.Count("no animation at index 5"), 1);
    EXPECT_EQ(log.Count("no animation named \"RUN\""), 1);
    EXPECT_EQ(log.Count("no animation at index 0"), 2);
}

TEST_F(AnimatedSpriteTest, DisablingPausesAndEnablingResumesButShowingDoesNot)
{
    EXPECT_EQ(Probe("AnimatedSpriteProbe", "PlayWalk", {Text("Walker")}), "A0 True");
    RunFrame(false);
    EXPECT_EQ(Probe("AnimatedSpriteProbe", "State"), "A1 True");
    EXPECT_EQ(Call("SetActive", false), "A1 True");
    RunFrame(false);
    EXPECT_EQ(Call("SetActive", true), "A1 True");
    RunFrame(false);
    EXPECT_EQ(Probe("AnimatedSpriteProbe", "State"), "A2 True");
    EXPECT_EQ(Call("Hide", true), "A2 False");
    EXPECT_EQ(Call("Hide", false), "A2 False");
    RunFrame(false);
    EXPECT_EQ(Probe("AnimatedSpriteProbe", "State"), "A2 False");
}

TEST_F(AnimatedSpriteTest, ThePumpIsKeptAcrossLevelLoads)
{
    EXPECT_EQ(Probe("AnimatedSpriteProbe", "PlayWalk", {Text("Kept")}), "A0 True");
    const int pump = std::stoi(Probe("PumpProbe", "PumpObjectID"));
    EXPECT_EQ(GetObjectsKeptAcrossLevelLoad().count(pump), 1u);
    ResetLevelState();
}

TEST_F(AnimatedSpriteTest, CopiesTakeTheStaticFrameAndTheirOwnAnimations)
{
    EXPECT_EQ(Probe("AnimatedSpriteProbe", "Copies"), "early Z3 0 late Z9 own 0 grid 1 True");
}

TEST_F(AnimatedSpriteTest, DefinitionsValidateCopyDeepAndMayBeMissing)
{
    EXPECT_EQ(Probe("AnimatedSpriteProbe", "Definitions"), "15 000 ids 3 True copy 1 d simple 0 False");
}

TEST_F(AnimatedSpriteTest, AtlasSpritesGatherTheirSourcesWithTheStaticFrameLast)
{
    EXPECT_EQ(Probe("AnimatedSpriteProbe", "Atlas"),
              "definitions True 0\n"
              // The older form: two of three paths give textures and records, then the static frame.
              "older 3 3 id:a.png,null,id:c.png static id:still.png last True True\n"
              "ids 3 paths 0\n"
              "native (256.0, 128.0) (512.0, 256.0) missing (0.0, 0.0) none (0.0, 0.0)\n"
              "default frame True packing True");
}

TEST_F(AnimatedSpriteTest, GridSpritesStepCellsAndCrossFadeToTheNextOne)
{
    ScriptLogCapture log;
    EXPECT_EQ(Probe("AnimatedSpriteProbe", "Grid"),
              "cell 0 stepped 2 left 0.5\n"
              "blend 0.75 at 0 0.75 at 1 next 2 cursor 1\n"
              "state 0 size (0.0, 0.0)");
    EXPECT_EQ(log.Count("no animation at index -1"), 1);
    EXPECT_EQ(log.Count("no animation named \"WALK\""), 1);
}

TEST_F(AnimatedSpriteTest, SuperSpritesPlayTheirElementsInTurn)
{
    // Per element: + shown with its frame, - hidden; then animating and the
    // element count (the element without a sprite is dropped).
    MonoBoolean pingPong = false;
    int frames = 2;
    EXPECT_EQ(Probe("AnimatedSpriteProbe", "SuperStart", {Arg(pingPong), Arg(frames)}), "+A0- True 2");
    RunFrame(false);
    EXPECT_EQ(Probe("AnimatedSpriteProbe", "SuperState"), "+A1- True 2");
    RunFrame(false);
    EXPECT_EQ(Probe("AnimatedSpriteProbe", "SuperState"), "-+B0 True 2");
    RunFrames(2, false);
    EXPECT_EQ(Probe("AnimatedSpriteProbe", "SuperState"), "-+B1 False 2");
    EXPECT_EQ(DrainTrace(), "finished");
}

TEST_F(AnimatedSpriteTest, HidingASuperSpritePausesIt)
{
    MonoBoolean pingPong = false;
    int frames = 2;
    EXPECT_EQ(Probe("AnimatedSpriteProbe", "SuperStart", {Arg(pingPong), Arg(frames)}), "+A0- True 2");
    EXPECT_EQ(Call("SuperHide", true), "-- True 2 False");
    RunFrame(false);
    EXPECT_EQ(Call("SuperHide", false), "+A0- True 2 True");
    RunFrame(false);
    EXPECT_EQ(Probe("AnimatedSpriteProbe", "SuperState"), "+A1- True 2");
}

TEST_F(AnimatedSpriteTest, OneFramePingPongElementsTurnOnTheirOnlyFrame)
{
    ScriptLogCapture log;
    MonoBoolean pingPong = true;
    int frames = 1;
    EXPECT_EQ(Probe("AnimatedSpriteProbe", "SuperStart", {Arg(pingPong), Arg(frames)}), "+A0- True 2");
    RunFrames(12, false);
    EXPECT_EQ(Probe("AnimatedSpriteProbe", "SuperState"), "+A0- False 2");
    EXPECT_EQ(DrainTrace(), "finished");
    EXPECT_EQ(log.Entries().size(), 0u);

    EXPECT_EQ(Probe("AnimatedSpriteProbe", "SuperBadDefault"), "False");
    EXPECT_EQ(log.Count("no default animation at index 3"), 1);
}
