/*
 * Turns interleaved float frames into 16-bit PCM behind a 44-byte WAV header, through one header
 * routine and one sample routine that both ways of writing share. EncodeWav16 knows its length
 * beforehand and fills one buffer. WavFileWriter does not, so Open writes a header for zero
 * frames, Append places each block after the last, and Close writes the header again with the
 * final count. Write failures are gathered in m_Failed and come out as Close's result.
 */
#include "Runtime/Audio/Decoders/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Audio/Decoders/ByteOrder.h"

namespace Mixer
{
namespace
{
constexpr size_t kWavHeaderSize = 44;

void WriteHeader(uint8_t* header, int channels, int frequency, uint64_t frames)
{
    const uint32_t blockAlign = 2u * static_cast<uint32_t>(channels);
    // The cap lets the RIFF size below, 36 more than the data, still fit 32 bits; longer
    // recordings keep the capped sizes in their header.
    const uint64_t dataBytes = std::min<uint64_t>(frames * blockAlign, 0xFFFFFFFFull - kWavHeaderSize);
    std::memcpy(header, "RIFF", 4);
    WriteLE32(header + 4, static_cast<uint32_t>(36 + dataBytes));
    std::memcpy(header + 8, "WAVEfmt ", 8);
    WriteLE32(header + 16, 16);
    WriteLE16(header + 20, 1);
    WriteLE16(header + 22, static_cast<uint16_t>(channels));
    WriteLE32(header + 24, static_cast<uint32_t>(frequency));
    WriteLE32(header + 28, static_cast<uint32_t>(frequency) * blockAlign);
    WriteLE16(header + 32, static_cast<uint16_t>(blockAlign));
    WriteLE16(header + 34, 16);
    std::memcpy(header + 36, "data", 4);
    WriteLE32(header + 40, static_cast<uint32_t>(dataBytes));
}

void WriteSamples(uint8_t* out, const float* samples, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        const float clipped = std::clamp(samples[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends in range: 1.0 gives 32767 and -1.0 gives -32767, so
        // -32768 is never written.
        WriteLE16(out + 2 * i, static_cast<uint16_t>(static_cast<int16_t>(std::lrintf(clipped * 32767.0f))));
    }
}
} // namespace

std::vector<uint8_t> EncodeWav16(const float* frames, size_t frameCount, int channels, int frequency)
{
    std::vector<uint8_t> bytes(kWavHeaderSize + frameCount * 2 * static_cast<size_t>(channels));
    WriteHeader(bytes.data(), channels, frequency, frameCount);
    WriteSamples(bytes.data() + kWavHeaderSize, frames, frameCount * static_cast<size_t>(channels));
    return bytes;
}

bool WavFileWriter::Open(const std::string& path, int channels, int frequency)
{
    // Finishes a recording still open, while the channel count and frames its header needs are
    // still the old ones.
    Close();
    m_Channels = channels;
    m_Frequency = frequency;
    m_Frames = 0;
    m_Failed = false;
    if (!m_File.Open(path, kFileWrite))
        return false;
    uint8_t header[kWavHeaderSize];
    WriteHeader(header, channels, frequency, 0);
    // A failed header write does not fail Open; it shows in Close's result.
    m_Failed = !m_File.Write(0, header, sizeof(header));
    return true;
}

void WavFileWriter::Append(const float* frames, size_t frameCount)
{
    if (!m_File.IsOpen() || frameCount == 0)
        return;
    const size_t samples = frameCount * static_cast<size_t>(m_Channels);
    m_Block.resize(samples * 2);
    WriteSamples(m_Block.data(), frames, samples);
    // The place follows from the frames so far: after 100 stereo frames it is 44 + 100 * 2 * 2 =
    // 444.
    const int64_t position = static_cast<int64_t>(kWavHeaderSize + m_Frames * 2 * static_cast<uint64_t>(m_Channels));
    m_Failed |= !m_File.Write(position, m_Block.data(), m_Block.size());
    // Counts the block even when its write failed, so later blocks keep their place in time.
    m_Frames += frameCount;
}

bool WavFileWriter::Close()
{
    // A repeated call, such as the destructor's after an explicit Close, writes nothing and
    // repeats the result.
    if (!m_File.IsOpen())
        return !m_Failed;
    uint8_t header[kWavHeaderSize];
    WriteHeader(header, m_Channels, m_Frequency, m_Frames);
    m_Failed |= !m_File.Write(0, header, sizeof(header));
    m_File.Close();
    return !m_Failed;
}
} // namespace Mixer
