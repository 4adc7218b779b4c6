// The stand-in for the banner and interstitial ad client. Its entries record
// their calls in the hub and answer with the results configured there.

#include <iterator>

#include "Platform/Plugins/PluginEntryKit.h"

using namespace Platform::PluginEntryKit;

ORVEX_PLUGIN_ENTRY void _moPubEnableLocationSupport(int32_t enabled)
{
    Record(__func__, enabled);
}

ORVEX_PLUGIN_ENTRY void _moPubCreateBanner(int32_t bannerType, int32_t position, const char* adUnitId)
{
    Record(__func__, bannerType, position, adUnitId);
}

ORVEX_PLUGIN_ENTRY void _moPubDestroyBanner()
{
    Record(__func__);
}

ORVEX_PLUGIN_ENTRY void _moPubShowBanner(int32_t show)
{
    Record(__func__, show);
}

ORVEX_PLUGIN_ENTRY void _moPubRefreshAd(const char* keywords)
{
    Record(__func__, keywords);
}

ORVEX_PLUGIN_ENTRY void _moPubRequestInterstitialAd(const char* adUnitId, const char* keywords)
{
    Record(__func__, adUnitId, keywords);
}

ORVEX_PLUGIN_ENTRY void _moPubShowInterstitialAd(const char* adUnitId)
{
    Record(__func__, adUnitId);
}

ORVEX_PLUGIN_ENTRY void _moPubReportApplicationOpen(const char* applicationId)
{
    Record(__func__, applicationId);
}

namespace
{
const Platform::PluginEntry kMoPubEntries[] = {
    ORVEX_PLUGIN_ROW(_moPubEnableLocationSupport),
    ORVEX_PLUGIN_ROW(_moPubCreateBanner),
    ORVEX_PLUGIN_ROW(_moPubDestroyBanner),
    ORVEX_PLUGIN_ROW(_moPubShowBanner),
    ORVEX_PLUGIN_ROW(_moPubRefreshAd),
    ORVEX_PLUGIN_ROW(_moPubRequestInterstitialAd),
    ORVEX_PLUGIN_ROW(_moPubShowInterstitialAd),
    ORVEX_PLUGIN_ROW(_moPubReportApplicationOpen),
};
static_assert(std::size(kMoPubEntries) == 8);
} // namespace

const Platform::PluginEntry* Platform::GetMoPubPluginEntries(size_t& count)
{
    count = std::size(kMoPubEntries);
    return kMoPubEntries;
}
