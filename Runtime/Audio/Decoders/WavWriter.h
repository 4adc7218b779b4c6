#pragma once
// 16-bit PCM WAV files from float frames: whole in memory (generated sounds
// of the sample bundle and the tests), or appended block by block to a file
// whose header gets its sizes when it is closed (the player's recording of
// its mix). Floats outside [-1, 1] are clipped.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Utilities/File.h"

namespace Mixer
{
std::vector<uint8_t> EncodeWav16(const float* frames, size_t frameCount, int channels, int frequency);

class WavFileWriter
{
public:
    ~WavFileWriter() { Close(); }

    // False, with the file's error logged, when it does not open.
    bool Open(const std::string& path, int channels, int frequency);
    void Append(const float* frames, size_t frameCount);
    // Writes the final sizes; true when every write succeeded.
    bool Close();

    bool IsOpen() const { return m_File.IsOpen(); }
    uint64_t GetFrameCount() const { return m_Frames; }

private:
    File m_File;
    int m_Channels = 0;
    int m_Frequency = 0;
    uint64_t m_Frames = 0;
    bool m_Failed = false;
    std::vector<uint8_t> m_Block;
};
} // namespace Mixer
