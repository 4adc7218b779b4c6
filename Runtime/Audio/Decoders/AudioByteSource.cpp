/*
 * Provides positioned reads over a block of memory or a byte range of a file, and a cursor that
 * seeks within such a source. Positions count from the start of the source, not of the file, and a
 * read returns the number of bytes it copied, which is smaller than asked at the end. The file
 * source keeps its last window of bytes, so even a read changes its state. The factories hand
 * ownership to the caller, and the file one reports failure as null with an error text.
 */
#include "Runtime/Audio/Decoders/AudioByteSource.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Runtime/Utilities/FileUtilities.h"

namespace Mixer
{
namespace
{
// Keeps only the pointer and neither copies nor frees the bytes, so the block must outlive the
// source.
class MemorySource final : public AudioByteSource
{
public:
    MemorySource(const uint8_t* data, size_t size) : AudioByteSource(size), m_Data(data) {}

    size_t ReadAt(uint64_t position, void* buffer, size_t count) override
    {
        if (position >= GetSize())
            return 0;
        // The minimum is taken in 64 bits before narrowing, and the check above keeps the
        // subtraction from wrapping.
        const size_t available = static_cast<size_t>(std::min<uint64_t>(count, GetSize() - position));
        std::memcpy(buffer, m_Data + position, available);
        return available;
    }
    const uint8_t* GetMemory() const override { return m_Data; }

private:
    const uint8_t* m_Data;
};

// Reads go through one buffer window of the file range; a read that misses
// it refills the window at the read's position.
class FileRangeSource final : public AudioByteSource
{
public:
    FileRangeSource(uint64_t offset, uint64_t size, size_t bufferSize)
        : AudioByteSource(size)
        , m_Offset(offset)
        , m_Buffer(std::max<size_t>(bufferSize, 4096))
    {
    }

    File& GetFile() { return m_File; }

    size_t ReadAt(uint64_t position, void* buffer, size_t count) override
    {
        auto* out = static_cast<uint8_t*>(buffer);
        size_t done = 0;
        // One read may span several windows. With a 4096-byte window at 0, reading 200 bytes at
        // 4000 copies 96, refills at 4096 and copies the other 104.
        while (done < count && position < GetSize())
        {
            if (position < m_WindowStart || position >= m_WindowStart + m_WindowSize)
            {
                if (!Fill(position))
                    break;
            }
            const size_t inWindow = static_cast<size_t>(m_WindowStart + m_WindowSize - position);
            const size_t step = std::min(inWindow, count - done);
            std::memcpy(out + done, m_Buffer.data() + (position - m_WindowStart), step);
            done += step;
            position += step;
        }
        return done;
    }

private:
    bool Fill(uint64_t position)
    {
        // The window is cut at the end of the range, so bytes that follow it in the file are never
        // returned.
        const size_t want = static_cast<size_t>(std::min<uint64_t>(m_Buffer.size(), GetSize() - position));
        const size_t read = m_File.Read(static_cast<int64_t>(m_Offset + position), m_Buffer.data(), want);
        m_WindowStart = position;
        // A short read leaves a shorter window. An empty one makes ReadAt return what it has so
        // far, and the next read misses and tries the file again.
        m_WindowSize = read;
        return read > 0;
    }

    File m_File;
    uint64_t m_Offset;
    std::vector<uint8_t> m_Buffer;
    uint64_t m_WindowStart = 0;
    uint64_t m_WindowSize = 0;
};
} // namespace

std::unique_ptr<AudioByteSource> AudioByteSource::FromMemory(const uint8_t* data, size_t size)
{
    return std::unique_ptr<AudioByteSource>(new MemorySource(data, size));
}

std::unique_ptr<AudioByteSource> AudioByteSource::FromFileRange(const std::string& path, uint64_t offset,
                                                                uint64_t size, size_t bufferSize, std::string& error)
{
    if (!FileExists(path))
    {
        error = "the file '" + path + "' does not exist";
        return nullptr;
    }
    const int64_t length = GetFileLength(path);
    // The offset is tested first so that the remaining length cannot wrap. For a 100-byte file,
    // offset 90 with size 20 fails because only 10 bytes remain.
    if (length < 0 || offset > static_cast<uint64_t>(length) || size > static_cast<uint64_t>(length) - offset)
    {
        error = "the byte range lies outside the file '" + path + "'";
        return nullptr;
    }
    auto source = std::make_unique<FileRangeSource>(offset, size, bufferSize);
    if (!source->GetFile().Open(path, kFileRead, kFileOpenSilently))
    {
        error = "the file '" + path + "' does not open";
        return nullptr;
    }
    return source;
}

bool AudioByteCursor::Seek(int64_t offset, int whence)
{
    int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<int64_t>(position);
    else if (whence == SEEK_END)
        base = static_cast<int64_t>(source->GetSize());
    const int64_t target = base + offset;
    // The end itself is a valid target. A refused seek leaves the position unchanged.
    if (target < 0 || static_cast<uint64_t>(target) > source->GetSize())
        return false;
    position = static_cast<uint64_t>(target);
    return true;
}
} // namespace Mixer
