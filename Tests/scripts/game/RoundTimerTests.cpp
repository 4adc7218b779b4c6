// The first set's round clock: its text, real-time counting at any speed,
// the warning, time-up and the round's end once the projectiles are home,
// and time added by bonuses.

#include <string>

#include "Runtime/Input/TimeManager.h"
#include "Tests/scripts/game/RoundSceneSupport.h"

class RoundTimerTest : public RoundSceneTest
{
protected:
    // Play has begun and the clock has the seconds left.
    void PlayWith(const char* seconds)
    {
        BuildAndPlay();
        Write("timer", "remaining", seconds);
        DrainTrace();
    }
    // Time runs out; the projectile in hand goes home with it.
    void RunOut()
    {
        PlayWith("1.25");
        Seconds(0.5);
        ASSERT_EQ(Read("timer", "timeUp,running"), "True False");
        ASSERT_EQ(Read("controller", "state,timedOut,liveProjectiles"), "3 True 0");
    }
};

TEST_F(RoundTimerTest, MinutesAndSecondsWithALeadingZeroAndNoMinutesBelowOne)
{
    Build();
    for (auto [seconds, text] : {std::pair{"65.5", "1:05"}, std::pair{"9", ":09"}, std::pair{"75", "1:15"},
                                 std::pair{"75.9", "1:15"}, std::pair{"600", "10:00"}})
    {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(Call("timer", "FormatTime", seconds), text);
    }
}

TEST_F(RoundTimerTest, TheClockLosesOneSecondPerRealSecondAtAnySpeedAndNoneWhilePaused)
{
    PlayWith("50");
    struct Case
    {
        float scale;
        const char* after;
    };
    // Two real seconds at each speed.
    for (const Case& c : {Case{2.0f, "48"}, Case{0.5f, "46"}, Case{0.0f, "46"}, Case{1.0f, "44"}})
    {
        SCOPED_TRACE(c.scale);
        GetTimeManager().SetTimeScale(c.scale);
        Seconds(2.0);
        EXPECT_EQ(Read("timer", "remaining"), c.after);
    }
}

TEST_F(RoundTimerTest, TheTextIsSetOnlyWhenTheSecondChanges)
{
    PlayWith("30.5");
    Frames(1);
    EXPECT_EQ(Scene("MarkTimerText"), ":30");
    Frames(4);
    EXPECT_EQ(Scene("TimerTextSetSinceMark"), "kept");
    Seconds(0.5);
    EXPECT_EQ(Scene("TimerTextSetSinceMark"), "set :29");
}

TEST_F(RoundTimerTest, AHundredSecondRoundWarnsAtElevenAndEndsAfterTheLastProjectileIsHome)
{
    BuildAndPlay();
    ASSERT_EQ(Read("timer", "running"), "True");
    Write("timer", "warningSound", "tick");
    Seconds(88.0);
    EXPECT_EQ(Read("timer", "warned"), "False");
    Seconds(1.0);
    EXPECT_EQ(Read("timer", "warned"), "True");
    EXPECT_EQ(Scene("TimerColour"), "(0.2,0,0,1)");
    EXPECT_EQ(Scene("Audio", "timer"), "playing tick");
    // A projectile in flight at time-up.
    Seconds(5.0);
    Swipe(108.0f);
    Frames(2);
    ASSERT_EQ(Read("p0", "phase"), "2");
    // Its own time-out (10 game seconds) would bring it home before time-up.
    Write("p0", "timeoutLength", "100");
    Seconds(4.25);
    EXPECT_EQ(Read("controller", "state"), "2");
    Seconds(0.75);
    EXPECT_EQ(Read("controller", "state"), "3");
    EXPECT_EQ(Scene("TimerText"), "Time!");
    // No end while it is out.
    EXPECT_EQ(Read("controller", "liveProjectiles"), "1");
    Seconds(2.0);
    EXPECT_EQ(Read("controller", "state"), "3");
    Call("p0", "OnProjectileDone");
    Seconds(1.0 - kRealFrame);
    EXPECT_EQ(Read("controller", "state"), "3");
    Frames(2);
    EXPECT_EQ(Read("controller", "state"), "4");
    EXPECT_EQ(Scene("TimerColour"), "(0.5,0.5,0.5,1)");
    DrainTrace();
    EXPECT_EQ(Seconds(3.5 - kRealFrame), "");
    EXPECT_EQ(Frames(2), "results:ShowResults");
}

TEST_F(RoundTimerTest, TimeAddedAtTimeUpBringsPlayBackAndCancelsTheScheduledEnd)
{
    RunOut();
    // The end is scheduled a second after the last projectile came home.
    Frames(2);
    ASSERT_EQ(Read("timer", "endScheduled"), "True");
    Call("timer", "AddTime", "5");
    EXPECT_EQ(Read("timer", "timeUp,endScheduled"), "False False");
    EXPECT_EQ(Read("controller", "state,currentProjectile,liveProjectiles"), "2 p1 1");
    // Counted up in half a real second, then the clock runs on.
    Seconds(0.75);
    EXPECT_EQ(Read("timer", "running,addedTime"), "True 0");
    Seconds(1.0);
    EXPECT_EQ(Read("controller", "state"), "2");
}

TEST_F(RoundTimerTest, TimeAddedDuringACountUpJoinsIt)
{
    PlayWith("20");
    Call("timer", "AddTime", "5");
    Frames(2);
    Call("timer", "AddTime", "3");
    Seconds(0.75);
    EXPECT_EQ(Read("timer", "running,addedTime").substr(0, 6), "True 0");
    EXPECT_EQ(Read("timer", "remaining").substr(0, 2), "27");
}

TEST_F(RoundTimerTest, AFrozenClockStaysFrozenThroughACountUpAndTimeUpStaysStopped)
{
    PlayWith("20");
    EXPECT_EQ(Call("controller", "FreezeRoundTimer"), "True");
    Call("timer", "AddTime", "5");
    Seconds(0.75);
    EXPECT_EQ(Read("timer", "running,remaining"), "False 25");
    Call("controller", "UnfreezeRoundTimer");
    EXPECT_EQ(Read("timer", "running"), "True");
    // Once time is up the clock is not frozen, and releasing it restarts nothing.
    Write("timer", "remaining", "1.25");
    Seconds(0.5);
    ASSERT_EQ(Read("controller", "state"), "3");
    EXPECT_EQ(Call("controller", "FreezeRoundTimer"), "False");
    Call("controller", "UnfreezeRoundTimer");
    EXPECT_EQ(Read("timer", "running,timeUp"), "False True");
    ScriptLogCapture log;
    Frames(4);
    EXPECT_EQ(Read("controller", "timedOut,state"), "True 3");
}
