#pragma once
// The LZMA payload of an "OrvexWeb" file: 13 header bytes in the LZMA-alone
// layout (5 property bytes, then the data area's length as 8 bytes
// little-endian, of which only the low 32 bits count), then the coded data.
// Decoded through a 262144-byte window; each window's bytes go to
// WriteDecompressed, which the memory and disk-cache kinds store.
//
// Worker thread only.

#include <lzma.h>

#include "PlatformDependent/CommonWebPlugin/FileStream.h"

class CompressedFileStream : public FileStream
{
public:
    static constexpr size_t kWindowSize = 262144;
    static constexpr size_t kLZMAHeaderSize = 13;

    CompressedFileStream();
    ~CompressedFileStream() override;

    void Finish() override;
    void ProcessData(const uint8_t* bytes, size_t length) override;
    uint32_t GetTotalSize() const override { return m_ExpectedLength; }

protected:
    // Stores count window bytes at the data-area offset GetProcessedSize();
    // sets the error when it cannot.
    virtual void WriteDecompressed(const uint8_t* window, size_t count) = 0;
    // Called once the expected length is known, before any byte is written:
    // the kind prepares its storage, or sets the error.
    virtual void PrepareStorage() {}

    void ReleaseDecoder();

private:
    bool InitializeDecoder(const uint8_t* bytes, size_t length);

    lzma_stream m_Decoder = LZMA_STREAM_INIT;
    lzma_allocator m_Allocator{};
    uint32_t m_ExpectedLength = 0;
    uint8_t* m_Window = nullptr;
    bool m_DecoderReady = false;
    // The decoder reached the end of the LZMA data: what follows is ignored.
    bool m_DecoderEnded = false;
};

class CompressedFileStreamMemory : public CompressedFileStream
{
public:
    void AddFile(const std::string& name, uint32_t start, uint32_t end) override;
    int GetKind() const override { return kCompressedFileStreamMemory; }
    void** GetBlocks() const { return m_Store.GetBlocks(); }

protected:
    void PrepareStorage() override;
    void WriteDecompressed(const uint8_t* window, size_t count) override;

private:
    StreamBlockStore m_Store;
};
