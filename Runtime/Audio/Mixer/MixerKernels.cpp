/*
 * Resamples a block of interleaved float frames by linear interpolation and adds it to an
 * interleaved output, while each gain moves in a straight line across the block. Positions and
 * steps are 32.32 fixed point: the high 32 bits pick the source frame, the low 32 the fraction
 * towards the next. MixResampled chooses a loop by channel counts, and MixResampledFrameByFrame
 * goes to the general one whatever the counts. The kernels keep no state between calls, so the
 * caller must carry position and gains from block to block. What is in the output stays and is
 * added to, so it must hold valid samples beforehand.
 */
#include "Runtime/Audio/Mixer/MixerKernels.h"

#include <emmintrin.h>

#include <bit>
#include <cstddef>

#include "Runtime/Audio/Mixer/MixerVoice.h"

namespace Mixer
{
namespace
{
// 2^-32, which turns the low half of a position into a fraction from 0 to 1: 0x80000000 becomes
// 0.5.
constexpr float kFraction = 1.0f / 4294967296.0f;

// The commonest voice by far: mono into stereo, four frames at a time.
// Each frame's arithmetic is the plain loop's, in its order (and a gain ramp
// still adds its step once a frame, in turn), so the output is the same bit
// for bit; only independent frames share a register.
void MixMonoToStereo(const float* source, int64_t position, int64_t step, float* out, unsigned frames,
                     const float* from, const float* to)
{
    // Needs frames above 0, which both public functions check. Frame j plays at from + j * step,
    // so a ramp from 0 to 1 over 4 frames uses 0, 0.25, 0.5 and 0.75; the target is reached where
    // the next block starts.
    const float inverse = 1.0f / static_cast<float>(frames);
    float left = from[0];
    float right = from[1];
    const float leftStep = (to[0] - from[0]) * inverse;
    const float rightStep = (to[1] - from[1]) * inverse;
    // Unsigned arithmetic wraps by definition, so a negative step works as a subtraction: adding
    // -2^32 goes back exactly one source frame.
    uint64_t at = static_cast<uint64_t>(position);
    const uint64_t advance = static_cast<uint64_t>(step);
    unsigned j = 0;
    // Rounds down to a multiple of four: of 10 frames, 8 go through the registers and 2 through
    // the loop at the end.
    const unsigned whole = frames & ~3u;
    if (whole != 0)
    {
        // The fractions of four frames, one a lane; the low 32 bits of a
        // position move on by the low 32 bits of four steps.
        __m128i fraction = _mm_setr_epi32(static_cast<int>(static_cast<uint32_t>(at)),
                                          static_cast<int>(static_cast<uint32_t>(at + advance)),
                                          static_cast<int>(static_cast<uint32_t>(at + 2 * advance)),
                                          static_cast<int>(static_cast<uint32_t>(at + 3 * advance)));
        // Carries out of the low 32 bits are dropped here without harm, because interpolate takes
        // the frame index from the full 64-bit position.
        const __m128i fractionAdvance = _mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(4 * advance)));
        // The SSE2 conversion reads lanes as signed, so a fraction of 0x80000000 would come out
        // negative. Split, its high half is 0x8000 = 32768, times 65536 gives 2147483648.
        const __m128i lowHalf = _mm_set1_epi32(0xFFFF);
        const __m128 halfScale = _mm_set1_ps(65536.0f);
        const __m128 scale = _mm_set1_ps(kFraction);
        // [a0 a1 a2 a3] and [b0 b1 b2 b3]: each frame's pair read as one
        // 8-byte load (never past the right neighbour the source must hold).
        auto interpolate = [&](uint64_t position0) {
            const float* p0 = source + (position0 >> 32);
            const float* p1 = source + ((position0 + advance) >> 32);
            const float* p2 = source + ((position0 + 2 * advance) >> 32);
            const float* p3 = source + ((position0 + 3 * advance) >> 32);
            // Holds [a0 b0 a1 b1], and the next register the same for frames 2 and 3; the shuffles
            // below gather the even lanes into a and the odd into b.
            const __m128 pairs01 = _mm_castsi128_ps(_mm_unpacklo_epi64(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p0)), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p1))));
            const __m128 pairs23 = _mm_castsi128_ps(_mm_unpacklo_epi64(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p2)), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p3))));
            const __m128 a = _mm_shuffle_ps(pairs01, pairs23, _MM_SHUFFLE(2, 0, 2, 0));
            const __m128 b = _mm_shuffle_ps(pairs01, pairs23, _MM_SHUFFLE(3, 1, 3, 1));
            // An unsigned 32-bit fraction as float, rounded once as the
            // scalar conversion rounds it: both 16-bit halves convert
            // exactly, the high one scaled exactly, and only their sum rounds.
            const __m128 whole32 = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(fraction, 16)), halfScale),
                                              _mm_cvtepi32_ps(_mm_and_si128(fraction, lowHalf)));
            const __m128 t = _mm_mul_ps(whole32, scale);
            // A side effect on the captured register: interpolate must run once per group of four,
            // in order, with its argument moved on by 4 * advance each time, or fractions and
            // indices drift apart.
            fraction = _mm_add_epi32(fraction, fractionAdvance);
            return _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), t));
        };
        // Gains that stay put (adding their step changes no bit) are the
        // usual case and need no ramp.
        if (std::bit_cast<uint32_t>(left + leftStep) == std::bit_cast<uint32_t>(left) &&
            std::bit_cast<uint32_t>(right + rightStep) == std::bit_cast<uint32_t>(right))
        {
            // This branch leaves left and right as they are, which the closing loop relies on:
            // stepping them there changes nothing either.
            const __m128 gains = _mm_setr_ps(left, right, left, right);
            for (; j < whole; j += 4)
            {
                const __m128 sample = interpolate(at);
                float* target = out + 2 * j;
                // The unpacked sample is [s0 s0 s1 s1], multiplied by [left right left right], so
                // one store covers output frames 0 and 1; the next covers 2 and 3.
                _mm_storeu_ps(target, _mm_add_ps(_mm_loadu_ps(target), _mm_mul_ps(_mm_unpacklo_ps(sample, sample), gains)));
                _mm_storeu_ps(target + 4,
                              _mm_add_ps(_mm_loadu_ps(target + 4), _mm_mul_ps(_mm_unpackhi_ps(sample, sample), gains)));
                at += 4 * advance;
            }
        }
        else
        {
            // [left right] stepped once a frame, as the plain loop steps it.
            __m128 pair = _mm_setr_ps(left, right, 0.0f, 0.0f);
            const __m128 pairStep = _mm_setr_ps(leftStep, rightStep, 0.0f, 0.0f);
            for (; j < whole; j += 4)
            {
                const __m128 sample = interpolate(at);
                const __m128 g0 = pair;
                // Each gain is built from the one before. Computing g0 + 2 * pairStep instead
                // could round differently from the plain loop.
                const __m128 g1 = _mm_add_ps(g0, pairStep);
                const __m128 g2 = _mm_add_ps(g1, pairStep);
                const __m128 g3 = _mm_add_ps(g2, pairStep);
                pair = _mm_add_ps(g3, pairStep);
                float* target = out + 2 * j;
                _mm_storeu_ps(target, _mm_add_ps(_mm_loadu_ps(target),
                                                 _mm_mul_ps(_mm_unpacklo_ps(sample, sample), _mm_movelh_ps(g0, g1))));
                _mm_storeu_ps(target + 4, _mm_add_ps(_mm_loadu_ps(target + 4), _mm_mul_ps(_mm_unpackhi_ps(sample, sample),
                                                                                          _mm_movelh_ps(g2, g3))));
                at += 4 * advance;
            }
            // Hands the ramp on to the closing loop, which continues at frame j with the gains
            // that frame would have had.
            left = _mm_cvtss_f32(pair);
            right = _mm_cvtss_f32(_mm_shuffle_ps(pair, pair, _MM_SHUFFLE(1, 1, 1, 1)));
        }
    }
    for (; j < frames; ++j)
    {
        // With at = 0x240000000, i is 2 and t is 0.25; source values 1.0 and 3.0 there give 1.5.
        // source[i + 1] is read even when t is 0, so the source must hold one frame beyond the
        // last one played.
        const uint64_t i = at >> 32;
        const float t = static_cast<float>(static_cast<uint32_t>(at)) * kFraction;
        const float a = source[i];
        const float sample = a + (source[i + 1] - a) * t;
        out[2 * j] += sample * left;
        out[2 * j + 1] += sample * right;
        left += leftStep;
        right += rightStep;
        at += advance;
    }
}

// The four gains are ordered by input, then output: left to left, left to right, right to left,
// right to right.
void MixStereoToStereo(const float* source, int64_t position, int64_t step, float* out, unsigned frames,
                       const float* from, const float* to)
{
    const float inverse = 1.0f / static_cast<float>(frames);
    float gains[4];
    float steps[4];
    for (int g = 0; g < 4; ++g)
    {
        gains[g] = from[g];
        steps[g] = (to[g] - from[g]) * inverse;
    }
    uint64_t at = static_cast<uint64_t>(position);
    const uint64_t advance = static_cast<uint64_t>(step);
    for (unsigned j = 0; j < frames; ++j)
    {
        const uint64_t i = at >> 32;
        const float t = static_cast<float>(static_cast<uint32_t>(at)) * kFraction;
        // Elements 0 and 1 are this frame's left and right, 2 and 3 the next frame's.
        const float* frame = source + 2 * i;
        const float l = frame[0] + (frame[2] - frame[0]) * t;
        const float r = frame[1] + (frame[3] - frame[1]) * t;
        // Both products are summed before they are added to the output, while MixAny adds them one
        // after the other, so the two loops may differ in the last bits.
        out[2 * j] += l * gains[0] + r * gains[2];
        out[2 * j + 1] += l * gains[1] + r * gains[3];
        for (int g = 0; g < 4; ++g)
            gains[g] += steps[g];
        at += advance;
    }
}

// Handles channel pairs that have no loop of their own. Gains form a table with one row per input
// channel: with 2 inputs and 6 outputs, input 1 reaches output 3 through gains[1 * 6 + 3], which
// is gains[9].
void MixAny(const float* source, int64_t position, int64_t step, int inChannels, int outChannels, float* out,
            unsigned frames, const float* from, const float* to)
{
    const int count = inChannels * outChannels;
    const float inverse = 1.0f / static_cast<float>(frames);
    // Sized for the largest layout, so inChannels and outChannels must stay within these two
    // limits; nothing here checks them.
    float gains[kMaxSoundChannels * kMaxOutputChannels];
    float steps[kMaxSoundChannels * kMaxOutputChannels];
    for (int g = 0; g < count; ++g)
    {
        gains[g] = from[g];
        steps[g] = (to[g] - from[g]) * inverse;
    }
    uint64_t at = static_cast<uint64_t>(position);
    for (unsigned j = 0; j < frames; ++j)
    {
        const uint64_t i = at >> 32;
        const float t = static_cast<float>(static_cast<uint32_t>(at)) * kFraction;
        const float* frame = source + static_cast<size_t>(i) * inChannels;
        float* target = out + static_cast<size_t>(j) * outChannels;
        for (int c = 0; c < inChannels; ++c)
        {
            const float sample = frame[c] + (frame[c + inChannels] - frame[c]) * t;
            for (int k = 0; k < outChannels; ++k)
                target[k] += sample * gains[c * outChannels + k];
        }
        // Gains move only after every channel of the frame is mixed, so one frame's channels share
        // the same point of the ramp.
        for (int g = 0; g < count; ++g)
            gains[g] += steps[g];
        at += static_cast<uint64_t>(step);
    }
}
} // namespace

void MixResampled(const float* source, int64_t position, int64_t step, int inChannels, int outChannels, float* out,
                  unsigned frames, const float* from, const float* to)
{
    // An empty block leaves the output untouched and keeps the kernels from dividing by zero.
    if (frames == 0)
        return;
    if (inChannels == 1 && outChannels == 2)
        MixMonoToStereo(source, position, step, out, frames, from, to);
    else if (inChannels == 2 && outChannels == 2)
        MixStereoToStereo(source, position, step, out, frames, from, to);
    else
        MixAny(source, position, step, inChannels, outChannels, out, frames, from, to);
}

// Takes the same arguments as MixResampled but bypasses the specialised loops, giving the plain
// loop's result for mono or stereo into stereo too.
void MixResampledFrameByFrame(const float* source, int64_t position, int64_t step, int inChannels, int outChannels,
                              float* out, unsigned frames, const float* from, const float* to)
{
    if (frames != 0)
        MixAny(source, position, step, inChannels, outChannels, out, frames, from, to);
}
} // namespace Mixer
