#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <vector>

#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"
#include "PlatformDependent/iPhonePlayer/URLCredentials.h"
#include "PlatformDependent/iPhonePlayer/WebRequestLoader.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
const char kSource[] = "PlatformDependent/iPhonePlayer/iPhoneWWW";

// Every live request, in the order they were made, for the per-frame step.
std::vector<iPhoneWWW*>& LiveRequests()
{
    static std::vector<iPhoneWWW*> requests;
    return requests;
}

bool EqualsIgnoringCase(const std::string& a, const char* b)
{
    const size_t length = std::strlen(b);
    if (a.size() != length)
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool HoldsLineBreakOrNul(const std::string& text)
{
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// A header name as HTTP defines it (a token): a name with a colon, a blank
// or other separators would send a different header than the one named.
bool IsHeaderName(const std::string& name)
{
    static const char kSeparators[] = "\"(),/:;<=>?@[\\]{} \t";
    if (name.empty())
        return false;
    for (const char c : name)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 32 || byte >= 127 || std::strchr(kSeparators, c))
            return false;
    }
    return true;
}

// The text with its control characters written out, for an error message.
std::string Printable(const std::string& text)
{
    std::string shown;
    for (const char c : text)
    {
        if (c == '\r')
            shown += "\\r";
        else if (c == '\n')
            shown += "\\n";
        else if (c == '\0')
            shown += "\\0";
        else
            shown.push_back(c);
    }
    return shown;
}

// The header lines of a POST, or the reason they cannot be sent: a name or
// value that would end its line early, a name that is none, or a
// Content-Length other than the body's.
std::string BuildHeaderLines(const iPhoneWWW::Headers& headers, size_t bodyLength, std::vector<std::string>& lines)
{
    bool expectGiven = false;
    for (const auto& [name, value] : headers)
    {
        if (HoldsLineBreakOrNul(name) || HoldsLineBreakOrNul(value))
            return FormatString("The header '%s' holds a line break or a NUL character; the request was not sent.",
                                Printable(name).c_str());
        if (!IsHeaderName(name))
            return FormatString("The header name '%s' is not a valid name; the request was not sent.", name.c_str());
        if (EqualsIgnoringCase(name, "Content-Length") && value != std::to_string(bodyLength))
            return FormatString("The header '%s' gives %s bytes but the body holds %zu; the request was not sent.",
                                name.c_str(), value.c_str(), bodyLength);
        expectGiven = expectGiven || EqualsIgnoringCase(name, "Expect");
        // "Name;" is libcurl's way of sending a header with an empty value;
        // "Name:" would drop the header instead.
        lines.push_back(value.empty() ? name + ";" : name + ": " + value);
    }
    // No waiting for a "100 Continue" that many servers never send.
    if (!expectGiven)
        lines.push_back("Expect:");
    return std::string();
}
} // namespace

iPhoneWWW::iPhoneWWW(const char* url, const char* postData, int64_t postLength, const Headers& headers, bool cached,
                     int cacheVersion)
    : WWW(cached, cacheVersion)
    , m_StartTime(GetTimeSinceStartup())
    , m_ETA(std::numeric_limits<float>::infinity())
{
    LiveRequests().push_back(this);
    URLWithoutCredentials address = TakeCredentialsFromURL(url ? url : "");
    m_URL = address.url;

    WebTransfer::Request request;
    request.url = address.url;
    request.user = std::move(address.user);
    request.password = std::move(address.password);
    request.hasCredentials = address.hasCredentials;
    request.settings = GetWebRequestSettings();
    std::string refusal;
    if (m_URL.find('\0') != std::string::npos)
        refusal = "The URL holds a NUL character; the request was not sent.";
    if (postData && postLength > 0 && refusal.empty())
    {
        request.post = true;
        request.body.assign(postData, postData + postLength);
        refusal = BuildHeaderLines(headers, request.body.size(), request.headerLines);
    }
    m_Transfer = std::make_shared<WebTransfer>(std::move(request));
    if (!refusal.empty())
    {
        m_Transfer->End(refusal);
        Update();
        return;
    }
    StartWebTransfer(m_Transfer);
}

iPhoneWWW::~iPhoneWWW()
{
    // The loader may still hold the record: it ends here, and the loader
    // lets go of it and its connection.
    if (m_Transfer->End("The request was cancelled."))
        StopWebTransfer(m_Transfer.get());
    std::vector<iPhoneWWW*>& live = LiveRequests();
    live.erase(std::find(live.begin(), live.end(), this));
}

const char* iPhoneWWW::GetData() const
{
    return m_Transfer->GetData();
}

size_t iPhoneWWW::GetSize() const
{
    return static_cast<size_t>(m_Transfer->GetSize());
}

float iPhoneWWW::GetETA() const
{
    return m_Done ? 0.0f : m_ETA;
}

void iPhoneWWW::LockPartialData()
{
    m_Transfer->GetMutex().Lock();
}

void iPhoneWWW::UnlockPartialData()
{
    m_Transfer->GetMutex().Unlock();
}

void iPhoneWWW::Cancel()
{
    if (m_Done)
        return;
    if (m_Transfer->End("The request was cancelled."))
        StopWebTransfer(m_Transfer.get());
    Update();
}

bool iPhoneWWW::IsDone() const
{
    const OrvexWebStream* stream = GetWebStream();
    if (!stream)
        return m_Done;
    return stream->IsReady() || stream->HasError() || (m_Done && !m_Error.empty());
}

std::string iPhoneWWW::GetError() const
{
    const OrvexWebStream* stream = GetWebStream();
    if (stream && stream->HasError())
        return stream->GetError();
    return m_Error;
}

float iPhoneWWW::GetProgress() const
{
    Mutex::AutoLock lock(m_Transfer->GetMutex());
    const int64_t expected = m_Transfer->GetExpectedSize();
    if (expected > 0)
        return std::min(1.0f, static_cast<float>(static_cast<double>(m_Transfer->GetSize()) / expected));
    return m_Done && m_Error.empty() ? 1.0f : 0.0f;
}

float iPhoneWWW::GetUploadProgress() const
{
    Mutex::AutoLock lock(m_Transfer->GetMutex());
    return m_Transfer->HasResponse() ? 1.0f : 0.0f;
}

uint64_t iPhoneWWW::GetExpectedSize() const
{
    Mutex::AutoLock lock(m_Transfer->GetMutex());
    const int64_t expected = m_Transfer->GetExpectedSize();
    return expected > 0 ? static_cast<uint64_t>(expected) : 0;
}

void iPhoneWWW::SetEndCallback(EndCallback callback, void* userData)
{
    m_EndCallback = callback;
    m_EndCallbackData = userData;
}

void iPhoneWWW::Update()
{
    if (m_Done)
        return;
    bool ended = false;
    bool outOfMemory = false;
    {
        WebTransfer& transfer = *m_Transfer;
        Mutex::AutoLock lock(transfer.GetMutex());
        if (transfer.GetResponseHeadersRevision() != m_HeadersRevisionSeen)
        {
            m_HeadersRevisionSeen = transfer.GetResponseHeadersRevision();
            SetResponseHeaders(transfer.GetResponseHeaders());
        }
        if (transfer.GetSize() != m_SizeSeen)
        {
            m_SizeSeen = transfer.GetSize();
            const int64_t expected = transfer.GetExpectedSize();
            m_ETA = EstimateRemainingSeconds(m_SizeSeen, expected > 0 ? static_cast<uint64_t>(expected) : 0,
                                             m_StartTime, GetTimeSinceStartup());
        }
        ended = transfer.HasEnded();
        if (ended)
        {
            m_Error = transfer.GetError();
            outOfMemory = transfer.RanOutOfMemory();
        }
    }
    if (!ended)
    {
        FeedWebStream(false);
        return;
    }
    m_Done = true;
    FeedWebStream(m_Error.empty());
    if (OrvexWebStream* stream = GetWebStream(); stream && !m_Error.empty())
        // Without this the stream's worker would wait for bytes forever.
        stream->FailDownload(m_Error);
    if (outOfMemory)
        LogMessage("WWW: out of memory", 0, kSource, __LINE__, kLogModeError);
    if (m_EndCallback)
        m_EndCallback(*this, m_EndCallbackData);
}

void UpdateWebRequests()
{
    std::vector<iPhoneWWW*>& live = LiveRequests();
    if (live.empty())
        return;
    // An end callback may release requests, its own or others: each is held
    // until every step has run.
    std::vector<iPhoneWWW*> due = live;
    for (iPhoneWWW* request : due)
        request->Retain();
    for (iPhoneWWW* request : due)
        request->Update();
    for (iPhoneWWW* request : due)
        request->Release();
}

int GetLiveWebRequestCount()
{
    return static_cast<int>(LiveRequests().size());
}
