// The breaking prop: where its explosion comes from, how the two upward
// modifiers lift its halves, and its reassembly after a delay in game
// seconds, which a second break makes wait again.

#include <cstdio>
#include <sstream>
#include <string>

#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Tests/scripts/game/TargetSceneSupport.h"

class BreakingPropTest : public TargetSceneTest
{
protected:
    // Its horizontal over its vertical speed.
    static double Slope(const char* half)
    {
        std::string text = Scene("Velocity", half);
        double x = 0, y = 0, z = 0;
        std::sscanf(text.c_str(), "(%lf,%lf,%lf)", &x, &y, &z);
        return x / y;
    }
};

TEST_F(BreakingPropTest, TheExplosionComesFromBesideThePropAndAtZeroFromTheLeft)
{
    BuildTargetsAndPlay();
    struct Case
    {
        float x;
        const char* point;
    };
    for (const Case& c : {Case{1.0f, "(1.5,-20,0)"}, Case{0.0f, "(-0.5,-20,0)"}, Case{-1.0f, "(-1.5,-20,0)"}})
    {
        SCOPED_TRACE(c.x);
        Place("prop0", c.x, -20.0f, 0.0f);
        Call("prop0", "Break");
        EXPECT_EQ(Read("prop0", "explosionPoint"), c.point);
    }
}

TEST_F(BreakingPropTest, TheSecondHalfIsLiftedTenTimesAsSteeplyAsTheFirst)
{
    BuildTargetsAndPlay();
    // Both halves 0.5 from the explosion at x = -0.5, on either side.
    CallStatic("TargetScene", "Spread", {Text("prop1")});
    Call("prop1", "Break");
    EXPECT_EQ(Targets("Kinematic", "prop1 A,prop1 B"), "False False");
    GetPhysicsManager().FixedStepHook();
    // The upward modifiers 10 and 100 lower the point pushed from by as much:
    // about 0.45 across for 10 and for 100 up.
    EXPECT_NEAR(Slope("prop1 A"), -0.045, 0.004);
    EXPECT_NEAR(Slope("prop1 B"), 0.0045, 0.0004);
}

TEST_F(BreakingPropTest, ItIsPutBackAfterItsDelayInGameSecondsAndASecondBreakMakesItWaitAgain)
{
    BuildTargetsAndPlay();
    struct Case
    {
        float scale;
        int frames;
    };
    // A delay of 2 game seconds: 16 frames at the play speed, 32 at 1.
    for (const Case& c : {Case{2.0f, 16}, Case{1.0f, 32}})
    {
        SCOPED_TRACE(c.scale);
        GetTimeManager().SetTimeScale(c.scale);
        Place("prop2 A", 5.0f, 5.0f, 5.0f);
        Place("prop2", 3.0f, 1.0f, 0.0f);
        Call("prop2", "Break");
        // Its halves start from home.
        EXPECT_EQ(Targets("LocalPosition", "prop2 A"), "(-0.25,0,0)");
        Frames(c.frames - 1);
        EXPECT_EQ(Targets("Kinematic", "prop2 A,prop2 B"), "False False");
        Frames(1);
        EXPECT_EQ(Targets("Kinematic", "prop2 A,prop2 B"), "True True");
        EXPECT_EQ(Targets("LocalPosition", "prop2"), "(20,-20,0)");
    }
    GetTimeManager().SetTimeScale(2.0f);
    Call("prop2", "Break");
    Frames(8);
    Call("prop2", "Break");
    // The first break's time is up: its reassembly would freeze the halves
    // of the second in mid-flight.
    Frames(8);
    EXPECT_EQ(Targets("Kinematic", "prop2 A,prop2 B"), "False False");
    Frames(8);
    EXPECT_EQ(Targets("Kinematic", "prop2 A,prop2 B"), "True True");
}
