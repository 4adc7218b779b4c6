// The mix of one block: the group tree from the master down, each voice read
// from its sample, stream or unit and placed by its gains, effect units run
// where a group has them. Runs with the system's mutex held, on whichever
// thread asked for output.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Audio/Mixer/MixerKernels.h"
#include "Runtime/Audio/Mixer/MixerSpeakers.h"
#include "Runtime/Audio/Mixer/System.h"

namespace Mixer
{
namespace
{
// Spread comes in degrees while the azimuth it is added to is in radians, so ComputeGains converts
// spread first.
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

// The % operator keeps the sign of the value, so -1 % 10 is -1; adding the modulus gives 9, the
// frame a loop reaches by stepping back from 0. The modulus must be above zero.
int64_t PositiveModulo(int64_t value, int64_t modulus)
{
    const int64_t remainder = value % modulus;
    return remainder < 0 ? remainder + modulus : remainder;
}
} // namespace

void System::MixBlock(float* out)
{
    // Voices and groups add into their target, so the block has to start from silence.
    std::fill(out, out + static_cast<size_t>(m_BlockLength) * m_OutputChannels, 0.0f);
    m_BlockSilent = false;
    m_VoicesHeard = 0;
    m_Ended.clear();
    if (m_Master)
        MixGroup(*m_Master, out, 1.0f, 0);
    // Voices that ran out are stopped once the walk is over, so nothing StopVoice does can disturb
    // the group lists while MixGroup iterates them.
    for (uint32_t index : m_Ended)
        StopVoice(index);
    // The clock moves on only after the mix: while voices are mixed it names the block's first
    // frame, which is what start delays are compared with.
    m_Clock += m_BlockLength;
    m_VoicesHeardSinceReport = std::max(m_VoicesHeardSinceReport, m_VoicesHeard);
}

// Without a working effect a group needs no buffer: its volume is folded into the gain handed down
// and its voices add straight into the parent's target. With one, voices and children mix at unity
// into a buffer of the group's own, the effects run over that, and the volume is applied at the
// end, so effects hear the signal before the group's fader.
void System::MixGroup(ChannelGroup& group, float* target, float gain, int depth)
{
    const bool effects = std::any_of(group.m_DSPs.begin(), group.m_DSPs.end(),
                                     [](const DSP* dsp) { return !dsp->m_Bypass && dsp->m_Description.read; });
    const float volume = gain * group.m_Volume;
    if (!effects)
    {
        for (uint32_t index : group.m_Voices)
            MixVoice(index, target, volume);
        for (ChannelGroup* child : group.m_Children)
            MixGroup(*child, target, volume, depth + 1);
        return;
    }
    const size_t samples = static_cast<size_t>(m_BlockLength) * m_OutputChannels;
    // Each depth owns two buffers, 2 * depth and 2 * depth + 1, so depth 1 uses 2 and 3 and a
    // child never writes over its parent's. Siblings share a pair, since one has finished before
    // the next starts.
    if (m_GroupBuffers.size() < static_cast<size_t>(2 * depth + 2))
        m_GroupBuffers.resize(static_cast<size_t>(2 * depth + 2));
    std::vector<float>& first = m_GroupBuffers[static_cast<size_t>(2 * depth)];
    std::vector<float>& second = m_GroupBuffers[static_cast<size_t>(2 * depth + 1)];
    first.assign(samples, 0.0f);
    second.assign(samples, 0.0f);
    // Use these pointers, not first and second, after the recursion below. A deeper group may grow
    // m_GroupBuffers, which moves the vectors and leaves the references dangling, while the sample
    // storage the pointers name stays where it is.
    float* mixed = first.data();
    float* spare = second.data();
    for (uint32_t index : group.m_Voices)
        MixVoice(index, mixed, 1.0f);
    for (ChannelGroup* child : group.m_Children)
        MixGroup(*child, mixed, 1.0f, depth + 1);
    for (DSP* dsp : group.m_DSPs)
    {
        if (dsp->m_Bypass || !dsp->m_Description.read)
            continue;
        DSPState state{dsp};
        // The output starts as a copy of the input, so a unit that writes nothing passes its sound
        // through instead of leaving the previous contents of the buffer.
        std::copy(mixed, mixed + samples, spare);
        dsp->m_Description.read(&state, mixed, spare, m_BlockLength, m_OutputChannels, m_OutputChannels);
        // The output of this unit becomes the input of the next; after the loop the result is in
        // mixed, whatever the number of units run.
        std::swap(mixed, spare);
    }
    for (size_t i = 0; i < samples; ++i)
    {
        // A NaN or infinity from a unit is dropped here, before it can spread into the parent's
        // sum and through every group above.
        const float value = mixed[i];
        target[i] += std::isfinite(value) ? value * volume : 0.0f;
    }
}

// The gain is the product of the group volumes from the nearest group with effects, or the master,
// down to this voice's group. The voice's own volume, pan and 3D placing come from ComputeGains.
void System::MixVoice(uint32_t index, float* target, float gain)
{
    Voice& voice = m_Voices[index];
    if (!voice.inUse || voice.paused)
        return;
    unsigned offset = 0;
    if (voice.hasDelay)
    {
        // With the clock at 1000 and a block of 512, a start at 1512 waits for a later block,
        // while one at 1300 leaves 300 frames untouched and mixes 212. A start already past begins
        // at offset 0. At least one frame is left to mix, which the "frames - 1" sums further on
        // rely on.
        if (voice.delayStart >= m_Clock + m_BlockLength)
            return;
        if (voice.delayStart > m_Clock)
            offset = static_cast<unsigned>(voice.delayStart - m_Clock);
        voice.hasDelay = false;
    }
    const unsigned frames = m_BlockLength - offset;
    if (voice.gainsDirty)
        ComputeGains(voice);
    const int count = voice.channels * m_OutputChannels;
    float gains[kMaxSoundChannels * kMaxOutputChannels];
    bool audible = false;
    for (int g = 0; g < count; ++g)
    {
        gains[g] = voice.gains[g] * gain;
        // The last gains count too: a voice that has just gone to zero is mixed for one more
        // block, with both sets of gains given to the kernel.
        audible |= gains[g] != 0.0f || voice.lastGains[g] != 0.0f;
    }
    // A voice in its first block has no previous gains of its own, so it starts at the current
    // ones.
    if (voice.fresh)
    {
        std::copy(gains, gains + count, voice.lastGains);
        voice.fresh = false;
    }
    float* out = target + static_cast<size_t>(offset) * m_OutputChannels;
    bool ended = false;
    // A unit has no end: ended stays false on this path, so the mix itself does not stop such a
    // voice.
    if (voice.dsp)
        MixGenerator(voice, out, frames, audible, gains);
    else
    {
        // Source frames per output frame: a 22050 Hz sound at a rate of 44100 gives 0.5. The sign
        // is the direction of play. The clamp bounds how far one block can travel, and so how many
        // frames have to be gathered or decoded for it.
        const double ratio = static_cast<double>(voice.frequency) * voice.dopplerFactor / m_Rate;
        const int64_t step = static_cast<int64_t>(std::llround(std::clamp(ratio, -1024.0, 1024.0) * kFixedOne));
        ended = voice.stream ? MixStream(voice, out, frames, step, audible, gains)
                             : MixSample(voice, out, frames, step, audible, gains);
    }
    // Stored for unheard voices as well, so the next block starts from the gains that were really
    // in force.
    std::copy(gains, gains + count, voice.lastGains);
    if (audible)
        ++m_VoicesHeard;
    if (ended)
        m_Ended.push_back(index);
}

// A decoded sample, read in place where the block stays inside it; across
// its end (or backwards) the frames are first gathered in order, wrapped
// round for a loop and silent past the end otherwise.
bool System::MixSample(Voice& voice, float* out, unsigned frames, int64_t step, bool audible, const float* gains)
{
    const Sound& sound = *voice.sound;
    const int64_t length = sound.m_Length;
    const int channels = voice.channels;
    // An empty sound ends at once; past this point length is a valid modulus for the loop wrap.
    if (length <= 0)
        return true;
    const bool loop = voice.Loops();
    const float* data = sound.m_Samples.data();
    // Fills m_Scratch with count frames, starting at from and going up or down, and returns its
    // start. The pointer holds until m_Scratch is next resized, so one block gathers only once.
    auto gather = [&](int64_t from, int64_t count, int64_t direction) {
        m_Scratch.resize(static_cast<size_t>(count) * channels);
        if (direction > 0)
        {
            // Forwards the frames come in runs as long as the sound: each
            // run one copy, up to the end (and round again for a loop).
            float* slot = m_Scratch.data();
            int64_t frame = from;
            int64_t remaining = count;
            while (remaining > 0)
            {
                if (frame < 0 || frame >= length)
                {
                    if (!loop)
                    {
                        // Before the start, silence lasts just until frame 0; past the end it
                        // takes all that remains.
                        const int64_t silent = frame < 0 ? std::min(remaining, -frame) : remaining;
                        std::fill(slot, slot + silent * channels, 0.0f);
                        slot += silent * channels;
                        frame += silent;
                        remaining -= silent;
                        continue;
                    }
                    frame = PositiveModulo(frame, length);
                }
                // Looping a 100-frame sound from frame 98 for 5 frames copies 2, wraps frame 100
                // to 0 and copies 3 more.
                const int64_t run = std::min(remaining, length - frame);
                std::memcpy(slot, data + frame * channels, sizeof(float) * static_cast<size_t>(run * channels));
                slot += run * channels;
                frame += run;
                remaining -= run;
            }
            return m_Scratch.data();
        }
        for (int64_t k = 0; k < count; ++k)
        {
            int64_t frame = from + direction * k;
            float* slot = m_Scratch.data() + k * channels;
            if (frame < 0 || frame >= length)
            {
                if (!loop)
                {
                    std::fill(slot, slot + channels, 0.0f);
                    continue;
                }
                frame = PositiveModulo(frame, length);
            }
            std::memcpy(slot, data + frame * channels, sizeof(float) * channels);
        }
        return m_Scratch.data();
    };

    // Positions are fixed point with 32 fractional bits, so the sound's end is its length shifted
    // up by 32.
    const int64_t end = length << 32;
    const int64_t last = voice.position + step * static_cast<int64_t>(frames - 1);
    if (step >= 0)
    {
        const int64_t first = voice.position >> 32;
        // The kernel may blend a frame with the next one, so the range has to reach one frame
        // beyond the last position read.
        const int64_t right = (last >> 32) + 1;
        // The frame just past the end is a silent one the sample carries.
        const bool inPlace = right < length || (right == length && !loop);
        const float* source = inPlace ? data : gather(first, right - first + 1, 1);
        // Gathered frames start at first, so the position is made relative to it and keeps its
        // fraction: 98.25 becomes 0.25. In place, the absolute position still fits.
        const int64_t position = inPlace ? voice.position : voice.position - (first << 32);
        if (audible)
            MixResampled(source, position, step, channels, m_OutputChannels, out, frames, voice.lastGains, gains);
        // The position advances whether or not anything was mixed, so an unheard voice keeps its
        // time.
        voice.position += step * static_cast<int64_t>(frames);
        if (voice.position < end)
            return false;
        if (!loop)
            return true;
        // The fraction and any overshoot survive the wrap: in 100 frames, position 101.5 becomes
        // 1.5.
        voice.position = PositiveModulo(voice.position, end);
        return false;
    }
    // Backwards: frames gathered from the highest read downwards, so the
    // kernel steps forward through them.
    const int64_t top = (voice.position >> 32) + 1;
    const int64_t bottom = last >> 32;
    // From position 10.25 at step -1 for 4 frames, top is 11 and bottom 7, so frames 11 down to 6
    // are gathered. The kernel starts at 11 - 10.25 = 0.75, which lies between frames 11 and 10,
    // and steps forward by 1.
    const float* source = gather(top, top - bottom + 2, -1);
    if (audible)
        MixResampled(source, (top << 32) - voice.position, -step, channels, m_OutputChannels, out, frames,
                     voice.lastGains, gains);
    voice.position += step * static_cast<int64_t>(frames);
    if (voice.position >= 0)
        return false;
    if (!loop)
        return true;
    // Going below zero wraps to the end: -0.5 in 100 frames becomes 99.5.
    voice.position = PositiveModulo(voice.position, end);
    return false;
}

// Streams and compressed samples decode ahead of the play position; they
// do not play backwards (a negative frequency holds them still).
bool System::MixStream(Voice& voice, float* out, unsigned frames, int64_t step, bool audible, const float* gains)
{
    if (step < 0)
        return false;
    VoiceStream& stream = *voice.stream;
    // Two more than the index of the last frame read: one turns an index into a count, one is the
    // neighbour read ahead. From 0.5 at step 1 for 4 frames the last position is 3.5, so 5 frames
    // are needed.
    const int64_t needed = ((voice.position + step * static_cast<int64_t>(frames - 1)) >> 32) + 2;
    // Decoding does not wait for the voice to be audible; a silent stream moves on through its
    // sound like a heard one.
    stream.Fill(needed, voice.Loops());
    if (audible)
        MixResampled(stream.buffer.data(), voice.position, step, voice.channels, m_OutputChannels, out, frames,
                     voice.lastGains, gains);
    voice.position += step * static_cast<int64_t>(frames);
    const int64_t played = voice.position >> 32;
    const bool ended = stream.endFrame >= 0 && played >= stream.endFrame;
    // The decoder runs ahead, so its fault is reported when playback arrives at the damage, not
    // when it was found. Clearing it keeps it from being reported twice.
    if (ended && !stream.fault.empty())
    {
        m_StreamFaults.push_back({voice.sound, stream.fault});
        stream.fault.clear();
    }
    // At a high step the position can pass what was buffered: from 0 at step 4 for 4 frames, 14
    // frames are buffered and 16 played. Then 14 are discarded and the position stays at 2, to be
    // skipped after the next fill.
    const int64_t discarded = std::min(played, stream.buffered);
    stream.Discard(discarded);
    voice.position -= discarded << 32;
    return ended;
}

// A unit played as a voice's sound: it writes the block, which then mixes
// like any other source read at its own rate.
void System::MixGenerator(Voice& voice, float* out, unsigned frames, bool audible, const float* gains)
{
    const int channels = voice.channels;
    const size_t samples = static_cast<size_t>(frames) * channels;
    m_ScratchInput.assign(samples, 0.0f);
    // One zero frame more than the unit is asked to write, for the kernel's read-ahead.
    m_Scratch.assign(samples + channels, 0.0f);
    DSP& dsp = *voice.dsp;
    // The unit runs even when the voice is not audible, so its own state keeps time. Without a
    // read function, or bypassed, it yields silence.
    if (dsp.m_Description.read && !dsp.m_Bypass)
    {
        DSPState state{&dsp};
        dsp.m_Description.read(&state, m_ScratchInput.data(), m_Scratch.data(), frames, channels, channels);
        for (size_t i = 0; i < samples; ++i)
        {
            if (!std::isfinite(m_Scratch[i]))
                m_Scratch[i] = 0.0f;
        }
    }
    if (audible)
        MixResampled(m_Scratch.data(), 0, static_cast<int64_t>(1) << 32, channels, m_OutputChannels, out, frames,
                     voice.lastGains, gains);
}

// gains[c * outputs + k] = volume × (2D pan blended with the 3D placing by
// the pan level, the 3D part carrying the distance and cone gains).
void System::ComputeGains(Voice& voice)
{
    const int inputs = voice.channels;
    const int outputs = m_OutputChannels;
    const float base = voice.mute ? 0.0f : voice.volume;
    float flat[kMaxSoundChannels * kMaxOutputChannels] = {};
    if (outputs == 1)
    {
        // For one output the inputs are averaged: each side of a stereo sound gets 0.5, so the sum
        // can't exceed the louder side.
        for (int c = 0; c < inputs; ++c)
            flat[c] = 1.0f / static_cast<float>(inputs);
    }
    else if (inputs == 1)
        PanGains(m_SpeakerMode, voice.pan, flat);
    else
    {
        // For several inputs the pan is a balance: at 0.25 the left drops to 0.75 and the right
        // stays at 1. Nothing crosses over, and further inputs go to the output of the same
        // number.
        flat[0] = voice.pan > 0.0f ? 1.0f - voice.pan : 1.0f;
        flat[outputs + 1] = voice.pan < 0.0f ? 1.0f + voice.pan : 1.0f;
        for (int c = 2; c < inputs && c < outputs; ++c)
            flat[c * outputs + c] = 1.0f;
    }
    if (!voice.Is3D())
    {
        for (int g = 0; g < inputs * outputs; ++g)
            voice.gains[g] = base * flat[g];
        voice.gainsDirty = false;
        return;
    }
    const float level = std::clamp(voice.panLevel, 0.0f, 1.0f);
    const float attenuation = voice.distanceGain * voice.coneGain;
    const float spread = voice.spread * kDegreesToRadians;
    for (int c = 0; c < inputs; ++c)
    {
        float placed[kMaxOutputChannels] = {};
        if (outputs == 1)
            placed[0] = 1.0f / static_cast<float>(inputs);
        else
        {
            // The inputs are spread evenly round the voice's direction: two inputs with a spread
            // of 60 degrees sit at -15 and +15, each 30 wide. With no spread they share one
            // azimuth.
            const float azimuth = voice.azimuth + spread * ((c + 0.5f) / inputs - 0.5f);
            SpeakerGains(m_SpeakerMode, azimuth, spread / inputs, placed);
        }
        for (int k = 0; k < outputs; ++k)
        {
            const int g = c * outputs + k;
            // At level 0 only the 2D gain counts and distance has no effect; at 1 only the placed
            // one. With level 0.5, flat 1, attenuation 0.5 and placed 0.8, the gain is 0.5 + 0.2 =
            // 0.7 of the base.
            voice.gains[g] = base * ((1.0f - level) * flat[g] + level * attenuation * placed[k]);
        }
    }
    voice.gainsDirty = false;
}
} // namespace Mixer
