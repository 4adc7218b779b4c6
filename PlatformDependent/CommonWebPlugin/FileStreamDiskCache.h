#pragma once
// The decoders of a cached packed download: each file of the data area is
// written into a download folder of the asset-bundle cache
// (CachingManager::GetTempFolder), whose "__lock" file is held open and
// exclusively locked for the download's whole life, so no other player's
// clean-up takes it for a leftover. Finish describes the folder in its
// "__info" record and moves it under its bundle name into the cache; a
// download that never finished is removed with its folder.
//
// Worker thread only.

#include <string>
#include <vector>

#include "PlatformDependent/CommonWebPlugin/CompressedFileStream.h"
#include "Runtime/Utilities/File.h"

// What both kinds share: the download folder, the lock, the open file and
// the bytes written.
class DiskCacheWriter
{
public:
    DiskCacheWriter(const std::string& url, int version);
    ~DiskCacheWriter();
    DiskCacheWriter(const DiskCacheWriter&) = delete;
    DiskCacheWriter& operator=(const DiskCacheWriter&) = delete;

    // The error of setting up the download folder, empty when it is ready.
    const std::string& GetSetupError() const { return m_SetupError; }
    // Makes room for the data area in the cache; false with the error set.
    bool CheckSpace(uint64_t expectedSize, std::string& error);
    // Writes the count bytes of the data area from processed on into the
    // files of the directory they belong to.
    void WriteChunk(const std::vector<StreamFileEntry>& files, uint32_t processed, const uint8_t* chunk,
                    size_t count, std::string& error);
    // Moves the finished folder into the cache.
    void Finish(const std::vector<StreamFileEntry>& files, std::string& error);
    const std::string& GetTempFolder() const { return m_TempFolder; }

private:
    File m_Output;
    File m_Lock;
    std::string m_OpenName;
    std::string m_TempFolder;
    std::string m_URL;
    int m_Version;
    uint64_t m_BytesWritten = 0;
    std::string m_SetupError;
};

// A directory entry name that stays inside the download folder and leaves
// the records alone: not absolute, no "." or ".." component, none of the
// names the cache itself uses ("__info", "__lock") and none that a folder
// listing skips (which could then never be cleaned up).
bool IsCacheFileNameAllowed(const std::string& name);

class CompressedFileStreamDiskCache : public CompressedFileStream
{
public:
    CompressedFileStreamDiskCache(const std::string& url, int version);
    void AddFile(const std::string& name, uint32_t start, uint32_t end) override;
    void Finish() override;
    int GetKind() const override { return kCompressedFileStreamDiskCache; }
    const std::string& GetTempFolder() const { return m_Writer.GetTempFolder(); }

protected:
    void WriteDecompressed(const uint8_t* window, size_t count) override;

private:
    DiskCacheWriter m_Writer;
};

class UncompressedFileStreamDiskCache : public FileStream
{
public:
    UncompressedFileStreamDiskCache(const std::string& url, int version, int64_t expectedLength);
    void AddFile(const std::string& name, uint32_t start, uint32_t end) override;
    void Finish() override;
    void ProcessData(const uint8_t* bytes, size_t length) override;
    int GetKind() const override { return kUncompressedFileStreamDiskCache; }
    uint32_t GetTotalSize() const override { return m_ExpectedLength; }
    const std::string& GetTempFolder() const { return m_Writer.GetTempFolder(); }

private:
    DiskCacheWriter m_Writer;
    uint32_t m_ExpectedLength = 0;
    bool m_Started = false;
};

// The kind for the payload: storedLength is what a stored payload holds
// (complete file size − header size).
FileStream* CreateDiskCacheFileStream(bool compressed, const std::string& url, int version, int64_t storedLength);
