#pragma once
// The engine's pseudo-random generator: Marsaglia's xorshift128 over four
// 32-bit words, with the engine's own seeding rule. Other subsystems
// reproduce its numbers exactly (particle systems, the script random
// functions, the level loader's fixed re-seeding), so the single-precision
// rounding of Range is part of the contract.
//
// No global state: every user keeps its own instance; copying one copies its
// sequence.

#include <bit>
#include <cstdint>

#include "math/Vector3.h"

class XorshiftRandom
{
public:
    XorshiftRandom() { SetSeed(0); }
    explicit XorshiftRandom(uint32_t seed) { SetSeed(seed); }

    // Inline, as are Next and GetFloat: particle modules seed and draw for
    // every particle, and a call each cost more than the arithmetic.
    void SetSeed(uint32_t seed)
    {
        constexpr uint32_t kSeedMultiplier = 1812433253u;
        x = seed;
        y = x * kSeedMultiplier + 1;
        z = y * kSeedMultiplier + 1;
        w = z * kSeedMultiplier + 1;
    }
    // Advances the state and returns the new last word.
    uint32_t Next()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }

    // One step mapped onto [0, 1], both ends possible: the low 23 bits times
    // the float just above 2^-23 (1.1920930e-7, one unit in the last place
    // above it), whose product with 8388607 rounds to 1.
    float GetFloat() { return static_cast<float>(Next() & 0x7FFFFFu) * std::bit_cast<float>(0x34000001u); }
    // min * u + max * (1 - u) for one draw u: u = 0 gives max exactly, the
    // largest draw min exactly. Either order of min and max works.
    float Range(float min, float max);
    // min + (Next () mod (max - min)) for min < max, min - (Next () mod
    // (min - max)) for min > max, and min without a draw when they are equal:
    // the result never reaches max.
    int RangeInt(int min, int max);
    // Range (-e, e) for x, then y, then z.
    Vector3f RandomInsideExtents(const Vector3f& extents);

    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t z = 0;
    uint32_t w = 0;
};
