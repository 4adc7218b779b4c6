/*
 * Runs each HTTP request on a thread of its own and hands the answers back on the thread that
 * calls Poll. Start copies the current settings into an Exchange and launches Exchange::Run, which
 * fills in the response and sets finished. Poll then joins the thread, removes the exchange from
 * the list and calls its completion. The list has no lock, so Start, Poll, CancelAll, Count and
 * WaitUntilFinished belong on one thread; finished and cancelled are atomic because both sides use
 * them.
 */
#include "Platform/Plugins/PluginHttp.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Platform
{
namespace
{
PluginHttpSettings s_Settings;

// Finished requests wake the tests that wait for them.
std::mutex s_FinishedMutex;
std::condition_variable s_Finished;

std::string UrlPart(CURLU* url, CURLUPart part)
{
    char* text = nullptr;
    // A part that the address lacks comes back as an empty string. libcurl allocates the text, so
    // it is copied and then released with curl_free.
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text)
        return std::string();
    std::string copy = text;
    curl_free(text);
    return copy;
}

bool IsLoopbackHost(std::string host)
{
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    // libcurl keeps the brackets around an IPv6 host, hence "[::1]".
    if (host == "localhost" || host == "[::1]")
        return true;
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}
} // namespace

const PluginHttpSettings& GetPluginHttpSettings()
{
    return s_Settings;
}

void SetPluginHttpSettings(const PluginHttpSettings& settings)
{
    s_Settings = settings;
}

bool CheckPluginHttpAddress(const std::string& url, std::string& error)
{
    CURLU* parsed = curl_url();
    // No default scheme is asked for, so "example.com" alone does not parse and is refused as not
    // a web address.
    const bool read = parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    const std::string scheme = read ? UrlPart(parsed, CURLUPART_SCHEME) : std::string();
    const std::string host = read ? UrlPart(parsed, CURLUPART_HOST) : std::string();
    curl_url_cleanup(parsed);
    if (!read || host.empty())
        return error = "not a web address", false;
    if (scheme != "https" && scheme != "http")
        return error = "only http and https addresses are sent to", false;
    if (scheme == "http" && !IsLoopbackHost(host))
        return error = "plain http goes only to this machine; " + host + " needs https", false;
    return true;
}

// One request with all that its thread touches. The thread holds a plain pointer to it, so an
// exchange must not be released before its thread is joined; Poll and CancelAll both keep to that.
struct PluginHttpExchanges::Exchange
{
    PluginHttpRequest request;
    Completion completion;
    PluginHttpSettings settings;
    PluginHttpResponse response;
    std::thread thread;
    std::atomic<bool> finished{false};
    std::atomic<bool> cancelled{false};
    // The transfer's thread only.
    bool overLimit = false;
    std::chrono::steady_clock::time_point lastActivity;
    curl_off_t moved = 0;

    static size_t ReceiveBody(char* bytes, size_t size, size_t count, void* user)
    {
        auto& exchange = *static_cast<Exchange*>(user);
        const size_t length = size * count;
        // Tested before appending, so the body never exceeds the limit. With a limit of 100 and 90
        // bytes held, 10 more are taken but 20 are not. Returning 0 makes libcurl end the
        // transfer, and overLimit records why.
        if (exchange.response.body.size() + length > exchange.settings.bodyLimit)
        {
            exchange.overLimit = true;
            return 0;
        }
        exchange.response.body.append(bytes, length);
        return length;
    }

    static size_t ReceiveHeader(char* bytes, size_t size, size_t count, void* user)
    {
        auto& exchange = *static_cast<Exchange*>(user);
        std::string line(bytes, size * count);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        // Each response's first line; the last one is the answer's.
        if (line.compare(0, 5, "HTTP/") == 0)
            exchange.response.statusLine = line;
        // libcurl takes any other count for a failure, so the full length is returned even for
        // lines that are ignored.
        return size * count;
    }

    // libcurl calls this repeatedly during the transfer, also while nothing moves, and a nonzero
    // return aborts it. Cancelling therefore takes effect at the next call, not at once.
    static int WatchProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded)
    {
        auto& exchange = *static_cast<Exchange*>(user);
        if (exchange.cancelled.load())
            return 1;
        const auto now = std::chrono::steady_clock::now();
        // Traffic in either direction restarts the stall clock, so a slow transfer goes on for as
        // long as bytes keep moving.
        if (downloaded + uploaded != exchange.moved)
        {
            exchange.moved = downloaded + uploaded;
            exchange.lastActivity = now;
        }
        return std::chrono::duration<double>(now - exchange.lastActivity).count() > exchange.settings.stallTimeoutSeconds;
    }

    void Run()
    {
        CURL* handle = curl_easy_init();
        curl_slist* lines = nullptr;
        bool ready = handle != nullptr;
        for (const std::string& line : request.headerLines)
        {
            // curl_slist_append returns null on failure and leaves the old list alone. lines keeps
            // that list so it can still be freed, and ready stays false for the remaining headers.
            curl_slist* appended = ready ? curl_slist_append(lines, line.c_str()) : nullptr;
            ready = appended != nullptr;
            lines = ready ? appended : lines;
        }
        if (!ready)
            response.error = "the request could not be made";
        else
        {
            curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
            // Keeps libcurl from using signals for its timeouts, which do not mix with several
            // threads.
            curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
            // The address check covers only the URL given to Start, so a redirect is delivered as
            // the answer and not followed.
            curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
            curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
            if (!settings.certificateAuthorityFile.empty())
                curl_easy_setopt(handle, CURLOPT_CAINFO, settings.certificateAuthorityFile.c_str());
            curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeoutSeconds * 1000.0));
            curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
            // POSTFIELDS would make the request a POST, but CUSTOMREQUEST keeps the method's own
            // name. libcurl does not copy the body; it stays valid because request lives as long
            // as the exchange.
            if (request.method != "GET" || !request.body.empty())
            {
                curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
                curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            }
            curl_easy_setopt(handle, CURLOPT_HTTPHEADER, lines);
            curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Exchange::ReceiveBody);
            curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
            curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &Exchange::ReceiveHeader);
            curl_easy_setopt(handle, CURLOPT_HEADERDATA, this);
            curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Exchange::WatchProgress);
            curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
            // The stall clock starts before connecting, so time without any traffic during set-up
            // counts too.
            lastActivity = std::chrono::steady_clock::now();
            const CURLcode result = curl_easy_perform(handle);
            curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
            // The order matters: an overlong body also makes result an error, and a stall and a
            // cancellation share one code. An HTTP status such as 404 is not an error here; it
            // arrives in response.status with its body.
            if (overLimit)
                response.error = "the answer is longer than " + std::to_string(settings.bodyLimit) + " bytes";
            else if (result == CURLE_ABORTED_BY_CALLBACK && !cancelled.load())
                response.error = "the connection stalled";
            else if (result != CURLE_OK)
                response.error = curl_easy_strerror(result);
            if (!response.error.empty())
                response.body.clear();
        }
        curl_slist_free_all(lines);
        if (handle)
            curl_easy_cleanup(handle);
        // Setting finished under the mutex keeps WaitUntilFinished from missing the wake-up
        // between testing its condition and going to sleep.
        std::lock_guard<std::mutex> lock(s_FinishedMutex);
        finished.store(true);
        s_Finished.notify_all();
    }
};

PluginHttpExchanges::PluginHttpExchanges() = default;

PluginHttpExchanges::~PluginHttpExchanges()
{
    CancelAll();
}

void PluginHttpExchanges::Start(PluginHttpRequest request, Completion completion)
{
    // libcurl's set-up is made once, here on the main thread, before any
    // request's thread can race for it.
    static std::once_flag s_CurlReady;
    std::call_once(s_CurlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    auto exchange = std::make_shared<Exchange>();
    exchange->request = std::move(request);
    exchange->completion = std::move(completion);
    // A copy, so a later SetPluginHttpSettings affects only requests started after it.
    exchange->settings = s_Settings;
    std::string refused;
    if (!CheckPluginHttpAddress(exchange->request.url, refused))
    {
        exchange->response.error = refused;
        // A refused address gets no thread but still joins the list, so its completion runs from
        // Poll like the others and never inside Start.
        exchange->finished.store(true);
    }
    else
        exchange->thread = std::thread(&Exchange::Run, exchange.get());
    m_Exchanges.push_back(std::move(exchange));
}

void PluginHttpExchanges::Poll()
{
    std::vector<std::shared_ptr<Exchange>> done;
    for (auto it = m_Exchanges.begin(); it != m_Exchanges.end();)
    {
        if (!(*it)->finished.load())
        {
            ++it;
            continue;
        }
        // The thread has set finished as its last work, so the join is brief. Refused requests
        // have no thread to join.
        if ((*it)->thread.joinable())
            (*it)->thread.join();
        done.push_back(std::move(*it));
        it = m_Exchanges.erase(it);
    }
    // A completion may start another request, which joins the list afresh.
    for (const auto& exchange : done)
        exchange->completion(exchange->response);
}

void PluginHttpExchanges::CancelAll()
{
    std::vector<std::shared_ptr<Exchange>> stopping;
    // The list is emptied first, so none of these exchanges reaches Poll and their completions are
    // never called, not even for answers that had already arrived.
    stopping.swap(m_Exchanges);
    // All are flagged before the first join, so the transfers wind down together and not one after
    // another.
    for (const auto& exchange : stopping)
        exchange->cancelled.store(true);
    for (const auto& exchange : stopping)
    {
        if (exchange->thread.joinable())
            exchange->thread.join();
    }
}

size_t PluginHttpExchanges::Count() const
{
    // Counts finished exchanges too, until Poll takes them out.
    return m_Exchanges.size();
}

bool PluginHttpExchanges::WaitUntilFinished(double seconds)
{
    std::unique_lock<std::mutex> lock(s_FinishedMutex);
    // True at once when the list is empty, false when the time runs out first. It only waits; the
    // completions still need a call to Poll.
    return s_Finished.wait_for(lock, std::chrono::duration<double>(seconds), [this] {
        return std::all_of(m_Exchanges.begin(), m_Exchanges.end(),
                           [](const std::shared_ptr<Exchange>& exchange) { return exchange->finished.load(); });
    });
}
} // namespace Platform
