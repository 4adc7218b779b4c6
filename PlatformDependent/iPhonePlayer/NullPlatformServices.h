#pragma once
// The platform layer without a player around it: nothing queued, no frame timer.

#include "PlatformDependent/iPhonePlayer/PlatformServices.h"

class NullPlatformServices : public PlatformServices
{
public:
    void DeliverNativeMessages() override {}
    void DeliverGameCenterCallback() override {}
    void TargetFrameRateChanged(int targetFrameRate) override {}
};
