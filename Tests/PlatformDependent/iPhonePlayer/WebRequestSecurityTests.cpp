// Credentials and trust: a password from the address goes out only when the
// server asks, only once, only to the host it came with, and never into a
// log, an error or the request's address; https trusts only the authorities
// it is told to.

#include "PlatformDependent/iPhonePlayer/URLCredentials.h"
#include "Tests/PlatformDependent/iPhonePlayer/WebRequestTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ScratchFolder.h"

namespace
{
const char kAnswer[] = "Basic dXNlcjpzM2NyZXQh"; // user:s3cret!

// Basic authentication for user "user", password "s3cret!".
void RoutePrivate(TestHttpServer& server)
{
    server.Route("/private", [](HttpExchange& exchange) {
        if (exchange.Request().Header("Authorization") == kAnswer)
            exchange.Respond(200, "welcome");
        else
            exchange.Respond(401, "who are you?", {"WWW-Authenticate: Basic realm=\"orvex\""});
    });
}

int CountWithAuthorization(const std::vector<HttpRequest>& requests)
{
    int count = 0;
    for (const HttpRequest& request : requests)
        count += request.HasHeader("Authorization") ? 1 : 0;
    return count;
}

class WebAuthenticationTest : public WebRequestTest
{
protected:
    void SetUp() override
    {
        WebRequestTest::SetUp();
        ASSERT_TRUE(m_Other.IsListening());
        RoutePrivate(m_Server);
        RoutePrivate(m_Other);
    }

    // The server's address with credentials in its authority.
    std::string WithCredentials(const std::string& userInfo, const std::string& path) const
    {
        std::string url = m_Server.URL(path);
        return url.insert(url.find("://") + 3, userInfo + "@");
    }

    TestHttpServer m_Other{"127.0.0.2"};
};

TEST_F(WebAuthenticationTest, CredentialsGoOutOnlyWhenTheServerAsksForThem)
{
    LogCapture log;
    iPhoneWWW& request = Get(WithCredentials("user:s3cret%21", "/private"));
    EXPECT_EQ(request.GetURL(), m_Server.URL("/private"));
    ASSERT_TRUE(PumpUntilDone(request));
    EXPECT_EQ(request.GetError(), "");
    EXPECT_EQ(std::string(request.GetData(), request.GetSize()), "welcome");

    const std::vector<HttpRequest> seen = m_Server.GetRequests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].HasHeader("Authorization")) << "nothing before the challenge";
    EXPECT_EQ(seen[1].Header("Authorization"), kAnswer);
    for (const HttpRequest& sent : seen)
        EXPECT_EQ(sent.head.substr(0, sent.head.find("\r\n")), "GET /private HTTP/1.1");
    for (const std::string& message : log.Messages())
        EXPECT_EQ(message.find("s3cret"), std::string::npos) << message;
}

TEST_F(WebAuthenticationTest, AWrongPasswordIsTriedOnceAndEndsAtTheChallenge)
{
    LogCapture log;
    iPhoneWWW& request = Get(WithCredentials("user:wrong", "/private"));
    ASSERT_TRUE(PumpUntilDone(request));
    EXPECT_EQ(request.GetError(), "HTTP/1.1 401 Unauthorized");
    EXPECT_EQ(std::string(request.GetData(), request.GetSize()), "who are you?");
    EXPECT_EQ(m_Server.GetRequestCount(), 2u) << "one try without, one with";
    EXPECT_EQ(request.GetURL().find("wrong"), std::string::npos);
    for (const std::string& message : log.Messages())
        EXPECT_EQ(message.find("wrong"), std::string::npos) << message;
}

TEST_F(WebAuthenticationTest, NoCredentialsFollowARedirectToAnotherHost)
{
    m_Server.Route("/away", [this](HttpExchange& exchange) {
        exchange.Respond(302, "", {"Location: " + m_Other.URL("/private")});
    });
    iPhoneWWW& request = Get(WithCredentials("user:s3cret%21", "/away"));
    ASSERT_TRUE(PumpUntilDone(request));
    EXPECT_EQ(request.GetError(), "HTTP/1.1 401 Unauthorized") << "the other host asked, and got nothing";
    ASSERT_GE(m_Other.GetRequestCount(), 1u);
    EXPECT_EQ(CountWithAuthorization(m_Other.GetRequests()), 0);
    EXPECT_EQ(CountWithAuthorization(m_Server.GetRequests()), 0);
}

TEST_F(WebAuthenticationTest, AnAtInThePathOrQueryIsNoCredential)
{
    const std::string url = m_Server.URL("/private?mail=a@b.c");
    iPhoneWWW& request = Get(url);
    EXPECT_EQ(request.GetURL(), url);
    ASSERT_TRUE(PumpUntilDone(request));
    EXPECT_EQ(request.GetError(), "HTTP/1.1 401 Unauthorized");
    const std::vector<HttpRequest> seen = m_Server.GetRequests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].target, "/private?mail=a@b.c");
    EXPECT_FALSE(seen[0].HasHeader("Authorization"));
}

TEST(WebRequestURLTest, CredentialsComeOnlyFromTheAuthority)
{
    struct Row
    {
        const char* url;
        const char* withoutCredentials;
        const char* user;
        const char* password;
        bool hasCredentials;
    };
    const Row rows[] = {
        {"http://u:p@host/x", "http://host/x", "u", "p", true},
        {"http://u%40mail:p%3Aw@host:81/", "http://host:81/", "u@mail", "p:w", true},
        {"https://only@host", "https://host", "only", "", true},
        {"http://a@b@host/", "http://host/", "a@b", "", true},
        {"u:p@host/x", "host/x", "u", "p", true},
        {"http://host/search?to=a@b", "http://host/search?to=a@b", "", "", false},
        {"http://host/a@b/c", "http://host/a@b/c", "", "", false},
        {"http://host#frag@x", "http://host#frag@x", "", "", false},
        {"", "", "", "", false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.url);
        const URLWithoutCredentials split = TakeCredentialsFromURL(row.url);
        EXPECT_EQ(split.url, row.withoutCredentials);
        EXPECT_EQ(split.user, row.user);
        EXPECT_EQ(split.password, row.password);
        EXPECT_EQ(split.hasCredentials, row.hasCredentials);
    }
}

TEST_F(WebRequestTest, HttpsTrustsOnlyTheAuthorityItIsGiven)
{
    TestCertificateAuthority authority("Orvex Test Authority");
    TestCertificateAuthority stranger("Stranger Authority");
    TestHttpServer secure("127.0.0.1", authority.Issue({"127.0.0.1"}));
    ASSERT_TRUE(secure.IsListening());
    secure.Route("/secret", [](HttpExchange& exchange) { exchange.Respond(200, "secure"); });
    ScratchFolder folder;
    authority.WriteCertificateFile(folder / "authority.pem");
    stranger.WriteCertificateFile(folder / "stranger.pem");

    WebRequestSettings settings = GetWebRequestSettings();
    settings.certificateAuthorityFile = folder / "stranger.pem";
    SetWebRequestSettings(settings);
    iPhoneWWW& untrusted = Get(secure.URL("/secret"));
    ASSERT_TRUE(PumpUntilDone(untrusted));
    EXPECT_EQ(untrusted.GetError(), "SSL peer certificate or SSH remote key was not OK");
    EXPECT_EQ(untrusted.GetSize(), 0u);
    EXPECT_EQ(secure.GetRequestCount(), 0u) << "nothing was sent over the untrusted connection";

    settings.certificateAuthorityFile = folder / "authority.pem";
    SetWebRequestSettings(settings);
    iPhoneWWW& trusted = Get(secure.URL("/secret"));
    ASSERT_TRUE(PumpUntilDone(trusted));
    EXPECT_EQ(trusted.GetError(), "");
    EXPECT_EQ(std::string(trusted.GetData(), trusted.GetSize()), "secure");
}
} // namespace
