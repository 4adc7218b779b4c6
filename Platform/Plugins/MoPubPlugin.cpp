// The banner and interstitial ad client. Its entries record their calls in
// the hub and do what the package does (Platform/Plugins/MoPubPackage.h),
// whose answers reach "MoPubManager".

#include <iterator>

#include "Platform/Plugins/MoPubPackage.h"
#include "Platform/Plugins/PluginEntryKit.h"

using namespace Platform::PluginEntryKit;
namespace MoPub = Platform::MoPubPackage;

// The record shows what the game asked for; the package may still keep location off when the
// device's services are off.
ORVEX_PLUGIN_ENTRY void _moPubEnableLocationSupport(int32_t enabled)
{
    Record(__func__, enabled);
    MoPub::EnableLocationSupport(enabled != 0);
}

// Type and position are recorded before the package checks them, so a call with type 9 is in the
// record although it creates no banner.
ORVEX_PLUGIN_ENTRY void _moPubCreateBanner(int32_t bannerType, int32_t position, const char* adUnitId)
{
    Record(__func__, bannerType, position, adUnitId);
    MoPub::CreateBanner(bannerType, position, Argument(adUnitId));
}

ORVEX_PLUGIN_ENTRY void _moPubDestroyBanner()
{
    Record(__func__);
    MoPub::DestroyBanner();
}

ORVEX_PLUGIN_ENTRY void _moPubShowBanner(int32_t show)
{
    Record(__func__, show);
    MoPub::ShowBanner(show != 0);
}

// Recorded even when there is no banner, in which case the package makes no request.
ORVEX_PLUGIN_ENTRY void _moPubRefreshAd(const char* keywords)
{
    Record(__func__, keywords);
    MoPub::RefreshAd(Argument(keywords));
}

ORVEX_PLUGIN_ENTRY void _moPubRequestInterstitialAd(const char* adUnitId, const char* keywords)
{
    Record(__func__, adUnitId, keywords);
    MoPub::RequestInterstitialAd(Argument(adUnitId), Argument(keywords));
}

// A call that the package refuses, because the ad is not loaded or another one shows, is recorded
// like any other.
ORVEX_PLUGIN_ENTRY void _moPubShowInterstitialAd(const char* adUnitId)
{
    Record(__func__, adUnitId);
    MoPub::ShowInterstitialAd(Argument(adUnitId));
}

ORVEX_PLUGIN_ENTRY void _moPubReportApplicationOpen(const char* applicationId)
{
    Record(__func__, applicationId);
    MoPub::ReportApplicationOpen(Argument(applicationId));
}

namespace
{
// Rows for the entries above; GetMoPubPluginEntries gives out just what is listed here.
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
// Must change together with the rows, to 9 for one more entry.
static_assert(std::size(kMoPubEntries) == 8);
} // namespace

// The caller gets a pointer to the static table, so it has nothing to free.
const Platform::PluginEntry* Platform::GetMoPubPluginEntries(size_t& count)
{
    count = std::size(kMoPubEntries);
    return kMoPubEntries;
}
