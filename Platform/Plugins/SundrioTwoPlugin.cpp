// The stand-in for the utility plug-in's companion: screen mirroring, local
// notifications, full-screen movies and the do-not-back-up mark. Its entries
// record their calls in the hub and answer with the results configured there.

#include <iterator>

#include "Platform/Plugins/PluginEntryKit.h"

using namespace Platform::PluginEntryKit;

ORVEX_PLUGIN_ENTRY void _sundrioTwoStartListeningForExternalScreens(int32_t framesPerSecond)
{
    Record(__func__, framesPerSecond);
}

ORVEX_PLUGIN_ENTRY void _sundrioTwoStopScreenMirroring()
{
    Record(__func__);
}

ORVEX_PLUGIN_ENTRY void _sundrioTwoSetExternalScreenMirroringBackgroundColor(uint32_t colour)
{
    Record(__func__, colour);
}

ORVEX_PLUGIN_ENTRY void _sundrioTwoSetExternalScreenMirroringScale(float scale)
{
    Record(__func__, scale);
}

ORVEX_PLUGIN_ENTRY void _sundrioTwoScheduleLocalNotification(int32_t secondsFromNow, const char* text, const char* action, int32_t badgeCount, const char* sound, const char* launchImage)
{
    Record(__func__, secondsFromNow, text, action, badgeCount, sound, launchImage);
}

ORVEX_PLUGIN_ENTRY void _sundrioTwoCancelAllLocalNotifications()
{
    Record(__func__);
}

ORVEX_PLUGIN_ENTRY void _sundrioTwoPlayMovie(const char* url, int32_t showControls, int32_t supportLandscape, int32_t supportPortrait)
{
    Record(__func__, url, showControls, supportLandscape, supportPortrait);
}

ORVEX_PLUGIN_ENTRY int32_t _sundrioTwoAddSkipBackupAttribute(const char* filePath)
{
    return RecordBool(__func__, filePath);
}

namespace
{
const Platform::PluginEntry kSundrioTwoEntries[] = {
    ORVEX_PLUGIN_ROW(_sundrioTwoStartListeningForExternalScreens),
    ORVEX_PLUGIN_ROW(_sundrioTwoStopScreenMirroring),
    ORVEX_PLUGIN_ROW(_sundrioTwoSetExternalScreenMirroringBackgroundColor),
    ORVEX_PLUGIN_ROW(_sundrioTwoSetExternalScreenMirroringScale),
    ORVEX_PLUGIN_ROW(_sundrioTwoScheduleLocalNotification),
    ORVEX_PLUGIN_ROW(_sundrioTwoCancelAllLocalNotifications),
    ORVEX_PLUGIN_ROW(_sundrioTwoPlayMovie),
    ORVEX_PLUGIN_ROW(_sundrioTwoAddSkipBackupAttribute),
};
static_assert(std::size(kSundrioTwoEntries) == 8);
} // namespace

const Platform::PluginEntry* Platform::GetSundrioTwoPluginEntries(size_t& count)
{
    count = std::size(kSundrioTwoEntries);
    return kSundrioTwoEntries;
}
