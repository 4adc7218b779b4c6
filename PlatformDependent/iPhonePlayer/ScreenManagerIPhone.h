#pragma once
// The phone's screen manager: the screen size in pixels follows the
// orientation shown (landscape puts the longer side in the width), every
// resolution change is written to the preferences, the sleep timeout is
// the platform's idle timer and the DPI comes from the screen scale and the
// kind of device.
//
// Two orientations live here: the requested one (RequestOrientation, from
// the player settings and scripts; 5 asks for autorotation) and the one
// shown (SetScreenOrientation, told by the shell when the view turns;
// GetScreenOrientation answers it). Main thread only.

#include "Runtime/Graphics/ScreenManager.h"

class ScreenManagerIPhone : public ScreenManager
{
public:
    // Portrait sides of the orientation shown; 1 or 2 keep the smaller
    // width, 3 or 4 the larger; any other orientation stores nothing.
    // Writes "Screenmanager Resolution Width", "Screenmanager Resolution
    // Height" and "Screenmanager Is Fullscreen mode". Always true.
    bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate) override;
    Resolution GetCurrentResolution() const override;
    // 15 while the idle timer runs, -1 while it is off.
    int GetSleepTimeout() const override;
    // -1 switches the idle timer off; any other value on.
    void SetSleepTimeout(int timeout) override;
    float GetDPI() const override;
    bool IsFullscreen() const override { return true; }
    void RequestOrientation(int orientation) override { m_RequestedOrientation = orientation; }

    int GetRequestedOrientation() const { return m_RequestedOrientation; }
    // The orientation now shown: nothing for the same one or one above 5;
    // else stored, and the resolution re-applied full-screen at 60 Hz so the
    // sides swap when they must.
    void SetScreenOrientation(int orientation);

private:
    int m_RequestedOrientation = 0;
};

// The shell's screen manager, or null when the shell did not install one.
ScreenManagerIPhone* GetScreenManagerIPhone();
