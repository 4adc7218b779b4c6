/*
 * Checks how rectangles of pixels are read from and written to a raw image level as float colours.
 * Successful calls are compared byte by byte or component by component. Failing calls must leave
 * their buffers as they were, and a LogCapture made just before a call shows what it logged. Bad
 * arguments are expected to log exactly one error, while a DXT level that cannot be decoded is
 * expected to fail with no message at all.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../../Support/LogCapture.h"
#include "Runtime/Graphics/Image.h"

namespace
{
constexpr const char* kReadUnsupported =
    "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT";
constexpr const char* kWriteUnsupported = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";

// The count is tested first, so Entries()[0] exists by the time type and text are read. The text
// must match exactly, and each failure result says which of the three conditions broke.
testing::AssertionResult LoggedOneError(const LogCapture& log, const std::string& message)
{
    if (log.Entries().size() != 1)
        return testing::AssertionFailure() << log.Entries().size() << " messages logged";
    if (log.Entries()[0].type != kLogTypeError)
        return testing::AssertionFailure() << "not an error";
    if (log.Entries()[0].message != message)
        return testing::AssertionFailure() << "logged \"" << log.Entries()[0].message << "\"";
    return testing::AssertionSuccess();
}
} // namespace

TEST(PixelBlockTest, ReadsEveryByteFormatAsFloatColours)
{
    // The bytes are 0.2, 0.4, 0.6 and 0.8 of 255, so each channel has its own value and a swapped
    // channel order shows up. Formats without a channel give 1 for it: RGB24 ignores the fourth
    // byte and has alpha 1, Alpha8 uses only the first byte and has white colour.
    const uint8_t pixel[4] = {51, 102, 153, 204};
    const struct
    {
        TextureFormat format;
        ColorRGBAf color;
    } cases[] = {
        {kTexFormatRGBA32, ColorRGBAf(0.2f, 0.4f, 0.6f, 0.8f)},
        {kTexFormatARGB32, ColorRGBAf(0.4f, 0.6f, 0.8f, 0.2f)},
        {kTexFormatBGRA32, ColorRGBAf(0.6f, 0.4f, 0.2f, 0.8f)},
        {kTexFormatRGB24, ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f)},
        {kTexFormatAlpha8, ColorRGBAf(1.0f, 1.0f, 1.0f, 0.2f)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.format);
        ColorRGBAf color;
        ASSERT_TRUE(GetImagePixelBlock(pixel, 1, 1, c.format, 0, 0, 1, 1, &color));
        EXPECT_FLOAT_EQ(color.r, c.color.r);
        EXPECT_FLOAT_EQ(color.g, c.color.g);
        EXPECT_FLOAT_EQ(color.b, c.color.b);
        EXPECT_FLOAT_EQ(color.a, c.color.a);
    }
}

TEST(PixelBlockTest, WritesClampedColoursRowByRowAndReadsThemBack)
{
    // Four columns, three rows and 4 bytes per pixel, so the pixel at (x, y) starts at byte (y * 4
    // + x) * 4.
    std::vector<uint8_t> level(4 * 3 * 4, 0);
    // The 2 and the -1 lie outside 0 to 1 on purpose, to show clamping at both ends.
    const ColorRGBAf colors[4] = {ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 2, 0, 0.5f), ColorRGBAf(-1, 0, 1, 0),
                                  ColorRGBAf(0.5f, 0.5f, 0.5f, 1)};
    LogCapture log;
    // The 2 x 2 rectangle starts at column 1, row 1, and takes the colours row by row: colors[2]
    // lands at column 1 of row 2.
    SetImagePixelBlock(level.data(), 4, 3, kTexFormatARGB32, 1, 1, 2, 2, 4, colors);
    EXPECT_TRUE(log.Entries().empty());
    // Row 1, column 1: A, R, G, B.
    EXPECT_EQ(level[(1 * 4 + 1) * 4 + 0], 255);
    EXPECT_EQ(level[(1 * 4 + 1) * 4 + 1], 255);
    // Row 1, column 2: green clamped to 1, alpha 0.5 rounded.
    EXPECT_EQ(level[(1 * 4 + 2) * 4 + 2], 255);
    // 0.5 * 255 is 127.5, stored as 128; cutting off the fraction would give 127.
    EXPECT_EQ(level[(1 * 4 + 2) * 4 + 0], 128);
    // Row 2, column 1: red clamped to 0.
    EXPECT_EQ(level[(2 * 4 + 1) * 4 + 1], 0);
    EXPECT_EQ(level[(2 * 4 + 1) * 4 + 3], 255);

    ColorRGBAf back[4];
    ASSERT_TRUE(GetImagePixelBlock(level.data(), 4, 3, kTexFormatARGB32, 1, 1, 2, 2, back));
    // The values read back are the stored bytes, not the inputs: the green of 2 returns as 1, the
    // red of -1 as 0, and 0.5 as 128 / 255.
    EXPECT_EQ(back[0], ColorRGBAf(1, 0, 0, 1));
    EXPECT_EQ(back[1].g, 1.0f);
    EXPECT_EQ(back[2], ColorRGBAf(0, 0, 1, 0));
    EXPECT_FLOAT_EQ(back[3].r, 128 / 255.0f);
    // Outside the rectangle nothing changed.
    EXPECT_EQ(level[0], 0);
}

TEST(PixelBlockTest, FailuresLogTheirMessageAndChangeNothing)
{
    std::vector<uint8_t> level(8 * 8 * 4, 0x5A);
    const std::vector<uint8_t> before = level;
    ColorRGBAf colors[64];
    // Where several things are wrong, the expected text shows which message wins: at (-1, -2) it
    // is the one about y. In the row with two values of 0x7FFFFFF0 the sum is 4294967264, which as
    // a 32-bit int would wrap to -32 and pass a plain comparison with 8.
    const struct
    {
        TextureFormat format;
        int x, y, width, height;
        const char* message;
    } reads[] = {
        {kTexFormatRGBA32, 0, 0, 0, 2, "Width and height must be positive"},
        {kTexFormatRGBA32, 0, 0, 2, -1, "Width and height must be positive"},
        // Each failing test replaces the message of the one before.
        {kTexFormatRGBA32, -1, -2, 2, 2, "Texture rectangle is out of bounds (-2 < 0)"},
        {kTexFormatRGBA32, -1, 0, 2, 2, "Texture rectangle is out of bounds (-1 < 0)"},
        {kTexFormatRGBA32, 7, 0, 2, 2, "Texture rectangle is out of bounds (7 + 2 > 8)"},
        {kTexFormatRGBA32, 7, 7, 2, 2, "Texture rectangle is out of bounds (7 + 2 > 8)"},
        {kTexFormatRGBA32, 0, 5, 1, 4, "Texture rectangle is out of bounds (5 + 4 > 8)"},
        {kTexFormatRGBA32, 0x7FFFFFF0, 0, 0x7FFFFFF0, 1,
         "Texture rectangle is out of bounds (2147483632 + 2147483632 > 8)"},
        {kTexFormatRGB16, 0, 0, 1, 1, kReadUnsupported},
        {kTexFormatARGB128F, 0, 0, 1, 1, kReadUnsupported},
    };
    for (const auto& c : reads)
    {
        SCOPED_TRACE(c.message);
        // A new capture for each case keeps the count of one from including messages of earlier
        // cases.
        LogCapture log;
        EXPECT_FALSE(GetImagePixelBlock(level.data(), 8, 8, c.format, c.x, c.y, c.width, c.height, colors));
        EXPECT_TRUE(LoggedOneError(log, c.message));
    }

    // Writing accepts fewer formats than reading: BGRA32 is readable but refused here. 0x10000 *
    // 0x10000 is 2^32, which wraps to 0 in 32 bits, so a narrow product would let the count of 64
    // pass.
    const struct
    {
        TextureFormat format;
        int x, y, width, height, count;
        const char* message;
    } writes[] = {
        {kTexFormatDXT1, 0, 0, 1, 1, 1, kWriteUnsupported},
        {kTexFormatRGBA32, 0, 0, 0, 1, 1, "Width and height must be positive"},
        {kTexFormatRGBA32, 0, 0, 2, 2, 3, "Array size must be at least width*height"},
        {kTexFormatRGBA32, 0, 0, 0x10000, 0x10000, 64, "Array size must be at least width*height"},
        {kTexFormatRGBA32, 7, 0, 2, 1, 2, "Texture rectangle is out of bounds"},
        {kTexFormatBGRA32, 0, 0, 1, 1, 1, kWriteUnsupported},
        {kTexFormatRGB16, 0, 0, 1, 1, 1, kWriteUnsupported},
    };
    for (const auto& c : writes)
    {
        SCOPED_TRACE(c.message);
        LogCapture log;
        SetImagePixelBlock(level.data(), 8, 8, c.format, c.x, c.y, c.width, c.height, c.count, colors);
        EXPECT_TRUE(LoggedOneError(log, c.message));
    }
    // One comparison after both loops covers the reads and the writes, since they all share this
    // buffer.
    EXPECT_EQ(level, before);
}

TEST(PixelBlockTest, CompressedReadsFailQuietlyWhenTheDecoderCannotDecode)
{
    // DXT levels go through the software decoder, which decodes only PVRTC.
    std::vector<uint8_t> level(CalculateImageSize(8, 8, kTexFormatDXT5), 0);
    ColorRGBAf colors[4];
    // A marker value that the failed read must leave in place.
    colors[0] = ColorRGBAf(0.25f, 0.25f, 0.25f, 0.25f);
    LogCapture log;
    // The rectangle ends at column 4 and row 5, well inside 8 x 8, so its bounds cannot be the
    // cause of the failure.
    EXPECT_FALSE(GetImagePixelBlock(level.data(), 8, 8, kTexFormatDXT5, 2, 3, 2, 2, colors));
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(colors[0], ColorRGBAf(0.25f, 0.25f, 0.25f, 0.25f));
}
