#include "PlatformDependent/iPhonePlayer/PlatformServices.h"

#include "PlatformDependent/iPhonePlayer/NullPlatformServices.h"

ORVEX_DEFINE_SERVICE(PlatformServices, NullPlatformServices)
