// The GUI layer on a real OpenGL ES 1.1 context with the built-in resources
// the build writes: a nine-slice GUI texture and a GUI text in the default
// font (rendered by FreeType into its cache texture), read back as pixels.

#include <gtest/gtest.h>

#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Tests/Runtime/Camera/RenderLayers/GUIPixelTestSupport.h"

namespace
{
class GUIPixelTest : public GUIPixelTestBase
{
protected:
    static constexpr int kSize = 64;
    GUIPixelTest() : GUIPixelTestBase(kSize, kSize) {}
};

// 4 x 4: a red frame one texel wide around 2 x 2 green.
Texture2D* FramedTexture()
{
    auto* texture = CreateObject<Texture2D>(kAfterLoadCreatedInCode, kMemTexture);
    texture->AllocateImage(4, 4, kTexFormatRGBA32, 0, 1);
    uint8_t* pixels = texture->GetImageData();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const bool inside = x > 0 && x < 3 && y > 0 && y < 3;
            uint8_t* pixel = pixels + (y * 4 + x) * 4;
            pixel[0] = inside ? 0 : 255;
            pixel[1] = inside ? 255 : 0;
            pixel[2] = 0;
            pixel[3] = 255;
        }
    texture->SetFilterMode(kTexFilterNearest);
    texture->UploadToDevice(true);
    return texture;
}

TEST_F(GUIPixelTest, ANineSliceTextureKeepsItsFrameOnePixelWide)
{
    Camera& camera = GUICamera();
    NewGUITexture(Rectf(-16, -16, 32, 32), FramedTexture()).SetBorders(1, 1, 1, 1);
    Render(camera);

    EXPECT_TRUE(PixelNear(context->ReadPixel(32, 32), {0, 255, 0, 255}, 4)) << "the stretched middle";
    EXPECT_TRUE(PixelNear(context->ReadPixel(16, 32), {255, 0, 0, 255}, 4)) << "the left frame column";
    EXPECT_TRUE(PixelNear(context->ReadPixel(17, 32), {0, 255, 0, 255}, 4)) << "one pixel in";
    EXPECT_TRUE(PixelNear(context->ReadPixel(32, 47), {255, 0, 0, 255}, 4)) << "the top frame row";
    EXPECT_TRUE(PixelNear(context->ReadPixel(8, 8), {0, 0, 0, 255}, 4)) << "outside the image";
}

// 3 x 3 texels, columns red, green and blue: not a power of two, so the GUI
// samples its padded copy, where the data takes three quarters of each side.
TEST_F(GUIPixelTest, ATextureOfThreeByThreeShowsItsThreeColumnsOnce)
{
    auto* texture = CreateObject<Texture2D>(kAfterLoadCreatedInCode, kMemTexture);
    texture->AllocateImage(3, 3, kTexFormatRGBA32, 0, 1);
    const uint8_t columns[3][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            std::copy_n(columns[x], 4, texture->GetImageData() + (y * 3 + x) * 4);
    texture->SetFilterMode(kTexFilterNearest);
    texture->UploadToDevice(true);

    Camera& camera = GUICamera();
    NewGUITexture(Rectf(-15, -15, 30, 30), texture);
    Render(camera);

    // The image covers x and y 17 to 46.
    for (int y : {19, 32, 44})
    {
        EXPECT_TRUE(PixelNear(context->ReadPixel(19, y), {255, 0, 0, 255}, 4)) << "the first column, row " << y;
        EXPECT_TRUE(PixelNear(context->ReadPixel(32, y), {0, 255, 0, 255}, 4)) << "the second column, row " << y;
        EXPECT_TRUE(PixelNear(context->ReadPixel(44, y), {0, 0, 255, 255}, 4)) << "the third column, row " << y;
    }
    EXPECT_TRUE(PixelNear(context->ReadPixel(50, 32), {0, 0, 0, 255}, 4)) << "nothing of the padding shows";
}

TEST_F(GUIPixelTest, AGUITextInTheDefaultFontLightsPixelsAroundTheCentreOnly)
{
    Camera& camera = GUICamera();
    GameObject& object = NewObject("Label", Vector3f(0.5f, 0.5f, 0));
    auto* label = static_cast<GUIText*>(AddTestComponent(object, GUIText::kClassID));
    label->SetText("HH");
    label->m_Anchor = 4;
    Render(camera);

    const std::vector<uint8_t> pixels = context->ReadAllPixels();
    int lit = 0, litOutside = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            if (pixels[(y * kSize + x) * 4] < 128)
                continue;
            ++lit;
            if (std::abs(x - 32) > 14 || std::abs(y - 32) > 10)
                ++litOutside;
        }
    EXPECT_GT(lit, 20) << "two H glyphs at 16 pixels";
    EXPECT_EQ(litOutside, 0);
}
} // namespace
