/*
 * Defines the service's registry entry, with NullRenderingService as the default implementation.
 */
#include "Runtime/Camera/RenderingService.h"

#include "Runtime/Camera/NullRenderingService.h"

ORVEX_DEFINE_SERVICE(RenderingService, NullRenderingService)
