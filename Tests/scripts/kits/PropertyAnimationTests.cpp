// The property animations' timing and curves, and the manager that steps
// and pools them, from script code on the fixed clock.

#include <cmath>
#include <string>

#include "Tests/scripts/kits/KitTestSupport.h"

using PropertyAnimationTest = KitTest;

TEST_F(PropertyAnimationTest, StepWaitsRunsPassesAndFoldsEndlessOnes)
{
    const struct
    {
        float duration, delay;
        bool pingPong, repeatDelay;
        const char* steps;
        const char* trace;
    } rows[] = {
        // The delay runs out inside the third frame; only its last 0.1 s counts.
        {1.0f, 0.5f, true, false, "0.2 0.2 0.2",
         "=True e0 d1 w0.3 =True e0 d1 w0.1 a:started a:delay a:apply@0.1 =True e0.1 d1 w-0.1"},
        // The fourth step ends the run without an Apply.
        {1.0f, 0.0f, true, false, "0.3 0.3 0.3 0.3",
         "a:started a:apply@0.3 =True e0.3 d1 w0 a:apply@0.6 =True e0.6 d1 w0 a:apply@0.9 =True e0.9 d1 w0 "
         "a:end a:completed =False e1.2 d1 w0"},
        // Ping-pong turns at the end (1.2 folds to 0.8) and at the start (-0.2 to 0.2).
        {-1.0f, 0.0f, true, false, "0.8 0.4 0.6 0.4",
         "a:started a:apply@0.8 =True e0.8 d1 w0 a:apply@0.8 =True e0.8 d-1 w0 a:apply@0.2 =True e0.2 d-1 w0 "
         "a:started a:apply@0.2 =True e0.2 d1 w0"},
        {-1.0f, 0.0f, false, false, "0.9 0.3",
         "a:started a:apply@0.9 =True e0.9 d1 w0 a:started a:loop a:apply@0.2 =True e0.2 d1 w0"},
        // A negative delay counts as none: started comes at once.
        {1.0f, -0.5f, true, false, "0.25", "a:started a:apply@0.25 =True e0.25 d1 w0"},
        // A frame three and a half short passes long folds once per pass.
        {-0.1f, 0.0f, true, false, "0.35", "a:started a:started a:apply@0.05 =True e0.05 d-1 w0"},
        {-0.1f, 0.0f, false, false, "0.35",
         "a:started a:started a:loop a:started a:loop a:started a:loop a:apply@0.05 =True e0.05 d1 w0"},
        // Back at the start the delay is waited again, and the pass starts from the start.
        {-0.5f, 0.2f, true, true, "0.25 0.5 0.5 0.1 0.2",
         "a:started a:delay a:apply@0.05 =True e0.05 d1 w-0.05 a:apply@0.45 =True e0.45 d-1 w-0.05 "
         "a:apply@0 =True e0 d1 w0.2 =True e0 d1 w0.1 a:started a:delay a:apply@0.1 =True e0.1 d1 w-0.1"},
        // A delay that runs out exactly at a frame's end has run out.
        {1.0f, 0.25f, true, false, "0.125 0.125 0.125",
         "=True e0 d1 w0.125 a:started a:delay a:apply@0 =True e0 d1 w0 a:apply@0.125 =True e0.125 d1 w0"},
    };
    for (const auto& row : rows)
    {
        float duration = row.duration, delay = row.delay;
        MonoBoolean pingPong = row.pingPong, repeatDelay = row.repeatDelay;
        EXPECT_EQ(Probe("LumoAnimationProbe", "Steps",
                        {Arg(duration), Arg(delay), Arg(pingPong), Arg(repeatDelay), Text(row.steps)}),
                  row.trace)
            << "duration " << row.duration << ", delay " << row.delay << ", steps " << row.steps;
    }
    EXPECT_EQ(Probe("LumoAnimationProbe", "Pausing"),
              "idle False paused True e0 d1 w0.5 unpaused e0 d1 w0.2");
}

TEST_F(PropertyAnimationTest, EveryCurveMeetsItsFormulaAtItsStartQuarterMiddleAndEnd)
{
    // From 1 by 2 over 2 s, at 0, 0.5, 1 and 2 s.
    const struct
    {
        int easing;
        float start, quarter, middle, end;
    } rows[] = {
        {0, 1, 1.5f, 2, 3},                              // Linear
        {1, 1, 0.8717269f, 0.824605f, 3},                // BackIn
        {2, 1, 2.63482f, 3.175395f, 3},                  // BackOut
        {3, 1, 0.8006363f, 2, 3},                        // BackInOut
        {4, 1, 2.087698f, 2, 3},                         // BackOutIn
        {5, 1, 1.054688f, 1.46875f, 3},                  // BounceIn
        {6, 1, 1.945312f, 2.53125f, 3},                  // BounceOut
        {7, 1, 1.234375f, 2, 3},                         // BounceInOut
        {8, 1, 1.765625f, 2, 3},                         // BounceOutIn
        {9, 1, 1.063508f, 1.267949f, 3},                 // CircularIn
        {10, 1, 2.322875f, 2.732051f, 3},                // CircularOut
        {11, 1, 1.133975f, 2, 3},                        // CircularInOut
        {12, 1, 1.866025f, 2, 3},                        // CircularOutIn
        {13, 1, 1.03125f, 1.25f, 3},                     // CubicIn
        {14, 1, 2.15625f, 2.75f, 3},                     // CubicOut
        {15, 1, 1.125f, 2, 3},                           // CubicInOut
        {16, 1, 1.875f, 2, 3},                           // CubicOutIn
        {17, 1, 0.9889514f, 0.96875f, 3},                // ElasticIn
        {18, 1, 2.823223f, 3.03125f, 3},                 // ElasticOut
        {19, 1, 1.023939f, 2, 3},                        // ElasticInOut
        {20, 1, 2.015625f, 2, 3},                        // ElasticOutIn
        {21, 1.001953f, 1.011049f, 1.0625f, 3},          // ExponentialIn: b + c·2⁻¹⁰ at the start
        {22, 1, 2.646447f, 2.9375f, 2.998047f},          // ExponentialOut
        {23, 1.000977f, 1.03125f, 2, 2.999023f},         // ExponentialInOut
        {24, 1, 1.96875f, 2.000977f, 3},                 // ExponentialOutIn
        {25, 1, 1.125f, 1.5f, 3},                        // QuadraticIn
        {26, 1, 1.875f, 2.5f, 3},                        // QuadraticOut
        {27, 1, 1.25f, 2, 3},                            // QuadraticInOut
        {28, 1, 1.75f, 2, 3},                            // QuadraticOutIn
        {29, 1, 1.007812f, 1.125f, 3},                   // QuarticIn
        {30, 1, 2.367188f, 2.875f, 3},                   // QuarticOut
        {31, 1, 1.0625f, 2, 3},                          // QuarticInOut
        {32, 1, 1.9375f, 2, 3},                          // QuarticOutIn
        {33, 1, 1.001953f, 1.0625f, 3},                  // QuinticIn
        {34, 1, 2.525391f, 2.9375f, 3},                  // QuinticOut
        {35, 1, 1.03125f, 2, 3},                         // QuinticInOut
        {36, 1, 1.96875f, 2, 3},                         // QuinticOutIn
        {37, 1, 1.152241f, 1.585786f, 3},                // SinusoidalIn
        {38, 1, 1.765367f, 2.414214f, 3},                // SinusoidalOut
        {39, 1, 1.292893f, 2, 3},                        // SinusoidalInOut
        {40, 1, 1.707107f, 2, 3},                        // SinusoidalOutIn
        {41, 1, 2.326674f, 3.102032f, 3},                // Spring
    };
    auto curve = [](int easing, float t) {
        float b = 1, c = 2, d = 2;
        return std::stof(Probe("LumoAnimationProbe", "Curve", {Arg(easing), Arg(t), Arg(b), Arg(c), Arg(d)}));
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.easing);
        EXPECT_NEAR(curve(row.easing, 0.0f), row.start, 2e-5f);
        EXPECT_NEAR(curve(row.easing, 0.5f), row.quarter, 2e-5f);
        EXPECT_NEAR(curve(row.easing, 1.0f), row.middle, 2e-5f);
        EXPECT_NEAR(curve(row.easing, 2.0f), row.end, 2e-5f);
        // The transform kinds call the built-in curves without their delegates.
        int easing = row.easing;
        for (MonoBoolean own : {false, true})
            EXPECT_EQ(Probe("LumoAnimationProbe", "OffTheCurve", {Arg(easing), Arg(own)}), "") << "own " << int(own);
    }
    // The spring holds its end past the pass; values outside the enumeration ease linearly.
    EXPECT_FLOAT_EQ(curve(41, 4.0f), 3.0f);
    for (int outside : {42, -1})
        EXPECT_FLOAT_EQ(curve(outside, 0.5f), 1.5f) << outside;
}

class AnimationManagerTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // Past the clock's first frames, whose steps are shorter.
        RunFrames(2, false);
        SetFrameTime(0.125);
    }
    void TearDown() override
    {
        float one = 1.0f;
        CallStatic("LumoAnimationProbe", "SetTimeScale", {Arg(one)});
        KitTest::TearDown();
    }
    std::string Frame()
    {
        RunFrame(false);
        return DrainTrace();
    }
    int Running() { return std::stoi(Probe("LumoAnimationProbe", "RunningCount")); }
};

TEST_F(AnimationManagerTest, TheNewestStepsFirstAndAFinisherLeavesTheRestSteppedOnce)
{
    const struct
    {
        const char* durations; // of P, Q and R, started in this order
        const char* frame;
    } rows[] = {
        {"1 1 1", "R:apply@0.125 Q:apply@0.125 P:apply@0.125"},
        // The middle one finishes: both neighbours still step once.
        {"1 0.1 1", "R:apply@0.125 Q:end Q:completed P:apply@0.125"},
        // The first on the list finishes: the walk goes on with the next.
        {"1 1 0.1", "R:end R:completed Q:apply@0.125 P:apply@0.125"},
    };
    for (const auto& row : rows)
    {
        CallStatic("LumoAnimationProbe", "StartProbes", {Text("P Q R"), Text(row.durations)});
        EXPECT_EQ(Frame(), row.frame) << row.durations;
        CallStatic("LumoAnimationProbe", "CancelAll");
    }
    // A finisher that stops the next on the list: the walk goes on past it.
    CallStatic("LumoAnimationProbe", "StartProbes", {Text("P Q R"), Text("1 1 0.1")});
    int finisher = 2, next = 1;
    CallStatic("LumoAnimationProbe", "StopOnFinish", {Arg(finisher), Arg(next)});
    EXPECT_EQ(Frame(), "R:end R:completed Q:completed P:apply@0.125");
    EXPECT_EQ(Running(), 1);
    CallStatic("LumoAnimationProbe", "CancelAll");
}

TEST_F(AnimationManagerTest, ACompletedCallbackThatStartsItsKindGetsAnotherInstanceSteppedNextFrame)
{
    CallStatic("LumoAnimationProbe", "StartChained");
    EXPECT_EQ(Frame(), "chained");
    EXPECT_EQ(Probe("LumoAnimationProbe", "Chained"), "other True running True at 1,0,0");
    RunFrame(false);
    EXPECT_EQ(Probe("LumoAnimationProbe", "Chained"), "other True running True at 1.125,0,0");
}

TEST_F(AnimationManagerTest, CancelAllCallsNothingAndFreesTheTransitionsEntries)
{
    EXPECT_EQ(Probe("LumoAnimationProbe", "CancelEverything"), "3 -> 0 [] pooled True entries False");
}

TEST_F(AnimationManagerTest, ATimeScaleOfZeroFreezesDelaysToo)
{
    CallStatic("LumoAnimationProbe", "StartWaiting");
    DrainTrace();
    float zero = 0.0f;
    CallStatic("LumoAnimationProbe", "SetTimeScale", {Arg(zero)});
    RunFrames(3, false);
    EXPECT_EQ(Probe("LumoAnimationProbe", "Waiting"), "0.1 0,0,0");
    float one = 1.0f;
    CallStatic("LumoAnimationProbe", "SetTimeScale", {Arg(one)});
    EXPECT_EQ(Frame(), "started");
    EXPECT_EQ(Probe("LumoAnimationProbe", "Waiting"), "-0.025 0.025,0.025,0.025");
}

TEST_F(AnimationManagerTest, WarmPoolsStartAndFinishWithoutGarbage)
{
    // Bytes per start and finish, and per update of a hundred running moves.
    EXPECT_EQ(Probe("LumoAnimationProbe", "Garbage"), "0 0");
}

TEST_F(AnimationManagerTest, ADestroyedManagerCompletesWhatRunsOnceAndANewOneStartsEmpty)
{
    CallStatic("LumoAnimationProbe", "StartProbes", {Text("P Q"), Text("1 -1")});
    Frame();
    CallStatic("LumoAnimationProbe", "DestroyManager");
    EXPECT_EQ(DrainTrace(), "Q:completed P:completed");
    EXPECT_EQ(Probe("LumoAnimationProbe", "ManagerExists"), "False");
    EXPECT_EQ(Running(), 0);
    EXPECT_EQ(Frame(), "");
}
