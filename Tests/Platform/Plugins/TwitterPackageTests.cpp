// The Twitter package against a service of the test's own that checks every
// signature: the signer against a signature computed elsewhere; logins kept
// in a file only the user reads, a wrong secret refused; every answer under
// its own request's kind, posts succeeding only on a JSON object without an
// error; requests failing at once, with no traffic, while logged out or
// unset; the headless web login taking the service's pages and the exact
// callback only; the tweet sheet; and no credential in the call log.

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "Platform/Plugins/OAuthSigner.h"
#include "Platform/Plugins/PluginHttp.h"
#include "Platform/Plugins/TwitterPackage.h"
#include "Tests/Platform/Plugins/PackageTestSupport.h"
#include "Tests/Runtime/Graphics/ImageFileMaker.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TwitterTestService.h"

extern "C" {
// Declared by hand, as these are C entries; the call log test goes through them, while the other
// tests call the package's own functions.
void _twitterInit(const char*, const char*);
void _twitterLogin(const char*, const char*);
}

using namespace Platform;
namespace Twitter = Platform::TwitterPackage;
namespace Secrets = TwitterTestSecrets;

namespace
{
// A fixed nonce and time make the signature repeatable, so it can be compared with a known one.
TEST(OAuthSignerTest, TheSignatureMatchesOneComputedIndependently)
{
    // Computed with Python's hmac and urllib over the same request.
    const OAuthCredentials credentials{"consumer-key-1", "consumer secret/2", "token-3", "token&secret=4"};
    // The two addresses differ in letter case and in naming port 443, the default of https. OAuth
    // signs a normalised address, so both must give the same signature.
    for (const char* url : {"https://api.example.test/1/statuses/update.json?include_entities=true",
                            "HTTPS://API.Example.Test:443/1/statuses/update.json?include_entities=true"})
    {
        SCOPED_TRACE(url);
        // The method is given in small letters, one parameter sits in the address and one in the
        // form. All of them enter the signature, and the status has characters that are wrong if
        // encoded even slightly differently.
        const OAuthRequest request{"post", url, {{"status", "Grüße & \"hello\", 100% ~ok!"}}, {}};
        const std::string header =
            OAuthAuthorization(request, credentials, "0123456789abcdef0123456789abcdef", "1700000000");
        EXPECT_NE(header.find("oauth_signature=\"eFpOcECP5G%2FFKFMLvCrbNCQX1PA%3D\""), std::string::npos) << header;
        // Both secrets contain the word "secret", so one search covers the two.
        EXPECT_EQ(header.find("secret"), std::string::npos) << "no secret travels in the header";
    }
    // Stricter than the encoding of web forms: a space becomes %20 and not a plus, the tilde
    // stays, and é is written as its two UTF-8 bytes.
    EXPECT_EQ(OAuthPercentEncode("a b~é+"), "a%20b~%C3%A9%2B");
    // Pairs that aren't well formed are dropped and the rest kept: "b" has no equals sign, "c" has
    // two, and "d" ends in a cut-off escape. In "e" the plus turns into a space and %21 into an
    // exclamation mark.
    EXPECT_EQ(OAuthFormDecode("a=1&b&c=2=3&d=%4&e=x+y%21"), (OAuthParameters{{"a", "1"}, {"e", "x y!"}}));
}

// Runs each test against a local HTTP server and a Twitter service of its own, with a fresh folder
// for the stored login.
class TwitterPackageTest : public PackageTest
{
protected:
    void SetUp() override
    {
        PackageTest::SetUp();
        Configure([](DeviceConfiguration&) {});
        // Called for each test, so that a key or secret one test passed to Init doesn't carry over
        // to the next.
        Twitter::Init("", "");
    }

    // The settings of the test's service, changed as the test likes.
    template <typename Change>
    void Configure(Change change)
    {
        // Built from defaults each time, so a change made by an earlier call doesn't pile up under
        // the next.
        DeviceConfiguration configuration;
        configuration.twitterBaseURL = m_Service.BaseURL();
        configuration.twitterAuthorizeURL = m_Service.AuthorizeURL();
        configuration.twitterCallbackURL = TwitterTestService::kCallback;
        configuration.twitterConsumerKey = Secrets::kConsumerKey;
        configuration.twitterConsumerSecret = Secrets::kConsumerSecret;
        // Applied last, so the change can override or clear what was just filled in.
        change(configuration);
        SetDeviceConfiguration(configuration);
    }

    // Frames until every request has come back and its answer is delivered.
    static std::vector<std::string> Answered()
    {
        // One round isn't enough in general, because an answer may set off a further request, as
        // the web login does when it exchanges its verifier. Each round waits for the requests to
        // come back, then gives their answers a frame to be delivered.
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_TRUE(Twitter::WaitForRequests(20.0));
            Frames();
        }
        return TakeAnswers();
    }

    // Logs in through the service for real and then drops what the service recorded, so a test's
    // later counts hold its own requests alone.
    void LogIn()
    {
        Twitter::Login(TwitterTestService::kUser, Secrets::kPassword);
        ASSERT_EQ(Answered(), std::vector<std::string>{"TwitterManager.twitterLoginSucceeded:"});
        m_Service.TakeSeen();
        m_Service.TakeSigned();
    }

    // Declared before the service, which is built on it and, as members are destroyed in reverse,
    // goes before it.
    TestHttpServer m_Server{"127.0.0.1"};
    TwitterTestService m_Service{m_Server};
};

TEST_F(TwitterPackageTest, APasswordLoginIsKeptInAFileOnlyTheUserReadsUntilLogout)
{
    EXPECT_FALSE(Twitter::IsLoggedIn());
    // Logged out gives an empty name, while a login stored without a name gives nullopt further
    // down; callers can tell the two apart.
    EXPECT_EQ(Twitter::LoggedInUsername(), std::optional<std::string>(""));
    LogIn();
    EXPECT_TRUE(Twitter::IsLoggedIn());
    EXPECT_EQ(Twitter::LoggedInUsername(), std::optional<std::string>(TwitterTestService::kUser));
    struct stat status = {};
    ASSERT_EQ(stat(Twitter::StoredLoginPath().c_str(), &status), 0);
    // The mask keeps the permission bits; 0600 lets the owner read and write and gives the group
    // and others nothing.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // Searching backwards from position 0 can match just at the start, so this checks that the
    // path begins with the user's Library folder.
    EXPECT_EQ(Twitter::StoredLoginPath().rfind(m_Folder / "home/Library/", 0), 0u);

    // A login kept without a screen name has none to tell.
    m_Folder.Write("home/Library/TwitterLogin", "oauth_token=a&oauth_token_secret=b");
    // The file was changed behind the package's back, and the answer follows what it holds now.
    EXPECT_EQ(Twitter::LoggedInUsername(), std::nullopt);
    Twitter::Logout();
    EXPECT_FALSE(Twitter::IsLoggedIn());
    // Logging out removes the file itself, so no token stays on the disk.
    EXPECT_FALSE(std::filesystem::exists(Twitter::StoredLoginPath()));
}

// Over https the service's certificate is checked: one of an authority the
// package does not trust fails the login.
TEST_F(TwitterPackageTest, OverHttpsOnlyATrustedCertificateIsTalkedTo)
{
    // Two authorities: the server's certificate is issued by the first, and the second has nothing
    // to do with it.
    TestCertificateAuthority authority("Twitter Test Authority");
    TestCertificateAuthority stranger("Stranger Authority");
    TestHttpServer secure("127.0.0.1", authority.Issue({"127.0.0.1"}));
    TwitterTestService service(secure);
    authority.WriteCertificateFile(m_Folder / "authority.pem");
    stranger.WriteCertificateFile(m_Folder / "stranger.pem");
    // Moves just the base address to the secure server; the key and secret stay the usual ones.
    Configure([&service](DeviceConfiguration& c) { c.twitterBaseURL = service.BaseURL(); });
    // These settings are not part of the device configuration that the fixture resets, so the test
    // keeps them and puts them back itself.
    const PluginHttpSettings before = GetPluginHttpSettings();
    // The same login is tried twice, trusting first the wrong authority and then the right one, so
    // that the certificate file alone makes the difference.
    for (const char* trusted : {"stranger.pem", "authority.pem"})
    {
        SCOPED_TRACE(trusted);
        PluginHttpSettings settings = before;
        settings.certificateAuthorityFile = m_Folder / trusted;
        SetPluginHttpSettings(settings);
        Twitter::Login(TwitterTestService::kUser, Secrets::kPassword);
        const std::vector<std::string> answers = Answered();
        ASSERT_EQ(answers.size(), 1u);
        // Compares the start of the answer, chosen by the file's first letter, because a failed
        // connection adds a reason whose wording isn't fixed here.
        EXPECT_EQ(answers[0].rfind(std::string("TwitterManager.") +
                                       (trusted[0] == 's' ? "twitterLoginDidFail:" : "twitterLoginSucceeded:"),
                                   0),
                  0u)
            << answers[0];
    }
    SetPluginHttpSettings(before);
    // Two logins but one request: with the untrusted certificate the connection ended before the
    // user name and password were sent.
    EXPECT_EQ(service.TakeSeen(), std::vector<std::string>{"POST /api/oauth/access_token"});
}

TEST_F(TwitterPackageTest, AWrongSecretOrAnAnswerWithoutAScreenNameIsAFailureAndNothingIsKept)
{
    // The request goes out signed with a secret the service doesn't share, so its check fails and
    // it answers 401.
    Twitter::Init("", "not the consumer secret");
    Twitter::Login(TwitterTestService::kUser, Secrets::kPassword);
    EXPECT_EQ(Answered(), std::vector<std::string>{"TwitterManager.twitterLoginDidFail:Invalid signature"});
    EXPECT_EQ(m_Service.TakeSeen(), std::vector<std::string>{"401 /api/oauth/access_token"});

    Twitter::Init("", "");
    Twitter::Login(TwitterTestService::kUser, "a wrong password");
    // This time the signature is accepted and the password is what fails, so the reason differs
    // from the one above.
    EXPECT_EQ(Answered(), std::vector<std::string>{"TwitterManager.twitterLoginDidFail:Invalid user name or password"});
    // The answer's text is the reason, without the token it holds.
    m_Service.AnswerLogins(200, std::string("oauth_token=") + Secrets::kAccessToken + "&oauth_token_secret=" +
                                    Secrets::kAccessTokenSecret + "&user_id=42");
    // Status 200 with a token isn't enough: the answer has no screen name, so the login fails.
    Twitter::Login(TwitterTestService::kUser, Secrets::kPassword);
    // The reason is the body as it came, with the values of the token and its secret masked and
    // the harmless user_id left readable.
    EXPECT_EQ(Answered(), std::vector<std::string>{"TwitterManager.twitterLoginDidFail:oauth_token=(hidden)&"
                                                   "oauth_token_secret=(hidden)&user_id=42"});
    EXPECT_FALSE(Twitter::IsLoggedIn());
}

TEST_F(TwitterPackageTest, WhileLoggedOutEveryRequestFailsAtOnceWithoutTraffic)
{
    // The picture's file exists, so the failure of the image post can come from the missing login
    // alone.
    m_Folder.Write("home/Documents/shot.png", "not looked at");
    Twitter::PostStatusUpdate("hello");
    Twitter::PostStatusUpdateWithImage("hello", m_Folder / "home/Documents/shot.png");
    Twitter::GetHomeTimeline();
    Twitter::PerformRequest("get", "/1/account/settings.json", "");
    // A single frame with no wait for requests is enough, because these failures don't pass
    // through the network.
    Frames();
    EXPECT_EQ(TakeAnswers(), (std::vector<std::string>{"TwitterManager.twitterPostDidFail:User is not logged in",
                                                       "TwitterManager.twitterPostDidFail:User is not logged in",
                                                       "TwitterManager.twitterHomeTimelineDidFail:User is not logged in",
                                                       "TwitterManager.twitterRequestDidFail:User is not logged in"}));
    // Counted at the server, below the service, so even a request to an unknown path would show.
    EXPECT_EQ(m_Server.GetRequestCount(), 0u);
}

// Each row spoils one setting of an otherwise working configuration and expects the failure to
// name it.
TEST_F(TwitterPackageTest, MissingOrUnsafeSettingsFailAtOnceWithoutTraffic)
{
    const struct
    {
        const char* what;
        // A plain function pointer will do, as the lambdas below capture nothing.
        void (*change)(DeviceConfiguration&);
        const char* failure;
    } kRows[] = {
        {"no base address", [](DeviceConfiguration& c) { c.twitterBaseURL.clear(); },
         "no Twitter address is set (twitterBaseURL)"},
        {"no consumer secret", [](DeviceConfiguration& c) { c.twitterConsumerSecret.clear(); },
         "no Twitter consumer key and secret are set (twitterConsumerKey, twitterConsumerSecret)"},
        {"plain http elsewhere", [](DeviceConfiguration& c) { c.twitterBaseURL = "http://example.com/api/"; },
         "plain http goes only to this machine; example.com needs https"},
    };
    for (const auto& row : kRows)
    {
        SCOPED_TRACE(row.what);
        // Each row starts again from the working settings, so just one thing is wrong at a time.
        Configure(row.change);
        Twitter::Login(TwitterTestService::kUser, Secrets::kPassword);
        EXPECT_EQ(Answered(), std::vector<std::string>{std::string("TwitterManager.twitterLoginDidFail:") + row.failure});
    }
    // The web login needs addresses that the password login doesn't, and checks them before it
    // shows a screen or asks for a token.
    Configure([](DeviceConfiguration& c) { c.twitterCallbackURL.clear(); });
    Twitter::ShowOauthLoginDialog();
    EXPECT_EQ(Answered(), std::vector<std::string>{"TwitterManager.twitterLoginDidFail:no Twitter login addresses are "
                                                   "set (twitterAuthorizeURL, twitterCallbackURL)"});
    EXPECT_EQ(GetPluginScreenCount(), 0u);
    // Covers the whole test: none of the rows, nor the dialog, reached the server.
    EXPECT_EQ(m_Server.GetRequestCount(), 0u);
}

// The HTTP status alone doesn't decide. With 200, a body holding "errors" or "error" is still a
// failure, and so is an array, since the answer has to be an object.
TEST_F(TwitterPackageTest, APostSucceedsOnlyOnAJsonObjectWithoutAnError)
{
    LogIn();
    // The reason is the text of "error" where there is one, whatever the status. Otherwise it is
    // the status line, as for the "errors" list, the HTML page and the array.
    const struct
    {
        int status;
        const char* body;
        const char* answer;
    } kRows[] = {
        {200, R"({"id":7,"text":"hello"})", "twitterPostSucceeded:"},
        {200, R"({"errors":[{"message":"Status is a duplicate.","code":187}]})", "twitterPostDidFail:HTTP/1.1 200 OK"},
        {200, R"({"error":"x"})", "twitterPostDidFail:x"},
        {403, R"({"error":"Read-only application cannot POST"})",
         "twitterPostDidFail:Read-only application cannot POST"},
        {500, "<html>Something is technically wrong.</html>", "twitterPostDidFail:HTTP/1.1 500 Internal Server Error"},
        {200, "[1]", "twitterPostDidFail:HTTP/1.1 200 OK"},
    };
    for (const auto& row : kRows)
    {
        SCOPED_TRACE(row.body);
        m_Service.AnswerPosts(row.status, row.body);
        Twitter::PostStatusUpdate("Grüße & 100% = \"ok\"");
        EXPECT_EQ(Answered(), std::vector<std::string>{std::string("TwitterManager.") + row.answer});
    }
    // LogIn dropped its own requests, so there is one here for each row, in order.
    const std::vector<HttpRequest> posts = m_Service.TakeSigned();
    ASSERT_EQ(posts.size(), std::size(kRows));
    // The ampersand, percent and equals signs must be escaped, or the form would split the status
    // into several parameters; ü and ß are each written as two UTF-8 bytes.
    EXPECT_EQ(posts[0].body, "status=Gr%C3%BC%C3%9Fe%20%26%20100%25%20%3D%20%22ok%22");
}

TEST_F(TwitterPackageTest, AnImagePostSendsThePictureAsPNGAndOneWithoutItsFileFails)
{
    LogIn();
    // A small JPEG of 4 by 2 pixels with three channels, so 4 * 2 * 3 = 24 bytes of one value.
    const std::vector<uint8_t> jpeg = MakeJPEG(4, 2, 3, std::vector<uint8_t>(4 * 2 * 3, 90));
    const std::string picture = m_Folder.Write("home/Documents/shot.jpg", std::string(jpeg.begin(), jpeg.end()));
    Twitter::PostStatusUpdateWithImage("with a picture", picture);
    EXPECT_EQ(Answered(), std::vector<std::string>{"TwitterManager.twitterPostSucceeded:"});
    const std::vector<HttpRequest> posts = m_Service.TakeSigned();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].Path(), "/api/1/statuses/update_with_media.json");
    // The file on disk is a JPEG, yet the part sent starts with the PNG signature and is named
    // screenshot.png, which shows the picture was converted on the way.
    EXPECT_NE(posts[0].body.find("name=\"media[]\"; filename=\"screenshot.png\"\r\nContent-Type: "
                                 "application/octet-stream\r\n\r\n\x89PNG"),
              std::string::npos);
    EXPECT_NE(posts[0].body.find("name=\"status\"\r\n\r\nwith a picture\r\n"), std::string::npos);
    // Drops the request of the post that worked, so the check at the end sees those of the failing
    // ones.
    m_Service.TakeSeen();

    // One path has no file, and the other lies outside the user's folders. Both get the same
    // answer, which names the path, and neither sends a request.
    for (const std::string& path : {m_Folder / "home/Documents/missing.png", std::string("/etc/hostname")})
    {
        SCOPED_TRACE(path);
        Twitter::PostStatusUpdateWithImage("no picture", path);
        EXPECT_EQ(Answered(),
                  std::vector<std::string>{"TwitterManager.twitterPostDidFail:image file does not exist at path: " + path});
    }
    EXPECT_TRUE(m_Service.TakeSeen().empty());
}

// Holds the first request back at the server while a second one starts and finishes, so a package
// that remembered just the latest kind of request would mix up the answers.
TEST_F(TwitterPackageTest, OverlappingRequestsAnswerEachUnderItsOwnKind)
{
    LogIn();
    m_Service.RouteSigned("/api/1/statuses/home_timeline.json", [](HttpExchange& exchange) {
        // The handler stops here until the test opens the gate, with the response not yet sent.
        exchange.WaitAtGate("timeline");
        exchange.Respond(200, "[]");
    });
    m_Service.RouteSigned("/api/1/search.json", [](HttpExchange& exchange) { exchange.Respond(200, "{}"); });
    // The login has already added to the server's count, so the test waits for one more than this.
    const size_t before = m_Server.GetRequestCount();
    Twitter::GetHomeTimeline();
    // Makes sure the timeline request has reached the server before the next one is issued.
    ASSERT_TRUE(m_Server.WaitForRequests(before + 1, 10.0));
    // The request issued last comes back first, under its own kind.
    Twitter::PerformRequest("get", "/1/search.json", "");
    std::vector<std::string> answers;
    // Answered can't be used while the gate holds a request, as it waits for all of them. This
    // polls instead, for up to 500 * 10 ms = 5 seconds.
    for (int i = 0; i < 500 && answers.empty(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Frames();
        answers = TakeAnswers();
    }
    EXPECT_EQ(answers, std::vector<std::string>{"TwitterManager.twitterRequestDidFinish:{}"});
    // Lets the held response go, and the older request then answers under its own kind.
    m_Server.OpenGate("timeline");
    EXPECT_EQ(Answered(), std::vector<std::string>{"TwitterManager.twitterHomeTimelineDidFinish:[]"});
}

TEST_F(TwitterPackageTest, EachAnswerKeepsItsKindAndAFailedOneItsReason)
{
    LogIn();
    m_Service.RouteSigned("/api/1/echo.json", [](HttpExchange& exchange) {
        // Sends back where the parameters arrived: in the target for a GET and in the body for a
        // POST.
        exchange.Respond(200, "{\"target\":\"" + exchange.Request().target + "\",\"body\":\"" +
                                  exchange.Request().body + "\"}");
    });
    m_Service.AnswerTimeline(500, "<html>down</html>");
    Twitter::GetHomeTimeline();
    // The JSON object becomes query parameters in the order given, with the number 2 written as
    // text: q=a%20b%26c&count=2.
    Twitter::PerformRequest("get", "/1/echo.json", R"({"q":"a b&c","count":2})");
    Twitter::PerformRequest("POST", "/1/echo.json", R"({"q":"x"})");
    Twitter::PerformRequest("get", "/1/missing.json", "");
    std::vector<std::string> answers = Answered();
    // The requests run side by side and may finish in any order, so the answers are sorted before
    // they are compared.
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, (std::vector<std::string>{
                           "TwitterManager.twitterHomeTimelineDidFail:HTTP/1.1 500 Internal Server Error",
                           "TwitterManager.twitterRequestDidFail:HTTP/1.1 404 Not Found",
                           R"(TwitterManager.twitterRequestDidFinish:{"target":"/api/1/echo.json","body":"q=x"})",
                           R"(TwitterManager.twitterRequestDidFinish:{"target":"/api/1/echo.json?q=a%20b%26c&count=2","body":""})",
                       }));
    // Paths that would leave the service's address, and bad parameters, go nowhere.
    for (const char* path : {"/../oauth/access_token", "//evil.example/x", "/a?b=1", "/a#b", "x.json", "/a/.."})
        Twitter::PerformRequest("GET", path, "");
    // A parameter's value has to be plain; a nested object can't be written as one form value, so
    // the request is refused.
    Twitter::PerformRequest("GET", "/1/echo.json", R"({"q":{"nested":1}})");
    Twitter::PerformRequest("PATCH", "/1/echo.json", "");
    // Six bad paths, the nested parameter and the unsupported method make eight, and each still
    // gets an answer.
    EXPECT_EQ(Answered().size(), 8u);
    EXPECT_EQ(m_Service.TakeSeen().size(), 3u) << "only the first ones went out";
}

// Adds the steps of the web login: the dialog opened up to the point where the user would act, and
// the callback address a page would lead to.
class TwitterWebLoginTest : public TwitterPackageTest
{
protected:
    // The login screen shows with the service's page, the request token in hand.
    void OpenLogin()
    {
        // The request token is fetched first, and the screen appears once it is there. Hence the
        // wait for the request, and then a frame for the shell to show the screen.
        Twitter::ShowOauthLoginDialog();
        ASSERT_TRUE(Twitter::WaitForRequests(20.0));
        Frames();
        ASSERT_TRUE(IsPluginScreenShown("twitter.login"));
        EXPECT_TRUE(s_Paused);
        // Also empties the service's record, so later checks see just what follows the opening.
        EXPECT_EQ(m_Service.TakeSeen(), std::vector<std::string>{"POST /api/oauth/request_token"});
    }

    // Static, so that the table rows, whose lambdas capture nothing, can call it.
    static std::string Callback(const std::string& query)
    {
        return std::string(TwitterTestService::kCallback) + "?" + query;
    }
};

TEST_F(TwitterWebLoginTest, OnlyTheServicesPagesLoadAndTheExactCallbackLogsIn)
{
    OpenLogin();
    // Started after the dialog is open, so it counts the warnings of the pages below and nothing
    // earlier.
    LogCapture log;
    // A token and verifier the service would accept, so a near miss of the callback is refused for
    // its address and not for its contents.
    const std::string verified =
        std::string("oauth_token=") + TwitterTestService::kRequestToken + "&oauth_verifier=" + Secrets::kVerifier;
    // The first two are the service's own pages and load without a word. The other four are a
    // foreign host, a callback with a longer path, one with a fragment, and one carrying another
    // request's token.
    for (const std::string& page : {m_Server.URL("/api/oauth/authorize?oauth_token=request-token-1"),
                                   m_Server.URL("/api/session"), std::string("https://evil.example/twitter"),
                                   std::string("orvex-sample://twitter/callbackx?") + verified,
                                   Callback(verified) + "#more", Callback("oauth_token=other&oauth_verifier=v")})
        PerformPluginAction("twitter.navigate", page);
    EXPECT_EQ(log.Messages().size(), 4u) << "one warning for each page not taken";
    // Two of the refused addresses carry the real verifier, so a warning that quoted an address in
    // full would leak it.
    for (const std::string& message : log.Messages())
        EXPECT_EQ(message.find(Secrets::kVerifier), std::string::npos) << message;
    // The warning names the scheme and host and leaves out the path.
    EXPECT_EQ(log.Messages().at(0), "Twitter login: refused to load a page of https://evil.example; only the service's "
                                    "login pages load");
    EXPECT_TRUE(TakeAnswers().empty());

    // The refusals left the screen open and the token in use, so the right callback still works;
    // its verifier is then exchanged for the login.
    PerformPluginAction("twitter.navigate", Callback(verified));
    EXPECT_EQ(Answered(), std::vector<std::string>{"TwitterManager.twitterLoginSucceeded:"});
    EXPECT_FALSE(IsPluginScreenShown("twitter.login"));
    EXPECT_FALSE(s_Paused);
    EXPECT_EQ(Twitter::LoggedInUsername(), std::optional<std::string>(TwitterTestService::kUser));
}

TEST_F(TwitterWebLoginTest, ADeniedCallbackCancelAndTheEndOfTheWaitAreCancelled)
{
    // Three ways to end without a login: the service reports a denial, the user cancels, or nobody
    // acts for the screen's wait plus one frame and it closes by default.
    const struct
    {
        const char* what;
        void (*act)();
    } kRows[] = {
        {"denied", [] { PerformPluginAction("twitter.navigate", Callback("denied=request-token-1")); }},
        {"cancel", [] { PerformPluginAction("twitter.login", "cancel"); }},
        {"wait", [] { Frames(GetPluginScreenTurns() + 1); }},
    };
    for (const auto& row : kRows)
    {
        SCOPED_TRACE(row.what);
        // Opens a fresh dialog for each row. Its check that the service saw exactly one request
        // also shows that the row before sent none after its screen closed.
        OpenLogin();
        row.act();
        EXPECT_EQ(Answered(), std::vector<std::string>{"TwitterManager.twitterLoginDidFail:cancelled"});
        EXPECT_FALSE(IsPluginScreenShown("twitter.login"));
        // The screen's pause has to be undone however the login ended.
        EXPECT_FALSE(s_Paused);
    }
    EXPECT_FALSE(Twitter::IsLoggedIn());
    EXPECT_TRUE(m_Service.TakeSeen().empty()) << "no verifier was exchanged";
}

TEST_F(TwitterPackageTest, TheTweetSheetShowsOnlyWhenTheUserCanTweetAndTellsWhetherTheySent)
{
    Twitter::ShowTweetComposer("hi", "", "");
    Frames();
    EXPECT_EQ(GetPluginScreenCount(), 0u) << "no account is set up";
    // Sets the answer that the entry for "can the user tweet" gives, which stands for an account
    // being set up on the device.
    SetPluginResult("_twitterCanUserTweet", "1");
    const std::string picture = m_Folder.Write("home/Documents/shot.png", "picture");
    for (const char* choice : {"send", "cancel"})
    {
        Twitter::ShowTweetComposer("hi", picture, "http://example.com");
        // The sheet shows and pauses the player at the next frame, not inside the call.
        Frames();
        EXPECT_TRUE(s_Paused);
        PerformPluginAction("twitter.tweetSheet", choice);
        // Gives the sheet time to close and its answer time to come through; the answers of both
        // rounds are collected after the loop.
        Frames(2);
        EXPECT_FALSE(s_Paused);
    }
    EXPECT_EQ(TakeAnswers(), (std::vector<std::string>{"TwitterManager.tweetSheetCompleted:1",
                                                       "TwitterManager.tweetSheetCompleted:0"}));
    // The second sheet was cancelled and didn't overwrite this, so the tweet found is that of the
    // first round. Taking it also clears it, as the second take shows.
    const std::optional<TwitterComposedTweet> sent = Twitter::TakeSentTweet();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->imagePath, picture);
    EXPECT_FALSE(Twitter::TakeSentTweet()) << "the cancelled one was not sent";

    // The account set up above still counts as present, so what turns both answers to false is the
    // system version alone.
    DeviceConfiguration old = GetDeviceConfiguration();
    old.systemVersion = "4.3";
    SetDeviceConfiguration(old);
    EXPECT_FALSE(Twitter::IsTweetSheetSupported());
    EXPECT_FALSE(Twitter::CanUserTweet());
    SetDeviceConfiguration(DeviceConfiguration());
}

TEST_F(TwitterPackageTest, TheCallLogHoldsNoCredential)
{
    // Called through the C entries, because their calls and arguments are what the log records.
    _twitterInit(Secrets::kConsumerKey, Secrets::kConsumerSecret);
    _twitterLogin(TwitterTestService::kUser, Secrets::kPassword);
    const std::vector<PluginCall> calls = TakePluginCalls();
    ASSERT_EQ(calls.size(), 2u);
    // The arguments keep their places but not their values, so the log still shows how many there
    // were. The user name below isn't masked.
    EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"(hidden)", "(hidden)"}));
    EXPECT_EQ(calls[1].arguments, (std::vector<std::string>{TwitterTestService::kUser, "(hidden)"}));
    // Lets the login started above finish while the test's server is still there.
    Answered();
}

// These checks happen while the configuration is read, before any request is made.
TEST(TwitterConfigurationTest, AddressesMustBeWebAddressesAndACallbackHasNoQuery)
{
    const struct
    {
        const char* text;
        // What the parser is expected to return for the text.
        bool taken;
    } kRows[] = {
        {R"({"twitterBaseURL": "https://api.example.test/", "twitterCallbackURL": "app://twitter/done"})", true},
        {R"({"twitterBaseURL": "ftp://api.example.test/"})", false},
        {R"({"twitterAuthorizeURL": "https:///oauth/authorize"})", false},
        {R"({"twitterCallbackURL": "app://twitter/done?x=1"})", false},
        {R"({"twitterConsumerSecret": ""})", false},
    };
    for (const auto& row : kRows)
    {
        SCOPED_TRACE(row.text);
        DeviceConfiguration configuration;
        std::string error;
        EXPECT_EQ(ParseDeviceConfiguration(row.text, configuration, error), row.taken) << error;
    }
    DeviceConfiguration configuration;
    std::string error;
    // The secret is followed by an escaped control character, which gets it refused, so the parser
    // has an error to report about a value that must not appear in it.
    ASSERT_FALSE(ParseDeviceConfiguration(std::string("{\"twitterConsumerSecret\": \"") + Secrets::kConsumerSecret +
                                              "\\u0001\"}",
                                          configuration, error));
    EXPECT_EQ(error.find(Secrets::kConsumerSecret), std::string::npos) << "the message never quotes the value";
}
} // namespace
