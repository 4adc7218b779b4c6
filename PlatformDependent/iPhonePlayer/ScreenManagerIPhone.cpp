#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"

#include <algorithm>

#include "Platform/Device.h"
#include "Platform/DeviceConfiguration.h"
#include "Platform/SharedApplication.h"
#include "PlatformDependent/iPhonePlayer/iPhonePreferences.h"
#include "Runtime/Camera/RenderingService.h"

namespace
{
constexpr int kRefreshRate = 60;
constexpr int kIdleSleepTimeout = 15;
}

bool ScreenManagerIPhone::SetResolutionImmediate(int width, int height, bool, int)
{
    const int orientation = GetScreenOrientation();
    if (orientation == kPortrait || orientation == kPortraitUpsideDown)
        SetCurrentResolutionFields(std::min(width, height), std::max(width, height));
    else if (orientation == kLandscapeLeft || orientation == kLandscapeRight)
        SetCurrentResolutionFields(std::max(width, height), std::min(width, height));
    GetService<RenderingService>().SetWindowSize(GetWidth(), GetHeight());
    // The preferences keep what the screen is now.
    PlayerPrefs::SetInt("Screenmanager Resolution Width", GetWidth());
    PlayerPrefs::SetInt("Screenmanager Resolution Height", GetHeight());
    PlayerPrefs::SetInt("Screenmanager Is Fullscreen mode", IsFullscreen() ? 1 : 0);
    return true;
}

Resolution ScreenManagerIPhone::GetCurrentResolution() const
{
    Resolution resolution;
    resolution.width = GetWidth();
    resolution.height = GetHeight();
    resolution.refreshRate = kRefreshRate;
    return resolution;
}

int ScreenManagerIPhone::GetSleepTimeout() const
{
    return Platform::IsIdleTimerDisabled() ? -1 : kIdleSleepTimeout;
}

void ScreenManagerIPhone::SetSleepTimeout(int timeout)
{
    Platform::SetIdleTimerDisabled(timeout == -1);
}

float ScreenManagerIPhone::GetDPI() const
{
    const bool pad = Platform::GetMachineName().substr(0, 10).rfind("iPad", 0) == 0;
    return (pad ? 130.0f : 160.0f) * Platform::GetDeviceConfiguration().scale;
}

void ScreenManagerIPhone::SetScreenOrientation(int orientation)
{
    if (orientation == GetScreenOrientation() || orientation > kAutoRotation)
        return;
    m_ScreenOrientation = orientation;
    SetResolutionImmediate(GetWidth(), GetHeight(), true, kRefreshRate);
}

ScreenManagerIPhone* GetScreenManagerIPhone()
{
    return IsScreenManager() ? dynamic_cast<ScreenManagerIPhone*>(&GetScreenManager()) : nullptr;
}
