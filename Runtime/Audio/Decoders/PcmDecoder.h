#pragma once
// Decoding of plain PCM frames that lie in one byte range of a source: what
// the WAV, AIFF and raw decoders hand over once their header is read.

#include "Runtime/Audio/Decoders/AudioDecoder.h"

namespace Mixer
{
struct PcmEncoding
{
    int bytesPerSample = 2;
    bool isFloat = false;
    bool bigEndian = false;
    // WAV stores 8-bit samples unsigned, AIFF and raw signed.
    bool unsignedBytes = false;
};

// The kit format of an encoding: 8 to 32-bit integer or 32-bit float.
int PcmFormatOf(const PcmEncoding& encoding);
// The encoding of a kit format, little-endian; false for none.
bool PcmEncodingOf(int format, PcmEncoding& encoding);

// Converts count samples to floats in [-1, 1]; a float sample that is not
// finite becomes 0, so one bad sample cannot poison the mix.
void ConvertPcmToFloat(const uint8_t* bytes, size_t count, const PcmEncoding& encoding, float* out);
// The other way: × 2^(bits − 1), truncated toward zero and clamped to the
// integer's range (1.0 gives the largest value, not a wrapped one); NaN gives
// 0. Floats are copied.
void ConvertFloatToPcm(const float* samples, size_t count, const PcmEncoding& encoding, uint8_t* bytes);

// The frames [dataOffset, dataOffset + frames × frame size) of the source.
// The caller has checked that they are present.
std::unique_ptr<AudioDecoder> MakePcmDecoder(std::unique_ptr<AudioByteSource> source, uint64_t dataOffset,
                                             int64_t frames, const PcmEncoding& encoding, int channels,
                                             int frequency, int soundType);

// The header checks every PCM container shares; empty when they pass.
std::string CheckPcmLayout(int channels, int frequency, const PcmEncoding& encoding);

// The container decoders.
DecoderOpenResult OpenWavDecoder(std::unique_ptr<AudioByteSource> source);
DecoderOpenResult OpenAiffDecoder(std::unique_ptr<AudioByteSource> source);
DecoderOpenResult OpenRawDecoder(std::unique_ptr<AudioByteSource> source, const RawPCMLayout& layout);
DecoderOpenResult OpenVorbisDecoder(std::unique_ptr<AudioByteSource> source);
DecoderOpenResult OpenMpegDecoder(std::unique_ptr<AudioByteSource> source);

inline DecoderOpenResult DecodeFailure(DecodeStatus status, std::string error)
{
    DecoderOpenResult result;
    result.status = status;
    result.error = std::move(error);
    return result;
}
} // namespace Mixer
