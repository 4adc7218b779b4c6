#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Folders.h"
#include "Runtime/Misc/Caching/CachingManager.h"
#include "Runtime/Misc/Caching/Sha1Hex.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Support/ScratchFolder.h"

namespace
{
namespace fs = std::filesystem;

constexpr int64_t kNow = 2000000000;
int64_t FixedClock()
{
    return kNow;
}

std::string Sha1Of(const std::string& text)
{
    return Sha1Hex(text.data(), text.size());
}

class CachingManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Platform::SetUserRoot(m_Root.Path());
        SetCacheClock(&FixedClock);
        ResetCachingManager();
    }
    void TearDown() override
    {
        ResetCachingManager();
        SetCacheClock(nullptr);
        Platform::SetUserRoot("");
    }

    std::string Root() const { return m_Root.Path() + "/Library/OrvexCache"; }
    // A bundle folder with a file of the size, and a record finished at the
    // time (none when negative).
    std::string MakeBundle(const std::string& name, size_t size, int64_t finished)
    {
        const std::string folder = "Library/OrvexCache/Shared/" + name;
        m_Root.Write(folder + "/data", std::string(size, 'x'));
        if (finished >= 0)
            m_Root.Write(folder + "/__info", "-1\n" + std::to_string(finished) + "\n1\ndata\n");
        return m_Root / folder;
    }
    Cache& ReadyCache()
    {
        Cache& cache = GetCachingManager().GetCurrentCache();
        cache.WaitUntilReady();
        return cache;
    }

    ScratchFolder m_Root;
};
} // namespace

TEST(Sha1HexTest, LowerCaseDigestText)
{
    EXPECT_EQ(Sha1Of("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Sha1Of(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

// The last path component, cut at its query, with the version; and the host
// and port, so the same file name on two hosts makes two entries.
TEST_F(CachingManagerTest, FolderNames)
{
    const Cache& cache = GetCachingManager().GetCurrentCache();
    const struct
    {
        const char* url;
        int version;
        const char* hashed;
    } cases[] = {
        {"http://a.test/x/bundle.pack", 0, "a.test/bundle.pack"},
        {"http://a.test/y/z/bundle.pack?token=1", 0, "a.test/bundle.pack"},
        {"https://b.test/x/bundle.pack", 0, "b.test/bundle.pack"},
        {"http://a.test:8080/bundle.pack", 0, "a.test:8080/bundle.pack"},
        {"http://user:secret@A.TEST/x/bundle.pack", 3, "a.test/bundle.pack@3"},
        {"http://a.test/x/bundle.pack?v=2", -7, "a.test/bundle.pack@-7"},
        {"bundle.pack", 0, "bundle.pack"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cache.GetFolderName(c.url, c.version), Sha1Of(c.hashed)) << c.url;
    EXPECT_NE(cache.GetFolderName("http://a.test/bundle.pack", 0), cache.GetFolderName("http://b.test/bundle.pack", 0));
}

TEST_F(CachingManagerTest, TheScanCountsLiveFoldersAndDeletesExpiredOnes)
{
    const std::string expired = MakeBundle("expired", 100, kNow - 151 * 24 * 3600);
    const std::string unrecorded = MakeBundle("unrecorded", 200, -1);
    const std::string recent = MakeBundle("recent", 300, kNow - 3600);
    const std::string older = MakeBundle("older", 400, kNow - 7200);

    Cache& cache = ReadyCache();
    EXPECT_FALSE(fs::exists(expired));
    EXPECT_EQ(cache.GetFolders(), (std::vector<std::string>{unrecorded, older, recent}));
    EXPECT_EQ(cache.GetBytesUsed(), 200u + (400 + 21) + (300 + 21)); // the records count too
    EXPECT_TRUE(fs::exists(Root() + "/Shared/__info"));
}

TEST_F(CachingManagerTest, EvictionTakesTheOldestFoldersNotInUse)
{
    const std::string unrecorded = MakeBundle("unrecorded", 200, -1);
    const std::string older = MakeBundle("older", 400, kNow - 7200);
    const std::string recent = MakeBundle("recent", 300, kNow - 3600);
    GetCachingManager().SetCache("Shared", 1200, false);
    Cache& cache = ReadyCache();
    const uint64_t used = cache.GetBytesUsed();

    // One folder's worth: the one without a record goes first.
    EXPECT_TRUE(cache.FreeSpace(1200 - used + 150));
    EXPECT_FALSE(fs::exists(unrecorded));
    EXPECT_TRUE(fs::exists(older));

    // Folders in use are skipped, never waited for: nothing else can go.
    File holders[2];
    ASSERT_TRUE(holders[0].Open(older + "/data", kFileRead) && LockFile(holders[0], kFileLockExclusive));
    ASSERT_TRUE(holders[1].Open(recent + "/data", kFileRead) && LockFile(holders[1], kFileLockExclusive));
    EXPECT_FALSE(cache.FreeSpace(1200));
    EXPECT_TRUE(fs::exists(older) && fs::exists(recent));
    EXPECT_EQ(cache.GetFolders().size(), 2u);
}

TEST_F(CachingManagerTest, StartingCleansDownloadsThatNoOneHolds)
{
    m_Root.Write("Library/OrvexCache/Temp/leftover/file", "x");
    m_Root.Write("Library/OrvexCache/Temp/unlocked/__lock", "");
    m_Root.Write("Library/OrvexCache/Temp/live/__lock", "");
    File lock;
    ASSERT_TRUE(lock.Open(Root() + "/Temp/live/__lock", kFileWrite) && LockFile(lock, kFileLockExclusive));
    GetCachingManager();
    EXPECT_FALSE(fs::exists(Root() + "/Temp/leftover"));
    EXPECT_FALSE(fs::exists(Root() + "/Temp/unlocked"));
    EXPECT_TRUE(fs::exists(Root() + "/Temp/live"));
    const std::string temp = GetCachingManager().GetTempFolder();
    EXPECT_EQ(fs::path(temp).parent_path(), fs::path(Root() + "/Temp"));
    EXPECT_EQ(fs::path(temp).filename().string().size(), 32u);
}

TEST_F(CachingManagerTest, BundleRecords)
{
    const std::string folder = m_Root / "bundle";
    fs::create_directories(folder);
    const size_t written = WriteBundleInfo(folder, {"a", "b"});
    std::ifstream file(folder + "/__info");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "-1\n2000000000\n2\na\nb\n");
    EXPECT_EQ(written, text.size());
    // Records are opened with retries; a folder that is not there fails
    // after them, silently.
    SetFileRetrySleep([](double) {});
    EXPECT_EQ(WriteBundleInfo(m_Root / "missing", {"a"}), 0u);
    SetFileRetrySleep(nullptr);
}
