#include "PlatformDependent/CommonWebPlugin/FileStream.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
std::atomic<uint64_t> s_DataLimit{uint64_t(1) << 30};

bool ReadU32(const uint8_t*& cursor, const uint8_t* end, uint32_t& value)
{
    if (end - cursor < 4)
        return false;
    value = uint32_t(cursor[0]) << 24 | uint32_t(cursor[1]) << 16 | uint32_t(cursor[2]) << 8 | cursor[3];
    cursor += 4;
    return true;
}
} // namespace

const char* const kWebStreamDirectoryError = "Invalid Orvex Web File (Can't read Directory).";

uint64_t GetWebStreamDataLimit()
{
    return s_DataLimit.load(std::memory_order_relaxed);
}

void SetWebStreamDataLimit(uint64_t bytes)
{
    s_DataLimit.store(bytes, std::memory_order_relaxed);
}

bool FileStream::ReadDirectory(const uint8_t* bytes, size_t length)
{
    m_Files.clear();
    const uint8_t* cursor = bytes;
    const uint8_t* end = bytes + length;
    uint32_t count = 0;
    if (!ReadU32(cursor, end, count))
        return false;
    const uint64_t dataArea = GetTotalSize();
    for (uint32_t i = 0; i < count; ++i)
    {
        const void* zero = std::memchr(cursor, 0, static_cast<size_t>(end - cursor));
        if (!zero)
            return false;
        std::string name(reinterpret_cast<const char*>(cursor), static_cast<const uint8_t*>(zero) - cursor);
        cursor = static_cast<const uint8_t*>(zero) + 1;
        uint32_t offset = 0;
        uint32_t size = 0;
        if (!ReadU32(cursor, end, offset) || !ReadU32(cursor, end, size))
            return false;
        // In 64 bits: offset + size may not wrap into the area.
        if (uint64_t(offset) + size > dataArea)
            return false;
        AddFile(name, offset, offset + size);
    }
    return true;
}

StreamBlockStore::~StreamBlockStore()
{
    if (!m_Blocks)
        return;
    for (size_t i = 0; i < m_BlockCount; ++i)
        if (m_Blocks[i])
            ORVEX_FREE(kMemFile, m_Blocks[i]);
    ORVEX_FREE(kMemFile, m_Blocks);
}

bool StreamBlockStore::Reserve(uint32_t length)
{
    m_BlockCount = length / kWebStreamBlockSize + 1;
    m_Length = length;
    m_Blocks = static_cast<void**>(ORVEX_MALLOC(kMemFile, m_BlockCount * sizeof(void*)));
    if (!m_Blocks)
    {
        PrintConsole("Could not allocate decompress buffer blocks array (size %d)\n", static_cast<int>(length));
        m_BlockCount = 0;
        return false;
    }
    std::memset(m_Blocks, 0, m_BlockCount * sizeof(void*));
    return true;
}

bool StreamBlockStore::Write(uint32_t offset, const uint8_t* bytes, size_t length)
{
    if (!m_Blocks || offset + uint64_t(length) > m_Length)
        return false;
    while (length > 0)
    {
        const size_t index = offset / kWebStreamBlockSize;
        const size_t within = offset % kWebStreamBlockSize;
        if (!m_Blocks[index])
        {
            m_Blocks[index] = ORVEX_MALLOC_ALIGNED(kMemFile, kWebStreamBlockSize, 16);
            if (!m_Blocks[index])
            {
                PrintConsole("Could not allocate small decompress buffer block (size %d)\n",
                             static_cast<int>(kWebStreamBlockSize));
                return false;
            }
        }
        const size_t piece = std::min(length, size_t(kWebStreamBlockSize) - within);
        std::memcpy(static_cast<uint8_t*>(m_Blocks[index]) + within, bytes, piece);
        bytes += piece;
        offset += static_cast<uint32_t>(piece);
        length -= piece;
    }
    return true;
}
