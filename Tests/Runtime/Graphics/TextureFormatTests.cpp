/*
 * Checks the arithmetic that tells how many bytes a texture takes, from one row to a whole mip
 * chain. The functions are called with plain numbers, without a device or a texture object. Sizes
 * of single images come first and the mip chains, which add such sizes up, come after. Bad input
 * has fixed results too: zero or negative sizes give 0, and sizes too large for an int give
 * INT_MAX.
 */
#include <gtest/gtest.h>

#include <climits>

#include "Runtime/Graphics/TextureFormat.h"

TEST(TextureFormatTest, FormatRanges)
{
    // The loop goes past both ends and through the gap from 21 to 29. Format 37 is the valid one
    // in the upper range that is not compressed.
    for (int format = -1; format <= 42; ++format)
    {
        SCOPED_TRACE(format);
        EXPECT_EQ(IsValidTextureFormat(format), (format >= 1 && format <= 20) || (format >= 30 && format <= 40));
        EXPECT_EQ(IsCompressedTextureFormat(format),
                  (format >= 10 && format <= 20) || (format >= 30 && format <= 36) || (format >= 38 && format <= 40));
    }
    // Indexed by format number, so the first entry only fills place 0.
    const int bytes[] = {0, 1, 2, 3, 4, 4, 16, 2, 3, 2};
    for (int format = 1; format <= 9; ++format)
        EXPECT_EQ(GetBytesPerPixel(format), bytes[format]) << format;
    EXPECT_EQ(GetBytesPerPixel(kTexFormatBGRA32), 4);
    EXPECT_EQ(GetRowBytesFromWidthAndFormat(10, kTexFormatRGB24), 30);
    // A hostile width saturates instead of wrapping into a small row.
    EXPECT_EQ(GetRowBytesFromWidthAndFormat(INT_MAX / 2, kTexFormatARGB128F), INT_MAX);
}

// Block formats round up to whole blocks: 5 x 5 in DXT1 takes 2 x 2 blocks of 8 bytes, so 32.
// PVRTC has a smallest size, and even 1 x 1 takes 32 bytes.
TEST(TextureFormatTest, ImageSizes)
{
    const struct
    {
        int width, height, format, depth, bytes;
    } cases[] = {
        {1, 1, kTexFormatPVRTC4RGBA, 1, 32},
        {1, 1, kTexFormatPVRTC2RGB, 1, 32},
        {16, 16, kTexFormatPVRTC4RGB, 1, 128},
        {32, 8, kTexFormatPVRTC2RGBA, 1, 64},
        {5, 5, kTexFormatDXT1, 1, 32},
        {5, 5, kTexFormatDXT5, 1, 64},
        {5, 5, kTexFormatDXT1, 3, 96},
        // ETC1 counts whole 4 x 4 blocks like DXT1.
        {5, 5, kTexFormatETC1RGB, 1, 32},
        {4, 4, kTexFormatETC1RGB, 1, 8},
        {1, 1, kTexFormatETC1RGB, 1, 8},
        {5, 5, kTexFormatATCRGBA, 1, 64},
        {9, 3, 13, 1, 16 * 8 * 4 / 8},
        {9, 3, 14, 2, 2 * 16 * 4 * 8 / 8},
        {5, 5, 19, 1, 8 * 8 * 32 / 8},
        {64, 64, 39, 1, 0},
        {10, 10, kTexFormatRGB24, 1, 300},
        {10, 10, kTexFormatRGBA32, 4, 400},
        {0, 10, kTexFormatRGBA32, 1, 0},
        {-3, 10, kTexFormatDXT1, 1, 0},
        // A hostile size saturates instead of wrapping.
        {100000, 100000, kTexFormatARGB128F, 1, INT_MAX},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " format " << c.format);
        EXPECT_EQ(CalculateImageSize(c.width, c.height, c.format, c.depth), c.bytes);
    }
}

TEST(TextureFormatTest, MipChains)
{
    // The longest side decides: 100 halves to 1 in seven levels.
    EXPECT_EQ(CalculateMipMapCount(100, 60, 1), 7);
    EXPECT_EQ(CalculateMipMapCount(1, 1, 1), 1);
    EXPECT_EQ(CalculateMipMapCount(256, 1, 1), 9);
    // Depth counts as a side too, so 32 slices give six levels.
    EXPECT_EQ(CalculateMipMapCount(4, 4, 32), 6);
    EXPECT_EQ(CalculateMipMapCount(0, 0, 1), 1);

    // 4 x 2 RGBA32: levels of 32, 8 and 4 bytes.
    EXPECT_EQ(CalculateMipMapOffset(4, 2, kTexFormatRGBA32, 0), 0);
    EXPECT_EQ(CalculateMipMapOffset(4, 2, kTexFormatRGBA32, 1), 32);
    // A level starts where the ones before it end: 32 + 8 = 40.
    EXPECT_EQ(CalculateMipMapOffset(4, 2, kTexFormatRGBA32, 2), 40);
    EXPECT_EQ(CalculateMipMapsSize(4, 2, kTexFormatRGBA32), 44);
    // An empty image has offset 0 at any level asked for here.
    EXPECT_EQ(CalculateMipMapOffset(0, 8, kTexFormatRGBA32, 3), 0);
    // DXT1 levels below 4 x 4 still take one block each.
    EXPECT_EQ(CalculateMipMapsSize(8, 8, kTexFormatDXT1), 32 + 8 + 8 + 8);
    // 100 x 60 RGB24: 7 levels.
    int expected = 0;
    // The shorter side reaches 0 first, at level 6 where 60 >> 6 is 0, and is held at 1.
    for (int level = 0; level < 7; ++level)
        expected += std::max(100 >> level, 1) * std::max(60 >> level, 1) * 3;
    EXPECT_EQ(CalculateMipMapsSize(100, 60, kTexFormatRGB24), expected);
}
