// The mono-into-stereo kernel works on several frames at once; it must give
// the plain frame-by-frame loop's output bit for bit, whatever the pitch,
// the start position, the gains (steady or ramping) and the block length,
// including the frames left over after the last whole group.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Audio/Mixer/MixerKernels.h"

using namespace Mixer;

namespace
{
constexpr int64_t kOne = int64_t{1} << 32;
constexpr unsigned kGuard = 8;

struct Gains
{
    const char* name;
    float from[2];
    float to[2];
};

// Random source frames, so that reading the wrong frame or the wrong
// neighbour changes the sum.
const std::vector<float>& RandomFrames(size_t count)
{
    static std::vector<float> frames;
    if (frames.size() < count)
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        frames.resize(count);
        for (float& frame : frames)
            frame = value(random);
    }
    return frames;
}

// Mixes one block both ways into the same random output (offset by one
// float, so nothing lines up by chance, with guard samples after it) and
// returns the first sample that differs, or -1. The block reads the last
// frames of the source, its right neighbour the very last one, so a read
// past it leaves the allocation.
long FirstDifference(int64_t position, int64_t step, unsigned frames, const Gains& gains)
{
    const int64_t lastRead = frames == 0 ? 0 : ((position + step * static_cast<int64_t>(frames - 1)) >> 32) + 1;
    const std::vector<float>& pool = RandomFrames(static_cast<size_t>(lastRead) + 1);
    const float* source = pool.data() + pool.size() - (static_cast<size_t>(lastRead) + 1);

    const size_t samples = 1 + 2 * static_cast<size_t>(frames) + kGuard;
    std::vector<float> expected(samples);
    std::mt19937 random(static_cast<uint32_t>(frames * 31 + step));
    std::uniform_real_distribution<float> value(-0.5f, 0.5f);
    // Some of it -0, which a +0 product turns to +0 and a -0 one keeps.
    for (size_t i = 0; i < samples; ++i)
        expected[i] = i % 5 == 4 ? -0.0f : value(random);
    std::vector<float> actual = expected;

    MixResampledFrameByFrame(source, position, step, 1, 2, expected.data() + 1, frames, gains.from, gains.to);
    MixResampled(source, position, step, 1, 2, actual.data() + 1, frames, gains.from, gains.to);
    for (size_t i = 0; i < samples; ++i)
    {
        if (std::memcmp(&expected[i], &actual[i], sizeof(float)) != 0)
            return static_cast<long>(i) - 1;
    }
    return -1;
}

const Gains kGains[] = {
    {"steady", {0.6f, 0.3f}, {0.6f, 0.3f}},
    {"ramping", {0.1f, 0.9f}, {0.7f, -0.2f}},
    {"one side ramping", {0.5f, 0.5f}, {0.5f, 0.25f}},
    {"fading in", {0.0f, 0.0f}, {1.0f, 1.0f}},
    // A step too small to move the gain: it holds still, as in the loop.
    {"step below a bit", {1.0f, 1.0f}, {1.0f + 1.0f / 1024.0f / 1024.0f, 1.0f}},
    // -0 plus a zero step is +0: the gain is not steady after all.
    {"negative zero", {-0.0f, 0.4f}, {-0.0f, 0.4f}},
};
} // namespace

TEST(MixerKernel, MonoIntoStereoMatchesTheFrameByFrameLoopBitForBit)
{
    const struct
    {
        const char* name;
        int64_t step;
    } steps[] = {
        {"pitch 1", kOne},
        {"pitch 0.75", kOne / 4 * 3},
        {"pitch 1.25 and a bit", kOne / 4 * 5 + 1},
        {"just under 1", kOne - 1},
        {"just under 2", 2 * kOne - 1},
        {"held still", 0},
        {"lowest step", 1},
        {"1/65536", kOne >> 16},
        {"highest pitch", 1024 * kOne},
        {"high, uneven", 1000 * kOne + 123456789},
    };
    // Fractions in both 16-bit halves, above 2^31 and past float precision
    // (where the conversion rounds), and a start deep into the sound.
    const int64_t positions[] = {0, kOne / 2, kOne - 1, 5000 * kOne + 0x01000001, 17 * kOne + 0xFFFF8001};
    const unsigned lengths[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 1023, 1024};
    for (const auto& step : steps)
        for (int64_t position : positions)
            for (unsigned frames : lengths)
                for (const Gains& gains : kGains)
                {
                    EXPECT_EQ(FirstDifference(position, step.step, frames, gains), -1)
                        << step.name << ", position " << position << ", " << frames << " frames, " << gains.name
                        << " gains";
                }
}

TEST(MixerKernel, MonoIntoStereoMatchesTheLoopAtRandomPositionsAndSteps)
{
    std::mt19937_64 random(42);
    for (int i = 0; i < 400; ++i)
    {
        const int64_t position = static_cast<int64_t>(random() % (64 * static_cast<uint64_t>(kOne)));
        const int64_t step = static_cast<int64_t>(random() % (3 * static_cast<uint64_t>(kOne)));
        const unsigned frames = static_cast<unsigned>(random() % 70);
        const Gains& gains = kGains[random() % std::size(kGains)];
        ASSERT_EQ(FirstDifference(position, step, frames, gains), -1)
            << "position " << position << ", step " << step << ", " << frames << " frames, " << gains.name << " gains";
    }
}
