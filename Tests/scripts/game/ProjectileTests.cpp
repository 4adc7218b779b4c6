// The first set's projectile: the launch from the swipe, its time-out, the
// reset home, sticking, the bounce and its achievement, the blast.

#include <string>

#include "Tests/scripts/game/RoundSceneSupport.h"

class ProjectileTest : public RoundSceneTest
{
protected:
    // Play has begun and p0 is in flight after a 108-pixel swipe.
    void Thrown()
    {
        BuildAndPlay();
        Seconds(0.75);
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
};

TEST_F(ProjectileTest, TheLaunchIsCappedAndStraightFromTheCentre)
{
    BuildAndPlay();
    struct Case
    {
        const char* power;
        const char* releaseX;
        const char* forces;
    };
    // Scales 10, 20 and 30, spin 4; the cap is 250.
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

TEST_F(ProjectileTest, AResetPutsItBackAsItWasAndASecondChangesNothing)
{
    Thrown();
    EXPECT_EQ(Read("controller", "liveProjectiles"), "2");
    Call("p0", "TouchSurface", "wall");
    Call("p0", "GrazeSurface", "floor");
    EXPECT_EQ(Read("p0", "lastSurface,surfaceChanges,contactCount"), "floor 2 1");
    Scene("NewTarget", {Text("holder"), Text("1,2,3")});
    Call("p0", "StickTo", "holder|holder");
    EXPECT_EQ(Read("p0", "holder,timeoutArmed"), "holder False");
    Scene("Played", "p0");
    Call("p0", "ResetProjectile");
    EXPECT_EQ(Frames(0), "holder:ReleaseSpot");
    EXPECT_EQ(Scene("Pose", "p0"), "(0,0,10) (0,0,0) under Home");
    EXPECT_EQ(Read("p0", "holder,lastSurface,surfaceChanges,phase,timeoutLength"), "null  0 0 10");
    EXPECT_EQ(Scene("Active", "p0"), "inactive");
    EXPECT_EQ(Scene("Played", "p0"), "stop,0");
    EXPECT_EQ(Read("controller", "liveProjectiles"), "1");
    // The hit that sent it home and its own time-out both reset it: once.
    Call("p0", "OnProjectileDone");
    Call("p0", "ResetProjectile");
    EXPECT_EQ(Read("controller", "liveProjectiles"), "1");
}

TEST_F(ProjectileTest, AProjectileThatTouchesNothingComesHomeAfterItsTimeOut)
{
    // 10 game seconds, 6 while the special mode runs (from the launch too):
    // 5 and 3 real seconds at the play speed.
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

TEST_F(ProjectileTest, FiveContactsOverTwoThrowsEarnTheBounceAchievementAtTheSecondReset)
{
    Thrown();
    for (int i = 0; i < 4; ++i)
        Call("p0", "TouchSurface", i % 2 ? "wall" : "floor");
    Call("p0", "ResetProjectile");
    EXPECT_EQ(PluginCalls(), "");
    EXPECT_EQ(Read("p0", "contactCount"), "4");
    Seconds(1.25);
    Throw();
    Seconds(1.25);
    Throw();
    Seconds(1.25);
    Throw();
    ASSERT_EQ(Read("p0", "phase"), "2");
    Call("p0", "TouchSurface", "wall");
    Call("p0", "ResetProjectile");
    EXPECT_EQ(PluginCalls(), "_gameCenterReportAchievement(bounce.phone,100)");
    EXPECT_EQ(Read("p0", "contactCount"), "0");
}

TEST_F(ProjectileTest, ABouncesPointsHoldForThatThrowOnly)
{
    Thrown();
    EXPECT_EQ(Read("p0", "points"), "[0,100,200,300,400,500,600,700]");
    Call("p0", "Bounce", "999");
    Call("p0", "Bounce", "555");
    EXPECT_EQ(Read("p0", "points,phase,timeoutArmed"), "[0,555,200,300,400,500,600,700] 2 True");
    Call("p0", "ResetProjectile");
    EXPECT_EQ(Read("p0", "points"), "[0,100,200,300,400,500,600,700]");
}

TEST_F(ProjectileTest, ItHearsTheBlastOnceWhileOutAndNotOnceItsObjectIsGone)
{
    BuildAndPlay();
    Call("p0", "Arm");
    Call("p0", "Arm");
    EXPECT_EQ(Scene("BlastListeners"), "1");
    Call("controller", "TriggerBlast");
    EXPECT_EQ(Read("controller", "blastCount,hitCounts"), "2 [1,0,0,0,0,0,0]");
    // Destroyed while out (the scene goes): the set's blast, which outlives
    // the scene, lets it go.
    Scene("DestroyPart", "p0");
    Frames(1);
    EXPECT_EQ(Scene("BlastListeners"), "0");
}

TEST_F(ProjectileTest, AThrownProjectileHearingTheBlastFliesOnAsThrownAgain)
{
    Thrown();
    Seconds(4.0);
    Scene("Played", "p0");
    Call("controller", "TriggerBlast");
    EXPECT_EQ(Scene("Played", "p0"), "Fly");
    EXPECT_EQ(Read("controller", "blastCount,hitCounts"), "2 [1,0,0,0,0,0,0]");
    // Its time-out starts again from the blast: 5 real seconds more.
    Seconds(4.5);
    EXPECT_EQ(Scene("Active", "p0"), "active");
    Seconds(0.75);
    EXPECT_EQ(Scene("Active", "p0"), "inactive");
}

TEST_F(ProjectileTest, StickingTweensOntoTheTargetCountsTheKindAndEndsAtHome)
{
    Thrown();
    Scene("NewTarget", {Text("spot"), Text("2,4,6")});
    Call("p0", "StickTo", "spot|spot");
    EXPECT_EQ(Read("p0", "timeoutArmed"), "False");
    EXPECT_EQ(Read("controller", "hitCounts"), "[1,0,0,0,0,0,0]");
    Seconds(0.5);
    EXPECT_EQ(Scene("Active", "p0"), "active");
    // One real second to the spot; the stick's end sends it home.
    EXPECT_EQ(Seconds(0.75), "spot:ReleaseSpot");
    EXPECT_EQ(Scene("Active", "p0"), "inactive");
}
