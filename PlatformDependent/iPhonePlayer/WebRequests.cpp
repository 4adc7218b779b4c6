#include "PlatformDependent/iPhonePlayer/WebRequests.h"

#include "PlatformDependent/iPhonePlayer/WebRequestLoader.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"

namespace
{
WebRequestService s_WebRequests;
} // namespace

void WebRequestService::UpdateWebStreams()
{
    UpdateWebRequests();
}

void InstallWebRequests()
{
    InstallService<WebStreamService>(&s_WebRequests);
}

void RemoveWebRequests()
{
    InstallService<WebStreamService>(nullptr);
    ShutdownWebRequestLoader();
}
