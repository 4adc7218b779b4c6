/*
 * Base screen state plus the one manager instance, owned by a file-level pointer. Size and
 * full-screen requests are only stored, and ApplyRequestedResolution later turns them into calls
 * of the virtual SetResolutionImmediate, which is where a derived manager acts. InitScreenManager
 * has to run before GetScreenManager is used.
 */
#include "Runtime/Graphics/ScreenManager.h"

#include <iterator>

namespace
{
bool s_OrientationSettingsChanged = false;
std::unique_ptr<ScreenManager> s_ScreenManager;
} // namespace

void ScreenManager::ApplyRequestedResolution()
{
    // -1 on either side means that nothing is pending, so both sides must be real values for a
    // request to be applied.
    if (m_ResolutionWidthRequest != -1 && m_ResolutionHeightRequest != -1)
    {
        SetResolutionImmediate(m_ResolutionWidthRequest, m_ResolutionHeightRequest, m_FullscreenRequest,
                               m_RefreshRateRequest);
        m_ResolutionWidthRequest = -1;
        m_ResolutionHeightRequest = -1;
    }
    if (m_FullscreenStateRequest != -1)
    {
        // Runs second so that it compares with, and reuses, the size and state that the resolution
        // change has just left.
        SetIsFullscreenImmediate(m_FullscreenStateRequest != 0);
        m_FullscreenStateRequest = -1;
    }
}

Resolution ScreenManager::GetCurrentResolution() const
{
    Resolution resolution;
    resolution.width = GetWidth();
    resolution.height = GetHeight();
    return resolution;
}

void ScreenManager::SetCursorInsideWindow(bool inside)
{
    m_CursorInside = inside;
    SetShowCursor(GetShowCursor());
}

void ScreenManager::SetCurrentResolutionFields(int width, int height)
{
    m_Width = width;
    m_Height = height;
}

void ScreenManager::RequestResolution(int width, int height, bool fullscreen, int refreshRate)
{
    m_ResolutionWidthRequest = width;
    m_ResolutionHeightRequest = height;
    m_FullscreenRequest = fullscreen;
    m_RefreshRateRequest = refreshRate;
}

void ScreenManager::RequestSetFullscreen(bool fullscreen)
{
    m_FullscreenStateRequest = fullscreen ? 1 : 0;
}

void ScreenManager::SetIsFullscreenImmediate(bool fullscreen)
{
    if (fullscreen == IsFullscreen())
        return;
    SetResolutionImmediate(GetWidth(), GetHeight(), fullscreen, 0);
}

void ScreenManager::SetAllowedOrientation(int orientationBit, bool allowed)
{
    // Raised even when the mask ends up the same.
    SetOrientationSettingsChanged(true);
    if (allowed)
        m_AllowedOrientations |= orientationBit;
    else
        m_AllowedOrientations &= ~orientationBit;
}

void ScreenManager::SetAllowCursorLock(bool allow)
{
    m_AllowCursorLock = allow;
    if (!allow)
        SetLockCursor(false);
}

bool GetOrientationSettingsChanged()
{
    return s_OrientationSettingsChanged;
}

void SetOrientationSettingsChanged(bool changed)
{
    s_OrientationSettingsChanged = changed;
}

int ScreenOrientationFromSetting(int defaultScreenOrientation)
{
    constexpr int kOrientations[] = {kPortrait, kPortraitUpsideDown, kLandscapeRight, kLandscapeLeft,
                                     kAutoRotation};
    // The setting is an index, not an enum value: 2 gives kLandscapeRight (4), while 5 or -1 gives
    // unknown.
    if (defaultScreenOrientation < 0 || defaultScreenOrientation >= static_cast<int>(std::size(kOrientations)))
        return kScreenOrientationUnknown;
    return kOrientations[defaultScreenOrientation];
}

ScreenManager& GetScreenManager()
{
    // Dereferences without a check, so callers that may run before start or after shutdown ask
    // IsScreenManager first.
    return *s_ScreenManager;
}

bool IsScreenManager()
{
    return s_ScreenManager != nullptr;
}

void InitScreenManager(std::unique_ptr<ScreenManager> manager)
{
    // An earlier manager is destroyed by the assignment.
    s_ScreenManager = manager ? std::move(manager) : std::make_unique<ScreenManager>();
}

void ReleaseScreenManager()
{
    s_ScreenManager.reset();
}
