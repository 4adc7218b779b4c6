/*
 * Each frame, the service first moves request progress to the main thread, then lets the web
 * streams publish, then updates streamed levels; removal takes the service out before stopping the
 * streamed levels and, last, the loader thread.
 */
#include "PlatformDependent/iPhonePlayer/WebRequests.h"

#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"
#include "PlatformDependent/iPhonePlayer/StreamedLevels.h"
#include "PlatformDependent/iPhonePlayer/WebRequestLoader.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"

namespace
{
WebRequestService s_WebRequests;
} // namespace

void WebRequestService::UpdateWebStreams()
{
    UpdateWebRequests();
    // After the requests have fed what arrived this frame.
    UpdateAllWebStreams();
    UpdateStreamedLevels();
}

void InstallWebRequests()
{
    InstallService<WebStreamService>(&s_WebRequests);
    StartStreamedLevels();
}

void RemoveWebRequests()
{
    InstallService<WebStreamService>(nullptr);
    StopStreamedLevels();
    ShutdownWebRequestLoader();
}
