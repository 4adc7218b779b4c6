#pragma once
// The requests a plug-in package sends to its service itself, over libcurl,
// as the package's own networking would: each on a thread of its own, its
// completion run later on the main thread (Poll, from the package's step at
// the shell's turn), so a request never answers inside the entry that made
// it and the package's state is touched by the main thread only.
//
// Addresses are http or https; plain http goes only to this machine
// (127.0.0.0/8, localhost, [::1]); TLS is always verified; redirects are not
// followed (a signed request is for its own address); a response body is
// bounded. Nothing here logs: a request's headers may carry credentials.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform
{
struct PluginHttpSettings
{
    double connectTimeoutSeconds = 30.0;
    // Seconds without a byte moving before the request fails.
    double stallTimeoutSeconds = 60.0;
    size_t bodyLimit = size_t(1) << 20;
    // A PEM file of the authorities https trusts instead of the system's
    // (tests); empty for the system's.
    std::string certificateAuthorityFile;
};
const PluginHttpSettings& GetPluginHttpSettings();
void SetPluginHttpSettings(const PluginHttpSettings& settings);

struct PluginHttpRequest
{
    std::string method = "GET";
    std::string url;
    // "Name: value" lines.
    std::vector<std::string> headerLines;
    std::string body;
};

struct PluginHttpResponse
{
    // Why nothing (or nothing whole) came back; empty when the server answered.
    std::string error;
    long status = 0;
    // As the server sent it, without its line break ("HTTP/1.1 200 OK").
    std::string statusLine;
    std::string body;

    bool Succeeded() const { return error.empty() && status >= 200 && status < 300; }
};

// False, with the reason, for an address a package may not send to.
bool CheckPluginHttpAddress(const std::string& url, std::string& error);

// The requests of one package. Main thread, except WaitUntilFinished.
class PluginHttpExchanges
{
public:
    using Completion = std::function<void(const PluginHttpResponse&)>;

    PluginHttpExchanges();
    ~PluginHttpExchanges();
    PluginHttpExchanges(const PluginHttpExchanges&) = delete;
    PluginHttpExchanges& operator=(const PluginHttpExchanges&) = delete;

    // Sends the request; an address CheckPluginHttpAddress refuses is not
    // sent and completes with the reason at the next Poll.
    void Start(PluginHttpRequest request, Completion completion);
    // Runs the completions of the requests that have finished, in the order
    // they were started.
    void Poll();
    // Stops every request; their completions never run.
    void CancelAll();
    size_t Count() const;
    // Tests: blocks until every request started has finished (its
    // completion waiting for Poll); false when the seconds ran out.
    bool WaitUntilFinished(double seconds);

private:
    struct Exchange;
    std::vector<std::shared_ptr<Exchange>> m_Exchanges;
};
} // namespace Platform
