/*
 * Evaluates colour and alpha as two independent piecewise-linear curves over the shared key array,
 * each with its own times and count. Evaluate finds a span for each curve and blends its two keys.
 * From the last key's time on, that key's value holds; a curve without keys stays at 255.
 */
#include "math/Gradient.h"

#include <algorithm>
#include <cmath>

GradientNEW::GradientNEW()
{
    for (int i = 0; i < kMaxKeys; ++i)
    {
        key[i] = ColorRGBA32(0, 0, 0, 0);
        ctime[i] = 0;
        atime[i] = 0;
    }
    key[0] = ColorRGBA32(255, 255, 255, 255);
    key[1] = ColorRGBA32(255, 255, 255, 255);
    ctime[1] = 65535;
    atime[1] = 65535;
    m_NumColorKeys = 2;
    m_NumAlphaKeys = 2;
}

namespace
{
constexpr float kGradientTimeScale = 1.0f / 65535.0f;

// Finds the span around key time `encoded`: the first key later than it and
// the one before (the same key when it is the first), with the blend factor
// between them. False when no key is later.
bool FindGradientSpan(const uint16_t* times, int count, uint32_t encoded, float t, int& previous, int& next,
                      float& factor)
{
    for (int i = 0; i < count; ++i)
    {
        // Strictly later, so a key exactly at the requested time becomes the previous one, and the
        // last key's own time finds no span.
        if (times[i] > encoded)
        {
            // Before the first key both indices are 0, so the blend gives that key's value
            // whatever the factor.
            previous = i == 0 ? 0 : i - 1;
            next = i;
            const float t0 = times[previous] * kGradientTimeScale;
            const float t1 = times[next] * kGradientTimeScale;
            // The lower limit prevents division by zero when both ends are the same key. It also
            // applies to keys up to 6 steps apart, as one step is about 0.000015.
            factor = std::clamp(t - t0, 0.0f, 1.0f) / std::max(t1 - t0, 0.0001f);
            return true;
        }
    }
    return false;
}

float BlendGradientChannel(uint8_t from, uint8_t to, float factor)
{
    return (1.0f - factor) * from + factor * to;
}

uint8_t GradientChannelToByte(float value)
{
    // Clamping comes before the rounding half, so the largest sum is 255.5, which still truncates
    // to 255.
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}
} // namespace

ColorRGBA32 GradientNEW::Evaluate(float t) const
{
    t = std::clamp(t, 0.0f, 1.0f);
    // The rounded time only selects the span; the blend factor uses the unrounded t. For example,
    // 0.5 becomes 32768.
    const uint32_t encoded = static_cast<uint32_t>(std::floor(t * 65535.0f + 0.5f));

    // Counts come from data files; never read past the arrays.
    const int colorCount = std::min<int>(m_NumColorKeys, kMaxKeys);
    const int alphaCount = std::min<int>(m_NumAlphaKeys, kMaxKeys);

    ColorRGBA32 result(255, 255, 255, 255);
    // Set only when FindGradientSpan returns true, so they are read in that branch alone. The
    // alpha lookup reuses them.
    int previous, next;
    float factor;

    if (FindGradientSpan(ctime, colorCount, encoded, t, previous, next, factor))
    {
        const ColorRGBA32& c0 = key[previous];
        const ColorRGBA32& c1 = key[next];
        result.r = GradientChannelToByte(BlendGradientChannel(c0.r, c1.r, factor));
        result.g = GradientChannelToByte(BlendGradientChannel(c0.g, c1.g, factor));
        result.b = GradientChannelToByte(BlendGradientChannel(c0.b, c1.b, factor));
    }
    else if (colorCount > 0)
    {
        result.r = key[colorCount - 1].r;
        result.g = key[colorCount - 1].g;
        result.b = key[colorCount - 1].b;
    }

    if (FindGradientSpan(atime, alphaCount, encoded, t, previous, next, factor))
        result.a = GradientChannelToByte(BlendGradientChannel(key[previous].a, key[next].a, factor));
    else if (alphaCount > 0)
        result.a = key[alphaCount - 1].a;

    return result;
}
