/*
 * Plays the ad service from one PackageState, shared by the public functions, the queued loads and
 * the screens' close callbacks. A request is noted at once and leaves a closure in the load queue;
 * Step runs the queue at the next turn, and each closure that is still current sets the loaded
 * flag and queues its answer. Counters captured with a request let a late load notice that its
 * banner or request has been replaced. Showing an ad opens a plug-in screen, whose callback undoes
 * the showing state. A static initializer registers the actions, Step and Reset.
 */
#include "Platform/Plugins/MoPubPackage.h"

#include <functional>
#include <map>

#include "Platform/DeviceConfiguration.h"
#include "Platform/Plugins/PluginHub.h"
#include "Platform/Plugins/PluginShell.h"
#include "Platform/SharedApplication.h"
#include "Runtime/Logging/LogAssert.h"

namespace Platform
{
namespace MoPubPackage
{
namespace
{
// The screen names serve twice, in the action registration below and in ShowPluginScreen, so both
// uses must keep the same text.
constexpr const char* kInterstitialScreen = "moPub.interstitial";
constexpr const char* kBannerAdScreen = "moPub.bannerAd";
constexpr int kBannerTypeCount = 4;
constexpr int kPositionCount = 7;

struct Interstitial
{
    // Set from the result of the latest request, and cleared when the ad is shown or expires.
    bool loaded = false;
    // Each request counts; only the last one's load is taken.
    int request = 0;
};

// Reset assigns a default-constructed PackageState, so a new field needs an initializer that is
// also its right value after a reset.
struct PackageState
{
    MoPubBanner banner;
    // Each banner counts, so that a load of a replaced banner is dropped.
    int bannerGeneration = 0;
    // The game hid the banner: a loaded ad does not show it.
    bool hiddenByGame = false;
    // Copied into each request as it is made, so a later change does not alter requests already
    // noted.
    bool locationOn = false;
    std::map<std::string, Interstitial> interstitials;
    // Empty means that none shows, which is what ShowInterstitialAd tests.
    std::string shownInterstitial;
    // Loads that complete at the shell's next turn.
    std::vector<std::function<void()>> loads;
    std::vector<MoPubRequest> requests;
    std::vector<std::string> applicationOpens;
};

// Built on first use and never deleted, so it does not depend on the order in which files are
// initialized, and no destructor runs at exit.
PackageState& State()
{
    static PackageState* state = new PackageState();
    return *state;
}

void Answer(const char* method, const std::string& text)
{
    QueuePluginAnswer(kMoPubManagerObject, method, text);
}

// The first unit with the identifier decides, so a second listing of the same one has no effect.
bool HasAd(const std::string& adUnitId)
{
    for (const MoPubAdUnitConfiguration& unit : GetDeviceConfiguration().moPubAdUnits)
    {
        if (unit.id == adUnitId)
            return unit.hasAd;
    }
    return false;
}

// The request goes out now and its answer at the next turn.
void LoadBanner()
{
    PackageState& state = State();
    state.requests.push_back({false, state.banner.adUnitId, "", state.locationOn});
    // Captured by value for the test at load time. If banner A (generation 1) is replaced by B
    // (generation 2) before the turn, A's load finds 1 against 2 and ends without an answer, and
    // only B's answers. Two loads of the same banner share a generation, so both answer.
    const int generation = state.bannerGeneration;
    const bool hasAd = HasAd(state.banner.adUnitId);
    state.loads.push_back([generation, hasAd] {
        PackageState& state = State();
        if (!state.banner.exists || state.bannerGeneration != generation)
            return;
        // A failed refresh empties the view too: a banner that was showing loses both loaded and
        // shown.
        state.banner.loaded = hasAd;
        state.banner.shown = hasAd && !state.hiddenByGame;
        Answer(hasAd ? "adViewDidLoadAd" : "adViewDidFailToLoadAd", "");
    });
}

// The rising generation is what disowns the old banner's pending loads and the close callback of
// its opened ad. Clearing the banner alone would let them act on its successor.
void RemoveBanner()
{
    State().banner = MoPubBanner();
    ++State().bannerGeneration;
}

// Landscape swaps the configured width and height. On a 768 x 1024 screen held in landscape, a 320
// x 50 banner at position 5 gets column 1, so x = (1024 - 320) / 2 = 352 and y = 768 - 50 = 718.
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

// The package's actions ------------------------------------------------------------

void OpenBannerAd(const std::string&)
{
    MoPubBanner& banner = State().banner;
    if (!banner.shown || banner.presentingAd)
        return;
    banner.presentingAd = true;
    // The banner may be replaced while its ad is open; the callback then leaves the new banner's
    // flag alone.
    const int generation = State().bannerGeneration;
    ShowPluginScreen({kBannerAdScreen, "close", nullptr, [generation](const std::string&) {
                          if (State().bannerGeneration == generation)
                              State().banner.presentingAd = false;
                      }});
}

// A banner that asks to be closed is hidden and destroyed.
void BannerAsksToClose(const std::string&)
{
    RemoveBanner();
}

void ExpireInterstitial(const std::string& adUnitId)
{
    auto found = State().interstitials.find(adUnitId);
    // Only a loaded ad can expire, so a second expiry, or one after the ad was shown, gives no
    // answer.
    if (found == State().interstitials.end() || !found->second.loaded)
        return;
    found->second.loaded = false;
    Answer("interstitialDidExpire", adUnitId);
}

void Step()
{
    std::vector<std::function<void()>> due;
    // The queue is emptied before anything runs. A load that queues another would otherwise grow
    // the vector being walked; this way the new one waits for the next turn.
    due.swap(State().loads);
    for (const std::function<void()>& load : due)
        load();
}

void Reset()
{
    State() = PackageState();
}

// Runs during static initialization. The && chain stops at the first registration that returns
// false, so those after it would not be made.
const bool s_MoPubFake = AddPluginAction(kInterstitialScreen, nullptr) && AddPluginAction(kBannerAdScreen, nullptr) &&
                         AddPluginAction("moPub.openBannerAd", &OpenBannerAd) &&
                         AddPluginAction("moPub.closeBanner", &BannerAsksToClose) &&
                         AddPluginAction("moPub.expireInterstitial", &ExpireInterstitial) &&
                         AddPluginFake({nullptr, &Step, nullptr, &Reset});
} // namespace

Rect BannerSize(int type)
{
    // Indexed by banner type. A new type needs a row and a higher kBannerTypeCount; the higher
    // count alone would give it a zero size.
    constexpr Rect kSizes[kBannerTypeCount] = {{0, 0, 320, 50}, {0, 0, 300, 250}, {0, 0, 728, 90}, {0, 0, 160, 600}};
    return type >= 0 && type < kBannerTypeCount ? kSizes[type] : Rect();
}

void EnableLocationSupport(bool enabled)
{
    // Decided at the time of the call: a later change of the device's setting counts only after
    // another call.
    State().locationOn = enabled && GetDeviceConfiguration().locationServices;
}

void CreateBanner(int bannerType, int position, const std::string& adUnitId)
{
    // Checked before RemoveBanner, so a refused call leaves the present banner as it was.
    if (bannerType < 0 || bannerType >= kBannerTypeCount || position < 0 || position >= kPositionCount)
    {
        PrintConsole("MoPub: no banner of type %d at position %d\n", bannerType, position);
        return;
    }
    PackageState& state = State();
    RemoveBanner();
    // This flag lives outside the banner and RemoveBanner does not touch it, so without this line
    // a new banner would inherit its predecessor's hiding.
    state.hiddenByGame = false;
    state.banner.exists = true;
    state.banner.type = bannerType;
    state.banner.position = position;
    state.banner.adUnitId = adUnitId;
    state.banner.refreshing = true;
    state.banner.locksOrientation = bannerType == 0 || bannerType == 2;
    // Comes last because it reads the ad unit and the generation set above.
    LoadBanner();
}

void DestroyBanner()
{
    RemoveBanner();
}

// Hiding also works before the ad arrives: after ShowBanner(false) a successful load sets loaded
// but not shown, and ShowBanner(true) then shows the ad without another request.
void ShowBanner(bool show)
{
    MoPubBanner& banner = State().banner;
    if (!banner.exists)
        return;
    State().hiddenByGame = !show;
    banner.shown = show && banner.loaded;
    banner.refreshing = show;
}

void RefreshAd(const std::string&)
{
    if (State().banner.exists)
        LoadBanner();
}

void RequestInterstitialAd(const std::string& adUnitId, const std::string& keywords)
{
    PackageState& state = State();
    state.requests.push_back({true, adUnitId, keywords, state.locationOn});
    // A unit's first request creates its entry and gets number 1. With a second one before the
    // turn, the first load finds 2 against its 1 and stays silent, so the unit answers once.
    const int request = ++state.interstitials[adUnitId].request;
    const bool hasAd = HasAd(adUnitId);
    state.loads.push_back([adUnitId, request, hasAd] {
        Interstitial& interstitial = State().interstitials[adUnitId];
        if (interstitial.request != request)
            return;
        interstitial.loaded = hasAd;
        Answer(hasAd ? "interstitialDidLoadAd" : "interstitialDidFailToLoadAd", adUnitId);
    });
}

void ShowInterstitialAd(const std::string& adUnitId)
{
    PackageState& state = State();
    auto found = state.interstitials.find(adUnitId);
    if (found == state.interstitials.end() || !found->second.loaded)
    {
        PrintConsole("interstitial ad is not yet loaded\n");
        return;
    }
    // Tested before loaded is cleared, so an ad refused here stays loaded and can be shown later.
    if (!state.shownInterstitial.empty())
    {
        PrintConsole("MoPub: an interstitial ad shows already\n");
        return;
    }
    // An interstitial shows once.
    found->second.loaded = false;
    state.shownInterstitial = adUnitId;
    // The identifier is captured by value because the callback runs after this function's
    // reference parameter may be gone.
    ShowPluginScreen({kInterstitialScreen, "close", nullptr, [adUnitId](const std::string&) {
                          State().shownInterstitial.clear();
                          Answer("interstitialDidDismiss", adUnitId);
                      }});
}

void ReportApplicationOpen(const std::string& applicationId)
{
    State().applicationOpens.push_back(applicationId);
}

MoPubBanner GetBanner()
{
    // Works on a copy: the frame is computed for each call and never stored, so it follows the
    // screen's turning.
    MoPubBanner banner = State().banner;
    if (banner.exists)
        banner.frame = Place(banner);
    return banner;
}

bool IsLocationSupportOn()
{
    return State().locationOn;
}

std::string GetShownInterstitial()
{
    return State().shownInterstitial;
}

std::vector<MoPubRequest> TakeRequests()
{
    std::vector<MoPubRequest> requests;
    // The swap leaves the state's list empty, so each request is handed out once.
    requests.swap(State().requests);
    return requests;
}

std::vector<std::string> TakeReportedApplicationOpens()
{
    std::vector<std::string> opens;
    opens.swap(State().applicationOpens);
    return opens;
}
} // namespace MoPubPackage
} // namespace Platform
