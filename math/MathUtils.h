#pragma once
// Scalar constants and helpers shared by the math types. Everything here is
// single precision, like the rest of the math folder.

#include <cmath>

inline constexpr float kPI = 3.14159265358979323846f;
inline constexpr float kTwoPI = 2.0f * kPI;

// No guard: x <= 0 gives inf or NaN, as 1 / sqrt(x) does.
inline float InvSqrt(float x)
{
    return 1.0f / std::sqrt(x);
}
