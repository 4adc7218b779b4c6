#include "Runtime/Graphics/TextureDecompression.h"

bool DecompressNativeTextureFormat(TextureFormat format, int width, int height, const uint8_t* source,
                                   int destinationWidth, int destinationHeight, uint8_t* destination)
{
    // The PVRTC decoder comes with the OpenGL ES 1.1 device, which needs it
    // for drivers without the PVRTC extension; until then no format decodes.
    return false;
}
