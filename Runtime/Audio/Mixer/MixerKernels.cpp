#include "Runtime/Audio/Mixer/MixerKernels.h"

#include "Runtime/Audio/Mixer/MixerVoice.h"

namespace Mixer
{
namespace
{
constexpr float kFraction = 1.0f / 4294967296.0f;

// The commonest voice by far: mono into stereo.
void MixMonoToStereo(const float* source, int64_t position, int64_t step, float* out, unsigned frames,
                     const float* from, const float* to)
{
    const float inverse = 1.0f / static_cast<float>(frames);
    float left = from[0];
    float right = from[1];
    const float leftStep = (to[0] - from[0]) * inverse;
    const float rightStep = (to[1] - from[1]) * inverse;
    uint64_t at = static_cast<uint64_t>(position);
    const uint64_t advance = static_cast<uint64_t>(step);
    for (unsigned j = 0; j < frames; ++j)
    {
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
        const float* frame = source + 2 * i;
        const float l = frame[0] + (frame[2] - frame[0]) * t;
        const float r = frame[1] + (frame[3] - frame[1]) * t;
        out[2 * j] += l * gains[0] + r * gains[2];
        out[2 * j + 1] += l * gains[1] + r * gains[3];
        for (int g = 0; g < 4; ++g)
            gains[g] += steps[g];
        at += advance;
    }
}

void MixAny(const float* source, int64_t position, int64_t step, int inChannels, int outChannels, float* out,
            unsigned frames, const float* from, const float* to)
{
    const int count = inChannels * outChannels;
    const float inverse = 1.0f / static_cast<float>(frames);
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
        for (int g = 0; g < count; ++g)
            gains[g] += steps[g];
        at += static_cast<uint64_t>(step);
    }
}
} // namespace

void MixResampled(const float* source, int64_t position, int64_t step, int inChannels, int outChannels, float* out,
                  unsigned frames, const float* from, const float* to)
{
    if (frames == 0)
        return;
    if (inChannels == 1 && outChannels == 2)
        MixMonoToStereo(source, position, step, out, frames, from, to);
    else if (inChannels == 2 && outChannels == 2)
        MixStereoToStereo(source, position, step, out, frames, from, to);
    else
        MixAny(source, position, step, inChannels, outChannels, out, frames, from, to);
}
} // namespace Mixer
