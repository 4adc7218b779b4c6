#pragma once
// A kit system on OpenAL Soft's loopback device for each test, and sounds
// made from float frames in memory.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Audio/Mixer/System.h"

class MixerTest : public testing::Test
{
protected:
    static constexpr int kRate = 44100;

    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }

    void Start(Mixer::OutputSettings settings = LoopbackSettings(), int speakerMode = Mixer::kSpeakerModeStereo,
               unsigned blockLength = 1024);
    void Stop();
    static Mixer::OutputSettings LoopbackSettings();

    // Float frames as a raw sound (kept alive by the test for streams).
    Mixer::Sound* MakeSound(const std::vector<float>& frames, int channels, uint32_t mode = Mixer::kMode2D,
                            int frequency = kRate);
    Mixer::Sound* MakeEncodedSound(const std::vector<uint8_t>& bytes, uint32_t mode, int suggestedType = 0);
    Mixer::Channel Play(Mixer::Sound* sound, bool paused = false);
    // Output frames, interleaved stereo (or the output's channels).
    std::vector<float> Render(unsigned frames);
    uint64_t Clock();

    Mixer::System* system = nullptr;
    std::vector<std::vector<uint8_t>> m_Memory;
};

// Index of the first frame whose first channel is not silent; -1 when none.
long FirstSoundingFrame(const std::vector<float>& frames, int channels);
// Sign changes of one channel.
int ZeroCrossings(const std::vector<float>& frames, int channels, int channel);
