#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Runtime/Graphics/PVRTCDecompression.h"
#include "Runtime/Graphics/TextureDecompression.h"

namespace
{
using RGBA = std::array<int, 4>;

// Colour words: B in the upper half, A in the lower half with the
// modulation-mode bit 0.
uint32_t OpaqueB(uint32_t r5, uint32_t g5, uint32_t b5)
{
    return (0x8000u | r5 << 10 | g5 << 5 | b5) << 16;
}

uint32_t OpaqueA(uint32_t r5, uint32_t g5, uint32_t b4, bool modeBit = false)
{
    return 0x8000u | r5 << 10 | g5 << 5 | b4 << 1 | (modeBit ? 1u : 0u);
}

// Translucent: 3-bit alpha with 4:4:4 (B) or 4:4:3 (A).
uint32_t TranslucentB(uint32_t a3, uint32_t r4, uint32_t g4, uint32_t b4)
{
    return (a3 << 12 | r4 << 8 | g4 << 4 | b4) << 16;
}

struct PVRTCImage
{
    int width, height;
    bool twoBit;
    std::vector<uint8_t> data;

    PVRTCImage(int w, int h, bool twoBitsPerPixel)
        : width(w), height(h), twoBit(twoBitsPerPixel), data(GetPVRTCDataSize(w, h, twoBitsPerPixel))
    {
    }
    void SetBlock(size_t address, uint32_t modulation, uint32_t colors)
    {
        for (int i = 0; i < 4; ++i)
        {
            data[address * 8 + i] = static_cast<uint8_t>(modulation >> (8 * i));
            data[address * 8 + 4 + i] = static_cast<uint8_t>(colors >> (8 * i));
        }
    }
    void SetAllBlocks(uint32_t modulation, uint32_t colors)
    {
        for (size_t address = 0; address < data.size() / 8; ++address)
            SetBlock(address, modulation, colors);
    }
    // The decoded pixels, with guard bytes after them that must stay untouched.
    std::vector<uint8_t> Decode(bool* ok = nullptr) const
    {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4 + 16, 0xEE);
        const bool decoded = DecompressPVRTC(data.data(), data.size(), width, height, twoBit, pixels.data());
        if (ok)
            *ok = decoded;
        return pixels;
    }
};

RGBA PixelAt(const std::vector<uint8_t>& pixels, int width, int x, int y)
{
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void ExpectGuardUntouched(const std::vector<uint8_t>& pixels, size_t imageBytes)
{
    for (size_t i = imageBytes; i < pixels.size(); ++i)
        ASSERT_EQ(pixels[i], 0xEE) << "byte " << i << " past the image was written";
}
} // namespace

TEST(PVRTCDecompressionTest, TheGridIsAtLeastTwoByTwoBlocksOfEightBytes)
{
    const struct
    {
        int width, height;
        bool twoBit;
        size_t bytes;
    } cases[] = {
        {4, 4, false, 32},   {1, 1, false, 32},   {8, 8, false, 32},  {16, 16, false, 128},
        {16, 8, false, 64},  {8, 32, false, 128}, {16, 8, true, 32},  {32, 8, true, 64},
        {0, 8, false, 0},    {8, -1, true, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.twoBit ? " 2bpp" : " 4bpp"));
        EXPECT_EQ(GetPVRTCDataSize(c.width, c.height, c.twoBit), c.bytes);
    }
}

TEST(PVRTCDecompressionTest, OneColourEverywhereAndWidenedComponents)
{
    // 4 x 4 at 4 bpp is 32 bytes and decodes to 64 bytes of RGBA. Colour A and
    // B alike, so the modulation does not matter.
    PVRTCImage image(4, 4, false);
    image.SetAllBlocks(0x1B1B1B1B, OpaqueB(31, 16, 1) | OpaqueA(31, 16, 0));
    bool ok = false;
    std::vector<uint8_t> pixels = image.Decode(&ok);
    ASSERT_TRUE(ok);
    ExpectGuardUntouched(pixels, 64);
    // 5-bit 16 widens to 132, 4-bit 0 to 0; A's blue has 4 bits, B's 5, so
    // they differ and the modulation picks between 0 and 8.
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const RGBA pixel = PixelAt(pixels, 4, x, y);
            EXPECT_EQ(pixel[0], 255);
            EXPECT_EQ(pixel[1], 132);
            EXPECT_EQ(pixel[3], 255);
        }
    }
}

TEST(PVRTCDecompressionTest, ModulationWeightsOfFourBitBlocks)
{
    // A black, B white, every pixel of the block given the same value.
    const uint32_t colors = OpaqueB(31, 31, 31) | OpaqueA(0, 0, 0);
    const uint32_t punchColors = colors | 1;
    const struct
    {
        const char* name;
        uint32_t modulation, colors;
        int value, alpha;
    } cases[] = {
        {"value 0 is colour A", 0x00000000, colors, 0, 255},
        {"value 1 is 3/8", 0x55555555, colors, 95, 255},
        {"value 2 is 5/8", 0xAAAAAAAA, colors, 159, 255},
        {"value 3 is colour B", 0xFFFFFFFF, colors, 255, 255},
        {"mode bit: value 1 is half", 0x55555555, punchColors, 127, 255},
        {"mode bit: value 2 is half and punched through", 0xAAAAAAAA, punchColors, 127, 0},
        {"mode bit: value 3 is colour B", 0xFFFFFFFF, punchColors, 255, 255},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PVRTCImage image(8, 8, false);
        image.SetAllBlocks(c.modulation, c.colors);
        const std::vector<uint8_t> pixels = image.Decode();
        EXPECT_EQ(PixelAt(pixels, 8, 3, 5), (RGBA{c.value, c.value, c.value, c.alpha}));
        EXPECT_EQ(PixelAt(pixels, 8, 0, 0), (RGBA{c.value, c.value, c.value, c.alpha}));
    }
}

TEST(PVRTCDecompressionTest, TranslucentColoursWidenThreeBitAlpha)
{
    PVRTCImage image(8, 8, false);
    image.SetAllBlocks(0xFFFFFFFF, TranslucentB(3, 15, 8, 0) | OpaqueA(0, 0, 0));
    const std::vector<uint8_t> pixels = image.Decode();
    // 3-bit 3 widens to 109, 4-bit 8 to 136.
    EXPECT_EQ(PixelAt(pixels, 8, 4, 4), (RGBA{255, 136, 0, 109}));
}

TEST(PVRTCDecompressionTest, BlocksAreReadInMortonOrderWithYInTheLowBit)
{
    // Each block one colour; a pixel at a block centre shows that block's
    // colour alone. Rows run in data order.
    const struct
    {
        int width, height;
        // Pixel at a block centre and the address of that block.
        int x, y;
        size_t address;
    } cases[] = {
        {8, 8, 2, 2, 0}, {8, 8, 2, 6, 1}, {8, 8, 6, 2, 2}, {8, 8, 6, 6, 3},
        // 4 x 2 blocks: one interleaved bit each, then x's high bit on top.
        {16, 8, 10, 2, 4}, {16, 8, 14, 6, 7}, {16, 8, 6, 6, 3},
        // 2 x 4 blocks: y's high bit on top.
        {8, 16, 2, 10, 4}, {8, 16, 6, 14, 7},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " pixel " << c.x << "," << c.y);
        PVRTCImage image(c.width, c.height, false);
        for (size_t address = 0; address < image.data.size() / 8; ++address)
        {
            const uint32_t red = static_cast<uint32_t>(address) * 4;
            image.SetBlock(address, 0, OpaqueB(red, 0, 0) | OpaqueA(red, 0, 0));
        }
        const std::vector<uint8_t> pixels = image.Decode();
        const int red5 = static_cast<int>(c.address) * 4;
        EXPECT_EQ(PixelAt(pixels, c.width, c.x, c.y)[0], (red5 << 3) | (red5 >> 2));
    }
}

TEST(PVRTCDecompressionTest, ColoursBlendBilinearlyBetweenBlockCentres)
{
    // Left blocks black, right blocks red (addresses 2 and 3 hold x = 1).
    PVRTCImage image(8, 8, false);
    for (size_t address = 0; address < 4; ++address)
    {
        const uint32_t red = address >= 2 ? 31 : 0;
        image.SetBlock(address, 0, OpaqueB(red, 0, 0) | OpaqueA(red, 0, 0));
    }
    const std::vector<uint8_t> pixels = image.Decode();
    // From the left centre (x = 2) to the right one (x = 6) in quarters, and
    // on from there wrapping round to the left blocks.
    const int expected[8] = {128, 64, 0, 64, 128, 191, 255, 191};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(PixelAt(pixels, 8, x, 3)[0], expected[x]) << "x " << x;
}

TEST(PVRTCDecompressionTest, TwoBitBlocksDirectAndAveragedModulation)
{
    // A black, B white. Direct mode: one bit per pixel.
    {
        PVRTCImage image(16, 8, true);
        image.SetAllBlocks(0x0000FFFF, OpaqueB(31, 31, 31) | OpaqueA(0, 0, 0));
        const std::vector<uint8_t> pixels = image.Decode();
        EXPECT_EQ(PixelAt(pixels, 16, 3, 1)[0], 255); // bit 11
        EXPECT_EQ(PixelAt(pixels, 16, 3, 2)[0], 0);   // bit 19
    }
    // Averaged modes: the stored pixels of row 0 hold 3, all other stored
    // pixels 0. An unstored pixel of row 0 takes 8 and 8 from its left and
    // right, 0 and 0 from above and below (row 3 of the block below wraps in).
    const uint32_t colors = OpaqueB(31, 31, 31) | OpaqueA(0, 0, 0, true);
    const struct
    {
        const char* name;
        uint32_t modulation;
        int unstoredRow0;
    } cases[] = {
        // Bit 0 clear: all four neighbours; bit 0 of pixel 0 is its bit 1 again.
        {"four neighbours", 0x000000FE, 127},
        // Bit 0 set, bit 20 clear: left and right.
        {"horizontal", 0x000000FF, 255},
        // Bit 0 and bit 20 set: above and below; pixel (4, 2) then reads bit 21 twice.
        {"vertical", 0x001000FF, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PVRTCImage image(16, 8, true);
        image.SetAllBlocks(c.modulation, colors);
        const std::vector<uint8_t> pixels = image.Decode();
        EXPECT_EQ(PixelAt(pixels, 16, 0, 0)[0], 255);            // stored, value 3
        EXPECT_EQ(PixelAt(pixels, 16, 1, 0)[0], c.unstoredRow0); // unstored
        EXPECT_EQ(PixelAt(pixels, 16, 1, 1)[0], 0);              // stored, value 0
        EXPECT_EQ(PixelAt(pixels, 16, 12, 2)[0], 0);             // stored (4, 2) of the right block
    }
}

TEST(PVRTCDecompressionTest, RefusesShortDataAndOtherFormatsWithoutWriting)
{
    PVRTCImage image(4, 4, false);
    image.SetAllBlocks(0, OpaqueB(31, 31, 31) | OpaqueA(31, 31, 15));
    std::vector<uint8_t> pixels(64, 0xEE);
    const struct
    {
        const char* name;
        TextureFormat format;
        size_t size;
        bool decodes;
    } cases[] = {
        {"PVRTC4 whole", kTexFormatPVRTC4RGBA, 32, true},
        {"PVRTC4 one byte short", kTexFormatPVRTC4RGBA, 31, false},
        {"PVRTC4 empty", kTexFormatPVRTC4RGB, 0, false},
        {"PVRTC2 needs 32 bytes for 4 x 4", kTexFormatPVRTC2RGB, 31, false},
        {"DXT1", kTexFormatDXT1, 32, false},
        {"ETC1", kTexFormatETC1RGB, 32, false},
        {"RGBA32", kTexFormatRGBA32, 64, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::fill(pixels.begin(), pixels.end(), 0xEE);
        EXPECT_EQ(DecompressNativeTextureFormat(c.format, 4, 4, image.data.data(), c.size, 4, 4, pixels.data()),
                  c.decodes);
        if (!c.decodes)
            ExpectGuardUntouched(pixels, 0);
    }
    EXPECT_FALSE(DecompressNativeTextureFormat(kTexFormatPVRTC4RGBA, 4, 4, nullptr, 32, 4, 4, pixels.data()));
    EXPECT_TRUE(DecompressNativeTextureFormatWithMipLevel(kTexFormatPVRTC4RGBA, 4, 4, 3, image.data.data(), 32, 1, 1,
                                                          pixels.data()));
    // A hostile size cannot wrap the size check into a small number.
    EXPECT_FALSE(DecompressPVRTC(image.data.data(), image.data.size(), 1 << 30, 1 << 30, false, pixels.data()));
}
