// Transitions and the property animation kinds from script code, on a fixed
// 0.125 s clock: sprites, plain objects, a sound source on the loopback
// output and an Animation component with one clip built here.

#include <optional>
#include <string>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/scripts/kits/KitTestSupport.h"

namespace
{
// Starts transitions and single property animations through script probes, runs a counted number
// of frames, then compares property values and the traced callbacks as text. The constant's
// initialiser registers the two animation classes with the test object model before any test runs.
// Both suites share one fixture, TransitionTest being an alias of PropertyKindTest. Trace text is
// emptied whenever it is read, so each check covers only what happened since the one before, and
// the order of the reads matters.
[[maybe_unused]] const bool s_AnimationClasses =
    AddObjectModelTestClass(&Animation::RegisterClass, &Animation::InitializeClass) &&
    AddObjectModelTestClass(&AnimationClip::RegisterClass, &AnimationClip::InitializeClass);
}

class PropertyKindTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        ScriptOf("ProbeSprite");
        ScriptOf("ChangeCounter");
        // Past the clock's first frames, whose steps are shorter.
        RunFrames(2, false);
        // 0.125 is exact in binary, so frame sums meet the ends of runs without rounding: four
        // frames are exactly half a second.
        SetFrameTime(0.125);
    }
    // Gives the trace of the whole batch, not of single frames. To pin an event to one frame, a
    // test splits the run, as with Frames(7) giving nothing and Frames(1) giving "completed".
    std::string Frames(int count)
    {
        RunFrames(count, false);
        return DrainTrace();
    }
    // Value arguments are passed as addresses, so callers keep them in named locals that live
    // until the call returns.
    std::string Kind(const char* method, std::vector<void*> arguments = {})
    {
        return Probe("AnimationKindProbe", method, std::move(arguments));
    }
    std::string Transition(const char* method, std::vector<void*> arguments = {})
    {
        return Probe("TransitionProbe", method, std::move(arguments));
    }
    // Counts running animations, not transitions. std::stoi throws if the probe's answer is no
    // number, which fails the test.
    int Running() { return std::stoi(Probe("LumoAnimationProbe", "RunningCount")); }
};

using TransitionTest = PropertyKindTest;

TEST_F(TransitionTest, AColourElementRunsOnEverySubjectAndTheTransitionCompletesOnce)
{
    EXPECT_EQ(Transition("StartFade"), "3");
    // The start is traced within the starting call, before any frame has run.
    EXPECT_EQ(DrainTrace(), "started");
    EXPECT_EQ(Frames(2), "");
    // Two of the four frames take green and blue from 1 to 0.5 on the way to red.
    EXPECT_EQ(Transition("Fade"), "1,0.5,0.5,1 1,0.5,0.5,1 1,0.5,0.5,1 running True");
    // Three sprites were faded, yet a single "completed" arrives.
    EXPECT_EQ(Frames(2), "completed");
    EXPECT_EQ(Transition("Fade"), "1,0,0,1 1,0,0,1 1,0,0,1 running False");
    EXPECT_EQ(Running(), 0);
}

TEST_F(TransitionTest, AFiniteMoveCompletesTheTransitionWhileAnEndlessTurnGoesOn)
{
    CallStatic("TransitionProbe", "StartMoveAndTurn");
    DrainTrace();
    EXPECT_EQ(Frames(7), "");
    EXPECT_EQ(Frames(1), "completed");
    // Not running any more, but an animation still is.
    EXPECT_EQ(Transition("Running"), "False True 1");
    // Sixteen more frames of the endless turn must not complete the transition a second time.
    EXPECT_EQ(Frames(16), "");
}

TEST_F(TransitionTest, StopLeavesAByRunAtItsEndAndAToRunWhereItIsEndFinishesBoth)
{
    // The flag is a copy in a variable of the script's boolean type, so its address can be passed.
    // The first position is 2,0,0 either way; the second stays at 2,2,2 when stopped and jumps to
    // 3,3,3 when ended. Both ways trace one "completed" and leave nothing running.
    for (MonoBoolean end : {false, true})
    {
        CallStatic("TransitionProbe", "StartHalt");
        DrainTrace();
        RunFrames(4, false);
        EXPECT_EQ(Transition("Halted", {&end}), end ? "2,0,0 3,3,3 False 0" : "2,0,0 2,2,2 False 0");
        EXPECT_EQ(DrainTrace(), "completed") << "end " << int(end);
    }
}

TEST_F(TransitionTest, StartingStopsTheRunBeforeAndListenersHearEachRunOnce)
{
    // Each pair of brackets holds the events of one step. Starting again completes the earlier run
    // before the new one starts, stopping when idle is silent, and an empty transition starts and
    // completes in the same step.
    EXPECT_EQ(Transition("Restarts"),
              "first [started] again [completed started] 1 ended [completed] idle [] empty [started completed] "
              "nothing []");
}

TEST_F(TransitionTest, CopiesBetweenTransitionsKeepHandEditedOnesUnlessForced)
{
    // The star marks a hand-edited transition. The starred B keeps its TextColor in the first
    // copy; the forced copy gives it PunchScale and removes its star, and the clones carry no
    // stars either.
    EXPECT_EQ(Transition("Copies"),
              "A*=0 - PunchScale;B*=0 - TextColor;C=0 - PunchScale; "
              "forced A*=0 - PunchScale;B=0 - PunchScale;C=0 - PunchScale; owner True 1,2,3 "
              "added 0 LocalPosition True "
              "clone A,B,C A=0 - PunchScale;B=0 - PunchScale;C=0 - PunchScale;");
}

TEST_F(TransitionTest, ElementsOfNoKindOrWithoutSettingsAreSkippedWithAWarningEach)
{
    ScriptLogCapture log;
    // Elements 0 and 2 have unusable kinds and element 3 lacks settings, which makes the three
    // warnings. Element 1 still runs, so the transition starts and completes normally.
    EXPECT_EQ(Transition("BadElements"), "1 0 - 21,1 - LocalPosition,2 - -1,3 - LocalScale");
    ASSERT_EQ(log.Entries().size(), 3u);
    EXPECT_TRUE(log.Contains("element 0 has no animation kind 21"));
    EXPECT_TRUE(log.Contains("element 2 has no animation kind -1"));
    EXPECT_TRUE(log.Contains("element 3 has no settings"));
    EXPECT_EQ(DrainTrace(), "started");
    EXPECT_EQ(Frames(2), "completed");
}

TEST_F(TransitionTest, ACancelledAnimationGivesItsEntryBackBeforeItIsHandedOutAgain)
{
    EXPECT_EQ(Transition("CancelOne"), "False [] False other True []");
}

TEST_F(PropertyKindTest, ByRunsStartWhereTheDelayLeftThemAndEndlessOnesDriftUnlessRestarted)
{
    CallStatic("AnimationKindProbe", "StartMoves");
    float x = 5, zero = 0;
    // Moves the object while its delay is still running. A by-run of 1 that reads its start after
    // the delay ends at 5 + 1 = 6.
    CallStatic("AnimationKindProbe", "Place", {Text("Delayed"), &x, &zero, &zero});
    // Six frames end the delayed move; fourteen are 3.5 passes of the loops.
    RunFrames(6, false);
    EXPECT_EQ(Kind("Positions", {Text("Delayed")}), "6,0,0");
    RunFrames(8, false);
    // Each pass adds 10. After 3.5 passes the drifting one has 3 × 10 + 5 = 35, while the
    // restarting one goes back each time and shows just the half pass, 5.
    EXPECT_EQ(Kind("Positions", {Text("Drifting Restarting")}), "35,0,0 5,0,0");
}

TEST_F(PropertyKindTest, AScaleByIsAFactorTurnedIntoAnOffsetAtSetUp)
{
    // Doubled during the delay, then restarted while running at double size:
    // (1, 1, 1) by a factor of 2 adds (1, 1, 1) both times.
    CallStatic("AnimationKindProbe", "StartGrowth");
    float two = 2;
    CallStatic("AnimationKindProbe", "SetScale", {Text("Growing"), &two});
    RunFrames(6, false);
    // The size 2 set during the delay plus the offset of 1 fixed at set-up makes 3; a factor
    // applied after the delay would give 4.
    EXPECT_EQ(Kind("Scale", {Text("Growing")}), "3,3,3");
    CallStatic("AnimationKindProbe", "StartGrowth");
    RunFrames(3, false);
    CallStatic("AnimationKindProbe", "SetScale", {Text("Growing"), &two});
    CallStatic("AnimationKindProbe", "RestartLast");
    RunFrames(6, false);
    EXPECT_EQ(Kind("Scale", {Text("Growing")}), "3,3,3");
}

TEST_F(PropertyKindTest, AByTurnReadAgainAfterItsDelayTurnsByItsSetUpRotation)
{
    Kind("TurnAfterDelay");
    RunFrames(4, false);
    EXPECT_EQ(Kind("Turned"), "length 1 match 1");
}

TEST_F(PropertyKindTest, AnAlphaFadeKeepsTheColourItStartedWith)
{
    CallStatic("AnimationKindProbe", "StartAlpha");
    RunFrames(2, false);
    EXPECT_EQ(Kind("SpriteColour", {Text("Fading")}), "0.2,0.4,0.6,0.5");
    // The fade writes the whole colour each frame, using the red, green and blue it read at its
    // start, so this change is overwritten on the next frame.
    CallStatic("AnimationKindProbe", "Recolour", {Text("Fading")});
    RunFrames(1, false);
    EXPECT_EQ(Kind("SpriteColour", {Text("Fading")}), "0.2,0.4,0.6,0.25");
}

TEST_F(PropertyKindTest, VolumeAndPitchReachTheSource)
{
    KitAudio audio;
    GameObject& holder = NewGameObject("Sound");
    AddTestComponent(holder, AudioSource::kClassID);
    MonoObject* go = ObjectToScriptingObject(&holder);
    CallStatic("AnimationKindProbe", "StartSound", {go});
    // The from-to pitch is written at once.
    EXPECT_EQ(Kind("Sound", {go}), "1 2");
    RunFrames(2, false);
    // Halfway through four frames: volume from 1 to 0.25 stands at 0.625, pitch from 2 to 1 at
    // 1.5.
    EXPECT_EQ(Kind("Sound", {go}), "0.625 1.5");
    EXPECT_EQ(Frames(2), "sound completed");
    EXPECT_EQ(Kind("Sound", {go}), "0.25 1");
}

TEST_F(PropertyKindTest, TheClipKindPlaysOrBlendsAndEndsWhenTheClipStops)
{
    AnimationClip* wave = CreateObject<AnimationClip>(kAfterLoadCreatedInCode, kMemBaseObject);
    wave->SetName("Wave");
    // Without weight and fade the clip plays at full weight at once. With a fade of 1 the blend
    // has only begun after one frame, so the state is enabled but its weight is still 0.
    const struct
    {
        float weight, fade, stateWeight;
    } rows[] = {{0, 0, 1}, {0.5f, 1, 0}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.weight);
        GameObject& holder = NewGameObject("Clip");
        auto& animation = *static_cast<Animation*>(AddTestComponent(holder, Animation::kClassID));
        animation.SetClips({wave});
        float weight = row.weight, fade = row.fade;
        // Passes the object itself rather than its name, since the first row's "Clip" object is
        // not destroyed before the second row makes its own.
        CallStatic("AnimationKindProbe", "StartClip", {ObjectToScriptingObject(&holder), &weight, &fade});
        RunFrame(false);
        AnimationState* state = animation.FindState("Wave");
        ASSERT_NE(state, nullptr);
        EXPECT_TRUE(state->IsEnabled());
        EXPECT_FLOAT_EQ(state->GetWeight(), row.stateWeight);
        EXPECT_EQ(Frames(1), "");
        // The run ends because the clip stops, not because a time is up: it was still going a
        // frame earlier.
        animation.StopAll();
        EXPECT_EQ(Frames(2), "Clip completed");
    }
    DeleteObject(wave);
}

TEST_F(PropertyKindTest, ADestroyedSubjectEndsAnEndlessRunOnce)
{
    CallStatic("AnimationKindProbe", "StartOrphan");
    RunFrame(false);
    CallStatic("AnimationKindProbe", "DestroyNow", {Text("Orphan")});
    // The next frame notices the lost subject and completes the run; the four frames further down
    // show that it does so once.
    EXPECT_EQ(Frames(1), "LocalPosition completed");
    EXPECT_EQ(Running(), 0);
    EXPECT_EQ(Frames(4), "");
}

TEST_F(PropertyKindTest, TransformKindsAnnounceEveryChangeBelowTheSubject)
{
    // Position: the move's end, the punch's origin at set-up and at its end;
    // rotation: the turn and the Euler angles.
    EXPECT_EQ(Kind("Messages"), "3 2 1");
}

TEST_F(PropertyKindTest, APunchKicksTowardsItsSignAndEndsAtItsOrigin)
{
    SetFrameTime(0.075);
    CallStatic("AnimationKindProbe", "StartPunch");
    RunFrame(false);
    // 2^-0.75 × sin(π/2) above the origin at y = 2.
    EXPECT_EQ(Kind("Positions", {Text("Punched")}), "0,2.595,0");
    // The curve is zero at both ends, so a punch neither jumps when it starts nor leaves an offset
    // behind.
    for (float t : {0.0f, 1.0f})
    {
        float one = 1;
        EXPECT_EQ(Probe("LumoAnimationProbe", "Punch", {&one, &t}), "0") << t;
    }
    // With the frame above this makes 14 × 0.075 = 1.05 s, the first frame past the punch's one
    // second; 13 frames would reach only 0.975 s.
    RunFrames(13, false);
    EXPECT_EQ(DrainTrace(), "PunchPosition completed");
    EXPECT_EQ(Kind("Positions", {Text("Punched")}), "0,2,0");
}

TEST_F(PropertyKindTest, NegativeMagnitudesAreRandomButTheOscillatingTurnTakesThemAsGiven)
{
    EXPECT_EQ(Kind("Magnitudes"), "True True 0 swing 0,-10,0 -2");
}

TEST_F(PropertyKindTest, ASecondShakeEndsTheFirstAndLeavesAPunchRunning)
{
    // The second shake takes over the position at which the first was ended as its origin. It and
    // the punch are the 2 still running.
    EXPECT_EQ(Kind("Shakes"), "5.875,0,0 [ShakePosition completed] first False second True punch True origin 5.875,0,0 2");
}
