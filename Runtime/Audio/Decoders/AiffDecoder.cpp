// AIFF and AIFF-C files: big-endian integer PCM, and in AIFF-C the
// little-endian ("sowt") and 32-bit float ("fl32") encodings. The "COMM"
// chunk's frame count must fit in the "SSND" chunk's bytes.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Audio/Decoders/ByteOrder.h"
#include "Runtime/Audio/Decoders/PcmDecoder.h"

namespace Mixer
{
namespace
{
// The 80-bit extended float of the sample rate; -1 when it is not a rate.
double ReadExtended(const uint8_t* p)
{
    // The exponent is the low 15 bits of the first two bytes; the mask removes the sign bit, which
    // is tested separately below.
    const int exponent = ((p[0] & 0x7F) << 8) | p[1];
    uint64_t mantissa = 0;
    for (int i = 0; i < 8; ++i)
        mantissa = (mantissa << 8) | p[2 + i];
    // A negative number, or the all-ones exponent of infinity and NaN, cannot be a rate.
    if ((p[0] & 0x80) || exponent == 0x7FFF)
        return -1.0;
    // The mantissa carries its leading 1 explicitly, so it is scaled as a 64-bit integer: 16383 is
    // the exponent bias and 63 the mantissa's fraction bits. For 44100 Hz the exponent is 16398
    // and the mantissa 44100 × 2^48, so the power is -48 and the result 44100.
    return std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
}

struct AiffCommon
{
    PcmEncoding encoding;
    int channels = 0;
    int frequency = 0;
    uint32_t frames = 0;
};

// Returns an empty string on success, otherwise the reason as the end of a sentence. The exact
// text "unsupported" is a signal that OpenAiffDecoder compares against, so both places must change
// together.
std::string ReadCommon(const uint8_t* body, uint32_t size, bool compressed, AiffCommon& common)
{
    // The fixed fields take 2 + 4 + 2 + 10 = 18 bytes; AIFF-C adds the four-byte compression type.
    if (size < (compressed ? 22u : 18u))
        return "its COMM chunk is too short";
    common.channels = static_cast<int16_t>(ReadBE16(body));
    common.frames = ReadBE32(body + 2);
    const int bits = static_cast<int16_t>(ReadBE16(body + 6));
    const double rate = ReadExtended(body + 8);
    // The range is tested before the cast, so the double always fits an int. A rate outside it,
    // including the -1 of ReadExtended, becomes 0, and a fraction is cut off.
    common.frequency = rate >= 1.0 && rate <= kMaxSampleRate ? static_cast<int>(rate) : 0;
    common.encoding.bigEndian = true;
    if (compressed)
    {
        if (std::memcmp(body + 18, "sowt", 4) == 0)
            common.encoding.bigEndian = false;
        else if (std::memcmp(body + 18, "fl32", 4) == 0 || std::memcmp(body + 18, "FL32", 4) == 0)
            common.encoding.isFloat = true;
        else if (std::memcmp(body + 18, "NONE", 4) != 0)
            return "unsupported";
    }
    // The limits keep the rounded-up sample size at 1 to 4 bytes; 12-bit samples, for example,
    // take (12 + 7) / 8 = 2.
    if (bits < 1 || bits > 32)
        return "its samples are " + std::to_string(bits) + "-bit";
    // Samples narrower than a whole byte are stored left-justified in whole bytes.
    common.encoding.bytesPerSample = (bits + 7) / 8;
    return CheckPcmLayout(common.channels, common.frequency, common.encoding);
}
} // namespace

DecoderOpenResult OpenAiffDecoder(std::unique_ptr<AudioByteSource> source)
{
    const uint64_t size = source->GetSize();
    uint8_t header[12];
    if (source->ReadAt(0, header, 12) != 12 || std::memcmp(header, "FORM", 4) != 0)
        return DecodeFailure(kDecodeUnsupported, "not an AIFF file");
    const bool compressed = std::memcmp(header + 8, "AIFC", 4) == 0;
    if (!compressed && std::memcmp(header + 8, "AIFF", 4) != 0)
        return DecodeFailure(kDecodeUnsupported, "not an AIFF file");
    // The FORM size excludes its own 8-byte header. The sum is made in 64 bits, so a size near the
    // 32-bit limit does not wrap.
    const uint64_t formEnd = 8ull + ReadBE32(header + 4);
    if (formEnd > size)
        return DecodeFailure(kDecodeCorrupt, "the AIFF file is cut short: its FORM chunk claims more bytes than present");

    AiffCommon common;
    bool haveCommon = false;
    uint64_t soundData = 0;
    uint64_t soundBytes = 0;
    bool haveSound = false;
    // Chunks may come in either order, so this walk only collects what COMM and SSND say; checks
    // that need both wait until it ends. Unknown chunks are stepped over.
    for (uint64_t position = 12; position + 8 <= formEnd;)
    {
        uint8_t chunk[8];
        if (source->ReadAt(position, chunk, 8) != 8)
            break;
        const uint32_t chunkSize = ReadBE32(chunk + 4);
        const uint64_t body = position + 8;
        // The loop condition guarantees that body is at most formEnd, so the subtraction cannot
        // wrap.
        if (chunkSize > formEnd - body)
            return DecodeFailure(kDecodeCorrupt, "the AIFF file is cut short: a chunk claims more bytes than present");
        if (std::memcmp(chunk, "COMM", 4) == 0)
        {
            uint8_t commonBody[22] = {};
            // At most 22 bytes are read however long the chunk is, while ReadCommon gets the
            // declared size to judge whether the fields are there.
            source->ReadAt(body, commonBody, std::min<uint32_t>(chunkSize, sizeof(commonBody)));
            const std::string problem = ReadCommon(commonBody, chunkSize, compressed, common);
            if (problem == "unsupported")
                return DecodeFailure(kDecodeUnsupported, "the AIFF-C file's compression is not supported");
            if (!problem.empty())
                return DecodeFailure(kDecodeCorrupt, "the AIFF file's header is wrong: " + problem);
            haveCommon = true;
        }
        else if (std::memcmp(chunk, "SSND", 4) == 0)
        {
            uint8_t offsets[8];
            if (chunkSize < 8 || source->ReadAt(body, offsets, 8) != 8)
                return DecodeFailure(kDecodeCorrupt, "the AIFF file's sound chunk is too short");
            const uint32_t offset = ReadBE32(offsets);
            // The sound data follows two 4-byte fields, the first of which is this offset. The
            // size was checked to be at least 8, so the subtraction holds. A chunk of 1008 bytes
            // with offset 0 leaves 1000 bytes of sound.
            if (offset > chunkSize - 8)
                return DecodeFailure(kDecodeCorrupt, "the AIFF file's sound data offset lies outside its chunk");
            soundData = body + 8 + offset;
            soundBytes = chunkSize - 8 - offset;
            haveSound = true;
        }
        // Chunks are padded to an even length and the pad byte is not counted in the size, so a
        // 5-byte chunk advances by 6.
        position = body + chunkSize + (chunkSize & 1u);
    }
    if (!haveCommon)
        return DecodeFailure(kDecodeCorrupt, "the AIFF file has no COMM chunk");
    // A file of zero frames may leave out the sound chunk and still opens.
    if (!haveSound && common.frames > 0)
        return DecodeFailure(kDecodeCorrupt, "the AIFF file has no sound data");
    const uint64_t frameBytes = static_cast<uint64_t>(common.encoding.bytesPerSample) * common.channels;
    // Stereo 16-bit sound has 4-byte frames, so 1000 frames need 4000 bytes. Extra sound bytes are
    // accepted and lie beyond the frame count given to the decoder.
    if (common.frames * frameBytes > soundBytes)
        return DecodeFailure(kDecodeCorrupt, "the AIFF file is cut short: its frame count needs more bytes than present");
    DecoderOpenResult result;
    result.status = kDecodeOpened;
    result.decoder = MakePcmDecoder(std::move(source), soundData, common.frames, common.encoding, common.channels,
                                    common.frequency, kSoundTypeAIFF);
    return result;
}
} // namespace Mixer
