/*
 * Runs one download over a libcurl easy handle and keeps its body, headers and outcome in a record
 * that two threads share. CreateHandle sets up the handle with callbacks, through which headers,
 * body bytes and progress come in on the loader thread. A callback that refuses something stores
 * the reason with FailLocked and returns a value that makes libcurl stop. Complete then turns that
 * reason, the libcurl result or the HTTP status into the error that End stores. Large bodies also
 * count towards one total for the whole process, and each record gives its share back when it
 * ends.
 */
#include "PlatformDependent/iPhonePlayer/WebTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string_view>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Each Request holds its own copy, so a change here does not reach a transfer that already exists.
WebRequestSettings s_Settings;
// Loader thread and main thread: the counted capacity of running bodies.
std::atomic<uint64_t> s_RunningBodyBytes{0};

std::string_view WithoutLineBreak(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    return line;
}
} // namespace

const WebRequestSettings& GetWebRequestSettings()
{
    return s_Settings;
}

void SetWebRequestSettings(const WebRequestSettings& settings)
{
    s_Settings = settings;
}

uint64_t GetRunningBodyBytes()
{
    return s_RunningBodyBytes.load(std::memory_order_relaxed);
}

WebTransfer::WebTransfer(Request request)
    : m_Request(std::move(request))
{
}

WebTransfer::~WebTransfer()
{
    // The last owner is gone, so the mutex is not taken. After End the counted part is already
    // zero and this subtracts nothing.
    StopCountingLocked();
    // The handle must have been cleaned up by then, since libcurl reads the list without copying
    // it.
    curl_slist_free_all(static_cast<curl_slist*>(m_HeaderList));
    if (m_Data)
        ORVEX_FREE(kMemNetwork, m_Data);
}

bool WebTransfer::End(const std::string& error)
{
    Mutex::AutoLock lock(m_Mutex);
    if (m_Ended.load(std::memory_order_relaxed))
        return false;
    // Error first, then the flag with release order: a thread that sees HasEnded return true
    // without the mutex also sees the finished error.
    m_Error = error;
    m_Ended.store(true, std::memory_order_release);
    StopCountingLocked();
    return true;
}

void WebTransfer::DropBodyLocked()
{
    if (m_Data)
        ORVEX_FREE(kMemNetwork, m_Data);
    m_Data = nullptr;
    m_Size = m_Capacity = 0;
    StopCountingLocked();
}

void WebTransfer::StopCountingLocked()
{
    s_RunningBodyBytes.fetch_sub(m_Counted, std::memory_order_relaxed);
    m_Counted = 0;
}

void* WebTransfer::CreateHandle()
{
    CURL* handle = curl_easy_init();
    if (!handle)
        return nullptr;
    m_Handle = handle;
    const WebRequestSettings& settings = m_Request.settings;
    curl_easy_setopt(handle, CURLOPT_URL, m_Request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PRIVATE, this);
    // Keeps libcurl from using signals for its timeouts: signals concern the whole process, and
    // this runs on a worker thread.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server may send the request on to another web address, never to a
    // file of this device.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
    // 60.0 s becomes 60000. A zero would select libcurl's own default limit, not switch the limit
    // off.
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeoutSeconds * 1000.0));
    // The stall limit is watched by the progress callback, which libcurl
    // runs at least once a second even while nothing moves.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &WebTransfer::WatchProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
    m_LastActivity = std::chrono::steady_clock::now();
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.certificateAuthorityFile.empty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, settings.certificateAuthorityFile.c_str());
    if (m_Request.hasCredentials)
    {
        // Any method the server asks for, and only once it asks: nothing
        // goes out before the challenge, and never to a host a redirect
        // leads to.
        curl_easy_setopt(handle, CURLOPT_USERNAME, m_Request.user.c_str());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, m_Request.password.c_str());
        curl_easy_setopt(handle, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_ANY));
        curl_easy_setopt(handle, CURLOPT_UNRESTRICTED_AUTH, 0L);
    }
    if (m_Request.post)
    {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        // libcurl does not copy these bytes. They belong to the constant request inside the
        // record, so the record must outlive the handle. The explicit size lets the body contain
        // zero bytes.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, m_Request.body.data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_Request.body.size()));
        curl_slist* lines = nullptr;
        for (const std::string& line : m_Request.headerLines)
        {
            // On failure the append returns null and leaves the old list untouched, so a separate
            // pointer keeps that list reachable for freeing.
            curl_slist* appended = curl_slist_append(lines, line.c_str());
            if (!appended)
            {
                curl_slist_free_all(lines);
                curl_easy_cleanup(handle);
                m_Handle = nullptr;
                return nullptr;
            }
            lines = appended;
        }
        m_HeaderList = lines;
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, lines);
    }
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WebTransfer::ReceiveBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &WebTransfer::ReceiveHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, this);
    return handle;
}

// The error is worked out under the mutex in a block of its own, as End takes the mutex itself. If
// another thread ends the record in between, this outcome is dropped.
void WebTransfer::Complete(void* handle, int result)
{
    long status = 0;
    curl_easy_getinfo(static_cast<CURL*>(handle), CURLINFO_RESPONSE_CODE, &status);
    std::string error;
    {
        Mutex::AutoLock lock(m_Mutex);
        // A callback's reason goes first: libcurl itself would report just a general write or
        // abort error for it.
        if (!m_Failure.empty())
            error = m_Failure;
        else if (result == CURLE_UNSUPPORTED_PROTOCOL && status / 100 == 3)
            error = "Redirect to a protocol other than http or https refused";
        else if (result != CURLE_OK)
            error = curl_easy_strerror(static_cast<CURLcode>(result));
        // The server answered, but with a failure: its status line is the
        // error, and the body it sent stays readable.
        else if (status >= 400)
            error = m_StatusLine.empty() ? FormatString("HTTP status %ld", status) : m_StatusLine;
    }
    End(error);
}

void WebTransfer::FailLocked(const std::string& error)
{
    if (m_Failure.empty())
        m_Failure = error;
}

// Only the growth over what this record has counted already is added. A block of 100 KiB counts 36
// KiB; growing it to 164 KiB counts 100 KiB, so 64 KiB is added. False leaves both the total and
// the record's share unchanged.
bool WebTransfer::CountCapacityLocked(uint64_t capacity)
{
    const uint64_t counted = capacity > kUncountedBodyBytes ? capacity - kUncountedBodyBytes : 0;
    if (counted <= m_Counted)
        return true;
    const uint64_t growth = counted - m_Counted;
    const uint64_t limit = m_Request.settings.totalBodyLimit;
    uint64_t running = s_RunningBodyBytes.load(std::memory_order_relaxed);
    do
    {
        // A failed exchange loads the present total into running, so the limit is tested again
        // against it; two transfers cannot both take the last room.
        if (running + growth > limit)
            return false;
    } while (!s_RunningBodyBytes.compare_exchange_weak(running, running + growth, std::memory_order_relaxed));
    m_Counted = counted;
    return true;
}

bool WebTransfer::MakeRoom(uint64_t length)
{
    const uint64_t needed = m_Size + length;
    if (needed <= m_Capacity)
        return true;
    // An announced length that covers the new bytes gets one block of that size. Otherwise the
    // block grows by half on top of the new bytes, which keeps copying rare: with 16384 held and
    // 16384 arriving, the result is 40960.
    const uint64_t expected = m_ExpectedSize > 0 ? static_cast<uint64_t>(m_ExpectedSize) : 0;
    uint64_t capacity = expected >= length + m_Capacity ? expected : length + m_Capacity + m_Capacity / 2;
    capacity = std::max(std::min(capacity, m_Request.settings.bodyLimit), needed);
    // The block must fit the total of all running bodies; its spare room
    // gives way first, then the body fails.
    if (!CountCapacityLocked(capacity) && (capacity == needed || !CountCapacityLocked(capacity = needed)))
    {
        FailLocked(FormatString("The responses being received together exceed the limit of %llu bytes",
                                static_cast<unsigned long long>(m_Request.settings.totalBodyLimit)));
        DropBodyLocked();
        return false;
    }
    // Where size_t has 32 bits, the cast would cut off a larger capacity, so that case counts as
    // out of memory.
    void* grown = capacity > SIZE_MAX ? nullptr
                                      : ReallocateWithLabel(m_Data, static_cast<size_t>(capacity), 16, kMemNetwork,
                                                            kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (!grown)
    {
        m_OutOfMemory = true;
        FailLocked("WWW: out of memory");
        return false;
    }
    m_Data = static_cast<char*>(grown);
    m_Capacity = capacity;
    return true;
}

size_t WebTransfer::ReceiveBody(char* bytes, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<WebTransfer*>(user);
    const uint64_t length = static_cast<uint64_t>(size) * count;
    // No body can pass the total of all bodies either.
    const uint64_t limit =
        std::min(transfer.m_Request.settings.bodyLimit, transfer.m_Request.settings.totalBodyLimit);
    Mutex::AutoLock lock(transfer.m_Mutex);
    // Cancelled meanwhile: a different count than offered stops the transfer.
    if (transfer.m_Ended)
        return 0;
    // Done on the first bytes of each response, before memory is taken for them: the headers are
    // in by then, so an announced length is known. It stays -1 when libcurl has none to report, as
    // with chunked replies.
    if (!transfer.m_BodyStarted)
    {
        transfer.m_BodyStarted = true;
        curl_off_t announced = -1;
        transfer.m_ExpectedSize = -1;
        if (transfer.m_Handle &&
            curl_easy_getinfo(static_cast<CURL*>(transfer.m_Handle), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) ==
                CURLE_OK &&
            announced >= 0)
            transfer.m_ExpectedSize = announced;
        if (transfer.m_ExpectedSize > 0 && static_cast<uint64_t>(transfer.m_ExpectedSize) > limit)
        {
            transfer.FailLocked(FormatString("The response announces %lld bytes, more than the limit of %llu bytes",
                                             static_cast<long long>(transfer.m_ExpectedSize),
                                             static_cast<unsigned long long>(limit)));
            return 0;
        }
    }
    if (transfer.m_Size + length > limit)
    {
        transfer.FailLocked(FormatString("The response body exceeds the limit of %llu bytes",
                                         static_cast<unsigned long long>(limit)));
        transfer.DropBodyLocked();
        return 0;
    }
    // Zero is also the full count offered here, so libcurl carries on; it can make such a call for
    // an empty file.
    if (length == 0)
        return 0;
    if (!transfer.MakeRoom(length))
        return 0;
    std::memcpy(transfer.m_Data + transfer.m_Size, bytes, static_cast<size_t>(length));
    transfer.m_Size += length;
    return static_cast<size_t>(length);
}

namespace
{
// Until the connection stands, the connect limit applies instead of the stall
// watch. A reused connection has no connect time, but its request went out at
// once. Asked only while nothing moves, so a flowing transfer never pays for it.
bool IsConnectionStanding(void* handle, int64_t moved)
{
    if (moved > 0)
        return true;
    curl_off_t connected = 0;
    long requestBytes = 0;
    curl_easy_getinfo(static_cast<CURL*>(handle), CURLINFO_CONNECT_TIME_T, &connected);
    curl_easy_getinfo(static_cast<CURL*>(handle), CURLINFO_REQUEST_SIZE, &requestBytes);
    return connected != 0 || requestBytes > 0;
}
} // namespace

// Works without the mutex, since the clock and the byte count belong to the loader thread; only
// recording the failure needs it. While the count changes or no connection stands, the clock
// restarts. With a limit of 60 s, the first call 60 s or more after the last restart returns 1,
// which makes libcurl abort.
int WebTransfer::WatchProgress(void* user, int64_t downloadTotal, int64_t downloaded, int64_t uploadTotal,
                               int64_t uploaded)
{
    auto& transfer = *static_cast<WebTransfer*>(user);
    const auto now = std::chrono::steady_clock::now();
    const int64_t moved = downloaded + uploaded;
    if (moved != transfer.m_BytesMoved || !IsConnectionStanding(transfer.m_Handle, moved))
    {
        transfer.m_BytesMoved = moved;
        transfer.m_LastActivity = now;
        return 0;
    }
    const double stalled = std::chrono::duration<double>(now - transfer.m_LastActivity).count();
    const double limit = transfer.m_Request.settings.stallTimeoutSeconds;
    if (stalled < limit)
        return 0;
    Mutex::AutoLock lock(transfer.m_Mutex);
    transfer.FailLocked(FormatString("The transfer stalled: nothing arrived for %g s", limit));
    return 1;
}

size_t WebTransfer::ReceiveHeader(char* bytes, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<WebTransfer*>(user);
    const std::string_view line(bytes, size * count);
    Mutex::AutoLock lock(transfer.m_Mutex);
    if (transfer.m_Ended)
        return 0;
    // A new status line starts the next response of a redirect or a
    // challenge: only the last response's headers and body count.
    if (line.size() >= 5 && line.compare(0, 5, "HTTP/") == 0)
    {
        transfer.m_ResponseHeaders.clear();
        transfer.m_StatusLine = std::string(WithoutLineBreak(line));
        if (transfer.m_BodyStarted)
        {
            transfer.m_BodyStarted = false;
            // The block and its counted capacity are kept for the next response, which writes over
            // it from the start.
            transfer.m_Size = 0;
            transfer.m_ExpectedSize = -1;
        }
    }
    transfer.m_HasResponse = true;
    transfer.m_ResponseHeaders.append(line);
    ++transfer.m_ResponseHeadersRevision;
    return line.size();
}
