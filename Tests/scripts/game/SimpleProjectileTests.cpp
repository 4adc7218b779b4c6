// The third kind's thrown object and its hand: the launch from the flick,
// the time-out that brings it home, its surface changes, its reset counted
// once, an object still out when the queue reaches it brought home first;
// the hand taking each issued object at its kind's offset at once or after
// sliding back, and handing it over when presented.

#include <string>

#include "Tests/scripts/game/StageSceneSupport.h"

class SimpleProjectileTest : public StageSceneTest
{
protected:
    void Play()
    {
        AddStages({PlainStageXml(2), PlainStageXml(1)});
        BuildStage(kStageSettingsOn | kFull);
        Frames(1);
        ASSERT_GT(FramesUntilState("2", 5.0), 0);
        ASSERT_EQ(Read("controller", "throwArmed,currentObject"), "1 p1");
        DrainTrace();
    }
    // A quick upward flick of 108 pixels at the screen's centre (the first
    // band's power of 125), and the physics step that launches it.
    void Flick()
    {
        Finger(1, 0, 320.0f, 200.0f);
        Frames(1);
        Finger(1, 3, 320.0f, 308.0f);
        Frames(2);
    }
    static std::string Pose(const char* part)
    {
        return Stage("Pose", part);
    }
};

TEST_F(SimpleProjectileTest, TheLaunchIsCappedAndStraightFromTheCentre)
{
    Play();
    struct Case
    {
        const char* power;
        const char* releaseX;
        const char* forces;
    };
    // Scales 10, 20 and 30, spin 4; the reference power is 200 on a 640-pixel screen.
    for (const Case& c : {Case{"100", "320", "0 10 15 0"}, Case{"500", "320", "0 20 30 0"},
                          Case{"200", "0", "-10 20 30 4"}, Case{"200", "640", "10 20 30 -4"}})
    {
        SCOPED_TRACE(std::string(c.power) + " at " + c.releaseX);
        Write("controller", "power", c.power);
        Write("controller", "releaseX", c.releaseX);
        Call("p1", "Arm");
        Call("p1", "FixedUpdate");
        EXPECT_EQ(Read("p1", "forceX,forceY,forceZ,spinZ,phase,timeoutArmed"), std::string(c.forces) + " 2 True");
    }
}

TEST_F(SimpleProjectileTest, AnObjectThatTouchesNothingComesHomeTenGameSecondsAfterItsLaunch)
{
    Play();
    Flick();
    ASSERT_EQ(Read("p1", "phase,timeoutArmed"), "2 True");
    EXPECT_EQ(Read("controller", "objectsIssued,currentObject"), "2 p2");
    // 10 game seconds are 5 real seconds at the play speed.
    Seconds(5.0 - 2 * kRealFrame);
    EXPECT_EQ(Read("p1", "phase"), "2");
    Frames(2);
    EXPECT_EQ(Read("p1", "phase,timeoutArmed,timeoutLength"), "0 False 10");
    EXPECT_EQ(Pose("p1"), "(0,0,10) under set1");
    EXPECT_EQ(Stage("Active", "currentObject"), "on") << "p2 still in hand";
    EXPECT_EQ(Read("controller", "objectsIssued"), "1");
}

TEST_F(SimpleProjectileTest, AnObjectStillOutWhenTheQueueReachesItAgainComesHomeAndStaysInTheHand)
{
    Play();
    // Three throws, each once the next object is in hand: the queue of three
    // hands p1 over again while it is still out from the first.
    for (int i = 0; i < 3; ++i)
    {
        Flick();
        Seconds(1.0);
    }
    EXPECT_EQ(Read("controller", "currentObject,throwArmed,objectsIssued"), "p1 1 3");
    EXPECT_EQ(Read("p1", "phase,timeoutArmed"), "0 False");
    EXPECT_EQ(Pose("p1"), "(0,-3,0) under none");
    // Past the first throw's time-out (5 real seconds), before the second's:
    // still in hand, and the next flick throws it.
    Seconds(2.2);
    EXPECT_EQ(Read("controller", "currentObject,throwArmed,objectsIssued"), "p1 1 3");
    EXPECT_EQ(Stage("Active", "currentObject"), "on");
    Flick();
    EXPECT_EQ(Read("p1", "phase,timeoutArmed"), "2 True");
}

TEST_F(SimpleProjectileTest, ASurfaceIsCountedOnceInARowAndASecondResetGivesNothingBack)
{
    Play();
    Flick();
    for (const char* surface : {"wall", "wall", "floor"})
        Call("p1", "TouchSurface", surface);
    EXPECT_EQ(Read("p1", "lastSurface,surfaceChanges"), "floor 2");
    EXPECT_EQ(Read("controller", "objectsIssued"), "2");
    // Sent home by what it hit and by the stage's end: counted back once.
    Call("p1", "ReturnHome");
    Call("p1", "ReturnHome");
    EXPECT_EQ(Read("controller", "objectsIssued"), "1");
    EXPECT_EQ(Read("p1", "lastSurface,surfaceChanges,phase"), " 0 0");
    EXPECT_EQ(Stage("Played", "p1face"), "stop,0");
}

TEST_F(SimpleProjectileTest, AtRestTheHandTakesTheObjectAtOnceAndAwayFromItAfterSlidingBack)
{
    AddStages({PlainStageXml(2), PlainStageXml(1)});
    BuildStage(kStageSettingsOn | kFull);
    Frames(1);
    // The object is issued with the countdown's second step, the hand at rest.
    ASSERT_GT(FramesUntil("controller", "countdownStep", "2", 5.0), 0);
    EXPECT_EQ(Pose("p1"), "(0,-5,0) under Presenter");
    EXPECT_EQ(Read("presenter", "kindIndex"), "0");
    EXPECT_EQ(Read("controller", "throwArmed"), "0");
    // Presented for 0.5 s (and a frame for the tween's start): then in hand.
    Seconds(0.5);
    EXPECT_EQ(Read("controller", "throwArmed"), "0");
    Frames(1);
    EXPECT_EQ(Read("controller", "throwArmed"), "1");
    EXPECT_EQ(Pose("p1"), "(0,-3,0) under none");
    ASSERT_GT(FramesUntilState("2", 3.0), 0);
    // p2 is issued with the hand at the presentation point: it slides back
    // for 0.0625 s first.
    Flick();
    EXPECT_EQ(Read("controller", "currentObject"), "p2");
    EXPECT_EQ(Pose("p2"), "(1,0,10) under set1");
    Frames(1);
    EXPECT_EQ(Pose("p2"), "(0,-4.9,0) under Presenter");
    EXPECT_EQ(Read("presenter", "kindIndex"), "1");
}

TEST_F(SimpleProjectileTest, EachTagIsHeldAtItsKindsOffsetAndAnUntaggedObjectWhereItIs)
{
    Play();
    // Kind k at (0, 0.1 k, 0); an untagged one keeps its place and the last kind.
    EXPECT_EQ(Stage("PresentTags"), "0:(0,0,0) 1:(0,0.1,0) 2:(0,0.2,0) 3:(0,0.3,0) 4:(0,0.4,0) 5:(0,0.5,0) "
                                    "6:(0,0.6,0) 7:(0,0.7,0) 8:(0,0.8,0) 8:(5,10,5)");
}
