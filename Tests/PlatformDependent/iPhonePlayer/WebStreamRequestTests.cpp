// Packed web data served by the test's own server: the request classifies
// the download by its first bytes, feeds its stream in the web-streams step,
// and reports done when the stream is ready or anything failed.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"
#include "Tests/PlatformDependent/iPhonePlayer/WebRequestTestSupport.h"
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
