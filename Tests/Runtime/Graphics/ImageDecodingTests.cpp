// Image files decoded from memory into textures and images encoded as PNG;
// hostile input always ends in a texture, the placeholder at worst.

#include <cstring>

#include <zlib.h>

#include "ImageFileMaker.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/ImageLimits.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "TextureTestSupport.h"

namespace
{

using ImageDecodingTest = TextureDeviceTest;

// Copies out the stored bytes of one pixel of the first level, in the texture's own channel order.
// Row 0 is the bottom of the picture, and rows are taken as packed without padding: pixel (2, 1)
// of a 3-wide RGB24 texture starts at byte (1 * 3 + 2) * 3 = 15. The texture must still hold its
// pixels in an uncompressed format.
std::vector<uint8_t> Pixel(const Texture2D& texture, int x, int y)
{
    const int bytes = GetBytesPerPixel(texture.GetTextureFormat());
    const uint8_t* p = texture.GetImageData() + (y * texture.GetWidth() + x) * bytes;
    return std::vector<uint8_t>(p, p + bytes);
}

// The size and format tests come first, so the comparison of 8 * 8 * 3 = 192 bytes runs only on a
// texture that holds that many.
bool IsPlaceholder(const Texture2D& texture)
{
    return texture.GetWidth() == 8 && texture.GetHeight() == 8 && texture.GetTextureFormat() == kTexFormatRGB24 &&
           std::memcmp(texture.GetImageData(), GetPlaceholderImageBytes(), 192) == 0;
}

TEST_F(ImageDecodingTest, AGreyJPEGBecomesRGB24WithTheFirstLineOnTop)
{
    // Rows go in top first: 0, 128, 255 and then three times 64. JPEG stays lossy even at the
    // default quality of 100, hence the tolerance below.
    const std::vector<uint8_t> file = MakeJPEG(3, 2, 1, {0, 128, 255, 64, 64, 64});
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(DecodeJPEGIntoTexture(*texture, file.data(), file.size()));
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
    EXPECT_EQ(texture->GetWidth(), 3);
    EXPECT_EQ(texture->GetHeight(), 2);
    // Accepts a pixel whose channels are each within 2 of the wanted grey and equal to one
    // another, since one grey sample has to fill all three.
    auto near = [](const std::vector<uint8_t>& pixel, int grey) {
        for (uint8_t channel : pixel)
        {
            if (std::abs(channel - grey) > 2)
                return false;
        }
        return pixel[0] == pixel[1] && pixel[1] == pixel[2];
    };
    EXPECT_TRUE(near(Pixel(*texture, 0, 1), 0)) << "the file's first line is stored as row 1";
    EXPECT_TRUE(near(Pixel(*texture, 2, 1), 255));
    EXPECT_TRUE(near(Pixel(*texture, 1, 0), 64));
    DeleteObject(texture);
}

TEST_F(ImageDecodingTest, ATruncatedJPEGDecodesWithWarnings)
{
    std::vector<uint8_t> pixels(64 * 64 * 3);
    // The bytes wrap around modulo 256 and make a busy picture, whose coded data outweighs the
    // headers. Half of the file therefore still has whole headers and ends inside the coded data.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 37);
    std::vector<uint8_t> file = MakeJPEG(64, 64, 3, pixels, 90);
    file.resize(file.size() / 2);
    Texture2D* texture = NewTexture();
    LogRecorder log;
    ASSERT_TRUE(DecodeJPEGIntoTexture(*texture, file.data(), file.size()));
    EXPECT_EQ(texture->GetWidth(), 64);
    const std::vector<std::string> texts = LoggedTexts(log);
    ASSERT_FALSE(texts.empty());
    // This is libjpeg's own warning. Its place at index 0 matters; further messages may follow it.
    EXPECT_EQ(texts[0], "Premature end of JPEG file");
    DeleteObject(texture);
}

TEST_F(ImageDecodingTest, PNGsBecomeARGB32)
{
    const struct
    {
        const char* name;
        int width, height;
        PNGOptions options;
        std::vector<uint8_t> rows;
        // Bytes in one row as the file packs it: 2 for two 8-bit palette indices, 6 for one 16-bit
        // RGB pixel.
        int rowBytes;
        // Expected bytes in A, R, G, B order. The rows above are top first, so topRight comes from
        // the first row and bottomLeft from the last. In the palette case the transparency list
        // covers entry 0 alone: red gets alpha 128, while blue, having no entry, gets 255.
        std::vector<uint8_t> bottomLeft, topRight;
    } cases[] = {
        {"palette with transparency", 2, 1,
         {PNG_COLOR_TYPE_PALETTE, 8, false, {{255, 0, 0}, {0, 0, 255}}, {128}},
         {0, 1}, 2, {128, 255, 0, 0}, {255, 0, 0, 255}},
        {"RGB gets alpha 255", 1, 2, {}, {10, 20, 30, 40, 50, 60}, 3, {255, 40, 50, 60}, {255, 10, 20, 30}},
        {"16-bit RGB keeps the high bytes", 1, 1, {PNG_COLOR_TYPE_RGB, 16}, {0x12, 0x34, 0xAB, 0xCD, 0x01, 0x02}, 6,
         {255, 0x12, 0xAB, 0x01}, {255, 0x12, 0xAB, 0x01}},
        {"interlaced grey", 3, 3, {PNG_COLOR_TYPE_GRAY, 8, true}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 3, {255, 7, 7, 7},
         {255, 3, 3, 3}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> file = MakePNG(c.width, c.height, c.options, c.rows, c.rowBytes);
        // MakePNG returns an empty vector when libpng reports an error, so a case that could not
        // be built stops here and is not mistaken for a decoder failure.
        ASSERT_FALSE(file.empty());
        Texture2D* texture = NewTexture();
        ASSERT_TRUE(DecodePNGIntoTexture(*texture, file.data(), file.size()));
        EXPECT_EQ(texture->GetTextureFormat(), kTexFormatARGB32);
        EXPECT_EQ(texture->GetWidth(), c.width);
        EXPECT_EQ(Pixel(*texture, 0, 0), c.bottomLeft);
        EXPECT_EQ(Pixel(*texture, c.width - 1, c.height - 1), c.topRight);
        DeleteObject(texture);
    }
}

TEST_F(ImageDecodingTest, APNGOfTheTexturesSizeKeepsItsBlockAndRebuildsMipMaps)
{
    // With every colour byte at 90, averaging gives 90 on each level, so the smallest one can be
    // checked exactly.
    std::vector<uint8_t> rows(4 * 4 * 3, 90);
    const std::vector<uint8_t> file = MakePNG(4, 4, {}, rows, 12);
    Texture2D* texture = NewTexture();
    // The size and format match what the PNG decodes to, which is what lets the existing block be
    // kept. The flag gives the texture a full chain of 4 x 4, 2 x 2 and 1 x 1.
    ASSERT_TRUE(texture->AllocateImage(4, 4, kTexFormatARGB32, Texture2D::kMipMapFlag, 1));
    const uint8_t* block = texture->GetImageData();
    ASSERT_TRUE(LoadMemoryBufferIntoTexture(*texture, file.data(), file.size(), false));
    EXPECT_EQ(texture->GetImageData(), block);
    // The 1 x 1 level comes from level 0.
    const uint8_t* smallest = block + CalculateMipMapOffset(4, 4, kTexFormatARGB32, 2);
    EXPECT_EQ(std::vector<uint8_t>(smallest, smallest + 4), (std::vector<uint8_t>{255, 90, 90, 90}));
    // A single upload shows that the load sends the texture to the device once, not once for the
    // pixels and again for the rebuilt levels.
    EXPECT_EQ(device->uploads.size(), 1u);
    DeleteObject(texture);
}

TEST_F(ImageDecodingTest, HostileInputGivesThePlaceholder)
{
    // The JPEG start bytes and the letters PNG lie inside the data, not at its front, so a format
    // test that looked anywhere but at the start would be misled.
    const std::vector<uint8_t> garbage = {0x13, 0x37, 0xFF, 0xD8, 0x00, 0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5};
    // The complete eight-byte signature with no chunk after it: the data passes for a PNG and then
    // ends before the header.
    const std::vector<uint8_t> pngSignatureOnly = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"garbage", garbage},
        {"PNG signature only", pngSignatureOnly},
        {"20000-wide PNG", PNGDeclaring(20000, 1)},
        {"20000-wide JPEG", JPEGDeclaring(20000, 8)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Texture2D* texture = NewTexture();
        testing::internal::CaptureStderr();
        // The empty case is passed as a null pointer with size 0. The call returns true for all of
        // these inputs, because putting in the placeholder counts as a successful load; the result
        // alone doesn't tell whether the file decoded.
        EXPECT_TRUE(LoadMemoryBufferIntoTexture(*texture, c.bytes.empty() ? nullptr : c.bytes.data(), c.bytes.size(),
                                                false));
        // Ends the capture and drops the text. Google Test allows one stderr capture at a time, so
        // the next case could not start its own without this.
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(IsPlaceholder(*texture));
        DeleteObject(texture);
    }
}

// Picks the texts of the messages with the error bit set, in the order logged. Warnings, such as
// those libjpeg gives for odd files, are left out and do not disturb the counts.
std::vector<std::string> Refusals(const LogRecorder& log)
{
    std::vector<std::string> refusals;
    for (const LoggedMessage& message : log.Get())
    {
        if (message.mode & kLogModeError)
            refusals.push_back(message.text);
    }
    return refusals;
}

// A phone's device: it draws, and its largest texture is `side`.
class PhoneDevice : public TextureRecordingDevice
{
public:
    explicit PhoneDevice(int side)
    {
        m_Renderer = kGfxRendererOpenGLES20;
        GetGraphicsCaps().maxTextureSize = side;
    }
};

// Small files declaring huge pictures: each is refused from its header, with
// one error, before a block is made for its pixels (a missing refusal would
// allocate gigabytes, or decode thousands of scans); the placeholder stands in.
TEST_F(ImageDecodingTest, ImageBombsAreRefusedFromTheirHeaders)
{
    // Each case breaks one limit alone. 10000 x 10000 is 100000000 pixels, but its sides equal the
    // device's 10000 and pass; 65500 x 1 is far below the pixel limit but too wide; 512 x 512
    // passes both and fails on its scans. The 1-bit grey PNG shows that pixels are counted, not
    // bytes.
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"PNG 10000 x 10000 RGBA", PNGDeclaring(10000, 10000, PNG_COLOR_TYPE_RGB_ALPHA),
         "The PNG image was refused: its size 10000 x 10000 is more than the 8388608 pixels an image may have"},
        {"PNG 10000 x 10000 1-bit grey", PNGDeclaring(10000, 10000, PNG_COLOR_TYPE_GRAY, 1),
         "The PNG image was refused: its size 10000 x 10000 is more than the 8388608 pixels an image may have"},
        {"PNG 65500 x 1", PNGDeclaring(65500, 1),
         "The PNG image was refused: its size 65500 x 1 has a side over the largest texture of the device (10000)"},
        {"JPEG baseline 10000 x 10000", JPEGDeclaring(10000, 10000),
         "The JPEG image was refused: its size 10000 x 10000 is more than the 8388608 pixels an image may have"},
        {"JPEG progressive 10000 x 10000", JPEGDeclaring(10000, 10000, true),
         "The JPEG image was refused: its size 10000 x 10000 is more than the 8388608 pixels an image may have"},
        {"JPEG 65500 x 1", JPEGDeclaring(65500, 1),
         "The JPEG image was refused: its size 65500 x 1 has a side over the largest texture of the device (10000)"},
        {"JPEG of 3000 scans", JPEGWithRepeatedScan(512, 512, 3000),
         "The JPEG image was refused: it has more than 100 scans, the most a 512 x 512 JPEG may have"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Texture2D* texture = NewTexture();
        LogRecorder log;
        EXPECT_TRUE(LoadMemoryBufferIntoTexture(*texture, c.bytes.data(), c.bytes.size(), false));
        EXPECT_TRUE(IsPlaceholder(*texture));
        // Comparing with a list of one checks both the wording and that no second error follows
        // the refusal.
        EXPECT_EQ(Refusals(log), std::vector<std::string>{c.reason});
        DeleteObject(texture);
    }
}

// The limit is the pixel budget, and the device's largest texture for a
// texture without mip maps (one with them is drawn from its first level that
// fits); everything up to it decodes, a normal progressive JPEG (ten scans)
// too.
TEST_F(ImageDecodingTest, PicturesUpToTheLimitDecode)
{
    // The fixture's pointer is set in the same step, so it names the device now in use.
    SetGfxDevice(device = new PhoneDevice(64));
    // Kept so that the small budget set here can be undone after the last case.
    const ImageLimitSettings saved = GetImageLimitSettings();
    ImageLimitSettings settings;
    // 2048 pixels. 64 x 32 and 32 x 64 meet it exactly, 64 x 33 = 2112 goes over, and 65 x 8 = 520
    // stays well below, which leaves the width as the one thing wrong with it.
    settings.pixelBudget = 64 * 32;
    SetImageLimitSettings(settings);
    // One buffer serves all the pictures, each reading just the rows it needs from the front; the
    // largest, 64 x 33, takes 6336 of the 12480 bytes.
    const std::vector<uint8_t> grey(64 * 65 * 3, 120);
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
        // Whether the texture has mip maps before the load. The PNG over the budget has them and
        // is still refused: they lift the limit on the side, not the one on pixels.
        bool mipMaps;
        int width, height;
    } cases[] = {
        {"PNG on the budget", MakePNG(64, 32, {}, grey, 64 * 3), false, 64, 32},
        {"progressive JPEG on the budget", MakeJPEG(32, 64, 3, grey, 75, true), false, 32, 64},
        {"PNG over the budget", MakePNG(64, 33, {}, grey, 64 * 3), true, 8, 8},
        {"JPEG wider than the device takes", MakeJPEG(65, 8, 3, grey), false, 8, 8},
        {"JPEG wider than the device, with mip maps", MakeJPEG(65, 8, 3, grey), true, 65, 8},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Texture2D* texture = NewTexture();
        // The 2 x 2 size is replaced by the load; what counts is the mip map flag, which the
        // decoder finds on the texture.
        if (c.mipMaps)
            ASSERT_TRUE(texture->AllocateImage(2, 2, kTexFormatRGB24, Texture2D::kMipMapFlag, 1));
        LogRecorder log;
        EXPECT_TRUE(LoadMemoryBufferIntoTexture(*texture, c.bytes.data(), c.bytes.size(), false));
        EXPECT_EQ(texture->GetWidth(), c.width);
        EXPECT_EQ(texture->GetHeight(), c.height);
        // No picture that decodes here is 8 wide, so a width of 8 marks the placeholder, which
        // must come with exactly one error.
        EXPECT_EQ(Refusals(log).size(), c.width == 8 ? 1u : 0u);
        DeleteObject(texture);
    }
    SetImageLimitSettings(saved);
}

TEST_F(ImageDecodingTest, MarkNonReadableDropsThePixelsAfterTheUpload)
{
    Texture2D* texture = NewTexture();
    // Null input gives the placeholder, whose bytes are known, so the upload can be compared
    // although the texture has let go of its own copy.
    ASSERT_TRUE(LoadMemoryBufferIntoTexture(*texture, nullptr, 0, true));
    EXPECT_EQ(texture->GetImageData(), nullptr);
    EXPECT_TRUE(texture->IsUnreloadable());
    ASSERT_EQ(device->uploads.size(), 1u);
    // The device's recorded copy holds the full picture, which shows that the pixels were sent
    // before they were dropped.
    EXPECT_EQ(std::memcmp(device->uploads[0].data.data(), GetPlaceholderImageBytes(), 192), 0);
    DeleteObject(texture);
}

TEST_F(ImageDecodingTest, PNGEncodingRoundTripsThroughTheDecoder)
{
    const struct
    {
        const char* name;
        TextureFormat format;
        std::vector<uint8_t> pixel;
        // Bytes after decoding, in A, R, G, B order. For RGB16 the stored pair reads as 0xF81F:
        // red 31, green 0, blue 31, widened to 255, 0, 255. Alpha8 has no colour and comes back
        // white with its alpha of 77.
        std::vector<uint8_t> decoded;
        int colorType;
    } cases[] = {
        {"RGB24", kTexFormatRGB24, {10, 20, 30}, {255, 10, 20, 30}, PNG_COLOR_TYPE_RGB},
        {"RGB16 as RGB", kTexFormatRGB16, {0x1F, 0xF8}, {255, 255, 0, 255}, PNG_COLOR_TYPE_RGB},
        {"RGBA32", kTexFormatRGBA32, {10, 20, 30, 40}, {40, 10, 20, 30}, PNG_COLOR_TYPE_RGBA},
        {"Alpha8 as RGBA", kTexFormatAlpha8, {77}, {77, 255, 255, 255}, PNG_COLOR_TYPE_RGBA},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Two rows: the pixel at the bottom, zeros on top.
        std::vector<uint8_t> pixels(c.pixel);
        // The first row in memory is the bottom one. If just one of encoder and decoder turned the
        // rows over, the zeros would land in row 0 and the check would fail.
        pixels.resize(c.pixel.size() * 2, 0);
        ImageReference image(1, 2, static_cast<int>(c.pixel.size()), c.format, pixels.data());
        std::vector<uint8_t> png;
        ASSERT_TRUE(ConvertImageToPNGBuffer(image, png));
        // The colour type follows the signature (8 bytes), chunk length (4), chunk name (4), width
        // (4), height (4) and bit depth (1), which puts it at offset 25.
        EXPECT_EQ(png[25], c.colorType);
        Texture2D* texture = NewTexture();
        ASSERT_TRUE(DecodePNGIntoTexture(*texture, png.data(), png.size()));
        EXPECT_EQ(Pixel(*texture, 0, 0), c.decoded);
        DeleteObject(texture);
    }
    std::string text;
    std::vector<uint8_t> pixel = {1, 2, 3};
    EXPECT_TRUE(ConvertImageToPNGString(ImageReference(1, 1, 3, kTexFormatRGB24, pixel.data()), text));
    // A PNG starts with a non-text byte, so the letters are read from offset 1.
    EXPECT_EQ(text.substr(1, 3), "PNG");
}
} // namespace
