// OrvexEngine.WWW and OrvexEngine.WebForm: the engine request a script
// handle owns, and the random seed of form boundaries.
//
// The handle's first field holds one reference to the request, from InitWWW
// until DestroyWWW; after that every query raises the disposed error. The
// finaliser calls DestroyWWW on the runtime's finaliser thread, so releases
// go through the main-thread release queue. Requests whose handles are never
// finalised (the runtime stops first) are released at the runtime's stop.

#include <sys/random.h>

#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <unordered_set>

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/OrvexEngineWWW.h"

#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/ScriptingBinding.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"

namespace
{
constexpr const char* kUtilsSource = "Runtime/ExportGenerated/iPhonePlayer-armv7/Utils";

WWW*& RequestSlot(MonoObject* self)
{
    return *reinterpret_cast<WWW**>(reinterpret_cast<char*>(self) +
                                    GetFirstInstanceFieldOffset(mono_object_get_class(self)));
}

WWW* ResolveRequest(MonoObject* self)
{
    WWW* request = self ? RequestSlot(self) : nullptr;
    if (!request)
        RaiseNullException("WWW class has already been disposed.");
    return request;
}

// The requests script handles hold a reference to. Finalisers drop theirs on
// the finaliser thread, hence the lock.
std::mutex s_HandleRequestsMutex;
std::unordered_set<WWW*> s_HandleRequests;

void TrackHandleRequest(WWW* request)
{
    std::lock_guard<std::mutex> lock(s_HandleRequestsMutex);
    s_HandleRequests.insert(request);
}

void ForgetHandleRequest(WWW* request)
{
    std::lock_guard<std::mutex> lock(s_HandleRequestsMutex);
    s_HandleRequests.erase(request);
}

void ReleaseRequest(void* request)
{
    static_cast<WWW*>(request)->Release();
}

void CancelAndReleaseRequest(void* request)
{
    static_cast<WWW*>(request)->Cancel();
    static_cast<WWW*>(request)->Release();
}

// Pairs from the start: name, value, name, value; a later name replaces an
// earlier value, and an odd last element is ignored.
iPhoneWWW::Headers HeadersFromPairs(MonoArray* pairs)
{
    iPhoneWWW::Headers headers;
    const int count = pairs ? GetMonoArrayLength(pairs) : 0;
    for (int i = 0; i + 1 < count; i += 2)
    {
        const std::string name = MonoStringToCpp(mono_array_get(pairs, MonoString*, i));
        headers[name] = MonoStringToCpp(mono_array_get(pairs, MonoString*, i + 1));
    }
    return headers;
}

void WWW_InitWWW(MonoObject* self, MonoString* url, MonoArray* postData, MonoArray* headerPairs)
{
    const std::string address = MonoStringToCpp(url);
    const char* data = postData ? mono_array_addr(postData, char, 0) : nullptr;
    const int64_t length = postData ? GetMonoArrayLength(postData) : -1;
    WWW*& slot = RequestSlot(self);
    if (WWW* previous = slot)
    {
        slot = nullptr;
        ForgetHandleRequest(previous);
        CancelAndReleaseRequest(previous);
    }
    // The request starts with one reference: the handle's.
    slot = new iPhoneWWW(address.c_str(), data, length, HeadersFromPairs(headerPairs));
    TrackHandleRequest(slot);
}

void WWW_DestroyWWW(MonoObject* self, ScriptingBool cancel)
{
    WWW*& slot = RequestSlot(self);
    WWW* request = slot;
    if (!request)
        return;
    slot = nullptr;
    ForgetHandleRequest(request);
    ReleaseOnMainThread(cancel ? &CancelAndReleaseRequest : &ReleaseRequest, request);
}

ScriptingBool WWW_Get_isDone(MonoObject* self)
{
    WWW* request = ResolveRequest(self);
    return request && request->IsDone();
}

MonoString* WWW_Get_error(MonoObject* self)
{
    WWW* request = ResolveRequest(self);
    if (!request)
        return nullptr;
    const std::string error = request->GetError();
    return error.empty() ? nullptr : CreateScriptingString(error);
}

MonoString* WWW_Get_responseHeadersString(MonoObject* self)
{
    WWW* request = ResolveRequest(self);
    return request ? CreateScriptingString(request->GetResponseHeaders()) : nullptr;
}

// A request whose bytes come from the asset-bundle cache: scripts read
// them only through the bundle, never as bytes or a texture.
bool RefuseCachedRequest(const WWW& request)
{
    if (request.GetRequestKind() != kWWWCachedRequest)
        return false;
    LogMessage("WWWCached data can only be accessed using the assetBundle property!", 0, kUtilsSource, __LINE__,
               kLogModeError);
    return true;
}

// The downloaded bytes scripts may read: empty while the download runs,
// null (the refusal logged or raised) for the cached kind and without a
// policy that lets scripts read them.
const char* ReadableData(MonoObject* self, size_t& size)
{
    size = 0;
    WWW* request = ResolveRequest(self);
    if (!request || RefuseCachedRequest(*request))
        return nullptr;
    if (request->GetAccessPolicy() != kWWWAccessAllowed)
    {
        RaiseSecurityException("No valid crossdomain policy available to allow access");
        return nullptr;
    }
    const char* data = request->IsDownloadComplete() ? request->GetData() : nullptr;
    size = data ? request->GetSize() : 0;
    return data ? data : "";
}

MonoArray* WWW_Get_bytes(MonoObject* self)
{
    size_t size = 0;
    const char* data = ReadableData(self, size);
    if (!data)
        return nullptr;
    if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    {
        RaiseMonoException("The download holds %zu bytes, more than a byte array can.", size);
        return nullptr;
    }
    MonoArray* bytes = mono_array_new(mono_domain_get(), mono_get_byte_class(), size);
    if (size > 0)
        std::memcpy(mono_array_addr(bytes, char, 0), data, size);
    return bytes;
}

// One code point from the UTF-8 at `at` (advancing past it), U+FFFD for
// each ill-formed part as the class library's decoder cuts them: a lead byte
// with the bytes that continue it so far, and a lead byte with a second
// byte that is a continuation byte out of its range (an overlong form, a
// surrogate, a point past U+10FFFF) as one.
uint32_t NextCodePoint(const uint8_t* text, size_t size, size_t& at)
{
    const uint8_t lead = text[at++];
    if (lead < 0x80)
        return lead;
    int more = 0;
    uint8_t low = 0x80, high = 0xBF;
    uint32_t point = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        more = 1, point = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        more = 2, point = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        more = 3, point = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    else
        return 0xFFFD;
    for (int i = 0; i < more; ++i)
    {
        if (at >= size)
            return 0xFFFD;
        if (text[at] < low || text[at] > high)
        {
            if (i == 0 && text[at] >= 0x80 && text[at] <= 0xBF)
                ++at;
            return 0xFFFD;
        }
        point = (point << 6) | (text[at++] & 0x3F);
        low = 0x80, high = 0xBF;
    }
    return point;
}

// The downloaded bytes as UTF-8 text, decoded straight into the script
// string: the body is not copied into a byte array first, so the text costs
// its UTF-16 characters only. Null for a request whose data scripts may not
// read (ReadableData has said why).
MonoString* WWW_GetUTF8Text(MonoObject* self)
{
    size_t size = 0;
    const char* data = ReadableData(self, size);
    if (!data)
        return nullptr;
    const auto* text = reinterpret_cast<const uint8_t*>(data);
    size_t units = 0;
    for (size_t at = 0; at < size;)
        units += NextCodePoint(text, size, at) > 0xFFFF ? 2 : 1;
    if (units > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    {
        RaiseMonoException("The download's text has %zu characters, more than a string can.", units);
        return nullptr;
    }
    MonoString* string = mono_string_new_size(mono_domain_get(), static_cast<int32_t>(units));
    mono_unichar2* out = mono_string_chars(string);
    for (size_t at = 0; at < size;)
    {
        const uint32_t point = NextCodePoint(text, size, at);
        if (point > 0xFFFF)
        {
            *out++ = static_cast<mono_unichar2>(0xD800 + ((point - 0x10000) >> 10));
            *out++ = static_cast<mono_unichar2>(0xDC00 + ((point - 0x10000) & 0x3FF));
        }
        else
            *out++ = static_cast<mono_unichar2>(point);
    }
    return string;
}

// A new texture of the downloaded JPEG or PNG image; an unfinished download,
// or bytes neither decoder reads, give the placeholder picture. The decoder
// refuses hostile headers before it allocates. Without a policy that lets
// scripts read the download, the texture is made all the same, marked as
// not to be read.
MonoObject* WWW_GetTexture(MonoObject* self, ScriptingBool markNonReadable)
{
    WWW* request = ResolveRequest(self);
    if (!request || RefuseCachedRequest(*request))
        return nullptr;
    Texture2D* texture = CreateObject<Texture2D>(kAfterLoadCreatedInCode, kMemTexture);
    if (!texture)
        return nullptr;
    if (!request->IsDownloadComplete() || !request->GetData())
        LoadMemoryBufferIntoTexture(*texture, nullptr, 0, false);
    else
        LoadMemoryBufferIntoTexture(*texture, request->GetData(), request->GetSize(), markNonReadable);
    if (request->GetAccessPolicy() != kWWWAccessAllowed)
        texture->SetReadAllowed(false);
    return ObjectToScriptingObject(texture);
}

// Seeds the boundary generator of forms: the system's random bytes, or the
// clock when the system has none to give.
uint64_t WebForm_GetBoundarySeed()
{
    uint64_t seed = 0;
    if (getrandom(&seed, sizeof(seed), GRND_NONBLOCK) != static_cast<ssize_t>(sizeof(seed)))
    {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        seed = static_cast<uint64_t>(now.tv_sec) * 1000000007u ^ static_cast<uint64_t>(now.tv_nsec);
    }
    return seed;
}

const InternalCallEntry kWWWInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.WWW::InitWWW", WWW_InitWWW),
    ORVEX_INTERNAL_CALL("OrvexEngine.WWW::DestroyWWW", WWW_DestroyWWW),
    ORVEX_INTERNAL_CALL("OrvexEngine.WWW::get_isDone", WWW_Get_isDone),
    ORVEX_INTERNAL_CALL("OrvexEngine.WWW::get_error", WWW_Get_error),
    ORVEX_INTERNAL_CALL("OrvexEngine.WWW::get_responseHeadersString", WWW_Get_responseHeadersString),
    ORVEX_INTERNAL_CALL("OrvexEngine.WWW::get_bytes", WWW_Get_bytes),
    ORVEX_INTERNAL_CALL("OrvexEngine.WWW::GetTexture", WWW_GetTexture),
    ORVEX_INTERNAL_CALL("OrvexEngine.WWW::GetUTF8Text", WWW_GetUTF8Text),
    ORVEX_INTERNAL_CALL("OrvexEngine.WebForm::GetBoundarySeed", WebForm_GetBoundarySeed),
};
} // namespace

InternalCallTable GetWWWInternalCalls()
{
    return MakeInternalCallTable(kWWWInternalCalls);
}

void ReleaseWebRequestsLeftToScripts()
{
    std::unordered_set<WWW*> left;
    {
        std::lock_guard<std::mutex> lock(s_HandleRequestsMutex);
        left.swap(s_HandleRequests);
    }
    for (WWW* request : left)
        CancelAndReleaseRequest(request);
}
