// RIFF WAVE files: integer PCM (8-bit unsigned, 16, 24 and 32-bit signed)
// and 32-bit float, plain or in the extensible format. Chunks are walked in
// order; "fmt " must come before "data", and every chunk must lie inside
// both the RIFF chunk and the bytes present.

#include <algorithm>
#include <cstring>

#include "Runtime/Audio/Decoders/ByteOrder.h"
#include "Runtime/Audio/Decoders/PcmDecoder.h"

namespace Mixer
{
namespace
{
constexpr uint16_t kWavePCM = 1;
constexpr uint16_t kWaveFloat = 3;
constexpr uint16_t kWaveExtensible = 0xFFFE;

// What ReadWavFormat leaves for OpenWavDecoder. Its values count only after ReadWavFormat has
// returned an empty string, since a failing call may already have filled some of them.
struct WavFormat
{
    PcmEncoding encoding;
    int channels = 0;
    int frequency = 0;
    int blockAlign = 0;
};

// The "fmt " chunk's body; empty error when it describes a sound we play.
std::string ReadWavFormat(const uint8_t* body, uint32_t size, WavFormat& format)
{
    // This is the size the chunk claims, not the number of bytes in the buffer. The plain fields
    // end at byte 16, so a shorter chunk lacks at least the bit depth.
    if (size < 16)
        return "its format chunk is too short";
    uint16_t tag = ReadLE16(body);
    format.channels = ReadLE16(body + 2);
    // The cap keeps the cast to int from turning negative: a stored rate of 0xFFFFFFFF becomes
    // 2147483647, not -1.
    format.frequency = static_cast<int>(std::min<uint32_t>(ReadLE32(body + 4), 0x7FFFFFFF));
    format.blockAlign = ReadLE16(body + 12);
    const int bits = ReadLE16(body + 14);
    if (tag == kWaveExtensible)
    {
        if (size < 40)
            return "its extensible format chunk is too short";
        // The sub-format GUID starts with the plain format tag.
        tag = ReadLE16(body + 24);
    }
    // OpenWavDecoder compares this exact word to answer kDecodeUnsupported instead of
    // kDecodeCorrupt, so the two texts must change together.
    if (tag != kWavePCM && tag != kWaveFloat)
        return "unsupported";
    // Sizes that do not fill whole bytes, such as 12 or 20 bits, stop here, because the division
    // below would round them down.
    if (bits % 8 != 0)
        return "its samples are " + std::to_string(bits) + "-bit";
    format.encoding.bytesPerSample = bits / 8;
    format.encoding.isFloat = tag == kWaveFloat;
    format.encoding.unsignedBytes = bits == 8;
    const std::string problem = CheckPcmLayout(format.channels, format.frequency, format.encoding);
    if (!problem.empty())
        return problem;
    // Stereo 16-bit must say 2 * 2 = 4. OpenWavDecoder later divides the data size by this value
    // to count frames.
    if (format.blockAlign != format.channels * format.encoding.bytesPerSample)
        return "its block size does not match its channels and sample size";
    return std::string();
}
} // namespace

// The first 12 bytes and the sample encoding decide between unsupported and corrupt. The source is
// owned here until MakePcmDecoder takes it, so a failed open destroys it.
DecoderOpenResult OpenWavDecoder(std::unique_ptr<AudioByteSource> source)
{
    const uint64_t size = source->GetSize();
    uint8_t header[12];
    if (source->ReadAt(0, header, 12) != 12 || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0)
        return DecodeFailure(kDecodeUnsupported, "not a WAV file");
    // The stored size leaves out the first 8 bytes: a 48-byte file stores 40. The sum is 64-bit,
    // so a huge claim cannot wrap, and bytes after riffEnd are not looked at.
    const uint64_t riffEnd = 8ull + ReadLE32(header + 4);
    if (riffEnd > size)
        return DecodeFailure(kDecodeCorrupt, "the WAV file is cut short: its RIFF chunk claims more bytes than present");

    WavFormat format;
    bool haveFormat = false;
    uint64_t position = 12;
    while (position + 8 <= riffEnd)
    {
        uint8_t chunk[8];
        if (source->ReadAt(position, chunk, 8) != 8)
            break;
        const uint32_t chunkSize = ReadLE32(chunk + 4);
        const uint64_t body = position + 8;
        // The loop condition guarantees body <= riffEnd, so the subtraction cannot wrap.
        if (chunkSize > riffEnd - body)
            return DecodeFailure(kDecodeCorrupt, "the WAV file is cut short: a chunk claims more bytes than present");
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            uint8_t formatBody[40] = {};
            // Only the first 40 bytes are looked at, which covers the extensible fields; a longer
            // chunk is still stepped over by its full size.
            const uint32_t readSize = std::min<uint32_t>(chunkSize, sizeof(formatBody));
            source->ReadAt(body, formatBody, readSize);
            const std::string problem = ReadWavFormat(formatBody, chunkSize, format);
            if (problem == "unsupported")
                return DecodeFailure(kDecodeUnsupported, "the WAV file's sample encoding is not PCM or float");
            if (!problem.empty())
                return DecodeFailure(kDecodeCorrupt, "the WAV file's header is wrong: " + problem);
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            if (!haveFormat)
                return DecodeFailure(kDecodeCorrupt, "the WAV file has data before its format");
            // An incomplete last frame is dropped: 10 bytes with a block size of 4 give 2 frames.
            const int64_t frames = chunkSize / static_cast<uint32_t>(format.blockAlign);
            DecoderOpenResult result;
            result.status = kDecodeOpened;
            // The samples are not read here: the decoder gets the source and the offset where they
            // begin. Chunks after "data" are never visited.
            result.decoder = MakePcmDecoder(std::move(source), body, frames, format.encoding, format.channels,
                                            format.frequency, kSoundTypeWAV);
            return result;
        }
        // Chunks are padded to an even length.
        position = body + chunkSize + (chunkSize & 1u);
    }
    return DecodeFailure(kDecodeCorrupt, haveFormat ? "the WAV file has no data" : "the WAV file has no format");
}
} // namespace Mixer
