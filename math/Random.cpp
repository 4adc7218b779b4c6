#include "math/Random.h"

#include <bit>

float XorshiftRandom::Range(float min, float max)
{
    float u = GetFloat();
    return u * min + (1.0f - u) * max;
}

int XorshiftRandom::RangeInt(int min, int max)
{
    // The differences wrap as 32-bit two's complement and are read unsigned,
    // so the full int range still gives a valid modulus.
    const uint32_t low = static_cast<uint32_t>(min);
    const uint32_t high = static_cast<uint32_t>(max);
    if (min < max)
        return static_cast<int>(low + Next() % (high - low));
    if (min > max)
        return static_cast<int>(low - Next() % (low - high));
    return min;
}

Vector3f XorshiftRandom::RandomInsideExtents(const Vector3f& extents)
{
    float rx = Range(-extents.x, extents.x);
    float ry = Range(-extents.y, extents.y);
    float rz = Range(-extents.z, extents.z);
    return Vector3f(rx, ry, rz);
}
