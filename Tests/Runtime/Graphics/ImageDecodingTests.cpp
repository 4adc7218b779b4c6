// Image files decoded from memory into textures and images encoded as PNG;
// hostile input always ends in a texture, the placeholder at worst.

#include <cstring>

#include <zlib.h>

#include "ImageFileMaker.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageDecoding.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "TextureTestSupport.h"

namespace
{

using ImageDecodingTest = TextureDeviceTest;

std::vector<uint8_t> Pixel(const Texture2D& texture, int x, int y)
{
    const int bytes = GetBytesPerPixel(texture.GetTextureFormat());
    const uint8_t* p = texture.GetImageData() + (y * texture.GetWidth() + x) * bytes;
    return std::vector<uint8_t>(p, p + bytes);
}

bool IsPlaceholder(const Texture2D& texture)
{
    return texture.GetWidth() == 8 && texture.GetHeight() == 8 && texture.GetTextureFormat() == kTexFormatRGB24 &&
           std::memcmp(texture.GetImageData(), GetPlaceholderImageBytes(), 192) == 0;
}

TEST_F(ImageDecodingTest, AGreyJPEGBecomesRGB24WithTheFirstLineOnTop)
{
    const std::vector<uint8_t> file = MakeJPEG(3, 2, 1, {0, 128, 255, 64, 64, 64});
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(DecodeJPEGIntoTexture(*texture, file.data(), file.size()));
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
    EXPECT_EQ(texture->GetWidth(), 3);
    EXPECT_EQ(texture->GetHeight(), 2);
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
        int rowBytes;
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
    std::vector<uint8_t> rows(4 * 4 * 3, 90);
    const std::vector<uint8_t> file = MakePNG(4, 4, {}, rows, 12);
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->AllocateImage(4, 4, kTexFormatARGB32, Texture2D::kMipMapFlag, 1));
    const uint8_t* block = texture->GetImageData();
    ASSERT_TRUE(LoadMemoryBufferIntoTexture(*texture, file.data(), file.size(), false));
    EXPECT_EQ(texture->GetImageData(), block);
    // The 1 x 1 level comes from level 0.
    const uint8_t* smallest = block + CalculateMipMapOffset(4, 4, kTexFormatARGB32, 2);
    EXPECT_EQ(std::vector<uint8_t>(smallest, smallest + 4), (std::vector<uint8_t>{255, 90, 90, 90}));
    EXPECT_EQ(device->uploads.size(), 1u);
    DeleteObject(texture);
}

// A PNG header of any width with its checksum mended.
std::vector<uint8_t> PNGWithWidth(uint32_t width)
{
    std::vector<uint8_t> file = MakePNG(1, 1, {}, {1, 2, 3}, 3);
    const uint8_t bigEndian[4] = {uint8_t(width >> 24), uint8_t(width >> 16), uint8_t(width >> 8), uint8_t(width)};
    std::memcpy(&file[16], bigEndian, 4);
    const uLong crc = crc32(0, &file[12], 17);
    const uint8_t crcBytes[4] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)};
    std::memcpy(&file[29], crcBytes, 4);
    return file;
}

// A JPEG whose frame header claims another width.
std::vector<uint8_t> JPEGWithWidth(uint16_t width)
{
    std::vector<uint8_t> file = MakeJPEG(8, 8, 3, std::vector<uint8_t>(192, 50));
    for (size_t i = 0; i + 8 < file.size(); ++i)
    {
        if (file[i] == 0xFF && file[i + 1] == 0xC0)
        {
            file[i + 7] = static_cast<uint8_t>(width >> 8);
            file[i + 8] = static_cast<uint8_t>(width);
            break;
        }
    }
    return file;
}

TEST_F(ImageDecodingTest, HostileInputGivesThePlaceholder)
{
    const std::vector<uint8_t> garbage = {0x13, 0x37, 0xFF, 0xD8, 0x00, 0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5};
    const std::vector<uint8_t> pngSignatureOnly = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"garbage", garbage},
        {"PNG signature only", pngSignatureOnly},
        {"20000-wide PNG", PNGWithWidth(20000)},
        {"20000-wide JPEG", JPEGWithWidth(20000)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Texture2D* texture = NewTexture();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(LoadMemoryBufferIntoTexture(*texture, c.bytes.empty() ? nullptr : c.bytes.data(), c.bytes.size(),
                                                false));
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(IsPlaceholder(*texture));
        DeleteObject(texture);
    }
}

TEST_F(ImageDecodingTest, MarkNonReadableDropsThePixelsAfterTheUpload)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(LoadMemoryBufferIntoTexture(*texture, nullptr, 0, true));
    EXPECT_EQ(texture->GetImageData(), nullptr);
    EXPECT_TRUE(texture->IsUnreloadable());
    ASSERT_EQ(device->uploads.size(), 1u);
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
        pixels.resize(c.pixel.size() * 2, 0);
        ImageReference image(1, 2, static_cast<int>(c.pixel.size()), c.format, pixels.data());
        std::vector<uint8_t> png;
        ASSERT_TRUE(ConvertImageToPNGBuffer(image, png));
        EXPECT_EQ(png[25], c.colorType);
        Texture2D* texture = NewTexture();
        ASSERT_TRUE(DecodePNGIntoTexture(*texture, png.data(), png.size()));
        EXPECT_EQ(Pixel(*texture, 0, 0), c.decoded);
        DeleteObject(texture);
    }
    std::string text;
    std::vector<uint8_t> pixel = {1, 2, 3};
    EXPECT_TRUE(ConvertImageToPNGString(ImageReference(1, 1, 3, kTexFormatRGB24, pixel.data()), text));
    EXPECT_EQ(text.substr(1, 3), "PNG");
}
} // namespace
