// The crossers of the first set: where a launch starts and which way it
// heads, the roll and its edge, the hit that sends a crosser home, and the
// sound that a silent start never loads.

#include <string>

#include "Tests/scripts/game/CatcherSceneSupport.h"

class CrosserTest : public CatcherSceneTest
{
protected:
    void Launch(const char* part, float startX)
    {
        const std::string x = std::to_string(startX);
        for (const char* field : {"laneAStartX1", "laneAStartX2", "laneBStartX1", "laneBStartX2"})
            Write(part, field, x);
        Write(part, "laneAZ", "1");
        Write(part, "laneBZ", "1");
        Call(part, "Launch");
    }
};

TEST_F(CrosserTest, TheRollerHeadsForTheOtherSideAndIsHomeOnceOffTheScreen)
{
    struct Case
    {
        float startX;
        const char* direction;
        // After one real second (two game seconds): where it is, its turn,
        // and whether it still rolls.
        const char* after;
        const char* rolling;
    };
    // 0.5 units and 22 degrees a game second, the turn the way it rolls; at
    // or past 12.5 off centre it is home at the first frame.
    const Case cases[] = {
        {0.0f, "-1", "(-1,-4.4,1) 44", "True"},
        {3.0f, "-1", "(2,-4.4,1) 44", "True"},
        {-3.0f, "1", "(-2,-4.4,1) 316", "True"},
        {12.5f, "-1", "(0,-20,0) 0", "False"},
        {-12.5f, "1", "(0,-20,0) 0", "False"},
    };
    BuildCatchers();
    Frames(1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.startX);
        Call("roller", "ReturnHome");
        Catchers("ResetTurn", "roller");
        Launch("roller", c.startX);
        EXPECT_EQ(Read("roller", "rolling,direction,speed"), std::string("True ") + c.direction + " 0.5");
        Seconds(1.0);
        EXPECT_EQ(Catchers("RollerPose"), c.after);
        EXPECT_EQ(Read("roller", "rolling"), c.rolling);
    }
    // From the centre it reaches the edge after 25 game seconds, and is
    // home at the next frame.
    Call("roller", "ReturnHome");
    Launch("roller", 0.0f);
    Seconds(12.5);
    EXPECT_EQ(Catchers("RollerPose").substr(0, 12), "(-12.5,-4.4,");
    EXPECT_EQ(Read("roller", "rolling"), "True");
    Frames(1);
    EXPECT_EQ(Read("roller", "rolling,speed"), "False 0");
    EXPECT_EQ(Catchers("RollerPose").substr(0, 9), "(0,-20,0)");
}

TEST_F(CrosserTest, TheRollersLaneAndSideAreDrawnAndALaunchWhileRollingChangesNothing)
{
    BuildCatchers();
    Frames(1);
    std::string seen;
    for (int i = 0; i < 40; ++i)
    {
        Call("roller", "Launch");
        const std::string pose = Catchers("RollerPose");
        const std::string start = pose.substr(0, pose.find(' '));
        EXPECT_TRUE(start == "(3,-4.4,1)" || start == "(-3,-4.4,1)" || start == "(5,-4.4,2)" || start == "(-5,-4.4,2)")
            << start;
        if (seen.find(start) == std::string::npos)
            seen += start;
        Frames(1);
        const std::string moved = Catchers("RollerPose");
        Call("roller", "Launch");
        EXPECT_EQ(Catchers("RollerPose"), moved);
        Call("roller", "ReturnHome");
    }
    EXPECT_EQ(seen.size(), std::string("(3,-4.4,1)(-3,-4.4,1)(5,-4.4,2)(-5,-4.4,2)").size()) << seen;
}

TEST_F(CrosserTest, AHitSendsTheRollerHomeAndTellsItsTargetRollingOrNot)
{
    AddClipResource("sounds/rollerhit", "rollerHit");
    BuildCatchers();
    Frames(1);
    for (bool rolling : {true, false})
    {
        SCOPED_TRACE(rolling);
        if (rolling)
        {
            Launch("roller", 4.0f);
            Seconds(0.5);
        }
        Call("roller", "Hit", "null");
        EXPECT_EQ(Frames(0), "rollerTarget:OnOneShotHit");
        EXPECT_EQ(Sounds("roller"), "rollerHit");
        EXPECT_EQ(Read("roller", "rolling,speed"), "False 0");
        EXPECT_EQ(Catchers("RollerPose").substr(0, 9), "(0,-20,0)");
    }
}

TEST_F(CrosserTest, ARollerThatStartsSilentStaysSilentAndAPauseHoldsIt)
{
    AddClipResource("sounds/rollerhit", "rollerHit");
    BuildCatchers(0, 0);
    Frames(1);
    EXPECT_EQ(Read("roller", "hitSound"), "null");
    Write("controller", "soundOn", "true");
    Call("roller", "Hit", "null");
    EXPECT_EQ(Sounds("roller"), "");
    Launch("roller", 2.0f);
    Call("controller", "Pause");
    const std::string held = Catchers("RollerPose");
    Seconds(1.0);
    EXPECT_EQ(Catchers("RollerPose"), held);
    Call("controller", "Resume");
    Seconds(1.0);
    EXPECT_NE(Catchers("RollerPose"), held);
}

TEST_F(CrosserTest, TheFlyerStartsLowInLevelOneHighLaterAndTellsItsRiderTheLevelsValue)
{
    struct Case
    {
        int level;
        const char* xs;
        // Its start, the rider's launch value, and where it is one real second
        // (two game seconds, at the level's speed) later.
        const char* start;
        const char* value;
        const char* after;
    };
    const Case cases[] = {
        {1, "2", "(2,4,5)", "10", "(0,4,5)"},
        {1, "-2", "(-2,4,5)", "10", "(0,4,5)"},
        {2, "6", "(6,4,8)", "20", "(2,4,8)"},
        {3, "-6", "(-6,4,8)", "30", "(0,4,8)"},
        // A start at 0 heads towards negative x.
        {1, "0", "(0,4,5)", "10", "(-2,4,5)"},
    };
    BuildCatchers();
    Frames(1);
    Write("controller", "voiceOn", "false");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("level ") + std::to_string(c.level) + " from " + c.xs);
        Write("controller", "level", std::to_string(c.level));
        for (const char* field : {"lowXA", "lowXB", "highXA", "highXB"})
            Write("flyer", field, c.xs);
        Call("flyer", "Launch");
        EXPECT_EQ(Frames(0), std::string("rider:OnRiderLaunched(") + c.value + ") rider:OnRiderQuiet");
        EXPECT_EQ(Catchers("Pose", "flyer").substr(0, std::string(c.start).size()), c.start);
        EXPECT_EQ(Read("flyer", "flying,speed"), "True " + std::to_string(c.level));
        // A second launch in flight changes nothing.
        Call("flyer", "Launch");
        EXPECT_EQ(Frames(0), "");
        Seconds(1.0);
        EXPECT_EQ(Catchers("Pose", "flyer").substr(0, std::string(c.after).size()), c.after);
        Call("flyer", "ReturnHome");
    }
    // A turn heads it back the way it came.
    Write("controller", "level", "1");
    Write("flyer", "lowXA", "2");
    Write("flyer", "lowXB", "2");
    Call("flyer", "Launch");
    Seconds(0.5);
    Call("flyer", "Turn");
    Seconds(0.5);
    EXPECT_EQ(Catchers("Pose", "flyer").substr(0, 7), "(2,4,5)");
}

TEST_F(CrosserTest, OffTheScreenTheFlyerIsHomeAndTheOneShotMayGoAgainButAHitOnlyFreesTheRider)
{
    AddClipResource("sounds/crosserhit", "crosserHit");
    BuildCatchersAndPlay();
    Write("controller", "voiceOn", "false");
    for (const char* field : {"lowXA", "lowXB"})
        Write("flyer", field, "12.5");
    Write("controller", "oneShotSent", "true");
    Call("flyer", "Launch");
    Frames(1);
    EXPECT_EQ(Read("flyer", "flying,speed"), "False 0");
    EXPECT_EQ(Catchers("Pose", "flyer").substr(0, 8), "(0,20,0)");
    EXPECT_EQ(Read("controller", "oneShotSent"), "False");

    for (const char* field : {"lowXA", "lowXB"})
        Write("flyer", field, "2");
    Write("controller", "oneShotSent", "true");
    const std::string seconds = Read("controller", "bonusSecondsCount");
    Call("flyer", "Launch");
    Seconds(0.5);
    DrainTrace();
    Call("flyer", "Hit");
    // The effect is made where the flyer was hit.
    EXPECT_EQ(Frames(0), "rider:OnRiderReleased(10) flyer effect(Clone) at (1,4,5)");
    EXPECT_EQ(Sounds("flyer"), "crosserHit");
    EXPECT_EQ(Catchers("Pose", "flyer").substr(0, 8), "(0,20,0)");
    EXPECT_EQ(Catchers("Pose", "rider").substr(0, 7), "(1,3,5)");
    EXPECT_EQ(Read("controller", "oneShotSent,bonusSecondsCount"), "True " + std::to_string(std::stoi(seconds) + 1));
    // At rest a hit still rewards the round.
    Call("flyer", "Hit");
    EXPECT_EQ(Read("controller", "bonusSecondsCount"), std::to_string(std::stoi(seconds) + 2));
}

TEST_F(CrosserTest, TheRidersLateWordComesFiveSecondsIntoAFlightThatStillGoes)
{
    BuildCatchersAndPlay();
    Write("controller", "level", "1");
    for (const char* field : {"lowXA", "lowXB"})
        Write("flyer", field, "0");
    // Voice off, the rider is always quiet at once.
    Write("controller", "voiceOn", "false");
    for (int i = 0; i < 6; ++i)
    {
        Call("flyer", "Launch");
        EXPECT_EQ(Frames(0), "rider:OnRiderLaunched(10) rider:OnRiderQuiet");
        Call("flyer", "ReturnHome");
    }
    // Voice on, one flight in two speaks late.
    Write("controller", "voiceOn", "true");
    int quiet = 0;
    for (const char* ending : {"flies on", "hit", "home and again", "flies on", "hit", "home and again"})
    {
        SCOPED_TRACE(ending);
        std::string trace;
        for (int tries = 0; tries < 20; ++tries)
        {
            Call("flyer", "Launch");
            trace = Frames(0);
            if (trace.find("OnRiderQuiet") == std::string::npos)
                break;
            ++quiet;
            Call("flyer", "ReturnHome");
        }
        ASSERT_EQ(trace, "rider:OnRiderLaunched(10)");
        EXPECT_EQ(Seconds(2.5), "");
        if (std::string(ending) == "hit")
            Call("flyer", "Hit");
        else if (std::string(ending) == "home and again")
        {
            Call("flyer", "ReturnHome");
            Write("controller", "voiceOn", "false");
            Call("flyer", "Launch");
            Write("controller", "voiceOn", "true");
        }
        const std::string heard = Seconds(2.5 + 2 * kRealFrame);
        // Hit 2.5 real seconds into a flight from 0, it was at -5.
        EXPECT_EQ(heard, std::string(ending) == "flies on" ? "rider:OnRiderVoice"
                         : std::string(ending) == "hit"
                             ? "rider:OnRiderReleased(10) flyer effect(Clone) at (-5,4,5)"
                             : "rider:OnRiderLaunched(10) rider:OnRiderQuiet");
        Call("flyer", "ReturnHome");
    }
    EXPECT_GT(quiet, 0);
}
