#pragma once
// The engine's pixel-format blitter: converts bitmaps between pixel formats
// described by channel masks, and stretches them with nearest or bilinear
// sampling in 16.16 fixed point. Integer arithmetic only.
//
// Channels move between their masks, scaled to the destination's bit
// widths. A destination channel the source lacks is set full: alpha becomes
// opaque, and the colour of an alpha-only source reads as white. Float
// formats are refused with an error and nothing is written.
//
// Byte-aligned layouts (one byte per channel, as in RGB24, RGBA32, ARGB32,
// BGRA32 and Alpha8) convert with loops made for each pair of layouts; the
// other layouts go through the masks pixel by pixel.

#include <cstdint>

struct BlitterPixelFormat
{
    int bitsPerPixel = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;
    bool isFloat = false;

    bool operator==(const BlitterPixelFormat&) const = default;
};

struct BlitterBitmap
{
    int width = 0;
    int height = 0;
    // Bytes from one row to the next.
    int rowBytes = 0;
    BlitterPixelFormat format;
    uint8_t* pixels = nullptr;
};

enum BlitterMode
{
    // The overlapping lower-left rectangle, unscaled.
    kBlitterCopy = 0,
    // Sizes that differ are stretched to the destination.
    kBlitterNearest = 1,
    kBlitterBilinear = 2,
};

// Nothing happens when either bitmap has no pixels, no layout, or no size.
void BlitBitmap(const BlitterBitmap& destination, const BlitterBitmap& source, BlitterMode mode);
