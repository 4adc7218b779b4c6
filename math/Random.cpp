#include "math/Random.h"

#include <bit>

namespace
{
constexpr uint32_t kSeedMultiplier = 1812433253u;
// 1.1920930e-7: one unit in the last place above 2^-23.
const float kRandomUnit = std::bit_cast<float>(0x34000001u);
} // namespace

void XorshiftRandom::SetSeed(uint32_t seed)
{
    x = seed;
    y = x * kSeedMultiplier + 1;
    z = y * kSeedMultiplier + 1;
    w = z * kSeedMultiplier + 1;
}

uint32_t XorshiftRandom::Next()
{
    uint32_t t = x ^ (x << 11);
    x = y;
    y = z;
    z = w;
    w = w ^ (w >> 19) ^ t ^ (t >> 8);
    return w;
}

float XorshiftRandom::GetFloat()
{
    return static_cast<float>(Next() & 0x7FFFFFu) * kRandomUnit;
}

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
