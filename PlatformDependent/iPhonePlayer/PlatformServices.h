#pragma once
// What the player loop asks of the platform layer and the shell: the
// messages native code queued for scripts, the Game Center layer's queued
// callback, and the frame timer's interval. The player installs its services
// at engine start; until then NullPlatformServices answers, and nothing is
// delivered.
//
// Main thread only.

#include "Runtime/Services/ServiceRegistry.h"

class PlatformServices
{
public:
    virtual ~PlatformServices() = default;

    // Once per frame: every message queued by native code reaches its scripts.
    virtual void DeliverNativeMessages() = 0;
    // Once per frame: at most one queued Game Center callback reaches scripts.
    virtual void DeliverGameCenterCallback() = 0;
    // The target frame rate changed (-1: none); a display link takes its
    // frame interval from it.
    virtual void TargetFrameRateChanged(int targetFrameRate) = 0;
};
ORVEX_DECLARE_SERVICE(PlatformServices)
