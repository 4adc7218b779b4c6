// The first set's round: countdown, play, the settings, pause and resume,
// focus, the round's end and leaving, on the scene built in code at the play
// speed of 2.

#include "Tests/scripts/game/RoundSceneSupport.h"

class RoundFlowTest : public RoundSceneTest
{
};

TEST_F(RoundFlowTest, TheCountdownStartsAfterOneSecondAndPlayAfterThreePunches)
{
    Build();
    Frames(1);
    EXPECT_EQ(Read("controller", "state,level,countdownStep"), "0 1 0");
    EXPECT_EQ(Frames(0), "");
    Seconds(1.0 - kRealFrame);
    EXPECT_EQ(Read("controller", "state"), "0");
    Frames(1);
    EXPECT_EQ(Read("controller", "state"), "1");
    EXPECT_EQ(Scene("ControllerObjects", "countdownObject"), "on");
    // Each punch ends on the frame after its 1.5 s (a tween starts on the
    // frame after its launch): play comes within a few frames of 5.5 s.
    Seconds(4.5 - 2 * kRealFrame);
    EXPECT_EQ(Read("controller", "state"), "1");
    Frames(6);
    EXPECT_EQ(Read("controller", "state,countdownStep,liveProjectiles"), "2 3 1");
    EXPECT_EQ(Scene("Sprites", "countdown"), "0,1,2");
    EXPECT_EQ(Scene("ControllerObjects", "countdownObject"), "off");
}

TEST_F(RoundFlowTest, TheFiveSettingsAreOnOnlyWhenTheirKeysHoldOne)
{
    Build(0);
    Frames(1);
    EXPECT_EQ(Read("controller", "soundOn,voiceOn,musicOn,effectsOn,vibrationOn"), "False False False False False");
    CallStatic("RoundScene", "StoreSettings", {Text("1,2,1,0,1")});
    Call("controller", "ReadSettings");
    EXPECT_EQ(Read("controller", "soundOn,voiceOn,musicOn,effectsOn,vibrationOn"), "True False True False True");
}

TEST_F(RoundFlowTest, TheFullEditionRemovesTheAdEditionsObjectsAndTheAdEditionShowsItsOwn)
{
    Build();
    Frames(1);
    EXPECT_EQ(Read("controller", "adEdition"), "False");
    EXPECT_EQ(Scene("ControllerObjects", "adEditionObjects,extraObjects"), "off off off off on on on");
}

TEST_F(RoundFlowTest, TheAdEditionIsTheFrontEndsServiceObjectWithItsComponent)
{
    Build(kSettingsOn | kAdEdition);
    Frames(1);
    EXPECT_EQ(Read("controller", "adEdition"), "True");
    EXPECT_EQ(Scene("ControllerObjects", "adEditionObjects,extraObjects"), "on on on on on on on");
}

TEST_F(RoundFlowTest, PauseStopsTheClockAndResumeRestoresItAndTheOverlay)
{
    BuildAndPlay();
    float r = 0.25f, g = 0.5f, b = 0.75f, a = 1.0f;
    CallStatic("RoundScene", "SetOverlay", {&r, &g, &b, &a});
    Call("controller", "Pause");
    EXPECT_EQ(Scene("Scale"), "0");
    EXPECT_EQ(ListenerVolume(), "0");
    EXPECT_EQ(Scene("Overlay"), "(1,1,1,1)");
    EXPECT_EQ(Read("controller", "paused"), "True");
    // A second pause changes nothing: the colour kept is still the scene's.
    Call("controller", "Pause");
    const std::string clock = Read("timer", "remaining");
    Frames(8);
    EXPECT_EQ(Read("timer", "remaining"), clock);
    Call("controller", "Resume");
    EXPECT_EQ(Scene("Scale"), "2");
    EXPECT_EQ(ListenerVolume(), "1");
    EXPECT_EQ(Scene("Overlay"), "(0.25,0.5,0.75,1)");
    EXPECT_EQ(Read("controller", "paused"), "False");
}

TEST_F(RoundFlowTest, LosingTheFocusPausesOnlyARunningRound)
{
    Build();
    Frames(1);
    PluginCalls();
    Call("controller", "OnApplicationFocus", "false");
    EXPECT_EQ(Read("controller", "paused"), "False") << "idle";
    EXPECT_EQ(PluginCalls(), "_flurryLogEvent(Focus Lost,0)");
    Seconds(1.0);
    ASSERT_EQ(Read("controller", "state"), "1");
    Call("controller", "OnApplicationFocus", "false");
    EXPECT_EQ(Read("controller", "paused"), "True") << "in the countdown";
    Call("controller", "OnApplicationFocus", "true");
    EXPECT_EQ(Read("controller", "paused"), "True") << "the player resumes";
    EXPECT_EQ(PluginCalls(), "_flurryLogEvent(Focus Lost,0) _flurryLogEvent(Focus Regained,0)");
}

TEST_F(RoundFlowTest, TheRoundEndsOnceAndItsResultsFollowThreeAndAHalfSecondsLater)
{
    BuildAndPlay();
    PluginCalls();
    Call("controller", "EndRound");
    EXPECT_EQ(Frames(0), "start:OnRoundOver stage:OnRoundOver second:OnRoundOver");
    EXPECT_EQ(PluginCalls(), "_flurryLogEvent(Round Over,0)");
    EXPECT_EQ(Read("controller", "state"), "4");
    EXPECT_EQ(Scene("Active", "controller"), "active");
    // A second end (the clock's, say) does nothing.
    Call("controller", "EndRound");
    EXPECT_EQ(Frames(0), "");
    EXPECT_EQ(Seconds(3.5 - kRealFrame), "");
    EXPECT_EQ(Frames(1), "results:ShowResults");
    EXPECT_EQ(Seconds(2.0), "");
}

TEST_F(RoundFlowTest, LeavingWhilePausedRestoresThePlaySpeedAndWaitsHalfASecond)
{
    BuildAndPlay();
    Call("controller", "Pause");
    Call("controller", "Replay");
    EXPECT_EQ(Scene("Scale"), "2");
    EXPECT_EQ(Scene("ControllerObjects", "loadingOverlay"), "on");
    EXPECT_EQ(Scene("Overlay"), "(0.5,0.5,0.5,1)");
    // The scene of the test host is no level of the build: the load is refused, and says so.
    ScriptLogCapture log;
    Frames(7);
    EXPECT_EQ(log.Count("couldn't be loaded"), 0);
    Frames(1);
    EXPECT_EQ(log.Count("couldn't be loaded"), 1);
    expectedErrors = 1;
}
