#pragma once
// The engine's software decoder for compressed textures. Only PVRTC
// (formats 30 to 33) is decodable in this system; every other compressed
// family answers false and its callers treat that as failure.

#include <cstddef>
#include <cstdint>

#include "Runtime/Graphics/TextureFormat.h"

// Decodes the whole width x height image into RGBA bytes, rows in the order
// of the compressed data, no padding; destination holds width x height x 4
// bytes. sourceSize is the number of bytes the level has: a level shorter
// than its size needs is refused. False, with nothing written, for a format
// it cannot decode or data that is too short. The destination size is not
// read.
bool DecompressNativeTextureFormat(TextureFormat format, int width, int height, const uint8_t* source,
                                   size_t sourceSize, int destinationWidth, int destinationHeight,
                                   uint8_t* destination);
// The same; the mip level is not read.
bool DecompressNativeTextureFormatWithMipLevel(TextureFormat format, int width, int height, int mipLevel,
                                               const uint8_t* source, size_t sourceSize, int destinationWidth,
                                               int destinationHeight, uint8_t* destination);
