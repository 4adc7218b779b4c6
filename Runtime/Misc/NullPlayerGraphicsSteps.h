/*
 * Lets code that drives the player's graphics run unchanged without a device: steps do nothing and
 * queries answer false or 0.
 */
#pragma once
// The headless player's graphics: no device and a screen of size 0.

#include "Runtime/Misc/PlayerGraphicsSteps.h"

class NullPlayerGraphicsSteps : public PlayerGraphicsSteps
{
public:
    void BeginFrame() override {}
    void EndFrame() override {}
    void PresentFrame() override {}
    void ResetFrameStatistics() override {}
    void FinishRendering() override {}
    void InvalidateDeviceState() override {}
    bool IsColorSpaceSupported() override { return false; }
    // Width and height are both 0, so a caller computing an aspect ratio must test for that before
    // dividing.
    float GetScreenWidth() override { return 0.0f; }
    float GetScreenHeight() override { return 0.0f; }
    int GetScreenRefreshRate() override { return 0; }
    void SetPointerInsideScreen(bool inside) override {}
    void ApplyPendingScreenRequests() override {}
    void ReleaseCursor() override {}
    void ReapplyScreenResolution() override {}
};
