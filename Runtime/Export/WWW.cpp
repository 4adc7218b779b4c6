/*
 * Manages the lifetime of a web request, feeds packed downloads to a decoding stream and lets
 * callers wait for the end. Received bytes pass through FeedWebStream, which first decides whether
 * a stream is needed and then hands over what is new. A wait is a heap record that holds a
 * reference to the request; a delayed call polls it, and CleanupWait gives both back.
 */
#include "Runtime/Export/WWW.h"

#include <algorithm>

#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GameCode/CallDelayed.h"

namespace
{
int s_LiveRequests = 0;

// One wait of CallWhenDone, owned by its delayed call.
struct WaitForRequest
{
    WWW* request;
    WWW::DoneCallback callback;
    WWW::CleanupCallback cleanup;
    void* userData;
};

// Undoes CallWhenDone: drops the reference taken there and frees the record. The release may
// delete the request, so it must not be used afterwards.
void CleanupWait(void* userData)
{
    auto* wait = static_cast<WaitForRequest*>(userData);
    wait->request->Release();
    if (wait->cleanup)
        wait->cleanup(wait->userData);
    ORVEX_DELETE(wait, kMemNetwork);
}

// Compares record addresses, so cancelling one wait leaves other waits of the same target running.
bool IsSameWait(void* callUserData, void* matchData)
{
    return callUserData == matchData;
}
} // namespace

WWW::WWW(bool cacheRequest, int cacheVersion)
    : m_CacheRequest(cacheRequest)
    , m_CacheVersion(cacheVersion)
{
    ++s_LiveRequests;
}

WWW::~WWW()
{
    if (m_WebStream)
        m_WebStream->Release();
    --s_LiveRequests;
}

void WWW::SetThreadPriority(int priority)
{
    m_ThreadPriority = priority;
    if (m_WebStream)
        m_WebStream->SetThreadPriority(priority);
}

void WWW::SetRegisterWebStreamFiles(bool registerFiles)
{
    m_RegisterStreamFiles = registerFiles;
    if (m_WebStream)
        m_WebStream->SetRegisterFiles(registerFiles);
}

int WWW::GetWebStreamExpectedSize() const
{
    return m_WebStream ? static_cast<int>(m_WebStream->GetCompleteFileSize()) : 0;
}

void WWW::FeedWebStream(bool final)
{
    // Until the kind is settled, each call parses the header again from the first byte; afterwards
    // this block is skipped.
    if (!m_Classified)
    {
        WebStreamHeader header;
        LockPartialData();
        const auto* bytes = reinterpret_cast<const uint8_t*>(GetData());
        const WebStreamHeaderResult result = bytes ? ParseWebStreamHeader(header, bytes, bytes + GetSize())
                                                   : kWebStreamHeaderNeedsMoreData;
        UnlockPartialData();
        if (result == kWebStreamHeaderComplete)
        {
            const std::string url = m_CacheRequest ? GetURL() : std::string();
            m_WebStream = new OrvexWebStream(url.c_str(), m_CacheVersion);
            // Settings made before the stream existed are applied before it gets its first bytes.
            m_WebStream->SetThreadPriority(m_ThreadPriority);
            m_WebStream->SetRegisterFiles(m_RegisterStreamFiles);
        }
        // A download that ends before its header is complete is plain too.
        m_Classified = result != kWebStreamHeaderNeedsMoreData || final;
    }
    if (!m_WebStream)
        return;
    LockPartialData();
    // Feeding starts at offset 0, so the stream also gets the header bytes. If 100 bytes were fed
    // and 300 are here, 200 go out from offset 100. A final call with nothing new still passes
    // length 0, which tells the stream that the data has ended.
    const size_t size = GetSize();
    // Fewer bytes than fed: a body refused for its size was dropped, and the
    // request fails; nothing more goes to the stream.
    if (size >= m_FedSize && (size > m_FedSize || final))
        m_WebStream->FeedDownloadData(reinterpret_cast<const uint8_t*>(GetData()) + m_FedSize, size - m_FedSize,
                                      final);
    // The mark never moves back, so bytes already fed are not sent twice after the data shrinks.
    m_FedSize = std::max(size, m_FedSize);
    UnlockPartialData();
}

void WWW::Release()
{
    if (--m_RefCount == 0)
        delete this;
}

float WWW::EstimateRemainingSeconds(uint64_t receivedBytes, uint64_t expectedBytes, double startTime, double now)
{
    // The floor of 0.1 s avoids a division by zero at the start. With 250 of 1000 bytes after 5 s
    // the rate is 50 per second, and the remaining 750 take 15 s.
    const double elapsed = std::max(now - startTime, 0.1);
    const double rate = static_cast<double>(receivedBytes) / elapsed;
    // Compared before subtracting, because the unsigned difference would wrap to a huge number
    // when more arrived than expected.
    const double remaining = expectedBytes > receivedBytes ? static_cast<double>(expectedBytes - receivedBytes) : 0.0;
    return rate > 0.0 ? static_cast<float>(remaining / rate) : 0.0f;
}

void WWW::CallWhenDone(WWW* request, DoneCallback callback, Object* target, void* userData, CleanupCallback cleanup)
{
    auto* wait = ORVEX_NEW(WaitForRequest, kMemNetwork);
    if (!wait)
    {
        // Without a record there is no wait and the callback never runs, but the caller's data is
        // still cleaned up. The request has not been retained yet.
        if (cleanup)
            cleanup(userData);
        return;
    }
    *wait = WaitForRequest{request, callback, cleanup, userData};
    request->Retain();
    GetDelayedCallManager().ScheduleCall(&WWW::DownloadPollCallback, PPtr<Object>(target), 0.0f, wait, -1.0f,
                                         &CleanupWait, kRunDynamicFrameRate | kWaitForNextFrame);
}

void WWW::DownloadPollCallback(Object* target, void* userData)
{
    auto* wait = static_cast<WaitForRequest*>(userData);
    // Returning leaves the call scheduled, so the request is polled again.
    if (!wait->request->IsDone())
        return;
    // The poll ends before the callback runs: the callback may destroy the
    // target or stop the waiter, and with it this call and its record. The
    // waiter's cleanup still comes after the callback.
    const DoneCallback callback = wait->callback;
    const CleanupCallback cleanup = wait->cleanup;
    void* waiterData = wait->userData;
    // With this cleared, CleanupWait still releases the request and frees the record but leaves
    // the waiter's cleanup for later. After the cancel the record may be gone, which is why its
    // fields were copied out first.
    wait->cleanup = nullptr;
    GetDelayedCallManager().CancelCalls(PPtr<Object>(target), &WWW::DownloadPollCallback, &IsSameWait, wait);
    callback(target, waiterData);
    if (cleanup)
        cleanup(waiterData);
}

int GetLiveWWWCount()
{
    return s_LiveRequests;
}
