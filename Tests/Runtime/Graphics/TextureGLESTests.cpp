// A non-power-of-two texture through the OpenGL ES 1.1 device on a real
// context: its padded copy, drawn over the screen, shows the picture's last
// column and row repeated to the edges of the power-of-two texture.

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"

namespace
{
class TextureGLESTest : public GLESPixelTest
{
protected:
    void UsePaddedTexture(TextureID texture)
    {
        m_Stage.textureName = static_cast<int32_t>(texture.m_ID);
        m_Combiners = gles->CreateTextureCombiners(1, &m_Stage, nullptr, false, false);
        ASSERT_NE(m_Combiners, nullptr);
        gles->SetTextureCombiners(m_Combiners, nullptr);
    }
    // The fixture's quad, drawn through the device the engine now owns.
    void DrawQuad()
    {
        gles->ImmediateBegin(kPrimitiveTriangleStripDeprecated);
        const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (const auto& corner : corners)
        {
            gles->ImmediateColor(1, 1, 1, 1);
            gles->ImmediateTexCoordAll((corner[0] + 1) / 2, (corner[1] + 1) / 2, 0);
            gles->ImmediateVertex(corner[0], corner[1], 0);
        }
        gles->ImmediateEnd();
    }
    void TearDown() override
    {
        if (gles)
        {
            gles->DeleteTextureCombiners(m_Combiners);
            SetGfxDevice(new NullGfxDevice());
        }
        GLESPixelTest::TearDown();
    }

    GfxDeviceGLES* gles = nullptr;
    TextureSlotsByName m_Slots;
    ScopedPropertyEvaluator m_Evaluator{m_Slots};
    ShaderLang::TexStage m_Stage;
    TextureCombiners* m_Combiners = nullptr;
};

TEST_F(TextureGLESTest, PaddedCopyRepeatsTheEdges)
{
    gles = device.get();
    SetGfxDevice(device.release());
    auto* texture = CreateObject<Texture2D>(kAfterLoadCreatedInCode, kMemTexture);
    ASSERT_TRUE(texture->AllocateImage(100, 60, kTexFormatRGBA32, 0, 1));
    uint8_t* pixels = texture->GetImageData();
    for (int y = 0; y < 60; ++y)
    {
        for (int x = 0; x < 100; ++x)
        {
            uint8_t* p = pixels + (y * 100 + x) * 4;
            const bool lastColumn = x == 99;
            const bool lastRow = y == 59;
            p[0] = !lastColumn && !lastRow ? 255 : 0;
            p[1] = !lastColumn && lastRow ? 255 : 0;
            p[2] = lastColumn ? 255 : 0;
            p[3] = 255;
        }
    }
    texture->GetSettings().m_FilterMode = kTexFilterNearest;
    texture->GetSettings().m_WrapMode = kTexWrapClamp;
    texture->UploadKeepingMipMaps();
    ASSERT_TRUE(texture->IsPaddedUploaded());
    UsePaddedTexture(texture->GetPaddedTextureID());
    DrawQuad();
    // The 32-pixel screen spans the 128 x 64 texture: screen column 31 is
    // texel column 124, past the picture's 100; screen row 31 is texel row 62.
    EXPECT_EQ(Pixel(8, 8), (PixelRGBA{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(31, 8), (PixelRGBA{0, 0, 255, 255})) << "the last column repeats to the right";
    EXPECT_EQ(Pixel(8, 31), (PixelRGBA{0, 255, 0, 255})) << "the last row repeats upwards";
    EXPECT_EQ(Pixel(31, 31), (PixelRGBA{0, 0, 255, 255}));
    DeleteObject(texture);
}
} // namespace
