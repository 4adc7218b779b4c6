#pragma once
// The MoPub ad plugin package's stand-in: one banner view over the game and
// full-screen interstitials, answered to the scene object "MoPubManager"
// through the plugin hub. A request loads one frame later (a hub step) and
// answers then; whether an ad unit has an ad is configured ("moPubAdUnits"
// of the configuration: a unit not listed has none), and so is whether the
// device's location services are on ("locationServices"). Opening a
// banner's ad and showing an interstitial pause the player until the user
// closes them; those actions, and an interstitial that expires, come from
// tests and from "plugin" events whose target is "MoPub" (see Act). Any
// thread.

#include <string>
#include <vector>

#include "Platform/Keyboard.h"

namespace Platform
{
constexpr const char* kMoPubManagerObject = "MoPubManager";
// The target of the events file's "plugin" lines that act on the package.
constexpr const char* kMoPubPackageName = "MoPub";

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

// What the user and the ad service do. False when there is nothing to act
// on (no banner, no ad open, no interstitial shown or loaded).
bool OpenBannerAd();
bool CloseBannerAd();
bool BannerAsksToClose();
bool DismissInterstitial();
bool ExpireInterstitial(const std::string& adUnitId);
// The events file's names for them: "openBannerAd", "closeBannerAd",
// "closeBanner", "dismissInterstitial", "expireInterstitial" (its text the
// ad unit). False for another name.
bool Act(const std::string& action, const std::string& text);

MoPubBanner GetBanner();
bool IsLocationSupportOn();
// The ad unit whose interstitial shows; empty when none does.
std::string GetShownInterstitial();
// Every ad request since the last call, in order.
std::vector<MoPubRequest> TakeRequests();
std::vector<std::string> TakeReportedApplicationOpens();
// Forgets the banner, interstitials and location support (tests, start-up).
void Reset();
} // namespace MoPubPackage
} // namespace Platform
