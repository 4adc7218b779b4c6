// The play scenes' timed steps: one yield, a guard after the wait, waits in
// real seconds at any time scale, and the engine's scheduler running them.

#include <string>

#include "Runtime/Input/TimeManager.h"
#include "Tests/scripts/game/GameTestSupport.h"

class PlayRoutineTest : public GameTest
{
};

TEST_F(PlayRoutineTest, AStepWaitsOnceThenActsOnlyWhileItsGuardHolds)
{
    // States 0, 1 and -1; a finished step answers false and keeps what it yielded.
    MonoBoolean holds = true, fails = false;
    EXPECT_EQ(Probe("PlayRoutineProbe", "Walk", {&holds}),
              "0 True 1 wait 0.75 | False -1 wait 0.75 | False -1 wait 0.75 | ran 1/1");
    EXPECT_EQ(Probe("PlayRoutineProbe", "Walk", {&fails}),
              "0 True 1 wait 0.75 | False -1 wait 0.75 | False -1 wait 0.75 | ran 1/0");
    EXPECT_EQ(Probe("PlayRoutineProbe", "GuardedBeforeTheWait"), "False -1 null ran 0");
    EXPECT_EQ(Probe("PlayRoutineProbe", "NextFrame"), "True null");
}

TEST_F(PlayRoutineTest, DisposedFirstRunsNothingAndResetIsRefused)
{
    EXPECT_EQ(Probe("PlayRoutineProbe", "DisposeFirst"), "False -1 null ran 0");
    EXPECT_EQ(Probe("PlayRoutineProbe", "ResetRefused"), "refused 1 wait 0.5");
}

TEST_F(PlayRoutineTest, ARealTimeWaitIsTheBaseTimesTheScaleAndThePlaySpeedWhilePaused)
{
    struct Case
    {
        float scale;
        float realSeconds;
        const char* gameSeconds;
    };
    // At scale 0 the wait is worked out at the play speed: a wait of 0 game
    // seconds would end on the first frame after the pause.
    for (const Case& c : {Case{0.5f, 1.0f, "0.5"}, Case{1.0f, 1.0f, "1"}, Case{2.0f, 1.5f, "3"},
                          Case{0.0f, 0.5f, "1"}})
    {
        SCOPED_TRACE(c.scale);
        float scale = c.scale, seconds = c.realSeconds;
        EXPECT_EQ(Probe("PlayRoutineProbe", "WaitAt", {&scale, &seconds}), c.gameSeconds);
    }
}

TEST_F(PlayRoutineTest, TheSchedulerResumesAStepAfterItsRealSecondsAndDropsOneThatThrows)
{
    SetFrameTime(0.0625);
    GetTimeManager().SetTimeScale(2.0f);
    GameObject& holder = NewGameObject("Steps");
    MonoBehaviour& host = AddScript(holder, "RoutineHost");
    RunFrames(3, false);
    float half = 0.5f;
    CallOn(host, "StartStep", {Text("half"), &half});
    float gameSeconds = 0.25f;
    ScriptLogCapture log;
    CallOn(host, "StartFailingStep", {&gameSeconds});
    RunFrames(7, false);
    EXPECT_EQ(DrainTrace(), "");
    RunFrames(1, false);
    // 0.5 real seconds are 1 game second: eight frames of 0.125.
    EXPECT_EQ(DrainTrace(), "half@1");
    EXPECT_EQ(log.Count("step"), 1);
    RunFrames(8, false);
    EXPECT_EQ(DrainTrace(), "");
}
