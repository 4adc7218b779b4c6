#include "PlatformDependent/CommonWebPlugin/WebStreamService.h"

#include "PlatformDependent/CommonWebPlugin/NullWebStreamService.h"

ORVEX_DEFINE_SERVICE(WebStreamService, NullWebStreamService)
