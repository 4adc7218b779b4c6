#pragma once
// The asset-bundle disk cache: "OrvexCache" in the user Library folder.
//
//   Shared/               the cache folder, one subfolder per bundle
//   Shared/__info         the cache's record: expiry, version 1, oldest entry
//   Shared/<40 hex>/      one bundle: its files and its "__info" record
//   Temp/<32 hex>/        one download in progress; its "__lock" file is held
//                         open and exclusively locked while it runs
//
// The cache keeps the sizes of its bundle folders and their completion times;
// a background scan rebuilds that from the disk when the cache is selected.
// Entries older than the expiration delay are deleted when seen; when space is
// needed the oldest entries not in use are evicted first.
//
// Any thread: the bookkeeping is under the cache's mutex. The download
// streams are the only writers of bundle folders.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Threads/Thread.h"

// Seconds since 1970-01-01 UTC; tests replace it (null restores the system's).
using CacheClock = int64_t (*)();
void SetCacheClock(CacheClock clock);
int64_t GetCacheTime();

class Cache
{
public:
    static constexpr int32_t kExpirationDelay = 12960000; // 150 days

    Cache();
    ~Cache();
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    uint64_t GetBytesUsed() const { return m_BytesUsed; }
    uint64_t GetMaximumBytes() const { return m_MaximumBytes; }
    int64_t GetExpiryTime() const { return m_ExpiryTime; }
    // No scan is running.
    bool IsReady() const { return m_Ready; }
    // Tests: blocks until the scan has run.
    void WaitUntilReady();

    // Evicts the oldest entries not in use until needed bytes are free;
    // whether they are.
    bool FreeSpace(uint64_t needed);
    // The bundle folder name for the URL and version (see the .cpp).
    std::string GetFolderName(const std::string& url, int version) const;
    // root/cache name/name; with create, the folder is made (empty on
    // failure).
    std::string GetFolderPath(const std::string& name, bool create) const;
    // Registers a finished bundle folder; one that expired is deleted.
    void AddFolder(const std::string& path, uint64_t size);
    // Folders registered now, oldest first (tests and diagnostics).
    std::vector<std::string> GetFolders() const;

private:
    friend class CachingManager;

    struct Record
    {
        std::string path;
        uint64_t size;
        int version;
        int32_t completionTime;
    };

    void Initialize(const std::string& name, uint64_t maximumBytes, bool perApplication);
    void WriteCacheInfo();
    void ReadCacheInfo();
    static void* ScanEntry(void* cache);
    void Scan();
    std::string GetCacheFolder() const;

    std::string m_Name;
    int64_t m_ExpiryTime = 0;
    std::atomic<uint64_t> m_BytesUsed{0};
    std::atomic<uint64_t> m_MaximumBytes{0x7FFFFFFFFFFFFFFFull};
    bool m_PerApplication = false;
    std::atomic<bool> m_Ready{true};
    Thread m_ScanThread;
    mutable std::mutex m_Mutex;
    // By completion time; equal times keep their order.
    std::multimap<int32_t, Record> m_Records;
};

class CachingManager
{
public:
    CachingManager();
    Cache& GetCurrentCache() { return *m_Cache; }
    // Replaces the current cache (its scan is stopped first) with a new one,
    // which starts its scan.
    void SetCache(const std::string& name, uint64_t maximumBytes, bool perApplication);
    // A new, created download folder in "Temp"; empty when it cannot be made.
    std::string GetTempFolder();

private:
    void CleanTemporaryFolders();

    std::unique_ptr<Cache> m_Cache;
};

// Made on first use, with the "Shared" cache; the leftover downloads of
// earlier runs are cleaned then.
CachingManager& GetCachingManager();
// Tests: the next GetCachingManager makes a new one (the old cache's scan is
// stopped), so a test can start from a folder of its own.
void ResetCachingManager();

// "OrvexCache" in the user Library folder; empty when there is none.
std::string GetCacheRoot();

// Writes a bundle's "__info" record into the folder for the file names, with
// the current time; the bytes written, 0 on failure.
size_t WriteBundleInfo(const std::string& folder, const std::vector<std::string>& fileNames);
