#pragma once
// Where an encoded sound's bytes come from: a block of memory that the caller
// keeps alive, or a byte range of a file (a clip streamed from its resource
// file). Reads are positional, so a decoder can seek freely; a file range is
// read through a buffer of the kit's stream buffer size.
//
// A source belongs to one thread at a time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Utilities/File.h"

namespace Mixer
{
class AudioByteSource
{
public:
    virtual ~AudioByteSource() = default;

    uint64_t GetSize() const { return m_Size; }
    // Up to count bytes at the position; fewer only at the end (or after a
    // failed file read).
    virtual size_t ReadAt(uint64_t position, void* buffer, size_t count) = 0;
    // The bytes themselves when they lie in memory, else null: parsers of
    // memory sounds read them in place.
    virtual const uint8_t* GetMemory() const { return nullptr; }

    // Not owned: the memory outlives the source.
    static std::unique_ptr<AudioByteSource> FromMemory(const uint8_t* data, size_t size);
    // The bytes [offset, offset + size) of the file. A range that does not lie
    // inside the file, or a file that does not open, gives null and the error.
    static std::unique_ptr<AudioByteSource> FromFileRange(const std::string& path, uint64_t offset, uint64_t size,
                                                          size_t bufferSize, std::string& error);

protected:
    explicit AudioByteSource(uint64_t size) : m_Size(size) {}

private:
    uint64_t m_Size;
};

// A running read position over a source, for the codec libraries' callbacks.
struct AudioByteCursor
{
    AudioByteSource* source = nullptr;
    uint64_t position = 0;

    size_t Read(void* buffer, size_t count)
    {
        const size_t read = source->ReadAt(position, buffer, count);
        position += read;
        return read;
    }
    // Whence as fseek's; false for a position outside the source.
    bool Seek(int64_t offset, int whence);
};
} // namespace Mixer
