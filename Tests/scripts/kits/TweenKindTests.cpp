// The tween entry points of the transform kinds, paths and follow steps from
// script code on a fixed 0.25 s clock, checked against the formulas.

#include <string>

#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/scripts/kits/KitTestSupport.h"

class TweenKindTest : public KitTest
{
protected:
    GameObject& Target(const char* name = "Target")
    {
        GameObject& target = NewGameObject(name);
        AddScript(target, "TweenReceiver");
        return target;
    }

    void WarmUp(double frameTime)
    {
        RunFrames(2, false);
        SetFrameTime(frameTime);
        DrainTrace();
    }

    std::string Entry(const char* which, const char* name = "Target")
    {
        return Probe("KindProbe", "Entry", {Text(name), Text(which)});
    }

    std::string Pose(const char* what, const char* name = "Target")
    {
        return Probe("KindProbe", "Pose", {Text(name), Text(what)});
    }

    int Count() { return std::stoi(Probe("KitProbe", "Count")); }
};

TEST_F(TweenKindTest, EntryPointsEndWhereTheirFormulasSay)
{
    const struct
    {
        const char* entry;
        int frames; // of 0.25 s after the call
        const char* what;
        const char* expected;
        const char* atOnce = ""; // what the call changed at once
    } rows[] = {
        {"moveto-transform", 5, "p", "3 0 0"},      // where the transform was at the call
        {"rotateto-350", 3, "r", "0 0 0"},          // halfway the shorter way
        {"rotateto-350", 5, "r", "0 350 0"},        // -10, reported as 350
        {"rotateby", 5, "r", "0 90 0"},             // a quarter turn
        {"scaleby", 5, "s", "2 6 2"},
        {"scaleadd", 5, "s", "3 5 3"},
        {"scalefrom", 5, "s", "1 1 1", "4 4 4"},
        {"punchscale", 5, "s", "1 1 2"},            // back at the start
        {"punchposition", 5, "p", "0 0 0"},
        {"shakeposition", 5, "p", "0 0 0"},         // a finished shake rests at its start
        {"lookto-onlyaxis", 5, "r", "0 45 0"},      // only the heading turns
        {"lookfrom-onlyaxis", 5, "r", "0 0 0", "0 45 0"},
        // Along the start's forward, the mover's seven steps (two before the call) kept.
        {"moveby-self-sideways", 5, "p", "10 0 7"},
        {"path-join", 5, "p", "10 0 0"},
        {"prepare", 2, "p", "0 0 0"},
    };
    for (auto row : rows)
    {
        GameObject& target = Target();
        if (std::string(row.entry) == "moveby-self-sideways")
            AddScript(target, "SideMover");
        WarmUp(0.25);
        EXPECT_EQ(Entry(row.entry), row.atOnce) << row.entry;
        RunFrames(row.frames, false);
        EXPECT_EQ(Pose(row.what), row.expected) << row.entry << " after " << row.frames << " frames";
        if (row.frames >= 5)
            EXPECT_EQ(Count(), 0) << row.entry;
        CallStatic("KitProbe", "StopAll");
        DestroyObjectImmediate(&target, true);
    }
}

TEST_F(TweenKindTest, FromFamiliesChangeTheObjectAtOnce)
{
    Target();
    WarmUp(0.25);
    // The last waypoint is the object: it jumps to the first, nothing is appended.
    EXPECT_EQ(Entry("movefrom-waypoints"), "1 0 0 | 3");
    RunFrames(5, false);
    EXPECT_EQ(Pose("p"), "0 0 5");
    // From (0, 0, 5) toward (10, 10, 10): only the heading turns.
    EXPECT_EQ(Entry("lookfrom-onlyaxis"), "0 63.435 0");
}

TEST_F(TweenKindTest, RatesAndPathsSetTheDurationAndTheRoute)
{
    Target();
    WarmUp(0.25);
    Entry("rotateto-rate"); // 90 degrees at 45 per second
    RunFrames(1, false);
    EXPECT_EQ(Probe("KindProbe", "DurationOf", {Text("Target")}), "2");
    CallStatic("KitProbe", "StopAll");
    RunFrames(1, false);

    Entry("path-rate"); // length 10 at 2 per second
    RunFrames(1, false);
    EXPECT_EQ(Probe("KindProbe", "DurationOf", {Text("Target")}), "5");
    CallStatic("KitProbe", "StopAll");
    RunFrames(1, false);

    // Not joined: the first frame shows the first waypoint, not where the object stood.
    Entry("path-nojoin");
    RunFrames(1, false);
    EXPECT_EQ(Pose("p"), "0 0 0");
    RunFrames(4, false);
    EXPECT_EQ(Pose("p"), "10 0 0");
}

TEST_F(TweenKindTest, PathModelExtrapolatesItsEndsAndClosesALoop)
{
    // Control points, length, the middle, fractions below 0 and above 1 on
    // the end sections, and a loop's ends taken from across the joint.
    EXPECT_EQ(Probe("KindProbe", "PathFacts"), "-10 0 10 20 | 10 | 5 0 0 | -5 0 0 | 15 0 0 | 10 0 10 / 10 0 0");
}

TEST_F(TweenKindTest, PathDrawingLogsOnlyForHandlesAndShortPaths)
{
    const struct
    {
        const char* call;
        size_t errors;
    } rows[] = {
        {"a curve as gizmos", 0},
        {"segments as gizmos", 0},
        {"two segments as handles", 2},       // one per segment
        {"a two-point curve as handles", 40}, // one per curve step
        {"segments of one point", 1},         // too short
        {"a curve of no points", 1},
    };
    for (int which = 0; which < static_cast<int>(std::size(rows)); ++which)
    {
        ScriptLogCapture log;
        CallStatic("KindProbe", "Draw", {Arg(which)});
        EXPECT_EQ(log.Entries().size(), rows[which].errors) << rows[which].call;
    }
}

TEST_F(TweenKindTest, ShakeAndPunchStayInsideTheirRangesWhileRunning)
{
    Target();
    WarmUp(0.25);
    Entry("shakeposition");
    RunFrames(4, false); // the fourth frame applied progress 0.75
    const std::string shaken = Pose("p");
    const float x = std::stof(shaken);
    EXPECT_LE(std::abs(x), 0.25f) << shaken;
    EXPECT_EQ(shaken.substr(shaken.find(' ')), " 0 0") << shaken;
    CallStatic("KitProbe", "StopAll");
    RunFrames(1, false);

    Entry("punchscale");
    bool moved = false;
    for (int frame = 0; frame < 4; ++frame)
    {
        RunFrame(false);
        const std::string scale = Pose("s");
        EXPECT_EQ(scale.substr(scale.rfind(' ')), " 2") << "z is never touched: " << scale;
        moved = moved || scale != "1 1 2";
    }
    EXPECT_TRUE(moved);
}

TEST_F(TweenKindTest, FollowStepsTakeOneDampedStepFromRest)
{
    Target();
    WarmUp(0.1);
    RunFrames(1, false); // a frame of 0.1 s behind the calls
    float current = 0.0f, target = 10.0f, speed = 2.0f;
    EXPECT_EQ(Probe("KindProbe", "StepFloat", {Arg(current), Arg(target), Arg(speed)}), "2");
    const std::string step = Probe("KindProbe", "StepMoveAgainstSmoothDamp", {Text("Target")});
    const std::string moved = step.substr(0, step.find(' '));
    EXPECT_EQ(moved, step.substr(step.find(' ') + 1));
    EXPECT_NE(moved, "0");
    EXPECT_NE(moved, "10");
}

TEST_F(TweenKindTest, BadCallsLogOneErrorAndLeaveTheObjectAsItWas)
{
    const char* cases[] = {"a null table",
                           "a null object",
                           "MoveFrom with one waypoint",
                           "MoveFrom with no waypoints",
                           "a path of one point",
                           "a path of no points",
                           "waypoints of another type",
                           "ValueTo without onstep",
                           "ValueTo from a Vector4",
                           "a NaN amount",
                           "an infinite scale",
                           "an amount that is no vector",
                           "LookFrom without lookat",
                           "the length of one point",
                           "placing on no points",
                           "a destroyed waypoint"};
    for (int which = 0; which < static_cast<int>(std::size(cases)); ++which)
    {
        GameObject& target = Target("Bad");
        ScriptLogCapture log;
        CallStatic("KindProbe", "Bad", {Text("Bad"), Arg(which)});
        RunFrames(3, false);
        EXPECT_EQ(log.Entries().size(), 1u) << cases[which];
        EXPECT_EQ(Count(), 0) << cases[which];
        EXPECT_EQ(Pose("p", "Bad"), "0 0 0") << cases[which];
        EXPECT_EQ(Pose("r", "Bad"), "0 0 0") << cases[which];
        EXPECT_EQ(Pose("s", "Bad"), "1 1 1") << cases[which];
        DestroyObjectImmediate(&target, true);
    }
}

TEST_F(TweenKindTest, ATweenWhoseObjectIsDestroyedLeavesNoTableBehind)
{
    GameObject& target = Target();
    WarmUp(0.25);
    Entry("path-join");
    RunFrames(2, false);
    ScriptLogCapture log;
    DestroyObjectImmediate(&target, true);
    RunFrames(3, false);
    EXPECT_EQ(Count(), 0);
    EXPECT_TRUE(log.Entries().empty());
}
