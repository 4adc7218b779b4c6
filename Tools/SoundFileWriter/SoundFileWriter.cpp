/*
 * Builds small sound files in memory from interleaved float samples, along with the test signals
 * and the level measure that go with them. WAV and AIFF are laid out byte by byte: samples are
 * first packed into a data buffer, chunks are appended around it, and the outer size is patched in
 * last. Ogg and MP3 go through libsndfile, whose virtual file callbacks read and write a growing
 * byte vector. Sample counts are taken as whole frames, so a vector's size should be a multiple of
 * the channel count.
 */
#include "Tools/SoundFileWriter/SoundFileWriter.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace
{
void Put16LE(Bytes& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32LE(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16BE(Bytes& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}
void Put32BE(Bytes& out, uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Copies exactly four characters, so the tag must have at least four; its terminator is not
// written.
void PutTag(Bytes& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

// One sample in the layout, in the byte order asked for.
void PutSample(Bytes& out, float value, const PcmLayout& layout, bool bigEndian, bool unsigned8)
{
    uint32_t word = 0;
    const int bytes = layout.bits / 8;
    // Float samples are copied bit for bit and not clamped; this fills the whole 32-bit word, so
    // the layout's bits should be 32.
    if (layout.isFloat)
        std::memcpy(&word, &value, 4);
    else
    {
        // Scaling by one less than the power of two keeps full scale in range: at 16 bits, 1.0
        // gives 32767 and -1.0 gives -32767.
        const double scale = std::ldexp(1.0, layout.bits - 1);
        int64_t integer = std::llround(std::clamp(static_cast<double>(value), -1.0, 1.0) * (scale - 1));
        // Moves signed 8-bit values to the unsigned form centred on 128, so -1.0, 0 and 1.0 become
        // 1, 128 and 255.
        if (bytes == 1 && unsigned8)
            integer += 128;
        word = static_cast<uint32_t>(integer);
    }
    for (int i = 0; i < bytes; ++i)
    {
        // At 24 bits the shifts run 16, 8, 0 for big endian and 0, 8, 16 for little endian.
        const int shift = bigEndian ? 8 * (bytes - 1 - i) : 8 * i;
        out.push_back(static_cast<uint8_t>(word >> shift));
    }
}

// 80-bit extended float of an integer rate.
void PutExtended(Bytes& out, int rate)
{
    int exponent = 16383 + 63;
    uint64_t mantissa = static_cast<uint64_t>(rate);
    // Shifts until the leading one sits in bit 63, as the format stores that bit explicitly. For
    // 44100 that takes 48 shifts, giving exponent 16398 and a mantissa starting AC 44. The rate
    // must be positive, or no bit ever arrives there.
    while (!(mantissa & (1ull << 63)))
    {
        mantissa <<= 1;
        --exponent;
    }
    Put16BE(out, static_cast<uint32_t>(exponent));
    for (int i = 7; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(mantissa >> (8 * i)));
}

struct MemoryFile
{
    Bytes bytes;
    sf_count_t position = 0;
};

sf_count_t Length(void* user)
{
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}
sf_count_t Seek(sf_count_t offset, int whence, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file->position : Length(user);
    // A position before the start is clamped to 0; one past the end is kept, and a later write
    // fills the gap with zeros.
    file->position = std::max<sf_count_t>(0, base + offset);
    return file->position;
}
sf_count_t Read(void* buffer, sf_count_t count, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t available = std::max<sf_count_t>(0, Length(user) - file->position);
    const sf_count_t n = std::min(count, available);
    std::memcpy(buffer, file->bytes.data() + file->position, static_cast<size_t>(n));
    file->position += n;
    return n;
}
sf_count_t Write(const void* buffer, sf_count_t count, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    // Grows the vector only when the write passes its end, so seeking back to rewrite a header
    // replaces bytes in place and keeps what follows.
    const size_t end = static_cast<size_t>(file->position + count);
    if (file->bytes.size() < end)
        file->bytes.resize(end);
    std::memcpy(file->bytes.data() + file->position, buffer, static_cast<size_t>(count));
    file->position += count;
    return count;
}
sf_count_t Tell(void* user)
{
    return static_cast<MemoryFile*>(user)->position;
}

Bytes Encode(const std::vector<float>& frames, int channels, int rate, int format)
{
    SF_VIRTUAL_IO io = {&Length, &Seek, &Read, &Write, &Tell};
    MemoryFile file;
    SF_INFO info = {};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* sound = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    // A format or rate the library refuses yields an empty result.
    if (!sound)
        return {};
    sf_writef_float(sound, frames.data(), static_cast<sf_count_t>(frames.size() / channels));
    // Closing lets the encoder flush its last data and finish its headers through the callbacks,
    // so the bytes are taken only afterwards.
    sf_close(sound);
    return file.bytes;
}
} // namespace

std::vector<float> SineFrames(float hertz, int rate, int frames, int channels, float amplitude)
{
    std::vector<float> samples(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
    {
        // Every channel gets the same value. At 1000 Hz and a rate of 8000, frame 2 is a quarter
        // cycle in and holds the full amplitude.
        const float value = amplitude * std::sin(2.0f * 3.14159265f * hertz * static_cast<float>(i) / rate);
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(i) * channels + c] = value;
    }
    return samples;
}

Bytes MakeWav(const std::vector<float>& frames, int channels, int rate, const PcmLayout& layout)
{
    Bytes data;
    for (float value : frames)
        PutSample(data, value, layout, false, true);
    const uint32_t blockAlign = static_cast<uint32_t>(channels * layout.bits / 8);
    Bytes out;
    PutTag(out, "RIFF");
    // Placeholder for the RIFF size, filled in once the length is known.
    Put32LE(out, 0);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32LE(out, layout.extended ? 40 : 16);
    Put16LE(out, layout.extended ? 0xFFFE : layout.isFloat ? 3 : 1);
    Put16LE(out, static_cast<uint32_t>(channels));
    Put32LE(out, static_cast<uint32_t>(rate));
    Put32LE(out, static_cast<uint32_t>(rate) * blockAlign);
    Put16LE(out, blockAlign);
    Put16LE(out, static_cast<uint32_t>(layout.bits));
    if (layout.extended)
    {
        // The extension's 22 bytes are the valid bits (2), channel mask (4) and a 16-byte format
        // identifier that begins with the real format code.
        Put16LE(out, 22);
        Put16LE(out, static_cast<uint32_t>(layout.bits));
        Put32LE(out, 0);
        Put16LE(out, layout.isFloat ? 3 : 1);
        const uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        out.insert(out.end(), rest, rest + 14);
    }
    // An odd-sized chunk ahead of the data: its size says 3 but a pad byte follows, so a reader
    // has to skip unknown chunks and round up to even.
    PutTag(out, "LIST");
    Put32LE(out, 3);
    out.insert(out.end(), {'a', 'b', 'c', 0});
    PutTag(out, "data");
    Put32LE(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() & 1)
        out.push_back(0);
    // Counts everything after the first eight bytes, the data's pad byte included, so it must come
    // after the padding; the data chunk's own size leaves the pad out.
    const uint32_t riff = static_cast<uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i)
        out[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    return out;
}

Bytes MakeAiff(const std::vector<float>& frames, int channels, int rate, const PcmLayout& layout)
{
    // Plain AIFF has no field for a sample encoding, so these layouts take the AIFC form, whose
    // COMM chunk is 6 bytes longer: a four-character type and an empty name padded to even.
    const bool compressed = layout.extended || layout.littleEndian || layout.isFloat;
    Bytes data;
    for (float value : frames)
        PutSample(data, value, layout, !layout.littleEndian, false);
    Bytes out;
    PutTag(out, "FORM");
    Put32BE(out, 0);
    PutTag(out, compressed ? "AIFC" : "AIFF");
    PutTag(out, "COMM");
    Put32BE(out, compressed ? 24 : 18);
    Put16BE(out, static_cast<uint32_t>(channels));
    Put32BE(out, static_cast<uint32_t>(frames.size() / channels));
    Put16BE(out, static_cast<uint32_t>(layout.bits));
    PutExtended(out, rate);
    if (compressed)
    {
        PutTag(out, layout.isFloat ? "fl32" : layout.littleEndian ? "sowt" : "NONE");
        out.insert(out.end(), {0, 0});
    }
    PutTag(out, "SSND");
    // The extra 8 bytes are the offset and block size fields, both zero, that precede the samples.
    Put32BE(out, static_cast<uint32_t>(data.size() + 8));
    Put32BE(out, 0);
    Put32BE(out, 0);
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() & 1)
        out.push_back(0);
    const uint32_t form = static_cast<uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i)
        out[4 + i] = static_cast<uint8_t>(form >> (8 * (3 - i)));
    return out;
}

Bytes MakeOgg(const std::vector<float>& frames, int channels, int rate)
{
    return Encode(frames, channels, rate, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
}

Bytes MakeMp3(const std::vector<float>& frames, int channels, int rate)
{
    return Encode(frames, channels, rate, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
}

Bytes Garbage(size_t size, uint32_t seed)
{
    Bytes bytes(size);
    // The same seed gives the same bytes. Adding 1 starts seed 0 from state 1, as the shifts and
    // xors below would leave a zero state at zero.
    uint32_t state = seed * 2654435761u + 1;
    for (uint8_t& byte : bytes)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<uint8_t>(state);
    }
    return bytes;
}

// Measures one channel of interleaved frames; the channel index counts from 0. Whole cycles of a
// sine of amplitude 0.5 give about 0.354, and no frames give 0 rather than a division by zero.
double ChannelRms(const float* frames, size_t frameCount, int channels, int channel)
{
    if (frameCount == 0)
        return 0.0;
    double sum = 0.0;
    for (size_t i = 0; i < frameCount; ++i)
    {
        const double value = frames[i * channels + channel];
        sum += value * value;
    }
    return std::sqrt(sum / static_cast<double>(frameCount));
}

void WriteFile(const std::string& path, const Bytes& bytes)
{
    // Replaces any existing content; the temporary stream is closed at the end of this statement,
    // so the file can be opened again on return.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}
