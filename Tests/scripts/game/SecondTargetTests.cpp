// The second set's pop-up target where it differs from the first: its sinks
// in local space under a parent away from the origin (said once), its first
// appearance from the scene's set-up, and its speech part, which sends it
// away once, on the first silent frame, or at once without clips.

#include <string>

#include "Tests/scripts/game/TargetSceneSupport.h"

class SecondTargetTest : public TargetSceneTest
{
protected:
    SecondTargetTest() { targetSet = PlaySetId::Second; }

    static constexpr int kLevelTwo = 1;

    void Rise(int spot)
    {
        Scene("StopAudio", "voice");
        Call("target", "AppearAt", std::to_string(spot));
        Seconds(1.0 + kRealFrame);
        ASSERT_EQ(Read("target", "state"), "3");
        DrainTrace();
        PluginCalls();
    }
};

TEST_F(SecondTargetTest, UnderAnOffsetParentItRisesInTheWorldSinksInItsParentsSpaceAndSaysSoOnce)
{
    ScriptLogCapture log;
    BuildTargets();
    float x = 0.0f, y = 10.0f, z = 0.0f;
    CallStatic("TargetScene", "ParentAt", {Text("target"), &x, &y, &z});
    // The level start reaches the scene's set-up: the first appearance.
    Seconds(5.5 + 4 * kRealFrame);
    ASSERT_EQ(Read("controller", "state"), "2");
    ASSERT_EQ(Read("target", "state"), "2");
    const std::string side = Read("target", "spotIndex") == "0" ? "-2" : "2";
    Seconds(1.0 + kRealFrame);
    EXPECT_EQ(Targets("Position", "target"), "(" + side + ",0,0)");
    // Unhit, it sinks five seconds later to the spot taken as local.
    Seconds(5.0 + 1.0 + 2 * kRealFrame);
    EXPECT_EQ(Targets("LocalPosition", "target"), "(" + side + ",-5,0)");
    EXPECT_EQ(Targets("Position", "target"), "(" + side + ",5,0)");
    // The next appearance says nothing more.
    Seconds(15.0 + kRealFrame);
    EXPECT_EQ(Read("target", "state"), "2");
    EXPECT_EQ(log.Count("not at the origin"), 1);
}

TEST_F(SecondTargetTest, TheSpeechPartSendsItsOwnerAwayOnceOnTheFirstSilentFrameOrAtOnceWithoutClips)
{
    BuildTargetsAndPlay();
    for (bool clips : {true, false})
    {
        SCOPED_TRACE(clips);
        if (!clips)
            Targets("EmptySidekickLines");
        Rise(0);
        Write("target", "reaction", "1");
        Enter("target", "p0");
        Seconds(1.0 + kRealFrame);
        ASSERT_EQ(Read("target", "state"), "7");
        Scene("Played", "sidekick face");
        Seconds(0.75);
        if (clips)
        {
            // Its front (the owner's left) talks until its source is silent.
            EXPECT_EQ(Read("target", "state") + " " + Read("sidekick", "speaking"), "8 True");
            EXPECT_EQ(Scene("Played", "sidekick face"), "TalkLeft");
            Seconds(0.5);
            EXPECT_EQ(Read("target", "state"), "8");
            Scene("StopAudio", "sidekick");
            Frames(1);
        }
        EXPECT_EQ(Read("target", "state") + " " + Read("sidekick", "speaking"), "1 False");
        EXPECT_EQ(Scene("Played", "sidekick face"), clips ? "Idle,React" : "React");
        EXPECT_EQ(Scene("TweenCount", "target"), "1") << "one sink";
        Frames(3);
        EXPECT_EQ(Scene("Played", "sidekick face"), "") << "sent away once";
        Seconds(1.0 + kRealFrame);
        EXPECT_EQ(Targets("Position", "target"), "(-2,-5,0)");
        Call("target", "Stop");
    }
}

TEST_F(SecondTargetTest, ALevelChangeDuringPlayLeavesATargetThatIsOutWhereItIs)
{
    BuildTargetsAndPlay();
    Rise(1);
    Write("target", "reaction", "1");
    Write("controller", "voiceOn", "false");
    Enter("target", "p0");
    ASSERT_EQ(Read("target", "state"), "5");
    // The selector turned: the level start again, to the scene's set-up.
    EXPECT_EQ(Second("Select", {const_cast<int*>(&kLevelTwo)}), "Level 2");
    EXPECT_EQ(Read("target", "state,spotIndex"), "5 1");
    Seconds(1.0 + 0.75 + 2 * kRealFrame);
    EXPECT_EQ(Read("target", "state"), "1") << "its appearance ran on to the sink";
}
