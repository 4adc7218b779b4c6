// The first set's throws: swipes through the shell's touches become powers
// and launches, the pool issues its projectiles in turn, the shake, the
// streak, the blast and the special projectile's swap.

#include <string>
#include <vector>

#include "Tests/scripts/game/RoundSceneSupport.h"

class ThrowTest : public RoundSceneTest
{
protected:
    // Play has begun and the first projectile is in the hand.
    void ReadyToThrow()
    {
        BuildAndPlay();
        Seconds(0.75);
        ASSERT_EQ(Read("controller", "throwArmed"), "1");
        DrainTrace();
    }
};

TEST_F(ThrowTest, AnUpwardSwipeThrowsAndIssuesTheNextProjectile)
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
            EXPECT_EQ(Read(c.thrown, "phase"), "2");
        EXPECT_EQ(Read("controller", "currentProjectile,tracking"), std::string(c.inHand) + " False");
        // The next one is in the hand after the presenter's slide back and out.
        Seconds(1.25);
    }
    // p0 came round again while still out: counted once, as it comes home
    // once, so the count reaches none when all three are home.
    EXPECT_EQ(Read("controller", "liveProjectiles"), "3");
    for (const char* projectile : {"p0", "p1", "p2"})
        Call(projectile, "ResetProjectile");
    EXPECT_EQ(Read("controller", "liveProjectiles"), "0");
}

TEST_F(ThrowTest, ASlowSwipeIsNoThrow)
{
    ReadyToThrow();
    Finger(9, kTouchBegan, 320.0f, 200.0f);
    Seconds(1.25);
    Finger(9, kTouchEnded, 320.0f, 740.0f);
    Frames(1);
    EXPECT_EQ(Read("controller", "power,throws,throwArmed"), "245 0 1");
}

TEST_F(ThrowTest, TheSwipeSetsTheImpulseAndSpinInTheProjectilesAxes)
{
    ReadyToThrow();
    // 108 px is power 125, half the cap of 250; x 480 is half way to the
    // right edge from the centre.
    Swipe(108.0f, 480.0f);
    Frames(2);
    EXPECT_EQ(Read("p0", "horizontalRatio,swipeRatio,forceX,forceY,forceZ,spinZ"), "0.5 0.5 5 10 15 -2");
    // An impulse on a body of mass 1: the velocity is the force itself.
    EXPECT_EQ(Scene("Velocity", "p0"), "(5,10,15)");
    EXPECT_EQ(Read("p0", "timeoutArmed"), "True");
}

TEST_F(ThrowTest, ThePoolIssuesItsProjectilesInTurnAndPreviewsTheNext)
{
    ReadyToThrow();
    std::string issued = Read("controller", "currentProjectile");
    for (int i = 0; i < 3; ++i)
    {
        Swipe(108.0f);
        Seconds(1.25);
        issued += " " + Read("controller", "currentProjectile");
    }
    EXPECT_EQ(issued, "p0 p1 p2 p0");
    // The indicator shows the tag of the projectile issued next: at the
    // round's start p0, then each time one is in the hand p1, p2, p0 and p1.
    const std::string tags = Probe("RoundScene", "Tags");
    std::vector<std::string> tag;
    for (size_t start = 0, end; start <= tags.size(); start = end + 1)
        tag.push_back(tags.substr(start, (end = std::min(tags.find('|', start), tags.size())) - start));
    EXPECT_EQ(Scene("Sprites", "next"),
              tag[0] + "," + tag[1] + "," + tag[2] + "," + tag[0] + "," + tag[1]);
}

TEST_F(ThrowTest, TenHitsSendTheStreakOnceAndAShakeFiresOnlyWhenArmed)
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

TEST_F(ThrowTest, TheShakeRequestsFireOnlyForTheScenesModeAndOnlyOnce)
{
    ReadyToThrow();
    Write("controller", "shakeArmed", "true");
    Call("controller", "ShakeForModeOne");
    EXPECT_EQ(Frames(0), "") << "the scene's mode is 0";
    Call("controller", "Pause");
    Call("controller", "ShakeForModeZero");
    EXPECT_EQ(Frames(0), "") << "paused";
    Call("controller", "Resume");
    Call("controller", "ShakeForModeZero");
    Call("controller", "ShakeForModeZero");
    EXPECT_EQ(Frames(0), "announcer:OnShake");
}

TEST_F(ThrowTest, TheOneShotNoticeGoesOnceUntilItIsReset)
{
    ReadyToThrow();
    Call("controller", "NotifyOnce");
    Call("controller", "NotifyOnce");
    EXPECT_EQ(Frames(0), "oneShot:OnOneShot");
    Call("controller", "ResetNotifyOnce");
    Call("controller", "NotifyOnce");
    EXPECT_EQ(Frames(0), "oneShot:OnOneShot");
}

TEST_F(ThrowTest, ABlastCountsEveryArmedProjectileAndTheModesEndReportsIt)
{
    ReadyToThrow();
    Call("p0", "Arm");
    Call("controller", "TriggerBlast");
    // Kind 0 counts in entry 0; an armed projectile starts no time-out.
    EXPECT_EQ(Read("controller", "blastCount,hitCounts"), "2 [1,0,0,0,0,0,0]");
    EXPECT_EQ(Read("p0", "timeoutArmed"), "False");
    // The hit feedback shakes the camera.
    EXPECT_EQ(Scene("TweenCount", "camera"), "1");
    Call("controller", "EndSpecialMode");
    EXPECT_EQ(Frames(0), "specialEnd:OnSpecialModeEnd(2)");
    // The music comes back, and the ambient sounds with it.
    EXPECT_NE(Scene("Ambient").find("ambientA:0.5 ambientB:0.5"), std::string::npos);
    EXPECT_EQ(Read("controller", "blastCount"), "1");
    // A reset projectile no longer hears the blast.
    Call("p0", "ResetProjectile");
    Call("controller", "TriggerBlast");
    EXPECT_EQ(Read("controller", "blastCount,hitCounts"), "1 [1,0,0,0,0,0,0]");
}

TEST_F(ThrowTest, OneSpecialSwapAtATimeEndsWithItsRestoreEvenAfterALevelChange)
{
    ReadyToThrow();
    int first = 1, second = 2;
    Call("controller", "InsertSpecialProjectile");
    EXPECT_EQ(Scene("Pool", {&first}), "[p0,special,p2]");
    // A second swap before the restore would displace the special projectile
    // itself and lose p1.
    Call("controller", "InsertSpecialProjectile");
    EXPECT_EQ(Read("controller", "displacedProjectile"), "p1");
    Call("controller", "RestoreDisplacedProjectile");
    EXPECT_EQ(Scene("Pool", {&first}), "[p0,p1,p2]");
    Call("controller", "RestoreDisplacedProjectile");
    EXPECT_EQ(Scene("Pool", {&first}), "[p0,p1,p2]");
    // After a level change the old pool is not written; the swap still ends.
    Call("controller", "InsertSpecialProjectile");
    Call("controller", "NextLevel");
    Call("controller", "RestoreDisplacedProjectile");
    EXPECT_EQ(Scene("Pool", {&first}), "[p0,special,p2]");
    EXPECT_EQ(Read("controller", "specialInserted"), "False");
    Call("controller", "InsertSpecialProjectile");
    EXPECT_EQ(Scene("Pool", {&second}), "[special]");
}
