/*
 * Converts PCM bytes to float samples and back, and plays a byte range of a source as frames. An
 * opener checks the layout with CheckPcmLayout, works out where the frames lie and how many there
 * are, and passes both to MakePcmDecoder. The decoder's Read then fetches the bytes in chunks and
 * sends them through ConvertPcmToFloat. Its position is a plain frame index, so seeking touches no
 * data. PcmEncoding describes the bytes throughout, and two small functions translate between it
 * and the kit's format numbers.
 */
#include "Runtime/Audio/Decoders/PcmDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Mixer
{
namespace
{
// Four lanes, the width every target's vector unit has.
using Float32x4 = float __attribute__((vector_size(16)));
using Int32x4 = int32_t __attribute__((vector_size(16)));
using Int16x4 = int16_t __attribute__((vector_size(8)));

// Takes 1 to 4 bytes; a width of 0 would shift by 32, which is undefined. The little-endian 24-bit
// bytes FE FF FF give 0x00FFFFFE, then 0xFFFFFE00 after the left shift, and -2 after the right
// one.
int32_t ReadInteger(const uint8_t* p, int bytes, bool bigEndian)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
    {
        // The first of three big-endian bytes is shifted by 16, the last by 0.
        const int shift = bigEndian ? 8 * (bytes - 1 - i) : 8 * i;
        value |= static_cast<uint32_t>(p[i]) << shift;
    }
    // Sign-extend from the sample's width by placing it in the top bits.
    return static_cast<int32_t>(value << (32 - 8 * bytes)) >> (32 - 8 * bytes);
}

// m_Frame stays between 0 and m_Info.frames: Seek refuses anything else, and Read advances only by
// frames it really got.
class PcmDecoder final : public AudioDecoder
{
public:
    PcmDecoder(std::unique_ptr<AudioByteSource> source, uint64_t dataOffset, int64_t frames,
               const PcmEncoding& encoding, int channels, int frequency, int soundType)
        : m_Source(std::move(source))
        , m_DataOffset(dataOffset)
        , m_Encoding(encoding)
        , m_FrameBytes(static_cast<size_t>(encoding.bytesPerSample) * static_cast<size_t>(channels))
    {
        m_Info.channels = channels;
        m_Info.frequency = frequency;
        m_Info.format = PcmFormatOf(encoding);
        m_Info.bitsPerSample = encoding.bytesPerSample * 8;
        m_Info.frames = frames;
        m_Info.soundType = soundType;
    }

    int Read(float* out, int frames) override
    {
        // At the end nothing is left, so Read returns 0 without a fault. The minimum is taken in
        // 64 bits, because the frames left in a long sound may not fit an int.
        const int64_t left = m_Info.frames - m_Frame;
        int wanted = static_cast<int>(std::min<int64_t>(frames, left));
        int done = 0;
        while (done < wanted)
        {
            // Chunks bound the byte buffer whatever the caller asks for: 10000 frames are read as
            // 4096, 4096 and 1808.
            const int step = std::min(wanted - done, kChunkFrames);
            const size_t bytes = static_cast<size_t>(step) * m_FrameBytes;
            m_Bytes.resize(bytes);
            const size_t read =
                m_Source->ReadAt(m_DataOffset + static_cast<uint64_t>(m_Frame) * m_FrameBytes, m_Bytes.data(), bytes);
            // Only whole frames count: 10 bytes of 4-byte frames give 2.
            const int readFrames = static_cast<int>(read / m_FrameBytes);
            ConvertPcmToFloat(m_Bytes.data(), static_cast<size_t>(readFrames) * m_Info.channels, m_Encoding,
                              out + static_cast<size_t>(done) * m_Info.channels);
            done += readFrames;
            m_Frame += readFrames;
            // The range was checked when the sound was opened, so a short read means the source
            // failed, not that the sound ended. Frames converted so far are still returned.
            if (readFrames < step)
            {
                m_Fault = "the sound's data could not be read";
                break;
            }
        }
        return done;
    }

    bool Seek(int64_t frame) override
    {
        // The position just past the last frame is allowed; the next Read then returns 0.
        if (frame < 0 || frame > m_Info.frames)
            return false;
        m_Frame = frame;
        return true;
    }

private:
    static constexpr int kChunkFrames = 4096;

    std::unique_ptr<AudioByteSource> m_Source;
    uint64_t m_DataOffset;
    PcmEncoding m_Encoding;
    size_t m_FrameBytes;
    int64_t m_Frame = 0;
    std::vector<uint8_t> m_Bytes;
};

// Indexed by bytes per sample.
constexpr int kIntegerFormats[5] = {kSoundFormatNone, kSoundFormatPCM8, kSoundFormatPCM16, kSoundFormatPCM24,
                                    kSoundFormatPCM32};
} // namespace

int BitsPerSample(int format)
{
    // Indexed by the SoundFormat number, so the order must follow that enum; the last entry is the
    // 32-bit float.
    constexpr int kBits[] = {0, 8, 16, 24, 32, 32};
    return format >= 0 && format < static_cast<int>(std::size(kBits)) ? kBits[format] : 0;
}

int PcmFormatOf(const PcmEncoding& encoding)
{
    // Floats of another width, such as 64-bit, have no kit format, and CheckPcmLayout refuses them
    // for that reason.
    if (encoding.isFloat)
        return encoding.bytesPerSample == 4 ? kSoundFormatPCMFloat : kSoundFormatNone;
    return encoding.bytesPerSample >= 1 && encoding.bytesPerSample <= 4 ? kIntegerFormats[encoding.bytesPerSample]
                                                                        : kSoundFormatNone;
}

bool PcmEncodingOf(int format, PcmEncoding& encoding)
{
    // Resets all fields first, so the result is little-endian with signed bytes, and the caller's
    // old values are gone even when the answer is false.
    encoding = PcmEncoding();
    if (format < kSoundFormatPCM8 || format > kSoundFormatPCMFloat)
        return false;
    encoding.isFloat = format == kSoundFormatPCMFloat;
    encoding.bytesPerSample = BitsPerSample(format) / 8;
    return true;
}

// The count is of samples, not frames: callers multiply by the channels. Both buffers must be
// large enough for it.
void ConvertPcmToFloat(const uint8_t* bytes, size_t count, const PcmEncoding& encoding, float* out)
{
    const int width = encoding.bytesPerSample;
    if (encoding.isFloat)
    {
        for (size_t i = 0; i < count; ++i)
        {
            // Going through an integer puts the bytes in order; the copy below then reinterprets
            // the bits without changing them. The step is fixed at 4 bytes, so only 32-bit floats
            // fit.
            uint32_t bits = static_cast<uint32_t>(ReadInteger(bytes + 4 * i, 4, encoding.bigEndian));
            float value;
            std::memcpy(&value, &bits, sizeof(value));
            out[i] = std::isfinite(value) ? value : 0.0f;
        }
        return;
    }
    // For 16 bits the scale is 1/32768, so -32768 gives -1.0 and 32767 just under 1.0. The
    // unsigned 1u matters at 32 bits, where the shift is by 31.
    const float scale = 1.0f / static_cast<float>(1u << (8 * width - 1));
    if (width == 1)
    {
        for (size_t i = 0; i < count; ++i)
        {
            // Unsigned bytes are centred on 128: 0 gives -1.0, 128 gives 0 and 255 gives 127/128.
            const int value = encoding.unsignedBytes ? static_cast<int>(bytes[i]) - 128 : static_cast<int8_t>(bytes[i]);
            out[i] = static_cast<float>(value) * scale;
        }
        return;
    }
    // This path copies the bytes as they lie, which relies on a little-endian target.
    if (width == 2 && !encoding.bigEndian)
    {
        // Four samples a step as vectors: a clip's samples pass through
        // here and back on every script copy, one at a time they cost
        // several times as much.
        size_t i = 0;
        // Ten samples take two vector steps, and the loop after this one does the last two.
        // Copying with memcpy allows buffers that are not aligned for vectors.
        for (; i + 4 <= count; i += 4)
        {
            Int16x4 values;
            std::memcpy(&values, bytes + 2 * i, sizeof(values));
            // Widened to 32 bits first: straight to float, the compiler
            // converts lane by lane.
            const Float32x4 floats =
                __builtin_convertvector(__builtin_convertvector(values, Int32x4), Float32x4) * scale;
            std::memcpy(out + i, &floats, sizeof(floats));
        }
        for (; i < count; ++i)
        {
            int16_t value;
            std::memcpy(&value, bytes + 2 * i, 2);
            out[i] = static_cast<float>(value) * scale;
        }
        return;
    }
    // Left for this loop are 24-bit, 32-bit and big-endian 16-bit samples. Large 32-bit values
    // round to float precision, so the largest becomes exactly 1.0.
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<float>(ReadInteger(bytes + static_cast<size_t>(width) * i, width, encoding.bigEndian)) *
                 scale;
}

// Scaling by the same power of two in both directions brings 16-bit samples back unchanged after a
// round trip through floats.
void ConvertFloatToPcm(const float* samples, size_t count, const PcmEncoding& encoding, uint8_t* bytes)
{
    const int width = encoding.bytesPerSample;
    if (encoding.isFloat)
    {
        std::memcpy(bytes, samples, count * sizeof(float));
        return;
    }
    if (width == 2 && !encoding.bigEndian)
    {
        // The same rule four samples a step: NaN lanes become 0 first (a
        // NaN's conversion to an integer has no defined value), then the
        // clamp, then truncation toward zero.
        size_t i = 0;
        for (; i + 4 <= count; i += 4)
        {
            Float32x4 scaled;
            std::memcpy(&scaled, samples + i, sizeof(scaled));
            scaled *= 32768.0f;
            // A comparison gives all ones in a true lane and zeros in a false one. NaN differs
            // from itself, so its lane is masked to zero bits, which read as 0.0.
            const Int32x4 ordered = scaled == scaled;
            Int32x4 bits = reinterpret_cast<Int32x4>(scaled) & ordered;
            const Int32x4 low = reinterpret_cast<Float32x4>(bits) < -32768.0f;
            const Int32x4 high = reinterpret_cast<Float32x4>(bits) > 32767.0f;
            const Float32x4 lowest = {-32768.0f, -32768.0f, -32768.0f, -32768.0f};
            const Float32x4 highest = {32767.0f, 32767.0f, 32767.0f, 32767.0f};
            // Picks per lane without branching: a lane outside the range takes the limit, others
            // keep their value. A sample of 1.0 scales to 32768, sets its high mask and becomes
            // 32767.
            bits = (bits & ~(low | high)) | (reinterpret_cast<Int32x4>(lowest) & low) |
                   (reinterpret_cast<Int32x4>(highest) & high);
            // The conversion to 32 bits truncates; narrowing to 16 bits then loses nothing,
            // because the clamp came first.
            const Int16x4 values =
                __builtin_convertvector(__builtin_convertvector(reinterpret_cast<Float32x4>(bits), Int32x4), Int16x4);
            std::memcpy(bytes + 2 * i, &values, sizeof(values));
        }
        // The remaining one to three samples must come out as the vector loop would give them, or
        // a result would depend on its place in the buffer.
        for (; i < count; ++i)
        {
            const float scaled = samples[i] * 32768.0f;
            // NaN fails both comparisons and stays 0.
            const int16_t value = scaled >= 32767.0f   ? int16_t{32767}
                                  : scaled <= -32768.0f ? int16_t{-32768}
                                  : scaled == scaled    ? static_cast<int16_t>(scaled)
                                                        : int16_t{0};
            std::memcpy(bytes + 2 * i, &value, 2);
        }
        return;
    }
    // Doubles are needed for 32-bit output: the limit 2147483647 has no exact float and would
    // round up to 2147483648, past the integer's range.
    const double scale = static_cast<double>(1u << (8 * width - 1));
    const double highest = scale - 1.0;
    for (size_t i = 0; i < count; ++i)
    {
        const double scaled = static_cast<double>(samples[i]) * scale;
        // NaN is caught before the clamp, which would let it through to an undefined integer
        // conversion.
        const int64_t value = std::isnan(scaled) ? 0 : static_cast<int64_t>(std::clamp(scaled, -scale, highest));
        uint8_t* out = bytes + static_cast<size_t>(width) * i;
        if (width == 1 && encoding.unsignedBytes)
        {
            // Moves the signed range back around 128: -128 becomes 0 and 127 becomes 255.
            out[0] = static_cast<uint8_t>(value + 128);
            continue;
        }
        // b counts from the least significant byte, and only the index changes with byte order. At
        // width 3, -2 is written as FE FF FF, or FF FF FE in big-endian.
        for (int b = 0; b < width; ++b)
            out[encoding.bigEndian ? width - 1 - b : b] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * b));
    }
}

// Returns a clause that callers append to their own message. A layout that passes has frames of 1
// to 32 bytes, so dividing by the frame size is defined.
std::string CheckPcmLayout(int channels, int frequency, const PcmEncoding& encoding)
{
    if (channels < 1 || channels > kMaxSoundChannels)
        return "it has " + std::to_string(channels) + " channels";
    if (frequency < 1 || frequency > kMaxSampleRate)
        return "its sample rate is " + std::to_string(frequency) + " Hz";
    if (PcmFormatOf(encoding) == kSoundFormatNone)
        return "its samples are " + std::to_string(encoding.bytesPerSample * 8) + (encoding.isFloat ? "-bit floats" : "-bit");
    return std::string();
}

std::unique_ptr<AudioDecoder> MakePcmDecoder(std::unique_ptr<AudioByteSource> source, uint64_t dataOffset,
                                             int64_t frames, const PcmEncoding& encoding, int channels,
                                             int frequency, int soundType)
{
    return std::make_unique<PcmDecoder>(std::move(source), dataOffset, frames, encoding, channels, frequency,
                                        soundType);
}

DecoderOpenResult OpenRawDecoder(std::unique_ptr<AudioByteSource> source, const RawPCMLayout& layout)
{
    PcmEncoding encoding;
    // A missing format counts as unsupported, while a bad channel count or rate below counts as
    // corrupt.
    if (!PcmEncodingOf(layout.format, encoding))
        return DecodeFailure(kDecodeUnsupported, "a raw sound needs its sample format");
    const std::string problem = CheckPcmLayout(layout.channels, layout.frequency, encoding);
    if (!problem.empty())
        return DecodeFailure(kDecodeCorrupt, "the raw sound's layout is wrong: " + problem);
    const uint64_t frameBytes = static_cast<uint64_t>(encoding.bytesPerSample) * layout.channels;
    // Rounds down, so 1003 bytes of 4-byte frames give 250 frames and the last 3 bytes are never
    // played. An empty source opens with 0 frames. The size must be read before the source is
    // moved.
    const int64_t frames = static_cast<int64_t>(source->GetSize() / frameBytes);
    DecoderOpenResult result;
    result.status = kDecodeOpened;
    result.decoder = MakePcmDecoder(std::move(source), 0, frames, encoding, layout.channels, layout.frequency,
                                    kSoundTypeRaw);
    return result;
}
} // namespace Mixer
