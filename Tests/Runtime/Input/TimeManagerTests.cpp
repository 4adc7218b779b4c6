/*
 * Drives a TimeManager through chosen clock values and checks its frame time, fixed steps, frame
 * limiter, time scale and loaded settings. The fixture hands the manager ManualClock's two
 * functions, so time moves when a test sets it, when the manager sleeps, or by a set amount per
 * reading. Frame() then plays one pass of the player loop, an update followed by fixed steps until
 * none is due. ManualClock's state is static and shared by the managers in a test, which is why
 * the limiter cases reset it before each sync. The settings tests instead feed a manager three
 * floats and run its consistency check before reading the values back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Input/InputTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
// A broken fixed-step loop must fail the test, not hang it.
constexpr int kFixedStepGuard = 100000;

class TimeManagerTest : public testing::Test
{
protected:
    // Also called by the tests themselves at the start of a table case, to begin again on the same
    // manager. It does not touch the time scale, so those cases set their own afterwards.
    void SetUp() override
    {
        ManualClock::Reset(0.0);
        // The clock goes in before ResetTime, because the reset takes the current reading as the
        // origin of real time.
        time->SetTimeSource(&ManualClock::Read);
        time->SetSleepFunction(&ManualClock::Sleep);
        time->ResetTime();
    }

    // One frame of the player loop at this clock value: the time update,
    // then the fixed-step loop. The number of fixed steps it ran.
    int Frame(double clock)
    {
        ManualClock::now = clock;
        time->Update();
        int steps = 0;
        // StepFixedTime is asked first, so a normal frame ends on its false answer, which also
        // puts the manager back on frame time. Leaving earlier would make a later GetCurTime
        // report the fixed clock.
        while (time->StepFixedTime() && steps < kFixedStepGuard)
            ++steps;
        return steps;
    }

    // Past the first-frame rules, at this clock value.
    void WarmUp(double clock)
    {
        // The first frame moves no game time, the second moves one nominal frame, and the third is
        // measured from the clock. At time scale 1 game time ends at 0.04, with the next delta
        // counted from `clock`.
        Frame(clock - 0.04);
        Frame(clock - 0.02);
        Frame(clock);
    }

    // googletest builds a new fixture for each test, so state carries over between the cases of
    // one table but not between tests.
    ScopedObject<TimeManager> time;
};

TEST_F(TimeManagerTest, FixedStepsFillEachFrameAndTheFixedClockTrailsByLessThanAStep)
{
    // Every sequence starts after a reset: the first frame runs the reset's
    // fixed step at time 0 and the second advances one nominal frame of
    // 0.02 x time scale, whatever the clock says.
    struct Case
    {
        const char* what;
        double frame;
        float timeScale;
        std::vector<int> steps;
        double finalTime;
    };
    // In the first row frame time goes 0, 0.02, 0.05, 0.08, 0.11. The fixed clock reaches 0, 0.02,
    // 0.04, 0.08, 0.10, which takes 1, 1, 1, 2 and 1 steps. The final time is the nominal second
    // frame plus the measured ones, here six of 0.03.
    const Case cases[] = {
        {"0.03 s frames run one and two steps in turn", 0.03, 1.0f, {1, 1, 1, 2, 1, 2, 1, 2}, 0.02 + 6 * 0.03},
        {"0.05 s frames run two and three steps in turn", 0.05, 1.0f, {1, 1, 2, 3, 2, 3}, 0.02 + 4 * 0.05},
        {"half speed runs half the steps", 0.03, 0.5f, {1, 0, 1, 1, 0, 1}, 0.01 + 4 * 0.015},
        {"time scale 0 stops both clocks", 0.03, 0.0f, {1, 0, 0, 0, 0}, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetUp();
        time->SetTimeScale(c.timeScale);
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            EXPECT_EQ(Frame(i * c.frame), c.steps[i]) << "frame " << i;
            const double fixed = time->GetFixedTime().curFrameTime;
            const double frameTime = time->GetDynamicTime().curFrameTime;
            // Together these two checks fix the step count: one step too many puts the fixed clock
            // ahead of the frame, one too few leaves it a whole step behind.
            EXPECT_LE(fixed, frameTime) << "frame " << i;
            EXPECT_LT(frameTime, fixed + time->GetFixedDeltaTime()) << "frame " << i;
            EXPECT_FALSE(time->IsUsingFixedTimeStep());
        }
        EXPECT_NEAR(time->GetCurTime(), c.finalTime, 1e-9);
        EXPECT_EQ(time->GetFrameCount(), static_cast<int>(c.steps.size()));
    }
}

TEST_F(TimeManagerTest, ALongFrameAdvancesByTheMaximumTimestepAndTimeRunsOnFromThere)
{
    struct Case
    {
        float timeScale;
        float expectedDelta;
        int maximumSteps;
    };
    // The clamp applies to real time and the scale comes after it: 2 s becomes 1/3 s, then 0.1667
    // at half speed. Scaling first would give 1 s, and clamping that would give 0.3333.
    const Case cases[] = {
        {1.0f, 0.33333334f, 17},
        {0.5f, 0.16666667f, 9},
        {2.0f, 0.6666667f, 34},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.timeScale);
        SetUp();
        time->SetTimeScale(c.timeScale);
        WarmUp(1.0);
        const double before = time->GetCurTime();

        const int steps = Frame(3.0);
        EXPECT_FLOAT_EQ(time->GetDeltaTime(), c.expectedDelta);
        EXPECT_NEAR(time->GetCurTime(), before + c.expectedDelta, 1e-6);
        // A delta of 0.3333 holds 16.67 steps of 0.02, so 16 or 17 run, depending on how far the
        // fixed clock trailed before the frame.
        EXPECT_LE(steps, c.maximumSteps);
        EXPECT_GE(steps, c.maximumSteps - 1);

        // The real time cut off by the clamp is dropped, not owed: this frame adds just its own
        // 0.02 s, scaled.
        Frame(3.02);
        EXPECT_NEAR(time->GetCurTime(), before + c.expectedDelta + 0.02 * c.timeScale, 1e-6);
    }
}

TEST_F(TimeManagerTest, AFrameDeltaIsTheScaledRealTimeButNeverBelowTheMinimumAdvance)
{
    struct Case
    {
        const char* what;
        float timeScale;
        double realFrame;
        double expectedDelta;
    };
    const Case cases[] = {
        {"real speed", 1.0f, 0.02, 0.02},
        {"half speed", 0.5f, 0.02, 0.01},
        {"double speed", 2.0f, 0.02, 0.04},
        {"two updates at one clock value", 1.0f, 0.0, 1e-5},
        {"the minimum advance is not scaled", 0.5f, 0.0, 1e-5},
        {"just over the maximum timestep", 1.0f, 0.34, 1.0 / 3.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetUp();
        time->SetTimeScale(c.timeScale);
        WarmUp(1.0);
        const double before = time->GetCurTime();
        Frame(1.0 + c.realFrame);
        // The tolerance is far below 1e-5, so a minimum advance wrongly scaled to 5e-6 would fail.
        EXPECT_NEAR(time->GetDeltaTime(), c.expectedDelta, 1e-7);
        EXPECT_NEAR(time->GetCurTime() - before, c.expectedDelta, 1e-7);
        // For a delta of 1e-5 the inverse is expected to be 1 rather than 100000. The 1e-3 merely
        // separates those two rows from the others.
        const float expectedInverse = c.expectedDelta > 1e-3 ? 1.0f / time->GetDeltaTime() : 1.0f;
        EXPECT_FLOAT_EQ(time->GetInvDeltaTime(), expectedInverse);
    }
}

TEST_F(TimeManagerTest, AfterAResetTheFirstFramesKeepTheNominalDeltaAndTheFirstFixedStepRunsAtZero)
{
    ManualClock::now = 10.0;
    time->ResetTime();

    // The first update counts the frame and nothing else, however late it is.
    ManualClock::now = 12.0;
    time->Update();
    EXPECT_EQ(time->GetFrameCount(), 1);
    EXPECT_EQ(time->GetRenderFrameCount(), 1);
    EXPECT_EQ(time->GetCurTime(), 0.0);
    EXPECT_FLOAT_EQ(time->GetDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(time->GetInvDeltaTime(), 50.0f);
    EXPECT_EQ(time->GetSmoothDeltaTime(), 0.0f);

    ASSERT_TRUE(time->StepFixedTime());
    EXPECT_TRUE(time->IsUsingFixedTimeStep());
    EXPECT_EQ(time->GetCurTime(), 0.0);
    // The refused step is what switches the manager back from fixed time to frame time.
    EXPECT_FALSE(time->StepFixedTime());
    EXPECT_FALSE(time->IsUsingFixedTimeStep());

    // The second is one nominal frame, even 28 s later.
    ManualClock::now = 40.0;
    time->Update();
    EXPECT_NEAR(time->GetCurTime(), 0.02, 1e-9);
    EXPECT_FLOAT_EQ(time->GetDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(time->GetSmoothDeltaTime(), 0.02f);
    ASSERT_TRUE(time->StepFixedTime());
    // Compared as floats, since 0.02f widened to double is not equal to the double 0.02.
    EXPECT_FLOAT_EQ(static_cast<float>(time->GetCurTime()), 0.02f);
    // Inside a fixed step the plain delta getter answers with the fixed delta.
    EXPECT_FLOAT_EQ(time->GetDeltaTime(), time->GetFixedDeltaTime());
    EXPECT_FALSE(time->StepFixedTime());

    // From the third on, real time counts and the delta is smoothed.
    ManualClock::now = 40.03;
    // The delta is 40.03 - 40.0, so the second frame took its clock reading as the new base
    // although it advanced only 0.02. The smoothed value is 0.006 + 0.016 = 0.022.
    time->Update();
    EXPECT_NEAR(time->GetCurTime(), 0.05, 1e-9);
    EXPECT_FLOAT_EQ(time->GetDeltaTime(), 0.03f);
    EXPECT_FLOAT_EQ(time->GetSmoothDeltaTime(), 0.2f * 0.03f + 0.8f * 0.02f);
}

TEST_F(TimeManagerTest, AChangeOfPauseStateMakesTheNextFrameOneNominalFrame)
{
    // The order matters: the first pass leaves the manager paused, and the second then takes the
    // pause off.
    for (bool paused : {true, false})
    {
        SCOPED_TRACE(paused);
        SetUp();
        time->SetTimeScale(0.5f);
        WarmUp(1.0);
        const double before = time->GetCurTime();

        time->SetPause(paused);
        // The 100 s gap counts as 0.02 x 0.5 = 0.01, not as a long frame clamped to 0.1667. The
        // frame after it is measured again: 0.04 x 0.5 = 0.02.
        Frame(101.0);
        EXPECT_FLOAT_EQ(time->GetDeltaTime(), 0.01f);
        EXPECT_NEAR(time->GetCurTime(), before + 0.01, 1e-9);

        Frame(101.04);
        EXPECT_FLOAT_EQ(time->GetDeltaTime(), 0.02f);
        EXPECT_NEAR(time->GetCurTime(), before + 0.03, 1e-9);
    }
}

TEST_F(TimeManagerTest, TheLevelLoadOffsetCountsGameTimeFromTheEndOfTheLoad)
{
    WarmUp(1.0);
    // The jump of 0.3 s stays under the maximum timestep of 1/3 s, so it counts in full and game
    // time reaches 0.34. The offset is then -0.34, and 0.54 - 0.34 leaves the 0.2 checked below.
    Frame(1.3);
    const double loadedAt = time->GetCurTime();
    time->DidFinishLoadingLevel();
    EXPECT_EQ(time->GetLevelLoadOffset(), -loadedAt);

    Frame(1.5);
    EXPECT_NEAR(time->GetCurTime() + time->GetLevelLoadOffset(), 0.2, 1e-9);

    time->ResetTime();
    EXPECT_EQ(time->GetLevelLoadOffset(), 0.0);
}

TEST_F(TimeManagerTest, RealTimeCountsFromTheResetWhateverGameTimeDoes)
{
    ManualClock::now = 5.0;
    time->ResetTime();
    time->SetTimeScale(0.25f);
    Frame(5.0);
    Frame(5.5);
    Frame(6.0);

    // Game time set explicitly runs on from the value set, scaled.
    ManualClock::now = 7.0;
    time->SetTime(100.0);
    Frame(7.2);
    // 0.2 s of clock at scale 0.25 adds 0.05 to game time. The real time at the start of the frame
    // also runs on from 100, but unscaled.
    EXPECT_NEAR(time->GetCurTime(), 100.05, 1e-9);
    EXPECT_NEAR(time->GetRealtimeStartOfFrame(), 100.2, 1e-9);

    ManualClock::now = 7.5;
    // 7.5 - 5.0: SetTime leaves this reading alone, which still counts from the reset.
    EXPECT_DOUBLE_EQ(time->GetRealtime(), 2.5);
}

TEST_F(TimeManagerTest, TheLimiterLetsAFrameThroughOneFramePeriodAfterThePrevious)
{
    const double period30 = 1.0 / 30 - 0.0001;
    const double period60 = 1.0 / 60 - 0.0001;
    struct Case
    {
        const char* what;
        int limit;
        double sinceLastFrame;
        double sleepFactor;
        double clockStepPerReading;
        std::vector<double> expectedSleeps;
        double expectedLastSync;
    };
    // In the late wake-up row the sleep ends near 1.045, yet the recorded sync is the due time of
    // about 1.0332, so the overshoot is not added to the next frame. A frame that comes late
    // records the clock itself, 1.05, and leaves no debt to catch up. The spinning row needs some
    // 2300 readings at 1e-5 each, so the limiter must not give up on a clock that still moves.
    const Case cases[] = {
        {"an early frame sleeps out the period", 30, 0.01, 1.0, 0.0, {period30 - 0.01}, 1.0 + period30},
        {"a late wake-up does not slow the rate", 30, 0.01, 1.5, 0.0, {period30 - 0.01}, 1.0 + period30},
        {"a short sleep is finished by spinning", 30, 0.01, 0.0, 1e-5, {period30 - 0.01}, 1.0 + period30},
        {"sixty frames a second", 60, 0.001, 1.0, 0.0, {period60 - 0.001}, 1.0 + period60},
        {"a late frame passes at once", 30, 0.05, 1.0, 0.0, {}, 1.05},
        {"a limit of 0 disables the limiter", 0, 0.001, 1.0, 0.0, {}, 1.001},
        {"a negative limit disables the limiter", -5, 0.001, 1.0, 0.0, {}, 1.001},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new manager per case, so no sync time is left over from the row before.
        ScopedObject<TimeManager> limited;
        limited->SetTimeSource(&ManualClock::Read);
        limited->SetSleepFunction(&ManualClock::Sleep);
        ManualClock::Reset(1.0);
        limited->Sync(c.limit);
        ASSERT_EQ(limited->GetLastSyncTime(), 1.0);

        // Reset also restores the sleep factor and the step per reading, so the case's own values
        // must be set after it.
        ManualClock::Reset(1.0 + c.sinceLastFrame);
        ManualClock::sleepFactor = c.sleepFactor;
        ManualClock::stepPerReading = c.clockStepPerReading;
        limited->Sync(c.limit);
        ASSERT_EQ(ManualClock::sleeps.size(), c.expectedSleeps.size());
        for (size_t i = 0; i < c.expectedSleeps.size(); ++i)
            EXPECT_NEAR(ManualClock::sleeps[i], c.expectedSleeps[i], 1e-12);
        EXPECT_NEAR(limited->GetLastSyncTime(), c.expectedLastSync, 1e-12);
    }
}

TEST_F(TimeManagerTest, TheLimiterGivesUpWithinAThousandReadingsOfAStoppedClock)
{
    ManualClock::Reset(1.0);
    time->Sync(30);
    ManualClock::Reset(1.01);
    // Neither sleeping nor reading moves the clock now, so the due time of about 1.0332 is never
    // reached and a plain spin would hang.
    ManualClock::sleepFactor = 0.0;
    time->Sync(30);
    EXPECT_LE(ManualClock::readings, 1 + 1000);
    // On giving up, the stopped clock's value is recorded, not the due time.
    EXPECT_EQ(time->GetLastSyncTime(), 1.01);
}

TEST_F(TimeManagerTest, SetTimeScaleKeepsTheScaleWithinItsRange)
{
    const char* const kOutOfRange = "Time.timeScale is out of range. Needs to be between 0.01 and 100.";
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        float requested;
        float expected;
        bool logs;
    };
    const Case cases[] = {
        {"slow motion", 0.5f, 0.5f, false},
        {"pause", 0.0f, 0.0f, false},
        {"just below the limit", 99.9f, 99.9f, false},
        {"the limit itself is refused", 100.0f, 2.0f, true},
        {"far above is refused", 250.0f, 2.0f, true},
        {"not a number is refused", kNaN, 2.0f, true},
        {"below zero is held at zero", -1.0f, 0.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Starting from 2 tells the outcomes apart: a refused value leaves 2 in place, while a
        // negative one is replaced by 0.
        time->SetTimeScale(2.0f);
        // Created after the scale is set to 2, so it records just the call under test.
        LoggedLines log;
        time->SetTimeScale(c.requested);
        EXPECT_EQ(time->GetTimeScale(), c.expected);
        // Must be an ASSERT, because the checks below index the first line.
        ASSERT_EQ(log.Get().size(), c.logs ? 1u : 0u);
        if (c.logs)
        {
            EXPECT_EQ(log.Get()[0].text, kOutOfRange);
            EXPECT_EQ(log.Get()[0].mode, kLogModeError);
        }
    }
}

// The order is the one in which the manager transfers its fields; swapping two floats would still
// read the right length but fill the wrong settings.
std::vector<uint8_t> TimeSettingsStream(float fixedTimestep, float maximumTimestep, float timeScale)
{
    return StreamBuilder().Float(fixedTimestep).Float(maximumTimestep).Float(timeScale).Bytes();
}

TEST_F(TimeManagerTest, TheThreeSettingsRoundTripUnderTheirSerializedNames)
{
    const std::vector<uint8_t> stream = TimeSettingsStream(0.01f, 0.25f, 0.5f);
    ScopedObject<TimeManager> loaded;
    ReadObjectFromBytes(*loaded, stream);
    loaded->CheckConsistency();
    loaded->OnAfterLoad(kAfterLoadFromDisk);
    EXPECT_FLOAT_EQ(loaded->GetFixedDeltaTime(), 0.01f);
    EXPECT_FLOAT_EQ(loaded->GetMaximumTimestep(), 0.25f);
    EXPECT_FLOAT_EQ(loaded->GetTimeScale(), 0.5f);
    // The inverse and the smoothed delta are not in the stream, so they have to be derived from
    // the loaded fixed step.
    EXPECT_FLOAT_EQ(loaded->GetFixedTime().invDeltaTime, 100.0f);
    EXPECT_FLOAT_EQ(loaded->GetFixedTime().smoothDeltaTime, 0.01f);
    EXPECT_EQ(WriteBytes(*loaded), stream);

    // A fresh manager writes the defaults.
    EXPECT_EQ(WriteBytes(*time), TimeSettingsStream(0.02f, 1.0f / 3.0f, 1.0f));

    TypeTree root;
    GenerateTypeTree(*time, root);
    std::vector<std::string> names;
    for (const TypeTree& field : root.m_Children)
    {
        names.push_back(field.m_Name);
        EXPECT_EQ(field.m_Type, "float") << field.m_Name;
        // Masked, so other flags on the field do not affect the check.
        EXPECT_EQ(field.m_MetaFlag & 0x800, 0x800) << field.m_Name;
    }
    // Pins both the spelling and the order, including the two names with spaces that differ in
    // style from the third.
    EXPECT_EQ(names, (std::vector<std::string>{"Fixed Timestep", "Maximum Allowed Timestep", "m_TimeScale"}));
}

TEST_F(TimeManagerTest, TheConsistencyCheckBringsLoadedSettingsIntoARunnableRange)
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        float fixedTimestep, maximumTimestep, timeScale;
        float expectedFixed, expectedMaximum, expectedScale;
        int expectedWarnings;
    };
    // The fixed step is corrected before the maximum is compared with it: 20 becomes 10, and the
    // maximum of 0.25 is then raised to 10. That raise is silent, hence one warning and not two.
    // An excessive time scale falls back to 1 here, whereas SetTimeScale keeps the previous value.
    const Case cases[] = {
        {"sane settings stay", 0.02f, 0.25f, 1.5f, 0.02f, 0.25f, 1.5f, 0},
        {"a zero fixed step", 0.0f, 0.25f, 1.0f, 0.0001f, 0.25f, 1.0f, 1},
        {"a negative fixed step", -0.02f, 0.25f, 1.0f, 0.0001f, 0.25f, 1.0f, 1},
        {"a fixed step that is not a number", kNaN, 0.25f, 1.0f, 0.0001f, 0.25f, 1.0f, 1},
        {"a fixed step above ten seconds", 20.0f, 0.25f, 1.0f, 10.0f, 10.0f, 1.0f, 1},
        {"a maximum below the fixed step is raised to it", 0.05f, 0.01f, 1.0f, 0.05f, 0.05f, 1.0f, 0},
        {"a negative time scale", 0.02f, 0.25f, -2.0f, 0.02f, 0.25f, 0.0f, 1},
        {"a time scale SetTimeScale would refuse", 0.02f, 0.25f, 500.0f, 0.02f, 0.25f, 1.0f, 1},
        {"a time scale that is not a number", 0.02f, 0.25f, kNaN, 0.02f, 0.25f, 1.0f, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScopedObject<TimeManager> loaded;
        ReadObjectFromBytes(*loaded, TimeSettingsStream(c.fixedTimestep, c.maximumTimestep, c.timeScale));
        LoggedLines log;
        loaded->CheckConsistency();
        EXPECT_EQ(loaded->GetFixedDeltaTime(), c.expectedFixed);
        EXPECT_EQ(loaded->GetMaximumTimestep(), c.expectedMaximum);
        EXPECT_EQ(loaded->GetTimeScale(), c.expectedScale);
        EXPECT_EQ(log.CountWithMode(kLogModeWarning), c.expectedWarnings);
        // With the count above, this shows that nothing but the expected warnings was logged.
        EXPECT_EQ(log.Get().size(), static_cast<size_t>(c.expectedWarnings));
    }
}

TEST_F(TimeManagerTest, AZeroFixedStepFromAFileNoLongerStallsTheFixedStepLoop)
{
    ScopedObject<TimeManager> loaded;
    ReadObjectFromBytes(*loaded, TimeSettingsStream(0.0f, 1.0f / 3.0f, 1.0f));
    // Turns the zero step into 0.0001 before any frame runs.
    loaded->CheckConsistency();
    loaded->OnAfterLoad(kAfterLoadFromDisk);
    loaded->SetTimeSource(&ManualClock::Read);
    ManualClock::Reset(0.0);
    loaded->ResetTime();

    // The worst frame: a long one, clamped to the maximum timestep.
    for (double clock : {0.0, 0.02, 0.04, 5.0})
    {
        ManualClock::now = clock;
        loaded->Update();
        int steps = 0;
        while (loaded->StepFixedTime() && steps < kFixedStepGuard)
            ++steps;
        // A clamped frame of 1/3 s holds about 3333 steps of 0.0001, so 3400 leaves a small
        // margin. A stalled loop would stop at the guard of 100000 and fail here.
        EXPECT_LT(steps, 3400) << "at clock " << clock;
    }
}
} // namespace
