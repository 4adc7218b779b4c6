#pragma once
// The MoPub ad plugin package's stand-in: one banner view over the game and
// full-screen interstitials, answered to the scene object "MoPubManager"
// through the plugin hub. A request loads at the shell's next turn (the
// package's step, Platform/Plugins/PluginShell.h) and answers then; whether
// an ad unit has an ad is configured ("moPubAdUnits" of the configuration:
// a unit not listed has none), and so is whether the device's location
// services are on ("locationServices"). A shown interstitial and a banner's
// opened ad are the plug-ins' screens, pausing the player until the user
// closes them. What the user and the ad service do are the package's
// actions, from tests and the events file's "plugin" lines:
//   "moPub.openBannerAd"        the user opens the shown banner's ad
//   "moPub.bannerAd"            the user closes it (any text)
//   "moPub.interstitial"        the user closes the interstitial (any text)
//   "moPub.closeBanner"         the banner asks to be closed: it goes
//   "moPub.expireInterstitial"  the loaded interstitial of the ad unit (the
//                               text) expires
// Main thread, as the entries' callers and the shell's turns.

#include <string>
#include <vector>

#include "Platform/Keyboard.h"

namespace Platform
{
constexpr const char* kMoPubManagerObject = "MoPubManager";

struct MoPubBanner
{
    bool exists = false;
    int type = 0;
    int position = 0;
    std::string adUnitId;
    // An ad is in the view; the view shows when it has one and the game
    // has not hidden it.
    bool loaded = false;
    bool shown = false;
    bool refreshing = false;
    // The ad's own orientation is locked (the 320 x 50 and 728 x 90 types).
    bool locksOrientation = false;
    // The user opened the ad's screen.
    bool presentingAd = false;
    // In points, placed by the position on the screen as it is turned now.
    Rect frame;
};

struct MoPubRequest
{
    bool interstitial = false;
    std::string adUnitId;
    std::string keywords;
    bool withLocation = false;
};

namespace MoPubPackage
{
// The banner types' sizes in points; zero for another type.
Rect BannerSize(int type);

void EnableLocationSupport(bool enabled);
void CreateBanner(int bannerType, int position, const std::string& adUnitId);
void DestroyBanner();
void ShowBanner(bool show);
void RefreshAd(const std::string& keywords);
void RequestInterstitialAd(const std::string& adUnitId, const std::string& keywords);
void ShowInterstitialAd(const std::string& adUnitId);
void ReportApplicationOpen(const std::string& applicationId);

MoPubBanner GetBanner();
bool IsLocationSupportOn();
// The ad unit whose interstitial shows; empty when none does.
std::string GetShownInterstitial();
// Every ad request since the last call, in order. ResetPlugins forgets the
// banner, interstitials, location support and the requests.
std::vector<MoPubRequest> TakeRequests();
std::vector<std::string> TakeReportedApplicationOpens();
} // namespace MoPubPackage
} // namespace Platform
