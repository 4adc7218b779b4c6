/*
 * Picks the PVRTC decoder's mode from the format: true for the two PVRTC2 formats, false for the
 * two PVRTC4 ones. Any other format answers false before destination is touched.
 */
#include "Runtime/Graphics/TextureDecompression.h"

#include "Runtime/Graphics/PVRTCDecompression.h"

bool DecompressNativeTextureFormat(TextureFormat format, int width, int height, const uint8_t* source,
                                   size_t sourceSize, int destinationWidth, int destinationHeight,
                                   uint8_t* destination)
{
    switch (format)
    {
    case kTexFormatPVRTC2RGB:
    case kTexFormatPVRTC2RGBA:
        return DecompressPVRTC(source, sourceSize, width, height, true, destination);
    case kTexFormatPVRTC4RGB:
    case kTexFormatPVRTC4RGBA:
        return DecompressPVRTC(source, sourceSize, width, height, false, destination);
    default:
        return false;
    }
}

bool DecompressNativeTextureFormatWithMipLevel(TextureFormat format, int width, int height, int mipLevel,
                                               const uint8_t* source, size_t sourceSize, int destinationWidth,
                                               int destinationHeight, uint8_t* destination)
{
    // The level number does not move source or shrink the size, so the caller passes the level's
    // own width, height and first byte.
    return DecompressNativeTextureFormat(format, width, height, source, sourceSize, destinationWidth,
                                         destinationHeight, destination);
}
