// The second set's round: the countdown without a clock, the quit, the
// bonus blocks, the pool's laps, the lanes, the special mode's end, the
// level selector, and the round's end, on the second scene built in code at
// the play speed of 2.

#include <string>

#include "Tests/scripts/game/SecondSceneSupport.h"

class SecondRoundTest : public SetSceneTest
{
};

TEST_F(SecondRoundTest, TheCountdownAsksTheVoiceForEachStepAndPlayStartsTheLevel)
{
    BuildSecond();
    EXPECT_EQ(Frames(1), "announcer:OnRoundReset stage:OnRoundReset start:OnRoundReset second:OnRoundReset "
                         "oneShot:OnRoundReset");
    EXPECT_EQ(Read("controller", "state,level,lap,bonusBlock"), "0 0 1 25000");
    EXPECT_EQ(Seconds(1.0), "voice:Countdown(0)");
    EXPECT_EQ(Seconds(4.5 + 3 * kRealFrame), "voice:Countdown(1) voice:Countdown(2) stage:OnLevelStart "
                                             "announcer:OnPlayStart start:OnPlayStart");
    EXPECT_EQ(Read("controller", "state,countdownStep,liveProjectiles,currentProjectile"), "2 3 1 p0");
}

TEST_F(SecondRoundTest, AQuitResumesAtOnceAndEndsTheRoundHalfASecondLaterOnlyWhileARoundRuns)
{
    BuildSecond();
    Frames(1);
    // Idle, before the countdown: nothing to quit.
    Call("controller", "QuitRound");
    EXPECT_EQ(Scene("Active", "roundControl"), "active");
    EXPECT_EQ(Seconds(1.0).find("OnRoundOver"), std::string::npos);
    Seconds(4.5 + 4 * kRealFrame);
    ASSERT_EQ(Read("controller", "state"), "2");
    Seconds(0.75);
    Call("controller", "Pause");
    DrainTrace();
    Call("controller", "QuitRound");
    EXPECT_EQ(Scene("Scale"), "2");
    EXPECT_EQ(Read("controller", "paused,state"), "False 2");
    EXPECT_EQ(Scene("Active", "roundControl"), "inactive");
    // Half a real second at the play speed.
    Frames(7);
    EXPECT_EQ(Read("controller", "state"), "2");
    EXPECT_EQ(Frames(1), "start:OnRoundOver stage:OnRoundOver announcer:OnRoundOver second:OnRoundOver");
    EXPECT_EQ(Read("controller", "state"), "3");
    // Over: a second quit ends nothing again.
    Call("controller", "QuitRound");
    EXPECT_EQ(Seconds(1.0), "results:ShowResults");
    EXPECT_EQ(Seconds(1.0), "");
}

TEST_F(SecondRoundTest, ARoundEndedBeforeOrDuringItsCountdownNeverStartsPlay)
{
    BuildSecond();
    Frames(1);
    // Ended while idle: the countdown does not begin a second after.
    Call("controller", "EndRound");
    Seconds(1.5);
    EXPECT_EQ(Read("controller", "state,countdownStep"), "3 0");
    EXPECT_EQ(Scene("ControllerObjects", "countdownObject"), "off");
    // A countdown step that reaches it after the end only hides the countdown.
    Write("controller", "countdownStep", "2");
    Call("controller", "CountdownStep");
    EXPECT_EQ(Read("controller", "state,countdownStep,currentProjectile"), "3 2 null");
    const std::string after = Seconds(3.0);
    EXPECT_EQ(after.find("OnPlayStart"), std::string::npos) << after;
}

TEST_F(SecondRoundTest, AQuitDuringTheCountdownEndsTheRoundForGood)
{
    BuildSecond();
    Seconds(2.0);
    ASSERT_EQ(Read("controller", "state"), "1");
    Call("controller", "Pause");
    Call("controller", "QuitRound");
    Seconds(0.5 + kRealFrame);
    EXPECT_EQ(Read("controller", "state"), "3");
    const std::string after = Seconds(5.0);
    EXPECT_EQ(after.find("OnPlayStart"), std::string::npos) << after;
    EXPECT_EQ(Read("controller", "state,liveProjectiles"), "3 0");
}

TEST_F(SecondRoundTest, EveryFullBlockOfPointsIsOneMoreCrossingAndOnlyHitsCountTowardTheStreak)
{
    PlaySecond();
    struct Case
    {
        const char* method;
        const char* points;
        // The crossings asked for, the points left, hits, streak, score.
        const char* after;
    };
    const Case cases[] = {{"AddScore", "60000", "2 10000 1 1 60000"},
                          {"AddPoints", "15000", "3 0 1 1 75000"},
                          {"AddScore", "24999", "3 24999 2 2 99999"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.method) + " " + c.points);
        Call("controller", c.method, c.points);
        EXPECT_EQ(Read("crosser", "queuedCrossings") + " " +
                      Read("controller", "bonusProgress,hits,streak,score"),
                  c.after);
    }
    // A block of no points converts nothing (and divides by nothing).
    Write("controller", "bonusBlock", "0");
    Call("controller", "AddPoints", "5");
    EXPECT_EQ(Read("crosser", "queuedCrossings") + " " + Read("controller", "bonusProgress"), "3 25004");
    // The crosser takes the first request on the next frame.
    Frames(1);
    EXPECT_EQ(Read("crosser", "rolling,launchPending,queuedCrossings"), "True True 3");
}

TEST_F(SecondRoundTest, ThePoolIsWalkedInLapsAndASlotCountsAsReachedFromItsLap)
{
    PlaySecond();
    struct Case
    {
        // The projectile issued, then poolIndex, lap and lapReached.
        const char* issued;
        const char* after;
    };
    // Thresholds 1, 1 and 2: the third slot is reached from the second lap;
    // the fourth projectile is the first slot again, in lap 2.
    const Case cases[] = {{"p1", "2 1 True"}, {"p2", "0 2 False"}, {"p0", "1 2 True"}, {"p1", "2 2 True"},
                          {"p2", "0 3 True"}};
    EXPECT_EQ(Read("controller", "currentProjectile,poolIndex,lap,lapReached"), "p0 1 1 True");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.issued);
        Call("controller", "NextProjectile");
        EXPECT_EQ(Read("controller", "currentProjectile,poolIndex,lap,lapReached"),
                  std::string(c.issued) + " " + c.after);
    }
    // Six issues of three projectiles none of which came home: each is out once.
    EXPECT_EQ(Read("controller", "liveProjectiles"), "3");
}

TEST_F(SecondRoundTest, ALaneClosedAndReopenedWithinItsRepeatIsStillToldTwice)
{
    PlaySecond();
    Second("ListenToLanes");
    Call("controller", "CloseLaneTwoA");
    Call("controller", "OpenLaneTwoA");
    EXPECT_EQ(Frames(0), "closed(2)");
    EXPECT_EQ(Frames(4), "");
    EXPECT_EQ(Frames(1), "closed(2)");
    EXPECT_EQ(Read("controller", "lane2OpenA"), "True");
    EXPECT_EQ(Second("LaneTimerEnds"), "35000 ms 1");
    EXPECT_EQ(Frames(0), "lanes[0,1,2,3]");
}

TEST_F(SecondRoundTest, TheSpecialModesEndWithoutABlastTellsTheCatcherToScoreOne)
{
    PlaySecond();
    Write("controller", "specialMode", "true");
    Call("controller", "EndSpecialMode");
    EXPECT_EQ(Frames(0), "specialEnd:ScoreCatch(1)");
    EXPECT_EQ(Read("controller", "specialMode,blastCount"), "False 1");
}

TEST_F(SecondRoundTest, TheSelectorSetsTheLevelAndOnlyDuringPlayItsMusicAndStage)
{
    AddClipResource("music/track2", "track2");
    BuildSecond();
    Seconds(1.5);
    ASSERT_EQ(Read("controller", "state"), "1");
    DrainTrace();
    // In the countdown: the label and the level only.
    int third = 2, second = 1;
    EXPECT_EQ(Second("Select", {&third}), "Level 3");
    EXPECT_EQ(Read("controller", "level"), "2");
    EXPECT_EQ(Frames(0), "");
    EXPECT_EQ(Scene("Audio", "music"), "silent null");
    Seconds(4.0 + 4 * kRealFrame);
    ASSERT_EQ(Read("controller", "state,level"), "2 2");
    DrainTrace();
    // In play the level's track starts (the second level's is the second
    // track) and the stage and the one-shot target are told.
    EXPECT_EQ(Second("Select", {&second}), "Level 2");
    EXPECT_EQ(Read("controller", "level"), "1");
    EXPECT_EQ(Frames(0), "stage:OnLevelStart oneShot:OnLevelStart");
    EXPECT_EQ(Scene("Audio", "music"), "playing track2");
}

TEST_F(SecondRoundTest, TheControllerGoingWithItsSceneTakesTheHandlersLeftOnTheSetsSignals)
{
    PlaySecond();
    Second("ListenToLanes");
    Call("p0", "Arm");
    EXPECT_EQ(Second("SignalsHeld"), "lanes closed blast");
    Scene("DestroyPart", "controller");
    Frames(1);
    EXPECT_EQ(Second("SignalsHeld"), "");
}

TEST_F(SecondRoundTest, WithoutAVoiceTheCountdownRunsAndTheAbsenceIsSaidOnce)
{
    PlaySecond(kSettingsOn | kNoCommentator);
    Seconds(1.0);
    EXPECT_EQ(Read("controller", "throwArmed,currentProjectile"), "1 p0");
    // Three countdown lines and the hand-over's kind line were skipped.
    EXPECT_EQ(SceneLog().Count("The scene has no commentator"), 1);
}
