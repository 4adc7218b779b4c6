// The first set's relays: what each sends where, how long each keeps quiet
// after firing (in real seconds, at any speed), the one-shot trigger, and a
// relay placed without a parent.

#include <string>

#include "Runtime/Input/TimeManager.h"
#include "Tests/scripts/game/TargetSceneSupport.h"

class TargetRelayTest : public TargetSceneTest
{
protected:
    void Make(const char* relay, bool withParent = true)
    {
        MonoBoolean parent = withParent;
        CallStatic("TargetRelays", "Make", {Text(relay), &parent});
    }
    std::string Touch(bool trigger)
    {
        CallStatic("TargetRelays", trigger ? "Enter" : "Collide");
        return DrainTrace();
    }
};

TEST_F(TargetRelayTest, AReArmingRelayIgnoresARepeatInsideItsWindowAndFiresAfterIt)
{
    BuildTargetsAndPlay();
    struct Case
    {
        const char* relay;
        bool trigger;
        double window;
        const char* fired;
    };
    const Case cases[] = {
        {"CatchTrigger", true, 0.25, "surface:Catch(ball)"},
        {"PickupTrigger", true, 2.0, "ball:ReturnHome surface:OnPickupTaken"},
        {"CollisionReporter", false, 1.0, "ball:TouchSurface(surface) surface:OnSurfaceHit"},
        {"RearmingCollisionReporter", false, 1.0, "ball:TouchSurface(surface) surface:OnSurfaceHit2"},
        {"CollisionScorer", false, 0.5, "ball:TouchSurface(surface) surface:OnSurfaceHit3 feedback:Shake(1)"},
    };
    // At half speed the same real seconds are half the game seconds.
    for (float scale : {2.0f, 0.5f})
    {
        GetTimeManager().SetTimeScale(scale);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.relay) + " at " + std::to_string(scale));
            Make(c.relay);
            const std::string added = Read("timer", "addedTime");
            EXPECT_EQ(Touch(c.trigger), c.fired);
            if (std::string(c.relay) == "PickupTrigger")
                EXPECT_EQ(std::stof(Read("timer", "addedTime")) - std::stof(added), 3.0f) << "level 1's pickup time";
            EXPECT_EQ(Touch(c.trigger), "");
            Seconds(c.window - kRealFrame);
            EXPECT_EQ(Touch(c.trigger), "");
            Frames(1);
            EXPECT_EQ(Touch(c.trigger), c.fired);
            Scene("DestroyPart", "relay");
            Seconds(2.5);
        }
    }
}

TEST_F(TargetRelayTest, TheUnarmedRelaysFireEveryTimeAndTheOneShotTriggerOnce)
{
    BuildTargetsAndPlay();
    struct Case
    {
        const char* relay;
        bool trigger;
        const char* fired;
    };
    // The name relay tells the ball and then its parents, once each.
    for (const Case& c : {Case{"TriggerRelay", true, "surface:Catch(ball)"},
                          Case{"TriggerForwarder", true, "surface:OnHitBy(ball)"},
                          Case{"CollisionNameReporter", false, "ball:GrazeSurface(surface)"},
                          Case{"CollisionNameRelay", false, "ball:GrazeSurface(surface) surface:GrazeSurface"}})
    {
        SCOPED_TRACE(c.relay);
        Make(c.relay);
        EXPECT_EQ(Touch(c.trigger), c.fired);
        EXPECT_EQ(Touch(c.trigger), c.fired);
        Scene("DestroyPart", "relay");
        Frames(1);
    }
    Make("OneShotTrigger");
    CallStatic("TargetRelays", "Fire");
    EXPECT_EQ(DrainTrace(), "oneShotTarget:OnOneShotHit");
    EXPECT_EQ(Probe("TargetRelays", "RelayState"), "inactive False");
    Seconds(3.0);
    CallStatic("TargetRelays", "Fire");
    EXPECT_EQ(DrainTrace(), "");
}

// A catcher that switches the catch trigger off as it takes the catch (the
// bonus catcher's zone) finds it armed when it is back, and nothing tried
// to start its pause on the switched-off object.
TEST_F(TargetRelayTest, ACatchTriggerSwitchedOffByItsCatchIsArmedWhenItIsBack)
{
    BuildTargetsAndPlay();
    ScriptLogCapture log;
    Make("CatchTrigger");
    CallStatic("TargetRelays", "SwitchOffOnCatch");
    EXPECT_EQ(Touch(true), "surface:Catch(ball)");
    EXPECT_EQ(Probe("TargetRelays", "RelayState"), "inactive");
    MonoBoolean on = true;
    CallStatic("TargetRelays", "SwitchRelay", {&on});
    EXPECT_EQ(Touch(true), "surface:Catch(ball)") << "caught again at once";
    EXPECT_EQ(log.Count("inactive"), 0);
    Scene("DestroyPart", "relay");
    Frames(1);
}

// Switched off during its quiet pause (its coroutine ends with it), a
// trigger is armed again when it is switched back on.
TEST_F(TargetRelayTest, ATriggerSwitchedOffDuringItsPauseIsArmedWhenItIsBack)
{
    BuildTargetsAndPlay();
    for (const char* relay : {"CatchTrigger", "PickupTrigger"})
    {
        SCOPED_TRACE(relay);
        Make(relay);
        EXPECT_NE(Touch(true), "");
        MonoBoolean off = false, on = true;
        CallStatic("TargetRelays", "SwitchRelay", {&off});
        Frames(1);
        CallStatic("TargetRelays", "SwitchRelay", {&on});
        EXPECT_NE(Touch(true), "") << "still quiet after the pause it lost";
        Scene("DestroyPart", "relay");
        Seconds(2.5);
    }
}

TEST_F(TargetRelayTest, ARelayWithoutAParentReportsAnEmptyNameAndSaysSoOnce)
{
    BuildTargetsAndPlay();
    struct Case
    {
        const char* relay;
        const char* fired;
    };
    for (const Case& c : {Case{"CollisionReporter", "ball:TouchSurface() relay:OnSurfaceHit"},
                          Case{"CollisionNameReporter", "ball:GrazeSurface()"},
                          Case{"CollisionNameRelay", "ball:GrazeSurface() relay:GrazeSurface"}})
    {
        SCOPED_TRACE(c.relay);
        ScriptLogCapture log;
        Make(c.relay, false);
        EXPECT_EQ(Touch(false), c.fired);
        Seconds(1.0 + kRealFrame);
        EXPECT_EQ(Touch(false), c.fired);
        EXPECT_EQ(log.Count("has no parent"), 1);
        Scene("DestroyPart", "relay");
        Frames(1);
    }
}
