#pragma once
// One download as the loader thread runs it over libcurl: what to send,
// fixed when the request starts, and what has arrived, which the loader
// thread writes and the main thread reads under the record's mutex.
//
// The loader and the request each hold the record (shared ownership), so
// either may let go first: a released request never dangles under a running
// transfer, and the loader never touches the request itself. Once the record
// has ended (End), nothing more is written to its bytes or headers.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Threads/Mutex.h"

// The limits and trust every new request takes when it starts. Main thread.
struct WebRequestSettings
{
    // Seconds to establish a connection, and seconds without a single byte
    // in either direction before a transfer fails.
    double connectTimeoutSeconds = 60.0;
    double stallTimeoutSeconds = 60.0;
    // A response body may not be larger; the request fails when the length
    // it announces, or the bytes kept of it (after any decoding of its
    // content), exceed it.
    uint64_t bodyLimit = uint64_t(64) << 20;
    // The memory the bodies of all running requests may hold together: a
    // request that would take more fails, unless its own body is still
    // within the first kUncountedBodyBytes (so small requests get through a
    // flood of large ones). A request's bytes leave the total when it ends;
    // a body failed by either limit is dropped, none of it kept.
    uint64_t totalBodyLimit = uint64_t(128) << 20;
    // A PEM file of the certificate authorities https trusts instead of the
    // system's; empty for the system's.
    std::string certificateAuthorityFile;
};

const WebRequestSettings& GetWebRequestSettings();
void SetWebRequestSettings(const WebRequestSettings& settings);

constexpr uint64_t kUncountedBodyBytes = 64 * 1024;
// What the bodies of running requests hold now, counted against the total.
uint64_t GetRunningBodyBytes();

class WebTransfer
{
public:
    // What the request sends; never changes once the transfer exists.
    struct Request
    {
        std::string url;
        std::string user;
        std::string password;
        bool hasCredentials = false;
        bool post = false;
        std::vector<char> body;
        // "Name: value" lines, sent in this order.
        std::vector<std::string> headerLines;
        WebRequestSettings settings;
    };

    explicit WebTransfer(Request request);
    ~WebTransfer();
    WebTransfer(const WebTransfer&) = delete;
    WebTransfer& operator=(const WebTransfer&) = delete;

    const Request& GetRequest() const { return m_Request; }

    // Guards every member below, and the bytes behind GetData.
    Mutex& GetMutex() { return m_Mutex; }

    const char* GetData() const { return m_Data ? m_Data : ""; }
    uint64_t GetSize() const { return m_Size; }
    // The length the response announced; -1 while unknown.
    int64_t GetExpectedSize() const { return m_ExpectedSize; }
    // A response (its first header line) has arrived.
    bool HasResponse() const { return m_HasResponse; }
    // The last response's header lines as they arrived, status line first;
    // the revision changes whenever they do.
    const std::string& GetResponseHeaders() const { return m_ResponseHeaders; }
    uint32_t GetResponseHeadersRevision() const { return m_ResponseHeadersRevision; }
    // Any thread, without the mutex.
    bool HasEnded() const { return m_Ended.load(std::memory_order_acquire); }
    // Empty after a success.
    const std::string& GetError() const { return m_Error; }
    bool RanOutOfMemory() const { return m_OutOfMemory; }

    // Any thread; takes the mutex. Ends the transfer with the error (empty:
    // success) unless it has ended already; true when this call ended it.
    bool End(const std::string& error);

    // Loader thread. A libcurl easy handle set up for the request, which
    // calls back into this record; null when libcurl refuses one.
    void* CreateHandle();
    // Loader thread: libcurl finished the handle with this result; the
    // transfer ends with the error that result and the response stand for.
    void Complete(void* handle, int result);

    // The callbacks libcurl runs on the loader thread.
    static size_t ReceiveBody(char* bytes, size_t size, size_t count, void* transfer);
    static size_t ReceiveHeader(char* bytes, size_t size, size_t count, void* transfer);
    static int WatchProgress(void* transfer, int64_t downloadTotal, int64_t downloaded, int64_t uploadTotal,
                             int64_t uploaded);

private:
    // Under the mutex: room for the next bytes, or false with the failure
    // recorded.
    bool MakeRoom(uint64_t length);
    void FailLocked(const std::string& error);
    // Under the mutex: whether a block of this capacity fits the total of
    // running bodies (then counted), and the block no longer counted.
    bool CountCapacityLocked(uint64_t capacity);
    void StopCountingLocked();
    // A body refused for its size is not kept in part: a flood of refused
    // bodies would otherwise hold all the memory the limits kept out.
    void DropBodyLocked();

    const Request m_Request;
    Mutex m_Mutex;
    char* m_Data = nullptr;
    uint64_t m_Size = 0;
    uint64_t m_Capacity = 0;
    // The part of the capacity counted in the running total.
    uint64_t m_Counted = 0;
    int64_t m_ExpectedSize = -1;
    bool m_BodyStarted = false;
    bool m_HasResponse = false;
    std::string m_ResponseHeaders;
    uint32_t m_ResponseHeadersRevision = 0;
    // The last response's status line, without its line break.
    std::string m_StatusLine;
    // Why a callback stopped the transfer; it becomes the error at the end.
    std::string m_Failure;
    bool m_OutOfMemory = false;
    // Set under the mutex; read without it by the loader before it starts
    // the transfer.
    std::atomic<bool> m_Ended{false};
    std::string m_Error;
    // Loader thread: the libcurl easy handle, and the request's header lines
    // as it takes them (a curl_slist), which must outlive the handle.
    void* m_Handle = nullptr;
    void* m_HeaderList = nullptr;
    // Loader thread: when bytes last moved either way, for the stall limit.
    std::chrono::steady_clock::time_point m_LastActivity;
    int64_t m_BytesMoved = 0;
};

using WebTransferPtr = std::shared_ptr<WebTransfer>;
