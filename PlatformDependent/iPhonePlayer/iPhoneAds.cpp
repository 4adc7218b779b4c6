#include "PlatformDependent/iPhonePlayer/iPhoneAds.h"

#include <cstring>

#include "Platform/TextLimits.h"

namespace
{
struct IdentifierRow
{
    const char* portrait;
    const char* landscape;
};
const IdentifierRow kIdentifiers[] = {
    {"ADBannerContentSizeIdentifierPortrait", "ADBannerContentSizeIdentifierLandscape"},
    {"ADBannerContentSizeIdentifier320x50", "ADBannerContentSizeIdentifier480x32"},
    {nullptr, nullptr},
};

AdIdentifierStyle s_Style = AdIdentifierStyle::kModern;
AdPlayerHooks s_Hooks;

void Pause(bool paused)
{
    if (!s_Hooks.pause)
        return;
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
    m_Visible = !m_View.hidden;
    m_View.hidden = true;
}

void ADBannerViewObserver::OrientationDidChange(const AdScreen& screen)
{
    const bool landscape = screen.orientation == 3 || screen.orientation == 4;
    if (m_View.autoSize)
        m_View.contentSizeIdentifier = ContentSizeIdentifierForKind(landscape ? 2 : 1);
    if (m_View.layout == 2)
    {
        const double height = BannerSizeForKind(KindOfContentSizeIdentifier(m_View.contentSizeIdentifier)).height;
        m_View.frame.x = 0;
        m_View.frame.y = screen.heightInPixels / screen.scale - height;
    }
    else if (m_View.layout == 1)
    {
        m_View.frame.x = 0;
        m_View.frame.y = landscape ? screen.statusBarFrame.width : screen.statusBarFrame.height;
    }
    if (m_Visible)
        m_View.hidden = false;
}
