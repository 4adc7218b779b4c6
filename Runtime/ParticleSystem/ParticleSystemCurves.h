#pragma once
// The values a particle system's settings are made of: a number that is a
// constant, a curve over normalized time, or a random pick between two of
// either (MinMaxCurve), and the same for colours over GradientNEW
// (MinMaxGradient). Curves of up to three keys spanning 0 to 1 are kept
// also as a two-piece cubic (PolynomialCurve), rebuilt after every read and
// every scalar change, so thousands of particles cost a few multiplications.
//
// Evaluating a curve that is not optimized writes the curve's segment cache:
// each value is evaluated by one thread at a time (its own system's job).

#include <cstdint>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "math/Color.h"
#include "math/Gradient.h"

struct PolynomialCurve
{
    // a·u³ + b·u² + c·u + d per piece.
    float segments[2][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
    float splitTime = 1.0f;

    // u = x up to splitTime, x − splitTime beyond it. Always inlined, as
    // MinMaxCurve::Evaluate is, into the loops that ask it per particle.
    [[gnu::always_inline]] float Evaluate(float x) const
    {
        const int piece = x <= splitTime ? 0 : 1;
        const float u = piece == 0 ? x : x - splitTime;
        const float* s = segments[piece];
        return ((s[0] * u + s[1]) * u + s[2]) * u + s[3];
    }
};

// False (poly untouched beyond a reset) for more than three keys, or for two
// or three keys that do not start within 0.0001 of 0 and end within 0.0001
// of 1. The pieces are the curve's own segment cubics, times scale.
bool BuildPolynomialCurve(PolynomialCurve& poly, AnimationCurve& curve, float scale);

enum MinMaxState : int16_t
{
    kMMScalar = 0,
    kMMCurve = 1,
    kMMTwoCurves = 2,
    kMMTwoScalars = 3,
};

struct MinMaxCurve
{
    PolynomialCurve polyMax;
    PolynomialCurve polyMin;
    float scalar = 1.0f;
    int16_t minMaxState = kMMScalar;
    bool isOptimized = false;
    AnimationCurve maxCurve;
    AnimationCurve minCurve;

    // Flat lines of 1 (max) and 0 (min) over 0 to 1.
    MinMaxCurve();

    // Inlined: the modules call it per particle and axis.
    [[gnu::always_inline]] inline float Evaluate(float x, float r)
    {
        // One curve, asked first as the most used: both polynomials are
        // built from it, so it is evaluated once for both picks.
        if (minMaxState == kMMCurve && isOptimized)
        {
            const float value = polyMax.Evaluate(x);
            return r * value + (1.0f - r) * value;
        }
        switch (minMaxState)
        {
        case kMMScalar: return scalar;
        case kMMTwoScalars: return EvaluateTwoScalars(r);
        default:
            if (isOptimized)
                return r * polyMax.Evaluate(x) + (1.0f - r) * polyMin.Evaluate(x);
            return EvaluateCurves(x, r);
        }
    }
    void BuildCurves();
    // Polynomials of the curves that evaluation uses (states 1 and 2).
    bool UsesPolynomials() const { return isOptimized; }
    // Sets the scalar and rebuilds the fast form.
    void SetScalar(float value)
    {
        scalar = value;
        BuildCurves();
    }

    static const char* GetTypeString() { return "MinMaxCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    float EvaluateTwoScalars(float r) const;
    float EvaluateCurves(float x, float r);
};

struct MinMaxGradient
{
    GradientNEW maxGradient;
    GradientNEW minGradient;
    ColorRGBA32 minColor{255, 255, 255, 255};
    ColorRGBA32 maxColor{255, 255, 255, 255};
    int16_t minMaxState = 0;

    ColorRGBAf Evaluate(float x, float r) const;

    static const char* GetTypeString() { return "MinMaxGradient"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Each byte (a × b) / 255 with integer division.
inline ColorRGBA32 TintColor(const ColorRGBA32& a, const ColorRGBA32& b)
{
    return ColorRGBA32(static_cast<uint8_t>(a.r * b.r / 255), static_cast<uint8_t>(a.g * b.g / 255),
                       static_cast<uint8_t>(a.b * b.b / 255), static_cast<uint8_t>(a.a * b.a / 255));
}
// A normalized time as a gradient key time: round(clamp(x, 0, 1) × 65535).
uint16_t EncodeGradientTime(float x);

// Stored key counts above eight would read past the key arrays.
void ClampGradientKeyCounts(GradientNEW& gradient);

template <>
struct SerializeTraits<GradientNEW>
{
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIsPlainData = false;
    static constexpr bool kMayContainPPtr = false;
    static constexpr size_t kMinimumStreamSize = 1;
    static const char* GetTypeString() { return "GradientNEW"; }

    template <class TransferFunction>
    static void Transfer(GradientNEW& data, TransferFunction& transfer)
    {
        static const char* const kKeyNames[] = {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7"};
        static const char* const kColorTimes[] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                                  "ctime4", "ctime5", "ctime6", "ctime7"};
        static const char* const kAlphaTimes[] = {"atime0", "atime1", "atime2", "atime3",
                                                  "atime4", "atime5", "atime6", "atime7"};
        for (int i = 0; i < GradientNEW::kMaxKeys; ++i)
            transfer.Transfer(data.key[i], kKeyNames[i]);
        for (int i = 0; i < GradientNEW::kMaxKeys; ++i)
            transfer.Transfer(data.ctime[i], kColorTimes[i]);
        for (int i = 0; i < GradientNEW::kMaxKeys; ++i)
            transfer.Transfer(data.atime[i], kAlphaTimes[i]);
        transfer.Transfer(data.m_NumColorKeys, "m_NumColorKeys");
        transfer.Transfer(data.m_NumAlphaKeys, "m_NumAlphaKeys");
        transfer.Align();
        ClampGradientKeyCounts(data);
    }
};

// A stored state outside 0 to 3 reads as a constant; logged once.
int16_t ClampMinMaxState(int16_t state);

// The stored SInt16 mode, moved as its 16 bits.
template <class TransferFunction>
void TransferMinMaxState(TransferFunction& transfer, int16_t& state)
{
    uint16_t bits = static_cast<uint16_t>(state);
    transfer.TransferWithTypeString(bits, "minMaxState", "SInt16");
    state = static_cast<int16_t>(bits);
}

template <class TransferFunction>
void MinMaxCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(scalar, "scalar");
    transfer.Transfer(maxCurve, "maxCurve");
    transfer.Transfer(minCurve, "minCurve");
    TransferMinMaxState(transfer, minMaxState);
    transfer.Align();
    if (transfer.IsReading())
    {
        minMaxState = ClampMinMaxState(minMaxState);
        maxCurve.RepairKeys();
        minCurve.RepairKeys();
        BuildCurves();
    }
}

template <class TransferFunction>
void MinMaxGradient::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(maxGradient, "maxGradient");
    transfer.Transfer(minGradient, "minGradient");
    transfer.Transfer(minColor, "minColor");
    transfer.Transfer(maxColor, "maxColor");
    TransferMinMaxState(transfer, minMaxState);
    transfer.Align();
    if (transfer.IsReading())
        minMaxState = ClampMinMaxState(minMaxState);
}
