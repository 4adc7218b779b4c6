/*
 * Drives web streams from packs built in memory, with no network. The header parser is tested on
 * its own; the other tests feed bytes to a stream, whose worker unpacks them, and run the
 * per-frame update by hand until segments are published or an error is set. They check that files
 * appear only once their bytes are there, that their names are vetted before registration, that
 * damaged packs end with a definite error, and that a stream can be failed or released at an early
 * stage. Several tests patch bytes of a valid pack at offsets counted from the parsed header size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamHeader.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/PlatformDependent/CommonWebPlugin/WebStreamTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/PersistentManagerFixture.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"
#include "Tools/WebPackWriter/WebPackWriter.h"

namespace
{
// Bytes that LZMA does not shrink to nothing, so a pack spans several input
// blocks either way.
std::string NoiseBytes(size_t length, uint32_t seed)
{
    std::string bytes(length, '\0');
    for (char& c : bytes)
    {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>((seed >> 24) % 7);
    }
    return bytes;
}

std::vector<WebPackFile> ThreeFiles()
{
    return {{"first", NoiseBytes(150000, 1)}, {"second", NoiseBytes(90000, 2)}, {"third", NoiseBytes(170000, 3)}};
}

uint32_t ReadU32(const std::string& bytes, size_t at)
{
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint8_t(bytes[at + 3]);
}

// Overwrites four bytes in place, highest byte first: 0x7FFFFFFF becomes 7F FF FF FF. The string
// must already reach to at + 4.
void WriteU32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

WebStreamHeader ParseHeader(const std::string& pack)
{
    WebStreamHeader header;
    const auto* bytes = reinterpret_cast<const uint8_t*>(pack.data());
    EXPECT_EQ(ParseWebStreamHeader(header, bytes, bytes + pack.size()), kWebStreamHeaderComplete);
    return header;
}

// The data of the file as the stream holds it in its blocks.
std::string EntryBytes(const StreamFileEntry& entry)
{
    std::string bytes;
    for (uint32_t at = entry.start; at < entry.end; ++at)
        bytes.push_back(static_cast<const char*>(entry.blocks[at / kWebStreamBlockSize])[at % kWebStreamBlockSize]);
    return bytes;
}

// Returns an empty string if the pack loads without an error. The stream gets no URL and keeps its
// data in memory blocks.
std::string RunToError(const std::string& pack, size_t piece = 1 << 20)
{
    StreamHolder stream(new OrvexWebStream(nullptr, 0));
    FeedInPieces(*stream, pack, piece);
    EXPECT_TRUE(PumpUntilSettled(*stream));
    return stream->GetError();
}
} // namespace

TEST(WebStreamHeaderTest, ClassifiesDownloadsByTheirFirstBytes)
{
    const std::string pack = WriteWebPack(ThreeFiles(), WebPackOptions{});
    const WebStreamHeader header = ParseHeader(pack);
    EXPECT_TRUE(header.compressed);
    EXPECT_EQ(header.completeFileSize, pack.size());
    EXPECT_EQ(header.segments.size(), 1u);

    std::string fewerSegments = pack;
    // The offsets back from the header's end fit a table with a single segment, which the check
    // above ensures. A pack with more segments would have a longer table and put both fields
    // further back.
    WriteU32(fewerSegments, header.headerSize - 24, 2); // needed 2 of 1
    std::string hugeTable = pack;
    WriteU32(hugeTable, header.headerSize - 20, 0x7FFFFFFF); // count

    const struct
    {
        const char* name;
        std::string bytes;
        WebStreamHeaderResult result;
    } cases[] = {
        {"complete", pack, kWebStreamHeaderComplete},
        {"signature unfinished", "OrvexW", kWebStreamHeaderNeedsMoreData},
        {"header cut short", pack.substr(0, header.headerSize - 1), kWebStreamHeaderNeedsMoreData},
        {"other signature", std::string("PK\3\4\0zip", 8), kWebStreamHeaderNotWebStream},
        {"needed above count", fewerSegments, kWebStreamHeaderNotWebStream},
        // The count is checked against the bytes before the table is sized.
        {"table past the bytes", hugeTable, kWebStreamHeaderNeedsMoreData},
    };
    for (const auto& c : cases)
    {
        WebStreamHeader parsed;
        const auto* bytes = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_EQ(ParseWebStreamHeader(parsed, bytes, bytes + c.bytes.size()), c.result) << c.name;
    }

    for (uint32_t version : {1u, 2u, 3u})
    {
        WebPackOptions options;
        options.compressed = false;
        options.formatVersion = version;
        const std::string raw = WriteWebPack(ThreeFiles(), options);
        // Version 1 has no complete file size, so it parses as 0. The raw version 1 pack among the
        // broken ones fails for its length.
        EXPECT_EQ(ParseHeader(raw).completeFileSize, version == 1 ? 0u : raw.size()) << version;
    }
}

class WebStreamTest : public PersistentManagerFixture
{
};

// Whatever the pieces the download arrives in, segments are published in
// table order, only files whose bytes are all there are listed, and their
// bytes are the pack's.
TEST_F(WebStreamTest, PublishesSegmentsInOrderWhateverThePieces)
{
    const std::vector<WebPackFile> files = ThreeFiles();
    for (bool compressed : {true, false})
    {
        WebPackOptions options;
        options.compressed = compressed;
        // The counts are cumulative: the first segment ends after file one, the second after file
        // three.
        options.segmentFileCounts = {1, 3};
        options.segmentsNeeded = 1;
        const std::string pack = WriteWebPack(files, options);
        const WebStreamHeader header = ParseHeader(pack);
        // Single bytes cut every field of the header apart, 131071 and 131073 fall one byte either
        // side of a 128 KiB boundary, and the last size brings everything at once.
        for (size_t piece : {size_t(1), size_t(131071), size_t(131073), pack.size()})
        {
            SCOPED_TRACE(testing::Message() << (compressed ? "OrvexWeb" : "OrvexRaw") << " in pieces of " << piece);
            StreamHolder stream(new OrvexWebStream(nullptr, 0));
            int lastAvailable = 0;
            // Runs after each update, on the thread that publishes. No file stream exists until
            // the header has been parsed, so the first rounds may have nothing to check. Neither a
            // published segment nor a listed file may reach past the bytes processed so far, and
            // the segment count never goes back.
            auto checkInvariants = [&] {
                FileStream* fileStream = stream->GetFileStream();
                if (!fileStream)
                    return;
                const uint32_t processed = fileStream->GetProcessedSize();
                EXPECT_GE(stream->GetSegmentsAvailable(), lastAvailable);
                lastAvailable = stream->GetSegmentsAvailable();
                for (int i = 0; i < lastAvailable; ++i)
                    EXPECT_LE(header.segments[i].dataEnd, processed);
                for (const StreamFileEntry& entry : fileStream->GetFiles())
                    EXPECT_LE(entry.end, processed) << entry.name;
            };
            FeedInPieces(*stream, pack, piece);
            ASSERT_TRUE(PumpStreamsUntil([&] { return stream->GetSegmentsAvailable() == 2 || stream->HasError(); },
                                         10.0, checkInvariants));
            EXPECT_EQ(stream->GetError(), "");
            EXPECT_TRUE(stream->IsReady());
            // The last segment can be out while the worker has still to end, so the stream is
            // waited for before it is asked whether it finished.
            stream->WaitAndUpdate();
            EXPECT_TRUE(stream->IsFinished());
            const std::vector<StreamFileEntry>& listed = stream->GetFileStream()->GetFiles();
            ASSERT_EQ(listed.size(), files.size());
            for (size_t i = 0; i < files.size(); ++i)
            {
                EXPECT_EQ(listed[i].name, files[i].name);
                EXPECT_TRUE(EntryBytes(listed[i]) == files[i].bytes) << files[i].name;
            }
        }
    }
}

TEST_F(WebStreamTest, ReadyFollowsTheNeededSegmentsBeforeTheDownloadEnds)
{
    WebPackOptions options;
    options.compressed = false;
    options.segmentFileCounts = {1, 3};
    options.segmentsNeeded = 1;
    const std::vector<WebPackFile> files = ThreeFiles();
    const std::string pack = WriteWebPack(files, options);
    const WebStreamHeader header = ParseHeader(pack);
    StreamHolder stream(new OrvexWebStream(nullptr, 0));
    // Enough full input blocks for the first segment, not for the second.
    const size_t part = (header.headerSize + header.segments[0].dataEnd) / OrvexWebStream::kInputBlockSize + 1;
    FeedInPieces(*stream, pack.substr(0, part * OrvexWebStream::kInputBlockSize), 65536, false);
    ASSERT_TRUE(PumpStreamsUntil([&] { return stream->IsReady(); }));
    // One segment is needed and one is there, so the stream is ready while the download is still
    // open.
    EXPECT_EQ(stream->GetSegmentsAvailable(), 1);
    EXPECT_FALSE(stream->IsFinished());
    EXPECT_LT(stream->GetFileStream()->GetFiles().size(), files.size()) << "the third file is not there yet";
    FeedInPieces(*stream, pack.substr(part * OrvexWebStream::kInputBlockSize), 65536);
    ASSERT_TRUE(PumpStreamsUntil([&] { return stream->GetSegmentsAvailable() == 2; }));
    EXPECT_EQ(GetLiveWebStreamCount(), 0) << "a stream with every segment is no longer visited";
}

// A pack's file registers with the persistent manager and its objects load
// by the file's name; names of the player's own files are refused, once each.
TEST_F(WebStreamTest, RegistersCompleteFilesButNotThePlayersOwnNames)
{
    GameObject* original = NewTestGameObject("FromThePack");
    {
        // Writes a real object file and reads it back as bytes. The original is destroyed in
        // between, so the object loaded at the end can only come from the pack.
        DataFolderWriter writer(Folder());
        writer.AddGameObject("packsource", *original);
        ASSERT_TRUE(writer.Write());
    }
    DestroyTestGameObject(original);
    std::string serialized;
    ASSERT_TRUE(ReadWholeFileToString(serialized, Folder() + "/packsource"));

    // All six entries have the same valid content, so the name alone decides which are registered.
    // The last one also exists as a file in Folder(), written above.
    const std::vector<WebPackFile> files = {{"mainData", serialized},
                                            {"BuildPlayer-Packed", serialized},
                                            {"level3", serialized},
                                            {"sharedassets0.assets", serialized},
                                            {"library/orvex default resources", serialized},
                                            {"packsource", serialized}};
    WebPackOptions options;
    options.segmentFileCounts = {2, 4, 6};
    const std::string pack = WriteWebPack(files, options);

    LogCapture log;
    StreamHolder stream(new OrvexWebStream(nullptr, 0));
    stream->SetRegisterFiles(true);
    FeedInPieces(*stream, pack, 7);
    ASSERT_TRUE(PumpStreamsUntil([&] { return stream->GetSegmentsAvailable() == 3 || stream->HasError(); }));
    EXPECT_EQ(stream->GetError(), "");

    EXPECT_TRUE(Manager().IsMemoryLoaded("BuildPlayer-Packed"));
    for (const char* refused : {"mainData", "level3", "sharedassets0.assets", "library/orvex default resources",
                                "packsource"})
    {
        EXPECT_FALSE(Manager().IsMemoryLoaded(refused)) << refused;
        const std::vector<std::string> messages = log.Messages();
        // The name is searched with its quotes, so a longer name that contains it does not count.
        // Exactly one message is expected although pieces of 7 bytes and three segments give the
        // stream many chances to repeat it.
        EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                                [&](const std::string& m) { return m.find(std::string("'") + refused + "'") != std::string::npos; }),
                  1)
            << refused;
    }
    const int instanceID = Manager().PathAndLocalIDToInstanceID("BuildPlayer-Packed", 1);
    auto* loaded = dynamic_cast<GameObject*>(Manager().LoadObject(instanceID));
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->GetName(), "FromThePack");
    // The manager reads from the stream's blocks: it lets go of them first.
    Manager().UnloadStream("BuildPlayer-Packed");
}

// Each broken download ends with one clear error and no stray byte written.
TEST_F(WebStreamTest, BrokenPacksEndWithTheirError)
{
    const std::vector<WebPackFile> files = ThreeFiles();
    const std::string pack = WriteWebPack(files);
    const uint32_t headerSize = ParseHeader(pack).headerSize;
    WebPackOptions rawOptions;
    rawOptions.compressed = false;
    const std::string raw = WriteWebPack(files, rawOptions);
    const uint32_t rawHeaderSize = ParseHeader(raw).headerSize;

    WebPackOptions farHeader;
    // The header has to fit into the first input block; this padding pushes its end beyond that.
    farHeader.headerPadding = 140000;
    std::string badProperties = pack;
    // The first byte of an LZMA header packs three settings and is valid up to 224, so 255 cannot
    // be decoded.
    badProperties[headerSize] = char(0xFF);
    std::string corrupt = pack;
    corrupt[headerSize + 13] = char(0xFF); // the range coder's first byte must be 0
    std::string trailing = pack + std::string(5000, 'x');
    WebPackOptions version1 = rawOptions;
    version1.formatVersion = 1;
    // 2000 names of 60 characters: the directory ends past the first block.
    std::vector<WebPackFile> manyFiles;
    for (int i = 0; i < 2000; ++i)
        manyFiles.push_back({std::string(55, 'n') + std::to_string(10000 + i), "x"});
    std::string overflowing = raw;
    // The directory starts with a 4-byte file count, then the first name and its zero byte, so the
    // offset of "first" lies 4 + 5 + 1 = 10 bytes after the header. Added to the size of 150000 in
    // 32 bits, 0xFFFFFF00 wraps round to 149744, which looks like a valid end. The bounds check
    // has to hold against that.
    WriteU32(overflowing, rawHeaderSize + 4 + files[0].name.size() + 1, 0xFFFFFF00); // offset
    std::string hugeRaw = raw;
    WriteU32(hugeRaw, rawHeaderSize - 8, 0xFFFFFFF0); // complete file size
    std::string hugeLZMA = pack;
    // Five bytes of properties come before the unpacked size, which is stored lowest byte first.
    // This sets its low four bytes and makes the header claim almost 4 GiB, which must be refused
    // before memory is set aside for it.
    for (int i = 5; i < 9; ++i)
        hugeLZMA[headerSize + i] = char(0xF0);

    // The expected texts are beginnings: some messages go on with numbers that the table leaves
    // out. Surplus bytes are judged by format: a stored pack must have exactly its stated length,
    // while LZMA data knows its own end and what follows is ignored.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"header past the first block", WriteWebPack(files, farHeader), "Invalid Orvex Web File (Can't parse header)."},
        {"download ends inside the header", pack.substr(0, 20), "Invalid Orvex Web File (Can't parse header)."},
        {"short LZMA header", pack.substr(0, headerSize + 5),
         "Invalid Orvex Web File (LZMA header to short, got 5, needed 13)."},
        {"bad properties", badProperties, "Invalid Orvex Web File (Couldn't Decode LZMA Header, Error 7, props: ff"},
        {"corrupt data", corrupt, "Invalid Orvex Web File (Decompression Failure)."},
        {"truncated", pack.substr(0, pack.size() - 100), "Bad file length."},
        {"stored, too long", raw + "surplus", "Bad file length."},
        {"stored, version 1", WriteWebPack(files, version1), "Bad file length."},
        {"directory past its block", WriteWebPack(manyFiles), "Invalid Orvex Web File (Can't read Directory)."},
        {"entry past the data area", overflowing, "Invalid Orvex Web File (Can't read Directory)."},
        {"huge stored data area", hugeRaw, "Invalid Orvex Web File (Data area of"},
        {"huge LZMA data area", hugeLZMA, "Invalid Orvex Web File (Data area of"},
        {"input past the LZMA data is ignored", trailing, ""},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        const std::string error = RunToError(c.bytes);
        // A prefix without characters would match every message, so the case that must succeed is
        // compared for equality instead.
        if (std::strlen(c.error) == 0)
            EXPECT_EQ(error, "") << c.name;
        else
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.name << ": " << error;
    }
}

TEST_F(WebStreamTest, ATransportFailureEndsTheStream)
{
    const std::string pack = WriteWebPack(ThreeFiles());
    StreamHolder stream(new OrvexWebStream(nullptr, 0));
    // It is the final false that keeps the download open; if the pack is shorter than 200000
    // bytes, substr simply stops at its end.
    FeedInPieces(*stream, pack.substr(0, 200000), 4096, false);
    stream->FailDownload("Failed to receive data");
    // The error is visible at once, without an update in between.
    EXPECT_TRUE(stream->HasError());
    EXPECT_EQ(stream->GetError(), "Failed to receive data");
    // The worker ends on its own: waiting for it returns.
    stream->WaitAndUpdate();
    // Bytes that still arrive are dropped, however many: no wait for a block.
    FeedInPieces(*stream, pack, 4096);
    EXPECT_LE(stream->GetBlocksInUse(), OrvexWebStream::kMaxBlocksInUse);
}

// The even rounds release a stream that got no bytes, the odd ones a stream that has just the
// 8-byte signature. In both the worker is still waiting for input and has to be woken to end,
// otherwise the test would hang. Release is called directly because it is the step under test.
TEST_F(WebStreamTest, ReleasingBeforeTheHeaderJoinsTheWorker)
{
    const int before = GetLiveWebStreamCount();
    for (int i = 0; i < 20; ++i)
    {
        auto* stream = new OrvexWebStream(nullptr, 0);
        if (i % 2)
            stream->FeedDownloadData(reinterpret_cast<const uint8_t*>("OrvexWeb"), 8, false);
        stream->Release();
    }
    EXPECT_EQ(GetLiveWebStreamCount(), before);
}

// A digit after "level" is what makes the name the player's own: "level0" is refused, "level" and
// "levels" pass. Case does not matter, as MAINDATA and Level12 show, and the default resources are
// refused with or without their folder.
TEST(WebStreamNamesTest, ThePlayersOwnFileNamesAreRefused)
{
    const struct
    {
        const char* name;
        bool allowed;
    } cases[] = {
        {"BuildPlayer-Extra", true}, {"BuildPlayer-Extra.sharedAssets", true}, {"level", true},
        {"levels", true},            {"mainData", false},                      {"MAINDATA", false},
        {"level0", false},           {"Level12", false},                       {"sharedassets3.assets", false},
        {"library/orvex default resources", false},                            {"orvex default resources", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWebStreamFileNameAllowed(c.name), c.allowed) << c.name;
}
