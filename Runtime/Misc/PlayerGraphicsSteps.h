#pragma once
// The graphics device's and the screen's steps of the player runtime, kept
// behind this one temporary interface until the player reaches them through
// the device and the screen manager themselves (GetGfxDevice,
// GetScreenManager). Until a device is installed, NullPlayerGraphicsSteps
// answers as the headless player does: no frame to begin or present, a
// screen of size 0, no colour-space support.
//
// Main thread only.

#include "Runtime/Services/ServiceRegistry.h"

class PlayerGraphicsSteps
{
public:
    virtual ~PlayerGraphicsSteps() = default;

    // The graphics device ----------------------------------------------------------
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    // Presents the frame rendered last; ResetFrameStatistics follows each present.
    virtual void PresentFrame() = 0;
    virtual void ResetFrameStatistics() = 0;
    // Waits until the device has finished: the first step of engine cleanup.
    virtual void FinishRendering() = 0;
    // Forgets all cached render state, after each plain level load.
    virtual void InvalidateDeviceState() = 0;
    // The capability flag of the selectable (linear) colour space.
    virtual bool IsColorSpaceSupported() = 0;

    // The screen manager ------------------------------------------------------------
    virtual float GetScreenWidth() = 0;
    virtual float GetScreenHeight() = 0;
    // 0 when unknown: the frame limiter then assumes 60.
    virtual int GetScreenRefreshRate() = 0;
    virtual void SetPointerInsideScreen(bool inside) = 0;
    // A pending resolution request, then a pending full-screen request.
    virtual void ApplyPendingScreenRequests() = 0;
    virtual void ReleaseCursor() = 0;
    // Sets the current resolution again (same size, full-screen state and
    // refresh rate), rebuilding the display surface.
    virtual void ReapplyScreenResolution() = 0;
};
ORVEX_DECLARE_SERVICE(PlayerGraphicsSteps)
