// The third kind's game flow on its real seconds at the play speed of 2: the
// countdown, the slots' layout and staggered appearance, play, the stage's
// end and the next stage, the game's end and the results, pause and the
// stage music; and the guards that count each target of a stage once.

#include <string>

#include "Tests/scripts/game/StageSceneSupport.h"

// Plays whole games frame by frame and checks the controller's state as it goes from 0 before the
// countdown to 1 in it, 2 in play, 3 when a stage is over and 4 at the game's end. Targets are
// reported as hit or missed with a stage counted from 1 and an index counted from 0, and the last
// report of a stage makes the next frame end it. Times are checked as frame counts, 16 frames to a
// real second. Recorded plugin calls are handed out once, so a test reads them early to drop those
// it does not want.
class StageFlowTest : public StageSceneTest
{
protected:
    // Every target of the stage hit.
    static void HitAll(int stage, int count)
    {
        for (int index = 0; index < count; ++index)
            Report(stage, index, true);
    }
};

// The first Frames(1) lets the scene start, and the 16 frames to state 1 are counted after it.
TEST_F(StageFlowTest, TheCountdownStartsOneSecondAfterTheStagesAndPlayThreeSecondsLater)
{
    AddStages({PlainStageXml(4), PlainStageXml(1)});
    BuildStage();
    Frames(1);
    EXPECT_EQ(FramesUntilState("1", 2.0), 16) << "1.0 s";
    EXPECT_EQ(Stage("Active", "countdownObject,stageBanner"), "on on");
    EXPECT_EQ(Stage("Played", "countdown"), "3,3");
    // The four slots appear 0.375 s apart.
    std::string appeared;
    // One digit a frame: the slots appear on frames 6, 12, 18 and 24, and 6 frames of 1/16 s are
    // the 0.375 s between two of them.
    for (int frame = 1; frame <= 26; ++frame)
    {
        Frames(1);
        appeared += Stage("SlotCount");
    }
    EXPECT_EQ(appeared, "00000111111222222333333444");
    // The slots span x from -5 to -2 with their middle at -3.5, so the grid moves to 3.5 to bring
    // the row to the centre.
    EXPECT_EQ(Stage("Slots"), "-5,0 -4,0 -3,0 -2,0 grid (3.5,2.1,0)");
    EXPECT_EQ(FramesUntilState("2", 3.0), 24) << "the first step's 1.5 s, the second's 1.5 s";
    EXPECT_EQ(Stage("Played", "countdown"), "2");
    EXPECT_EQ(Stage("Active", "countdownObject,stageBanner"), "off off");
    EXPECT_EQ(Read("controller", "stageTargets,stageTargetsDone,stageRunning"), "4 0 True");
}

TEST_F(StageFlowTest, StagesFollowEachOtherAfterTheirSlotsDrainAndStagesOneThreeAndFiveStartTheTracks)
{
    AddMusicTracks();
    AddStages({PlainStageXml(4), PlainStageXml(1), PlainStageXml(1), PlainStageXml(1), PlainStageXml(1)});
    BuildStage();
    Frames(1);
    // Stages 2 and 4 start no track, so the one from the stage before must still be playing.
    const char* music[] = {"playing Track1", "playing Track1", "playing Track2", "playing Track2", "playing Track3"};
    // Must match the target counts given to AddStages, since a stage ends only when all its
    // targets are reported.
    const int counts[] = {4, 1, 1, 1, 1};
    for (int stage = 1; stage <= 5; ++stage)
    {
        SCOPED_TRACE(stage);
        ASSERT_GT(FramesUntilState("2", 6.0), 0);
        EXPECT_EQ(Stage("Music"), music[stage - 1]);
        EXPECT_EQ(Read("controller", "stage"), std::to_string(stage));
        HitAll(stage, counts[stage - 1]);
        // The last stage goes to state 4 instead of 3, so the checks below do not apply to it.
        if (stage == 5)
            break;
        EXPECT_EQ(FramesUntilState("3", 0.25), 1) << "the stage ends on the next frame";
        EXPECT_EQ(Frames(0), "");
        EXPECT_EQ(Stage("Bar"), stage == 1 ? "1 Stages: 5" : "1 Stage " + std::to_string(stage) + "/5");
        // The slots drain over the larger of 1.125 s and 0.4 s, then 1.5 s more.
        const int next = FramesUntilState("1", 4.0);
        // 1.125 s + 1.5 s = 2.625 s, which is 42 frames of 1/16 s, the same after the stage of
        // four targets as after those of one.
        EXPECT_EQ(next, 42) << "2.625 s";
        EXPECT_EQ(Stage("Bar"), "0 Stage " + std::to_string(stage + 1) + "/5");
    }
    EXPECT_EQ(FramesUntilState("4", 0.25), 1) << "the last stage ends the game";
}

TEST_F(StageFlowTest, ShortStagesShowOneCentredRowAndLongOnesCentreTheirLastRowUntilTheirSlotsAreHidden)
{
    // Rows hold ten slots: 7 fit in one row, and 23 make two full rows and one of 3. The third
    // stage is there so that the second is followed by a countdown and not by the game's end.
    AddStages({PlainStageXml(7), PlainStageXml(23), PlainStageXml(1)});
    BuildStage();
    Frames(1);
    ASSERT_GT(FramesUntilState("2", 5.0), 0);
    // The grid root stands at (0, 3, 0).
    EXPECT_EQ(Stage("Slots"), "-5,0 -4,0 -3,0 -2,0 -1,0 0,0 1,0 grid (2,2.1,0)");
    HitAll(1, 7);
    // The state is still 2 here and leaves it on the next frame, so this wait ends only when stage
    // 2 is in play.
    ASSERT_GT(FramesUntilState("2", 8.0), 0);
    std::string rows;
    for (int row = 0; row < 2; ++row)
        for (int x = -5; x <= 4; ++x)
            rows += std::to_string(x) + "," + (row ? "-1.8 " : "0 ");
    // The last row's homes are -5, -4 and -3; moved by 3.5 they centre on -0.5, the middle of a
    // full row from -5 to 4. The grid's 0.5 then brings all three rows to the centre.
    EXPECT_EQ(Stage("Slots"), rows + "-1.5,-3.6 -0.5,-3.6 0.5,-3.6 grid (0.5,3,0)");
    HitAll(2, 23);
    ASSERT_GT(FramesUntilState("1", 4.0), 0);
    // Every slot is back home, the last row's shift undone.
    EXPECT_EQ(Stage("SlotHomes"), rows + "-5,-3.6 -4,-3.6 -3,-3.6");
    EXPECT_EQ(Stage("SlotCount"), "0");
}

TEST_F(StageFlowTest, TheResultsFollowTheGameEndAfterThreeAndAHalfSecondsWithThePopupOnlyWithEffects)
{
    for (int flags : {kStageSettingsOn, kStageSettingsOn | kEffectsOff})
    {
        SCOPED_TRACE(flags);
        AddStages({PlainStageXml(1)});
        BuildStage(flags);
        Frames(1);
        ASSERT_GT(FramesUntilState("2", 5.0), 0);
        // Drops what was traced up to now, so that the checks below see only the events after the
        // game's end.
        DrainTrace();
        Report(1, 0, false);
        EXPECT_EQ(FramesUntilState("4", 0.25), 1);
        EXPECT_EQ(Stage("Active", "popupObject"), "off");
        EXPECT_EQ(Stage("Active", "inPlayControl"), "off");
        Frames(2);
        EXPECT_EQ(Stage("Active", "popupObject"), flags & kEffectsOff ? "off" : "on");
        EXPECT_EQ(Stage("Played", "popup"), flags & kEffectsOff ? "" : "0");
        // Two frames have passed since state 4. The 53 here make 55, and the next one is the 56th:
        // 56 / 16 = 3.5 s.
        EXPECT_EQ(Seconds(3.5 - 3 * kRealFrame), "");
        EXPECT_EQ(Frames(1), "results:ShowResults");
        EXPECT_EQ(Stage("Active", "popupObject"), "off");
        // The game ends once: a second end shows no second results.
        Call("controller", "EndGame");
        EXPECT_EQ(Seconds(4.0), "");
        EXPECT_EQ(Read("controller", "hits,misses,targetsDone,targetTotal"), "0 1 1 1");
        // Statics outlive the scene, so the second run needs them reset.
        CallStatic("GameProbe", "ResetStatics");
    }
}

TEST_F(StageFlowTest, EachTargetCountsOnceForItsOwnStageInPlayAndTheStageAdvancesOnce)
{
    AddStages({PlainStageXml(3), PlainStageXml(2)});
    BuildStage();
    Frames(1);
    ASSERT_GT(FramesUntilState("2", 5.0), 0);
    PluginCalls();
    // The log keeps its earlier lines, so the test compares with the count at this point.
    const int warnings = SceneLog().Count("ignored") + SceneLog().Count("not counted");
    Report(1, 0, true);
    Report(1, 0, true);  // again
    Report(2, 1, false); // a target of the next stage
    Call("controller", "RegisterMiss", "3");
    Call("controller", "RegisterHit", "-1");
    Report(1, 1, false);
    EXPECT_EQ(Read("controller", "hits,misses,targetsDone,stageTargetsDone"), "1 1 2 2");
    Report(1, 2, true);
    Report(1, 2, true); // after the last target, before the stage's end
    EXPECT_EQ(FramesUntilState("3", 0.25), 1);
    Report(1, 1, true); // while the stage is over
    Call("controller", "AdvanceStage");
    Call("controller", "AdvanceStage");
    // The six refused reports are the repeated index 0, the target of stage 2, the indices 3 and
    // -1, the repeated index 2 and the one after the stage's end. The two AdvanceStage calls add
    // no warning.
    EXPECT_EQ(SceneLog().Count("ignored") + SceneLog().Count("not counted"), warnings + 6);
    // One miss in three: 33.33 percent, not the integer division's 0.
    EXPECT_EQ(PluginCalls(), "_flurryLogEventWithParameters(Stage 1 Complete,{\"Miss Percentage\":\"33.33\"},0)");
    EXPECT_EQ(Read("controller", "stage,hits,misses,targetsDone,targetTotal,stageHits,stageMisses"),
              "2 2 1 3 5 [2,0] [1,0]");
    ASSERT_GT(FramesUntilState("1", 4.0), 0);
    EXPECT_EQ(Read("controller", "stage"), "2");
    EXPECT_EQ(Stage("Bar"), "0 Stage 2/2");
}

TEST_F(StageFlowTest, AStageWithoutTargetsEndsAfterItsCountdownAndTheGameAfterTheLastStage)
{
    // A stage file with no entries element gives an empty stage, just as one with zero entries
    // does.
    AddStages({PlainStageXml(1), PlainStageXml(0), "<StageFile/>"});
    BuildStage();
    Frames(1);
    ASSERT_GT(FramesUntilState("2", 5.0), 0);
    HitAll(1, 1);
    ASSERT_GT(FramesUntilState("2", 8.0), 0);
    EXPECT_EQ(Read("controller", "stage,stageTargets,currentTarget"), "2 0 null");
    EXPECT_EQ(FramesUntilState("3", 0.25), 1);
    EXPECT_EQ(Stage("TimerLabel"), "0%") << "no target, no timer";
    ASSERT_GT(FramesUntilState("2", 8.0), 0);
    EXPECT_EQ(Read("controller", "stage"), "3");
    EXPECT_EQ(FramesUntilState("4", 0.25), 1);
    EXPECT_EQ(Read("controller", "hits,targetsDone,targetTotal"), "1 1 1");
}

TEST_F(StageFlowTest, PauseStopsTheClockResumeRunsAtTwoAndLosingTheFocusPausesOnlyAGameUnderWay)
{
    AddStages({PlainStageXml(1), PlainStageXml(1)});
    BuildStage();
    Frames(1);
    PluginCalls();
    // Losing the focus in state 0 is still logged as an event, though it pauses nothing.
    Call("controller", "OnApplicationFocus", "false");
    EXPECT_EQ(Read("controller", "paused"), "False") << "state 0";
    EXPECT_EQ(PluginCalls(), "_flurryLogEvent(Focus Lost,0)");
    ASSERT_GT(FramesUntilState("1", 2.0), 0);
    Call("controller", "OnApplicationFocus", "false");
    EXPECT_EQ(Read("controller", "paused"), "True") << "in the countdown";
    EXPECT_EQ(Stage("Scale"), "0");
    EXPECT_EQ(ListenerVolume(), "0");
    Call("controller", "OnApplicationFocus", "true");
    EXPECT_EQ(Read("controller", "paused"), "True") << "until the player resumes";
    EXPECT_EQ(PluginCalls(), "_flurryLogEvent(Focus Lost,0) _flurryLogEvent(Focus Regained,0)");
    // Nothing moves while paused.
    const std::string countdown = Read("controller", "state,countdownStep");
    // Longer than the whole countdown of about 3 s, so a clock that still ran would change the
    // state or the step.
    Seconds(4.0);
    EXPECT_EQ(Read("controller", "state,countdownStep"), countdown);
    Call("controller", "Resume");
    EXPECT_EQ(Stage("Scale"), "2");
    EXPECT_EQ(ListenerVolume(), "1");
    EXPECT_EQ(Read("controller", "paused"), "False");
    ASSERT_GT(FramesUntilState("2", 5.0), 0);
}

TEST_F(StageFlowTest, WithoutAnnouncerOrMusicPlayerTheirStepsAreSkippedAndTheGameRuns)
{
    AddStages({PlainStageXml(1), PlainStageXml(1)});
    BuildStage(kStageSettingsOn | kNoAnnouncer | kNoMusic);
    Frames(1);
    for (int stage = 1; stage <= 2; ++stage)
    {
        ASSERT_GT(FramesUntilState("2", 8.0), 0);
        Report(stage, 0, true);
    }
    EXPECT_EQ(FramesUntilState("4", 0.25), 1);
    Call("controller", "Replay");
    EXPECT_EQ(Stage("Active", "loadingOverlay"), "on");
}
