/*
 * Defines the texture service slot, with NullTextureService as the fallback.
 */
#include "Runtime/Graphics/TextureService.h"

#include "Runtime/Graphics/NullTextureService.h"

ORVEX_DEFINE_SERVICE(TextureService, NullTextureService)
