#pragma once
// The engine's base class of a web request made by scripts:
// reference counting, the response headers, the thread priority, the
// download-time estimate, and the mechanism by which a coroutine waits until
// the request is done (CallWhenDone). The platform layer derives the request
// that talks to the network and fills the bytes (iPhoneWWW).
//
// Main thread only, except what the platform request does on its own threads
// between LockPartialData and UnlockPartialData. Releases asked for on other
// threads (a script handle's finaliser) go through the main-thread release
// queue.

#include <cstddef>
#include <cstdint>
#include <string>

class Object;
class OrvexWebStream;

// What GetAccessPolicy answers: whether scripts may read the bytes.
enum WWWAccessPolicy
{
    kWWWAccessDenied = 0,
    kWWWAccessAllowed = 1,
};

// What GetRequestKind answers: a plain download, or one served from the
// asset-bundle cache, whose bytes scripts never read directly.
enum WWWRequestKind
{
    kWWWPlainRequest = 1,
    kWWWCachedRequest = 2,
};

class WWW
{
public:
    WWW(bool cacheRequest = false, int cacheVersion = 0);
    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    // A new request has one reference, its creator's.
    void Retain() { ++m_RefCount; }
    // Deletes the request at zero.
    void Release();
    int GetRefCount() const { return m_RefCount; }

    // The bytes received so far. While the transfer runs they may only be
    // read between LockPartialData and UnlockPartialData; once
    // IsDownloadComplete answers true they no longer change.
    virtual const char* GetData() const { return nullptr; }
    virtual size_t GetSize() const { return 0; }
    // Estimated seconds until the download completes; 0 once it has.
    virtual float GetETA() const { return 0.0f; }
    virtual void LockPartialData() {}
    virtual void UnlockPartialData() {}
    // Stops an unfinished transfer; it ends with an error.
    virtual void Cancel() {}
    virtual bool IsDone() const = 0;
    virtual float GetProgress() const { return IsDone() ? 1.0f : 0.0f; }
    // 1 once a response has arrived, else 0.
    virtual float GetUploadProgress() const { return IsDone() ? 1.0f : 0.0f; }
    // Empty text: no error.
    virtual std::string GetError() const { return std::string(); }
    // The address as requested, without any credentials it carried.
    virtual std::string GetURL() const = 0;
    virtual std::string GetResponseHeaders() const { return m_ResponseHeaders; }
    // The transfer has ended, with or without an error.
    virtual bool IsDownloadComplete() const { return IsDone(); }
    virtual int GetAccessPolicy() const { return kWWWAccessAllowed; }
    virtual int GetRequestKind() const { return kWWWPlainRequest; }
    // The packed web data stream this download is decoded into, or null
    // (not such a file, or not classified yet).
    virtual OrvexWebStream* GetWebStream() const { return m_WebStream; }
    // The decoding thread's priority class, now and for a stream made later.
    virtual void SetThreadPriority(int priority);
    int GetThreadPriority() const { return m_ThreadPriority; }
    // Whether the stream registers its complete files with the persistent
    // manager, so they load by name; no script sets it, the player's
    // streamed levels and tests do.
    void SetRegisterWebStreamFiles(bool registerFiles);
    // The complete file size the stream's header announces; 0 without a
    // stream or before its header is read.
    int GetWebStreamExpectedSize() const;

    // max(expected - received, 0) / (received / max(now - start, 0.1 s));
    // 0 while nothing has been received.
    static float EstimateRemainingSeconds(uint64_t receivedBytes, uint64_t expectedBytes, double startTime,
                                          double now);

    // Calls callback (target, user data) in the first update-phase pass (mode
    // 10: after Update or LateUpdate, never in the frame the wait started)
    // after the request reports done, then runs cleanup (user data). The
    // request is retained meanwhile. When the target is destroyed first, or
    // the wait is cancelled, only the cleanup runs. No target polls for
    // instance ID 0, which never resolves: only the cleanup runs.
    using DoneCallback = void (*)(Object* target, void* userData);
    using CleanupCallback = void (*)(void* userData);
    static void CallWhenDone(WWW* request, DoneCallback callback, Object* target, void* userData,
                             CleanupCallback cleanup);
    // The delayed-call callback of those waits (for cancelling them by callback).
    static void DownloadPollCallback(Object* target, void* userData);

protected:
    virtual ~WWW();

    void SetResponseHeaders(const std::string& headers) { m_ResponseHeaders = headers; }

    // The platform request's step after each received chunk, and at the
    // end with final set: classifies the download by its first bytes (a
    // packed web data file gets a stream) and feeds the stream the bytes
    // not fed yet, under the data lock.
    void FeedWebStream(bool final);

private:
    OrvexWebStream* m_WebStream = nullptr;
    size_t m_FedSize = 0;
    bool m_Classified = false;
    bool m_RegisterStreamFiles = false;
    int m_RefCount = 1;
    bool m_CacheRequest;
    int m_CacheVersion;
    // Thread::ChangePriority classes: 2 normal.
    int m_ThreadPriority = 2;
    std::string m_ResponseHeaders;
};

// Requests alive now, for tests and leak checks.
int GetLiveWWWCount();
