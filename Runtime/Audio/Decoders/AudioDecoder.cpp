/*
 * Chooses the decoder for an encoded sound and hands the byte source on to it. A caller that names
 * the sound type goes straight to a table that pairs each type with an opening function; with
 * kSoundTypeUnknown, the first bytes of the source decide the type before the lookup. A named type
 * is not compared with the bytes here, so a mismatch is left to the chosen opener to notice. The
 * source moves into that opener, and a caller keeps nothing of it, even when opening fails.
 */
#include "Runtime/Audio/Decoders/AudioDecoder.h"

#include <cstring>
#include <iterator>

#include "Runtime/Audio/Decoders/PcmDecoder.h"

namespace Mixer
{
namespace
{
struct DecoderEntry
{
    int soundType;
    DecoderOpenResult (*open)(std::unique_ptr<AudioByteSource> source, const RawPCMLayout& layout);
};

// The sound types this kit decodes; every other type has no decoder.
const DecoderEntry kDecoders[] = {
    {kSoundTypeWAV, [](std::unique_ptr<AudioByteSource> s, const RawPCMLayout&) { return OpenWavDecoder(std::move(s)); }},
    {kSoundTypeAIFF, [](std::unique_ptr<AudioByteSource> s, const RawPCMLayout&) { return OpenAiffDecoder(std::move(s)); }},
    {kSoundTypeOggVorbis,
     [](std::unique_ptr<AudioByteSource> s, const RawPCMLayout&) { return OpenVorbisDecoder(std::move(s)); }},
    {kSoundTypeMPEG, [](std::unique_ptr<AudioByteSource> s, const RawPCMLayout&) { return OpenMpegDecoder(std::move(s)); }},
    {kSoundTypeRaw, [](std::unique_ptr<AudioByteSource> s, const RawPCMLayout& l) { return OpenRawDecoder(std::move(s), l); }},
};

// An MPEG frame header's first 11 bits are set; the layer bits are not 00.
bool LooksLikeMpegFrame(const uint8_t* p)
{
    // For example FF FB passes: FB & E0 is E0, and FB & 06 is 02.
    return p[0] == 0xFF && (p[1] & 0xE0) == 0xE0 && (p[1] & 0x06) != 0;
}
} // namespace

int DetectSoundType(AudioByteSource& source)
{
    uint8_t head[12] = {};
    // A source of 4 to 11 bytes goes on; the zeroed rest of head then simply fails the compares at
    // offset 8.
    if (source.ReadAt(0, head, sizeof(head)) < 4)
        return kSoundTypeUnknown;
    if (std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
        return kSoundTypeWAV;
    if (std::memcmp(head, "FORM", 4) == 0 && (std::memcmp(head + 8, "AIFF", 4) == 0 || std::memcmp(head + 8, "AIFC", 4) == 0))
        return kSoundTypeAIFF;
    if (std::memcmp(head, "OggS", 4) == 0)
        return kSoundTypeOggVorbis;
    // The frame test looks at a few bits only, so it comes after the containers with full
    // four-letter marks.
    if (std::memcmp(head, "ID3", 3) == 0 || LooksLikeMpegFrame(head))
        return kSoundTypeMPEG;
    return kSoundTypeUnknown;
}

DecoderOpenResult OpenAudioDecoder(int soundType, std::unique_ptr<AudioByteSource> source,
                                   const RawPCMLayout& rawLayout)
{
    if (!source)
        return DecodeFailure(kDecodeUnsupported, "there are no bytes");
    if (soundType == kSoundTypeUnknown)
        soundType = DetectSoundType(*source);
    for (const DecoderEntry& entry : kDecoders)
    {
        if (entry.soundType == soundType)
            return entry.open(std::move(source), rawLayout);
    }
    return DecodeFailure(kDecodeUnsupported, "no decoder plays sound type " + std::to_string(soundType));
}
} // namespace Mixer
