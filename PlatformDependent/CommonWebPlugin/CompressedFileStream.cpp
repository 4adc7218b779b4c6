#include "PlatformDependent/CommonWebPlugin/CompressedFileStream.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/Word.h"

namespace
{
void* AllocateForDecoder(void*, size_t count, size_t size)
{
    if (size != 0 && count > SIZE_MAX / size)
        return nullptr;
    return ORVEX_MALLOC_ALIGNED(kMemFile, count * size, 16);
}

void FreeForDecoder(void*, void* pointer)
{
    if (pointer)
        ORVEX_FREE(kMemFile, pointer);
}

// Room for the dictionary the properties ask for beside the data area.
constexpr uint64_t kDecoderMemoryBesideData = uint64_t(64) << 20;
} // namespace

CompressedFileStream::CompressedFileStream()
{
    m_Allocator.alloc = &AllocateForDecoder;
    m_Allocator.free = &FreeForDecoder;
    m_Decoder.allocator = &m_Allocator;
}

CompressedFileStream::~CompressedFileStream()
{
    ReleaseDecoder();
}

void CompressedFileStream::ReleaseDecoder()
{
    if (m_Window)
    {
        ORVEX_FREE(kMemFile, m_Window);
        m_Window = nullptr;
    }
    if (m_DecoderReady)
    {
        lzma_end(&m_Decoder);
        m_DecoderReady = false;
    }
}

void CompressedFileStream::Finish()
{
    ReleaseDecoder();
}

bool CompressedFileStream::InitializeDecoder(const uint8_t* bytes, size_t length)
{
    if (length < kLZMAHeaderSize)
    {
        SetError(FormatString("Invalid Orvex Web File (LZMA header to short, got %d, needed %d).",
                              static_cast<int>(length), static_cast<int>(kLZMAHeaderSize)));
        return false;
    }
    const uint32_t expected = uint32_t(bytes[5]) | uint32_t(bytes[6]) << 8 | uint32_t(bytes[7]) << 16 |
                              uint32_t(bytes[8]) << 24;
    // The length is checked before the decoder allocates its dictionary
    // from the properties: both come from the file.
    if (expected > GetWebStreamDataLimit())
    {
        SetError(FormatString("Invalid Orvex Web File (Data area of %u bytes is over the limit of %llu bytes).",
                              expected, static_cast<unsigned long long>(GetWebStreamDataLimit())));
        return false;
    }
    // Only the low 32 bits of the length count, so the decoder is told
    // exactly those: it then stops at the data area's end.
    uint8_t header[kLZMAHeaderSize];
    std::memcpy(header, bytes, kLZMAHeaderSize);
    std::memset(header + 9, 0, 4);

    m_Window = static_cast<uint8_t*>(ORVEX_MALLOC_ALIGNED(kMemFile, kWindowSize, 16));
    if (!m_Window)
    {
        SetError("Invalid Orvex Web File (Not enough memory to decode).");
        return false;
    }
    lzma_ret result = lzma_alone_decoder(&m_Decoder, GetWebStreamDataLimit() + kDecoderMemoryBesideData);
    if (result == LZMA_OK)
    {
        m_DecoderReady = true;
        // The header alone: the decoder checks the properties and allocates
        // its tables and dictionary; it produces nothing yet.
        m_Decoder.next_in = header;
        m_Decoder.avail_in = kLZMAHeaderSize;
        while (result == LZMA_OK && m_Decoder.avail_in > 0)
        {
            const size_t before = m_Decoder.avail_in;
            m_Decoder.next_out = m_Window;
            m_Decoder.avail_out = kWindowSize;
            result = lzma_code(&m_Decoder, LZMA_RUN);
            if (result == LZMA_OK && m_Decoder.avail_in == before)
                result = LZMA_PROG_ERROR;
        }
        if (result == LZMA_STREAM_END && expected == 0)
            result = LZMA_OK;
    }
    if (result != LZMA_OK)
    {
        SetError(FormatString("Invalid Orvex Web File (Couldn't Decode LZMA Header, Error %d, props: "
                              "%02x%02x%02x%02x%02x)",
                              static_cast<int>(result), bytes[0], bytes[1], bytes[2], bytes[3], bytes[4]));
        return false;
    }
    m_ExpectedLength = expected;
    PrepareStorage();
    return GetError().empty();
}

void CompressedFileStream::ProcessData(const uint8_t* bytes, size_t length)
{
    if (!GetError().empty())
        return;
    if (!m_DecoderReady)
    {
        if (!InitializeDecoder(bytes, length))
            return;
        bytes += kLZMAHeaderSize;
        length -= kLZMAHeaderSize;
    }
    while (length > 0 && !m_DecoderEnded)
    {
        const uint32_t processed = GetProcessedSize();
        const size_t limit = std::min<size_t>(kWindowSize, m_ExpectedLength - processed);
        if (limit == 0)
            break;
        m_Decoder.next_in = bytes;
        m_Decoder.avail_in = length;
        m_Decoder.next_out = m_Window;
        m_Decoder.avail_out = limit;
        const lzma_ret result = lzma_code(&m_Decoder, LZMA_RUN);
        if (result != LZMA_OK && result != LZMA_STREAM_END)
        {
            SetError("Invalid Orvex Web File (Decompression Failure).");
            return;
        }
        const size_t consumed = length - m_Decoder.avail_in;
        const size_t produced = limit - m_Decoder.avail_out;
        bytes += consumed;
        length -= consumed;
        m_DecoderEnded = result == LZMA_STREAM_END;
        if (produced > 0)
        {
            WriteDecompressed(m_Window, produced);
            if (!GetError().empty())
                return;
            SetProcessedSize(processed + static_cast<uint32_t>(produced));
        }
        else if (consumed == 0)
            break;
    }
}

void CompressedFileStreamMemory::PrepareStorage()
{
    if (!m_Store.Reserve(GetTotalSize()))
        SetError("Invalid Orvex Web File (Not enough memory to decode).");
}

void CompressedFileStreamMemory::WriteDecompressed(const uint8_t* window, size_t count)
{
    if (!m_Store.Write(GetProcessedSize(), window, count))
        SetError("Invalid Orvex Web File (Not enough memory to decode).");
}

void CompressedFileStreamMemory::AddFile(const std::string& name, uint32_t start, uint32_t end)
{
    if (GetProcessedSize() >= end)
        m_Files.push_back(StreamFileEntry{name, end, m_Store.GetBlocks(), start});
}
