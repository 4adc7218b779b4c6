#pragma once
// The one object that knows the size and orientation of the screen the
// engine draws to, the orientations autorotation may use, and the cursor
// and sleep switches. A base of platform hooks with default answers: the
// shell derives its own manager and overrides the hooks that touch the
// device (the phone shell maps its screen-orientation setter onto
// RequestOrientation and its autorotation permission onto
// SetAllowedOrientation).
//
// Resolution and full-screen requests made during a frame are latched and
// applied once at the end of the frame, after the present
// (ApplyRequestedResolution): several requests leave only the last, and the
// full-screen switch follows the resolution change. Main thread only.

#include <memory>
#include <vector>

enum ScreenOrientation
{
    kScreenOrientationUnknown = 0,
    kPortrait = 1,
    kPortraitUpsideDown = 2,
    kLandscapeLeft = 3,
    kLandscapeRight = 4,
    kAutoRotation = 5,
};

// Bits of the allowed orientations.
enum AllowedOrientationBits
{
    kAllowPortrait = 1,
    kAllowPortraitUpsideDown = 2,
    kAllowLandscapeLeft = 4,
    kAllowLandscapeRight = 8,
};

struct Resolution
{
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    int reserved = 0;
};

class ScreenManager
{
public:
    ScreenManager() = default;
    virtual ~ScreenManager() = default;

    // Applies the latched resolution request, then the full-screen switch.
    virtual void ApplyRequestedResolution();
    // Changes the screen now; the base cannot and answers false.
    virtual bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate) { return false; }
    virtual std::vector<Resolution> GetResolutions() const { return {}; }
    virtual Resolution GetCurrentResolution() const;
    virtual bool GetShowCursor() const { return true; }
    virtual void SetShowCursor(bool show) {}
    virtual bool GetLockCursor() const { return false; }
    virtual void SetLockCursor(bool lock) {}
    // Seconds before the device dims; -1 never.
    virtual int GetSleepTimeout() const { return -1; }
    virtual void SetSleepTimeout(int timeout) {}
    virtual bool GetCursorInsideWindow() const { return m_CursorInside; }
    // Stores it, then re-applies the cursor's visibility.
    virtual void SetCursorInsideWindow(bool inside);
    virtual int GetWidth() const { return m_Width; }
    virtual int GetHeight() const { return m_Height; }
    virtual float GetDPI() const { return 0.0f; }
    virtual bool IsFullscreen() const { return m_Fullscreen; }
    virtual int GetScreenOrientation() const { return m_ScreenOrientation; }
    // Stores the orientation the game asks for (0 to 5).
    virtual void RequestOrientation(int orientation) { m_ScreenOrientation = orientation; }
    virtual void SetCurrentResolutionFields(int width, int height);

    // Latched until ApplyRequestedResolution.
    void RequestResolution(int width, int height, bool fullscreen, int refreshRate);
    void RequestSetFullscreen(bool fullscreen);
    // Nothing when the state is already the value; else the current size at
    // the new state.
    void SetIsFullscreenImmediate(bool fullscreen);

    // Raises the shell's orientation-settings-changed flag, then sets or
    // clears the bit.
    void SetAllowedOrientation(int orientationBit, bool allowed);
    int GetAllowedOrientations() const { return m_AllowedOrientations; }
    bool IsOrientationAllowed(int orientationBit) const { return (m_AllowedOrientations & orientationBit) != 0; }

    // False locks the cursor out: pause and quit call it so.
    void SetAllowCursorLock(bool allow);
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }

protected:
    int m_ResolutionWidthRequest = -1;
    int m_ResolutionHeightRequest = -1;
    // -1 none, 0 off, anything else on.
    int m_FullscreenStateRequest = -1;
    int m_RefreshRateRequest = -1;
    bool m_FullscreenRequest = false;
    bool m_AllowCursorLock = true;
    bool m_CursorInside = false;
    bool m_Fullscreen = false;
    int m_Width = 0;
    int m_Height = 0;
    int m_AllowedOrientations = 0;
    int m_ScreenOrientation = kPortrait;
};

// The shell's flag that the allowed orientations changed: the shell reads
// them again when it is set, and clears it.
bool GetOrientationSettingsChanged();
void SetOrientationSettingsChanged(bool changed);

// The screen-orientation setting of the player settings (0 portrait,
// 1 portrait upside down, 2 landscape right, 3 landscape left, 4 automatic
// rotation) as a ScreenOrientation; anything else is unknown.
int ScreenOrientationFromSetting(int defaultScreenOrientation);

ScreenManager& GetScreenManager();
bool IsScreenManager();
// Engine start: the platform's manager (the base when none is given).
void InitScreenManager(std::unique_ptr<ScreenManager> manager = nullptr);
// Engine shutdown.
void ReleaseScreenManager();
