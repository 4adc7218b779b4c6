// The first set's boss: entering at a pose, the lane it blocks, the level
// line, its own line, the pause and the leaving, steps made for a visit
// that has moved on, the hit window and a defeat.

#include <set>
#include <string>

#include "Runtime/Graphics/ScreenManager.h"
#include "Tests/scripts/game/TargetSceneSupport.h"

class BossCharacterTest : public TargetSceneTest
{
protected:
    // Play has begun and the first projectile is presented, its kind's
    // line cut short: a busy commentator changes the boss's follow-up.
    void Ready()
    {
        BuildTargetsAndPlay();
        Seconds(1.0);
        Quiet();
    }
    void Quiet()
    {
        Scene("StopAudio", "voice");
        Frames(1);
        DrainTrace();
        PluginCalls();
    }
    // Entered (and arrived) at the pose.
    void EnterAt(int pose)
    {
        Call("boss", "Enter");
        Write("boss", "pose", std::to_string(pose));
    }
};

TEST_F(BossCharacterTest, ItEntersOnlyWhenAwayAtAPoseWhoseHeightPlacesTheMarker)
{
    Ready();
    EXPECT_EQ(Targets("BossInstance"), "boss set");
    const std::string away = Targets("BossPose");
    for (const char* state : {"3", "4", "5", "6", "100"})
    {
        SCOPED_TRACE(state);
        Write("boss", "state", state);
        Call("boss", "Enter");
        EXPECT_EQ(Targets("BossPose"), away);
        EXPECT_EQ(Scene("Played", "boss face"), "");
        EXPECT_EQ(Read("controller", "shakeArmed"), "False");
    }
    Write("boss", "state", "1");
    // Pose 0 stands at height 12, which is not above 12: the marker goes
    // high. Pose 1 stands at 12.5.
    std::set<std::string> seen;
    for (int i = 0; i < 20 && seen.size() < 2; ++i)
    {
        Call("boss", "Enter");
        const std::string pose = Read("boss", "pose");
        seen.insert(pose);
        EXPECT_EQ(Scene("Played", "boss face"), "enter1");
        EXPECT_EQ(Playing("boss body"), pose == "0" ? "BossEnterA" : "BossEnterB");
        EXPECT_EQ(Targets("BossPose"), pose == "0" ? "(-3,12,-0.15) (-3,13.89,-2.45) window hidden"
                                                   : "(3,12.5,-0.15) (3,10.83,-2.45) window hidden");
        EXPECT_EQ(Read("boss", "state"), "1");
    }
    EXPECT_EQ(seen.size(), 2u);
    // Its entering sound over (the scene has none), the shake is armed.
    Frames(1);
    EXPECT_EQ(Read("controller", "shakeArmed"), "True");
}

TEST_F(BossCharacterTest, AVisitBlocksThePosesLaneTalksAfterTheLevelLinePausesAndLeaves)
{
    Ready();
    struct Case
    {
        int pose;
        const char* blocked;
        const char* leave;
    };
    // Pose 0 blocks the second half of lane 2, pose 1 lane 1.
    for (const Case& c : {Case{0, "1-", "BossLeaveA"}, Case{1, "-2b", "BossLeaveB"}})
    {
        SCOPED_TRACE(c.pose);
        EnterAt(c.pose);
        Scene("Played", "boss face");
        Call("boss", "Arrive");
        EXPECT_EQ(Targets("Lanes"), c.blocked);
        EXPECT_EQ(Read("boss", "state"), "3");
        // The arrival lasts 1.5 real seconds; then the level's line, and
        // the boss's own 1.25 s later, when it is over.
        Seconds(1.5 - kRealFrame);
        EXPECT_EQ(Scene("Voice"), "null silent quiet");
        Frames(1);
        EXPECT_EQ(Scene("Voice"), "level1 talking playing level1");
        Seconds(1.25 - kRealFrame);
        EXPECT_EQ(Read("boss", "state"), "3");
        Frames(1);
        EXPECT_EQ(Read("boss", "state"), "4");
        EXPECT_EQ(Scene("Played", "boss face"), "talk1");
        // Its line (none in the scene) over, it pauses three seconds.
        Frames(1);
        EXPECT_EQ(Read("boss", "state"), "5");
        Seconds(3.0 - kRealFrame);
        EXPECT_EQ(Read("boss", "state"), "5");
        Frames(1);
        EXPECT_EQ(Read("boss", "state"), "6");
        EXPECT_EQ(Playing("boss body"), c.leave);
        EXPECT_EQ(Targets("Lanes"), c.blocked);
        // The default clip's length later the lane is open and it is away.
        Seconds(1.0 - kRealFrame);
        EXPECT_EQ(Read("boss", "state"), "6");
        Frames(1);
        EXPECT_EQ(Targets("Lanes"), "12b");
        EXPECT_EQ(Read("boss", "state"), "1");
        Quiet();
    }
}

TEST_F(BossCharacterTest, ItsLinesFollowTheLevelAndItBobsOnTheSecond)
{
    Ready();
    // The controller's level change picks the boss's voice set.
    Call("controller", "NextLevel");
    EXPECT_EQ(Read("controller", "level"), "2");
    EXPECT_EQ(Read("boss", "voiceLines"), "[Voices/set2]");
    Call("boss", "SelectVoiceSet", "7");
    EXPECT_EQ(Read("boss", "voiceLines"), "[Voices/set2]");
    Quiet();
    EnterAt(0);
    Call("boss", "Arrive");
    Write("boss", "state", "3");
    Call("boss", "Talk");
    EXPECT_EQ(Scene("Played", "boss face"), "enter2,talk2");
    EXPECT_EQ(Scene("TweenCount", "boss zone"), "1");
    // A talk outside the arrival changes nothing.
    Call("boss", "Talk");
    EXPECT_EQ(Scene("Played", "boss face"), "");
    Seconds(5.0);
    EXPECT_EQ(Scene("TweenCount", "boss zone"), "0") << "stopped as it left";
}

TEST_F(BossCharacterTest, StepsMadeForAVisitThatHasMovedOnDoNothing)
{
    Ready();
    EnterAt(0);
    Call("boss", "Arrive");
    // Defeated before its arrival is over: no level line after it.
    Seconds(0.5);
    Call("boss", "Defeat");
    EXPECT_EQ(Read("boss", "state"), "6");
    EXPECT_EQ(PluginCalls(), "_gameCenterReportAchievement(boss.defeat.phone,100)");
    EXPECT_EQ(Scene("Voice"), "bossA talking playing bossA");
    Quiet();
    Seconds(1.25);
    EXPECT_EQ(Read("boss", "state"), "1");
    EXPECT_EQ(Scene("Voice"), "null silent quiet");
    // Defeated in its pause: the pause's end leaves it away.
    EnterAt(1);
    Call("boss", "Arrive");
    Write("boss", "state", "3");
    Call("boss", "Talk");
    Frames(1);
    ASSERT_EQ(Read("boss", "state"), "5");
    Call("boss", "Defeat");
    Seconds(1.0 + kRealFrame);
    ASSERT_EQ(Read("boss", "state"), "1");
    Seconds(2.5);
    EXPECT_EQ(Read("boss", "state"), "1");
    EXPECT_EQ(Playing("boss body"), "");
}

TEST_F(BossCharacterTest, AWindowOpensAfterItsClipAndClosesUnhitAfterFiveSeconds)
{
    Ready();
    Call("boss", "OpenHitWindow");
    EXPECT_EQ(Playing("boss body"), "BossOpen");
    Seconds(0.5 - kRealFrame);
    EXPECT_EQ(Read("boss", "hitWindowOpen"), "False");
    Frames(1);
    EXPECT_EQ(Read("boss", "hitWindowOpen"), "True");
    EXPECT_EQ(Targets("BossPose").substr(Targets("BossPose").size() - 12), "window shown");
    // Opened again while open, its clip over: nothing.
    Frames(1);
    ASSERT_EQ(Playing("boss body"), "");
    Call("boss", "OpenHitWindow");
    EXPECT_EQ(Playing("boss body"), "");
    Seconds(5.0 - 2 * kRealFrame);
    EXPECT_EQ(Read("boss", "hitWindowOpen"), "True");
    Frames(1);
    EXPECT_EQ(Read("boss", "hitWindowOpen"), "False");
    EXPECT_EQ(Playing("boss body"), "BossClose");
    EXPECT_EQ(Targets("BossPose").substr(Targets("BossPose").size() - 13), "window hidden");
}

TEST_F(BossCharacterTest, AProjectileInTheWindowScoresFourTimesItsPointsAndBringsTheSpecialProjectile)
{
    Ready();
    // Closed, it takes no hit.
    Enter("boss zone", "p1");
    EXPECT_EQ(Read("controller", "score"), "0");
    Call("boss", "OpenHitWindow");
    Seconds(0.5 + kRealFrame);
    ASSERT_EQ(Read("boss", "hitWindowOpen"), "True");
    // What is no projectile reaches the zone unscored, the window open.
    Enter("boss zone", "stone");
    EXPECT_EQ(Read("boss", "hitWindowOpen") + Read("controller", "score"), "True0");
    DrainTrace();
    Scene("Sprites", "popup");
    Enter("boss zone", "p1");
    EXPECT_EQ(Read("controller", "score,specialInserted"), "400 True");
    EXPECT_EQ(Read("boss", "hitWindowOpen"), "False");
    EXPECT_EQ(Read("boss score", "text"), "400");
    EXPECT_EQ(Scene("Active", "p1"), "inactive") << "caught and home";
    // Tag 2 (kind 1) takes colour 1; the hit listener shakes.
    EXPECT_EQ(Targets("Colour", "boss"), "(0,0.1,0,1)");
    EXPECT_EQ(DrainTrace(), "bossListener:Shake(1)");
    EXPECT_EQ(Emitting("boss emitterA,boss emitterB"), "on on");
    EXPECT_EQ(PluginCalls(), "_gameCenterReportAchievement(boss.hit.phone,100)");
    EXPECT_EQ(Scene("Voice"), "bossB talking playing bossB");
    // The hit sound (none in the scene) over, the emitters stop; the
    // message of kind 4 pops up a tenth of a game second after the hit.
    Frames(1);
    EXPECT_EQ(Emitting("boss emitterA,boss emitterB"), "off off");
    EXPECT_EQ(Scene("Sprites", "popup"), "4");
}

TEST_F(BossCharacterTest, AWindowOpenedAgainAfterAHitIsNotClosedByTheFirstOnesTime)
{
    Ready();
    Call("boss", "OpenHitWindow");
    Seconds(0.5 + kRealFrame);
    Seconds(1.0);
    Enter("boss zone", "p0");
    ASSERT_EQ(Read("boss", "hitWindowOpen"), "False");
    Call("boss", "OpenHitWindow");
    Seconds(0.5 + kRealFrame);
    ASSERT_EQ(Read("boss", "hitWindowOpen"), "True");
    // The first window's five seconds run out.
    Seconds(4.0);
    EXPECT_EQ(Read("boss", "hitWindowOpen"), "True");
    Seconds(1.0);
    EXPECT_EQ(Read("boss", "hitWindowOpen"), "False");
}

TEST_F(BossCharacterTest, ItsLinesComeOnlyWhenItIsSilentAndItsStepsWaitForItsSounds)
{
    AddClipResource("Sounds/BossHit", 0.25f);
    AddClipResource("Sounds/BossEnter", 0.5f);
    AddClipResource("Voices/set1", 0.75f);
    AddClipResource("Voices/BossLine1", 5.0f);
    Ready();
    EXPECT_EQ(Read("boss", "hitSound,closeSound"), "Sounds/BossHit null");
    Call("boss", "SayLine1");
    EXPECT_EQ(Read("boss", "currentClip"), "Voices/BossLine1");
    // While its source plays, the shake shakes the marker but says nothing.
    CallStatic("TargetScene", "PlayOn", {Text("boss")});
    Call("boss", "Shake");
    EXPECT_EQ(Read("boss", "currentClip"), "Voices/BossLine1");
    EXPECT_EQ(Scene("TweenCount", "boss marker"), "1");
    Scene("StopAudio", "boss");
    // The shake is armed once the entering sound is over.
    Call("boss", "Enter");
    Seconds(0.5 - kRealFrame);
    EXPECT_EQ(Read("controller", "shakeArmed"), "False");
    Frames(1);
    EXPECT_EQ(Read("controller", "shakeArmed"), "True");
    // The pause begins when its line is over.
    Call("boss", "Arrive");
    Write("boss", "state", "3");
    Call("boss", "Talk");
    Seconds(0.75 - kRealFrame);
    EXPECT_EQ(Read("boss", "state"), "4");
    Frames(1);
    EXPECT_EQ(Read("boss", "state"), "5");
}

TEST_F(BossCharacterTest, TheTabletFamilyGetsItsOwnAchievements)
{
    GetScreenManager().SetCurrentResolutionFields(768, 1024);
    CallStatic("GameProbe", "ResetStatics");
    CallStatic("GameProbe", "PoseModel", {Text("iPad")});
    Ready();
    Call("boss", "Defeat");
    EXPECT_EQ(PluginCalls(), "_gameCenterReportAchievement(boss.defeat.tablet,100)");
    Call("target", "AppearAt", "1");
    Seconds(1.0 + kRealFrame);
    Write("target", "reaction", "0");
    Scene("StopAudio", "voice");
    Enter("target", "p0");
    Seconds(1.5 + kRealFrame);
    ASSERT_EQ(Read("target", "state"), "7");
    EXPECT_EQ(PluginCalls(), "_gameCenterReportAchievement(target.second.tablet,100)");
}
