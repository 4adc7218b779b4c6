#pragma once
// The software decoder of PVRTC (version 1) at 2 and 4 bits per pixel, for
// devices without the PVRTC extension and for reading pixels out of
// compressed textures.

#include <cstddef>
#include <cstdint>

// Bytes the decoder reads for an image of that size: whole blocks of a grid
// at least 2 x 2 blocks large. 0 for sides of 0 or less.
size_t GetPVRTCDataSize(int width, int height, bool twoBitsPerPixel);

// Writes width x height RGBA pixels, rows in data order, no padding. False,
// with nothing written, when dataSize is below GetPVRTCDataSize. Sides are
// meant to be powers of two; other sizes decode into meaningless pixels.
bool DecompressPVRTC(const uint8_t* data, size_t dataSize, int width, int height, bool twoBitsPerPixel,
                     uint8_t* destination);
