// The stand-in for the video-ad client. Its entries record their calls in the
// hub and answer with the results configured there.

#include <iterator>

#include "Platform/Plugins/PluginEntryKit.h"

using namespace Platform::PluginEntryKit;

ORVEX_PLUGIN_ENTRY void _vungleStartWithAppId(const char* appId)
{
    Record(__func__, appId);
}

ORVEX_PLUGIN_ENTRY void _vungleStartWithAppIdAndUserData(const char* appId, const char* userDataJson)
{
    Record(__func__, appId, userDataJson);
}

ORVEX_PLUGIN_ENTRY void _vungleEnableLogging()
{
    Record(__func__);
}

ORVEX_PLUGIN_ENTRY void _vungleSetCacheSize(int32_t size)
{
    Record(__func__, size);
}

ORVEX_PLUGIN_ENTRY int32_t _vungleIsAdAvailable()
{
    return RecordBool(__func__);
}

ORVEX_PLUGIN_ENTRY void _vungleStop()
{
    Record(__func__);
}

ORVEX_PLUGIN_ENTRY void _vunglePlayModalAd(int32_t showCloseButton)
{
    Record(__func__, showCloseButton);
}

ORVEX_PLUGIN_ENTRY void _vunglePlayInsentivisedAd(const char* userTag, int32_t showCloseButton)
{
    Record(__func__, userTag, showCloseButton);
}

ORVEX_PLUGIN_ENTRY void _vungleAllowAutoRotate(int32_t allow)
{
    Record(__func__, allow);
}

namespace
{
const Platform::PluginEntry kVungleEntries[] = {
    ORVEX_PLUGIN_ROW(_vungleStartWithAppId),
    ORVEX_PLUGIN_ROW(_vungleStartWithAppIdAndUserData),
    ORVEX_PLUGIN_ROW(_vungleEnableLogging),
    ORVEX_PLUGIN_ROW(_vungleSetCacheSize),
    ORVEX_PLUGIN_ROW(_vungleIsAdAvailable),
    ORVEX_PLUGIN_ROW(_vungleStop),
    ORVEX_PLUGIN_ROW(_vunglePlayModalAd),
    ORVEX_PLUGIN_ROW(_vunglePlayInsentivisedAd),
    ORVEX_PLUGIN_ROW(_vungleAllowAutoRotate),
};
static_assert(std::size(kVungleEntries) == 9);
} // namespace

const Platform::PluginEntry* Platform::GetVunglePluginEntries(size_t& count)
{
    count = std::size(kVungleEntries);
    return kVungleEntries;
}
