// Time formatting and the interval timer on the fixed clock.

#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/scripts/kits/KitTestSupport.h"

// Checks the script-side time formatting and the interval timer by calling UtilityProbe and
// comparing the text it returns or traces. The formatting tests pass plain values and need no
// object. The timer tests find their timer by the object name "Timer", so AddTimer comes first,
// then Configure where wanted, then Start. RunTraced then steps the clock and ties what the script
// traced to the frame it happened on.
class TimerTest : public KitTest
{
protected:
    // Frames are numbered from 1 at each call, not from the timer's start. Draining after every
    // single frame is what ties an entry to its frame; a frame with no entry leaves no mark, so
    // "4:tick1 8:tick2" means frames 1 to 3 and 5 to 7 were silent, and an empty result means
    // nothing was traced at all.
    std::string RunTraced(int frames)
    {
        std::string text;
        for (int i = 1; i <= frames; ++i)
        {
            RunFrame(false);
            const std::string entries = DrainTrace();
            if (!entries.empty())
                text += (text.empty() ? "" : " ") + std::to_string(i) + ":" + entries;
        }
        return text;
    }

    // A timer on "Timer", past the clock's first frames, on frames of 0.26 s
    // (off the intervals' ends, so that rounding never moves a tick).
    GameObject& AddTimer(float intervalMs, int count, bool restart = false, double frameTime = 0.26)
    {
        GameObject& timer = NewGameObject("Timer");
        RunFrames(2, false);
        SetFrameTime(frameTime);
        MonoBoolean restarts = restart;
        CallStatic("UtilityProbe", "AddTimer", {Text("Timer"), Arg(intervalMs), Arg(count), Arg(restarts)});
        return timer;
    }

    // Finds the timer by name, so AddTimer must have run before. Left at its defaults, the last
    // pair of arguments keeps smoothing off.
    void Configure(bool ignoreTimeScale, bool realTimeWhenFrozen, bool smooth = false, float smoothingTime = 0.0f)
    {
        MonoBoolean ignore = ignoreTimeScale, frozen = realTimeWhenFrozen, smoothed = smooth;
        CallStatic("UtilityProbe", "Configure",
                   {Text("Timer"), Arg(ignore), Arg(frozen), Arg(smoothed), Arg(smoothingTime)});
    }

    void Start() { CallStatic("UtilityProbe", "StartTimer", {Text("Timer")}); }
    std::string Remaining() { return Probe("UtilityProbe", "Remaining", {Text("Timer")}); }
};

TEST_F(TimerTest, TimesFormatWithTheirPaddingPrefixesAndFractionDigits)
{
    // Leading zero units are dropped but inner ones stay: 7 s reads "07.00", while 2 h 0 min 7 s
    // reads "02:00:07". Asking for no digits drops the point as well. The fraction may hold whole
    // seconds, which carry over: 125.5 becomes 2 min 5 s and ".50".
    const struct
    {
        int hours, minutes, seconds;
        float fraction;
        int digits;
        const char* text;
    } rows[] = {
        {1, 2, 5, 0.25f, 2, "01:02:05.25"},
        {0, 0, 7, 0.0f, 2, "07.00"},
        {0, 0, 7, 0.0f, 5, "07."},
        {0, 3, 7, 0.5f, 1, "03:07.5"},
        {2, 0, 7, 0.0f, 0, "02:00:07"},
        {0, 0, 0, 125.5f, 2, "02:05.50"},
        // Just below a whole second the text form reads "1": nines, not a second more.
        {0, 0, 7, 0.99999994f, 2, "07.99"},
    };
    for (auto row : rows)
    {
        int hours = row.hours, minutes = row.minutes, seconds = row.seconds, digits = row.digits;
        float fraction = row.fraction;
        EXPECT_EQ(Probe("UtilityProbe", "Format", {Arg(hours), Arg(minutes), Arg(seconds), Arg(fraction), Arg(digits)}),
                  row.text);
    }
    // The hide flag affects leading zero units only: 2 h 0 min 4 s still shows "0m", and with the
    // flag off 4 s shows every unit.
    const struct
    {
        int hours, minutes, seconds;
        bool hide;
        const char* text;
    } plain[] = {{0, 3, 4, true, "3m4s"}, {0, 0, 4, true, "4s"}, {2, 0, 4, true, "2h0m4s"}, {0, 0, 4, false, "0h0m4s"}};
    for (auto row : plain)
    {
        int hours = row.hours, minutes = row.minutes, seconds = row.seconds;
        float fraction = 0.0f;
        MonoBoolean hide = row.hide;
        EXPECT_EQ(Probe("UtilityProbe", "FormatPlain", {Arg(hours), Arg(minutes), Arg(seconds), Arg(fraction), Arg(hide)}),
                  row.text);
    }
}

TEST_F(TimerTest, ContainersNormaliseAndCountTheirMillisecondsIn64Bits)
{
    // Whole seconds in the fraction carry upwards: 59 min 59 s plus 1.25 s is 3600.25 s, so both
    // minutes and seconds roll over into 1 h and 0.25 is left. Negative fields and a NaN fraction
    // come out as zero.
    const struct
    {
        int hours, minutes, seconds;
        float fraction;
        const char* normalised;
    } rows[] = {{0, 0, 0, 125.5f, "0 2 5 0.5"}, {0, 59, 59, 1.25f, "1 0 0 0.25"}, {-1, -5, -3, -0.5f, "0 0 0 0"},
                {0, 0, 0, NAN, "0 0 0 0"}};
    for (auto row : rows)
    {
        int hours = row.hours, minutes = row.minutes, seconds = row.seconds;
        float fraction = row.fraction;
        EXPECT_EQ(Probe("UtilityProbe", "Normalised", {Arg(hours), Arg(minutes), Arg(seconds), Arg(fraction)}),
                  row.normalised);
    }
    // 600 h × 3,600,000 ms is 2,160,000,000, just above the 32-bit signed limit of 2,147,483,647,
    // so a 32-bit total would overflow here.
    int hours = 600;
    EXPECT_EQ(Probe("UtilityProbe", "TotalMilliseconds", {Arg(hours)}), "2.16E+09");
    // Seven digits asked for give five. A zero fraction gives no digits at five but "000" at
    // three.
    const struct
    {
        float fraction;
        int digits;
        const char* text;
    } digits[] = {{0.5f, 7, "50000"}, {0.0f, 5, ""}, {0.0f, 3, "000"}, {0.00001f, 3, "000"}, {0.125f, 2, "12"}};
    for (auto row : digits)
    {
        float fraction = row.fraction;
        int count = row.digits;
        EXPECT_EQ(Probe("UtilityProbe", "FractionDigits", {Arg(fraction), Arg(count)}), row.text);
    }
}

TEST_F(TimerTest, ThreeIntervalsTickOnTheFramesTheyEndAndFinishWithTheLast)
{
    AddTimer(1000.0f, 3);
    Start();
    // At 0.26 s a frame, frames 4, 8 and 12 are the first past 1, 2 and 3 s (1.04, 2.08 and 3.12).
    // The two extra frames show that nothing follows the finish.
    EXPECT_EQ(RunTraced(14), "4:tick1 8:tick2 12:tick3 finished");
}

TEST_F(TimerTest, ARestartingTimerStartsAgainFromTickZero)
{
    AddTimer(500.0f, 2, true);
    Start();
    // Two frames make 0.52 s, just past one 0.5 s interval. After "finished" on frame 4 the
    // numbering goes back to tick1, with no second call to Start.
    EXPECT_EQ(RunTraced(8), "2:tick1 4:tick2 finished 6:tick1 8:tick2 finished");
}

TEST_F(TimerTest, TheTimeScaleIsUndoneOnlyWhenAskedAndRealTimeCountsWhileFrozen)
{
    // At scale 0.5 a 0.26 s frame is 0.13 s of game time, so eight frames give 1.04 s and one
    // tick; with the scale undone, four frames are enough. The count of 0 passed below lets the
    // timer tick twice without a "finished".
    const struct
    {
        float scale;
        bool ignoreTimeScale, realTimeWhenFrozen;
        const char* trace;
    } rows[] = {
        {0.5f, true, false, "4:tick1 8:tick2"}, // half-speed game time counted as real seconds
        {0.5f, false, false, "8:tick1"},        // counted as game time
        {0.0f, true, true, "4:tick1 8:tick2"},  // frozen: real time
        {0.0f, true, false, ""},                // frozen: nothing passes
    };
    for (auto row : rows)
    {
        GameObject& timer = AddTimer(1000.0f, 0);
        Configure(row.ignoreTimeScale, row.realTimeWhenFrozen);
        float scale = row.scale;
        CallStatic("UtilityProbe", "SetTimeScale", {Arg(scale)});
        Start();
        EXPECT_EQ(RunTraced(8), row.trace) << "scale " << row.scale << " ignore " << row.ignoreTimeScale;
        // The clock outlives a row, so scale and frame time are put back before the next AddTimer
        // runs its first frames. The old timer is destroyed because the probe looks it up by name.
        float normal = 1.0f;
        CallStatic("UtilityProbe", "SetTimeScale", {Arg(normal)});
        DestroyObjectImmediate(&timer, true);
        SetFrameTime(kFrameTime);
    }
}

TEST_F(TimerTest, AddedTimeIsReportedRisingOverTheSmoothingTimeThenCountsDown)
{
    AddTimer(1000.0f, 10, false, 0.25);
    Configure(true, false, true, 2.0f);
    Start();
    RunFrames(4, false);
    // Ten intervals of 1000 ms less four frames of 0.25 s.
    EXPECT_EQ(Remaining(), "9000");
    float added = 10000.0f;
    CallStatic("UtilityProbe", "AddTime", {Text("Timer"), Arg(added)});
    RunFrames(4, false);
    // The timer itself already stands at 19000 − 1000 = 18000. The reported value is still
    // climbing: 9000 plus three eighths of the added 10000.
    EXPECT_EQ(Remaining(), "12750");
    RunFrames(5, false);
    // Nine frames, 2.25 s, have passed since the time was added. The 2 s of smoothing are over, so
    // the report is the true count again: 19000 − 2250.
    EXPECT_EQ(Remaining(), "16750");
}

TEST_F(TimerTest, ATimerNeverSetUpRefusesToStart)
{
    NewGameObject("Timer");
    ScriptLogCapture log;
    CallStatic("UtilityProbe", "AddBareTimer", {Text("Timer")});
    Start();
    // Exactly one entry, so the refusal is reported once; the eight frames below then show that no
    // tick slips through.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("set the timer up"));
    EXPECT_EQ(RunTraced(8), "");
}
