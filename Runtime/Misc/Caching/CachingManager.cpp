/*
 * Maintains a disk cache with one folder per bundle and rebuilds its in-memory index from small
 * text records. CachingManager owns one Cache; selecting another destroys the old one, which joins
 * its scan thread, and then starts a new scan. The scan passes bundle folders through AddFolder
 * into m_Records, a multimap keyed by completion time, and FreeSpace evicts from the oldest end of
 * that map. m_Mutex guards the map and the changes to the byte count, while m_Ready is both the
 * scan's finished flag and its stop signal.
 */
#include "Runtime/Misc/Caching/CachingManager.h"

#include <cstdlib>
#include <ctime>
#include <set>

#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/Misc/Caching/Sha1Hex.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/GUID.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
CacheClock s_Clock = nullptr;
// Held at file scope, not as a function static, so that ResetCachingManager can destroy it and the
// next GetCachingManager builds a fresh one.
std::unique_ptr<CachingManager> s_Manager;

int64_t SystemTime()
{
    return static_cast<int64_t>(std::time(nullptr));
}

std::string Join(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty())
        return a.empty() ? b : a;
    return a + "/" + b;
}

// Opens the record for writing the way every record is written: retried,
// silently.
bool WriteRecord(const std::string& path, const std::string& text)
{
    File file;
    if (!file.Open(path, kFileWrite, kFileOpenRetry | kFileOpenSilently))
        return false;
    const bool written = file.Write(text.data(), text.size());
    file.Close();
    return written;
}

// The record split at newlines, or no pieces when the file is missing or unreadable, so callers
// check the count before they index.
std::vector<std::string> ReadRecord(const std::string& path)
{
    std::string text;
    if (!FileExists(path) || !ReadWholeFileToString(text, path))
        return {};
    return SplitString(text.data(), text.size(), '\n');
}

// The completion time a bundle's record gives, 0 when it has none.
int32_t ReadCompletionTime(const std::string& folder)
{
    const std::vector<std::string> pieces = ReadRecord(Join(folder, "__info"));
    // The sign of the first line marks a bundle record: "-1" followed by "5000" gives 5000, while
    // "1" followed by "5000" gives 0.
    if (pieces.size() >= 2 && std::atol(pieces[0].c_str()) < 0)
        return static_cast<int32_t>(std::atol(pieces[1].c_str()));
    return 0;
}

// A file counts by its length and a folder by the sum of its entries, through all subfolders; an
// empty folder gives 0.
uint64_t FolderSize(const std::string& path)
{
    if (!DirectoryExists(path))
        return static_cast<uint64_t>(GetFileLength(path));
    std::set<std::string> contents;
    GetFolderContentsAtPath(path, contents);
    uint64_t size = 0;
    for (const std::string& entry : contents)
        size += FolderSize(entry);
    return size;
}

int VersionOfFolder(const std::string& path)
{
    const std::string name = LastPathComponent(path);
    const size_t at = name.rfind('@');
    return at == std::string::npos ? 0 : std::atoi(name.c_str() + at + 1);
}

// "host:port" of the URL, lower-cased and without credentials; empty when the
// URL names none.
std::string AuthorityOf(const std::string& url)
{
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return std::string();
    const size_t begin = scheme + 3;
    const size_t end = url.find_first_of("/?#", begin);
    std::string authority = url.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    // The last @ is the one that ends the credentials, so an @ inside a password is dropped along
    // with them.
    const size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority.erase(0, at + 1);
    for (char& c : authority)
        c = ToLowerAscii(c);
    return authority;
}
} // namespace

void SetCacheClock(CacheClock clock)
{
    s_Clock = clock;
}

int64_t GetCacheTime()
{
    return s_Clock ? s_Clock() : SystemTime();
}

std::string GetCacheRoot()
{
    const std::string library = GetLibraryFolder();
    return library.empty() ? std::string() : library + "/OrvexCache";
}

size_t WriteBundleInfo(const std::string& folder, const std::vector<std::string>& fileNames)
{
    // ReadCompletionTime accepts the record by its leading -1 and takes the time from the second
    // line, so the order of these fields must stay.
    std::string text = FormatString("%i\n%i\n%i\n", -1, static_cast<int>(GetCacheTime()),
                                    static_cast<int>(fileNames.size()));
    for (const std::string& name : fileNames)
        text += name + "\n";
    return WriteRecord(Join(folder, "__info"), text) ? text.size() : 0;
}

// Cache ---------------------------------------------------------------------------

Cache::Cache() = default;

Cache::~Cache()
{
    // Ends the scan loop at its next folder.
    m_Ready = true;
    // The scan uses this object's mutex and map, so its thread has to finish before they are
    // destroyed.
    m_ScanThread.Join(true);
}

std::string Cache::GetCacheFolder() const
{
    return Join(GetCacheRoot(), m_Name);
}

void Cache::Initialize(const std::string& name, uint64_t maximumBytes, bool perApplication)
{
    m_Name = name;
    if (DirectoryExists(GetCacheFolder()))
    {
        // An existing folder has its expiry renewed on disk before the record is read back.
        // Nothing is indexed yet, so the oldest entry is written as 0 until Scan writes the record
        // again.
        m_ExpiryTime = GetCacheTime() + kExpirationDelay;
        WriteCacheInfo();
    }
    m_MaximumBytes = maximumBytes;
    m_PerApplication = perApplication;
    // Set before ReadCacheInfo, which leaves the value alone when there is no record to read.
    m_ExpiryTime = GetCacheTime() + kExpirationDelay;
    ReadCacheInfo();
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_BytesUsed = 0;
        m_Records.clear();
    }
    // Must be cleared before the thread starts: Scan stops at its first entry when it finds the
    // flag set, and WaitUntilReady would not wait for it.
    m_Ready = false;
    m_ScanThread.SetName("CacheScan");
    m_ScanThread.Start(&Cache::ScanEntry, this);
}

void Cache::WriteCacheInfo()
{
    uint64_t oldest = 0;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The map is ordered by completion time, so its first key is the oldest. A negative time
        // is raised to 0, since the cast to unsigned would turn it into a huge number.
        if (!m_Records.empty())
            oldest = static_cast<uint64_t>(std::max<int32_t>(m_Records.begin()->first, 0));
    }
    WriteRecord(Join(GetCacheFolder(), "__info"),
                FormatString("%llu\n%d\n%llu\n", static_cast<unsigned long long>(m_ExpiryTime), 1,
                             static_cast<unsigned long long>(oldest)));
}

void Cache::ReadCacheInfo()
{
    const std::vector<std::string> pieces = ReadRecord(Join(GetCacheFolder(), "__info"));
    if (!pieces.empty())
        m_ExpiryTime = std::atol(pieces[0].c_str());
}

void* Cache::ScanEntry(void* cache)
{
    static_cast<Cache*>(cache)->Scan();
    return nullptr;
}

void Cache::Scan()
{
    std::set<std::string> contents;
    GetFolderContentsAtPath(GetCacheFolder(), contents);
    for (const std::string& entry : contents)
    {
        if (m_Ready || m_ScanThread.IsQuitRequested())
            break;
        // Plain files in the cache folder, such as its own "__info", are not bundles. The size is
        // measured before AddFolder takes the mutex, so other threads are not held up by the disk
        // walk.
        if (DirectoryExists(entry))
            AddFolder(entry, FolderSize(entry));
    }
    // WriteCacheInfo locks m_Mutex itself and the mutex is not recursive, so this call has to come
    // before the lock below.
    if (DirectoryExists(GetCacheFolder()))
        WriteCacheInfo();
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Ready = true;
}

void Cache::WaitUntilReady()
{
    while (!m_Ready)
        Thread::SleepSeconds(0.001);
    m_ScanThread.Join(false);
}

void Cache::AddFolder(const std::string& path, uint64_t size)
{
    const int32_t completion = ReadCompletionTime(path);
    // At time 20000000 the limit is 7040000: a bundle completed at 7000000 is deleted, one at
    // 7040000 stays. A time of 0, meaning no usable record, does not expire but sorts ahead of
    // dated bundles, so FreeSpace tries it first.
    if (completion > 0 && completion < GetCacheTime() - kExpirationDelay)
    {
        RemovePathRecursive(path);
        return;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_BytesUsed += size;
    m_Records.emplace(completion, Record{path, size, VersionOfFolder(path), completion});
}

bool Cache::FreeSpace(uint64_t needed)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Tested before subtracting because both values are unsigned; a cache over its maximum has 0
    // bytes free, not a wrapped huge number.
    auto freeBytes = [this] { return m_MaximumBytes > m_BytesUsed ? m_MaximumBytes - m_BytesUsed : 0; };
    // With a maximum of 100, 90 used and 30 needed, evicting entries of 15 and 10 raises the free
    // space from 10 to 25 to 35, and the walk stops there.
    for (auto it = m_Records.begin(); it != m_Records.end() && freeBytes() < needed;)
    {
        const Record& record = it->second;
        // A folder already gone from disk just loses its record. One that is locked or cannot be
        // removed keeps its record and its bytes, and the next oldest is tried.
        if (!DirectoryExists(record.path) || (!IsPathLocked(record.path) && RemovePathRecursive(record.path)))
        {
            m_BytesUsed -= std::min<uint64_t>(record.size, m_BytesUsed);
            it = m_Records.erase(it);
        }
        else
            ++it;
    }
    return freeBytes() >= needed;
}

// The last path component of the URL, cut at its query, after the URL's host
// and port, with "@<version>" for a version other than 0: one bundle file
// name on two hosts makes two entries, never one serving the other.
std::string Cache::GetFolderName(const std::string& url, int version) const
{
    const size_t slash = url.rfind('/');
    std::string name = slash == std::string::npos ? url : url.substr(slash + 1);
    name = name.substr(0, name.find('?'));
    const std::string authority = AuthorityOf(url);
    // This text is the entry's identity: changing how it is put together gives bundles already on
    // disk names that no longer match.
    std::string text = authority.empty() ? name : authority + "/" + name;
    if (version != 0)
        text += FormatString("@%d", version);
    return Sha1Hex(text.data(), text.size());
}

std::string Cache::GetFolderPath(const std::string& name, bool create) const
{
    const std::string path = Join(GetCacheFolder(), name);
    if (create && !CreateDirectoryRecursive(path))
        return std::string();
    return path;
}

std::vector<std::string> Cache::GetFolders() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<std::string> folders;
    for (const auto& [time, record] : m_Records)
        folders.push_back(record.path);
    return folders;
}

// CachingManager --------------------------------------------------------------------

CachingManager::CachingManager()
{
    SetCache("Shared", 0x7FFFFFFFFFFFFFFFull, false);
    CleanTemporaryFolders();
}

void CachingManager::SetCache(const std::string& name, uint64_t maximumBytes, bool perApplication)
{
    // The old cache goes first, so its scan has ended before the new one starts on what may be the
    // same folder.
    m_Cache.reset();
    m_Cache = std::make_unique<Cache>();
    m_Cache->Initialize(name, maximumBytes, perApplication);
}

std::string CachingManager::GetTempFolder()
{
    uint32_t guid[4];
    NewGUID(guid);
    const std::string path = Join(Join(GetCacheRoot(), "Temp"), GUIDToString(guid));
    return CreateDirectoryRecursive(path) ? path : std::string();
}

void CachingManager::CleanTemporaryFolders()
{
    std::set<std::string> contents;
    if (!GetFolderContentsAtPath(Join(GetCacheRoot(), "Temp"), contents))
        return;
    for (const std::string& entry : contents)
    {
        // A held lock means a download is still running there. A folder with no lock file, or with
        // one nobody holds, is a leftover and is removed.
        if (FileExists(Join(entry, "__lock")) && IsPathLocked(entry))
            continue;
        RemovePathRecursive(entry);
    }
}

CachingManager& GetCachingManager()
{
    // Download threads ask for it too.
    static std::mutex creation;
    std::lock_guard<std::mutex> lock(creation);
    if (!s_Manager)
        s_Manager = std::make_unique<CachingManager>();
    return *s_Manager;
}

void ResetCachingManager()
{
    s_Manager.reset();
}
