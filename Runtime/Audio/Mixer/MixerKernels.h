#pragma once
// The inner loops of the mix: a voice's source frames read at a 32.32 fixed
// step with linear interpolation, scaled by per-channel gains that ramp
// linearly from `from` to `to` across the block, added into the output.
//
// The source must hold every frame the block reads, plus one beyond (the
// right neighbour of the last interpolation).

#include <cstdint>

namespace Mixer
{
// gains[c * outChannels + k]: input channel c into output channel k.
void MixResampled(const float* source, int64_t position, int64_t step, int inChannels, int outChannels, float* out,
                  unsigned frames, const float* from, const float* to);
// The same mix by the plain loop any layout can take, one frame at a time:
// mono into stereo must match it bit for bit (stereo into stereo sums its
// two inputs before adding them in, and is not held to it).
void MixResampledFrameByFrame(const float* source, int64_t position, int64_t step, int inChannels, int outChannels,
                              float* out, unsigned frames, const float* from, const float* to);
} // namespace Mixer
