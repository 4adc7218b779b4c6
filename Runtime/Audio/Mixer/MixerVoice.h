#pragma once
// The kit's inside: a voice slot and the decoding state of a streamed or
// compressed sound. Only the mixer's own sources include this.

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Audio/Decoders/AudioDecoder.h"
#include "Runtime/Audio/Mixer/MixerTypes.h"

namespace Mixer
{
constexpr int kMaxOutputChannels = 8;
constexpr double kFixedOne = 4294967296.0;

// Decoded frames ahead of the play position: the buffer starts at the frame
// the voice reads next (its position is relative to the buffer), and grows
// as the mixer asks for more.
struct VoiceStream
{
    std::unique_ptr<AudioDecoder> decoder;
    // A user sound's whole data in bytes (its length), read on demand.
    int channels = 0;
    std::vector<float> buffer;
    int64_t buffered = 0;
    // The buffer frame at which a sound that does not loop ended; -1 before.
    int64_t endFrame = -1;
    std::string fault;

    // At least `frames` frames in the buffer, the sound started again at its
    // end when it loops; past a non-looping end the frames are silence.
    void Fill(int64_t frames, bool loop);
    // Drops the first frames (already played).
    void Discard(int64_t frames);
    // Back to the sound's first frame, buffer emptied.
    bool Rewind();
};

struct Voice
{
    bool inUse = false;
    uint32_t generation = 1;
    // When the voice started, for choosing the oldest to take over.
    uint64_t order = 0;

    Sound* sound = nullptr;
    DSP* dsp = nullptr;
    VoiceStream* stream = nullptr;
    std::unique_ptr<VoiceStream> ownedStream;
    ChannelGroup* group = nullptr;
    void* userData = nullptr;
    int channels = 1;

    bool paused = true;
    bool mute = false;
    float volume = 1.0f;
    float frequency = 44100.0f;
    float pan = 0.0f;
    int priority = 128;
    uint32_t mode = 0;

    Vector worldPosition;
    Vector worldVelocity;
    Vector coneOrientation = {0.0f, 0.0f, 1.0f};
    float minDistance = 1.0f;
    float maxDistance = 10000.0f;
    float coneInside = 360.0f;
    float coneOutside = 360.0f;
    float coneOutsideVolume = 1.0f;
    float panLevel = 1.0f;
    float spread = 0.0f;
    float dopplerLevel = 1.0f;

    // Set on the main thread by the 3D pass (System::update and the calls
    // that place a channel).
    float distanceGain = 1.0f;
    float coneGain = 1.0f;
    float dopplerFactor = 1.0f;
    float azimuth = 0.0f;

    bool hasDelay = false;
    uint64_t delayStart = 0;
    // 32.32 fixed point: a sample's frame, or a stream's buffer frame.
    int64_t position = 0;

    bool gainsDirty = true;
    // The first block plays at its gains at once; later blocks ramp.
    bool fresh = true;
    float gains[kMaxSoundChannels * kMaxOutputChannels] = {};
    float lastGains[kMaxSoundChannels * kMaxOutputChannels] = {};

    bool Is3D() const { return (mode & kMode3D) != 0; }
    bool Loops() const { return (mode & kModeLoopNormal) != 0; }
};
} // namespace Mixer
