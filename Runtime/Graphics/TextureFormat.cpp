/*
 * Works out how many bytes an image, a level or a whole mip chain takes, and where a level starts.
 * Sizes are summed in 64 bits and cut to INT_MAX on return, so a huge size does not turn negative.
 * Offsets and chain sizes share one per-level sum and therefore agree with each other.
 */
#include "Runtime/Graphics/TextureFormat.h"

#include <algorithm>
#include <climits>

namespace
{
// Indexed by format number, so the order matters. Compressed formats hold 0 because their size is
// counted in blocks.
constexpr int kBytesPerPixel[kTexFormatLast + 1] = {
    0,  // 0
    1,  // Alpha8
    2,  // ARGB16
    3,  // RGB24
    4,  // RGBA32
    4,  // ARGB32
    16, // ARGB128F
    2,  // RGB16
    3,  // RGB24Alt
    2,  // Single16
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 10 to 20
    0, 0, 0, 0, 0, 0, 0, 0, 0,       // 21 to 29
    0, 0, 0, 0, 0, 0, 0,             // 30 to 36
    4,                               // BGRA32
    0, 0, 0,                         // 38 to 40
};

// Formats 13 to 20.
constexpr AlignedBlockLayout kAlignedBlockFormats[8] = {
    {8, 8, 4}, {8, 4, 8}, {8, 4, 8}, {4, 4, 16}, {4, 4, 16}, {4, 4, 16}, {4, 4, 32}, {8, 8, 4},
};

int64_t RoundUp(int64_t value, int64_t multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

int Saturate(int64_t value)
{
    return static_cast<int>(std::min<int64_t>(value, INT_MAX));
}

// Sides above this can only come from a corrupt file; keeps the products
// below in range of 64 bits.
constexpr int64_t kMaxSide = 1 << 24;

int64_t ImageSize64(int64_t w, int64_t h, int format, int64_t d)
{
    if (w <= 0 || h <= 0 || d <= 0)
        return 0;
    w = std::min(w, kMaxSide);
    h = std::min(h, kMaxSide);
    d = std::min(d, kMaxSide);
    // Partial blocks count as whole ones: 5 x 5 pixels take 2 x 2 blocks, which is 32 bytes at 8
    // bytes a block.
    const int64_t blocks = ((w + 3) / 4) * ((h + 3) / 4);
    switch (format)
    {
    case kTexFormatDXT1:
    case kTexFormatATCRGB:
    // ETC1 is stored in whole 4 x 4 blocks like DXT1: uploads and padded
    // copies read every block of a size that is not a multiple of 4.
    case kTexFormatETC1RGB:
        return d * blocks * 8;
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case kTexFormatATCRGBA:
        return d * blocks * 16;
    case kTexFormatPVRTC4RGB:
    case kTexFormatPVRTC4RGBA:
        // Small levels are counted as at least 8 x 8, so a 4 x 4 level still takes 32 bytes.
        return (std::max<int64_t>(w, 8) * 4 * std::max<int64_t>(h, 8) + 7) / 8;
    case kTexFormatPVRTC2RGB:
    case kTexFormatPVRTC2RGBA:
        return (std::max<int64_t>(w, 16) * 2 * std::max<int64_t>(h, 8) + 7) / 8;
    case 38:
    case 39:
    case 40:
        return 0;
    default:
        break;
    }
    if (format >= kTexFormatFirstAlignedBlock && format <= kTexFormatLastAlignedBlock)
    {
        const AlignedBlockLayout& block = kAlignedBlockFormats[format - kTexFormatFirstAlignedBlock];
        // Format 13 aligns to 8 x 8 at 4 bits, so 10 x 10 becomes 16 x 16 and takes 128 bytes.
        return d * RoundUp(w, block.widthAlign) * RoundUp(h, block.heightAlign) * block.bitsPerPixel / 8;
    }
    // Uncompressed: the depth is not applied.
    return w * GetBytesPerPixel(format) * h;
}

// Answers 0 for 0 and negative values, so a mip count is at least 1. 100 gives 6.
int FloorLog2(int value)
{
    int bit = 0;
    while (value > 1)
    {
        value >>= 1;
        ++bit;
    }
    return bit;
}
} // namespace

AlignedBlockLayout GetAlignedBlockLayout(int format)
{
    // The format is not checked here; it must be one of 13 to 20.
    return kAlignedBlockFormats[format - kTexFormatFirstAlignedBlock];
}

bool IsValidTextureFormat(int format)
{
    return (format >= 1 && format <= 20) || (format >= 30 && format <= kTexFormatLast);
}

bool IsCompressedTextureFormat(int format)
{
    return (format >= kTexFormatDXT1 && format <= kTexFormatLastAlignedBlock) ||
           (format >= kTexFormatPVRTC2RGB && format <= kTexFormatATCRGBA) || (format >= 38 && format <= 40);
}

int GetBytesPerPixel(int format)
{
    return format >= 0 && format <= kTexFormatLast ? kBytesPerPixel[format] : 0;
}

int GetRowBytesFromWidthAndFormat(int width, int format)
{
    return Saturate(static_cast<int64_t>(width) * GetBytesPerPixel(format));
}

int CalculateImageSize(int width, int height, int format, int depth)
{
    return Saturate(ImageSize64(width, height, format, depth));
}

int CalculateMipMapCount(int width, int height, int depth)
{
    return std::max({FloorLog2(width), FloorLog2(height), FloorLog2(depth)}) + 1;
}

int CountLevelsOverSize(int width, int height, int mipCount, int maxSize)
{
    int levels = 0;
    // The bound of 32 keeps the shift defined for an int. A result equal to mipCount means that no
    // level fits.
    while (levels < mipCount && levels < 32 &&
           (std::max(width >> levels, 1) > maxSize || std::max(height >> levels, 1) > maxSize))
        ++levels;
    return levels;
}

int CalculateMipMapOffset(int width, int height, int format, int level)
{
    // Without this an empty image would be counted as 1 pixel wide or high by the max below.
    if (width <= 0 || height <= 0)
        return 0;
    int64_t offset = 0;
    for (int i = 0; i < level && i < 32; ++i)
        offset += ImageSize64(std::max(width >> i, 1), std::max(height >> i, 1), format, 1);
    return Saturate(offset);
}

int CalculateMipMapsSize(int width, int height, int format)
{
    // The offset just past the last level is the chain's size: 4 x 4 RGBA32 gives 64 + 16 + 4 =
    // 84.
    return CalculateMipMapOffset(width, height, format, CalculateMipMapCount(width, height, 1));
}
