#pragma once
// The audio kit's vocabulary for encoded sounds: the sound types (containers
// and codecs) and the sample formats, numbered as clips store them in their
// "m_Type" and "m_Format" fields, so a stored value reaches the kit as it is.

namespace Mixer
{
enum SoundType
{
    kSoundTypeUnknown = 0,
    kSoundTypeAIFF = 2,
    kSoundTypeGCADPCM = 9,
    kSoundTypeIT = 10,
    kSoundTypeMOD = 12,
    kSoundTypeMPEG = 13,
    kSoundTypeOggVorbis = 14,
    kSoundTypeRaw = 16,
    kSoundTypeS3M = 17,
    kSoundTypeWAV = 20,
    kSoundTypeXM = 21,
    kSoundTypeXMA = 22,
    // The phone's hardware decoder; this kit has none.
    kSoundTypeAudioQueue = 24,
};

enum SoundFormat
{
    kSoundFormatNone = 0,
    kSoundFormatPCM8 = 1,
    kSoundFormatPCM16 = 2,
    kSoundFormatPCM24 = 3,
    kSoundFormatPCM32 = 4,
    kSoundFormatPCMFloat = 5,
};

// Bits per sample of a PCM format, 0 for none.
int BitsPerSample(int format);

// The widest sound the kit mixes.
constexpr int kMaxSoundChannels = 8;
// Sample rates outside 1 Hz .. this are refused as a lying header.
constexpr int kMaxSampleRate = 384000;
// A sound decoded whole into memory (a sample) holds at most this many bytes
// of float frames, about 12 minutes of stereo at 44.1 kHz. Longer sounds stream.
constexpr unsigned long long kMaxSampleBytes = 256ull << 20;
} // namespace Mixer
