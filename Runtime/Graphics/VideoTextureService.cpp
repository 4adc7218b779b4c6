/*
 * Defines the video texture service, with NullVideoTextureService as its fallback.
 */
#include "Runtime/Graphics/VideoTextureService.h"

#include "Runtime/Graphics/NullVideoTextureService.h"

ORVEX_DEFINE_SERVICE(VideoTextureService, NullVideoTextureService)
