#pragma once
// Sound files made in code, for the audio tests, the fuzz seeds, the
// benchmark and the sample bundle: tones, WAV and AIFF in every layout the
// engine's parsers read (written here byte by byte, so the parsers are
// checked against a writer of their own), and Ogg Vorbis and MP3 encoded by
// libsndfile.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Interleaved frames of a sine on every channel.
std::vector<float> SineFrames(float hertz, int rate, int frames, int channels = 1, float amplitude = 0.5f);

struct PcmLayout
{
    int bits = 16;
    bool isFloat = false;
    // WAV: the extensible format chunk; AIFF: AIFF-C.
    bool extended = false;
    // AIFF-C only: little-endian samples ("sowt").
    bool littleEndian = false;
};

Bytes MakeWav(const std::vector<float>& frames, int channels, int rate, const PcmLayout& layout = PcmLayout());
Bytes MakeAiff(const std::vector<float>& frames, int channels, int rate, const PcmLayout& layout = PcmLayout());
Bytes MakeOgg(const std::vector<float>& frames, int channels, int rate);
Bytes MakeMp3(const std::vector<float>& frames, int channels, int rate);

// Deterministic noise.
Bytes Garbage(size_t size, uint32_t seed);

// The RMS of one channel of interleaved frames.
double ChannelRms(const float* frames, size_t frameCount, int channels, int channel);

void WriteFile(const std::string& path, const Bytes& bytes);
