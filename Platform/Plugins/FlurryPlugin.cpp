// The stand-in for the analytics client with its ad spaces. Its entries record
// their calls in the hub and answer with the results configured there.

#include <iterator>

#include "Platform/Plugins/PluginEntryKit.h"

using namespace Platform::PluginEntryKit;

ORVEX_PLUGIN_ENTRY void _flurryStartSession(const char* apiKey)
{
    Record(__func__, apiKey);
}

ORVEX_PLUGIN_ENTRY void _flurryLogEvent(const char* eventName, int32_t isTimed)
{
    Record(__func__, eventName, isTimed);
}

ORVEX_PLUGIN_ENTRY void _flurryLogEventWithParameters(const char* eventName, const char* parametersJson, int32_t isTimed)
{
    Record(__func__, eventName, parametersJson, isTimed);
}

ORVEX_PLUGIN_ENTRY void _flurryEndTimedEvent(const char* eventName, const char* parametersJson)
{
    Record(__func__, eventName, parametersJson);
}

ORVEX_PLUGIN_ENTRY void _flurrySetAge(int32_t age)
{
    Record(__func__, age);
}

ORVEX_PLUGIN_ENTRY void _flurrySetGender(const char* gender)
{
    Record(__func__, gender);
}

ORVEX_PLUGIN_ENTRY void _flurrySetUserId(const char* userId)
{
    Record(__func__, userId);
}

ORVEX_PLUGIN_ENTRY void _flurrySetSessionReportsOnCloseEnabled(int32_t enabled)
{
    Record(__func__, enabled);
}

ORVEX_PLUGIN_ENTRY void _flurrySetSessionReportsOnPauseEnabled(int32_t enabled)
{
    Record(__func__, enabled);
}

ORVEX_PLUGIN_ENTRY void _flurryAdsInitialize(int32_t enableTestAds)
{
    Record(__func__, enableTestAds);
}

ORVEX_PLUGIN_ENTRY void _flurryAdsSetUserCookies(const char* cookiesJson)
{
    Record(__func__, cookiesJson);
}

ORVEX_PLUGIN_ENTRY void _flurryAdsClearUserCookies()
{
    Record(__func__);
}

ORVEX_PLUGIN_ENTRY void _flurryAdsSetKeywords(const char* keywordsJson)
{
    Record(__func__, keywordsJson);
}

ORVEX_PLUGIN_ENTRY void _flurryAdsClearKeywords()
{
    Record(__func__);
}

ORVEX_PLUGIN_ENTRY void _flurryFetchAdForSpace(const char* space, int32_t adSize)
{
    Record(__func__, space, adSize);
}

ORVEX_PLUGIN_ENTRY int32_t _flurryIsAdAvailableForSpace(const char* space, int32_t adSize)
{
    return RecordBool(__func__, space, adSize);
}

ORVEX_PLUGIN_ENTRY void _flurryFetchAndDisplayAdForSpace(const char* space, int32_t adSize)
{
    Record(__func__, space, adSize);
}

ORVEX_PLUGIN_ENTRY void _flurryDisplayAdForSpace(const char* space, int32_t adSize)
{
    Record(__func__, space, adSize);
}

ORVEX_PLUGIN_ENTRY void _flurryRemoveAdFromSpace(const char* space)
{
    Record(__func__, space);
}

namespace
{
const Platform::PluginEntry kFlurryEntries[] = {
    ORVEX_PLUGIN_ROW(_flurryStartSession),
    ORVEX_PLUGIN_ROW(_flurryLogEvent),
    ORVEX_PLUGIN_ROW(_flurryLogEventWithParameters),
    ORVEX_PLUGIN_ROW(_flurryEndTimedEvent),
    ORVEX_PLUGIN_ROW(_flurrySetAge),
    ORVEX_PLUGIN_ROW(_flurrySetGender),
    ORVEX_PLUGIN_ROW(_flurrySetUserId),
    ORVEX_PLUGIN_ROW(_flurrySetSessionReportsOnCloseEnabled),
    ORVEX_PLUGIN_ROW(_flurrySetSessionReportsOnPauseEnabled),
    ORVEX_PLUGIN_ROW(_flurryAdsInitialize),
    ORVEX_PLUGIN_ROW(_flurryAdsSetUserCookies),
    ORVEX_PLUGIN_ROW(_flurryAdsClearUserCookies),
    ORVEX_PLUGIN_ROW(_flurryAdsSetKeywords),
    ORVEX_PLUGIN_ROW(_flurryAdsClearKeywords),
    ORVEX_PLUGIN_ROW(_flurryFetchAdForSpace),
    ORVEX_PLUGIN_ROW(_flurryIsAdAvailableForSpace),
    ORVEX_PLUGIN_ROW(_flurryFetchAndDisplayAdForSpace),
    ORVEX_PLUGIN_ROW(_flurryDisplayAdForSpace),
    ORVEX_PLUGIN_ROW(_flurryRemoveAdFromSpace),
};
static_assert(std::size(kFlurryEntries) == 19);
} // namespace

const Platform::PluginEntry* Platform::GetFlurryPluginEntries(size_t& count)
{
    count = std::size(kFlurryEntries);
    return kFlurryEntries;
}
