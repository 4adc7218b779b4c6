#pragma once
// Scalar constants and helpers shared by the math types. Everything here is
// single precision, like the rest of the math folder.

#include <cmath>

inline constexpr float kPI = 3.14159265358979323846f;
inline constexpr float kTwoPI = 2.0f * kPI;

// 1 / sqrt(x), except that 0 gives 0: a zero vector scaled by it stays zero
// instead of turning into NaNs. Negative x gives NaN.
inline float InvSqrt(float x)
{
    return x != 0.0f ? 1.0f / std::sqrt(x) : x;
}
