// The third kind's targets in flight: the path each entry names, the take-off
// that hands the turn on, the shadow under the flight, the miss at the end of
// a path (or of a path the scene lacks), the pop of a hit, each target
// reported once, and the stage bar across a stage.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Tests/scripts/game/StageSceneSupport.h"

class FlyingTargetTest : public StageSceneTest
{
protected:
    // The stages built with the scene's real parts, in play.
    void Play(const std::vector<std::string>& stageFiles, int flags = kStageSettingsOn | kFull)
    {
        AddStages(stageFiles);
        BuildStage(flags);
        Frames(1);
        ASSERT_GT(FramesUntilState("2", 5.0), 0);
        DrainTrace();
    }
    static void AddPath(const char* name, const char* points)
    {
        CallStatic("StageScene", "AddPath", {Text(name), Text(points)});
    }
    static std::string Target(int stage, int index)
    {
        return Stage("Target", {&stage, &index});
    }
    static std::string Shadow(int stage, int index)
    {
        return Stage("Shadow", {&stage, &index});
    }
    static void Hit(int stage, int index)
    {
        CallStatic("StageScene", "Hit", {&stage, &index});
    }
    static int Warnings(const ScriptLogCapture& log)
    {
        return log.Count("ignored") + log.Count("not counted");
    }
    static float BarValue()
    {
        return std::strtof(Stage("Bar").c_str(), nullptr);
    }
    static StageEntry Entry(int pathCode, float waitTime, float flightTime, int pathVariant = 1)
    {
        StageEntry entry;
        entry.pathCode = pathCode;
        entry.waitTime = waitTime;
        entry.flightTime = flightTime;
        entry.pathVariant = pathVariant;
        return entry;
    }
};

TEST_F(FlyingTargetTest, EachCodeNamesItsPathGroupDirectionAndVariant)
{
    // Codes 0 and 7 name no group; variant 2 is the second name, every other the first.
    struct Case
    {
        int variant;
        const char* names;
    };
    for (const Case& c :
         {Case{0, "_Back Path1_A_Out Path1_A_Back Path2_A_Out Path2_A_Back Path3_A_Out Path3_A_Back _Out"},
          Case{2, "_Back Path1_B_Out Path1_B_Back Path2_B_Out Path2_B_Back Path3_B_Out Path3_B_Back _Out"},
          Case{3, "_Back Path1_A_Out Path1_A_Back Path2_A_Out Path2_A_Back Path3_A_Out Path3_A_Back _Out"}})
    {
        SCOPED_TRACE(c.variant);
        int variant = c.variant;
        EXPECT_EQ(Probe("StageScene", "PathNames", {&variant}), c.names);
    }
}

TEST_F(FlyingTargetTest, AnEvenCodeFliesItsPathBackwardsWithTheShadowBelowAndMissesAtItsEnd)
{
    AddPath("Path2_A_Back", "0,2,0;4,6,0;8,10,0");
    Play({StageFileXml({Entry(4, 0.5f, 2.0f)})});
    int stage = 1, index = 0, kind = 3;
    CallStatic("StageScene", "Tag", {&stage, &index, &kind});
    CallStatic("StageScene", "StopAudio", {Text("announcer")});
    ASSERT_EQ(FramesUntil("controller", "stageRunning", "False", 1.0), 8) << "0.5 s";
    // The last target of the last stage stays current; its flight and the
    // bar's fill to 1 run on it, its slot blinks and fades.
    EXPECT_EQ(Stage("Current"), "Stage1_target1");
    EXPECT_EQ(Target(1, 0).substr(Target(1, 0).rfind(' ')), " 2");
    // The reversed points: from (8, 10) down the line y = x + 2 to (0, 2),
    // the shadow on the ground under it, a quarter of its height across.
    float lastX = 9.0f;
    int samples = 0;
    for (int frame = 0; frame < 31; ++frame)
    {
        Frames(1);
        float x = 0, y = 0, z = 0;
        ASSERT_EQ(std::sscanf(Target(1, 0).c_str(), "(%f,%f,%f)", &x, &y, &z), 3);
        float sx = 0, sy = 0, sz = 0, scale = 0;
        ASSERT_EQ(std::sscanf(Shadow(1, 0).c_str(), "(%f,%f,%f) %f", &sx, &sy, &sz, &scale), 4);
        SCOPED_TRACE(frame);
        EXPECT_LE(x, lastX);
        EXPECT_NEAR(y, x + 2.0f, 1e-3f);
        EXPECT_NEAR(sx, x, 1e-3f);
        EXPECT_EQ(sy, -5.0f);
        EXPECT_NEAR(scale, std::min(2.0f, std::max(0.3f, 0.25f * y)), 1e-4f);
        lastX = x;
        samples += x < 7.9f && x > 0.1f;
    }
    EXPECT_GT(samples, 25);
    // Half a game second into the flight the announcer introduced its kind.
    EXPECT_EQ(Read("announcer", "currentClip"), "kind3");
    // The whole path flown unhit: parked out of sight, a miss, hidden once
    // its landing sound (0.5 s) has played.
    // 2 s from the frame after the take-off, which shows the path's start.
    ASSERT_EQ(FramesUntil("controller", "misses", "1", 0.25), 2);
    EXPECT_EQ(Target(1, 0), "(0,25,0) on 0");
    EXPECT_EQ(Read("controller", "hits,state"), "0 2");
    Seconds(0.5);
    EXPECT_EQ(Target(1, 0), "(0,25,0) off 0");
    EXPECT_EQ(Read("controller", "state"), "4");
}

TEST_F(FlyingTargetTest, TheShadowScalesWithTheHeightWithinItsLimits)
{
    Play({PlainStageXml(1)});
    // A quarter of the height, at least 0.3 and at most 2, on the ground below.
    for (auto [height, shadow] : {std::pair{1.0f, "0.3 (3,-5,7)"}, std::pair{4.0f, "1 (3,-5,7)"},
                                  std::pair{9.0f, "2 (3,-5,7)"}})
    {
        SCOPED_TRACE(height);
        EXPECT_EQ(Stage("ShadowAt", {&height}), shadow);
    }
}

TEST_F(FlyingTargetTest, APathTheSceneLacksIsOneLineAndAMissWhenTheFlightTimeIsOver)
{
    // Codes 0 and 7 name no path, group 2 has none here, and group 1's has one point.
    AddPath("Path1_A_Out", "1,1,1");
    Play({StageFileXml({Entry(0, 0.5f, 1.0f), Entry(7, 0.5f, 1.0f), Entry(3, 0.5f, 1.0f), Entry(1, 0.5f, 1.0f)})});
    ASSERT_GT(FramesUntil("controller", "stageRunning", "False", 1.0), 0);
    for (const char* name : {"No tween path named _Back", "No tween path named _Out",
                             "No tween path named Path2_A_Out"})
        EXPECT_EQ(SceneLog().Count(name), 1) << name;
    EXPECT_EQ(SceneLog().Count("Stage1_target4: the tween path Path1_A_Out has fewer than two points"), 1);
    Seconds(1.0 - kRealFrame);
    EXPECT_EQ(Read("controller", "misses"), "0");
    Frames(1);
    EXPECT_EQ(Read("controller", "misses,hits"), "4 0");
    EXPECT_EQ(FramesUntilState("4", 0.25), 1) << "the stage, and with it the game, ends";
}

TEST_F(FlyingTargetTest, TheTurnPassesWithinTheStageAndToNoneBeforeAnEmptyStage)
{
    Play({StageFileXml({Entry(1, 0.5f, 5.0f), Entry(1, 1.0f, 5.0f)}), PlainStageXml(0)});
    EXPECT_EQ(Stage("Current"), "Stage1_target1");
    ASSERT_EQ(FramesUntil("controller", "currentTarget", "Stage1_target2", 1.0), 8);
    EXPECT_EQ(Read("controller", "stageRunning"), "True");
    ASSERT_EQ(FramesUntil("controller", "stageRunning", "False", 1.0), 8);
    EXPECT_EQ(Stage("Current"), "none");
}

TEST_F(FlyingTargetTest, AHitPopsTheTargetOnceWhereItStandsInTheWorld)
{
    Play({StageFileXml({Entry(1, 5.0f, 2.0f), Entry(1, 5.0f, 2.0f)})});
    const int warnings = Warnings(SceneLog());
    // Under a parent at (10, 0, 0), at local (1, 2, 3) turned 90 degrees.
    int stage = 1, index = 0;
    CallStatic("StageScene", "Reparent", {&stage, &index});
    Hit(1, 0);
    Hit(1, 0);
    EXPECT_EQ(Stage("Pops"), "(11,2,3)@90");
    EXPECT_EQ(DrainTrace(), "rider:OnRiderReleased");
    EXPECT_EQ(Target(1, 0), "(0,25,0) off 0");
    EXPECT_EQ(Read("controller", "hits,misses,targetsDone"), "1 0 1");
    EXPECT_EQ(Warnings(SceneLog()), warnings) << "the second hit reached no counter";
}

TEST_F(FlyingTargetTest, WithSoundsOffAMissedTargetStaysParkedAndAThrowThereCountsNothing)
{
    AddPath("Path1_A_Out", "0,0,0;1,1,0");
    Play({StageFileXml({Entry(1, 0.5f, 0.5f), Entry(1, 5.0f, 2.0f)})});
    Write("controller", "soundOn", "false");
    ASSERT_GT(FramesUntil("controller", "misses", "1", 1.5), 0);
    Seconds(1.0);
    EXPECT_EQ(Target(1, 0), "(0,25,0) on 0");
    const int warnings = Warnings(SceneLog());
    Hit(1, 0);
    EXPECT_EQ(Target(1, 0), "(0,25,0) on 0");
    EXPECT_EQ(Stage("Pops"), "");
    EXPECT_EQ(Read("controller", "hits,misses,targetsDone"), "0 1 1");
    EXPECT_EQ(Warnings(SceneLog()), warnings);
}

TEST_F(FlyingTargetTest, TheStageBarFillsWhileTargetsWaitReachesOneAtTheStageEndAndDrains)
{
    AddPath("Path1_A_Out", "0,0,0;1,1,0");
    Play({StageFileXml({Entry(1, 0.5f, 0.5f), Entry(1, 1.0f, 0.5f)}), PlainStageXml(1)});
    EXPECT_EQ(BarValue(), 0.0f);
    // 0 to 0.9 over the last target's wait, then on to 1 over its flight.
    ASSERT_EQ(FramesUntil("controller", "stageRunning", "False", 1.5), 16);
    EXPECT_NEAR(BarValue(), 0.9f, 0.06f);
    // The last flight's 0.5 s from the frame after its take-off, and the
    // stage's end on the frame after its last report.
    ASSERT_EQ(FramesUntilState("3", 1.0), 10);
    EXPECT_EQ(BarValue(), 1.0f);
    ASSERT_GT(FramesUntilState("1", 4.0), 0);
    EXPECT_EQ(BarValue(), 0.0f);
    EXPECT_EQ(Read("controller", "misses,stage"), "2 2");
}

TEST_F(FlyingTargetTest, AShadowDestroyedDuringTheFlightIsLetGoAndTheFlightGoesOn)
{
    AddPath("Path1_A_Out", "0,2,0;4,6,0");
    Play({StageFileXml({Entry(1, 0.5f, 1.0f)})});
    ASSERT_GT(FramesUntil("controller", "stageRunning", "False", 1.0), 0);
    Frames(2);
    CallStatic("StageScene", "DestroyShadow", {});
    ASSERT_GT(FramesUntil("controller", "misses", "1", 1.5), 0);
    EXPECT_EQ(Target(1, 0), "(0,25,0) on 0");
}
