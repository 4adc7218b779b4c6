// The values particle settings are made of: the fast polynomial form must
// give the curve's own values, the four modes pick what they say, and stored
// values out of range come back within bounds.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
AnimationCurve MakeCurve(std::initializer_list<Keyframe> keys)
{
    AnimationCurve curve;
    for (const Keyframe& key : keys)
        curve.AddKey(key);
    return curve;
}

// Builds a value in single-curve mode. BuildCurves has to come last, because isOptimized and
// polyMax, which the tests read, are derived from the mode and keys present at that call.
MinMaxCurve CurveValue(std::initializer_list<Keyframe> keys, float scalar = 1.0f)
{
    MinMaxCurve value;
    value.minMaxState = kMMCurve;
    value.scalar = scalar;
    value.maxCurve = MakeCurve(keys);
    value.BuildCurves();
    return value;
}
} // namespace

TEST(MinMaxCurveTest, OptimizedCurvesMatchTheCurveTheyCameFrom)
{
    struct Case
    {
        const char* name;
        std::initializer_list<Keyframe> keys;
        bool optimized;
        // Compared only when optimized is true, so the 0 in the other rows is never read.
        float split;
    };
    // The rows sit on both sides of the condition for the polynomial form. A lone key counts
    // wherever it lies, two or three keys count here with the last at time 1, while a last key at
    // 0.9 or a fourth key leaves the value on the ordinary curve. A split of 1 means that one
    // cubic covers the whole 0 to 1 range.
    const Case cases[] = {
        {"one key", {Keyframe(0.3f, 2.0f)}, true, 1.0f},
        {"two keys", {Keyframe(0, 0, 0, 3), Keyframe(1, 1, -1, 0)}, true, 1.0f},
        {"three keys split at the middle", {Keyframe(0, 0, 1, 1), Keyframe(0.5f, 2, 0, 0), Keyframe(1, -1, 2, 2)},
         true, 0.5f},
        {"last key at 0.9", {Keyframe(0, 0), Keyframe(0.9f, 1)}, false, 0.0f},
        {"four keys", {Keyframe(0, 0), Keyframe(0.3f, 1), Keyframe(0.6f, 0), Keyframe(1, 1)}, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        // A scalar other than 1 shows whether the scale is applied exactly once. For the single
        // key of value 2 the result must be 2.5 * 2 = 5 at any x.
        MinMaxCurve value = CurveValue(c.keys, 2.5f);
        EXPECT_EQ(value.isOptimized, c.optimized) << c.name;
        if (c.optimized)
            EXPECT_EQ(value.polyMax.splitTime, c.split) << c.name;
        AnimationCurve reference = MakeCurve(c.keys);
        // 0.5 falls exactly on the split of the three-key case, where both pieces meet. Times
        // above 1 behave differently and have their own test.
        for (float x : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.99f})
        {
            EXPECT_NEAR(value.Evaluate(x, 0.3f), 2.5f * reference.Evaluate(x), 1e-4f) << c.name << " at " << x;
            // A single curve does not depend on the random factor.
            EXPECT_EQ(value.Evaluate(x, 0.3f), value.Evaluate(x, 0.9f)) << c.name;
        }
    }
}

TEST(MinMaxCurveTest, BeyondOneTheSecondPieceRunsOn)
{
    // Two keys: the second piece is a copy, so 1.2 reads as 0.2.
    MinMaxCurve twoKeys = CurveValue({Keyframe(0, 0, 0, 3), Keyframe(1, 1, -1, 0)});
    // The split of this curve is at 1, and a piece is evaluated at the time since its start: 1.2 -
    // 1 = 0.2.
    EXPECT_NEAR(twoKeys.Evaluate(1.2f, 0), twoKeys.Evaluate(0.2f, 0), 1e-5f);
    // Three keys: the last cubic continues past its end.
    MinMaxCurve threeKeys = CurveValue({Keyframe(0, 0, 1, 1), Keyframe(0.5f, 2, 0, 0), Keyframe(1, -1, 2, 2)});
    const float* s = threeKeys.polyMax.segments[1];
    // The second piece starts at the middle key, so time 1.2 is 1.2 - 0.5 = 0.7 in its own time,
    // past the 0.5 it was fitted for. The coefficients in s run from the cubic term down to the
    // constant.
    const float u = 0.7f;
    EXPECT_NEAR(threeKeys.Evaluate(1.2f, 0), ((s[0] * u + s[1]) * u + s[2]) * u + s[3], 1e-5f);
    // Not optimized: the curve's clamp wrap mode holds its last value.
    MinMaxCurve unoptimized = CurveValue({Keyframe(0, 0), Keyframe(0.9f, 1)});
    EXPECT_NEAR(unoptimized.Evaluate(1.5f, 0), 1.0f, 1e-6f);
}

TEST(MinMaxCurveTest, ModesPickTheirValues)
{
    MinMaxCurve value;
    value.scalar = 3.0f;
    value.maxCurve = MakeCurve({Keyframe(0, 2), Keyframe(1, 5)});
    value.minCurve = MakeCurve({Keyframe(0, 1), Keyframe(1, 1)});
    value.BuildCurves();
    struct Case
    {
        int16_t state;
        float x, r, expected;
    };
    // The scalar multiplies the curves too. At x = 1 they give 5 * 3 = 15 and 1 * 3 = 3, so r =
    // 0.5 yields 7.5 + 1.5 = 9. With two scalars x is ignored and the bounds are the first keys
    // times the scalar, 1 * 3 and 2 * 3, which is the 3 + 3r below.
    const Case cases[] = {
        {kMMScalar, 0.5f, 0.7f, 3.0f},
        {kMMTwoScalars, 0.9f, 0.0f, 3.0f},      // 3 + 3r
        {kMMTwoScalars, 0.9f, 0.5f, 4.5f},
        {kMMTwoCurves, 1.0f, 0.5f, 0.5f * 15 + 0.5f * 3},
        {kMMCurve, 1.0f, 0.1f, 15.0f},
    };
    for (const Case& c : cases)
    {
        value.minMaxState = c.state;
        // Rebuilt after the mode changes, so that nothing derived for the previous row is left in
        // use.
        value.BuildCurves();
        EXPECT_NEAR(value.Evaluate(c.x, c.r), c.expected, 1e-4f) << "state " << c.state << " r " << c.r;
    }
}

TEST(MinMaxCurveTest, ReadingRepairsHostileValues)
{
    MinMaxCurve stored = CurveValue({Keyframe(0, 0), Keyframe(1, 4)});
    // 9 is not one of the modes; the read has to fall back to the plain scalar instead of keeping
    // it.
    stored.minMaxState = 9;
    std::vector<uint8_t> bytes = WriteField(stored);
    MinMaxCurve read;
    LogRecorder log;
    ReadField(bytes, read);
    EXPECT_EQ(read.minMaxState, kMMScalar);
    EXPECT_TRUE(read.isOptimized) << "polynomials are rebuilt after every read";
    EXPECT_EQ(read.maxCurve.GetKeyCount(), 2);

    // A key of NaN value is dropped by the repair, not evaluated.
    MinMaxCurve nan = CurveValue({Keyframe(0, 0), Keyframe(1, 1)});
    // Written straight into the key after CurveValue has built its polynomials, so the bad value
    // sits in the curve that is stored.
    nan.maxCurve.GetKeys()[1].value = std::nanf("");
    bytes = WriteField(nan);
    // The same object is read into again. It held two keys before, so the count of 1 also shows
    // that old keys do not survive a read.
    ReadField(bytes, read);
    EXPECT_EQ(read.maxCurve.GetKeyCount(), 1);
    // The stored mode is the single curve, so this goes through the repaired key and does not
    // merely return the scalar.
    EXPECT_FALSE(std::isnan(read.Evaluate(0.5f, 0.5f)));
}

TEST(MinMaxGradientTest, ModesAndKeyTimes)
{
    // 0.5 * 65535 is 32767.5, which rounds up. The next line expects a time past the end to be
    // clamped to 1 before it is encoded.
    EXPECT_EQ(EncodeGradientTime(0.5f), 32768);
    EXPECT_EQ(EncodeGradientTime(2.0f), 65535);
    EXPECT_EQ(65535 / 65535.0f, 1.0f);

    MinMaxGradient value;
    value.minColor = ColorRGBA32(0, 0, 0, 0);
    value.maxColor = ColorRGBA32(200, 100, 50, 255);
    value.minMaxState = 2;
    EXPECT_EQ(ColorRGBA32(value.Evaluate(0, 0)), ColorRGBA32(0, 0, 0, 0));
    // Mode 2 blends the two colours by the random factor: 0.9999 * 200 = 199.98. The tolerance of
    // 1 allows for either way of rounding to a byte.
    const ColorRGBA32 high = ColorRGBA32(value.Evaluate(0, 0.9999f));
    EXPECT_NEAR(high.r, 200, 1);
    EXPECT_NEAR(high.a, 255, 1);

    // One red colour key and no alpha keys: opaque red everywhere.
    value.minMaxState = 1;
    // The colour key's own alpha of 0 must not show, since alpha comes from the alpha keys and is
    // full when there are none.
    value.maxGradient.key[0] = ColorRGBA32(255, 0, 0, 0);
    value.maxGradient.m_NumColorKeys = 1;
    value.maxGradient.m_NumAlphaKeys = 0;
    for (float x : {0.0f, 0.4f, 1.0f})
        EXPECT_EQ(ColorRGBA32(value.Evaluate(x, 0.5f)), ColorRGBA32(255, 0, 0, 255));

    // Random between two gradients blends channel by channel.
    value.minMaxState = 3;
    // Both keys get the same blue, so the time does not matter between them. The factor 0.25
    // weighs the max gradient: red 0.25 * 1, blue 0.75 * 1.
    value.minGradient.key[0] = value.minGradient.key[1] = ColorRGBA32(0, 0, 255, 255);
    const ColorRGBAf mixed = value.Evaluate(0.5f, 0.25f);
    EXPECT_NEAR(mixed.r, 0.25f, 1e-3f);
    EXPECT_NEAR(mixed.b, 0.75f, 1e-3f);
}

TEST(MinMaxGradientTest, StoredKeyCountsAndModesAreClamped)
{
    MinMaxGradient stored;
    // Both counts exceed the eight keys a gradient can hold. Left as stored, they would send the
    // evaluation past the end of the key arrays.
    stored.maxGradient.m_NumColorKeys = 200;
    stored.minGradient.m_NumAlphaKeys = 9;
    stored.minMaxState = -4;
    std::vector<uint8_t> bytes = WriteField(stored);
    MinMaxGradient read;
    ReadField(bytes, read);
    EXPECT_EQ(read.maxGradient.m_NumColorKeys, 8);
    EXPECT_EQ(read.minGradient.m_NumAlphaKeys, 8);
    EXPECT_EQ(read.minMaxState, 0);
    // No result is compared; the calls just have to work with the repaired counts at both ends and
    // in the middle.
    for (float x : {0.0f, 0.5f, 1.0f})
        read.maxGradient.Evaluate(x);
}

TEST(MinMaxGradientTest, TypeDescriptionNamesTheTypes)
{
    MinMaxGradient value;
    TypeTree tree;
    // The same Transfer that stores a value here records field names and types in the tree. Those
    // names are what the dump is searched for, and they need not match the C++ ones.
    TypeTreeTransfer transfer(tree, 0, nullptr, 0);
    transfer.Transfer(value, "value");
    const std::string dump = DumpTypeTree(tree, false);
    EXPECT_NE(dump.find("maxGradient (GradientNEW)"), std::string::npos) << dump;
    EXPECT_NE(dump.find("ctime0 (UInt16)"), std::string::npos) << dump;
    EXPECT_NE(dump.find("minMaxState (SInt16)"), std::string::npos) << dump;
}
