// Animation states on a fixed clock: wrapping, stop times, fades and the
// values a script may not set.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{

// A clip whose keys span [start, stop].
AnimationClip* RangeClip(float start, float stop)
{
    // The empty path and two keys one unit apart in x are enough, since the states read only the
    // key times. The hook is run by hand once the keys are in, the same call the reload test makes
    // after changing them.
    AnimationClip* clip = NewClip("Range");
    clip->GetPositionCurves().push_back(
        MakeTrack<Vector3Curve>("", {Vec3Key(start, Vector3f(0, 0, 0)), Vec3Key(stop, Vector3f(1, 0, 0))}));
    clip->OnAfterLoad(kAfterLoadDefault);
    return clip;
}

// Runs the action while a recorder is alive, then passes if at least one message contains the
// text. The match is by substring, so callers give only the fragment that matters, and other
// messages logged meanwhile do no harm.
template <class Action>
void ExpectLogged(const std::string& text, Action action)
{
    LogRecorder log;
    action();
    bool found = false;
    for (const LoggedMessage& message : log.Get())
        found |= message.text.find(text) != std::string::npos;
    EXPECT_TRUE(found) << text;
}

class AnimationStateTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Another suite in the same program may have set the time manager already, so it is
        // created only when absent.
        if (!GetGlobalManagerPtr(kTimeManager))
            SetGlobalManager(kTimeManager, CreateObject<TimeManager>(kAfterLoadCreatedInCode, kMemBaseObject));
        // Links a clip's reload to the states that play it.
        AnimationClip::SetClipChangedCallback(&AnimationState::OnClipChanged);
    }
    // Each test gets its own clip spanning 0 to 2, so the reload test can rewrite the keys without
    // touching another test's clip.
    void SetUp() override { clip = RangeClip(0.0f, 2.0f); }

    AnimationClip* clip = nullptr;
};

TEST_F(AnimationStateTest, WrapModesMapTimeIntoTheRange)
{
    // For the range 0 to 2, ping-pong at 2.5 is 0.5 past the end and comes back to 2 - 0.5 = 1.5,
    // while 4.5 is one whole 4 s round trip plus 0.5. A loop at -0.5 counts back from the end to
    // 1.5. The default mode passes 3.0 through unwrapped.
    struct Case
    {
        int mode;
        float time, expected;
    } cases[] = {
        {kWrapModeLoop, 2.5f, 0.5f},      {kWrapModeLoop, -0.5f, 1.5f},     {kWrapModeOnce, 3.0f, 2.0f},
        {kWrapModeHoldAtEnd, -1.0f, 0.0f}, {kWrapModePingPong, 2.5f, 1.5f}, {kWrapModePingPong, 4.5f, 0.5f},
        {kWrapModeDefault, 3.0f, 3.0f},   {kWrapModeLoop, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(WrapAnimationTime(c.time, {0.0f, 2.0f}, c.mode), c.expected) << c.mode << " @ " << c.time;
}

TEST_F(AnimationStateTest, AZeroLengthRangeHoldsItsStartInsteadOfGoingNaN)
{
    // Start and stop are both 1, so the length is 0 and a remainder or quotient taken by it would
    // be NaN. The wrapped time is compared exactly, because the start has to be returned as it is.
    AnimationClip* still = RangeClip(1.0f, 1.0f);
    for (int mode : {kWrapModeLoop, kWrapModePingPong, kWrapModeOnce})
    {
        AnimationState state;
        state.Init("Still", still, 0.0, mode, false);
        state.SetEnabled(true);
        state.SetWeightImmediate(1.0f, false);
        for (double t : {0.3, 0.9, 2.5})
        {
            state.UpdateAnimation(t, nullptr);
            EXPECT_EQ(state.GetWrappedTime(), 1.0f) << mode << " @ " << t;
        }
        EXPECT_FALSE(std::isnan(state.GetNormalizedTime()));
    }
}

TEST_F(AnimationStateTest, OnceFadesOutFromStopMinusFadeLengthByOvershootPlusDelta)
{
    AnimationState state;
    state.Init("Once", clip, 0.0, kWrapModeOnce, false);
    state.SetEnabled(true);
    state.SetWeightImmediate(1.0f, false);
    // The fade begins at 2.0 - 0.3 = 1.7, which is why the update at 1.6 leaves the weight at 1.
    state.SetFadeOutLength(0.3f);
    EXPECT_EQ(state.GetStopTime(), 2.0f);

    EXPECT_FALSE(state.UpdateAnimation(1.6, nullptr));
    EXPECT_FLOAT_EQ(state.GetWeight(), 1.0f) << "no fade before 1.7";
    // Overshoot 0.1 past 1.7 plus this update's 0.2.
    EXPECT_FALSE(state.UpdateAnimation(1.8, nullptr));
    // Overshoot and delta add up to the whole 0.3, so the weight lands at about 0 but the state
    // still counts as fading and the update returns false. Rounding decides the last digits, hence
    // the tolerance.
    EXPECT_NEAR(state.GetWeight(), 1.0f - (0.1f + 0.2f) / 0.3f, 1e-4f);
    EXPECT_TRUE(state.IsFading());
    // The next update takes it below 0: stopped, and the last sample shows 2.
    EXPECT_TRUE(state.UpdateAnimation(1.9, nullptr));
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_EQ(state.GetWeight(), 0.0f);
    // Between these two calls the stopped state reports 1.9, the time of the update that stopped
    // it; after the second it reads 0 again.
    state.PrepareLastFrameSample();
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 1.9f);
    state.RestoreAfterLastFrameSample();
    EXPECT_EQ(state.GetWrappedTime(), 0.0f);
}

TEST_F(AnimationStateTest, NoFadeOutLengthStopsInTheUpdatePastTheEnd)
{
    AnimationState state;
    state.Init("Once", clip, 0.0, kWrapModeOnce, false);
    state.SetEnabled(true);
    state.SetWeightImmediate(1.0f, false);
    // True from the update means the state stopped in it. With no fade length nothing happens at
    // 1.99, and 2.01 ends the state at once, without a further update to bring the weight down.
    EXPECT_FALSE(state.UpdateAnimation(1.99, nullptr));
    EXPECT_TRUE(state.UpdateAnimation(2.01, nullptr));
    EXPECT_FALSE(state.IsEnabled());
}

TEST_F(AnimationStateTest, FadesArriveAndKeepTheFasterSpeedTowardsOneTarget)
{
    AnimationState state;
    state.Init("Fade", clip, 0.0, kWrapModeLoop, false);
    state.SetEnabled(true);
    // The speed is 1 / 0.001 = 1000 per second, so the 0.02 s update could move the weight by 20;
    // it has to be held at the target.
    state.SetWeightTarget(1.0f, 0.001f, false);
    state.UpdateAnimation(0.02, nullptr);
    EXPECT_EQ(state.GetWeight(), 1.0f) << "a fade of 0.001 s arrives in the next update";

    state.SetWeightTarget(0.0f, 0.5f, true);  // 2 per second
    state.SetWeightTarget(0.0f, 2.0f, true);  // slower: the faster speed stays
    // The 0.25 s since the last update at 2 per second takes off 0.5. The slower fade of 0.5 per
    // second would have left 0.875.
    state.UpdateAnimation(0.27, nullptr);
    EXPECT_NEAR(state.GetWeight(), 0.5f, 1e-4f);
    // Another 0.33 s could take off 0.66, more than the 0.5 left, so the fade reaches 0 and the
    // state is disabled.
    EXPECT_TRUE(state.UpdateAnimation(0.6, nullptr));
    EXPECT_FALSE(state.IsEnabled());
}

TEST_F(AnimationStateTest, EnablingCountsTimeFromTheMomentOfEnabling)
{
    GetTimeManager().SetTime(10.0);
    AnimationState state;
    state.Init("Late", clip, 0.0, kWrapModeLoop, false);
    state.SetEnabled(true);
    state.UpdateAnimation(10.25, nullptr);
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.25f);
    // The clock is shared by the whole program, and the other tests enable their states at 0 and
    // pass times counted from there. The check above is an EXPECT, so this line runs even when it
    // fails.
    GetTimeManager().SetTime(0.0);
}

TEST_F(AnimationStateTest, NonFiniteSpeedAndWeightAreRefused)
{
    AnimationState state;
    state.Init("Guard", clip, 0.0, kWrapModeLoop, false);
    // Finite values go in first, so the checks at the end can tell a refused call, which keeps 2
    // and 0.5, from one that resets or stores something.
    state.SetSpeed(2.0f);
    state.SetWeightImmediate(0.5f, false);
    ExpectLogged("the speed must be a finite number", [&] { EXPECT_FALSE(state.SetSpeed(kNaN)); });
    ExpectLogged("must be a finite number", [&] { EXPECT_FALSE(state.SetWeightImmediate(kInf, false)); });
    ExpectLogged("must be finite numbers", [&] { EXPECT_FALSE(state.SetWeightTarget(kNaN, 0.3f, false)); });
    EXPECT_EQ(state.GetSpeed(), 2.0f);
    EXPECT_EQ(state.GetWeight(), 0.5f);
    EXPECT_FALSE(state.IsFading());
}

TEST_F(AnimationStateTest, ReverseLoopWrapsToTheEndAndReloadMovesTheStopTime)
{
    AnimationState state;
    state.Init("Back", clip, 0.0, kWrapModeLoop, false);
    state.SetEnabled(true);
    state.SetSpeed(-1.0f);
    // Half a second at speed -1 gives -0.5, which the loop wraps to 1.5.
    state.UpdateAnimation(0.5, nullptr);
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 1.5f);

    AnimationState once;
    once.Init("Once", clip, 0.0, kWrapModeOnce, false);
    const KeyframeTpl<Vector3f> longer[] = {Vec3Key(0.0f, Vector3f(0, 0, 0)), Vec3Key(3.0f, Vector3f(2, 0, 0))};
    // The state was initialised while the clip ended at 2 and is not called again before the
    // checks, so the 3 it reports has to come from the reload.
    clip->GetPositionCurves()[0].curve.SetKeys(longer, 2);
    clip->OnAfterLoad(kAfterLoadDefault);
    EXPECT_EQ(once.GetLength(), 3.0f);
    EXPECT_EQ(once.GetStopTime(), 3.0f) << "a reload must not leave the old stop time";
}
} // namespace
