// Both sets' pop-up targets: the cycle of rising, standing and sinking, the
// hits they take and those they ignore, the two reactions, their scores and
// effects, the catch pose by tag and the body colour by kind. The second
// set counts its levels from 0 (its level bonus is 0 there).

#include <string>
#include <vector>

#include "Tests/scripts/game/TargetSceneSupport.h"

class PopUpTargetTest : public TwinTargetTest
{
protected:
    // Play has begun and the target stands at the spot, its reaction set.
    void Standing(int spot, int reaction)
    {
        BuildTargetsAndPlay();
        Rise(spot);
        Write("target", "reaction", std::to_string(reaction));
    }
    void Rise(int spot)
    {
        // The countdown's lines may still play: a busy commentator changes
        // what follows a hit.
        Scene("StopAudio", "voice");
        Call("target", "AppearAt", std::to_string(spot));
        ASSERT_EQ(Read("target", "state"), "2");
        // A tween starts on the frame after its launch.
        Seconds(1.0 + kRealFrame);
        ASSERT_EQ(Read("target", "state"), "3");
        DrainTrace();
        PluginCalls();
    }
    // The projectile enters while the commentator is quiet (a kind line of
    // the presenter's may still play): a busy commentator changes what
    // follows a hit.
    void Hit(const char* projectile)
    {
        Scene("StopAudio", "voice");
        Enter("target", projectile);
    }
    std::string Score() { return Read("controller", "score"); }
    // The points of a hit on the first level: 100, with a level bonus of
    // 100 in the first set.
    int FirstLevelPoints() const { return Per(200, 100); }
};

INSTANTIATE_ON_BOTH_SETS(PopUpTargetTest);

TEST_P(PopUpTargetTest, AnUnhitTargetSinksAfterFiveSecondsAndRisesFifteenSecondsAfterItHasSunk)
{
    BuildTargetsAndPlay();
    for (int reaction : {0, 1})
    {
        SCOPED_TRACE(reaction);
        Rise(1);
        Write("target", "reaction", std::to_string(reaction));
        Seconds(5.0 - kRealFrame);
        EXPECT_EQ(Read("target", "state"), "3");
        Frames(2);
        // The first reaction's target is hidden as soon as its sink begins.
        EXPECT_EQ(Read("target", "state"), reaction == 0 ? "1" : "8");
        Seconds(1.0 + kRealFrame);
        EXPECT_EQ(Targets("Position", "target"), "(2,-5,0)");
        EXPECT_EQ(Read("target", "state"), "1");
        Seconds(15.0 - 2 * kRealFrame);
        EXPECT_EQ(Read("target", "state"), "1");
        Frames(2);
        EXPECT_EQ(Read("target", "state"), "2");
        // Stopped, it sinks unhit once more and stays in hiding.
        Call("target", "Stop");
        Seconds(1.0 + 5.0 + 1.0 + 15.0 + 0.5);
        ASSERT_EQ(Read("target", "state"), "1");
        Write("target", "stopped", "false");
    }
}

TEST_P(PopUpTargetTest, TheFirstAppearanceComesWithThePlayStartAndTheRoundOverEndsTheCycle)
{
    BuildTargets(kUnderListeners);
    Seconds(5.0);
    EXPECT_EQ(Read("target", "state"), "1");
    Seconds(0.5 + 4 * kRealFrame);
    ASSERT_EQ(Read("controller", "state"), "2");
    EXPECT_EQ(Read("target", "state"), "2");
    // A second start (the play start over a pending respawn) leaves a
    // target that is already out where it is.
    const std::string spot = Read("target", "spotIndex");
    Call("target", "Spawn");
    Call("target", "OnPlayStart");
    EXPECT_EQ(Read("target", "state,spotIndex"), "2 " + spot);
    Call("controller", "EndRound");
    EXPECT_EQ(Read("target", "stopped"), "True");
    // It sinks unhit and stays hidden.
    Seconds(1.0 + 5.0 + 1.0 + 15.0 + 0.5);
    EXPECT_EQ(Read("target", "state"), "1");
}

TEST_P(PopUpTargetTest, HitsOutsideItsStandAndHitsByWhatIsNoProjectileAreIgnored)
{
    Standing(1, 1);
    Targets("Witness", "p1");
    // Not a thrown object: it is not held, and the target goes on standing.
    Enter("target", "stone");
    EXPECT_EQ(Read("target", "state,hitter"), "3 null");
    Enter("target", "p0");
    ASSERT_EQ(Read("target", "hitter"), "p0");
    DrainTrace();
    struct Stage
    {
        const char* state;
        double seconds;
    };
    // Reacting (5), waiting for the sidekick (6), scoring (7), the sidekick
    // talking (8), hidden (1), rising (2).
    for (const Stage& stage : {Stage{"5", 0.0}, Stage{"6", kRealFrame}, Stage{"7", 1.0}, Stage{"8", 0.75},
                               Stage{"1", -1.0}, Stage{"2", -2.0}})
    {
        SCOPED_TRACE(stage.state);
        if (stage.seconds == -1.0)
        {
            Scene("StopAudio", "sidekick");
            Frames(1);
        }
        else if (stage.seconds == -2.0)
        {
            Seconds(1.0 + 15.0 + 2 * kRealFrame);
        }
        else
        {
            Seconds(stage.seconds);
        }
        ASSERT_EQ(Read("target", "state"), stage.state);
        Enter("target", "p1");
        EXPECT_EQ(Read("target", "state,hitter"), std::string(stage.state) + " p0");
        EXPECT_EQ(DrainTrace(), "") << "p1 is told to stick";
    }
}

TEST_P(PopUpTargetTest, TheSidekickReactionScoresThePointsOfTheLevelAndTheLevelBonus)
{
    BuildTargetsAndPlay();
    Write("controller", "voiceOn", "false");
    struct Case
    {
        int level;
        int points;
        const char* score;
    };
    const std::vector<Case> cases =
        Per(std::vector<Case>{{2, 50, "250"}, {1, 50, "150"}, {3, 70, "370"}},
            std::vector<Case>{{1, 50, "150"}, {0, 50, "50"}, {2, 70, "270"}});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        Rise(1);
        Write("target", "reaction", "1");
        Write("controller", "level", std::to_string(c.level));
        Call("p0", "SetPoints", std::to_string(c.points));
        const int before = std::stoi(Score());
        Enter("target", "p0");
        Seconds(1.0 + kRealFrame);
        ASSERT_EQ(Read("target", "state"), "7");
        EXPECT_EQ(std::stoi(Score()) - before, std::stoi(c.score));
        EXPECT_EQ(Read("target", "levelBonus"), std::to_string(100 * c.level));
        EXPECT_EQ(Read("target score", "text"), c.score);
        Seconds(0.75);
        ASSERT_EQ(Read("target", "state"), "1");
    }
}

TEST_P(PopUpTargetTest, WithTheVoiceOffItSinksThreeQuartersOfASecondAfterScoringAndWithItOnAfterTheSidekicksLine)
{
    BuildTargetsAndPlay();
    for (bool voice : {false, true})
    {
        SCOPED_TRACE(voice);
        Rise(0);
        Write("target", "reaction", "1");
        Write("controller", "voiceOn", voice ? "true" : "false");
        Enter("target", "p0");
        // The sidekick comes from the left start for a target on the left.
        EXPECT_EQ(Targets("LocalPosition", "sidekick face"), "(-3,0,0)");
        Seconds(1.0 + kRealFrame);
        ASSERT_EQ(Read("target", "state"), "7");
        EXPECT_EQ(Targets("LocalPosition", "sidekick face"), "(-1,0,0)");
        Scene("Played", "sidekick face");
        // The score came on the slide's last frame.
        Seconds(0.75 - 2 * kRealFrame);
        EXPECT_EQ(Read("target", "state"), "7");
        Frames(1);
        if (voice)
        {
            EXPECT_EQ(Read("target", "state"), "8");
            EXPECT_EQ(Scene("Played", "sidekick face"), "TalkLeft");
            EXPECT_EQ(Read("sidekick", Per("talking", "speaking")), "True");
            Seconds(2.0);
            EXPECT_EQ(Read("target", "state"), "8") << "the sidekick still talks";
            Scene("StopAudio", "sidekick");
            Frames(1);
            EXPECT_EQ(Scene("Played", "sidekick face"), "Idle,React");
        }
        else
        {
            EXPECT_EQ(Scene("Played", "sidekick face"), "React");
        }
        EXPECT_EQ(Read("target", "state"), "1");
        Seconds(1.0 + kRealFrame);
        EXPECT_EQ(Targets("Position", "target"), "(-2,-5,0)");
        // Home again: the sidekick waits at its left start.
        EXPECT_EQ(Targets("LocalPosition", "sidekick face"), "(-3,0,0)");
        EXPECT_EQ(Scene("Played", "sidekick face"), "Idle");
    }
}

TEST_P(PopUpTargetTest, TheSidekickReactionsEffectsComeOnlyWithTheEffectsSwitch)
{
    BuildTargetsAndPlay();
    Write("controller", "voiceOn", "false");
    Targets("SidekickCalls");
    for (bool effects : {false, true})
    {
        SCOPED_TRACE(effects);
        Rise(1);
        Write("target", "reaction", "1");
        Write("controller", "effectsOn", effects ? "true" : "false");
        const int shown = std::stoi(Targets("ShownSplats"));
        Enter("target", "p1");
        EXPECT_EQ(DrainTrace(), "");
        // On the next frame the commentator (and the set) hear of it.
        EXPECT_EQ(Frames(1), "SidekickCalled");
        Seconds(1.0 + kRealFrame);
        ASSERT_EQ(Read("target", "state"), "7");
        EXPECT_EQ(Targets("Colour", "target"), effects ? "(0.1,0,0,1)" : "(1,1,1,1)");
        EXPECT_EQ(Emitting("target splashA,target splashB"), effects ? "on on" : "off off");
        Seconds(0.125);
        EXPECT_EQ(std::stoi(Targets("ShownSplats")) - shown, effects ? 4 : 0);
        Seconds(0.75);
        ASSERT_EQ(Read("target", "state"), "1");
        EXPECT_EQ(Emitting("target splashA,target splashB"), "off off");
    }
}

TEST_P(PopUpTargetTest, TheFirstReactionActsTheHitOutBurstsTheProjectileIntoItsPropAndRecordsTheAchievement)
{
    Standing(1, 0);
    Targets("SidekickCalls");
    Hit("p1");
    EXPECT_EQ(Playing("target right body"), "RightHit");
    EXPECT_EQ(Scene("Active", "target right effect"), "active");
    EXPECT_EQ(Read("target", "state,onLeftSide"), "5 False");
    // The hit clip lasts a real second; then the commentator's line.
    Seconds(1.0);
    EXPECT_EQ(Read("target", "state"), "5");
    Frames(2);
    EXPECT_EQ(Read("target", "state"), "6");
    EXPECT_EQ(Scene("Voice"), "afterHit talking playing afterHit");
    // The effect's own clip ends half a second later in the event its relay
    // passes up: the second stage.
    Seconds(0.5);
    ASSERT_EQ(Read("target", "state"), "7");
    EXPECT_EQ(Playing("target right body"), "RightSecond");
    EXPECT_EQ(PluginCalls(), "_gameCenterReportAchievement(target.second.phone,100)");
    // Kind 1 was caught turned a quarter about z.
    EXPECT_EQ(Targets("Euler", "p1"), "(0,0,90)");
    Seconds(0.25 + kRealFrame);
    // The prop of kind 1 at the break point, turned as the projectile was
    // when it was caught (not as it is at home), blown apart; the
    // projectile is home.
    EXPECT_EQ(Scene("Active", "p1"), "inactive");
    EXPECT_EQ(Targets("Euler", "p1"), "(0,0,0)");
    EXPECT_EQ(Targets("Position", "prop1"), "(2,1,0)");
    EXPECT_EQ(Targets("Euler", "prop1"), "(0,0,90)");
    EXPECT_EQ(Targets("Kinematic", "prop1 A,prop1 B"), "False False");
    EXPECT_EQ(Scene("Played", "target right face"), "1");
    EXPECT_EQ(Emitting("target dust"), "on");
    EXPECT_EQ(Read("target score", "text"), std::to_string(FirstLevelPoints()));
    EXPECT_EQ(DrainTrace(), "") << "the sidekick is not called";
    // The retreat, then the sink once it has played.
    Seconds(0.75);
    EXPECT_EQ(Read("target", "state"), "8");
    EXPECT_EQ(Playing("target right body"), "RightRetreat");
    EXPECT_EQ(Emitting("target dust"), "off");
    Seconds(0.5 + kRealFrame);
    EXPECT_EQ(Read("target", "state"), "1");
    EXPECT_EQ(Scene("Active", "target right effect"), "inactive");
    EXPECT_EQ(Scene("Played", "target right face"), "0");
}

TEST_P(PopUpTargetTest, ASecondStageComesOnlyAfterTheFirstAndOnce)
{
    Standing(0, 0);
    Enter("target", "p0");
    EXPECT_EQ(Playing("target left body"), "LeftHit");
    // Relayed while the hit still plays, it is too early.
    Call("target", "ContinueAfterHit");
    EXPECT_EQ(Read("target", "state"), "5");
    Seconds(1.0);
    Frames(2);
    ASSERT_EQ(Read("target", "state"), "6");
    Call("target", "ContinueAfterHit");
    EXPECT_EQ(Read("target", "state"), "7");
    const std::string score = Score();
    Call("target", "ContinueAfterHit");
    Seconds(0.5);
    EXPECT_EQ(Read("target", "state"), "7");
    EXPECT_EQ(Score(), std::to_string(std::stoi(score) + FirstLevelPoints())) << "one score";
}

TEST_P(PopUpTargetTest, ATagWithoutAPropBreaksNothingButScores)
{
    BuildTargetsAndPlay();
    // Kind 3's prop is missing; a tag of no kind has none either.
    for (const char* tag : {"Throwable3", "Untagged"})
    {
        SCOPED_TRACE(tag);
        Rise(1);
        Write("target", "reaction", "0");
        Targets("SetTag", {Text("p0"), Text(tag)});
        const std::string score = Score();
        Hit("p0");
        // The second stage a second and a half after the hit, the burst a
        // quarter of a second later.
        Seconds(1.75 + 2 * kRealFrame);
        EXPECT_EQ(Read("target", "state"), "7");
        EXPECT_EQ(Score(), std::to_string(std::stoi(score) + FirstLevelPoints()));
        Seconds(3.0);
        ASSERT_EQ(Read("target", "state"), "1");
    }
}

TEST_P(PopUpTargetTest, TheCatchPointMovesByTheTagsOffsetAndTurnsByTheTagsRotation)
{
    Standing(1, 1);
    Targets("Witness", "p0");
    struct Case
    {
        int kind;
        const char* rotation;
    };
    // Offsets (0, 0.5, 0.01 k); the catch point was turned 30 degrees, which
    // the tags without a rotation keep.
    for (const Case& c : {Case{0, "(0,0,0)"}, Case{1, "(0,0,90)"}, Case{2, "(0,0,30)"}, Case{3, "(0,0,30)"},
                          Case{4, "(0,0,90)"}, Case{5, "(0,0,300)"}, Case{6, "(0,0,90)"}, Case{7, "(0,0,30)"},
                          Case{8, "(0,0,30)"}})
    {
        SCOPED_TRACE(c.kind);
        Targets("SetTag", {Text("p0"), Text(Probe("TargetScene", "TagOf", {const_cast<int*>(&c.kind)}).c_str())});
        float turn = 30.0f;
        Targets("TurnCatchPoint", {&turn});
        Write("target", "state", "3");
        Enter("target", "p0");
        char position[32];
        std::snprintf(position, sizeof(position), "(2,0.5,%g)", 0.01 * c.kind);
        EXPECT_EQ(DrainTrace(), "StickAtCounted" + std::string(position) + c.rotation);
        EXPECT_EQ(Targets("LocalPosition", "target catch") + Targets("Euler", "target catch"), "(0,0,0)(0,0,0)");
    }
}

TEST_P(PopUpTargetTest, TheBodyTakesTheColourOfTheProjectilesKind)
{
    Standing(1, 1);
    struct Case
    {
        int kind;
        const char* colour;
    };
    // Colours (i / 10, 0, 0): kinds 0 to 8 take 0, 1, 3, 4, 5, 2, 1, 5, 6;
    // kind 9 leaves the last.
    for (const Case& c : {Case{0, "(0,0,0,1)"}, Case{1, "(0.1,0,0,1)"}, Case{2, "(0.3,0,0,1)"},
                          Case{3, "(0.4,0,0,1)"}, Case{4, "(0.5,0,0,1)"}, Case{5, "(0.2,0,0,1)"},
                          Case{6, "(0.1,0,0,1)"}, Case{7, "(0.5,0,0,1)"}, Case{8, "(0.6,0,0,1)"},
                          Case{9, "(0.6,0,0,1)"}})
    {
        SCOPED_TRACE(c.kind);
        int kind = c.kind;
        Targets("SetKind", {Text("p0"), &kind});
        Write("target", "state", "3");
        Enter("target", "p0");
        Frames(1);
        ASSERT_EQ(Read("target", "state"), "6");
        Call("target", "ContinueAfterHit");
        EXPECT_EQ(Targets("Colour", "target"), c.colour);
    }
}

TEST_P(PopUpTargetTest, WithoutABodyMaterialOnlyTheColourIsSkipped)
{
    BuildTargetsAndPlay(kNoMaterials);
    Rise(1);
    Write("target", "reaction", "1");
    Enter("target", "p0");
    Seconds(1.0 + kRealFrame);
    EXPECT_EQ(Read("target", "state"), "7");
    EXPECT_EQ(Targets("Colour", "target"), "none");
    EXPECT_EQ(Emitting("target splashA,target splashB"), "on on");
    EXPECT_EQ(Read("target score", "text"), std::to_string(FirstLevelPoints()));
}
