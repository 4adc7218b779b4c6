/*
 * Checks the image operations that work on pixels in memory: views and clipping, blits between
 * sizes and layouts, edge padding, mip chains and block copies. Most blit tests wrap a small
 * source buffer in an ImageReference, which points at memory the test holds, and blit it into an
 * Image with a block of its own. The results are read back as Pixel values and compared with the
 * source or with a mean worked out here. Padding, mip maps and compressed copies run on plain byte
 * buffers instead. Each test builds its own data, so their order doesn't matter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../../Support/LogCapture.h"
#include "Runtime/Graphics/Image.h"

namespace
{
// The common form in which pixels of different layouts are compared, with r, g, b, a as the order
// for brace initialisation. Equality covers all four channels, so alpha is checked wherever a
// colour is.
struct Pixel
{
    uint8_t r, g, b, a;
    bool operator==(const Pixel&) const = default;
};

// Lets Google Test print readable values on a failure. The casts are needed because a stream
// writes a uint8_t as a character.
std::ostream& operator<<(std::ostream& out, const Pixel& p)
{
    return out << "(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}

// A w x h RGB24 picture whose pixel (x, y) is (10x + y, 100 + 10y, 7x + 3y).
std::vector<uint8_t> RGB24Picture(int w, int h)
{
    // Rows are packed, w * 3 bytes each, with y = 0 first in memory; views over the result must
    // use that row length.
    std::vector<uint8_t> pixels(w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint8_t* p = &pixels[(y * w + x) * 3];
            // Red and blue weigh x and y differently, so swapped coordinates give other values. At
            // the 4 x 4 size used here the largest value is 130 and nothing wraps.
            p[0] = uint8_t(10 * x + y);
            p[1] = uint8_t(100 + 10 * y);
            p[2] = uint8_t(7 * x + 3 * y);
        }
    return pixels;
}

// Reads a pixel of a packed RGB24 buffer. Alpha is set to 255, the value a blit into RGBA32 gives
// a source without alpha.
Pixel RGB24At(const std::vector<uint8_t>& pixels, int w, int x, int y)
{
    const uint8_t* p = &pixels[(y * w + x) * 3];
    return {p[0], p[1], p[2], 255};
}

// For RGBA32 images only, since it steps 4 bytes per pixel. It goes through the row pointer, so it
// does not depend on how long the rows are.
Pixel RGBA32At(const ImageReference& image, int x, int y)
{
    const uint8_t* p = image.GetRowPtr(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The rounded mean of four pixels, as the 2:1 bilinear filter gives it.
Pixel Mean(Pixel a, Pixel b, Pixel c, Pixel d)
{
    // Takes the sum of four values. In 16.16 fixed point 16384 is a quarter and 32768 a half, so
    // halves round up: a sum of 10 gives 196608 >> 16 = 3, and 1020 gives 255.
    auto mean = [](int s) { return uint8_t((s * 16384 + 32768) >> 16); };
    return {mean(a.r + b.r + c.r + d.r), mean(a.g + b.g + c.g + d.g), mean(a.b + b.b + c.b + d.b),
            mean(a.a + b.a + c.a + d.a)};
}
} // namespace

TEST(ImageTest, ViewsKeepPixelsOnlyForValidSizesAndFormats)
{
    uint8_t pixels[64] = {};
    const struct
    {
        // The format is an int here so that the table can also hold 0, which is cast to the enum
        // below.
        int width, height, format;
        bool empty;
    } cases[] = {
        {4, 4, kTexFormatRGBA32, false},   {4, 4, kTexFormatBGRA32, false}, {4, 4, kTexFormatARGB128F, false},
        {4, 4, kTexFormatRGB24Alt, false}, {4, 4, kTexFormatSingle16, true}, {4, 4, kTexFormatDXT1, true},
        {4, 4, 0, true},                    {0, 4, kTexFormatRGBA32, true},  {4, -1, kTexFormatRGBA32, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " format " << c.format);
        // No pixel is read, just IsEmpty, so the buffer and the row length of 16 need not suit
        // every format. The float format counts as a valid view although blits refuse it.
        EXPECT_EQ(ImageReference(c.width, c.height, 16, TextureFormat(c.format), pixels).IsEmpty(), c.empty);
    }
    EXPECT_TRUE(ImageReference(4, 4, 16, kTexFormatRGBA32, nullptr).IsEmpty());

    Image owned(4, 3, kTexFormatRGB24);
    EXPECT_FALSE(owned.IsEmpty());
    // 4 pixels of 3 bytes, with no padding at the end of the row.
    EXPECT_EQ(owned.GetRowBytes(), 12);
    EXPECT_TRUE(Image(-2, 3, kTexFormatRGB24).IsEmpty());
    EXPECT_TRUE(Image(8, 8, kTexFormatDXT5).IsEmpty());
    // One row would take 2147483647 * 4 bytes, more than 32 bits can count. The image has to end
    // up empty, not with a small block from a wrapped size.
    EXPECT_TRUE(Image(0x7FFFFFFF, 2, kTexFormatRGBA32).IsEmpty());
}

TEST(ImageTest, ClipImageClampsToTheView)
{
    std::vector<uint8_t> pixels(8 * 6 * 4);
    const ImageReference view(8, 6, 32, kTexFormatRGBA32, pixels.data());
    const struct
    {
        int x, y, width, height;
        // Byte offset of the clip's first pixel, x * 4 + y * 32. At (6, 5) the 10 x 10 request is
        // cut to the 2 x 1 pixels left. A negative origin moves to 0 without shrinking the size,
        // so (-3, -1) still gives 4 x 4, and a negative width becomes 0 while the height stays.
        int clippedWidth, clippedHeight, offset;
    } cases[] = {
        {2, 1, 3, 2, 3, 2, 2 * 4 + 32},
        {6, 5, 10, 10, 2, 1, 6 * 4 + 5 * 32},
        {-3, -1, 4, 4, 4, 4, 0},
        {9, 7, 2, 2, 0, 0, 8 * 4 + 6 * 32},
        {1, 1, -5, 2, 0, 2, 4 + 32},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const ImageReference clip = view.ClipImage(c.x, c.y, c.width, c.height);
        EXPECT_EQ(clip.GetWidth(), c.clippedWidth);
        EXPECT_EQ(clip.GetHeight(), c.clippedHeight);
        // A clip keeps the row length of the whole view, because it still steps through that
        // view's memory.
        EXPECT_EQ(clip.GetRowBytes(), 32);
        if (!clip.IsEmpty())
            EXPECT_EQ(clip.GetImageData() - pixels.data(), c.offset);
    }
    // Clipping a view without pixels must not take over the requested 4 x 4 size.
    const ImageReference empty = ImageReference().ClipImage(0, 0, 4, 4);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetWidth(), 0);
}

TEST(ImageTest, RGB24IntoSmallerRGBA32ByMode)
{
    std::vector<uint8_t> source = RGB24Picture(4, 4);
    const ImageReference view(4, 4, 12, kTexFormatRGB24, source.data());
    auto at = [&](int x, int y) { return RGB24At(source, 4, x, y); };

    Image copy(2, 2, kTexFormatRGBA32);
    copy.BlitImage(view, ImageReference::kBlitCopy);
    // Going from 4 to 2 pixels is a step of 2, so the centre of destination pixel 0 falls at 0.5 *
    // 2 = 1 and that of pixel 1 at 1.5 * 2 = 3.
    Image nearest(2, 2, kTexFormatRGBA32);
    nearest.BlitImage(view, ImageReference::kBlitClosest);
    Image filtered(2, 2, kTexFormatRGBA32);
    filtered.BlitImage(view, ImageReference::kBlitBilinearScale);
    for (int y = 0; y < 2; ++y)
    {
        for (int x = 0; x < 2; ++x)
        {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            // The lower-left 2 x 2, opaque.
            EXPECT_EQ(RGBA32At(copy, x, y), at(x, y));
            // Sampled at the centres of the source pixels 1 and 3.
            EXPECT_EQ(RGBA32At(nearest, x, y), at(2 * x + 1, 2 * y + 1));
            // Each destination pixel filters a 2 x 2 quad of the source.
            EXPECT_EQ(RGBA32At(filtered, x, y),
                      Mean(at(2 * x, 2 * y), at(2 * x + 1, 2 * y), at(2 * x, 2 * y + 1), at(2 * x + 1, 2 * y + 1)));
        }
    }
}

TEST(ImageTest, UpscaledBilinearKeepsTheCornersAndHalvesBetween)
{
    const uint8_t source[2 * 4] = {0, 10, 200, 255, 100, 30, 0, 255};
    // The view takes a writable pointer, hence the cast. The array is const and must serve as a
    // blit source only.
    const ImageReference view(2, 1, 8, kTexFormatRGBA32, const_cast<uint8_t*>(source));
    Image wide(3, 1, kTexFormatRGBA32);
    wide.BlitImage(view, ImageReference::kBlitBilinearScale);
    EXPECT_EQ(RGBA32At(wide, 0, 0), (Pixel{0, 10, 200, 255}));
    // Both ends are kept, so the middle of three pixels lies halfway between the two sources: (0 +
    // 100) / 2 = 50, (10 + 30) / 2 = 20, (200 + 0) / 2 = 100.
    EXPECT_EQ(RGBA32At(wide, 1, 0), (Pixel{50, 20, 100, 255}));
    EXPECT_EQ(RGBA32At(wide, 2, 0), (Pixel{100, 30, 0, 255}));
}

TEST(ImageTest, ConversionsBetweenLayouts)
{
    // One RGBA32 pixel through every format and back.
    const uint8_t rgba[4] = {255, 128, 0, 0x80};
    const ImageReference source(1, 1, 4, kTexFormatRGBA32, const_cast<uint8_t*>(rgba));
    const struct
    {
        TextureFormat format;
        // Bytes as they lie in memory. For 5:6:5, red 255 becomes 31 and green 128 becomes 32, and
        // 31 << 11 | 32 << 5 is 0xFC00, low byte first.
        std::vector<uint8_t> stored;
        // The pixel after the way back, with what the format lost. Six-bit green 32 widens to 32 *
        // 4 + 2 = 130, four-bit 8 widens to 8 * 17 = 136, and formats without alpha read back as
        // 255.
        Pixel back;
    } cases[] = {
        {kTexFormatARGB32, {0x80, 255, 128, 0}, {255, 128, 0, 0x80}},
        {kTexFormatBGRA32, {0, 128, 255, 0x80}, {255, 128, 0, 0x80}},
        {kTexFormatRGB24, {255, 128, 0}, {255, 128, 0, 255}},
        {kTexFormatRGB24Alt, {255, 128, 0}, {255, 128, 0, 255}},
        // Alpha only: colour reads back white.
        {kTexFormatAlpha8, {0x80}, {255, 255, 255, 0x80}},
        // 5:6:5 little-endian: 0xFC00.
        {kTexFormatRGB16, {0x00, 0xFC}, {255, 130, 0, 255}},
        // 4:4:4:4 with alpha in the top nibble: 0x8F80.
        {kTexFormatARGB16, {0x80, 0x8F}, {255, 136, 0, 136}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.format);
        Image converted(1, 1, c.format);
        converted.BlitImage(source);
        EXPECT_EQ(std::vector<uint8_t>(converted.GetImageData(), converted.GetImageData() + c.stored.size()),
                  c.stored);
        Image back(1, 1, kTexFormatRGBA32);
        back.BlitImage(converted);
        EXPECT_EQ(RGBA32At(back, 0, 0), c.back);
    }
}

TEST(ImageTest, BlitsWithEmptyOrFloatViewsWriteNothing)
{
    uint8_t destination[16];
    // The sources hold zeros, so a single byte written by one of the blits below would replace the
    // 0xAB and show in the final loop.
    std::memset(destination, 0xAB, sizeof(destination));
    ImageReference view(2, 2, 8, kTexFormatRGBA32, destination);
    uint8_t source[64] = {};
    // Four ways to be an empty view: no pixels, a negative width, a compressed format, and a
    // default-made view.
    const ImageReference sources[] = {
        ImageReference(2, 2, 8, kTexFormatRGBA32, nullptr),
        ImageReference(-2, 2, 8, kTexFormatRGBA32, source),
        ImageReference(2, 2, 8, kTexFormatDXT1, source),
        ImageReference(),
    };
    for (const ImageReference& s : sources)
    {
        for (auto mode : {ImageReference::kBlitCopy, ImageReference::kBlitClosest, ImageReference::kBlitBilinearScale})
            view.BlitImage(s, mode);
    }
    // The other way round: a valid source, but a destination without memory to write to.
    ImageReference(2, 2, 8, kTexFormatRGBA32, nullptr).BlitImage(view);

    LogCapture log;
    // The float view is not empty, so this blit gets past that test and is refused for its format,
    // with one message.
    view.BlitImage(ImageReference(2, 2, 32, kTexFormatARGB128F, source));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Float blitting is not supported in the standalone player");
    for (uint8_t byte : destination)
        EXPECT_EQ(byte, 0xAB);
}

TEST(ImageTest, ReformatTakesOverTheNewBlock)
{
    std::vector<uint8_t> source = RGB24Picture(4, 4);
    Image image(4, 4, kTexFormatRGB24);
    std::memcpy(image.GetImageData(), source.data(), source.size());
    // Nothing differs from the present size and format, so the pixels must stay as they are.
    image.ReformatIfNeeded(4, 4, kTexFormatRGB24);
    EXPECT_EQ(std::memcmp(image.GetImageData(), source.data(), source.size()), 0);
    // Scales and converts in one step. The old pixels are the source of the new block, so they
    // have to last until the blit is done.
    image.ReformatIfNeeded(2, 2, kTexFormatRGBA32, ImageReference::kBlitBilinearScale);
    EXPECT_EQ(image.GetFormat(), kTexFormatRGBA32);
    EXPECT_EQ(image.GetRowBytes(), 8);
    EXPECT_EQ(RGBA32At(image, 0, 0), Mean(RGB24At(source, 4, 0, 0), RGB24At(source, 4, 1, 0),
                                          RGB24At(source, 4, 0, 1), RGB24At(source, 4, 1, 1)));
    // A format without an owned layout leaves the image empty, not stale.
    image.ReformatImage(image, 4, 4, kTexFormatDXT1);
    // The image was also its own source in that call; even so it must not keep its earlier RGBA32
    // pixels.
    EXPECT_TRUE(image.IsEmpty());
}

TEST(ImageTest, PadImageEdgesRepeatsTheFilledRectangle)
{
    // 4 x 3 Alpha8, the lower-left 2 x 2 filled with 1 2 / 3 4.
    uint8_t pixels[12] = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 0, 0};
    // Alpha8 takes one byte per pixel, so the 12 bytes are three rows of 4, bottom row first.
    ImageReference image(4, 3, 4, kTexFormatAlpha8, pixels);
    PadImageEdges(image, 2, 2);
    // Each filled row repeats its last pixel to the right, and the top row repeats the filled row
    // below it, padding included: 3 4 4 4. The corner thus takes the value 4.
    const uint8_t expected[12] = {1, 2, 2, 2, 3, 4, 4, 4, 3, 4, 4, 4};
    EXPECT_EQ(std::memcmp(pixels, expected, 12), 0);
    PadImageEdges(image, 0, 2); // nothing to repeat
    EXPECT_EQ(std::memcmp(pixels, expected, 12), 0);
}

TEST(ImageTest, CreateMipMapFiltersEachLevelFromThePreviousOne)
{
    // 4 x 2 RGBA32 chain: 4 x 2, 2 x 1, 1 x 1.
    std::vector<uint8_t> chain(CalculateMipMapsSize(4, 2, kTexFormatRGBA32), 0);
    // Red, green and blue do not follow alpha, which is 0 in the lower row and 200 in the upper.
    // Transparent pixels count in full towards the colour: the first pixel of the next level has
    // red (0 + 20 + 80 + 100) / 4 = 50 and alpha 100.
    for (int i = 0; i < 8; ++i)
    {
        chain[i * 4 + 0] = uint8_t(i * 20);
        chain[i * 4 + 1] = 255;
        chain[i * 4 + 2] = uint8_t(100 - i * 10);
        chain[i * 4 + 3] = uint8_t(i < 4 ? 0 : 200);
    }
    CreateMipMap(chain.data(), 4, 2, 1, 4, kTexFormatRGBA32);
    // The levels lie back to back: 4 * 2 * 4 = 32 bytes, then 2 * 1 * 4 = 8, so they start at 0,
    // 32 and 40.
    const ImageReference level0(4, 2, 16, kTexFormatRGBA32, chain.data());
    const ImageReference level1(2, 1, 8, kTexFormatRGBA32, chain.data() + 32);
    const ImageReference level2(1, 1, 4, kTexFormatRGBA32, chain.data() + 40);
    for (int x = 0; x < 2; ++x)
        EXPECT_EQ(RGBA32At(level1, x, 0), Mean(RGBA32At(level0, 2 * x, 0), RGBA32At(level0, 2 * x + 1, 0),
                                               RGBA32At(level0, 2 * x, 1), RGBA32At(level0, 2 * x + 1, 1)));
    // 2 x 1 to 1 x 1: the middle of the two pixels, one row.
    const Pixel a = RGBA32At(level1, 0, 0), b = RGBA32At(level1, 1, 0);
    // Passing each pixel twice gives the mean of two with the same rounding; for red that is (50 +
    // 90) / 2 = 70.
    EXPECT_EQ(RGBA32At(level2, 0, 0), Mean(a, b, a, b));
}

TEST(ImageTest, CompressedLevelsCopyIntoALargerZeroedBlockGrid)
{
    // DXT1 5 x 5: 2 x 2 blocks of 8 bytes, into 12 x 8: 3 x 2 blocks.
    std::vector<uint8_t> source(32);
    // The values run from 1 to 32, so copied bytes can be told from the zero fill and from the
    // 0xEE already there.
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint8_t(i + 1);
    std::vector<uint8_t> destination(48, 0xEE);
    CopyCompressedImagePadded(kTexFormatDXT1, source.data(), 5, 5, destination.data(), 12, 8, true);
    for (int row = 0; row < 2; ++row)
    {
        // A 5-pixel side rounds up to 2 blocks. Block rows are therefore 16 bytes long in the
        // source and 24 in the destination, and each must start at its own multiple.
        EXPECT_EQ(std::memcmp(&destination[row * 24], &source[row * 16], 16), 0) << row;
        for (int i = 16; i < 24; ++i)
            EXPECT_EQ(destination[row * 24 + i], 0) << row;
    }

    // Without zero fill the rest stays; an extra destination row is untouched.
    std::vector<uint8_t> unfilled(72, 0xEE);
    CopyCompressedImagePadded(kTexFormatDXT1, source.data(), 5, 5, unfilled.data(), 12, 12, false);
    // Byte 16 is the unused third block of the first row, byte 48 the start of the third block
    // row, and byte 24 the second row, which comes from source byte 16.
    EXPECT_EQ(unfilled[16], 0xEE);
    EXPECT_EQ(unfilled[48], 0xEE);
    EXPECT_EQ(unfilled[24], source[16]);

    // An aligned-block format moves whole units: format 19 is 4 x 4 at 32 bits.
    std::vector<uint8_t> unitSource(64 * 2, 7);
    std::vector<uint8_t> unitDestination(64 * 4, 0xEE);
    // A unit is 4 * 4 * 4 = 64 bytes. The 8 x 4 source has two and the 16 x 4 destination four, so
    // bytes 0 to 127 are copied and 128 to 255 become zero.
    CopyCompressedImagePadded(TextureFormat(19), unitSource.data(), 8, 4, unitDestination.data(), 16, 4, true);
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(unitDestination[i], 7) << i;
    for (int i = 128; i < 256; ++i)
        EXPECT_EQ(unitDestination[i], 0) << i;
}
