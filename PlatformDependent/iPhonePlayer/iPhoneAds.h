#pragma once
// Banner and full-screen ads over the stand-in ad views: the banner size
// kinds (1 portrait, 2 landscape, 0 no match) and the platform's content
// size identifiers, the delegates that record ad errors and pause the
// player while the user is in an ad, and the observer that hides a banner
// while the interface turns and places it again. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/DeviceConfiguration.h"
#include "Platform/EventScript.h"
#include "Platform/Keyboard.h"

// Which content-size identifiers the system offers.
enum class AdIdentifierStyle
{
    kModern, // "ADBannerContentSizeIdentifierPortrait" / "…Landscape"
    kLegacy, // "ADBannerContentSizeIdentifier320x50" / "…480x32"
    kNone,
};
void SetAdIdentifierStyle(AdIdentifierStyle style);

// Null for kinds other than 1 and 2, and when the system offers none.
const char* ContentSizeIdentifierForKind(int kind);
int KindOfContentSizeIdentifier(const char* identifier);
// 320 × 50 for kind 1, 480 × 32 for kind 2, (0, 0) without identifiers.
Platform::Rect BannerSizeForKind(int kind);

// What the observer reads of the screen after a turn.
struct AdScreen
{
    int orientation = 1;
    double heightInPixels = 480.0;
    double scale = 1.0;
    Platform::Rect statusBarFrame;
};

// How the delegates pause and resume the player (ShellPause in the shell);
// resuming is left out while the application is not active. The shell's
// banners read the screen through `screen` after a turn.
struct AdPlayerHooks
{
    void (*pause)(bool paused) = nullptr;
    bool (*applicationActive)() = nullptr;
    AdScreen (*screen)() = nullptr;
};
void SetAdPlayerHooks(const AdPlayerHooks& hooks);

struct AdError
{
    int32_t code = 0;
    std::string description;
    std::string reason;
};

class AdDelegate
{
public:
    explicit AdDelegate(bool interstitial) : m_Interstitial(interstitial) {}
    void DidLoad() { ResetError(); }
    void DidFail(int32_t code, const std::string& description, const std::string& reason);
    // Always allowed; a banner pauses unless the action leaves the application.
    bool ActionShouldBegin(bool willLeaveApplication);
    void ActionDidFinish();
    void DidUnload();
    void ResetError() { m_Error.reset(); }
    const AdError* GetError() const { return m_Error.get(); }

private:
    bool m_Interstitial;
    std::unique_ptr<AdError> m_Error;
};

struct iPhoneADBannerView
{
    Platform::Rect frame;
    bool hidden = false;
    bool inView = false;
    const char* contentSizeIdentifier = nullptr;
    bool autoSize = false;
    int layout = 0; // 0 left alone, 1 top, 2 bottom
};

class ADBannerViewObserver
{
public:
    explicit ADBannerViewObserver(iPhoneADBannerView& view) : m_View(view), m_Visible(!view.hidden) {}
    void OrientationWillChange();
    void OrientationDidChange(const AdScreen& screen);

private:
    iPhoneADBannerView& m_View;
    bool m_Visible;
};

// The shell's ads: the configured banners, each with its delegate and an
// observer turned by the view's "kOrvexViewWillRotate" and
// "kOrvexViewDidRotate", and the one interstitial's delegate. A banner
// starts out of the view, sized for its kind and placed as after a turn.
void CreateAdBanners(const std::vector<Platform::AdBannerConfiguration>& banners);
void DestroyAdBanners();
// Null for a name without a banner; "interstitial" has a delegate only.
iPhoneADBannerView* FindAdBanner(const std::string& name);
const AdDelegate* FindAdDelegate(const std::string& name);
// An "ad" line of the events file; one for an unknown name does nothing.
void DeliverAdEvent(const Platform::ScriptedEvent& event);
