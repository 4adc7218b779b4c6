// Requests over libcurl against the test's own server: progress with and
// without a length, posts and their headers, failures and their errors,
// cancelling and releasing running requests, and the loader's shutdown.

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "PlatformDependent/iPhonePlayer/WebRequestLoader.h"
#include "Runtime/Export/WWW.h"
#include "Tests/PlatformDependent/iPhonePlayer/WebRequestTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ScratchFolder.h"

namespace
{
// Half the body, a pause at the gate, the rest; announced or chunked.
void RouteInTwoHalves(TestHttpServer& server, const std::string& path, bool announceLength)
{
    // The lambda copies announceLength, because the handler runs after this function has returned.
    server.Route(path, [announceLength](HttpExchange& exchange) {
        // Ten is the sum of both five-byte halves, and -1 stands for no announced length. The
        // sends below must match this choice: plain bytes after a length, chunks closed by
        // EndChunks otherwise.
        exchange.SendHead(200, announceLength ? 10 : -1);
        announceLength ? exchange.Send("01234") : exchange.SendChunk("01234");
        // When the wait reports failure the handler gives up, leaving the response incomplete
        // instead of sending the second half to a test that has moved on.
        if (!exchange.WaitAtGate("rest"))
            return;
        if (announceLength)
            exchange.Send("56789");
        else
            exchange.SendChunk("56789") && exchange.EndChunks();
    });
}

TEST_F(WebRequestTest, ADownloadWithALengthIsHalfwayAtHalfItsBytes)
{
    RouteInTwoHalves(m_Server, "/half", true);
    iPhoneWWW& request = Get(m_Server.URL("/half"));
    EXPECT_FALSE(request.IsDone());
    // The server is now held at the gate, so the halfway state stays put while the checks below
    // read it.
    ASSERT_TRUE(PumpUntil([&] { return Received(request) == "01234"; }));
    // 5 of 10 bytes have arrived, so progress is 5 / 10 = 0.5.
    EXPECT_FLOAT_EQ(request.GetProgress(), 0.5f);
    EXPECT_EQ(request.GetExpectedSize(), 10u);
    EXPECT_EQ(request.GetUploadProgress(), 1.0f) << "the response has arrived";
    // With five bytes still missing, the estimate must be a usable positive number. Infinity or
    // NaN, which a rate of zero could give, fails here.
    EXPECT_TRUE(std::isfinite(request.GetETA()) && request.GetETA() > 0.0f) << request.GetETA();
    EXPECT_FALSE(request.IsDone());

    // Opening the gate has to come after all the halfway checks, since the second half may arrive
    // at any moment from here on.
    m_Server.OpenGate("rest");
    ASSERT_TRUE(PumpUntilDone(request));
    EXPECT_EQ(request.GetError(), "");
    // The request is done and its buffer no longer grows, so it is read directly here, whereas the
    // check on the running transfer went through Received and its data lock.
    EXPECT_EQ(std::string(request.GetData(), request.GetSize()), "0123456789");
    EXPECT_EQ(request.GetProgress(), 1.0f);
    EXPECT_EQ(request.GetETA(), 0.0f);
    EXPECT_EQ(request.GetURL(), m_Server.URL("/half"));
}

TEST_F(WebRequestTest, ADownloadWithoutALengthShowsNoProgressUntilItEnds)
{
    RouteInTwoHalves(m_Server, "/chunked", false);
    iPhoneWWW& request = Get(m_Server.URL("/chunked"));
    ASSERT_TRUE(PumpUntil([&] { return Received(request) == "01234"; }));
    // Five bytes are here but there is no total to divide by, so progress stays at 0 and the
    // expected size reads 0. Progress then jumps straight to 1 at the end.
    EXPECT_EQ(request.GetProgress(), 0.0f);
    EXPECT_EQ(request.GetExpectedSize(), 0u);
    m_Server.OpenGate("rest");
    ASSERT_TRUE(PumpUntilDone(request));
    EXPECT_EQ(request.GetError(), "");
    EXPECT_EQ(std::string(request.GetData(), request.GetSize()), "0123456789");
    EXPECT_EQ(request.GetProgress(), 1.0f);
}

TEST_F(WebRequestTest, APostSendsItsBodyWithItsHeadersInNameOrder)
{
    m_Server.Route("/echo", [](HttpExchange& exchange) { exchange.Respond(200, "got " + exchange.Request().body); });
    // X-B is given ahead of X-A on purpose, so that the order seen by the server below shows
    // sorting by name and not the order of the list.
    iPhoneWWW& request = Post(m_Server.URL("/echo"), "A=3&B=2", {{"X-B", "2"}, {"X-A", "3"}, {"X-Empty", ""}});
    ASSERT_TRUE(PumpUntilDone(request));
    EXPECT_EQ(request.GetError(), "");
    EXPECT_EQ(std::string(request.GetData(), request.GetSize()), "got A=3&B=2");

    const std::vector<HttpRequest> seen = m_Server.GetRequests();
    ASSERT_EQ(seen.size(), 1u);
    const HttpRequest& post = seen[0];
    EXPECT_EQ(post.method, "POST");
    // "A=3&B=2" is seven bytes long. The caller gave no length, so this one was derived from the
    // body.
    EXPECT_EQ(post.Header("Content-Length"), "7");
    EXPECT_EQ(post.Header("X-Empty"), "");
    EXPECT_TRUE(post.HasHeader("X-Empty")) << "an empty value is still sent";
    EXPECT_FALSE(post.HasHeader("Expect")) << "nothing waits for a 100 Continue";
    // Compares the offsets of the two header lines in the raw request head: the smaller offset was
    // sent first.
    EXPECT_LT(post.head.find("X-A: 3"), post.head.find("X-B: 2")) << post.head;
}

TEST_F(WebRequestTest, AnEmptyBodyIsABareGetWithoutTheHeaders)
{
    // No route exists for this path, so the answer is an error page. That does not matter here, as
    // the checks look at what the server received and not at the result.
    iPhoneWWW& request = Post(m_Server.URL("/nothing"), "", {{"X-Never", "1"}});
    ASSERT_TRUE(PumpUntilDone(request));
    const std::vector<HttpRequest> seen = m_Server.GetRequests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_FALSE(seen[0].HasHeader("X-Never"));
    EXPECT_FALSE(seen[0].HasHeader("Content-Length"));
}

TEST_F(WebRequestTest, TheResponseHeadersAreTheLastResponsesAsTheyArrived)
{
    // The redirect target is relative, so it has to be resolved against the address of the first
    // request before it can be followed.
    m_Server.Route("/moved", [](HttpExchange& exchange) { exchange.Respond(302, "", {"Location: /final"}); });
    m_Server.Route("/final", [](HttpExchange& exchange) {
        exchange.Respond(200, "here", {"Content-Type: text/plain; charset=utf-8"});
    });
    iPhoneWWW& request = Get(m_Server.URL("/moved"));
    ASSERT_TRUE(PumpUntilDone(request));
    // The head of the 302 is gone and the final head is kept byte for byte, with its status line,
    // its CRLF line ends and the closing blank line. Content-Length is 4 for "here".
    EXPECT_EQ(request.GetResponseHeaders(),
              "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 4\r\n\r\n");
    EXPECT_EQ(std::string(request.GetData(), request.GetSize()), "here");
}

TEST_F(WebRequestTest, AFileAddressReadsTheFileWithItsLength)
{
    ScratchFolder folder;
    const std::string path = folder.Write("greeting.txt", "hello from a file");
    // The path begins with a slash, so the address has three slashes in a row: an empty host
    // followed by an absolute path.
    iPhoneWWW& request = Get("file://" + path);
    ASSERT_TRUE(PumpUntilDone(request));
    EXPECT_EQ(request.GetError(), "");
    EXPECT_EQ(std::string(request.GetData(), request.GetSize()), "hello from a file");
    // There is no server behind a file address. libcurl itself produces header lines for the file,
    // and 17 is the length of "hello from a file".
    EXPECT_NE(request.GetResponseHeaders().find("Content-Length: 17\r\n"), std::string::npos)
        << request.GetResponseHeaders();
}

// Each failure ends the request with its error; what arrived stays readable.
TEST_F(WebRequestTest, FailuresEndTheRequestWithTheirError)
{
    m_Server.Route("/broken", [](HttpExchange& exchange) { exchange.Respond(500, "broken"); });
    // Announces ten bytes, sends five, then waits at a gate that this test does not open. The
    // connection stays up in silence, which is what separates a stall from the cut below.
    m_Server.Route("/stall", [](HttpExchange& exchange) {
        exchange.SendHead(200, 10);
        exchange.Send("01234");
        exchange.WaitAtGate("never");
    });
    // The same five of ten bytes, but here the connection closes, so the transfer ends as a
    // partial file without waiting for the stall timeout.
    m_Server.Route("/cut", [](HttpExchange& exchange) {
        exchange.SendHead(200, 10);
        exchange.Send("01234");
        exchange.CloseAfterwards();
    });
    m_Server.Route("/to-file", [](HttpExchange& exchange) {
        exchange.Respond(302, "", {"Location: file:///etc/hostname"});
    });
    m_Server.Route("/loop", [](HttpExchange& exchange) { exchange.Respond(302, "", {"Location: /loop"}); });
    // Starts from the current settings and changes one field, so the other limits keep their
    // values.
    WebRequestSettings settings = GetWebRequestSettings();
    // One second keeps the test short, and the stall row's expected text repeats this number, so
    // the two must change together.
    settings.stallTimeoutSeconds = 1.0;
    SetWebRequestSettings(settings);

    struct Row
    {
        const char* name;
        std::string url;
        const char* error;
        // The body expected to be readable after the failure: an error page in full, the part that
        // came before a stall or cut, or nothing when no body arrived.
        const char* bytes;
    };
    // Errors for HTTP statuses are the status line itself. Texts such as "Transferred a partial
    // file" are libcurl's own wording, so a libcurl that words them differently changes what these
    // rows must expect.
    const Row rows[] = {
        {"not found", m_Server.URL("/missing"), "HTTP/1.1 404 Not Found", "no such page"},
        {"server error", m_Server.URL("/broken"), "HTTP/1.1 500 Internal Server Error", "broken"},
        {"stall", m_Server.URL("/stall"), "The transfer stalled: nothing arrived for 1 s", "01234"},
        {"cut mid-body", m_Server.URL("/cut"), "Transferred a partial file", "01234"},
        {"refused port", "http://127.0.0.1:" + std::to_string(RefusingPort()) + "/", "Couldn't connect to server", ""},
        {"missing file", "file:///nonexistent/orvex-web-request", "Couldn't read a file:// file", ""},
        {"redirect to a file", m_Server.URL("/to-file"), "Redirect to a protocol other than http or https refused",
         ""},
        {"endless redirects", m_Server.URL("/loop"), "Number of redirects hit maximum amount", ""},
        {"other protocol", "ftp://127.0.0.1/", "Unsupported protocol", ""},
    };
    // Filled in row order, so index i below refers to the same case in both lists. The fixture
    // releases the requests, and this list just points at them.
    std::vector<iPhoneWWW*> requests;
    // All the requests are started before any is waited for, so the stall's second overlaps with
    // the other cases.
    for (const Row& row : rows)
        requests.push_back(&Get(row.url));
    // The result is not asserted here. If a request is still running at the time limit, the loop
    // below names its row through the IsDone check.
    PumpUntil([&] {
        return std::all_of(requests.begin(), requests.end(), [](iPhoneWWW* r) { return r->IsDone(); });
    });
    for (size_t i = 0; i < requests.size(); ++i)
    {
        SCOPED_TRACE(rows[i].name);
        EXPECT_TRUE(requests[i]->IsDone());
        EXPECT_EQ(requests[i]->GetError(), rows[i].error);
        EXPECT_EQ(std::string(requests[i]->GetData(), requests[i]->GetSize()), rows[i].bytes);
    }
}

TEST_F(WebRequestTest, HeadersThatCannotBeSentAsGivenFailTheRequestUnsent)
{
    struct Row
    {
        const char* name;
        iPhoneWWW::Headers headers;
        const char* error;
    };
    // The NUL row passes an explicit length of 3, because a string built from the bare literal
    // would stop at "a". In the expected messages a line feed in a name appears escaped as \n,
    // while a tab appears as it is. The last row spells its header in lower case, so the length
    // check must ignore case.
    const Row rows[] = {
        {"line break in a value",
         {{"X-Bad", "a\r\nInjected: 1"}},
         "The header 'X-Bad' holds a line break or a NUL character; the request was not sent."},
        {"line feed in a name",
         {{"X-\nBad", "a"}},
         "The header 'X-\\nBad' holds a line break or a NUL character; the request was not sent."},
        {"NUL in a value",
         {{"X-Nul", std::string("a\0b", 3)}},
         "The header 'X-Nul' holds a line break or a NUL character; the request was not sent."},
        {"a colon in a name",
         {{"X-A: 1\tX-B", "2"}},
         "The header name 'X-A: 1\tX-B' is not a valid name; the request was not sent."},
        {"an empty name", {{"", "2"}}, "The header name '' is not a valid name; the request was not sent."},
        {"a length unlike the body's",
         {{"content-length", "3"}},
         "The header 'content-length' gives 3 bytes but the body holds 4; the request was not sent."},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        iPhoneWWW& request = Post(m_Server.URL("/echo"), "body", row.headers);
        // No step has been pumped since Post, so the refusal must have been settled inside the
        // call itself.
        EXPECT_TRUE(request.IsDone()) << "refused at once";
        EXPECT_EQ(request.GetError(), row.error);
    }
    // Waits 0.2 s for a first request and expects none. This must run before the matching request
    // below, which does reach the server.
    EXPECT_FALSE(m_Server.WaitForRequests(1, 0.2)) << "nothing reached the server";

    // The body holds four bytes and the header says 4, so this caller-supplied length is accepted.
    // No "/echo" route is set up in this test, so the 404 is the proof that the request went out.
    iPhoneWWW& matching = Post(m_Server.URL("/echo"), "body", {{"Content-Length", "4"}});
    ASSERT_TRUE(PumpUntilDone(matching));
    EXPECT_EQ(matching.GetError(), "HTTP/1.1 404 Not Found") << "a matching length goes out";
}

TEST_F(WebRequestTest, ABodyPastTheLimitFailsTheRequest)
{
    // 2000 announced bytes against a limit of 1000: the head alone is enough to refuse the
    // response.
    m_Server.Route("/announced", [](HttpExchange& exchange) {
        exchange.SendHead(200, 2000);
        exchange.Send(std::string(2000, 'a'));
    });
    // Without a length the limit can be noticed only while counting: 600 bytes fit, and the second
    // chunk would make 1200, past 1000. The loop stops early if a send fails because the client
    // has gone.
    m_Server.Route("/chunked", [](HttpExchange& exchange) {
        exchange.SendHead(200, -1);
        for (int i = 0; i < 3 && exchange.SendChunk(std::string(600, 'b')); ++i)
        {
        }
        exchange.EndChunks();
    });
    WebRequestSettings settings = GetWebRequestSettings();
    settings.bodyLimit = 1000;
    SetWebRequestSettings(settings);
    iPhoneWWW& announced = Get(m_Server.URL("/announced"));
    iPhoneWWW& chunked = Get(m_Server.URL("/chunked"));
    ASSERT_TRUE(PumpUntil([&] { return announced.IsDone() && chunked.IsDone(); }));
    EXPECT_EQ(announced.GetError(), "The response announces 2000 bytes, more than the limit of 1000 bytes");
    EXPECT_EQ(announced.GetSize(), 0u) << "nothing kept of a refused body";
    EXPECT_EQ(chunked.GetError(), "The response body exceeds the limit of 1000 bytes");
    // The first 600 bytes were within the limit, yet they are dropped too. This differs from a
    // stall or a cut, where the part that arrived stays readable.
    EXPECT_EQ(chunked.GetSize(), 0u) << "nothing of a refused body is kept";
}

namespace
{
// `size` zero bytes in the gzip format: a few kilobytes on the wire.
std::string GzipOfZeros(size_t size)
{
    // Zeroing the struct leaves the allocator fields null, which makes zlib use its default
    // allocation functions.
    z_stream stream{};
    // Window bits of 15 plus 16 select the gzip wrapper instead of the zlib one. The level and the
    // memory setting are both at their maximum of 9, for the smallest output.
    deflateInit2(&stream, 9, Z_DEFLATED, 16 + 15, 9, Z_DEFAULT_STRATEGY);
    // One block of 1 MiB is fed again and again, so the full size is never held in memory.
    const std::string zeros(1 << 20, '\0');
    std::string out;
    char buffer[1 << 16];
    // The loop has no condition of its own and leaves through the break after the finishing call.
    // A size of 0 therefore still makes one pass and yields a valid empty gzip stream.
    for (size_t left = size;;)
    {
        const size_t take = std::min(left, zeros.size());
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        stream.avail_in = static_cast<uInt>(take);
        left -= take;
        // For 64 MiB the block is fed 64 times. left reaches 0 on the last pass, and that pass
        // asks deflate to finish the stream and write its trailer.
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int result = Z_OK;
        // A completely filled buffer means deflate may have more to give, so it is called again.
        // Space left over means that this block's input has been consumed.
        do
        {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof(buffer);
            result = deflate(&stream, flush);
            // Appends the bytes actually written: the buffer size less the space deflate left
            // unused.
            out.append(buffer, sizeof(buffer) - stream.avail_out);
        } while (stream.avail_out == 0);
        if (result == Z_STREAM_END || flush == Z_FINISH)
            break;
    }
    deflateEnd(&stream);
    return out;
}
} // namespace

// Hostile servers: a small gzip body that would unpack into far more than
// the limit, and eight bodies that never end, all at once. The gzip body is
// kept as it came; each endless one ends with a limit error and keeps none of
// its body; the bodies never hold more together than the total allows (past
// each one's uncounted start); and a small request made in the middle of the
// flood completes.
TEST_F(WebRequestTest, BodyBombsAndFloodsEndAtTheLimitsWhileASmallRequestCompletes)
{
    const std::string bomb = GzipOfZeros(size_t(64) << 20);
    // Deflate shrinks data by roughly 1000 to 1 at best, so 64 MiB of zeros becomes about 65 KB.
    // That is far below the 2 MiB body limit, so the compressed form passes while the unpacked
    // form would not.
    ASSERT_LT(bomb.size(), 100000u);
    m_Server.Route("/bomb", [bomb](HttpExchange& exchange) {
        exchange.Respond(200, bomb, {"Content-Encoding: gzip", "Content-Type: text/plain"});
    });
    m_Server.Route("/endless", [](HttpExchange& exchange) {
        exchange.SendHead(200, -1);
        const std::string chunk(64 * 1024, 'e');
        // Runs until a send fails, which happens once the client has closed the connection.
        while (exchange.SendChunk(chunk))
        {
        }
    });
    m_Server.Route("/small", [](HttpExchange& exchange) { exchange.Respond(200, "small"); });
    WebRequestSettings settings = GetWebRequestSettings();
    // 2 MiB for one body and 6 MiB for all together. Eight endless bodies could reach 16 MiB under
    // the first limit alone, so the total has to step in. The byte counts in the texts below are
    // these two values.
    settings.bodyLimit = 2u << 20;
    settings.totalBodyLimit = 6u << 20;
    SetWebRequestSettings(settings);
    const std::string bodyLimit = "The response body exceeds the limit of 2097152 bytes";
    const std::string totalLimit = "The responses being received together exceed the limit of 6291456 bytes";

    iPhoneWWW& gzip = Get(m_Server.URL("/bomb"));
    std::vector<iPhoneWWW*> endless;
    for (int i = 0; i < 8; ++i)
        endless.push_back(&Get(m_Server.URL("/endless")));
    // Waits until more than 4 of the 6 MiB are in use, so the small request really starts in the
    // middle of the flood.
    ASSERT_TRUE(PumpUntil([&] { return GetRunningBodyBytes() > (4u << 20); }));
    iPhoneWWW& small = Get(m_Server.URL("/small"));
    uint64_t mostHeld = 0;
    ASSERT_TRUE(PumpUntil([&] {
        // Sampled once per step, before the finished requests are checked, so it records the
        // highest amount seen at these moments.
        mostHeld = std::max(mostHeld, GetRunningBodyBytes());
        bool done = gzip.IsDone() && small.IsDone();
        for (iPhoneWWW* request : endless)
            done = done && request->IsDone();
        return done;
    }));
    // No decoding is asked for, so none is done: the body is kept as sent
    // and never unpacks into the gigabyte it holds.
    EXPECT_EQ(gzip.GetError(), "");
    EXPECT_EQ(Received(gzip), bomb);
    int failedOnTheTotal = 0;
    for (iPhoneWWW* request : endless)
    {
        const std::string error = request->GetError();
        // Which limit ends a given body depends on how the transfers interleave, so either text is
        // accepted for each. At least one must have met the total, which is checked after the
        // loop.
        EXPECT_TRUE(error == bodyLimit || error == totalLimit) << error;
        failedOnTheTotal += error == totalLimit ? 1 : 0;
        EXPECT_EQ(request->GetSize(), 0u) << "a refused body is not kept";
    }
    EXPECT_GT(failedOnTheTotal, 0);
    EXPECT_LE(mostHeld, uint64_t(6) << 20);
    EXPECT_EQ(small.GetError(), "");
    EXPECT_EQ(Received(small), "small");
    EXPECT_EQ(GetRunningBodyBytes(), 0u) << "ended requests hold nothing against the total";
}

TEST_F(WebRequestTest, ABodyTooLargeForMemoryFailsTheRequestWithTheOutOfMemoryError)
{
    m_Server.Route("/huge", [](HttpExchange& exchange) {
        // The announced length is 2^60 bytes, more than can be allocated. The head is written by
        // hand as raw bytes, followed by three bytes of body.
        exchange.Send("HTTP/1.1 200 OK\r\nContent-Length: 1152921504606846976\r\n\r\nxyz");
        // Holding the connection open keeps an early close from ending the transfer as a partial
        // file before the allocation failure is reported.
        exchange.WaitForPeerToClose(5.0);
    });
    WebRequestSettings settings = GetWebRequestSettings();
    // Both limits are 2^62, above the announced 2^60. Otherwise the size check would refuse the
    // response first and the allocation would not be tried.
    settings.bodyLimit = uint64_t(1) << 62;
    settings.totalBodyLimit = uint64_t(1) << 62;
    SetWebRequestSettings(settings);
    // Capturing starts before the request does, and the list is compared whole: the error must be
    // logged exactly once, with nothing beside it.
    LogCapture log;
    iPhoneWWW& request = Get(m_Server.URL("/huge"));
    ASSERT_TRUE(PumpUntilDone(request));
    EXPECT_EQ(request.GetError(), "WWW: out of memory");
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"WWW: out of memory"});
}

TEST_F(WebRequestTest, CancellingEndsTheRequestAtOnceAndClosesItsConnection)
{
    // Written by the handler on the server's thread and read by the test while it pumps, hence
    // atomic.
    std::atomic<bool> closed{false};
    m_Server.Route("/long", [&closed](HttpExchange& exchange) {
        exchange.SendHead(200, 10);
        exchange.Send("01234");
        closed = exchange.WaitForPeerToClose(10.0);
    });
    iPhoneWWW& request = Get(m_Server.URL("/long"));
    ASSERT_TRUE(PumpUntil([&] { return Received(request) == "01234"; }));
    request.Cancel();
    // Checked with no step in between: Cancel itself marks the request done and does not wait for
    // the transfer to wind down.
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.GetError(), "The request was cancelled.");
    EXPECT_EQ(std::string(request.GetData(), request.GetSize()), "01234") << "what arrived stays";
    // The connection closes some time after Cancel has returned, so this is waited for and not
    // checked at once.
    EXPECT_TRUE(PumpUntil([&] { return closed.load(); }));
    request.Cancel();
    EXPECT_EQ(request.GetError(), "The request was cancelled.") << "a second cancel changes nothing";
}

TEST_F(WebRequestTest, ReleasingARunningRequestStopsItsTransfer)
{
    std::atomic<bool> closed{false};
    m_Server.Route("/long", [&closed](HttpExchange& exchange) {
        // Announces 1 MiB but sends 1000 bytes, so the transfer is certain to be still running
        // when it is released.
        exchange.SendHead(200, 1 << 20);
        exchange.Send(std::string(1000, 'x'));
        closed = exchange.WaitForPeerToClose(10.0);
    });
    iPhoneWWW& request = Get(m_Server.URL("/long"));
    ASSERT_TRUE(PumpUntil([&] { return Received(request).size() == 1000; }));
    // Taken just before the release and compared as a difference, so requests alive elsewhere do
    // not disturb the check.
    const int live = GetLiveWebRequestCount();
    // The reference must not be used after this line. What follows looks at the live count and at
    // the server's side of the connection.
    Release(request);
    EXPECT_EQ(GetLiveWebRequestCount(), live - 1);
    EXPECT_TRUE(PumpUntil([&] { return closed.load(); }));
}

TEST_F(WebRequestTest, ABurstOfRequestsLeavesItsConnectionsOpenForTheNextBurstToTheSameServer)
{
    constexpr size_t kBurst = 16;
    m_Server.Route("/held", [](HttpExchange& exchange) {
        // The gate is named after the full target, such as "/held?0-3", so the test can let each
        // response go separately.
        if (exchange.WaitAtGate(exchange.Request().target))
            exchange.Respond(200, "ok");
    });
    for (int burst = 0; burst < 2; ++burst)
    {
        std::vector<std::pair<iPhoneWWW*, std::string>> requests;
        for (size_t i = 0; i < kBurst; ++i)
        {
            // The burst number is part of the target, so gates opened for the first burst do not
            // let requests of the second one through.
            const std::string target = "/held?" + std::to_string(burst) + "-" + std::to_string(i);
            requests.emplace_back(&Get(m_Server.URL(target)), target);
        }
        // The server counts requests from its start, so the thresholds are 16 and then 32. Waiting
        // for all of them puts 16 requests in flight together, each needing a connection of its
        // own.
        ASSERT_TRUE(m_Server.WaitForRequests((burst + 1) * kBurst, 10.0));
        // One at a time, so that the loader sees the burst drain down to its
        // last transfer.
        for (auto& [request, target] : requests)
        {
            m_Server.OpenGate(target);
            ASSERT_TRUE(PumpUntilDone(*request));
            EXPECT_EQ(request->GetError(), "");
            Release(*request);
        }
    }
    // 32 requests were made, but 16 connections in total are expected. Any connection closed while
    // the first burst drained would have to be replaced and would raise the count.
    EXPECT_EQ(m_Server.GetConnectionCount(), kBurst) << "the second burst went over the first one's connections";
}

TEST_F(WebRequestTest, ShuttingTheLoaderDownEndsWhatRunsAndALaterRequestStartsItAgain)
{
    m_Server.Route("/long", [](HttpExchange& exchange) {
        exchange.SendHead(200, 10);
        exchange.Send("01234");
        exchange.WaitForPeerToClose(10.0);
    });
    m_Server.Route("/short", [](HttpExchange& exchange) { exchange.Respond(200, "again"); });
    iPhoneWWW& running = Get(m_Server.URL("/long"));
    ASSERT_TRUE(PumpUntil([&] { return Received(running) == "01234"; }));
    ShutdownWebRequestLoader();
    EXPECT_FALSE(IsWebRequestLoaderRunning());
    // The shutdown stops the loader, and one ordinary step is run before the request is expected
    // to show that it ended.
    UpdateWebRequests();
    EXPECT_TRUE(running.IsDone());
    EXPECT_EQ(running.GetError(), "The request was cancelled.");

    // Nothing restarts the loader explicitly. Starting a request is enough to bring it back, as
    // the next check shows.
    iPhoneWWW& later = Get(m_Server.URL("/short"));
    EXPECT_TRUE(IsWebRequestLoaderRunning());
    ASSERT_TRUE(PumpUntilDone(later));
    EXPECT_EQ(std::string(later.GetData(), later.GetSize()), "again");
}

TEST_F(WebRequestTest, ManyRequestsAtOnceAllComplete)
{
    m_Server.Route("/item", [](HttpExchange& exchange) {
        // Answers with what follows the question mark, so "/item?7" gives "item 7" and every
        // response can be matched to its request.
        exchange.Respond(200, "item " + exchange.Request().target.substr(exchange.Request().target.find('?') + 1));
    });
    std::vector<iPhoneWWW*> requests;
    for (int i = 0; i < 64; ++i)
        requests.push_back(&Get(m_Server.URL("/item?" + std::to_string(i))));
    ASSERT_TRUE(PumpUntil([&] {
        return std::all_of(requests.begin(), requests.end(), [](iPhoneWWW* r) { return r->IsDone(); });
    }));
    // The requests may finish in any order, but the list keeps the order in which they were
    // started. A body delivered to the wrong request would show up here.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(std::string(requests[i]->GetData(), requests[i]->GetSize()), "item " + std::to_string(i));
}
} // namespace
