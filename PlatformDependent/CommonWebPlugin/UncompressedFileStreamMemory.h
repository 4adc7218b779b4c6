#pragma once
// The stored payload of an "OrvexRaw" file, copied into 102400-byte blocks.
// Its expected length is the complete file size minus the header size, so
// a version-1 file (no complete file size) expects nothing and fails.
//
// Worker thread only, but for the directory, which the main thread reads.

#include "PlatformDependent/CommonWebPlugin/FileStream.h"

class UncompressedFileStream : public FileStream
{
public:
    // expectedLength: complete file size − header size, negative for a
    // version-1 file.
    explicit UncompressedFileStream(int64_t expectedLength);

    void AddFile(const std::string& name, uint32_t start, uint32_t end) override;
    void Finish() override {}
    void ProcessData(const uint8_t* bytes, size_t length) override;
    int GetKind() const override { return kUncompressedFileStreamMemory; }
    uint32_t GetTotalSize() const override { return m_ExpectedLength; }
    void** GetBlocks() const { return m_Store.GetBlocks(); }

protected:
    // The payload bytes beyond the expected length are dropped with the
    // error logged; true when bytes remain to store.
    bool ClipToExpected(size_t& length);

private:
    uint32_t m_ExpectedLength = 0;
    StreamBlockStore m_Store;
};
