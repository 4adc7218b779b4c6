// The Graph client against the in-process HTTP server: the application's
// token from its form answer (the secret in the body only), scores posted
// only with that token and answered by the service's boolean, the session's
// token on every request unless the caller gives one, user ids as one path
// segment, album paths kept below the base address, and a base address
// that is missing or not https off the loopback failing at once.

#include <mutex>
#include <string>

#include "Platform/DeviceConfiguration.h"
#include "Tests/Support/TestHttpServer.h"
#include "Tests/scripts/bindings/BindingTestSupport.h"
#include "Tests/scripts/bindings/FacebookTestSettings.h"

namespace
{
// Sends requests from the script's Graph client, through GraphProbe, to an HTTP server inside the
// test process whose /graph/ folder is the base address. SetUp registers the routes; the token and
// score routes read bodies that a test replaces between rows, so one route can give many answers.
// A test then checks two sides: the trace of the client's callback, and the request the server
// recorded. A request count of zero proves that a refused call sent nothing. The tokens are static
// script state and are cleared before and after each test.
class FacebookGraphTest : public BindingTest
{
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        // A fatal failure here skips the test body, but gtest still runs TearDown, so the tokens
        // and the configuration are put back.
        ASSERT_TRUE(m_Server.IsListening());
        // The slash at the end is required: the client refuses a base address without it, as the
        // address test at the end of the file shows.
        Platform::SetDeviceConfiguration(FacebookTestConfiguration(m_Server.URL("/graph/")));
        // The lambda reads the body when a request arrives, not when the route is set, so
        // SetAnswer takes effect for the next request without a new route.
        m_Server.Route("/graph/oauth/access_token", [this](HttpExchange& exchange) {
            exchange.Respond(200, Answer(m_TokenBody), {"Content-Type: text/plain"});
        });
        m_Server.Route("/graph/me", [](HttpExchange& exchange) { exchange.Respond(200, R"({"id":"7"})"); });
        m_Server.Route("/graph/someone/scores", [this](HttpExchange& exchange) {
            exchange.Respond(200, Answer(m_ScoreBody), {"Content-Type: text/javascript"});
        });
        // Registered with its escapes in place: the route stands for the user id a/b?c sent as one
        // segment, where a raw slash or question mark would give a different path.
        m_Server.Route("/graph/a%2Fb%3Fc/scores", [](HttpExchange& exchange) { exchange.Respond(200, "{}"); });
        m_Server.Route("/graph/me/photos", [](HttpExchange& exchange) { exchange.Respond(200, R"({"id":"p"})"); });
        m_Server.Route("/graph/me/feed", [](HttpExchange& exchange) { exchange.Respond(200, R"({"id":"f"})"); });
        CallStatic("GraphProbe", "SetTokens", {nullptr, nullptr});
    }
    void TearDown() override
    {
        CallStatic("GraphProbe", "SetTokens", {nullptr, nullptr});
        Platform::SetDeviceConfiguration(Platform::DeviceConfiguration());
        BindingTest::TearDown();
    }

    // The result tells when the callback ran: true if it had already run when the method returned,
    // false if the answer is still to come. After true a test reads DrainTrace at once; after
    // false it has to wait with AwaitTrace.
    bool Call(const char* method, std::vector<void*> arguments = {})
    {
        return Unbox(CallStatic("GraphProbe", method, std::move(arguments)));
    }
    // A null userId goes through as a null string, which the client must refuse itself. The score
    // is passed by the address of the parameter, valid for the length of the call.
    bool PostScore(const char* userId, int score)
    {
        return Call("PostScore", {userId ? Text(userId) : nullptr, &score});
    }
    HttpRequest LastRequest() const
    {
        // Works on a copy of the server's list. With no request recorded it gives an empty
        // HttpRequest, so the comparison fails with a readable difference instead of reading past
        // an empty list.
        const std::vector<HttpRequest> requests = m_Server.GetRequests();
        return requests.empty() ? HttpRequest() : requests.back();
    }

    // The server's threads answer with a copy taken under the lock: a reply
    // may still be going out when the test sets the next row's body or ends.
    void SetAnswer(std::string& body, const char* text)
    {
        const std::lock_guard<std::mutex> lock(m_AnswerMutex);
        body = text;
    }
    std::string Answer(const std::string& body)
    {
        const std::lock_guard<std::mutex> lock(m_AnswerMutex);
        return body;
    }

    // Before the server, so that its threads have stopped when these go.
    std::mutex m_AnswerMutex;
    std::string m_TokenBody;
    std::string m_ScoreBody;
    TestHttpServer m_Server;
};

TEST_F(FacebookGraphTest, TheAppTokenIsTheDecodedFieldOfAFormAnswerAndTheSecretTravelsInTheBody)
{
    // The rows build on each other. %7C is | and %2B is +, so the second row stores a|b+c; the
    // three failing answers then report null and leave that token in place. A JSON answer is not
    // accepted, and an empty value counts as no token.
    const struct
    {
        const char* body;
        const char* trace;
        const char* kept;
    } rows[] = {
        {"access_token=X&expires=5", "token X", "X"},
        {"access_token=a%7Cb%2Bc", "token a|b+c", "a|b+c"},
        {"error", "token null", "a|b+c"},
        {R"({"access_token":"J"})", "token null", "a|b+c"},
        {"access_token=", "token null", "a|b+c"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.body);
        SetAnswer(m_TokenBody, row.body);
        // Captures this row's request and answer together, so a secret in any line logged for
        // either would be found.
        ScriptLogCapture log;
        EXPECT_FALSE(Call("GetAppAccessToken", {Text(kTestFacebookAppId), Text(kTestFacebookAppSecret)}));
        EXPECT_EQ(AwaitTrace(), row.trace);
        EXPECT_EQ(Probe("GraphProbe", "AppToken"), row.kept);
        for (const std::string& line : LogMessages(log))
            EXPECT_EQ(line.find(kTestFacebookAppSecret), std::string::npos) << line;
    }
    const HttpRequest request = LastRequest();
    EXPECT_EQ(request.method, "POST");
    // The whole target is compared, and it has no query: together with the body check below this
    // shows that the secret is not part of the address.
    EXPECT_EQ(request.target, "/graph/oauth/access_token");
    EXPECT_NE(request.body.find(kTestFacebookAppSecret), std::string::npos);
    EXPECT_NE(request.body.find("client_credentials"), std::string::npos);
    EXPECT_NE(request.body.find(kTestFacebookAppId), std::string::npos);
}

TEST_F(FacebookGraphTest, AScoreIsPostedOnlyWithTheAppTokenAndAnsweredByTheServicesBoolean)
{
    // True here means the callback ran at once; the "posted False" in the trace is the score's own
    // result. The two booleans are easy to mix up.
    EXPECT_TRUE(PostScore("someone", 42)) << "no application token: false in the same frame";
    EXPECT_EQ(DrainTrace(), "posted False");
    EXPECT_EQ(m_Server.GetRequestCount(), 0u);

    // Both tokens are set, and they differ, so the request body further down can show which of
    // them was sent.
    CallStatic("GraphProbe", "SetTokens", {Text("session"), Text("app-token")});
    // With the application token in place the null user id is the one reason left to refuse, again
    // before anything is sent.
    EXPECT_TRUE(PostScore(nullptr, 42));
    EXPECT_EQ(DrainTrace(), "posted False");
    EXPECT_EQ(m_Server.GetRequestCount(), 0u);

    // Success is the bare JSON true. An object, or the word in quotes, counts as failure although
    // the server answered with status 200.
    const struct
    {
        const char* body;
        const char* trace;
    } rows[] = {
        {"true", "posted True"}, {"false", "posted False"}, {"{}", "posted False"}, {"\"true\"", "posted False"}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.body);
        SetAnswer(m_ScoreBody, row.body);
        EXPECT_FALSE(PostScore("someone", 42));
        EXPECT_EQ(AwaitTrace(), row.trace);
    }
    const HttpRequest request = LastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, "score=42&app_token=app-token&access_token=app-token")
        << "the application token, not the session's";
}

TEST_F(FacebookGraphTest, RequestsCarryTheSessionTokenUnlessTheCallerGivesOne)
{
    // Null and empty differ: a token never set adds no parameter, an empty one still adds
    // access_token=. In "s+1" the plus becomes %2B, since a bare plus in a query reads as a space.
    // A token from the caller takes the session's place, so the parameter appears once.
    const struct
    {
        const char* sessionToken;
        bool ownToken;
        const char* target;
    } rows[] = {
        {nullptr, false, "/graph/me"},                              // never written: no token at all
        {"", false, "/graph/me?access_token="},                     // after a logout
        {"s+1", false, "/graph/me?access_token=s%2B1"},
        {"s+1", true, "/graph/me?access_token=caller-token"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.target);
        CallStatic("GraphProbe", "SetTokens", {row.sessionToken ? Text(row.sessionToken) : nullptr, nullptr});
        MonoBoolean own = row.ownToken;
        EXPECT_FALSE(Call("Get", {Text("me"), &own}));
        // The callback's pair is error first, then result; a null error with a table is a success.
        EXPECT_EQ(AwaitTrace(), R"((null, H{id="7"}))");
        EXPECT_EQ(LastRequest().target, row.target);
    }

    EXPECT_FALSE(Call("GetScores", {Text("a/b?c")}));
    EXPECT_EQ(AwaitTrace(), "(null, H{})");
    // Path() and not the whole target, because the session token of the last row is still set and
    // travels in the query. The slash and question mark of a/b?c arrive as %2F and %3F.
    EXPECT_EQ(LastRequest().Path(), "/graph/a%2Fb%3Fc/scores") << "the user id is one path segment";
}

TEST_F(FacebookGraphTest, PostsSendTheirTextsAsFieldsAndTheImageAsBinaryData)
{
    EXPECT_FALSE(Call("PostImageToAlbum", {Text("me/photos")}));
    EXPECT_EQ(AwaitTrace(), R"((null, H{id="p"}))");
    HttpRequest request = LastRequest();
    // A part with a filename is a file in a multipart form, so the image goes out as raw bytes,
    // while the message next to it is an ordinary field: header, blank line, text.
    EXPECT_NE(request.body.find("name=\"picture\"; filename="), std::string::npos) << request.body;
    EXPECT_NE(request.body.find("PNGDATA"), std::string::npos);
    EXPECT_NE(request.body.find("name=\"message\"\r\n\r\nlook\r\n"), std::string::npos);

    EXPECT_FALSE(Call("PostMessageWithLinkAndLinkToImage"));
    EXPECT_EQ(AwaitTrace(), R"((null, H{id="f"}))");
    request = LastRequest();
    EXPECT_EQ(request.Path(), "/graph/me/feed");
    // Without an image the post is an ordinary form. Comparing the whole body fixes the order of
    // the fields and their escaping, such as %3A%2F%2F for ://, and an additional field would
    // fail.
    EXPECT_EQ(request.body, "message=hi&link=http%3A%2F%2Fexample.com%2Fa&name=A&picture=http%3A%2F%2Fexample.com%2Fp.png"
                            "&caption=cap");
}

TEST_F(FacebookGraphTest, AnAlbumPathOutsideTheBaseAddressFailsAtOnce)
{
    // Refused are paths that climb, carry a query or fragment, have an empty segment, name another
    // host, or are empty. In me/../../x the first .. cancels me and the second would leave
    // /graph/, so looking at the start of the path is not enough.
    for (const char* path : {"../admin", "me/../../x", "me/photos?x=1", "me/photos#x", "me//photos", "//evil/x",
                             "https://evil.example/photos", ""})
    {
        SCOPED_TRACE(path);
        EXPECT_TRUE(Call("PostImageToAlbum", {Text(path)}));
        EXPECT_EQ(DrainTrace(), "(error, null)");
    }
    // Counted after the loop, so one request from any of the paths would show.
    EXPECT_EQ(m_Server.GetRequestCount(), 0u);
}

TEST_F(FacebookGraphTest, AMissingOrPlainRemoteBaseAddressFailsEveryRequestAtOnce)
{
    const struct
    {
        const char* base;
        const char* taken;
    } rows[] = {
        {"", "refused"},
        {"http://graph.example/", "refused"},
        {"http://10.0.0.1/", "refused"},
        {"https://graph.example/", "ok"},
        {"https://graph.example", "refused"}, // no path separator at its end
        {"ftp://127.0.0.1/", "refused"},
        {"graph/", "refused"},
        {"http://localhost:1/", "ok"},
        {"http://127.0.0.2:8/v1/", "ok"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.base);
        Platform::SetDeviceConfiguration(FacebookTestConfiguration(row.base));
        EXPECT_EQ(Probe("GraphProbe", "BaseAddress"), row.taken);
    }
    // The loop ended on an accepted address, so a refused one is configured again before the
    // request is tried.
    Platform::SetDeviceConfiguration(FacebookTestConfiguration("http://graph.example/"));
    ScriptLogCapture log;
    MonoBoolean own = false;
    EXPECT_TRUE(Call("Get", {Text("me"), &own}));
    EXPECT_EQ(DrainTrace(), "(error, null)");
    // The error may be logged, but without the configured host in it.
    for (const std::string& line : LogMessages(log))
        EXPECT_EQ(line.find("graph.example"), std::string::npos) << "the address is not logged: " << line;
    EXPECT_EQ(m_Server.GetRequestCount(), 0u);
}
} // namespace
