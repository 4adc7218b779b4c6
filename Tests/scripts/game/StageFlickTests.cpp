// The third kind's flick: the vertical distance as a throw power on a
// 640-pixel screen, the flicks that leave the object armed, the tablet cap,
// and the queue of throwable objects that cycles and issues nothing while a
// stage is over.

#include <string>

#include "Tests/scripts/game/StageSceneSupport.h"

class StageFlickTest : public StageSceneTest
{
protected:
    // The scene in play with the first object issued and in the hand.
    void BuildAndArm()
    {
        AddStages({PlainStageXml(2), PlainStageXml(1)});
        BuildStage();
        Frames(1);
        const std::string countdown = Seconds(4.0 + 4 * kRealFrame);
        ASSERT_EQ(Read("controller", "state,layout"), "2 1");
        ASSERT_EQ(countdown, "queue:OnCurrentObject(ball1)");
        Ready();
    }
    // The issued object has reached the hand.
    void Ready()
    {
        Call("controller", "ReadyCurrentObject");
        const std::string ready = DrainTrace();
        EXPECT_EQ(ready.substr(ready.find(':')), ":OnObjectReady") << ready;
    }
    // A flick held that many frames (at least one) before its release.
    std::string Flick(float pixels, int heldFrames = 1)
    {
        Finger(1, kTouchBegan, 320.0f, 200.0f);
        Frames(heldFrames);
        Finger(1, kTouchEnded, 320.0f, 200.0f + pixels);
        return Frames(1);
    }
};

TEST_F(StageFlickTest, AStrongQuickFlickLaunchesTheObjectInHandAndIssuesTheNext)
{
    BuildAndArm();
    // 108 px on a 640-pixel screen are 60 units: the first band's 125.
    EXPECT_EQ(Flick(108.0f), "ball1:Arm queue:OnCurrentObject(ball2)");
    EXPECT_EQ(Read("controller", "power,throwArmed,shots,currentObject,releaseX"), "125 0 1 ball2 320");
    EXPECT_EQ(Read("controller", "flickTime"), "0.125") << "one frame of game time";
    // Disarmed until the next object is in the hand.
    EXPECT_EQ(Flick(270.0f), "");
    EXPECT_EQ(Read("controller", "shots"), "1");
}

TEST_F(StageFlickTest, AWeakSlowOrDownwardFlickLeavesTheObjectArmed)
{
    BuildAndArm();
    struct Case
    {
        const char* what;
        float pixels;
        int held;
        const char* power;
    };
    // maxFlickTime is 0.5 game s, four frames; minPower is 100.
    for (const Case& c : {Case{"too slow", 108.0f, 5, "125"}, Case{"too weak", 36.0f, 1, "20"},
                          Case{"downward", -270.0f, 1, "-150"}})
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Flick(c.pixels, c.held), "");
        EXPECT_EQ(Read("controller", "power,throwArmed,shots,tracking"), std::string(c.power) + " 1 0 False");
    }
    // The next good flick still throws the same object.
    EXPECT_EQ(Flick(540.0f, 4), "ball1:Arm queue:OnCurrentObject(ball2)");
    EXPECT_EQ(Read("controller", "power"), "245");
}

TEST_F(StageFlickTest, OnTheLargeTabletAPowerAboveTheReferenceIsCutTo240)
{
    CallStatic("GameProbe", "PoseModel", {Text("iPad")});
    BuildAndArm();
    // referencePower is 200: 180 stays, 245 is cut.
    EXPECT_EQ(Flick(270.0f), "ball1:Arm queue:OnCurrentObject(ball2)");
    EXPECT_EQ(Read("controller", "power"), "180");
    Ready();
    Flick(540.0f);
    EXPECT_EQ(Read("controller", "power"), "240");
}

TEST_F(StageFlickTest, TheQueueOfThreeWrapsAndIssuesNothingWhileAStageIsOver)
{
    BuildAndArm();
    std::string issued;
    for (int flick = 0; flick < 3; ++flick)
    {
        issued += Flick(108.0f) + " ";
        Ready();
    }
    EXPECT_EQ(issued, "ball1:Arm queue:OnCurrentObject(ball2) ball2:Arm queue:OnCurrentObject(ball3) "
                      "ball3:Arm queue:OnCurrentObject(ball1) ");
    EXPECT_EQ(Read("controller", "objectsIssued,queueIndex"), "4 1");
    Report(1, 0, true);
    Report(1, 1, false);
    EXPECT_EQ(Frames(1), "ball1:ReturnHome queue:Retreat");
    ASSERT_EQ(Read("controller", "state"), "3");
    Call("controller", "IssueNextObject");
    EXPECT_EQ(Frames(1), "");
    EXPECT_EQ(Read("controller", "objectsIssued,currentObject"), "4 ball1");
}
