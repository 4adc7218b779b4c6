// The curve over its three value types: evaluation with the wrap modes and
// its caches, steps, editing, the repair of keys that cannot be used, and
// the stored form.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "Runtime/Animation/AnimationCurve.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{

// Keys go through SetKeys, so they arrive sorted and without unusable ones; a test that needs keys
// left as they are pushes them through GetKeys instead. Both modes are infinity values such as
// kInfinityLoop, not the script's wrap mode numbers.
AnimationCurve MakeCurve(std::vector<Keyframe> keys, int pre = kInfinityClamp, int post = kInfinityClamp)
{
    AnimationCurve curve;
    curve.SetKeys(keys.data(), keys.size());
    curve.SetPreInfinity(pre);
    curve.SetPostInfinity(post);
    return curve;
}

// The times come back in stored order, so one comparison checks both which keys survived an edit
// and how they are sorted.
std::vector<float> Times(const AnimationCurve& curve)
{
    std::vector<float> times;
    for (const Keyframe& key : curve.GetKeys())
        times.push_back(key.time);
    return times;
}

// An invalid cache starts at +infinity. No finite time lies at or after such a start, so a lookup
// cannot mistake it for a filled one. Tests use this to see whether a call filled or dropped a
// cache.
bool IsInvalid(const AnimationCurve::SegmentCache& cache)
{
    return cache.segment == 0 && cache.start == kInf;
}

// Evaluation ----------------------------------------------------------------------------

TEST(AnimationCurve, EvaluatesSegmentsAndWrapsOutsideTheKeys)
{
    struct Case
    {
        const char* name;
        // The same mode is set before and after the keys, so one row can probe either side of
        // them.
        int mode;
        float time;
        float expected;
    } cases[] = {
        {"inside", kInfinityClamp, 0.5f, 0.5f},
        {"on the last key", kInfinityClamp, 1.0f, 1.0f},
        {"after, clamped", kInfinityClamp, 2.0f, 1.0f},
        {"before, clamped", kInfinityClamp, -3.0f, 0.0f},
        {"after, looped (2 wraps to 0)", kInfinityLoop, 2.0f, 0.0f},
        {"after, looped into the segment", kInfinityLoop, 3.25f, 0.15625f},
        {"after, ping-pong (2 maps to 0)", kInfinityPingPong, 2.0f, 0.0f},
        {"before, ping-pong mirrors", kInfinityPingPong, -0.25f, 0.15625f},
        {"after, ping-pong on the way back", kInfinityPingPong, 1.25f, 0.84375f},
        {"an unknown mode repeats", 7, 1.25f, 0.15625f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Zero slopes: the segment is the smooth step 3t^2 - 2t^3.
        AnimationCurve curve = MakeCurve({{0, 0}, {1, 1}}, c.mode, c.mode);
        // For 3.25 looped, the time wraps to 0.25 and 3 * 0.0625 - 2 * 0.015625 = 0.15625. For
        // 1.25 in ping-pong, the way back gives 1 - 0.25 = 0.75, which evaluates to 0.84375.
        EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.expected);
        EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.expected) << "the same again, from the cache";
    }
}

TEST(AnimationCurve, TimesThatJumpAboutFindTheSegmentAPlainSearchFinds)
{
    // Keys of each count at uneven times with uneven values and slopes; the
    // times visited jump about, land on keys and stay on the last one, so the
    // hint's tries, the search and each end of it all run.
    std::mt19937 random(3);
    // The generator has a fixed seed and its draws are consumed in order, so adding or moving a
    // draw changes the keys and times that follow.
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int count : {2, 3, 7, 64, 100, 129})
    {
        SCOPED_TRACE(count);
        std::vector<Keyframe> keys;
        float time = -5.0f;
        for (int i = 0; i < count; ++i)
        {
            keys.emplace_back(time, unit(random) * 4 - 2, unit(random) - 0.5f, unit(random) - 0.5f);
            // The step is at least 0.01, so the times strictly increase and no segment has zero
            // length. The 0.001 offset used further down also stays within a segment because of
            // it.
            time += 0.01f + unit(random);
        }
        AnimationCurve curve = MakeCurve(keys);
        // The quaternion curve shares the key times but has no slopes of its own, so its x follows
        // a plain smooth step between the same values. This runs the clamped lookup for a second
        // value type.
        AnimationCurveQuat rotation;
        std::vector<KeyframeTpl<Quaternionf>> rotationKeys;
        for (const Keyframe& key : keys)
            rotationKeys.emplace_back(key.time, Quaternionf(key.value, 1, -key.value, 0));
        rotation.SetKeys(rotationKeys.data(), rotationKeys.size());
        const float first = keys.front().time, last = keys.back().time;
        for (int i = 0; i < 3000; ++i)
        {
            // Three kinds of time are mixed: random ones, exact key times on multiples of 7, and
            // times just after the start of the cached segment on multiples of 11. Since i = 0
            // takes the key branch, the cache has been filled before its start is first read at i
            // = 11.
            float x = first + unit(random) * (last - first);
            if (i % 7 == 0)
                x = keys[random() % count].time;
            else if (i % 11 == 0)
                x = curve.GetEvaluationCache().start + 0.001f;
            // upper_bound finds the first key strictly later than x, so a time exactly on a key
            // belongs to the segment that starts there. With keys at 0, 1 and 2, x = 1 gives upper
            // = 2 and therefore the segment from key 1 to key 2.
            const int upper = static_cast<int>(
                std::upper_bound(keys.begin(), keys.end(), x, [](float t, const Keyframe& k) { return t < k.time; }) -
                keys.begin());
            const int lhs = std::max(upper - 1, 0);
            // At or past the last key, upper equals count. Clamping makes both ends the last key,
            // dx becomes 0, and the test on dx below avoids dividing zero by zero.
            const int rhs = std::min(upper, count - 1);
            const Keyframe& a = keys[lhs];
            const Keyframe& b = keys[rhs];
            const float dx = b.time - a.time;
            const float t = dx > 0 ? (x - a.time) / dx : 0.0f;
            // This is the cubic Hermite form over t from 0 to 1. Slopes are per second, so they
            // are multiplied by dx to fit the normalised time. At or past the last key the value
            // is simply held.
            const float expected = x >= last ? b.value
                                             : a.value * (2 * t * t * t - 3 * t * t + 1) +
                                                   dx * a.outSlope * (t * t * t - 2 * t * t + t) +
                                                   dx * b.inSlope * (t * t * t - t * t) +
                                                   b.value * (-2 * t * t * t + 3 * t * t);
            // The reference and the curve may round differently, so values are compared with a
            // tolerance, while the segment index has to match exactly.
            ASSERT_NEAR(curve.Evaluate(x), expected, 1e-3f) << x;
            // Past the end, the index in the evaluation cache is left unchecked. The clamped cache
            // is checked there as well and is expected to name the last key, count - 1.
            if (x < last)
            {
                ASSERT_EQ(curve.GetEvaluationCache().segment, lhs) << x;
            }
            ASSERT_NEAR(curve.SampleClamped(x), expected, 1e-3f) << x;
            ASSERT_EQ(curve.GetClampedCache().segment, std::min(lhs, count - 1)) << x;
            // The keys are not unit quaternions, and x is compared with plain interpolation of
            // that component. Normalising the result inside SampleClamped would break this check.
            ASSERT_NEAR(rotation.SampleClamped(x).x, x >= last ? b.value : a.value + (b.value - a.value) * (3 * t * t - 2 * t * t * t), 1e-3f)
                << x;
            ASSERT_EQ(rotation.GetClampedCache().segment, std::min(lhs, count - 1)) << x;
        }
    }
}

TEST(AnimationCurve, AdvancingTimesGiveWhatAColdCurveGives)
{
    // Playback's times step forward through every segment, past the last
    // key and (looped or mirrored) round again, with a few steps back; each
    // value of the warm curve is the one a curve with no cache gives, bit for
    // bit inside the keys, where both fill the same segment.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Keyframe> keys;
    std::vector<KeyframeTpl<Quaternionf>> rotationKeys;
    float time = -1.0f;
    // Nine keys with gaps from 0.05 to 1.05 span at most 8.4 s. The 2000 steps below reach almost
    // 21 s past the first key, so the looped and mirrored runs go round more than once.
    for (int i = 0; i < 9; ++i)
    {
        keys.emplace_back(time, unit(random) * 4 - 2, unit(random) - 0.5f, unit(random) - 0.5f);
        rotationKeys.emplace_back(time, Quaternionf(keys.back().value, 1, -keys.back().value, 0));
        time += 0.05f + unit(random);
    }
    const float first = keys.front().time, last = keys.back().time;
    for (int mode : {kInfinityClamp, kInfinityLoop, kInfinityPingPong})
    {
        SCOPED_TRACE(mode);
        // Both curves get identical keys and modes and differ in cache history alone, so any
        // difference in value comes from how a cached segment was kept, advanced or shifted.
        AnimationCurve warm = MakeCurve(keys, mode, mode);
        AnimationCurve cold = MakeCurve(keys, mode, mode);
        AnimationCurveQuat warmRotation, coldRotation;
        warmRotation.SetKeys(rotationKeys.data(), rotationKeys.size());
        coldRotation.SetKeys(rotationKeys.data(), rotationKeys.size());
        for (int i = 0; i < 2000; ++i)
        {
            // Time starts one second before the first key and grows by 0.011 per step. Whenever i
            // % 97 is 96 it falls back 40 steps, or 0.44 s: i = 96 uses the time of i = 56. The
            // cache must cope with that jump and with the return from it.
            const float x = first - 1.0f + 0.011f * static_cast<float>(i % 97 == 96 ? i - 40 : i);
            // The cold curves are invalidated before every query, so each of their values comes
            // from a fresh search instead of a segment left by the previous time.
            cold.InvalidateCache();
            coldRotation.InvalidateCache();
            const float expected = cold.Evaluate(x);
            // The last key is excluded because from there on clamping or wrapping takes over from
            // the plain segments.
            if (first <= x && x < last)
            {
                ASSERT_EQ(warm.Evaluate(x), expected) << x;
                ASSERT_EQ(warm.SampleClamped(x), cold.SampleClamped(x)) << x;
                ASSERT_EQ(warmRotation.SampleClamped(x).z, coldRotation.SampleClamped(x).z) << x;
            }
            else
            {
                // A segment cached for a later cycle has its start shifted by whole periods, which
                // rounds differently from wrapping the time itself. Evaluate therefore gets a
                // tolerance here, while SampleClamped, which does not wrap, must still match
                // exactly.
                ASSERT_NEAR(warm.Evaluate(x), expected, 1e-4f) << x;
                ASSERT_EQ(warm.SampleClamped(x), cold.SampleClamped(x)) << x;
            }
        }
    }
}

TEST(AnimationCurve, NoKeysOrOneKeyNeedNoSegment)
{
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(3.0f), 0.0f);
    EXPECT_EQ(empty.SampleClamped(3.0f), 0.0f) << "callers never sample an empty curve; it gives zero";
    // The empty range is inverted, from +infinity to -infinity. Merging it with another range by
    // minimum and maximum leaves the other one unchanged.
    EXPECT_EQ(empty.GetTimeRange(), std::make_pair(kInf, -kInf));
    for (int mode : {kInfinityPingPong, kInfinityLoop, kInfinityClamp})
    {
        // The one key sits at time 2 with value 7, and the times tried lie before, on and far
        // after it. With a span of zero there is nothing to wrap into.
        AnimationCurve single = MakeCurve({{2, 7}}, mode, mode);
        for (float time : {-100.0f, 2.0f, 2.5f, 1e6f})
            EXPECT_EQ(single.Evaluate(time), 7.0f) << mode << " at " << time;
        // A lone key is answered without filling the evaluation cache, so no segment with a
        // missing right end is ever stored for it.
        EXPECT_TRUE(IsInvalid(single.GetEvaluationCache()));
    }
}

TEST(AnimationCurve, LoopingShiftsTheCachedSegmentIntoTheCycle)
{
    AnimationCurve curve = MakeCurve({{0, 0}, {1, 1}}, kInfinityLoop, kInfinityLoop);
    // 10.25 wraps to 0.25 in the segment from 0 to 1. The cache then stores that segment moved by
    // ten periods, from 10 to 11, so later times in the same cycle can be compared with it
    // unwrapped.
    EXPECT_FLOAT_EQ(curve.Evaluate(10.25f), 0.15625f);
    EXPECT_EQ(curve.GetEvaluationCache().start, 10.0f);
    EXPECT_EQ(curve.GetEvaluationCache().end, 11.0f);
    // A key changed behind the cache's back shows whether the next time
    // computes a segment or reads the cached one.
    curve.GetKeys()[1].value = 3.0f;
    EXPECT_FLOAT_EQ(curve.Evaluate(10.5f), 0.5f) << "10.5 lies in the cached cycle";
    curve.InvalidateCache();
    // Half way through the segment the smooth step is 0.5, so the new end value 3 gives 1.5 where
    // the stale segment gave 0.5.
    EXPECT_FLOAT_EQ(curve.Evaluate(10.5f), 1.5f);
}

TEST(AnimationCurve, ConstantEndsAreCachedAndBothPathsKeepTheirOwnCache)
{
    AnimationCurve curve = MakeCurve({{0, 2}, {1, 4}});
    // Past the last key the value is constant, so the cached stretch runs from that key to
    // +infinity and serves all later times without another search.
    EXPECT_EQ(curve.Evaluate(5.0f), 4.0f);
    EXPECT_EQ(curve.GetEvaluationCache().start, 1.0f);
    EXPECT_EQ(curve.GetEvaluationCache().end, kInf);
    EXPECT_TRUE(IsInvalid(curve.GetClampedCache()));

    EXPECT_EQ(curve.SampleClamped(-5.0f), 2.0f);
    // Before the first key the cached stretch begins 1000 s below the time asked for: -5 - 1000 =
    // -1005. It ends at the first key, time 0.
    EXPECT_EQ(curve.GetClampedCache().start, -1005.0f) << "later queries down to 1000 s below hit it";
    EXPECT_EQ(curve.GetClampedCache().end, 0.0f);
    EXPECT_EQ(curve.GetEvaluationCache().start, 1.0f) << "the other cache stays warm";
    // Time 1 lies outside the clamped stretch from -1005 to 0 just cached, so this call has to
    // look up the keys again.
    EXPECT_EQ(curve.SampleClamped(1.0f), 4.0f);
}

TEST(AnimationCurve, SampleClampedIgnoresTheWrapModes)
{
    AnimationCurveVec3 curve;
    // These keys bypass SetKeys and its repair, so they have to be pushed in ascending time.
    curve.GetKeys().push_back({0, Vector3f(0, 0, 0)});
    curve.GetKeys().push_back({2, Vector3f(2, 4, 6)});
    curve.SetPostInfinity(kInfinityLoop);
    // Looping would wrap 3 to 1 in the range from 0 to 2 and give (1, 2, 3). The last key's value
    // shows that the mode was not applied.
    EXPECT_EQ(curve.SampleClamped(3.0f), Vector3f(2, 4, 6));
    EXPECT_EQ(curve.SampleClamped(1.0f), Vector3f(1, 2, 3));
    EXPECT_EQ(curve.GetTimeRange(), std::make_pair(0.0f, 2.0f));
}

TEST(AnimationCurve, CloseKeysStillGiveAFiniteCubic)
{
    // The first two keys are 0.00002 s apart, and the times tried lie at the start, the middle and
    // near the end of that short segment. The coefficients are read right after each evaluation,
    // while the cache still holds it.
    AnimationCurve curve = MakeCurve({{0, 0}, {0.00002f, 1}, {1, 1}});
    for (float time : {0.0f, 0.00001f, 0.000019f})
    {
        EXPECT_TRUE(std::isfinite(curve.Evaluate(time))) << time;
        for (const float& coefficient : curve.GetEvaluationCache().coefficients)
            EXPECT_TRUE(std::isfinite(coefficient));
    }
}

// Steps ---------------------------------------------------------------------------------

TEST(AnimationCurve, AnInfiniteSlopeHoldsTheLeftValueUpToTheRightKey)
{
    for (bool onRightKey : {false, true})
    {
        SCOPED_TRACE(onRightKey ? "in-slope of the right key" : "out-slope of the left key");
        // The arguments are time and value. With 1, 5 and 9 all different, a result shows at once
        // which key it came from.
        Keyframe left(0, 1), right(1, 5), after(2, 9);
        (onRightKey ? right.inSlope : left.outSlope) = kInf;
        for (int mode : {kInfinityClamp, kInfinityPingPong})
        {
            // Ping-pong reaches the keys through the uncached path.
            AnimationCurve curve = MakeCurve({left, right, after}, mode, mode);
            // The keys span 2 s, so ping-pong repeats every 4 s. An offset of 4 maps 4.999 back to
            // 0.999 on the forward pass, and the same expectations serve both modes.
            const float offset = mode == kInfinityPingPong ? 4.0f : 0.0f;
            EXPECT_EQ(curve.Evaluate(offset + 0.0f), 1.0f);
            EXPECT_EQ(curve.Evaluate(offset + 0.999f), 1.0f);
            EXPECT_EQ(curve.Evaluate(offset + 1.0f), 5.0f) << "at the right key the next segment applies";
            EXPECT_EQ(curve.SampleClamped(0.5f), 1.0f);
        }
    }
    // The four numbers are time, value, in-slope and out-slope. The check asks just that the left
    // value is not held; it would accept NaN too.
    AnimationCurve minus = MakeCurve({{0, 1, 0, -kInf}, {1, 5}});
    EXPECT_NE(minus.Evaluate(0.5f), 1.0f) << "-infinity is no step";
}

TEST(AnimationCurve, QuaternionsStepWholeAndVectorsPerComponent)
{
    // Each of the eight slope components alone steps all four.
    for (int component = 0; component < 8; ++component)
    {
        SCOPED_TRACE(component);
        AnimationCurveQuat rotation;
        KeyframeTpl<Quaternionf> q0(0, Quaternionf(0, 0, 0, 1)), q1(1, Quaternionf(1, 1, 1, 0));
        // Components 0 to 3 pick the out-slope of the left key and 4 to 7 the in-slope of the
        // right one; 6, for example, is inSlope.z. Indexing from x relies on x, y, z and w lying
        // next to each other in memory.
        Quaternionf& slope = component < 4 ? q0.outSlope : q1.inSlope;
        (&slope.x)[component % 4] = kInf;
        // The temporary vector is gone after this statement, so SetKeys has to copy the keys it is
        // given.
        rotation.SetKeys(std::vector{q0, q1}.data(), 2);
        EXPECT_EQ(rotation.SampleClamped(0.5f), Quaternionf(0, 0, 0, 1)) << "all four components hold";
    }
    AnimationCurveQuat smooth;
    KeyframeTpl<Quaternionf> s0(0, Quaternionf(0, 0, 0, 1)), s1(1, Quaternionf(1, 1, 1, 0));
    s0.outSlope = Quaternionf(-kInf, std::numeric_limits<float>::max(), 0, 0);
    smooth.SetKeys(std::vector{s0, s1}.data(), 2);
    // w runs from 1 to 0 with zero slopes, so it is 0.5 half way when the segment is smooth. A
    // step would have held it at 1.
    EXPECT_NE(smooth.SampleClamped(0.5f).w, 1.0f) << "minus infinity and the largest float are no steps";

    AnimationCurveVec3 position;
    KeyframeTpl<Vector3f> v0(0, Vector3f(0, 0, 0)), v1(1, Vector3f(2, 2, 2));
    // Vectors treat each component apart: y keeps the left value 0, while x and z reach the
    // midpoint 1 between 0 and 2.
    v1.inSlope.y = kInf;
    position.SetKeys(std::vector{v0, v1}.data(), 2);
    EXPECT_EQ(position.SampleClamped(0.5f), Vector3f(1, 0, 1)) << "only y holds";
}

// Editing --------------------------------------------------------------------------------

TEST(AnimationCurve, AddingASmoothedKeySmoothsItAndItsNeighbours)
{
    AnimationCurve curve = MakeCurve({{0, 0}, {2, 2}});
    EXPECT_EQ(curve.AddKeySmoothed(1, 5), 1);
    // The new key at (1, 5) rises by 5 from the left and falls by 3 to the right, so the outer
    // keys get 5 and -3. The middle one gets their mean, (5 - 3) / 2 = 1.
    const float expected[] = {5, 1, -3};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(curve.GetKey(i).inSlope, expected[i]) << i;
        EXPECT_FLOAT_EQ(curve.GetKey(i).outSlope, expected[i]) << i;
    }
    // The evaluation fills the cache first. Without it, the check after the refused key would pass
    // even if AddKey did not invalidate.
    curve.Evaluate(0.5f);
    EXPECT_EQ(curve.AddKey({1, 9}), -1) << "the time is taken";
    EXPECT_TRUE(IsInvalid(curve.GetEvaluationCache())) << "even a refused key invalidates";
    EXPECT_EQ(curve.AddKey({3, 1}), 3);
    EXPECT_EQ(curve.AddKey({-1, 1}), 0);
    EXPECT_EQ(Times(curve), std::vector<float>({-1, 0, 1, 2, 3}));
}

TEST(AnimationCurve, MovingAKeyNextToAnotherOrOntoAnEndKeepsItsTime)
{
    struct Case
    {
        const char* name;
        int index;
        float time;
        // This is the index MoveKey returns, which is the key's place after sorting. The times
        // beside it are those of the whole curve after the move.
        int expectedIndex;
        std::vector<float> times;
    } cases[] = {
        {"freely", 1, 2.5f, 2, {0, 2, 2.5f, 3}},
        {"within 0.00001 of a neighbour", 1, 2.000005f, 1, {0, 1, 2, 3}},
        {"onto the last key", 1, 3.0f, 1, {0, 1, 2, 3}},
        {"onto the first key", 2, 0.0f, 2, {0, 1, 2, 3}},
        {"past the end", 0, 7.0f, 3, {1, 2, 3, 7}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AnimationCurve curve = MakeCurve({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
        // A refused time does not refuse the move: the key stays where it was but still takes the
        // new value 42. Moving key 0 to 7 passes all the others, so it returns 3.
        EXPECT_EQ(curve.MoveKey(c.index, {c.time, 42}), c.expectedIndex);
        EXPECT_EQ(Times(curve), c.times);
        EXPECT_EQ(curve.GetKey(c.expectedIndex).value, 42.0f) << "the value moves with it";
    }
}

TEST(AnimationCurve, WrapModesReadBackInScriptNumbers)
{
    // Each pair is the mode set and the mode read back. Default, once, hold at end and the unknown
    // 77 all come back as 8, so the number that was set is not kept.
    const int expected[][2] = {{kWrapModeDefault, 8}, {kWrapModeOnce, 8}, {kWrapModeLoop, 2},
                               {kWrapModePingPong, 4}, {kWrapModeHoldAtEnd, 8}, {77, 8}};
    for (const auto& pair : expected)
    {
        AnimationCurve curve = MakeCurve({{0, 0}, {1, 1}});
        // A filled cache is needed here, so that the final check shows the setters dropping it.
        curve.Evaluate(0.5f);
        curve.SetPreWrapMode(pair[0]);
        curve.SetPostWrapMode(pair[0]);
        EXPECT_EQ(curve.GetPreWrapMode(), pair[1]) << pair[0];
        EXPECT_EQ(curve.GetPostWrapMode(), pair[1]) << pair[0];
        EXPECT_TRUE(IsInvalid(curve.GetEvaluationCache()));
    }
}

TEST(AnimationCurve, KeysInLentMemoryAreCopiedOutBeforeAnyChange)
{
    Keyframe lent[] = {{0, 0}, {2, 2}};
    AnimationCurve curve;
    // The curve now uses the array without owning it. The array has to outlive that use, and any
    // edit must first move the keys into memory the curve owns.
    curve.GetKeys().assign_external(lent, lent + 2);
    EXPECT_EQ(curve.AddKeySmoothed(1, 1), 1);
    EXPECT_TRUE(curve.GetKeys().owns_data());
    // Smoothing gives the first key a slope of 1, since the values rise by 1 per second. Had the
    // edit been made in place, that 1 would show up in the lender's array.
    EXPECT_EQ(lent[0].outSlope, 0.0f) << "the lender's keys are untouched";

    curve.GetKeys().assign_external(lent, lent + 2);
    // This removes the range from 0 up to but not including 1. Erasing in place would have moved
    // the second key, time 2, over lent[0].
    curve.RemoveKeys(0, 1);
    EXPECT_EQ(lent[0].time, 0.0f);
    EXPECT_EQ(lent[1].time, 2.0f);
    EXPECT_EQ(Times(curve), std::vector<float>({2}));
}

// Keys a curve cannot use ---------------------------------------------------------------

TEST(AnimationCurve, ANaNTimeGivesTheFirstKeyAndLeavesTheCachesAlone)
{
    for (int mode : {kInfinityPingPong, kInfinityLoop, kInfinityClamp})
    {
        SCOPED_TRACE(mode);
        AnimationCurve curve = MakeCurve({{0, 3}, {1, 1}}, mode, mode);
        // NaN fails every ordered comparison, so range checks and a search cannot place it. The
        // answer is the first key's value, and neither cache may be filled from such a time.
        EXPECT_EQ(curve.Evaluate(kNaN), 3.0f);
        EXPECT_EQ(curve.SampleClamped(kNaN), 3.0f);
        EXPECT_TRUE(IsInvalid(curve.GetEvaluationCache()));
        EXPECT_TRUE(IsInvalid(curve.GetClampedCache()));
    }
}

TEST(AnimationCurve, InfiniteTimesGiveTheEndsWithoutSpoilingTheCache)
{
    AnimationCurve curve = MakeCurve({{0, 3}, {1, 1}});
    EXPECT_EQ(curve.Evaluate(-kInf), 3.0f);
    EXPECT_EQ(curve.Evaluate(kInf), 1.0f);
    EXPECT_EQ(curve.SampleClamped(-kInf), 3.0f);
    // A stretch starting at -infinity would contain -2, but the distance from its start is
    // infinite, and infinity times a zero coefficient is NaN. The infinite queries above come
    // first to provoke this.
    EXPECT_EQ(curve.Evaluate(-2.0f), 3.0f) << "a cache from -infinity would give NaN here";
    EXPECT_EQ(curve.SampleClamped(-2.0f), 3.0f);

    AnimationCurve looped = MakeCurve({{0, 3}, {1, 1}}, kInfinityLoop, kInfinityLoop);
    // Infinity has no place within a cycle, so a looped curve falls back to the first key's value
    // and leaves its cache invalid.
    EXPECT_EQ(looped.Evaluate(kInf), 3.0f);
    EXPECT_TRUE(IsInvalid(looped.GetEvaluationCache()));
}

TEST(AnimationCurve, KeysAllAtOneTimeWrapToThatTime)
{
    for (int mode : {kInfinityPingPong, kInfinityLoop})
    {
        SCOPED_TRACE(mode);
        // The keys have a span of zero, so wrapping by the usual division would give NaN. Their
        // values are equal, so it does not matter which key answers.
        AnimationCurve curve = MakeCurve({{1, 2}, {1, 2}, {1, 2}}, mode, mode);
        for (float time : {0.0f, 1.0f, 5.5f})
            EXPECT_EQ(curve.Evaluate(time), 2.0f) << time;
    }
}

TEST(AnimationCurve, SettingKeysDropsWhatCannotBeUsedAndSortsTheRest)
{
    AnimationCurve curve;
    // Four keys go: those with a NaN or infinite time, the one with a NaN value and the one with a
    // NaN slope. The times left are 3, 1, 2 and 1, which sort to 1, 1, 2, 3.
    const std::vector<Keyframe> keys = {{3, 3}, {kNaN, 1}, {1, 1}, {kInf, 1}, {2, kNaN},
                                        {0, 0, kNaN, 0}, {2, 2, kInf, -kInf}, {1, 7}};
    const CurveKeyRepair repair = curve.SetKeys(keys.data(), keys.size());
    EXPECT_EQ(repair.droppedKeys, 4);
    EXPECT_TRUE(repair.sorted);
    EXPECT_EQ(Times(curve), std::vector<float>({1, 1, 2, 3})) << "infinite slopes are steps, and stay";
    EXPECT_EQ(curve.GetKey(0).value, 1.0f) << "equal times keep their order";
    EXPECT_EQ(curve.GetKey(1).value, 7.0f);

    // Repairing a second time finds nothing to do, so repair can be repeated without losing or
    // reordering keys.
    const CurveKeyRepair clean = curve.RepairKeys();
    EXPECT_EQ(clean.droppedKeys, 0);
    EXPECT_FALSE(clean.sorted);
}

TEST(AnimationCurve, EditsRefuseKeysThatCannotBeUsedAndNeverLoseOne)
{
    AnimationCurve curve = MakeCurve({{0, 0}, {1, 1}});
    // The keys at 0.5 would fit between the two existing ones, so it is their value or slope that
    // gets them refused. MoveKey has to leave key 0 in place when it refuses.
    for (const Keyframe& bad : {Keyframe(kNaN, 1), Keyframe(kInf, 1), Keyframe(-kInf, 1), Keyframe(0.5f, kNaN),
                                Keyframe(0.5f, 1, 0, kNaN)})
    {
        EXPECT_EQ(curve.AddKey(bad), -1);
        EXPECT_EQ(curve.MoveKey(0, bad), -1);
        EXPECT_EQ(Times(curve), std::vector<float>({0, 1}));
    }
    EXPECT_EQ(curve.MoveKey(2, {0.5f, 0}), -1) << "no such key";

    // Equal times can come from SetKeys; moving onto one puts the key back.
    AnimationCurve twins = MakeCurve({{0, 0}, {1, 1}, {1, 2}, {2, 3}});
    // 1.000001 is within 0.00001 of the twin at time 1, and the key's own old time is taken by
    // that twin as well. No place is left, so the move fails and the old key, value included, is
    // restored.
    EXPECT_EQ(twins.MoveKey(1, {1.000001f, 9}), -1);
    EXPECT_EQ(Times(twins), std::vector<float>({0, 1, 1, 2}));
    EXPECT_EQ(twins.GetKey(1).value, 1.0f) << "the original key, where it was";
}

// Stored form ------------------------------------------------------------------------------

TEST(AnimationCurve, QuaternionCurvesStoreThirteenFloatsPerKey)
{
    AnimationCurveQuat curve;
    // The arguments are time, value, in-slope and out-slope. Counting up from 1 makes each stored
    // float show its position.
    curve.GetKeys().push_back({0.5f, Quaternionf(1, 2, 3, 4), Quaternionf(5, 6, 7, 8), Quaternionf(9, 10, 11, 12)});
    curve.SetPostInfinity(kInfinityLoop);
    const std::vector<uint8_t> bytes = WriteField(curve);
    // The size is a 4-byte key count, 13 floats of 4 bytes for the one key, and two 4-byte
    // infinity modes: 64 bytes in all.
    ASSERT_EQ(bytes.size(), 4 + 13 * 4 + 4 + 4u);
    float stored[13];
    // The copy skips the key count. Index 0 is then the time, 1 to 4 the value, 5 to 8 the
    // in-slope and 9 to 12 the out-slope.
    std::memcpy(stored, bytes.data() + 4, sizeof(stored));
    EXPECT_EQ(stored[0], 0.5f);
    EXPECT_EQ(stored[4], 4.0f);
    EXPECT_EQ(stored[12], 12.0f);
    // The two modes are the last eight bytes. Checking one byte of each relies on little-endian
    // order, where the lowest byte comes first.
    EXPECT_EQ(bytes[bytes.size() - 8], 2) << "pre: clamp";
    EXPECT_EQ(bytes[bytes.size() - 4], 1) << "post: loop";

    AnimationCurveQuat back;
    // The target already has a key, so the count of 1 after reading shows that stored keys replace
    // the old ones and are not appended.
    back.GetKeys().push_back({0, Quaternionf::identity});
    back.SampleClamped(0.0f);
    EXPECT_EQ(ReadField(bytes, back, 0, 16), bytes.size());
    ASSERT_EQ(back.GetKeyCount(), 1);
    EXPECT_EQ(back.GetKey(0).outSlope, Quaternionf(9, 10, 11, 12));
    EXPECT_EQ(back.GetPostInfinity(), kInfinityLoop);
    EXPECT_TRUE(back.GetClampedCache().start == kInf) << "reading invalidates";
}

TEST(AnimationCurve, TypeTreesNameTheValueTypeAndMarkQuaternionsAsVectors)
{
    AnimationCurveQuat rotation;
    TypeTree root;
    TypeTreeTransfer transfer(root, 0, nullptr, 0);
    transfer.Transfer(rotation, "curve");
    // Nodes that contain the array have size -1, as their length depends on the number of keys.
    // One key is 4 + 3 * 16 = 52 bytes, and the quaternions and their components carry 0x200001
    // where time carries 0x1.
    EXPECT_EQ(DumpTypeTree(root, false),
              "curve (AnimationCurve) size -1 flags 0x0 version 2\n"
              "  m_Curve (vector) size -1 flags 0x1\n"
              "    Array (Array) size -1 flags 0x1 array\n"
              "      size (SInt32) size 4 flags 0x1\n"
              "      data (Keyframe) size 52 flags 0x1\n"
              "        time (float) size 4 flags 0x1\n"
              "        value (Quaternionf) size 16 flags 0x200001\n"
              "          x (float) size 4 flags 0x200001\n"
              "          y (float) size 4 flags 0x200001\n"
              "          z (float) size 4 flags 0x200001\n"
              "          w (float) size 4 flags 0x200001\n"
              "        inSlope (Quaternionf) size 16 flags 0x200001\n"
              "          x (float) size 4 flags 0x200001\n"
              "          y (float) size 4 flags 0x200001\n"
              "          z (float) size 4 flags 0x200001\n"
              "          w (float) size 4 flags 0x200001\n"
              "        outSlope (Quaternionf) size 16 flags 0x200001\n"
              "          x (float) size 4 flags 0x200001\n"
              "          y (float) size 4 flags 0x200001\n"
              "          z (float) size 4 flags 0x200001\n"
              "          w (float) size 4 flags 0x200001\n"
              "  m_PreInfinity (int) size 4 flags 0x1\n"
              "  m_PostInfinity (int) size 4 flags 0x1\n");

    AnimationCurveVec3 position;
    TypeTree vectorRoot;
    TypeTreeTransfer vectorTransfer(vectorRoot, 0, nullptr, 0);
    vectorTransfer.Transfer(position, "curve");
    // A vector key holds 1 + 3 * 3 = 10 floats, hence 40 bytes.
    EXPECT_EQ(FindTypeTreeChild(vectorRoot, "m_Curve.Array.data")->m_ByteSize, 40);
    EXPECT_EQ(FindTypeTreeChild(vectorRoot, "m_Curve.Array.data.inSlope")->m_Type, "Vector3f");
}
} // namespace
