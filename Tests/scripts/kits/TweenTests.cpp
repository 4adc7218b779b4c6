// The tween engine from script code on the fixed clock: its curves, one
// tween's frames from start to finish, repeats, pauses, the registry and
// what bad tables do.

#include <cmath>

#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/scripts/kits/KitTestSupport.h"

namespace
{
// Drives a script tween engine through static probe calls and compares its answers, frame traces
// and registry counts with fixed expectations. One table of curve values serves two tests: one
// asks for a curve directly, the other goes through a move's step. The timing tests share a
// sequence: create a receiver object, warm the clock up, launch, then run frames and collect what
// was recorded. The frame numbers they expect depend on that order, because the warm-up sets the
// step length and empties the trace. After a stop, the registry is read at once, but an object's
// own tweens are counted only after a further frame.
struct CurveRow
{
    int kind;
    const char* name;
    float expected[4]; // at t = 0, 0.25, 0.5, 1, from 2 to 12
};

// Worked out from the curves' formulas with start 2 and end 12; the
// exponential curves miss their ends by c/1024 (c/2048 in and out).
const CurveRow kCurveRows[] = {
    {0, "QuadIn", {2.000000f, 2.625000f, 4.500000f, 12.000000f}},
    {1, "QuadOut", {2.000000f, 6.375000f, 9.500000f, 12.000000f}},
    {2, "QuadInOut", {2.000000f, 3.250000f, 7.000000f, 12.000000f}},
    {3, "CubicIn", {2.000000f, 2.156250f, 3.250000f, 12.000000f}},
    {4, "CubicOut", {2.000000f, 7.781250f, 10.750000f, 12.000000f}},
    {5, "CubicInOut", {2.000000f, 2.625000f, 7.000000f, 12.000000f}},
    {6, "QuartIn", {2.000000f, 2.039062f, 2.625000f, 12.000000f}},
    {7, "QuartOut", {2.000000f, 8.835938f, 11.375000f, 12.000000f}},
    {8, "QuartInOut", {2.000000f, 2.312500f, 7.000000f, 12.000000f}},
    {9, "QuintIn", {2.000000f, 2.009766f, 2.312500f, 12.000000f}},
    {10, "QuintOut", {2.000000f, 9.626953f, 11.687500f, 12.000000f}},
    {11, "QuintInOut", {2.000000f, 2.156250f, 7.000000f, 12.000000f}},
    {12, "SineIn", {2.000000f, 2.761205f, 4.928932f, 12.000000f}},
    {13, "SineOut", {2.000000f, 5.826834f, 9.071068f, 12.000000f}},
    {14, "SineInOut", {2.000000f, 3.464466f, 7.000000f, 12.000000f}},
    {15, "ExpoIn", {2.009766f, 2.055243f, 2.312500f, 12.000000f}},
    {16, "ExpoOut", {2.000000f, 10.232233f, 11.687500f, 11.990234f}},
    {17, "ExpoInOut", {2.004883f, 2.156250f, 7.000000f, 11.995117f}},
    {18, "CircIn", {2.000000f, 2.317542f, 3.339746f, 12.000000f}},
    {19, "CircOut", {2.000000f, 8.614378f, 10.660254f, 12.000000f}},
    {20, "CircInOut", {2.000000f, 2.669873f, 7.000000f, 12.000000f}},
    {21, "Linear", {2.000000f, 4.500000f, 7.000000f, 12.000000f}},
    {22, "Spring", {2.000000f, 8.633367f, 12.510158f, 12.000000f}},
    {23, "BounceOut", {2.000000f, 6.726562f, 9.656250f, 12.000000f}},
    {24, "BackIn", {2.000000f, 1.358634f, 1.123025f, 12.000000f}},
    {25, "BackOut", {2.000000f, 10.174097f, 12.876975f, 12.000000f}},
    {26, "BackInOut", {2.000000f, 1.003182f, 7.000000f, 12.000000f}},
    {27, "ElasticOut", {2.000000f, 11.116117f, 12.156250f, 12.000000f}},
};

// Reads the float out of a boxed script result. A null result becomes NaN, which fails the near
// and equal comparisons made with it, so a call that returned nothing cannot pass for 0.
float Unboxed(MonoObject* boxed)
{
    return boxed ? *static_cast<float*>(mono_object_unbox(boxed)) : NAN;
}
} // namespace

class TweenTest : public KitTest
{
protected:
    // A live object with the callback receiver.
    GameObject& Target(const char* name = "Target")
    {
        GameObject& target = NewGameObject(name);
        AddScript(target, "TweenReceiver");
        return target;
    }

    // The frames' trace entries, each frame's prefixed with its number
    // (counted from 1 in this call) when it has any.
    std::string RunTraced(int frames)
    {
        // The result has the form "1:begin step:0 2:step:2.5". A silent frame adds no text but
        // still counts, so a gap in the numbers is a wait.
        std::string text;
        for (int i = 1; i <= frames; ++i)
        {
            RunFrame(false);
            // Draining after each frame ties an entry to the frame that recorded it. Entries left
            // from before the call would be credited to frame 1, which is why WarmUp drains as its
            // last step.
            const std::string entries = DrainTrace();
            if (!entries.empty())
                text += (text.empty() ? "" : " ") + std::to_string(i) + ":" + entries;
        }
        return text;
    }

    // Past the clock's first two frames, which keep a nominal step.
    void WarmUp(double frameTime)
    {
        // These two frames must come before the new frame time is set, or the first frames a test
        // counts would not have the length it asked for.
        RunFrames(2, false);
        SetFrameTime(frameTime);
        DrainTrace();
    }

    void LaunchFloat(const char* name, float duration, float delay, const char* repeat)
    {
        CallStatic("KitProbe", "LaunchFloat", {Text(name), Arg(duration), Arg(delay), Text(repeat)});
    }

    // The probe answers in text. std::stoi throws on text that does not start with a number, so an
    // empty answer cannot be mistaken for a count of 0.
    int Count() { return std::stoi(Probe("KitProbe", "Count")); }
};

TEST_F(TweenTest, EveryCurveGivesItsFormulasValuesInSinglePrecision)
{
    const float times[] = {0.0f, 0.25f, 0.5f, 1.0f};
    for (const CurveRow& row : kCurveRows)
    {
        for (int i = 0; i < 4; ++i)
        {
            int kind = row.kind;
            float start = 2.0f, end = 12.0f, t = times[i];
            const float value = Unboxed(CallStatic("KitProbe", "Ease", {Arg(kind), Arg(start), Arg(end), Arg(t)}));
            // The tolerance grows with the value: about 4e-5 near 2 and 2.4e-4 near 12. That is
            // still far below the 0.0098 by which ExpoOut misses its end, so a curve that snapped
            // to 12 there would fail.
            EXPECT_NEAR(value, row.expected[i], 2e-5f * std::fabs(row.expected[i])) << row.name << " at t = " << t;
        }
    }
    // Outside the enumeration no curve is selected.
    for (int kind : {28, -1})
    {
        float start = 0.0f, end = 1.0f, t = 0.5f;
        EXPECT_TRUE(std::isnan(Unboxed(CallStatic("KitProbe", "Ease", {Arg(kind), Arg(start), Arg(end), Arg(t)}))));
    }
}

// A move's step eases its three coordinates with the curve its easing
// selected, called without the delegate: each kind must still reach the
// curve's own values.
TEST_F(TweenTest, EveryEasingMovesAlongItsCurve)
{
    for (const CurveRow& row : kCurveRows)
    {
        // Indices 1 and 2 are the columns for t = 0.25 and t = 0.5, the inner points where the
        // curves differ; at the ends most of them agree.
        for (int i : {1, 2})
        {
            int kind = row.kind;
            float t = i == 1 ? 0.25f : 0.5f;
            const float x = Unboxed(CallStatic("KindProbe", "EasedMove", {Arg(kind), Arg(t)}));
            // The extra 1e-5 is an absolute allowance on top of the relative one used for the bare
            // curves.
            EXPECT_NEAR(x, row.expected[i], 2e-5f * std::fabs(row.expected[i]) + 1e-5f) << row.name << " at t = " << t;
        }
    }
}

TEST_F(TweenTest, AnglesTakeTheShorterWayAndThePunchRestsAtBothEnds)
{
    // The expected ends are not wrapped into 0 to 360. From 10 to 350 the plain difference is 340,
    // more than half a turn, so the way is -20 and ends at -10. From 350 to 10 it is +20 and ends
    // at 370. From 10 to 100 is under half a turn and stays as given.
    const struct
    {
        float start, end, expected;
    } angles[] = {{10.0f, 350.0f, -10.0f}, {350.0f, 10.0f, 370.0f}, {10.0f, 100.0f, 100.0f}};
    for (auto angle : angles)
    {
        float one = 1.0f;
        EXPECT_FLOAT_EQ(Unboxed(CallStatic("KitProbe", "AngleLerp", {Arg(angle.start), Arg(angle.end), Arg(one)})),
                        angle.expected)
            << angle.start << " to " << angle.end;
    }
    for (float t : {0.0f, 1.0f})
    {
        float amplitude = 5.0f;
        // The comparison is exact, so even a tiny remainder at t = 1 fails: a finished punch must
        // leave no offset behind.
        EXPECT_EQ(Unboxed(CallStatic("KitProbe", "Punch", {Arg(amplitude), Arg(t)})), 0.0f);
    }
}

TEST_F(TweenTest, ALinearFloatTweenStepsEachFrameThenEndsExactlyAtItsEnd)
{
    Target();
    WarmUp(0.25);
    LaunchFloat("Target", 1.0f, 0.0f, "none");
    // No frame has run yet, so the launch itself must have entered the tween in the registry.
    EXPECT_EQ(Count(), 1);
    // One second is four steps of 0.25 s, and the first frame applies progress 0, so the end value
    // arrives in frame 5 together with the finish. Frame 6 shows that nothing follows.
    EXPECT_EQ(RunTraced(6), "1:begin step:0 2:step:2.5 3:step:5 4:step:7.5 5:step:10 finish");
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Probe("KitProbe", "CountOn", {Text("Target")}), "0");
}

TEST_F(TweenTest, ARestartWaitsItsDelayAgainAndRunsFromTheStart)
{
    Target();
    WarmUp(0.25);
    LaunchFloat("Target", 1.0f, 0.5f, "Restart");
    // Sixteen frames reach into the second pass; the comparison stops before frame 13. The first
    // pass takes its five steps in frames 4 to 8, and the next one begins in frame 10.
    const std::string trace = RunTraced(16);
    // Each pass begins two frames (0.5 s) after the last ended (the delay's
    // coroutine resumes after the frame's updates).
    EXPECT_EQ(trace.substr(0, trace.find(" 13:")),
              "3:begin 4:step:0 5:step:2.5 6:step:5 7:step:7.5 8:step:10 finish 10:begin 11:step:0 12:step:2.5")
        << trace;
    // A repeating tween keeps its one registry entry between passes: neither dropped nor added
    // twice.
    EXPECT_EQ(Count(), 1);
}

TEST_F(TweenTest, APingPongRunsItsSecondPassBackToTheStart)
{
    Target();
    WarmUp(0.25);
    LaunchFloat("Target", 1.0f, 0.0f, "pingpong");
    // Frame 6 repeats the 10 of frame 5 because the way back starts with its own progress 0. At
    // each turn the next pass's begin is recorded before the finish of the pass that ended.
    EXPECT_EQ(RunTraced(10), "1:begin step:0 2:step:2.5 3:step:5 4:step:7.5 5:step:10 begin finish 6:step:10 "
                             "7:step:7.5 8:step:5 9:step:2.5 10:step:0 begin finish");
}

TEST_F(TweenTest, APauseInTheStartDelayKeepsWhatIsLeftOfItForTheResume)
{
    Target();
    WarmUp(0.08);
    LaunchFloat("Target", 1.0f, 1.0f, "none");
    EXPECT_EQ(RunTraced(6), ""); // 0.4 s into the delay after the first frame started it
    CallStatic("KitProbe", "Pause", {Text("Target")});
    // Twenty frames of 0.08 s are 1.6 s, longer than the 0.6 s left of the delay, so a delay that
    // ran on during the pause would show up here.
    EXPECT_EQ(RunTraced(20), "");
    CallStatic("KitProbe", "Resume", {Text("Target")});
    const std::string trace = RunTraced(12);
    // 0.6 s after the resume (7.5 frames), and once.
    EXPECT_EQ(trace.substr(0, 8), "8:begin ") << trace;
    // The search starts after the eight characters of "8:begin ", so it finds only a second begin,
    // as a delay resumed twice would give.
    EXPECT_EQ(trace.find("begin", 8), std::string::npos) << trace;
}

TEST_F(TweenTest, OnRealTimeAPassCountsNeitherItsDelayNorAPause)
{
    Target();
    WarmUp(0.25);
    float delay = 0.5f;
    CallStatic("KitProbe", "LaunchUnscaled", {Text("Target"), Arg(delay)});
    // The first step is still 0 after the 0.5 s delay. Had the delay counted as progress, the pass
    // would start part of the way along.
    EXPECT_EQ(RunTraced(5), "4:step:0 5:step:2.5");
    CallStatic("KitProbe", "Pause", {Text("Target")});
    // Eight frames are 2 s, longer than the pass itself. The next step must nevertheless be 5, one
    // step after the 2.5 before the pause, and not the end value.
    RunFrames(8, false);
    CallStatic("KitProbe", "Resume", {Text("Target")});
    EXPECT_EQ(RunTraced(4), "1:step:5 2:step:7.5 3:step:10");
}

TEST_F(TweenTest, AnIntegerDurationUnderACapitalisedKeyRunsThatManySeconds)
{
    Target();
    WarmUp(0.25);
    // The answer names the type the duration is held in as well as its value: the integer has
    // become a float. Two seconds are eight steps after the first frame, hence the finish in frame
    // 9.
    EXPECT_EQ(Probe("KitProbe", "LaunchWithIntegerDuration", {Text("Target")}), "Single 2");
    EXPECT_EQ(RunTraced(10), "9:finish");
}

TEST_F(TweenTest, ARateSetsTheDurationOnlyWhenItIsAPositiveNumber)
{
    Target();
    WarmUp(0.25);
    const struct
    {
        float rate;
        const char* duration;
        size_t warnings;
    } rows[] = {{4.0f, "2", 0}, {-1.0f, "7", 1}, {0.0f, "7", 1}, {INFINITY, "7", 1}, {NAN, "7", 1}};
    // A rate of 4 replaces the duration with 2. Zero, negative, infinite and NaN rates leave the
    // table's own 7 in force and log one warning each.
    for (auto row : rows)
    {
        ScriptLogCapture log;
        float rate = row.rate;
        CallStatic("KitProbe", "LaunchWithRate", {Text("Target"), Arg(rate)});
        RunFrame(false);
        EXPECT_EQ(Probe("KitProbe", "DurationOf", {Text("Target")}), row.duration) << "rate " << row.rate;
        EXPECT_EQ(log.Entries().size(), row.warnings) << "rate " << row.rate;
        CallStatic("KitProbe", "StopAll");
        // The stopped tween gets a frame to leave the object before the next row launches on the
        // same one, so DurationOf does not meet two.
        RunFrame(false);
    }
}

TEST_F(TweenTest, UnusableSettingsFallBackToTheDefaultsWithAWarningEach)
{
    Target();
    ScriptLogCapture log;
    EXPECT_EQ(Probe("KitProbe", "LaunchFallbacks", {Text("Target")}), "1 ExpoOut");
    // Exactly two entries: one for the duration and one for the easing, with no further complaint
    // about the same table.
    EXPECT_EQ(log.Entries().size(), 2u);
    EXPECT_TRUE(log.Contains("'duration' must be a number"));
    EXPECT_TRUE(log.Contains("easing '3' is not supported"));
}

TEST_F(TweenTest, StopAllEndsTheTweensOfEveryListedObjectAndEmptiesTheRegistry)
{
    for (const char* name : {"A", "B", "D"})
        Target(name);
    for (const char* name : {"A", "B", "A", "D"})
        CallStatic("KitProbe", "LaunchIdle", {Text(name), Text("value"), Text("float")});
    RunFrame(false);
    EXPECT_EQ(Count(), 4);
    // The filter ignores case and matches the start of type and method joined together:
    // "valuefloat" fits the four tables, while one more letter fits none.
    const struct
    {
        const char* type;
        const char* count;
    } types[] = {{"VALUE", "4"}, {"valuefloat", "4"}, {"valuefloatx", "0"}, {"move", "0"}};
    for (auto type : types)
        EXPECT_EQ(Probe("KitProbe", "CountType", {Text(type.type)}), type.count) << type.type;
    EXPECT_EQ(Probe("KitProbe", "CountOn", {Text("A")}), "2");
    CallStatic("KitProbe", "StopAll");
    // The registry is empty at once, whereas the objects are checked after another frame.
    EXPECT_EQ(Count(), 0);
    RunFrame(false);
    for (const char* name : {"A", "B", "D"})
        EXPECT_EQ(Probe("KitProbe", "CountOn", {Text(name)}), "0") << name;
}

TEST_F(TweenTest, StoppingAnObjectRemovesOnlyItsTablesWhereverTheyStand)
{
    for (const char* name : {"A", "B", "C", "D", "E"})
        Target(name);
    for (const char* name : {"A", "B", "C", "D", "E", "C"})
        CallStatic("KitProbe", "LaunchIdle", {Text(name), Text("value"), Text("float")});
    RunFrame(false);
    // Owners are listed newest first. C was launched third and last, so it stands at both the
    // front and the middle.
    EXPECT_EQ(Probe("KitProbe", "RegistryOwners"), "C E D C B A");
    // Both of C's tables (the newest and one in the middle), then the oldest,
    // then the newest left.
    const struct
    {
        const char* stopped;
        const char* left;
    } steps[] = {{"C", "E D B A"}, {"A", "E D B"}, {"E", "D B"}, {"B", "D"}, {"D", ""}};
    for (auto step : steps)
    {
        CallStatic("KitProbe", "Stop", {Text(step.stopped)});
        EXPECT_EQ(Probe("KitProbe", "RegistryOwners"), step.left) << step.stopped;
    }
    RunFrame(false);
    for (const char* name : {"A", "B", "C", "D", "E"})
        EXPECT_EQ(Probe("KitProbe", "CountOn", {Text(name)}), "0") << name;
}

TEST_F(TweenTest, OfTwoEqualLookTweensTheNewOneGivesWayAndADifferentOneWins)
{
    Target();
    float z = 10.0f;
    CallStatic("KitProbe", "LaunchLookAt", {Text("Target"), Arg(z)});
    RunFrame(false);
    const std::string first = Probe("KitProbe", "NewestId");
    // An assertion, because the comparisons below mean nothing unless this id belongs to the tween
    // that is running.
    ASSERT_EQ(Probe("KitProbe", "RunningIds", {Text("Target")}), first);

    CallStatic("KitProbe", "LaunchLookAt", {Text("Target"), Arg(z)});
    RunFrame(false);
    EXPECT_EQ(Probe("KitProbe", "RunningIds", {Text("Target")}), first);
    EXPECT_EQ(Count(), 1);

    z = 20.0f;
    CallStatic("KitProbe", "LaunchLookAt", {Text("Target"), Arg(z)});
    // Read before the frame in which the two tweens meet, so the id is that of the newcomer
    // whatever the outcome.
    const std::string second = Probe("KitProbe", "NewestId");
    RunFrame(false);
    EXPECT_EQ(Probe("KitProbe", "RunningIds", {Text("Target")}), second);
    EXPECT_EQ(Count(), 1);
}

TEST_F(TweenTest, ALookTweenTurnsTheShorterWayToItsTarget)
{
    Target();
    WarmUp(0.25);
    float heading = 10.0f;
    CallStatic("KitProbe", "SetEulerY", {Text("Target"), Arg(heading)});
    // A point at a heading of 350 degrees.
    float x = -10.0f * std::sin(10.0f * 3.14159265f / 180.0f), y = 0.0f, z = 10.0f * std::cos(10.0f * 3.14159265f / 180.0f);
    float duration = 1.0f;
    CallStatic("KitProbe", "LaunchLook", {Text("Target"), Arg(x), Arg(y), Arg(z), Arg(duration)});
    RunFrames(3, false); // progress 0, 0.25 and 0.5 applied: halfway from 10 to -10
    // The longer way round would be at 180 here, so the midpoint tells the two directions apart;
    // the final heading alone could not.
    EXPECT_EQ(Probe("KitProbe", "EulerY", {Text("Target")}), "0");
    RunFrames(3, false);
    EXPECT_EQ(Probe("KitProbe", "EulerY", {Text("Target")}), "350");
    EXPECT_EQ(Count(), 0);
}

TEST_F(TweenTest, ABadTableLogsOneLineAndLeavesNothingRunning)
{
    const char* cases[] = {"a null value", "an odd item count", "keys equal once lower-cased", "an unknown kind",
                           "a callback that is no method name", "a mode no row knows",
                           "from and to of two types", "a look tween without a target", "a key given twice",
                           "a repeat outside the enumeration", "an easing without a curve"};
    // The index selects the case inside the probe, so the labels must keep the probe's order.
    for (int which = 0; which < static_cast<int>(std::size(cases)); ++which)
    {
        GameObject& target = Target("Bad");
        ScriptLogCapture log;
        CallStatic("KitProbe", "LaunchBad", {Text("Bad"), Arg(which)});
        RunFrames(6, false);
        EXPECT_EQ(log.Entries().size(), 1u) << cases[which];
        EXPECT_EQ(Count(), 0) << cases[which];
        EXPECT_EQ(Probe("KitProbe", "CountOn", {Text("Bad")}), "0") << cases[which];
        // Draining here also clears the trace for the next case. Steps are ruled out, but other
        // entries are not.
        EXPECT_EQ(DrainTrace().find("step"), std::string::npos) << cases[which];
        // Each case creates another object called "Bad" and the probes look it up by name, so the
        // old one must be gone first.
        DestroyObjectImmediate(&target, true);
    }
}
