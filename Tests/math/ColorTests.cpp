/*
 * Compares colour conversion, gradient evaluation, rectangle clipping and the linear-to-gamma
 * curve with values worked out by hand. Gradients come from MakeGradient, which packs separate
 * colour and alpha key lists into the one key array of a GradientNEW, and Evaluate is then read
 * back at chosen times. The table-driven tests name each row through SCOPED_TRACE, so a failure
 * tells which case broke. The tests share only constant colours, so they do not depend on the
 * order they run in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "math/Color.h"
#include "math/ColorSpace.h"
#include "math/Gradient.h"
#include "math/Rect.h"

namespace
{
// One key as the tests write it. The time runs from 0 to 65535 for t from 0 to 1, so 32768 is the
// step just past the middle.
struct GradientKey
{
    ColorRGBA32 color;
    uint16_t time;
};

// Colour keys set r, g, b of the shared key colours, alpha keys set a.
GradientNEW MakeGradient(std::initializer_list<GradientKey> colorKeys, std::initializer_list<GradientKey> alphaKeys)
{
    GradientNEW g;
    // A default gradient starts with opaque white keys. Without this wipe, slots that the lists do
    // not fill would keep that white, and the case with no keys could pass on leftovers.
    for (int i = 0; i < GradientNEW::kMaxKeys; ++i)
        g.key[i] = ColorRGBA32(0, 0, 0, 0);
    int i = 0;
    for (const GradientKey& k : colorKeys)
    {
        // Only r, g and b are written here, because the alpha key in the same slot belongs to
        // another list and may have another time. Neither list may be longer than kMaxKeys.
        g.key[i].r = k.color.r;
        g.key[i].g = k.color.g;
        g.key[i].b = k.color.b;
        g.ctime[i++] = k.time;
    }
    // The default counts are two of each kind, so they must be replaced even when a list is empty.
    g.m_NumColorKeys = static_cast<uint8_t>(colorKeys.size());
    // Alpha keys fill the same slots from 0 again, independent of how many colour keys there were.
    i = 0;
    for (const GradientKey& k : alphaKeys)
    {
        g.key[i].a = k.color.a;
        g.atime[i++] = k.time;
    }
    g.m_NumAlphaKeys = static_cast<uint8_t>(alphaKeys.size());
    return g;
}

// As an alpha key only the last component of these counts: kWhite then means opaque and
// kTransparent means alpha 0.
const ColorRGBA32 kWhite(255, 255, 255, 255);
const ColorRGBA32 kBlack(0, 0, 0, 255);
const ColorRGBA32 kRed(255, 0, 0, 255);
const ColorRGBA32 kGreen(0, 255, 0, 255);
const ColorRGBA32 kBlue(0, 0, 255, 255);
const ColorRGBA32 kTransparent(0, 0, 0, 0);
} // namespace

TEST(ColorTest, ByteAndFloatConversions)
{
    // 51 / 255 is 0.2, so the scale is 255 and not 256.
    const ColorRGBAf f(ColorRGBA32(255, 0, 51, 128));
    EXPECT_FLOAT_EQ(f.r, 1.0f);
    EXPECT_FLOAT_EQ(f.g, 0.0f);
    EXPECT_FLOAT_EQ(f.b, 0.2f);
    EXPECT_FLOAT_EQ(f.a, 128.0f / 255.0f);

    EXPECT_EQ(ColorRGBA32(f), ColorRGBA32(255, 0, 51, 128));
    // Rounded to nearest, clamped, NaN to 0.
    EXPECT_EQ(ColorRGBA32(ColorRGBAf(0.5f, 1.2f, -0.1f, std::nanf(""))), ColorRGBA32(128, 255, 0, 0));
}

TEST(GradientTest, DefaultIsOpaqueWhiteWithTwoKeysOfEachKind)
{
    const GradientNEW g;
    EXPECT_EQ(g.m_NumColorKeys, 2);
    EXPECT_EQ(g.m_NumAlphaKeys, 2);
    EXPECT_EQ(g.ctime[1], 65535);
    EXPECT_EQ(g.atime[1], 65535);
    // Slots after the two default keys are zero, not white.
    EXPECT_EQ(g.key[2], ColorRGBA32(0, 0, 0, 0));
    for (float t : {0.0f, 0.3f, 1.0f})
        EXPECT_EQ(g.Evaluate(t), kWhite) << "t = " << t;
}

TEST(GradientTest, Evaluate)
{
    const GradientNEW whiteToBlack = MakeGradient({{kWhite, 0}, {kBlack, 65535}}, {{kWhite, 0}, {kWhite, 65535}});
    const GradientNEW redGreenBlue =
        MakeGradient({{kRed, 0}, {kGreen, 32768}, {kBlue, 65535}}, {{kWhite, 0}, {kWhite, 65535}});
    const GradientNEW fadeIn = MakeGradient({{kWhite, 0}, {kWhite, 65535}}, {{kTransparent, 0}, {kWhite, 65535}});
    const GradientNEW stepAtHalf =
        MakeGradient({{kWhite, 0}, {kBlack, 32768}, {kRed, 65535}}, {{kWhite, 0}, {kWhite, 65535}});
    const GradientNEW noKeys = MakeGradient({}, {});
    const GradientNEW oneRedKey = MakeGradient({{kRed, 32768}}, {});

    struct Case
    {
        const char* name;
        // A reference, so the gradients must be declared before the table and outlive it.
        const GradientNEW& gradient;
        float t;
        ColorRGBA32 expected;
    };
    // Two rows traced: at 0.25 white to black gives 255 * 0.75 = 191.25, so 191. At 0.6 the time
    // is 39321, which lies (39321 - 32768) / 32767 = 0.2 into the green to blue span, giving green
    // 204 and blue 51.
    const Case cases[] = {
        // 127.5 rounds up.
        {"white to black at 0.5 is mid grey", whiteToBlack, 0.5f, ColorRGBA32(128, 128, 128, 255)},
        {"white to black at 0.25", whiteToBlack, 0.25f, ColorRGBA32(191, 191, 191, 255)},
        {"white to black at 2 clamps to black", whiteToBlack, 2.0f, kBlack},
        {"white to black at -1 clamps to white", whiteToBlack, -1.0f, kWhite},
        {"second span of three keys", redGreenBlue, 0.6f, ColorRGBA32(0, 204, 51, 255)},
        {"exactly on a middle key", stepAtHalf, 0.5f, kBlack},
        {"alpha blends on its own keys", fadeIn, 0.25f, ColorRGBA32(255, 255, 255, 64)},
        {"no keys: opaque white", noKeys, 0.4f, kWhite},
        {"one key, before it", oneRedKey, 0.2f, kRed},
        {"one key, after it", oneRedKey, 0.9f, kRed},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ColorRGBA32 result = c.gradient.Evaluate(c.t);
        // Channels are compared one by one so that a failure names the channel that is off.
        EXPECT_EQ(result.r, c.expected.r);
        EXPECT_EQ(result.g, c.expected.g);
        EXPECT_EQ(result.b, c.expected.b);
        EXPECT_EQ(result.a, c.expected.a);
    }
}

TEST(RectTest, IntersectionClipsAndNeverGoesNegative)
{
    struct Case
    {
        const char* name;
        Rectf a;
        Rectf b;
        Rectf expected;
    };
    // Each result runs from the larger low edge to the smaller high edge. Disjoint on x gives 20
    // to 10, a width of -10 that must become 0, while x stays 20 and the height keeps its own
    // overlap of 5.
    const Case cases[] = {
        {"overlap", Rectf(0, 0, 10, 10), Rectf(5, 6, 10, 10), Rectf(5, 6, 5, 4)},
        {"contained", Rectf(0, 0, 10, 10), Rectf(2, 3, 4, 5), Rectf(2, 3, 4, 5)},
        {"disjoint on x", Rectf(0, 0, 10, 10), Rectf(20, 0, 5, 5), Rectf(20, 0, 0, 5)},
        {"disjoint on y", Rectf(0, 0, 10, 10), Rectf(0, -20, 5, 5), Rectf(0, 0, 5, 0)},
        {"touching edges", Rectf(0, 0, 10, 10), Rectf(10, 0, 5, 10), Rectf(10, 0, 0, 10)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RectIntersection(c.a, c.b), c.expected);
    }
}

TEST(ColorSpaceTest, LinearToGammaSpaceByRange)
{
    // The rows cover four ranges: 0 for negatives, a straight line up to 0.0031308, the scaled and
    // offset power up to 1, and above 1 the bare power without scale or offset.
    const struct
    {
        float linear;
        float gamma;
    } cases[] = {
        {-0.5f, 0.0f},
        {0.0f, 0.0f},
        {0.002f, 0.002f * 12.92f},
        {0.0031308f, 0.0031308f * 12.92f},
        // The exponent is 0.41666, so 0.5 lands just above the exact 1 / 2.4 curve.
        {0.5f, 1.055f * std::pow(0.5f, 0.41666f) - 0.055f},
        {1.0f, 1.0f},
        {4.0f, std::pow(4.0f, 0.41666f)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.linear);
        EXPECT_NEAR(LinearToGammaSpace(c.linear), c.gamma, 1e-6f);
    }
    // Below 1 a smaller exponent gives a larger power. The gap here is about 3.7e-6, wider than
    // the 1e-6 tolerance above, so switching to the exact exponent would be noticed.
    EXPECT_GT(LinearToGammaSpace(0.5f), 1.055f * std::pow(0.5f, 1.0f / 2.4f) - 0.055f);
}
