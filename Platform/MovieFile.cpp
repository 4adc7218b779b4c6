#include "Platform/MovieFile.h"

#include <cmath>
#include <cstdint>
#include <fstream>

namespace Platform
{
namespace
{
// More boxes than any real file has at the top or inside "moov"; a file that
// holds more is refused rather than walked for ever.
constexpr int kMaximumBoxes = 4096;
constexpr uint32_t kUnknownDuration32 = 0xFFFFFFFFu;

// Reads at an offset of the source; false when the bytes are not there.
class Source
{
public:
    virtual ~Source() = default;
    virtual uint64_t Size() const = 0;
    virtual bool Read(uint64_t at, void* out, size_t length) = 0;
};

class MemorySource final : public Source
{
public:
    explicit MemorySource(const std::string& bytes) : m_Bytes(bytes) {}
    uint64_t Size() const override { return m_Bytes.size(); }
    bool Read(uint64_t at, void* out, size_t length) override
    {
        if (at > m_Bytes.size() || length > m_Bytes.size() - at)
            return false;
        m_Bytes.copy(static_cast<char*>(out), length, at);
        return true;
    }

private:
    const std::string& m_Bytes;
};

class FileSource final : public Source
{
public:
    explicit FileSource(const std::string& path) : m_File(path, std::ios::binary)
    {
        if (m_File)
        {
            m_File.seekg(0, std::ios::end);
            const std::streamoff end = m_File.tellg();
            m_Size = end > 0 ? static_cast<uint64_t>(end) : 0;
        }
    }
    bool IsOpen() const { return static_cast<bool>(m_File); }
    uint64_t Size() const override { return m_Size; }
    bool Read(uint64_t at, void* out, size_t length) override
    {
        if (at > m_Size || length > m_Size - at)
            return false;
        m_File.clear();
        m_File.seekg(static_cast<std::streamoff>(at));
        m_File.read(static_cast<char*>(out), static_cast<std::streamsize>(length));
        return m_File.gcount() == static_cast<std::streamsize>(length);
    }

private:
    std::ifstream m_File;
    uint64_t m_Size = 0;
};

uint64_t BigEndian(const unsigned char* bytes, int count)
{
    uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

struct Box
{
    std::string type;
    uint64_t payload = 0; // first byte after the header
    uint64_t end = 0;
};

// The box starting at `at` inside [.., limit).
bool ReadBox(Source& source, uint64_t at, uint64_t limit, Box& box, std::string& error)
{
    unsigned char header[16];
    if (limit - at < 8 || !source.Read(at, header, 8))
        return error = "a box header runs past the end of its container", false;
    uint64_t size = BigEndian(header, 4);
    box.type.assign(reinterpret_cast<const char*>(header + 4), 4);
    box.payload = at + 8;
    if (size == 1)
    {
        if (limit - at < 16 || !source.Read(at + 8, header + 8, 8))
            return error = "a box header runs past the end of its container", false;
        size = BigEndian(header + 8, 8);
        box.payload = at + 16;
    }
    else if (size == 0)
    {
        size = limit - at; // to the end of its container
    }
    if (size < box.payload - at || size > limit - at)
        return error = "a box runs past the end of its container", false;
    box.end = at + size;
    return true;
}

// The first box of the type among the children in [begin, end).
bool FindBox(Source& source, uint64_t begin, uint64_t end, const char* type, Box& found, std::string& error)
{
    uint64_t at = begin;
    for (int count = 0; at < end; ++count)
    {
        if (count == kMaximumBoxes)
            return error = "too many boxes", false;
        if (!ReadBox(source, at, end, found, error))
            return false;
        if (found.type == type)
            return true;
        at = found.end;
    }
    return error = std::string("no \"") + type + "\" box", false;
}

bool ReadMovieHeader(Source& source, const Box& header, double& seconds, std::string& error)
{
    unsigned char fields[32];
    if (header.end - header.payload < 4 || !source.Read(header.payload, fields, 4))
        return error = "the movie header is cut short", false;
    const int version = fields[0];
    if (version > 1)
        return error = "the movie header's version " + std::to_string(version) + " is unknown", false;
    // Version 0: creation, modification, time scale, duration as 32 bits;
    // version 1: the times and the duration as 64 bits.
    const size_t length = version == 0 ? 16 : 28;
    if (header.end - header.payload - 4 < length || !source.Read(header.payload + 4, fields, length))
        return error = "the movie header is cut short", false;
    const uint64_t timeScale = version == 0 ? BigEndian(fields + 8, 4) : BigEndian(fields + 16, 4);
    const uint64_t duration = version == 0 ? BigEndian(fields + 12, 4) : BigEndian(fields + 20, 8);
    if (timeScale == 0)
        return error = "the movie header has no time scale", false;
    if ((version == 0 && duration == kUnknownDuration32) || (version == 1 && duration == UINT64_MAX))
        return error = "the movie's length is unknown", false;
    seconds = static_cast<double>(duration) / static_cast<double>(timeScale);
    return true;
}

bool ParseSource(Source& source, double& seconds, std::string& error)
{
    Box movie, header;
    if (!FindBox(source, 0, source.Size(), "moov", movie, error) ||
        !FindBox(source, movie.payload, movie.end, "mvhd", header, error))
        return false;
    return ReadMovieHeader(source, header, seconds, error);
}

void AppendBigEndian(std::string& out, uint64_t value, int count)
{
    for (int i = count - 1; i >= 0; --i)
        out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

std::string MakeBox(const char* type, const std::string& payload)
{
    std::string box;
    AppendBigEndian(box, 8 + payload.size(), 4);
    box += type;
    return box + payload;
}
} // namespace

bool ReadMovieDuration(const std::string& path, double& seconds, std::string& error)
{
    FileSource source(path);
    if (!source.IsOpen())
        return error = "the movie file cannot be read", false;
    return ParseSource(source, seconds, error);
}

bool ParseMovieDuration(const std::string& bytes, double& seconds, std::string& error)
{
    MemorySource source(bytes);
    return ParseSource(source, seconds, error);
}

std::string MakeMovieFile(double seconds)
{
    constexpr uint32_t kTimeScale = 1000;
    std::string brands = "isom";
    AppendBigEndian(brands, 512, 4);
    brands += "isommp41";
    std::string header(4, '\0'); // version 0, no flags
    AppendBigEndian(header, 0, 4); // creation
    AppendBigEndian(header, 0, 4); // modification
    AppendBigEndian(header, kTimeScale, 4);
    AppendBigEndian(header, static_cast<uint64_t>(std::llround(seconds * kTimeScale)), 4);
    AppendBigEndian(header, 0x00010000, 4); // rate 1.0
    AppendBigEndian(header, 0x0100, 2);     // volume 1.0
    header.append(10, '\0');                // reserved
    // The identity matrix, then the pre-defined fields and the next track.
    for (uint32_t value : {0x00010000u, 0u, 0u, 0u, 0x00010000u, 0u, 0u, 0u, 0x40000000u})
        AppendBigEndian(header, value, 4);
    header.append(24, '\0');
    AppendBigEndian(header, 2, 4);
    return MakeBox("ftyp", brands) + MakeBox("moov", MakeBox("mvhd", header));
}
} // namespace Platform
