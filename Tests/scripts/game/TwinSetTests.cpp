// What both swiping sets share, run on each: the countdown, the settings,
// the swipe's power bands and the throw, the streak and the shake, the
// impulse, the time-outs, the blast, the kind counters, the hand, the
// accuracy, pause, the lanes, the round's end, and the projectile's and the
// pool's guards. Where the sets differ the cases say so per set.

#include <string>
#include <vector>

#include "Tests/scripts/game/SecondSceneSupport.h"

namespace
{
class TwinSetTest : public SetSceneTest, public ::testing::WithParamInterface<PlaySetId>
{
protected:
    bool First() const { return GetParam() == PlaySetId::First; }
    // A value of each set.
    template <typename T>
    T Per(T first, T second) const
    {
        return First() ? first : second;
    }

    void Make(int flags = kSettingsOn) { BuildSet(GetParam(), flags); }
    void MakeAndPlay(int flags = kSettingsOn) { BuildAndPlaySet(GetParam(), flags); }

    // Play has begun and the first projectile is in the hand.
    void ReadyToThrow()
    {
        MakeAndPlay();
        Seconds(0.75);
        ASSERT_EQ(Read("controller", "throwArmed"), "1");
        DrainTrace();
    }

    // Play has begun and p0 is in flight after a 108-pixel swipe.
    void Thrown()
    {
        ReadyToThrow();
        Throw();
    }

    void Throw()
    {
        const std::string inHand = Read("controller", "currentProjectile");
        Swipe(108.0f);
        Frames(2);
        ASSERT_EQ(Read(inHand.c_str(), "phase,timeoutArmed"), "2 True");
        PluginCalls();
        DrainTrace();
    }

    // Lane reports and closures are traced as "lanes[...]" and "closed(n)".
    void ListenToLanes() const
    {
        if (First())
            Scene("ListenToLanes");
        else
            Second("ListenToLanes");
    }

    const char* Hand() const { return Per("presenter", "grabber"); }
    const char* HandKind() const { return Per("kindIndex", "kind"); }

    // The entries of the pool the next projectiles come from.
    std::string Pool() const
    {
        int level = 1;
        return First() ? Scene("Pool", {&level}) : Second("Pool");
    }
};

INSTANTIATE_TEST_SUITE_P(BothSets, TwinSetTest, ::testing::Values(PlaySetId::First, PlaySetId::Second),
                         [](const ::testing::TestParamInfo<PlaySetId>& info) {
                             return std::string(SetName(info.param));
                         });

TEST_P(TwinSetTest, TheCountdownStartsAfterOneSecondAndPlayAfterThreePunches)
{
    Make();
    Frames(1);
    // The first set counts its levels from 1, the second from the selector's 0.
    EXPECT_EQ(Read("controller", "state,countdownStep,level"), Per("0 0 1", "0 0 0"));
    Seconds(1.0 - kRealFrame);
    EXPECT_EQ(Read("controller", "state"), "0");
    Frames(1);
    EXPECT_EQ(Read("controller", "state"), "1");
    EXPECT_EQ(Scene("ControllerObjects", "countdownObject"), "on");
    Seconds(4.5 - 2 * kRealFrame);
    EXPECT_EQ(Read("controller", "state"), "1");
    DrainTrace();
    EXPECT_EQ(Frames(6), Per("start:OnPlayStart", "stage:OnLevelStart announcer:OnPlayStart start:OnPlayStart"));
    EXPECT_EQ(Read("controller", "state,countdownStep,liveProjectiles,currentProjectile"), "2 3 1 p0");
    EXPECT_EQ(Scene("Sprites", "countdown"), "0,1,2");
    EXPECT_EQ(Scene("ControllerObjects", "countdownObject"), "off");
}

TEST_P(TwinSetTest, WithEveryPreferenceMissingTheFiveSettingsAreOff)
{
    Make(0);
    Frames(1);
    EXPECT_EQ(Read("controller", "soundOn,voiceOn,musicOn,effectsOn,vibrationOn"), "False False False False False");
}

TEST_P(TwinSetTest, AnUpwardSwipeThrowsByItsPowerBandAndIssuesTheNextProjectile)
{
    struct Case
    {
        float pixels;
        const char* power;
        const char* thrown;
        const char* inHand;
    };
    // 640 wide: 1.8 pixels a unit. A swipe too short or downward is no throw
    // and leaves the projectile armed.
    const Case cases[] = {{30.0f, "16.6667", "", "p0"}, {-108.0f, "-60", "", "p0"},
                          {108.0f, "125", "p0", "p1"},  {270.0f, "180", "p1", "p2"},
                          {540.0f, "245", "p2", "p0"}};
    int throws = 0;
    ReadyToThrow();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pixels);
        Swipe(c.pixels);
        Frames(2);
        EXPECT_EQ(Read("controller", "power"), c.power);
        throws += *c.thrown ? 1 : 0;
        EXPECT_EQ(Read("controller", "throws"), std::to_string(throws));
        if (*c.thrown)
        {
            EXPECT_EQ(Read(c.thrown, "phase"), "2");
        }
        EXPECT_EQ(Read("controller", "currentProjectile,tracking"), std::string(c.inHand) + " False");
        Seconds(1.25);
    }
    // p0 came round again while still out: it is counted once.
    EXPECT_EQ(Read("controller", "liveProjectiles"), "3");
}

TEST_P(TwinSetTest, TenHitsSendTheStreakOnceAndAShakeFiresOnlyWhenArmed)
{
    ReadyToThrow();
    Write("controller", "streak", "10");
    EXPECT_EQ(Frames(2), "announcer:OnStreak");
    EXPECT_EQ(Read("controller", "streak"), "0");
    Accelerate(1.6f, 0.0f, 0.0f);
    EXPECT_EQ(Frames(1), "");
    Write("controller", "shakeArmed", "true");
    Accelerate(1.4f, 0.0f, 0.0f);
    EXPECT_EQ(Frames(1), "") << "below 1.5 g";
    Accelerate(1.6f, 0.0f, 0.0f);
    EXPECT_EQ(Frames(2), "announcer:OnShake");
    EXPECT_EQ(Read("controller", "shakeArmed"), "False");
}

TEST_P(TwinSetTest, TheSwipeBecomesAnImpulseAndASpinCappedAtTheScales)
{
    ReadyToThrow();
    // 108 px is power 125, half the cap of 250; x 480 is half way to the
    // right edge from the centre. On a body of mass 1 the velocity is the impulse.
    Swipe(108.0f, 480.0f);
    Frames(2);
    EXPECT_EQ(Read("p0", "horizontalRatio,swipeRatio,forceX,forceY,forceZ,spinZ"), "0.5 0.5 5 10 15 -2");
    EXPECT_EQ(Scene("Velocity", "p0"), "(5,10,15)");
    struct Case
    {
        const char* power;
        const char* releaseX;
        const char* forces;
    };
    // Scales 10, 20 and 30, spin 4: from the centre no sideways push, and
    // never beyond the scales.
    for (const Case& c : {Case{"125", "320", "0 10 15 0"}, Case{"600", "320", "0 20 30 0"},
                          Case{"250", "0", "-10 20 30 4"}})
    {
        SCOPED_TRACE(std::string(c.power) + " at " + c.releaseX);
        Write("controller", "power", c.power);
        Write("controller", "releaseX", c.releaseX);
        Call("p2", "Arm");
        Call("p2", "FixedUpdate");
        EXPECT_EQ(Read("p2", "forceX,forceY,forceZ,spinZ"), c.forces);
    }
}

TEST_P(TwinSetTest, AProjectileThatTouchesNothingComesHomeAfterItsTimeOut)
{
    // 10 game seconds, 6 while the special mode runs: 5 and 3 real seconds.
    Thrown();
    Seconds(5.0 - 2 * kRealFrame);
    EXPECT_EQ(Scene("Active", "p0"), "active");
    Frames(3);
    EXPECT_EQ(Scene("Active", "p0"), "inactive");
    Write("controller", "specialMode", "true");
    Throw();
    Seconds(3.0 - 2 * kRealFrame);
    EXPECT_EQ(Scene("Active", "p1"), "active");
    Frames(3);
    EXPECT_EQ(Scene("Active", "p1"), "inactive");
    EXPECT_EQ(Read("p1", "timeoutLength"), "10");
}

TEST_P(TwinSetTest, ABlastCountsEveryArmedProjectileOnceAndTheModesEndReportsIt)
{
    ReadyToThrow();
    Call("p0", "Arm");
    Call("p0", "Arm");
    EXPECT_EQ(Second("BlastListeners", Per("a", "b")), "1");
    Call("controller", "TriggerBlast");
    // Kind 0 counts in entry 0; an armed projectile starts no time-out; the
    // hit feedback shakes the camera.
    EXPECT_EQ(Read("controller", "blastCount,hitCounts"), "2 [1,0,0,0,0,0,0]");
    EXPECT_EQ(Read("p0", "timeoutArmed"), "False");
    EXPECT_EQ(Scene("TweenCount", "camera"), "1");
    Call("controller", "EndSpecialMode");
    // The second set's bonus catcher scores the blast's projectiles.
    EXPECT_EQ(Frames(0), Per("specialEnd:OnSpecialModeEnd(2)", "specialEnd:ScoreCatch(2)"));
    EXPECT_EQ(Read("controller", "blastCount"), "1");
    // A reset projectile no longer hears the blast.
    Call("p0", "ResetProjectile");
    Call("controller", "TriggerBlast");
    EXPECT_EQ(Read("controller", "blastCount,hitCounts"), "1 [1,0,0,0,0,0,0]");
}

TEST_P(TwinSetTest, EachKindCountsInItsOwnCounterAndOnlyTheSecondSetCountsAStop)
{
    ReadyToThrow();
    struct Case
    {
        int kind;
        const char* counts;
    };
    // Kinds 6 and 7 have no counter.
    const Case cases[] = {{0, "[1,0,0,0,0,0,0]"}, {1, "[1,1,0,0,0,0,0]"}, {2, "[1,1,0,1,0,0,0]"},
                          {3, "[1,1,0,1,1,0,0]"}, {4, "[1,1,0,1,1,1,0]"}, {5, "[1,1,1,1,1,1,0]"},
                          {6, "[1,1,1,1,1,1,0]"}, {7, "[1,1,1,1,1,1,0]"}, {8, "[1,1,1,1,1,1,1]"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        Write("p0", "kind", std::to_string(c.kind));
        Call("p0", "CountKind");
        EXPECT_EQ(Read("controller", "hitCounts"), c.counts);
    }
    // Stopped and sent home, only the second set counts; caught, both do.
    Write("p0", "kind", "4");
    Call("p0", "StopThenReset");
    EXPECT_EQ(Read("controller", "hitCounts"), Per("[1,1,1,1,1,1,1]", "[1,1,1,1,1,2,1]"));
    EXPECT_EQ(Scene("Active", "p0"), "inactive");
    Write("p1", "kind", "4");
    Call("p1", "Catch");
    EXPECT_EQ(Read("controller", "hitCounts"), Per("[1,1,1,1,1,2,1]", "[1,1,1,1,1,3,1]"));
}

TEST_P(TwinSetTest, TheHandHoldsEachProjectileAtItsKindsOffsetAndHandsItOver)
{
    Make();
    Seconds(5.5 + 4 * kRealFrame);
    ASSERT_EQ(Read("controller", "state,currentProjectile"), "2 p0");
    Scene("StopAudio", "voice");
    // At rest the hand takes the projectile at once and carries it for 0.5
    // real seconds; only then can it be thrown.
    EXPECT_EQ(Second("Local", "p0"), std::string("(0,0,0) under ") + Per("Presenter", "Grabber"));
    EXPECT_EQ(Read(Hand(), HandKind()), "0");
    EXPECT_EQ(Read("controller", "throwArmed"), "0");
    DrainTrace();
    const std::string handedOver = Seconds(0.5 + 2 * kRealFrame);
    EXPECT_EQ(Read("controller", "throwArmed"), "1");
    EXPECT_NE(Scene("Pose", "p0").find("under none"), std::string::npos);
    if (First())
    {
        EXPECT_EQ(Scene("Voice"), "kind0 talking playing kind0");
    }
    else
    {
        EXPECT_EQ(handedOver, "voice:Kind(0,p0)");
    }
    Scene("StopAudio", "voice");
    struct Case
    {
        const char* object;
        int tag;
        const char* local;
        const char* kind;
        // The first set's commentator introduces a kind once.
        const char* firstVoice;
    };
    // Away from rest the hand goes back first (0.5 s). A kind-5 object sits
    // at offset 5; one of no known kind stays where it is (world (7, 7, 7),
    // the hand resting at (0, -5, 0)) and keeps the kind before.
    for (const Case& c : {Case{"tagged5", 5, "(0,0.5,0)", "5", "kind5 talking playing kind5"},
                          Case{"plain", -1, "(7,12,7)", "5", "null silent quiet"}})
    {
        SCOPED_TRACE(c.object);
        int tag = c.tag;
        Second("NewTagged", {Text(c.object), &tag});
        Call(Hand(), Per("OnCurrentObject", "Fetch"), c.object);
        Seconds(0.25);
        EXPECT_NE(Second("Local", c.object).find("under none"), std::string::npos) << "still going back";
        Seconds(0.25 + kRealFrame);
        EXPECT_EQ(Second("Local", c.object), std::string(c.local) + " under " + Per("Presenter", "Grabber"));
        EXPECT_EQ(Read(Hand(), HandKind()), c.kind);
        DrainTrace();
        const std::string arrived = Seconds(0.5 + 2 * kRealFrame);
        if (First())
        {
            EXPECT_EQ(Scene("Voice"), c.firstVoice);
        }
        else
        {
            EXPECT_EQ(arrived, std::string("voice:Kind(5,") + c.object + ")");
        }
        Scene("StopAudio", "voice");
    }
}

TEST_P(TwinSetTest, AccuracyIsTheWholePercentOfScoringThrowsAtMostAHundred)
{
    MakeAndPlay();
    struct Case
    {
        const char* hits;
        const char* throws;
        const char* accuracy;
    };
    for (const Case& c : {Case{"3", "7", "42"}, Case{"53", "100", "53"}, Case{"0", "5", "0"}, Case{"5", "3", "100"}})
    {
        SCOPED_TRACE(std::string(c.hits) + "/" + c.throws);
        Write("controller", "hits", c.hits);
        Write("controller", "throws", c.throws);
        Call("controller", "ComputeAccuracy");
        EXPECT_EQ(Read("controller", "accuracy"), c.accuracy);
    }
}

TEST_P(TwinSetTest, PauseStopsTheClockAndResumeRestartsItAtThePlaySpeed)
{
    MakeAndPlay();
    Call("controller", "Pause");
    Call("controller", "Pause");
    EXPECT_EQ(Scene("Scale"), "0");
    EXPECT_EQ(ListenerVolume(), "0");
    EXPECT_EQ(Read("controller", "paused"), "True");
    // The hand's carry waits with the clock.
    Frames(16);
    EXPECT_EQ(Read("controller", "throwArmed"), "0");
    Call("controller", "Resume");
    EXPECT_EQ(Scene("Scale"), "2");
    EXPECT_EQ(ListenerVolume(), "1");
    EXPECT_EQ(Read("controller", "paused"), "False");
    Seconds(0.75);
    EXPECT_EQ(Read("controller", "throwArmed"), "1");
}

TEST_P(TwinSetTest, TheLaneTimerReportsTheOpenLanesAndAClosedLaneIsToldTwice)
{
    MakeAndPlay();
    ListenToLanes();
    struct Case
    {
        const char* closed;
        const char* reported;
    };
    // Lane 2 is open only with both its flags; the timer is set up again for 35 s.
    for (const Case& c : {Case{"", "lanes[0,1,2,3]"}, Case{"lane2OpenA", "lanes[0,1,3]"},
                          Case{"lane1Open", "lanes[0,3]"}, Case{"lane2OpenB", "lanes[0,3]"}})
    {
        SCOPED_TRACE(c.closed);
        if (*c.closed)
            Write("controller", c.closed, "false");
        EXPECT_EQ((First() ? Scene("LaneTimerEnds") : Second("LaneTimerEnds")).substr(0, 10), "35000 ms 1");
        EXPECT_EQ(Frames(0), c.reported);
    }
    Call("controller", "OpenLaneOne");
    Call("controller", "CloseLaneOne");
    EXPECT_EQ(Frames(0), "closed(1)");
    // Again 0.3 real seconds later: 0.6 game seconds.
    EXPECT_EQ(Frames(4), "");
    EXPECT_EQ(Frames(1), "closed(1)");
    EXPECT_EQ(Read("controller", "lane1Open"), "False");
}

TEST_P(TwinSetTest, TheRoundEndsOnceAndItsResultsFollowTheSetsDelay)
{
    ReadyToThrow();
    ListenToLanes();
    PluginCalls();
    Call("controller", "EndRound");
    EXPECT_EQ(Frames(0), Per("closed(0) closed(1) closed(2) closed(3) start:OnRoundOver stage:OnRoundOver "
                             "second:OnRoundOver",
                             "closed(0) closed(1) closed(2) closed(3) start:OnRoundOver stage:OnRoundOver "
                             "announcer:OnRoundOver second:OnRoundOver"));
    EXPECT_EQ(PluginCalls(), Per("_flurryLogEvent(Round Over,0)", "_flurryLogEvent(Round Over B,0)"));
    EXPECT_EQ(Read("controller", "state"), Per("4", "3"));
    // A second end (the clock's, a quit's) does nothing.
    Call("controller", "EndRound");
    EXPECT_EQ(Frames(0), "");
    // The round-over pop-up shows 0.05 real seconds later; the results come
    // 3.5 or 1 real second after the end, and hide it.
    Frames(2);
    EXPECT_EQ(Scene("Popup"), "shown 1");
    const double delay = Per(3.5, 1.0);
    EXPECT_EQ(Seconds(delay - 3 * kRealFrame), "");
    EXPECT_EQ(Frames(1), "results:ShowResults");
    EXPECT_EQ(Scene("Popup").substr(0, 6), "hidden");
    EXPECT_EQ(Seconds(2.0), "");
}

TEST_P(TwinSetTest, AResetOfAProjectileAtHomeChangesNothingAndTheLiveCountStaysAboveNone)
{
    Thrown();
    EXPECT_EQ(Read("controller", "liveProjectiles"), "2");
    // p2 was never issued; p0 is sent home twice (its hit and its time-out).
    Call("p2", "ResetProjectile");
    EXPECT_EQ(Read("controller", "liveProjectiles"), "2");
    Call("p0", "OnProjectileDone");
    Call("p0", "ResetProjectile");
    EXPECT_EQ(Read("controller", "liveProjectiles"), "1");
    Write("controller", "liveProjectiles", "0");
    Call("controller", "RemoveLiveProjectile");
    EXPECT_EQ(Read("controller", "liveProjectiles"), "0");
}

TEST_P(TwinSetTest, ABouncesPointsHoldForThatThrowOnly)
{
    Thrown();
    const std::string points = Read("p0", "points");
    Call("p0", "Bounce", "999");
    Call("p0", "Bounce", "555");
    // The level's entry: 1 in the first set, 0 in the second.
    EXPECT_EQ(Read("p0", "points,phase,timeoutArmed"),
              Per("[0,555,200,300,400,500,600,700] 2 True", "[555,200,300] 2 True"));
    Call("p0", "ResetProjectile");
    EXPECT_EQ(Read("p0", "points"), points);
}

TEST_P(TwinSetTest, OneSpecialSwapAtATimeAndARestoreWithoutOneChangesNoPool)
{
    ReadyToThrow();
    Call("controller", "InsertSpecialProjectile");
    EXPECT_EQ(Pool(), "[p0,special,p2]");
    // A second swap before the restore would displace the special projectile
    // itself and lose p1.
    Call("controller", "InsertSpecialProjectile");
    EXPECT_EQ(Read("controller", "displacedProjectile"), "p1");
    Call("controller", "RestoreDisplacedProjectile");
    EXPECT_EQ(Pool(), "[p0,p1,p2]");
    // A kind-7 reset with no swap pending puts nothing into the pool.
    Call("controller", "RestoreDisplacedProjectile");
    Write("p0", "kind", "7");
    Call("p0", "ResetProjectile");
    EXPECT_EQ(Pool(), "[p0,p1,p2]");
}
} // namespace
