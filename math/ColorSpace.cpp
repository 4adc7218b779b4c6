/*
 * Keeps the active colour space as a plain integer and converts channel values with piecewise
 * curves; the conversions never consult that setting.
 */
#include "math/ColorSpace.h"

#include <cmath>

namespace
{
int g_CurrentColorSpace = 0;
}

int GetCurrentColorSpace()
{
    return g_CurrentColorSpace;
}

void SetCurrentColorSpace(int colorSpace)
{
    g_CurrentColorSpace = colorSpace;
}

float LinearToGammaSpace(float value)
{
    constexpr float kExponent = 0.41666f;
    if (value <= 0.0f)
        return 0.0f;
    if (value <= 0.0031308f)
        return value * 12.92f;
    if (value <= 1.0f)
        return 1.055f * std::pow(value, kExponent) - 0.055f;
    return std::pow(value, kExponent);
}

float GammaToLinearSpace(float value)
{
    // Negative values are scaled here too, which keeps them out of pow.
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    return std::pow(value, 2.4f);
}
