/*
 * Decoded payload bytes become files in a temporary cache folder, and a rename turns that folder
 * into a cache entry. One stream class receives decompressed windows and the other raw stored
 * bytes, but both follow the same path: check the space, read the directory from the first bytes,
 * hand each run to DiskCacheWriter, then call Finish. The writer keeps one output file open
 * between chunks, so it depends on the bytes coming in order. When Finish is given an error it
 * moves nothing, and the folder stays for the writer's destructor to remove.
 */
#include "PlatformDependent/CommonWebPlugin/FileStreamDiskCache.h"

#include <algorithm>
#include <cstdio>

#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/Caching/CachingManager.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
const char kCantWrite[] = "Couldn't write to cache file!";
constexpr size_t kStagingSize = 262144;
} // namespace

bool IsCacheFileNameAllowed(const std::string& name)
{
    // The empty test must come first, since front() and back() need at least one character. The
    // two record names are compared with the whole name, because the records lie directly in the
    // download folder.
    if (name.empty() || name.front() == '/' || name == "__info" || name == "__lock")
        return false;
    for (const std::string& component : SplitString(name.data(), name.size(), '/'))
    {
        if (component == "." || component == ".." ||
            IsIgnoredFileName(component.c_str(), static_cast<int>(component.size())))
            return false;
    }
    // Empty components are looked for in the whole string, so "a//b" and "a/" are refused whatever
    // the split does with them.
    return name.find("//") == std::string::npos && name.back() != '/';
}

DiskCacheWriter::DiskCacheWriter(const std::string& url, int version)
    : m_URL(url)
    , m_Version(version)
{
    // A missing folder, a lock file that won't open and a lock that can't be taken all give the
    // same setup error. The constructor can't return it, so the owning stream copies it into its
    // own error.
    m_TempFolder = GetCachingManager().GetTempFolder();
    if (m_TempFolder.empty() || !m_Lock.Open(m_TempFolder + "/__lock", kFileWrite) ||
        !LockFile(m_Lock, kFileLockExclusive))
        m_SetupError = kCantWrite;
}

DiskCacheWriter::~DiskCacheWriter()
{
    // Both files are closed before the folder that holds them is removed. After a successful
    // Finish m_TempFolder is empty, so nothing is deleted here.
    m_Output.Close();
    m_Lock.Close();
    if (!m_TempFolder.empty() && DirectoryExists(m_TempFolder))
        RemovePathRecursive(m_TempFolder);
}

bool DiskCacheWriter::CheckSpace(uint64_t expectedSize, std::string& error)
{
    Cache& cache = GetCachingManager().GetCurrentCache();
    const uint64_t used = cache.GetBytesUsed();
    const uint64_t maximum = cache.GetMaximumBytes();
    // The values are unsigned, so a cache already over its maximum must count as 0 free: with a
    // maximum of 100 and 120 used, the plain subtraction would wrap to a huge number.
    const uint64_t freeBytes = maximum > used ? maximum - used : 0;
    if (freeBytes < expectedSize && !cache.FreeSpace(expectedSize))
    {
        error = "Not enough space in cache to write file.";
        return false;
    }
    return true;
}

// Each entry is cut to its overlap with the chunk and written at its own offset. With processed
// 100, count 50 and an entry from 120 to 200, partStart is 20, partEnd 100 and length 30, at file
// offset 0. The next chunk starts at 150 and continues the same file at offset 30.
void DiskCacheWriter::WriteChunk(const std::vector<StreamFileEntry>& files, uint32_t processed,
                                 const uint8_t* chunk, size_t count, std::string& error)
{
    for (bool deferred = true; deferred;)
    {
        deferred = false;
        bool wrote = false;
        for (const StreamFileEntry& entry : files)
        {
            // Signed 64-bit arithmetic is needed because an entry that began in an earlier chunk
            // gives a negative difference, which is then clamped to 0.
            const int64_t partStart = std::max<int64_t>(int64_t(entry.start) - processed, 0);
            const int64_t partEnd = std::max<int64_t>(int64_t(entry.end) - processed, 0);
            // An empty entry whose start equals processed has a partEnd of 0 and is skipped here,
            // which is why Finish creates such files itself.
            if (partStart >= int64_t(count) || partEnd <= 0)
                continue;
            if (!m_Output.IsOpen() || entry.name != m_OpenName)
            {
                // Only one file is open at a time, so an entry that meets another file still open
                // is left for a further pass over the list.
                if (m_Output.IsOpen())
                {
                    deferred = true;
                    continue;
                }
                if (!IsCacheFileNameAllowed(entry.name) ||
                    !m_Output.Open(m_TempFolder + "/" + entry.name, kFileWrite))
                {
                    if (error.empty())
                        error = kCantWrite;
                    continue;
                }
                m_OpenName = entry.name;
            }
            const int64_t length = std::min<int64_t>(int64_t(count) - partStart, partEnd - partStart);
            const int64_t fileOffset = int64_t(processed) + partStart - entry.start;
            if (!m_Output.Write(fileOffset, chunk + partStart, static_cast<size_t>(length)))
            {
                if (error.empty())
                    error = kCantWrite;
                m_Output.Close();
                m_OpenName.clear();
                continue;
            }
            wrote = true;
            m_BytesWritten += static_cast<uint64_t>(length);
            // The file is closed as soon as its last byte is written, which frees m_Output for the
            // next entry in the same pass.
            if (fileOffset + length == int64_t(entry.end) - entry.start)
            {
                m_Output.Close();
                m_OpenName.clear();
            }
        }
        // Entries out of offset order or overlapping can keep one file open
        // across a whole pass: they are refused rather than waited on.
        if (deferred && !wrote)
        {
            if (error.empty())
                error = kCantWrite;
            return;
        }
    }
}

void DiskCacheWriter::Finish(const std::vector<StreamFileEntry>& files, std::string& error)
{
    // The output is closed even when an error came in, before the early return.
    m_Output.Close();
    m_OpenName.clear();
    if (!error.empty())
        return;
    Cache& cache = GetCachingManager().GetCurrentCache();
    cache.GetFolderPath("", true);
    std::vector<std::string> names;
    for (const StreamFileEntry& entry : files)
    {
        // An empty file that sits on a chunk boundary was never opened.
        if (entry.start == entry.end && !FileExists(m_TempFolder + "/" + entry.name))
        {
            if (!IsCacheFileNameAllowed(entry.name) || !WriteBytesToFile("", 0, m_TempFolder + "/" + entry.name))
            {
                error = kCantWrite;
                return;
            }
        }
        names.push_back(entry.name);
    }
    // The record is written while the folder still has its temporary name, so the entry already
    // has it when it appears in the cache. A size of 0 means failure; otherwise the size counts
    // towards the entry's bytes.
    const size_t infoBytes = WriteBundleInfo(m_TempFolder, names);
    if (infoBytes == 0)
    {
        error = "Couldn't write cache header file.";
        return;
    }
    m_BytesWritten += infoBytes;
    const std::string destination = cache.GetFolderPath(cache.GetFolderName(m_URL, m_Version), false);
    // A rename onto a directory that isn't empty fails, so an older entry for the same URL and
    // version has to go first.
    if (DirectoryExists(destination) && !RemovePathRecursive(destination))
    {
        error = "Couldn't remove existing cached file.";
        return;
    }
    // The lock is held until just before the move, and its file is deleted so that it doesn't end
    // up inside the finished entry.
    m_Lock.Close();
    RemovePathRecursive(m_TempFolder + "/__lock");
    if (std::rename(m_TempFolder.c_str(), destination.c_str()) != 0)
    {
        error = "Couldn't move cache data into place.";
        return;
    }
    // The folder now belongs to the cache. Clearing the name keeps the destructor from trying to
    // remove it, while a failed rename leaves the name set so that the folder is cleaned up.
    m_TempFolder.clear();
    for (const std::string& name : names)
        SetSkipBackupAttribute((destination + "/" + name).c_str());
    PrintConsole("%s cached to %s\n", m_URL.c_str(), destination.c_str());
    cache.AddFolder(destination, m_BytesWritten);
}

// Compressed ------------------------------------------------------------------------

CompressedFileStreamDiskCache::CompressedFileStreamDiskCache(const std::string& url, int version)
    : m_Writer(url, version)
{
    SetError(m_Writer.GetSetupError());
}

void CompressedFileStreamDiskCache::AddFile(const std::string& name, uint32_t start, uint32_t end)
{
    // The values follow the declared order of the struct, where end comes before start. Data goes
    // to disk, so there is no block table to point to.
    m_Files.push_back(StreamFileEntry{name, end, nullptr, start});
}

void CompressedFileStreamDiskCache::WriteDecompressed(const uint8_t* window, size_t count)
{
    const uint32_t processed = GetProcessedSize();
    std::string error;
    if (processed == 0)
    {
        // Nothing has been written yet when processed is 0, so this is the place for the space
        // check and the directory. The error text is filled only by CheckSpace; if it is still
        // empty, the directory was what failed.
        if (!m_Writer.CheckSpace(GetTotalSize(), error) || !ReadDirectory(window, count))
        {
            SetError(error.empty() ? kWebStreamDirectoryError : error);
            return;
        }
    }
    // The last window can be longer than the data: with a total of 1000 and 900 processed, a
    // window of 4096 bytes is cut to 100.
    count = std::min<size_t>(count, GetTotalSize() - processed);
    m_Writer.WriteChunk(m_Files, processed, window, count, error);
    if (!error.empty())
        SetError(error);
}

void CompressedFileStreamDiskCache::Finish()
{
    std::string error = GetError();
    // An error from decoding is passed in, so the writer closes its file and returns without
    // moving the folder.
    m_Writer.Finish(m_Files, error);
    SetError(error);
    ReleaseDecoder();
}

// Stored ------------------------------------------------------------------------------

UncompressedFileStreamDiskCache::UncompressedFileStreamDiskCache(const std::string& url, int version,
                                                                 int64_t expectedLength)
    : m_Writer(url, version)
{
    SetError(m_Writer.GetSetupError());
    // A length of zero or less leaves m_ExpectedLength at 0, so any byte that arrives counts as
    // too much.
    if (expectedLength > 0 && uint64_t(expectedLength) > GetWebStreamDataLimit())
        SetError(FormatString("Invalid Orvex Web File (Data area of %llu bytes is over the limit of %llu bytes).",
                              static_cast<unsigned long long>(expectedLength),
                              static_cast<unsigned long long>(GetWebStreamDataLimit())));
    else if (expectedLength > 0)
        m_ExpectedLength = static_cast<uint32_t>(expectedLength);
}

void UncompressedFileStreamDiskCache::AddFile(const std::string& name, uint32_t start, uint32_t end)
{
    m_Files.push_back(StreamFileEntry{name, end, nullptr, start});
}

void UncompressedFileStreamDiskCache::ProcessData(const uint8_t* bytes, size_t length)
{
    if (!GetError().empty())
        return;
    std::string error;
    if (!m_Started)
    {
        // The first call must already hold the whole directory; a partial one is an error, not a
        // reason to wait for more.
        if (!ReadDirectory(bytes, length))
        {
            SetError(kWebStreamDirectoryError);
            return;
        }
        if (!m_Writer.CheckSpace(m_ExpectedLength, error))
        {
            SetError(error);
            return;
        }
        m_Started = true;
    }
    uint32_t processed = GetProcessedSize();
    // The sum is made in 64 bits so it can't wrap. With 900 processed, 200 arriving and 1000
    // expected, only 100 bytes are kept, and the flag lets the owning stream report a bad length
    // at the end.
    if (processed + uint64_t(length) > m_ExpectedLength)
    {
        ErrorString(FormatString("Processing more than expected, %d < %d", static_cast<int>(processed + length),
                                 static_cast<int>(m_ExpectedLength)));
        m_ReceivedTooMuch = true;
        length = m_ExpectedLength - processed;
    }
    while (length > 0)
    {
        const size_t piece = std::min(length, kStagingSize);
        m_Writer.WriteChunk(m_Files, processed, bytes, piece, error);
        if (!error.empty())
        {
            SetError(error);
            return;
        }
        processed += static_cast<uint32_t>(piece);
        // The processed size advances only after the piece is written, and the next piece takes
        // its offset from it.
        SetProcessedSize(processed);
        bytes += piece;
        length -= piece;
    }
}

void UncompressedFileStreamDiskCache::Finish()
{
    std::string error = GetError();
    m_Writer.Finish(m_Files, error);
    SetError(error);
}

// The caller owns the returned stream. storedLength is used only for a stored payload; the
// compressed kind takes its total from its decoder.
FileStream* CreateDiskCacheFileStream(bool compressed, const std::string& url, int version, int64_t storedLength)
{
    if (compressed)
        return new CompressedFileStreamDiskCache(url, version);
    return new UncompressedFileStreamDiskCache(url, version, storedLength);
}
