#pragma once
// Decoders turn an encoded sound into interleaved float frames. Each opens
// over a byte source, checks every size and count its header gives against
// the bytes present, and refuses what it cannot play in full: a header that
// lies, data cut short, or a stream it does not recognise. Once open, a
// decoder that meets damaged data later stops there and says why
// (IsBroken), so a stream ends with a warning instead of playing noise.
//
// The container parsers (WAV, AIFF, raw PCM) are our own; Ogg Vorbis goes
// through libvorbisfile and MPEG audio through libmpg123. Sound types with
// no decoder here (trackers, console ADPCM, XMA, the phone's audio queue)
// answer kDecodeUnsupported. A decoder belongs to one thread at a time.

#include <cstdint>
#include <memory>
#include <string>

#include "Runtime/Audio/Decoders/AudioByteSource.h"
#include "Runtime/Audio/Decoders/AudioFormats.h"

namespace Mixer
{
struct AudioStreamInfo
{
    int channels = 0;
    int frequency = 0;
    // The format of the encoded samples (float for the codecs).
    int format = kSoundFormatNone;
    int bitsPerSample = 0;
    // Frames in the whole sound; -1 when the stream cannot tell.
    int64_t frames = -1;
    int soundType = kSoundTypeUnknown;
};

enum DecodeStatus
{
    kDecodeOpened = 0,
    // Not a sound this decoder plays (wrong container, no decoder for the type).
    kDecodeUnsupported = 1,
    // Recognised, but its header or data is damaged, lying or cut short.
    kDecodeCorrupt = 2,
};

// What a raw PCM sound cannot say about itself.
struct RawPCMLayout
{
    int format = kSoundFormatNone;
    int channels = 0;
    int frequency = 0;
};

class AudioDecoder
{
public:
    virtual ~AudioDecoder() = default;

    const AudioStreamInfo& GetInfo() const { return m_Info; }
    // Up to `frames` frames into out (frames × channels floats); fewer only at
    // the end of the sound or at damaged data (then IsBroken holds).
    virtual int Read(float* out, int frames) = 0;
    // To a frame of the sound (0 rewinds); false when it cannot.
    virtual bool Seek(int64_t frame) = 0;

    bool IsBroken() const { return !m_Fault.empty(); }
    const std::string& GetFault() const { return m_Fault; }

protected:
    AudioStreamInfo m_Info;
    std::string m_Fault;
};

struct DecoderOpenResult
{
    DecodeStatus status = kDecodeUnsupported;
    std::unique_ptr<AudioDecoder> decoder;
    std::string error;
};

// Opens the source as the given sound type; kSoundTypeUnknown recognises the
// container by its first bytes. The decoder owns the source. A raw sound
// needs its layout; other types ignore it.
DecoderOpenResult OpenAudioDecoder(int soundType, std::unique_ptr<AudioByteSource> source,
                                   const RawPCMLayout& rawLayout = RawPCMLayout());

// The type the first bytes announce ("RIFF…WAVE", "FORM…AIFF", "OggS", an
// MPEG frame or ID3 tag), kSoundTypeUnknown when none.
int DetectSoundType(AudioByteSource& source);
} // namespace Mixer
