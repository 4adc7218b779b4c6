#pragma once
// A Twitter service of the test's own on the in-process HTTP server, for the
// Twitter package's tests. Every request must carry a valid OAuth 1.0
// HMAC-SHA1 signature, which the service checks itself (not through the
// engine's signer) against the consumer secret and the secret of the token
// the request names; a bad one gets 401. It serves the request and access
// tokens (a verifier, or the test user's password), status updates with and
// without an image, and the home timeline under "/api/", and any other
// route a test adds with RouteSigned.
//
// The credentials below are the tests' secrets: a scan of the test run's
// logs (SecretScan.cpp) must find none of them.

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Tests/Support/TestHttpServer.h"

namespace TwitterTestSecrets
{
inline constexpr const char* kConsumerKey = "orvex-test-consumer-key-5f1c07";
inline constexpr const char* kConsumerSecret = "orvex-test-consumer-secret-9b2e41";
inline constexpr const char* kPassword = "orvex-test-password-44d7a2";
inline constexpr const char* kAccessToken = "orvex-test-access-token-0a6b93";
inline constexpr const char* kAccessTokenSecret = "orvex-test-token-secret-c3f815";
inline constexpr const char* kRequestTokenSecret = "orvex-test-request-secret-71e0d4";
inline constexpr const char* kVerifier = "orvex-test-verifier-2d95b7";
inline constexpr const char* kAll[] = {kConsumerKey,       kConsumerSecret,      kPassword, kAccessToken,
                                       kAccessTokenSecret, kRequestTokenSecret, kVerifier};
} // namespace TwitterTestSecrets

class TwitterTestService
{
public:
    static constexpr const char* kUser = "orvex_player";
    static constexpr const char* kRequestToken = "request-token-1";
    static constexpr const char* kCallback = "orvex-sample://twitter/callback";

    explicit TwitterTestService(TestHttpServer& server);

    // The package's settings for this service.
    std::string BaseURL() const { return m_Server.URL("/api/"); }
    std::string AuthorizeURL() const { return m_Server.URL("/api/oauth/authorize"); }

    // The access token's answer: token, secret, user id and screen name.
    static std::string AccessTokenAnswer();

    // What the next answers are, by resource, as status and body.
    void AnswerLogins(int status, std::string body);
    void AnswerPosts(int status, std::string body);
    void AnswerTimeline(int status, std::string body);

    // A route under "/api/" that the signature check guards.
    void RouteSigned(const std::string& path, std::function<void(HttpExchange&)> route);

    // "METHOD /path" of each request whose signature held, and of each
    // refused one "401 /path", in the order they came.
    std::vector<std::string> TakeSeen();
    // The requests whose signature held, whole.
    std::vector<HttpRequest> TakeSigned();

    // The signature check alone: false with the reason.
    bool CheckSignature(const HttpRequest& request, std::string& why) const;

private:
    using Answer = std::pair<int, std::string>;
    void Serve(const std::string& path, std::function<Answer(const HttpRequest&)> answer);
    Answer AccessToken(const HttpRequest& request);

    TestHttpServer& m_Server;
    std::mutex m_Mutex;
    Answer m_LoginAnswer;
    bool m_LoginAnswerSet = false;
    Answer m_PostAnswer{200, R"({"id":1,"text":"posted"})"};
    Answer m_TimelineAnswer{200, R"([{"id":1,"text":"one"},{"id":2,"text":"two"}])"};
    std::vector<std::string> m_Seen;
    std::vector<HttpRequest> m_Signed;
};
