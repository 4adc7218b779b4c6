/*
 * Keeps the one capability record and resets it by assigning a fresh object over it, so references
 * handed out earlier stay valid.
 */
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
GraphicsCaps s_GraphicsCaps;
}

GraphicsCaps::GraphicsCaps()
{
    // Uncompressed formats and DXT until the device says otherwise.
    for (int format = 0; format < kTextureFormatCapsCount; ++format)
        supportsTextureFormat[format] = format <= 12;
    // The flag array has no default in the struct, so every entry is written here.
    for (int format = 0; format < kRTFormatCount; ++format)
        supportsRenderTextureFormat[format] = format == kRTFormatARGB1555 || format == kRTFormatARGB2101010;
}

GraphicsCaps& GetGraphicsCaps()
{
    return s_GraphicsCaps;
}

void ResetGraphicsCaps()
{
    s_GraphicsCaps = GraphicsCaps();
}
