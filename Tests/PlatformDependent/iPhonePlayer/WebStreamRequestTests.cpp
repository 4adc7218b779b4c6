// Packed web data served by the test's own server: the request classifies
// the download by its first bytes, feeds its stream in the web-streams step,
// and reports done when the stream is ready or anything failed; the
// player's streamed levels on top of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamHeader.h"
#include "PlatformDependent/iPhonePlayer/StreamedLevels.h"
#include "PlatformDependent/iPhonePlayer/WebRequests.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/PlatformDependent/iPhonePlayer/WebRequestTestSupport.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/PersistentManagerFixture.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"
#include "Tools/WebPackWriter/WebPackWriter.h"

namespace
{
class WebStreamRequestTest : public WebRequestTest
{
protected:
    // The web-streams step as the player runs it: requests, then streams.
    static bool StepUntil(const std::function<bool()>& condition, double seconds = 10.0)
    {
        return PumpUntil(
            [&] {
                UpdateAllWebStreams();
                return condition();
            },
            seconds);
    }

    // Two segments; the first (one small file) is all that is needed.
    static std::string TwoSegmentPack(bool compressed, uint32_t needed = 1)
    {
        std::string big(600000, '\0');
        uint32_t seed = 3;
        for (char& c : big)
            c = static_cast<char>((seed = seed * 1664525u + 1013904223u) >> 24);
        WebPackOptions options;
        options.compressed = compressed;
        options.segmentFileCounts = {1, 2};
        options.segmentsNeeded = static_cast<int>(needed);
        return WriteWebPack({{"small", "first segment"}, {"big", big}}, options);
    }
};
} // namespace

// The routes keep copies of what they send: the server's thread can still be
// writing when a test body's locals go.

// The server holds the body's second half back: the request is done as soon
// as the first segment is published, long before the download ends.
TEST_F(WebStreamRequestTest, ASlowedPackIsDoneOnceReady)
{
    const std::string pack = TwoSegmentPack(false);
    const size_t firstPart = 300000;
    m_Server.Route("/slow.pack", [pack, firstPart](HttpExchange& exchange) {
        exchange.SendHead(200, static_cast<long long>(pack.size()));
        exchange.Send(pack.substr(0, firstPart));
        if (exchange.WaitAtGate("rest"))
            exchange.Send(pack.substr(firstPart));
    });
    iPhoneWWW& request = Get(m_Server.URL("/slow.pack"));
    ASSERT_TRUE(StepUntil([&] { return request.IsDone(); }));
    ASSERT_NE(request.GetWebStream(), nullptr);
    EXPECT_TRUE(request.GetWebStream()->IsReady());
    EXPECT_FALSE(request.IsDownloadComplete());
    EXPECT_EQ(request.GetError(), "");
    EXPECT_EQ(request.GetWebStreamExpectedSize(), static_cast<int>(pack.size()));
    m_Server.OpenGate("rest");
    ASSERT_TRUE(StepUntil([&] { return request.GetWebStream()->GetSegmentsAvailable() == 2; }));
    EXPECT_EQ(request.GetError(), "");
}

// A connection cut mid-body reaches the stream, whose worker would otherwise
// wait for bytes forever; the request is done with the transfer's error.
TEST_F(WebStreamRequestTest, AResetMidBodyEndsTheStreamWithAnError)
{
    const std::string pack = TwoSegmentPack(true, 2);
    m_Server.Route("/cut.pack", [pack](HttpExchange& exchange) {
        exchange.SendHead(200, static_cast<long long>(pack.size()));
        exchange.Send(pack.substr(0, pack.size() / 2));
        exchange.CloseAfterwards();
    });
    iPhoneWWW& request = Get(m_Server.URL("/cut.pack"));
    ASSERT_TRUE(StepUntil([&] { return request.IsDone(); }));
    ASSERT_NE(request.GetWebStream(), nullptr);
    EXPECT_TRUE(request.GetWebStream()->HasError());
    EXPECT_NE(request.GetError(), "");
    EXPECT_FALSE(request.GetWebStream()->IsReady());
    request.GetWebStream()->WaitAndUpdate(); // the worker has ended
}

// A download that only looks like a pack is a plain one: no stream.
TEST_F(WebStreamRequestTest, APackNeedingMoreSegmentsThanItHasStaysPlain)
{
    std::string pack = TwoSegmentPack(true);
    // Segments needed is the word after the header size: 9 (signature),
    // 4 (version), two texts, 4 (reserved), 4 (header size).
    const size_t needed = 9 + 4 + std::string("3.x.x").size() + 1 + std::string("4.8.1q3").size() + 1 + 4 + 4;
    pack[needed + 3] = 3;
    m_Server.Route("/fake.pack", [pack](HttpExchange& exchange) { exchange.Respond(200, pack); });
    iPhoneWWW& request = Get(m_Server.URL("/fake.pack"));
    ASSERT_TRUE(StepUntil([&] { return request.IsDone(); }));
    EXPECT_EQ(request.GetWebStream(), nullptr);
    EXPECT_EQ(Received(request), pack);
}

// The player's streamed levels (--stream-level). A pack that downloads whole
// and then turns out broken fails in its stream's worker, frames after the
// transfer ended well: each is still reported, once, with its error; it
// registers no file and shows no progress. A whole pack registers its
// level, unless the level's file does not read as a data file: that file is
// named, once.
TEST_F(WebStreamRequestTest, EveryBrokenStreamedLevelPackReportsItsError)
{
    ScratchPersistentManager persistent;
    GameObject* original = NewTestGameObject("Level object");
    {
        DataFolderWriter writer(persistent.Folder());
        writer.AddGameObject("levelsource", *original);
        ASSERT_TRUE(writer.Write());
    }
    DestroyTestGameObject(original);
    std::string level;
    ASSERT_TRUE(ReadWholeFileToString(level, persistent.Folder() + "/levelsource"));
    const std::string pack = WriteWebPack({{"BuildPlayer-Level", level}});
    const std::string garbageLevel = WriteWebPack({{"BuildPlayer-Level", std::string(3000, 'l')}});
    WebPackOptions storedOptions;
    storedOptions.compressed = false;
    const std::string stored = WriteWebPack({{"BuildPlayer-Level", level}}, storedOptions);
    WebStreamHeader header;
    const auto* bytes = reinterpret_cast<const uint8_t*>(pack.data());
    ASSERT_EQ(ParseWebStreamHeader(header, bytes, bytes + pack.size()), kWebStreamHeaderComplete);
    std::string corrupt = pack;
    corrupt[header.headerSize + 13] = char(0xFF); // the range coder's first byte must be 0
    const std::string streamError = "' could not be loaded: ";
    const struct
    {
        const char* name;
        std::string bytes;
        std::string message; // after the URL, or the whole message
        bool loadable;
    } cases[] = {
        {"corrupt data", corrupt, streamError + "Invalid Orvex Web File (Decompression Failure).", false},
        {"stored, too long", stored + "surplus", streamError + "Bad file length.", false},
        {"cut short", pack.substr(0, pack.size() - 10), streamError + "Bad file length.", false},
        {"cut in its header", pack.substr(0, 20), streamError + "Invalid Orvex Web File (Can't parse header).", false},
        {"a level that is no data file", garbageLevel,
         "The downloaded file 'BuildPlayer-Level' is not a data file the player can read; it was not registered.",
         false},
        {"whole", pack, "", true},
    };
    WebRequestService service;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        const std::string path = "/level" + std::to_string(i) + ".pack";
        const std::string body = cases[i].bytes;
        m_Server.Route(path, [body](HttpExchange& exchange) { exchange.Respond(200, body); });
        const std::string url = m_Server.URL(path);
        char* argv[] = {const_cast<char*>("player"), const_cast<char*>("--stream-level"), const_cast<char*>(url.c_str())};
        int at = 1;
        bool valid = false;
        ASSERT_TRUE(ParseStreamLevelOption(3, argv, at, valid));
        ASSERT_TRUE(valid);
        LogCapture log;
        StartStreamedLevels();
        float progress = 0.0f;
        const bool ended = PumpUntil([&] {
            service.UpdateWebStreams();
            return !GetStreamedLevelsProgress(progress);
        });
        for (int frame = 0; frame < 5; ++frame)
            service.UpdateWebStreams();
        const std::vector<std::string> messages = log.Messages();
        const bool loaded = persistent.Manager().IsMemoryLoaded("BuildPlayer-Level");
        StopStreamedLevels();
        ASSERT_TRUE(ended);
        const std::string message =
            cases[i].message.rfind(streamError, 0) == 0 ? "The streamed level file '" + url + cases[i].message
                                                        : cases[i].message;
        // (The stream may say more of what it found, as a stored pack that
        // is too long does, before the report.)
        if (message.empty())
            EXPECT_EQ(messages, std::vector<std::string>{});
        else
        {
            EXPECT_EQ(std::count(messages.begin(), messages.end(), message), 1);
            EXPECT_EQ(messages.back(), message);
        }
        EXPECT_EQ(progress, 0.0f);
        EXPECT_EQ(loaded, cases[i].loadable);
    }
}
