// The REST client against the in-process HTTP server: query parameters,
// form posts, JSON by header, forced or not at all, failures, and request
// logs that show no secrets.

#include "PlatformDependent/iPhonePlayer/WebRequestLoader.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"
#include "Runtime/Export/WWW.h"
#include "Tests/Support/TestHttpServer.h"
#include "Tests/scripts/bindings/BindingTestSupport.h"

namespace
{
// Each test gets its own server, so the requests it recorded are that test's alone. Callbacks are
// reported through the trace, which a test must await before it looks at the result or sends the
// next request.
class RestClientTest : public BindingTest
{
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        // Without a listening server every request would fail for the wrong reason, so the set-up
        // stops here.
        ASSERT_TRUE(m_Server.IsListening());
        m_Server.Route("/items", [](HttpExchange& exchange) {
            exchange.Respond(200, "[1]", {"Content-Type: application/json; charset=utf-8"});
        });
        // The same body as /items but with no JSON content type, so decoding depends on the force
        // flag alone.
        m_Server.Route("/plain", [](HttpExchange& exchange) { exchange.Respond(200, "[1]"); });
        // Announced as JSON but cut off, so the decoder answers null with a reason. The next
        // route's lone minus makes it throw instead; the client must cope with both.
        m_Server.Route("/broken", [](HttpExchange& exchange) {
            exchange.Respond(200, "[[[[1", {"Content-Type: text/json"});
        });
        m_Server.Route("/minus", [](HttpExchange& exchange) {
            exchange.Respond(200, "[-]", {"Content-Type: application/json"});
        });
        m_Server.Route("/missing", [](HttpExchange& exchange) { exchange.Respond(404, "gone"); });
        m_Server.Route("/failing", [](HttpExchange& exchange) { exchange.Respond(500, "{}"); });
        m_Server.Route("/form", [](HttpExchange& exchange) { exchange.Respond(200, "stored"); });
    }

    // The path is joined to a base address that already ends in a slash.
    void Get(const char* path, bool withParameters = false, bool forceJson = false, bool debug = false)
    {
        MonoBoolean parameters = withParameters, force = forceJson, logged = debug;
        CallStatic("RestProbe", "Get", {Text(m_Server.URL("/").c_str()), Text(path), &parameters, &force, &logged});
    }

    TestHttpServer m_Server;
};

TEST_F(RestClientTest, ResponsesReachTheCallbackDecodedWhenJsonAndFailuresAsErrors)
{
    // A leading slash in the path makes no difference. The /failing row answers with valid JSON
    // and forces decoding, yet the callback gets the status line and null: the status is judged
    // before the body.
    const struct
    {
        const char* path;
        bool forceJson;
        const char* trace;
    } rows[] = {
        {"/items", false, "(null, A[1d])"},
        {"items", false, "(null, A[1d])"},
        {"/plain", false, R"((null, "[1]"))"},
        {"/plain", true, "(null, A[1d])"},
        {"/missing", false, "(HTTP/1.1 404 Not Found, null)"},
        {"/failing", true, "(HTTP/1.1 500 Internal Server Error, null)"},
    };
    // Taken before the first request, so the comparison after the loop is not upset by loaders
    // that were already alive.
    const int liveBefore = GetLiveWWWCount();
    for (auto row : rows)
    {
        SCOPED_TRACE(row.path);
        Get(row.path, false, row.forceJson);
        EXPECT_EQ(AwaitTrace(), row.trace);
    }
    // Every request was let go, whatever became of it.
    EXPECT_EQ(GetLiveWWWCount(), liveBefore);

    // Neither a text that does not decode nor a number that is no number
    // keeps the callback from its one call.
    ScriptLogCapture log;
    // When decoding fails, the callback gets the raw text with no error, and the reason goes to
    // the log only. Two such answers make the two error lines counted below.
    Get("/broken");
    EXPECT_EQ(AwaitTrace(), R"((null, "[[[[1"))");
    Get("/minus");
    EXPECT_EQ(AwaitTrace(), R"((null, "[-]"))");
    EXPECT_EQ(CountLogErrors(log), 2);
    EXPECT_TRUE(log.Contains("unterminated array"));
    EXPECT_TRUE(log.Contains("malformed number '-'"));
}

TEST_F(RestClientTest, AGetSendsItsTextParametersEscapedAndAPostSendsTextsAndBytes)
{
    Get("/items", true);
    EXPECT_EQ(AwaitTrace(), "(null, A[1d])");
    // This path already has a query, so the parameters must follow with an ampersand instead of a
    // second question mark.
    Get("/items?page=2", true);
    EXPECT_EQ(AwaitTrace(), "(null, A[1d])");
    CallStatic("RestProbe", "Post", {Text(m_Server.URL("/").c_str()), Text("/form")});
    EXPECT_EQ(AwaitTrace(), R"((null, "stored"))");

    // Read only after all three answers have arrived, so the list is complete and in the order of
    // sending.
    const std::vector<HttpRequest> requests = m_Server.GetRequests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "GET");
    // The space in the value travels as a plus sign.
    EXPECT_EQ(requests[0].target, "/items?q=a+b&token=s3cret");
    EXPECT_EQ(requests[1].target, "/items?page=2&q=a+b&token=s3cret");
    EXPECT_EQ(requests[2].method, "POST");
    EXPECT_NE(requests[2].body.find("hello"), std::string::npos);
    EXPECT_NE(requests[2].body.find("BYTES"), std::string::npos);
    // A value that is neither text nor bytes is left out of the form and not turned into text.
    EXPECT_EQ(requests[2].body.find("4.5"), std::string::npos);
}

TEST_F(RestClientTest, DebugLogsShowTheRequestsShapeButNoQueryValueOrBody)
{
    ScriptLogCapture log;
    Get("/items", true, false, true);
    EXPECT_EQ(AwaitTrace(), "(null, A[1d])");
    std::string text;
    // All entries are joined, so a value leaking into any line is found, and the full log is
    // printed when a check fails.
    for (const auto& entry : log.Entries())
        text += entry.message + "\n";
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
    EXPECT_EQ(text.find("a+b"), std::string::npos) << text;
    // Names stay readable while each value is masked. The body shows only as its length: [1] is 3
    // bytes.
    EXPECT_NE(text.find("/items?q=***&token=***"), std::string::npos) << text;
    EXPECT_NE(text.find("status HTTP/1.1 200 OK"), std::string::npos) << text;
    EXPECT_NE(text.find("3 bytes"), std::string::npos) << text;
    EXPECT_NE(text.find("CONTENT-TYPE"), std::string::npos) << text;
}
} // namespace
