// Both sets' bosses: the hit window (its opening, its time-out, a hit that
// scores four times the projectile's points, a closed window that catches
// nothing) and the marker's height by pose; then the second set's own
// visits: its timer, its stages and voice sets, the lanes its poses close,
// and its defeat.

#include <string>

#include "Tests/scripts/game/TargetSceneSupport.h"

class BossTest : public TwinTargetTest
{
protected:
    std::string Score() { return Read("controller", "score"); }
    std::string Window() { return Read("boss", "hitWindowOpen"); }
};

INSTANTIATE_ON_BOTH_SETS(BossTest);

TEST_P(BossTest, TheWindowOpensAfterItsClipScoresOneHitFourTimesAndClosesUnhitAfterFiveSeconds)
{
    BuildTargetsAndPlay();
    // Closed, it catches nothing.
    const std::string before = Score();
    Write("p0", "phase", "2");
    Scene("Active", "p0");
    Call("boss", "OnHitBy", "p0");
    EXPECT_EQ(Read("p0", "phase") + " " + Score(), "2 " + before);
    // The opening clip lasts half a real second.
    Call("boss", "OpenHitWindow");
    Seconds(0.5 - kRealFrame);
    EXPECT_EQ(Window(), "False");
    Frames(2);
    ASSERT_EQ(Window(), "True");
    EXPECT_EQ(Targets("BossPose").substr(Targets("BossPose").rfind(' ') + 1), "shown");
    DrainTrace();
    // Hit: 100 points on the first level, four times; the window closes.
    Call("boss", "OnHitBy", "p0");
    EXPECT_EQ(std::stoi(Score()) - std::stoi(before), 400);
    EXPECT_EQ(Read("boss score", "text"), "400");
    EXPECT_EQ(Read("p0", "phase"), "0") << "caught and home";
    EXPECT_EQ(Window(), "False");
    EXPECT_EQ(Targets("Colour", "boss"), "(0,0,0,1)") << "kind 0's tag colour";
    EXPECT_EQ(DrainTrace(), "bossListener:Shake(1)");
    // Open again and left alone: it closes five real seconds after opening.
    Call("boss", "OpenHitWindow");
    Seconds(0.5 + kRealFrame);
    ASSERT_EQ(Window(), "True");
    Seconds(5.0 - 2 * kRealFrame);
    EXPECT_EQ(Window(), "True");
    Frames(2);
    EXPECT_EQ(Window(), "False");
    EXPECT_EQ(Targets("BossPose").substr(Targets("BossPose").rfind(' ') + 1), "hidden");
}

TEST_P(BossTest, APoseAtHeightTwelveOrBelowPutsTheMarkerHighAndOneAboveItLow)
{
    BuildTargetsAndPlay();
    // Pose 0 stands at (-3, 12), pose 1 at (3, 12.5); draws until both came.
    std::string seen[2];
    for (int i = 0; i < 20 && (seen[0].empty() || seen[1].empty()); ++i)
    {
        Write("boss", "state", "1");
        Call("boss", "Enter");
        const int pose = std::stoi(Read("boss", "pose"));
        const std::string at = Targets("BossPose");
        seen[pose] = at.substr(0, at.find(" window"));
    }
    EXPECT_EQ(seen[0], "(-3,12,-0.15) (-3,13.89,-2.45)");
    EXPECT_EQ(seen[1], "(3,12.5,-0.15) (3,10.83,-2.45)");
}

// The second set's boss alone.
class SecondBossTest : public TargetSceneTest
{
protected:
    SecondBossTest() { targetSet = PlaySetId::Second; }

    std::string Score() { return Read("controller", "score"); }

    // Play has begun with three stages; the visit timer runs from the play
    // start and ticks every 12 real seconds.
    void Play()
    {
        BuildTargetsAndPlay();
        Write("boss", "enterFaceAnimations", "enter0;enter1;enter2");
        Scene("Sprites", "message");
    }

    // The boss has entered and arrives; the voice player is quiet so that
    // the step line plays.
    void Arrive()
    {
        Scene("StopAudio", "voice");
        Frames(1);
        Call("boss", "Arrive");
        ASSERT_EQ(Read("boss", "state"), "3");
    }
};

TEST_F(SecondBossTest, FourVisitsRunTheStagesAroundWithTheirVoiceSetsFacesBobAndLanes)
{
    Play();
    const char* stages[] = {"0", "1", "2", "0"};
    const char* sets[] = {"[Voices/set1]", "[Voices/set2]", "[Voices/set3]", "[Voices/set1]"};
    EXPECT_EQ(Read("boss", "stage,state"), "0 1");
    Seconds(12.0 + kRealFrame);
    for (int visit = 0; visit < 4; ++visit)
    {
        SCOPED_TRACE(visit);
        // The tick entered it (with the controller's pop-up 6, a tenth of a
        // game second later) on the stage's face.
        EXPECT_EQ(Read("boss", "stage"), stages[visit]);
        EXPECT_EQ(Read("boss", "voiceLines"), sets[visit]);
        EXPECT_EQ(Scene("Played", "boss face"), std::string("enter") + stages[visit]);
        EXPECT_EQ(Scene("Sprites", "message"), "6");
        Arrive();
        const bool poseA = Read("boss", "pose") == "0";
        // Pose 0 closes the second lane's B half, pose 1 the first lane.
        EXPECT_EQ(Targets("Lanes"), poseA ? "1-" : "-2b");
        // The step line (1.25 s) after the arrival (1.5 s), then its talk.
        Seconds(1.5 + 1.25 + 3 * kRealFrame);
        EXPECT_EQ(Read("boss", "state"), "5");
        EXPECT_EQ(Scene("TweenCount", "boss zone"), visit == 1 ? "1" : "0") << "the bob on stage 1";
        // Three seconds' pause, the leave, and the default clip's second.
        Seconds(3.0 + 1.0 + 3 * kRealFrame);
        EXPECT_EQ(Read("boss", "state"), "1");
        EXPECT_EQ(Targets("Lanes"), "12b");
        EXPECT_EQ(Scene("TweenCount", "boss zone"), "0");
        Scene("Played", "boss face");
        Seconds(12.0 - (1.5 + 1.25 + 3.0 + 1.0 + 7 * kRealFrame));
    }
    EXPECT_EQ(Read("boss", "stage"), "1");
}

TEST_F(SecondBossTest, ATickOutsideItsRestDoesNothingAndTheRoundsEndStopsTheVisits)
{
    Play();
    for (const char* state : {"3", "4", "5", "6", "100"})
    {
        SCOPED_TRACE(state);
        Write("boss", "state", state);
        Call("boss", "OnVisitTimerTick", "null|null");
        Frames(2);
        EXPECT_EQ(Read("boss", "state"), state);
        EXPECT_EQ(Scene("Sprites", "message"), "") << "no pop-up either";
        EXPECT_EQ(Scene("Played", "boss face"), "");
    }
    Write("boss", "state", "1");
    Call("controller", "EndRound");
    Scene("Sprites", "message");
    Seconds(24.0);
    EXPECT_EQ(Read("boss", "state") + " " + Scene("Played", "boss face"), "1 ");
}

TEST_F(SecondBossTest, ADefeatScoresThreeTimesInItsPosesTextAndLeavesOnceOutsideAVisitItOnlySendsTheThrowHome)
{
    Play();
    // Away: the throw goes home and counts its kind, nothing else.
    Write("p0", "phase", "2");
    const std::string score = Score();
    Call("boss", "Defeat", "p0");
    EXPECT_EQ(Read("p0", "phase") + " " + Read("boss", "state") + " " + Score(), "0 1 " + score);
    EXPECT_EQ(Read("controller", "hitCounts"), "[1,0,0,0,0,0,0]");
    Seconds(12.0);
    Write("boss", "pose", "1");
    Arrive();
    Write("boss", "pose", "1");
    Write("p1", "phase", "2");
    Call("boss", "Defeat", "p1");
    // Kind 1's 100 points on level 0, three times, in pose 1's text.
    EXPECT_EQ(std::stoi(Score()) - std::stoi(score), 300);
    EXPECT_EQ(Read("boss defeat B", "text") + "|" + Read("boss defeat A", "text") + "|" + Read("boss score", "text"),
              "300||");
    EXPECT_EQ(Read("boss", "state"), "6");
    EXPECT_EQ(Targets("Lanes"), "-2b");
    // A second defeat while it leaves does not leave again.
    Write("p2", "phase", "2");
    Call("boss", "Defeat", "p2");
    EXPECT_EQ(Read("p2", "phase") + " " + Score(), "0 " + std::to_string(std::stoi(score) + 300));
    Seconds(1.0 + 2 * kRealFrame);
    EXPECT_EQ(Read("boss", "state,stage") + " " + Targets("Lanes"), "1 1 12b");
    Seconds(2.0);
    EXPECT_EQ(Read("boss", "stage"), "1") << "one visit ended";
    // The defeat text floated back and was cleared.
    EXPECT_EQ(Read("boss defeat B", "text"), "");
}
