#include "Runtime/ParticleSystem/ParticleSystemCurves.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "Runtime/Logging/LogAssert.h"

namespace
{
constexpr float kEndTimeTolerance = 0.0001f;

void WarnOnce(std::atomic<bool>& warned, const char* message)
{
    if (!warned.exchange(true, std::memory_order_relaxed))
        WarningString(message);
}

// The curve's own cubic for the segment that starts at key `left`, read from
// the segment cache its clamped sampling fills.
void SegmentCubic(AnimationCurve& curve, int left, float* out)
{
    const float start = curve.GetKey(left).time;
    const float end = curve.GetKey(left + 1).time;
    curve.SampleClamped(start + (end - start) * 0.5f);
    const AnimationCurve::SegmentCache& cache = curve.GetClampedCache();
    for (int i = 0; i < 4; ++i)
        out[i] = cache.coefficients[i];
}
} // namespace

bool BuildPolynomialCurve(PolynomialCurve& poly, AnimationCurve& curve, float scale)
{
    const int keys = curve.GetKeyCount();
    if (keys > 3)
        return false;
    if (keys >= 2 && (std::fabs(curve.GetKey(0).time) > kEndTimeTolerance ||
                      std::fabs(curve.GetKey(keys - 1).time - 1.0f) > kEndTimeTolerance))
        return false;
    poly = PolynomialCurve();
    if (keys == 1)
    {
        poly.segments[0][3] = poly.segments[1][3] = curve.GetKey(0).value;
    }
    else if (keys == 2)
    {
        SegmentCubic(curve, 0, poly.segments[0]);
        std::copy(poly.segments[0], poly.segments[0] + 4, poly.segments[1]);
    }
    else if (keys == 3)
    {
        SegmentCubic(curve, 0, poly.segments[0]);
        SegmentCubic(curve, 1, poly.segments[1]);
        poly.splitTime = curve.GetKey(1).time;
    }
    for (auto& segment : poly.segments)
    {
        for (float& coefficient : segment)
            coefficient *= scale;
    }
    return true;
}

MinMaxCurve::MinMaxCurve()
{
    maxCurve.AddKey(Keyframe(0.0f, 1.0f));
    maxCurve.AddKey(Keyframe(1.0f, 1.0f));
    minCurve.AddKey(Keyframe(0.0f, 0.0f));
    minCurve.AddKey(Keyframe(1.0f, 0.0f));
    BuildPolynomialCurve(polyMax, maxCurve, scalar);
    BuildPolynomialCurve(polyMin, maxCurve, scalar);
}

void MinMaxCurve::BuildCurves()
{
    const bool twoCurves = minMaxState == kMMTwoCurves || minMaxState == kMMTwoScalars;
    isOptimized = BuildPolynomialCurve(polyMax, maxCurve, scalar) &&
                  BuildPolynomialCurve(polyMin, twoCurves ? minCurve : maxCurve, scalar);
}

float MinMaxCurve::EvaluateTwoScalars(float r) const
{
    // A curve without keys has nothing to pick: its constant is 0.
    const float maxKey = maxCurve.GetKeyCount() > 0 ? maxCurve.GetKey(0).value : 0.0f;
    const float minKey = minCurve.GetKeyCount() > 0 ? minCurve.GetKey(0).value : 0.0f;
    return r * scalar * maxKey + (1.0f - r) * scalar * minKey;
}

float MinMaxCurve::EvaluateCurves(float x, float r)
{
    const float v = scalar * maxCurve.Evaluate(x);
    if (minMaxState == kMMTwoCurves)
        return r * v + (1.0f - r) * scalar * minCurve.Evaluate(x);
    return v;
}

ColorRGBAf MinMaxGradient::Evaluate(float x, float r) const
{
    switch (minMaxState)
    {
    case 1: return ColorRGBAf(maxGradient.Evaluate(x));
    case 2:
    {
        const int weight = static_cast<int>(std::lround(std::clamp(r, 0.0f, 1.0f) * 255.0f));
        auto lerp = [weight](uint8_t a, uint8_t b) {
            return static_cast<uint8_t>((a * (256 - weight) + b * weight) >> 8);
        };
        return ColorRGBAf(ColorRGBA32(lerp(minColor.r, maxColor.r), lerp(minColor.g, maxColor.g),
                                      lerp(minColor.b, maxColor.b), lerp(minColor.a, maxColor.a)));
    }
    case 3:
        return ColorRGBAf(minGradient.Evaluate(x)) * (1.0f - r) + ColorRGBAf(maxGradient.Evaluate(x)) * r;
    default: return ColorRGBAf(maxColor);
    }
}

uint16_t EncodeGradientTime(float x)
{
    const float clamped = std::isnan(x) ? 0.0f : std::clamp(x, 0.0f, 1.0f);
    return static_cast<uint16_t>(clamped * 65535.0f + 0.5f);
}

void ClampGradientKeyCounts(GradientNEW& gradient)
{
    static std::atomic<bool> warned{false};
    if (gradient.m_NumColorKeys <= GradientNEW::kMaxKeys && gradient.m_NumAlphaKeys <= GradientNEW::kMaxKeys)
        return;
    gradient.m_NumColorKeys = std::min<uint8_t>(gradient.m_NumColorKeys, GradientNEW::kMaxKeys);
    gradient.m_NumAlphaKeys = std::min<uint8_t>(gradient.m_NumAlphaKeys, GradientNEW::kMaxKeys);
    WarnOnce(warned, "A particle gradient stored more than 8 keys; only the first 8 are used.");
}

int16_t ClampMinMaxState(int16_t state)
{
    static std::atomic<bool> warned{false};
    if (state >= kMMScalar && state <= kMMTwoScalars)
        return state;
    WarnOnce(warned, "A particle curve or gradient stored an unknown mode; it is read as a constant.");
    return kMMScalar;
}
