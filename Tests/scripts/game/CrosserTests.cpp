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
