/*
 * Downloads packs through cached web streams and checks what ends up on disk. Each test gets its
 * own user root with a newly started caching manager. A stream unpacks into a locked folder below
 * Temp, and the finished result becomes a bundle folder named from the URL and version. The tests
 * follow that path to its end, and stop it with too small a cache, with entry names that would
 * leave the folder, and with a clean-up that runs in the middle of a download.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Folders.h"
#include "PlatformDependent/CommonWebPlugin/FileStreamDiskCache.h"
#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"
#include "Runtime/Misc/Caching/CachingManager.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/PlatformDependent/CommonWebPlugin/WebStreamTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ScratchFolder.h"
#include "Tools/WebPackWriter/WebPackWriter.h"

namespace
{
namespace fs = std::filesystem;

const char kURL[] = "http://packs.test:8080/levels/bundle.pack?session=1";

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Sorted because a directory is listed in no particular order. A folder that does not exist gives
// an empty list, since the error is swallowed, so use fs::exists where the difference matters.
std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class DiskCacheStreamTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The root must be set before the manager is reset, so that the new manager finds its
        // cache inside the scratch folder. The wait lets the cache finish getting ready before a
        // stream uses it.
        Platform::SetUserRoot(m_Root.Path());
        ResetCachingManager();
        GetCachingManager().GetCurrentCache().WaitUntilReady();
    }
    void TearDown() override
    {
        ResetCachingManager();
        Platform::SetUserRoot("");
    }

    fs::path CacheRoot() const { return fs::path(m_Root.Path()) / "Library" / "OrvexCache"; }
    fs::path BundleFolder(const char* url, int version) const
    {
        return CacheRoot() / "Shared" / GetCachingManager().GetCurrentCache().GetFolderName(url, version);
    }

    // Runs the pack through a cached stream; the stream's error.
    std::string Download(const std::string& pack, const char* url = kURL, int version = 0)
    {
        StreamHolder stream(new OrvexWebStream(url, version));
        FeedInPieces(*stream, pack, 50000);
        // A settled stream has an error or is both finished and ready; WaitAndUpdate then lets the
        // last work complete before the error is read. The holder releases the stream after the
        // return value has been copied.
        EXPECT_TRUE(PumpUntilSettled(*stream));
        stream->WaitAndUpdate();
        return stream->GetError();
    }

    ScratchFolder m_Root;
};
} // namespace

TEST_F(DiskCacheStreamTest, AFinishedDownloadBecomesABundleFolder)
{
    const std::vector<WebPackFile> files = {{"one", std::string(300000, 'a')}, {"two", "short"}, {"three", ""},
                                            {"four", std::string(200000, 'd')}};
    // Both passes use the same URL and version, so the second one already has to replace the
    // folder of the first.
    for (bool compressed : {true, false})
    {
        SCOPED_TRACE(compressed ? "OrvexWeb" : "OrvexRaw");
        WebPackOptions options;
        options.compressed = compressed;
        LogCapture log;
        ASSERT_EQ(Download(WriteWebPack(files, options)), "");
        const fs::path folder = BundleFolder(kURL, 0);
        EXPECT_EQ(Entries(folder), (std::vector<std::string>{"__info", "four", "one", "three", "two"}));
        for (const WebPackFile& file : files)
            EXPECT_TRUE(ReadFile(folder / file.name) == file.bytes) << file.name;
        const std::string info = ReadFile(folder / "__info");
        EXPECT_EQ(info.substr(0, 3), "-1\n");
        // The info file has the number of files followed by their names in pack order, unlike the
        // sorted list above; the empty file counts as well.
        EXPECT_NE(info.find("\n4\none\ntwo\nthree\nfour\n"), std::string::npos) << info;
        EXPECT_TRUE(Entries(CacheRoot() / "Temp").empty());
        EXPECT_EQ(GetCachingManager().GetCurrentCache().GetFolders().back(), folder.string());
    }
    // The same URL and version again replaces the folder.
    ASSERT_EQ(Download(WriteWebPack({{"other", "bytes"}})), "");
    EXPECT_EQ(Entries(BundleFolder(kURL, 0)), (std::vector<std::string>{"__info", "other"}));
}

TEST_F(DiskCacheStreamTest, NoSpaceFailsBeforeAnyFileIsWritten)
{
    // The cache may hold 1000 bytes and the pack's one file has 5000, so the space check has to
    // stop it. The stream is still held here, which is why its temporary folder can be inspected
    // and contains the lock alone.
    GetCachingManager().SetCache("Shared", 1000, false);
    GetCachingManager().GetCurrentCache().WaitUntilReady();
    StreamHolder stream(new OrvexWebStream(kURL, 0));
    FeedInPieces(*stream, WriteWebPack({{"big", std::string(5000, 'b')}}), 50000);
    ASSERT_TRUE(PumpUntilSettled(*stream));
    EXPECT_EQ(stream->GetError(), "Not enough space in cache to write file.");
    const auto* fileStream = dynamic_cast<CompressedFileStreamDiskCache*>(stream->GetFileStream());
    ASSERT_NE(fileStream, nullptr);
    EXPECT_EQ(Entries(fileStream->GetTempFolder()), std::vector<std::string>{"__lock"});
    EXPECT_FALSE(fs::exists(BundleFolder(kURL, 0)));
}

// Entry names come from the download: none may leave the download folder or
// overwrite the cache's own records.
TEST_F(DiskCacheStreamTest, HostileEntryNamesAreRefused)
{
    // Each pack also has a harmless second file. One refused name fails the whole download, so
    // that file must not turn into a bundle folder either.
    for (const char* name : {"../escaped", "../../../escaped", "/tmp/escaped-abs", "__info", "__lock", "a/../../escaped",
                             ".hidden", "sub/file"})
    {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_EQ(Download(WriteWebPack({{name, "hostile"}, {"fine", "ok"}})), "Couldn't write to cache file!");
        EXPECT_FALSE(fs::exists(BundleFolder(kURL, 0)));
        EXPECT_FALSE(fs::exists(CacheRoot() / "escaped"));
        EXPECT_FALSE(fs::exists(CacheRoot() / "Temp" / "escaped"));
        EXPECT_FALSE(fs::exists(fs::path(m_Root.Path()) / "escaped"));
        EXPECT_TRUE(Entries(CacheRoot() / "Temp").empty()) << "an unfinished download leaves nothing behind";
    }
    EXPECT_FALSE(fs::exists("/tmp/escaped-abs"));
    EXPECT_FALSE(IsCacheFileNameAllowed(""));
    EXPECT_TRUE(IsCacheFileNameAllowed("BuildPlayer-Extra.sharedAssets"));
}

// Another player's clean-up (a new caching manager) keeps a live download.
TEST_F(DiskCacheStreamTest, ALiveDownloadHoldsItsLock)
{
    StreamHolder stream(new OrvexWebStream(kURL, 0));
    std::string noise(400000, '\0');
    uint32_t seed = 7;
    // Takes the top byte of a simple generator, which LZMA can hardly shrink. The pack therefore
    // stays near 400000 bytes and the 140000 fed first are surely not all of it.
    for (char& c : noise)
        c = static_cast<char>((seed = seed * 1664525u + 1013904223u) >> 24);
    const std::string pack = WriteWebPack({{"big", noise}});
    // A full input block: the worker takes only full ones while the download runs.
    ASSERT_GT(pack.size(), 140000u);
    FeedInPieces(*stream, pack.substr(0, 140000), 10000, false);
    ASSERT_TRUE(PumpStreamsUntil([&] { return stream->GetFileStream() != nullptr; })) << stream->GetError();
    const std::string temp = dynamic_cast<CompressedFileStreamDiskCache*>(stream->GetFileStream())->GetTempFolder();
    EXPECT_TRUE(IsPathLocked(temp));
    // Starting the manager again runs its clean-up over the Temp folder while this stream is still
    // writing there; the held lock is what keeps the folder. After the download finishes, the
    // folder must be gone.
    ResetCachingManager();
    GetCachingManager().GetCurrentCache().WaitUntilReady();
    EXPECT_TRUE(fs::exists(temp));
    FeedInPieces(*stream, pack.substr(140000), 50000);
    ASSERT_TRUE(PumpUntilSettled(*stream));
    stream->WaitAndUpdate();
    EXPECT_EQ(stream->GetError(), "");
    EXPECT_FALSE(fs::exists(temp));
}
