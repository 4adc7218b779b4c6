/*
 * Keeps the ad banners and the interstitial as plain records and moves them by notifications and
 * scripted events. CreateAdBanners builds one set that holds the banners with their delegates and
 * observers. The rotation notifications hide the views and place them again, while DeliverAdEvent
 * feeds each event to the matching delegate, which can pause or resume the player through the
 * hooks. The lookups return pointers into that set, so they are valid only until the next
 * CreateAdBanners or DestroyAdBanners.
 */
#include "PlatformDependent/iPhonePlayer/iPhoneAds.h"

#include <cstring>

#include "Platform/Notifications.h"
#include "Platform/TextLimits.h"

namespace
{
struct IdentifierRow
{
    const char* portrait;
    const char* landscape;
};
// The current style picks the row, so the rows must follow the order of AdIdentifierStyle. The row
// of nulls stands for no identifiers at all: kinds then resolve to null, sizes are empty and
// KindOfContentSizeIdentifier gives 0.
const IdentifierRow kIdentifiers[] = {
    {"ADBannerContentSizeIdentifierPortrait", "ADBannerContentSizeIdentifierLandscape"},
    {"ADBannerContentSizeIdentifier320x50", "ADBannerContentSizeIdentifier480x32"},
    {nullptr, nullptr},
};

AdIdentifierStyle s_Style = AdIdentifierStyle::kModern;
AdPlayerHooks s_Hooks;

// Members are destroyed in reverse order, so the observer goes before the view it works on.
struct ShellBanner
{
    std::string name;
    iPhoneADBannerView view;
    AdDelegate delegate{false};
    std::unique_ptr<ADBannerViewObserver> observer;
};

struct ShellAds
{
    // Each banner stays where it is made: its observer points at its view.
    std::vector<std::unique_ptr<ShellBanner>> banners;
    AdDelegate interstitial{true};
    int willRotateToken = -1;
    int didRotateToken = -1;
};
std::unique_ptr<ShellAds> s_Ads;

ShellBanner* FindShellBanner(const std::string& name)
{
    if (!s_Ads)
        return nullptr;
    for (const auto& banner : s_Ads->banners)
    {
        if (banner->name == name)
            return banner.get();
    }
    return nullptr;
}

AdScreen CurrentScreen()
{
    return s_Hooks.screen ? s_Hooks.screen() : AdScreen();
}

void Pause(bool paused)
{
    if (!s_Hooks.pause)
        return;
    // A resume is dropped while the application is inactive, so a finished ad does not start the
    // game in the background; a pause goes through regardless.
    if (!paused && s_Hooks.applicationActive && !s_Hooks.applicationActive())
        return;
    s_Hooks.pause(paused);
}
} // namespace

void SetAdIdentifierStyle(AdIdentifierStyle style)
{
    s_Style = style;
}

const char* ContentSizeIdentifierForKind(int kind)
{
    const IdentifierRow& row = kIdentifiers[static_cast<int>(s_Style)];
    return kind == 1 ? row.portrait : kind == 2 ? row.landscape : nullptr;
}

// Compares with the current style only: the 480x32 name gives 2 while the second row is selected,
// and 0 under the other two.
int KindOfContentSizeIdentifier(const char* identifier)
{
    for (int kind = 1; kind <= 2; ++kind)
    {
        const char* mine = ContentSizeIdentifierForKind(kind);
        if (identifier && mine && std::strcmp(identifier, mine) == 0)
            return kind;
    }
    return 0;
}

Platform::Rect BannerSizeForKind(int kind)
{
    if (!ContentSizeIdentifierForKind(kind))
        return {};
    return kind == 1 ? Platform::Rect{0, 0, 320, 50} : Platform::Rect{0, 0, 480, 32};
}

void SetAdPlayerHooks(const AdPlayerHooks& hooks)
{
    s_Hooks = hooks;
}

void AdDelegate::DidFail(int32_t code, const std::string& description, const std::string& reason)
{
    m_Error = std::make_unique<AdError>(AdError{code, Platform::TruncateUTF8(description, Platform::kMaximumTextBytes),
                                                Platform::TruncateUTF8(reason, Platform::kMaximumTextBytes)});
}

// A banner action that stays inside the application pauses the player; one that leaves it does not
// pause here. The answer is true either way, so no action is refused.
bool AdDelegate::ActionShouldBegin(bool willLeaveApplication)
{
    if (!m_Interstitial && !willLeaveApplication)
        Pause(true);
    return true;
}

void AdDelegate::ActionDidFinish()
{
    if (!m_Interstitial)
        Pause(false);
}

void AdDelegate::DidUnload()
{
    if (m_Interstitial)
        Pause(false);
}

void ADBannerViewObserver::OrientationWillChange()
{
    // Remembered here because the view is hidden for the turn; OrientationDidChange shows it again
    // only if it was visible before.
    m_Visible = !m_View.hidden;
    m_View.hidden = true;
}

void ADBannerViewObserver::OrientationDidChange(const AdScreen& screen)
{
    const bool landscape = screen.orientation == 3 || screen.orientation == 4;
    // Goes before the placing below, which reads the height of the identifier just chosen.
    if (m_View.autoSize)
        m_View.contentSizeIdentifier = ContentSizeIdentifierForKind(landscape ? 2 : 1);
    if (m_View.layout == 2)
    {
        const double height = BannerSizeForKind(KindOfContentSizeIdentifier(m_View.contentSizeIdentifier)).height;
        m_View.frame.x = 0;
        // Pixels become points first: 960 pixels at scale 2 are 480 points, and a banner 50 high
        // then starts at 430.
        m_View.frame.y = screen.heightInPixels / screen.scale - height;
    }
    else if (m_View.layout == 1)
    {
        m_View.frame.x = 0;
        // In landscape the bar's thickness is taken from its width: a frame 20 wide and 480 high
        // gives 20.
        m_View.frame.y = landscape ? screen.statusBarFrame.width : screen.statusBarFrame.height;
    }
    if (m_Visible)
        m_View.hidden = false;
}

void CreateAdBanners(const std::vector<Platform::AdBannerConfiguration>& banners)
{
    DestroyAdBanners();
    s_Ads = std::make_unique<ShellAds>();
    const AdScreen screen = CurrentScreen();
    for (const Platform::AdBannerConfiguration& configuration : banners)
    {
        auto banner = std::make_unique<ShellBanner>();
        banner->name = configuration.id;
        iPhoneADBannerView& view = banner->view;
        view.contentSizeIdentifier = ContentSizeIdentifierForKind(configuration.kind);
        view.frame = BannerSizeForKind(configuration.kind);
        view.autoSize = configuration.autoSize;
        view.layout = configuration.layout;
        banner->observer = std::make_unique<ADBannerViewObserver>(view);
        // Places the banner for the present orientation at once. The fields above must be set by
        // then, as the identifier, layout and autoSize decide the result.
        banner->observer->OrientationDidChange(screen);
        s_Ads->banners.push_back(std::move(banner));
    }
    s_Ads->willRotateToken = Platform::AddNotificationObserver("kOrvexViewWillRotate", [](const std::string&, const std::string&) {
        for (const auto& banner : s_Ads->banners)
            banner->observer->OrientationWillChange();
    });
    s_Ads->didRotateToken = Platform::AddNotificationObserver("kOrvexViewDidRotate", [](const std::string&, const std::string&) {
        const AdScreen turned = CurrentScreen();
        for (const auto& banner : s_Ads->banners)
            banner->observer->OrientationDidChange(turned);
    });
}

void DestroyAdBanners()
{
    if (!s_Ads)
        return;
    // The callbacks read s_Ads without a check, so they are removed before it is reset.
    Platform::RemoveNotificationObserver(s_Ads->willRotateToken);
    Platform::RemoveNotificationObserver(s_Ads->didRotateToken);
    s_Ads.reset();
}

iPhoneADBannerView* FindAdBanner(const std::string& name)
{
    ShellBanner* banner = FindShellBanner(name);
    return banner ? &banner->view : nullptr;
}

const AdDelegate* FindAdDelegate(const std::string& name)
{
    if (s_Ads && name == Platform::kInterstitialAdName)
        return &s_Ads->interstitial;
    ShellBanner* banner = FindShellBanner(name);
    return banner ? &banner->delegate : nullptr;
}

void DeliverAdEvent(const Platform::ScriptedEvent& event)
{
    using Event = Platform::ScriptedEvent;
    static const struct
    {
        const char* name;
        void (*deliver)(ShellBanner* banner, AdDelegate& delegate, const Event& event);
    } kEvents[] = {
        {"load",
         [](ShellBanner* banner, AdDelegate& delegate, const Event&) {
             delegate.DidLoad();
             if (banner)
                 banner->view.inView = true; // added to the GL view
         }},
        {"fail", [](ShellBanner*, AdDelegate& delegate, const Event& e) { delegate.DidFail(e.code, e.text, e.reason); }},
        {"action", [](ShellBanner*, AdDelegate& delegate, const Event& e) { delegate.ActionShouldBegin(e.leavesApplication); }},
        {"finish", [](ShellBanner*, AdDelegate& delegate, const Event&) { delegate.ActionDidFinish(); }},
        {"unload", [](ShellBanner*, AdDelegate& delegate, const Event&) { delegate.DidUnload(); }},
    };
    ShellBanner* banner = FindShellBanner(event.ad);
    AdDelegate* delegate = banner ? &banner->delegate
                                  : s_Ads && event.ad == Platform::kInterstitialAdName ? &s_Ads->interstitial : nullptr;
    // An event for an unknown ad is ignored, as is an event name found in no row.
    if (!delegate)
        return;
    for (const auto& row : kEvents)
    {
        if (event.applicationEvent == row.name)
            row.deliver(banner, *delegate, event);
    }
}
