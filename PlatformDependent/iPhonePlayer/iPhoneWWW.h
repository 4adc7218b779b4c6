#pragma once
// The web request of this platform: http, https and file addresses over
// libcurl, run by the loader thread (WebRequestLoader.h). The request keeps
// the transfer's record; the loader thread fills it, and once per frame the
// web-streams step (UpdateWebRequests) brings what arrived to the main
// thread: the response headers, the time left and the end, and feeds a
// packed web data download to its stream. So IsDone, the error and the
// headers change only at that step, between frames.
//
// A request fails, with the reason as its error, when the transport fails,
// when the server answers with a status of 400 or more (its status line is
// the error; the body stays readable), when the body exceeds the limit, when
// it is cancelled, and, unsent, when its headers cannot be sent as given.
//
// Main thread only.

#include <cstdint>
#include <map>
#include <string>

#include "PlatformDependent/iPhonePlayer/WebTransfer.h"
#include "Runtime/Export/WWW.h"

class iPhoneWWW : public WWW
{
public:
    // Header names are ordered byte-wise and sent in that order.
    using Headers = std::map<std::string, std::string>;

    // A POST of postData when it is given and postLength is above 0, with
    // the headers; otherwise a GET without them. Credentials in the address's
    // authority ("http://user:password@host/") are taken out of it and sent
    // only when the server asks for them.
    iPhoneWWW(const char* url, const char* postData, int64_t postLength, const Headers& headers,
              bool cached = false, int cacheVersion = 0);

    const char* GetData() const override;
    size_t GetSize() const override;
    float GetETA() const override;
    void LockPartialData() override;
    void UnlockPartialData() override;
    void Cancel() override;
    // With a packed web data stream: once the stream is ready (its needed
    // segments are published, possibly before the download ends) or has
    // failed, or the transfer has failed.
    bool IsDone() const override;
    float GetProgress() const override;
    float GetUploadProgress() const override;
    // The stream's error first, then the transfer's.
    std::string GetError() const override;
    std::string GetURL() const override { return m_URL; }
    bool IsDownloadComplete() const override { return m_Done; }
    // The length the response announced; 0 while unknown.
    virtual uint64_t GetExpectedSize() const;

    // Brings the loader's progress to the main thread (see the top).
    void Update();

    // Called once, from the step that sees the request end.
    using EndCallback = void (*)(iPhoneWWW& request, void* userData);
    void SetEndCallback(EndCallback callback, void* userData);

protected:
    ~iPhoneWWW() override;

private:
    WebTransferPtr m_Transfer;
    std::string m_URL;
    double m_StartTime;
    float m_ETA;
    uint64_t m_SizeSeen = 0;
    uint32_t m_HeadersRevisionSeen = 0;
    bool m_Done = false;
    std::string m_Error;
    EndCallback m_EndCallback = nullptr;
    void* m_EndCallbackData = nullptr;
};

// Every live request's Update, in the order they were made. The web-streams
// service's step, once per frame.
void UpdateWebRequests();
int GetLiveWebRequestCount();
