#include <gtest/gtest.h>

#include <bit>
#include <climits>

#include "math/Random.h"

namespace
{
// A generator whose next Next () returns `value`: with x = 0 the step gives
// w ^ (w >> 19), and a right shift by 19 undoes itself in two applications.
XorshiftRandom GeneratorProducing(uint32_t value)
{
    XorshiftRandom random;
    random.x = 0;
    random.y = 0;
    random.z = 0;
    random.w = value ^ (value >> 19);
    return random;
}
} // namespace

TEST(XorshiftRandomTest, SeedingAndStepsReproduceTheEngineSequence)
{
    XorshiftRandom random(1);
    EXPECT_EQ(random.x, 1u);
    EXPECT_EQ(random.y, 1812433254u);
    EXPECT_EQ(random.z, 1900727103u);
    EXPECT_EQ(random.w, 3690981084u);
    EXPECT_EQ(random.Next(), 3690984874u);
    EXPECT_EQ(random.Next(), 2346916618u);
    EXPECT_EQ(random.Next(), 2899782266u);

    random.SetSeed(0);
    EXPECT_EQ(random.y, 1u);
    EXPECT_EQ(random.z, 1812433254u);
    EXPECT_EQ(random.w, 1900727103u);
    EXPECT_EQ(random.Next(), 1900725526u);
}

TEST(XorshiftRandomTest, RangeCoversBothEndsInSinglePrecision)
{
    XorshiftRandom seeded(1);
    EXPECT_EQ(std::bit_cast<uint32_t>(seeded.Range(0.0f, 1.0f)), std::bit_cast<uint32_t>(0.00031530857f));

    // The largest low-23-bit draw gives min exactly, 0 gives max exactly.
    XorshiftRandom largest = GeneratorProducing(0x7FFFFF);
    EXPECT_EQ(largest.Range(2.0f, 5.0f), 2.0f);
    XorshiftRandom smallest = GeneratorProducing(0);
    EXPECT_EQ(smallest.Range(2.0f, 5.0f), 5.0f);
    XorshiftRandom unit = GeneratorProducing(0x7FFFFF);
    EXPECT_EQ(unit.GetFloat(), 1.0f);
}

TEST(XorshiftRandomTest, RangeIntStaysInsideAndDrawsOnlyWhenTheBoundsDiffer)
{
    XorshiftRandom random(7);
    for (int i = 0; i < 200; ++i)
    {
        int up = random.RangeInt(0, 10);
        EXPECT_GE(up, 0);
        EXPECT_LT(up, 10);
        int down = random.RangeInt(10, 0);
        EXPECT_GE(down, 1);
        EXPECT_LE(down, 10);
        // The full range must not overflow its modulus.
        (void)random.RangeInt(INT_MIN, INT_MAX);
    }

    XorshiftRandom before = random;
    EXPECT_EQ(random.RangeInt(5, 5), 5);
    EXPECT_EQ(random.Next(), before.Next());

    // min + (r mod (max - min)) on unsigned values.
    XorshiftRandom expected(3);
    XorshiftRandom actual(3);
    EXPECT_EQ(actual.RangeInt(-3, 4), -3 + static_cast<int>(expected.Next() % 7u));
    EXPECT_EQ(actual.RangeInt(4, -3), 4 - static_cast<int>(expected.Next() % 7u));
}
