#include "Platform/Plugins/MoPubPackage.h"

#include <map>
#include <memory>
#include <mutex>

#include "Platform/DeviceConfiguration.h"
#include "Platform/Plugins/PluginHub.h"
#include "Platform/Plugins/PluginPause.h"
#include "Platform/SharedApplication.h"
#include "Runtime/Logging/LogAssert.h"

namespace Platform
{
namespace MoPubPackage
{
namespace
{
constexpr const char* kInterstitialHolder = "MoPub interstitial";
constexpr const char* kBannerAdHolder = "MoPub banner ad";
constexpr int kBannerTypeCount = 4;
constexpr int kPositionCount = 7;

struct Interstitial
{
    bool loaded = false;
    // Each request counts; only the last one's load is taken.
    int request = 0;
};

struct PackageState
{
    std::mutex mutex;
    MoPubBanner banner;
    // Each banner counts, so that a load of a replaced banner is dropped.
    int bannerGeneration = 0;
    // The game hid the banner: a loaded ad does not show it.
    bool hiddenByGame = false;
    bool locationOn = false;
    std::map<std::string, Interstitial> interstitials;
    std::string shownInterstitial;
    std::vector<MoPubRequest> requests;
    std::vector<std::string> applicationOpens;
};

PackageState& State()
{
    static PackageState* state = new PackageState();
    return *state;
}

void Answer(const char* method, const std::string& text)
{
    QueuePluginAnswer({kMoPubManagerObject, method, text});
}

bool HasAd(const std::string& adUnitId)
{
    for (const MoPubAdUnitConfiguration& unit : GetDeviceConfiguration().moPubAdUnits)
    {
        if (unit.id == adUnitId)
            return unit.hasAd;
    }
    return false;
}

// Under the lock: the request goes out now and its answer a frame later.
void LoadBanner(PackageState& state)
{
    state.requests.push_back({false, state.banner.adUnitId, "", state.locationOn});
    const int generation = state.bannerGeneration;
    const bool hasAd = HasAd(state.banner.adUnitId);
    QueuePluginStep([generation, hasAd] {
        {
            PackageState& state = State();
            std::lock_guard<std::mutex> lock(state.mutex);
            if (!state.banner.exists || state.bannerGeneration != generation)
                return;
            state.banner.loaded = hasAd;
            state.banner.shown = hasAd && !state.hiddenByGame;
        }
        Answer(hasAd ? "adViewDidLoadAd" : "adViewDidFailToLoadAd", "");
    });
}

// Under the lock. The ad screen's pause is let go by the caller.
bool RemoveBanner(PackageState& state)
{
    const bool presenting = state.banner.presentingAd;
    state.banner = MoPubBanner();
    ++state.bannerGeneration;
    return presenting;
}

Rect Place(const MoPubBanner& banner)
{
    const DeviceConfiguration& configuration = GetDeviceConfiguration();
    const int orientation = GetStatusBarOrientation();
    const bool landscape = orientation == 3 || orientation == 4;
    const double width = landscape ? configuration.screenHeight : configuration.screenWidth;
    const double height = landscape ? configuration.screenWidth : configuration.screenHeight;
    Rect frame = BannerSize(banner.type);
    // Positions 0 to 2 are the top row, 3 the centre, 4 to 6 the bottom row.
    const int column = banner.position == 3 ? 1 : banner.position < 3 ? banner.position : banner.position - 4;
    frame.x = column == 0 ? 0.0 : column == 1 ? (width - frame.width) / 2.0 : width - frame.width;
    frame.y = banner.position < 3 ? 0.0 : banner.position == 3 ? (height - frame.height) / 2.0 : height - frame.height;
    return frame;
}
} // namespace

Rect BannerSize(int type)
{
    constexpr Rect kSizes[kBannerTypeCount] = {{0, 0, 320, 50}, {0, 0, 300, 250}, {0, 0, 728, 90}, {0, 0, 160, 600}};
    return type >= 0 && type < kBannerTypeCount ? kSizes[type] : Rect();
}

void EnableLocationSupport(bool enabled)
{
    const bool servicesOn = GetDeviceConfiguration().locationServices;
    std::lock_guard<std::mutex> lock(State().mutex);
    State().locationOn = enabled && servicesOn;
}

void CreateBanner(int bannerType, int position, const std::string& adUnitId)
{
    if (bannerType < 0 || bannerType >= kBannerTypeCount || position < 0 || position >= kPositionCount)
    {
        PrintConsole("MoPub: no banner of type %d at position %d\n", bannerType, position);
        return;
    }
    bool presenting = false;
    {
        PackageState& state = State();
        std::lock_guard<std::mutex> lock(state.mutex);
        presenting = RemoveBanner(state);
        state.hiddenByGame = false;
        state.banner.exists = true;
        state.banner.type = bannerType;
        state.banner.position = position;
        state.banner.adUnitId = adUnitId;
        state.banner.refreshing = true;
        state.banner.locksOrientation = bannerType == 0 || bannerType == 2;
        LoadBanner(state);
    }
    if (presenting)
        ReleasePluginPause(kBannerAdHolder);
}

void DestroyBanner()
{
    bool presenting = false;
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        presenting = RemoveBanner(State());
    }
    if (presenting)
        ReleasePluginPause(kBannerAdHolder);
}

void ShowBanner(bool show)
{
    PackageState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.banner.exists)
        return;
    state.hiddenByGame = !show;
    state.banner.shown = show && state.banner.loaded;
    state.banner.refreshing = show;
}

void RefreshAd(const std::string&)
{
    PackageState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.banner.exists)
        LoadBanner(state);
}

void RequestInterstitialAd(const std::string& adUnitId, const std::string& keywords)
{
    PackageState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.requests.push_back({true, adUnitId, keywords, state.locationOn});
    Interstitial& interstitial = state.interstitials[adUnitId];
    const int request = ++interstitial.request;
    const bool hasAd = HasAd(adUnitId);
    QueuePluginStep([adUnitId, request, hasAd] {
        {
            PackageState& state = State();
            std::lock_guard<std::mutex> lock(state.mutex);
            Interstitial& interstitial = state.interstitials[adUnitId];
            if (interstitial.request != request)
                return;
            interstitial.loaded = hasAd;
        }
        Answer(hasAd ? "interstitialDidLoadAd" : "interstitialDidFailToLoadAd", adUnitId);
    });
}

void ShowInterstitialAd(const std::string& adUnitId)
{
    {
        PackageState& state = State();
        std::lock_guard<std::mutex> lock(state.mutex);
        auto found = state.interstitials.find(adUnitId);
        if (found == state.interstitials.end() || !found->second.loaded)
        {
            PrintConsole("interstitial ad is not yet loaded\n");
            return;
        }
        if (!state.shownInterstitial.empty())
        {
            PrintConsole("MoPub: an interstitial ad shows already\n");
            return;
        }
        // An interstitial shows once.
        found->second.loaded = false;
        state.shownInterstitial = adUnitId;
    }
    HoldPluginPause(kInterstitialHolder);
}

void ReportApplicationOpen(const std::string& applicationId)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().applicationOpens.push_back(applicationId);
}

bool OpenBannerAd()
{
    {
        PackageState& state = State();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (!state.banner.shown || state.banner.presentingAd)
            return false;
        state.banner.presentingAd = true;
    }
    HoldPluginPause(kBannerAdHolder);
    return true;
}

bool CloseBannerAd()
{
    {
        PackageState& state = State();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (!state.banner.presentingAd)
            return false;
        state.banner.presentingAd = false;
    }
    ReleasePluginPause(kBannerAdHolder);
    return true;
}

bool BannerAsksToClose()
{
    bool presenting = false;
    {
        PackageState& state = State();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (!state.banner.exists)
            return false;
        presenting = RemoveBanner(state);
    }
    if (presenting)
        ReleasePluginPause(kBannerAdHolder);
    return true;
}

bool DismissInterstitial()
{
    std::string adUnitId;
    {
        PackageState& state = State();
        std::lock_guard<std::mutex> lock(state.mutex);
        adUnitId.swap(state.shownInterstitial);
    }
    if (adUnitId.empty())
        return false;
    ReleasePluginPause(kInterstitialHolder);
    Answer("interstitialDidDismiss", adUnitId);
    return true;
}

bool ExpireInterstitial(const std::string& adUnitId)
{
    {
        PackageState& state = State();
        std::lock_guard<std::mutex> lock(state.mutex);
        auto found = state.interstitials.find(adUnitId);
        if (found == state.interstitials.end() || !found->second.loaded)
            return false;
        found->second.loaded = false;
    }
    Answer("interstitialDidExpire", adUnitId);
    return true;
}

bool Act(const std::string& action, const std::string& text)
{
    if (action == "openBannerAd")
        return OpenBannerAd(), true;
    if (action == "closeBannerAd")
        return CloseBannerAd(), true;
    if (action == "closeBanner")
        return BannerAsksToClose(), true;
    if (action == "dismissInterstitial")
        return DismissInterstitial(), true;
    if (action == "expireInterstitial")
        return ExpireInterstitial(text), true;
    return false;
}

MoPubBanner GetBanner()
{
    MoPubBanner banner;
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        banner = State().banner;
    }
    if (banner.exists)
        banner.frame = Place(banner);
    return banner;
}

bool IsLocationSupportOn()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().locationOn;
}

std::string GetShownInterstitial()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().shownInterstitial;
}

std::vector<MoPubRequest> TakeRequests()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    std::vector<MoPubRequest> requests;
    requests.swap(State().requests);
    return requests;
}

std::vector<std::string> TakeReportedApplicationOpens()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    std::vector<std::string> opens;
    opens.swap(State().applicationOpens);
    return opens;
}

void Reset()
{
    PackageState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.banner = MoPubBanner();
    ++state.bannerGeneration;
    state.hiddenByGame = false;
    state.locationOn = false;
    state.interstitials.clear();
    state.shownInterstitial.clear();
    state.requests.clear();
    state.applicationOpens.clear();
}
} // namespace MoPubPackage
} // namespace Platform
