// Non-power-of-two textures through the OpenGL ES 1.1 device on a real
// context: their padded copies, drawn over the screen, show each level's
// last column and row repeated to the edges of the power-of-two texture, and
// they come back when the context is lost and made again.

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
const bool s_TextureClassesRegistered = AddObjectModelTestClass(&RegisterGraphicsClassesNow);

constexpr PixelRGBA kBlue = {0, 0, 255, 255};
constexpr PixelRGBA kGreen = {0, 255, 0, 255};

// The level's last column blue, the rest of its last row green, everything
// else the inside colour.
void FillEdgePattern(ImageReference& level, const PixelRGBA& inside)
{
    for (int y = 0; y < level.GetHeight(); ++y)
    {
        for (int x = 0; x < level.GetWidth(); ++x)
        {
            const PixelRGBA& color = x == level.GetWidth() - 1 ? kBlue : y == level.GetHeight() - 1 ? kGreen : inside;
            uint8_t* p = level.GetRowPtr(y) + x * 4;
            for (int channel = 0; channel < 4; ++channel)
                p[channel] = static_cast<uint8_t>(color[channel]);
        }
    }
}

class TextureGLESTest : public GLESPixelTest
{
protected:
    void SetUp() override
    {
        GLESPixelTest::SetUp();
        if (IsSkipped())
            return;
        InstallTextureService();
        gles = device.get();
        SetGfxDevice(device.release());
    }
    void TearDown() override
    {
        if (gles)
        {
            gles->DeleteTextureCombiners(m_Combiners);
            SetGfxDevice(new NullGfxDevice());
            RemoveTextureService();
        }
        GLESPixelTest::TearDown();
    }

    // A 100 x 60 RGBA texture, every data level in the edge pattern with its
    // own inside colour, clamped and point sampled.
    Texture2D* NewPatternTexture(bool mipMaps, const PixelRGBA* insideByLevel)
    {
        auto* texture = CreateObject<Texture2D>(kAfterLoadCreatedInCode, kMemTexture);
        EXPECT_TRUE(texture->AllocateImage(100, 60, kTexFormatRGBA32, mipMaps ? Texture2D::kMipMapFlag : 0, 1));
        for (int level = 0; level < texture->GetDataMipCount(); ++level)
        {
            ImageReference image;
            EXPECT_TRUE(texture->GetWriteImageReference(&image, 0, level));
            FillEdgePattern(image, insideByLevel[level]);
        }
        texture->GetSettings().m_FilterMode = kTexFilterNearest;
        texture->GetSettings().m_WrapMode = kTexWrapClamp;
        return texture;
    }

    // The screen-filling quad with the texture on unit 0.
    void DrawTexturedQuad(TextureID texture)
    {
        gles->DeleteTextureCombiners(m_Combiners);
        m_Stage.textureName = static_cast<int32_t>(texture.m_ID);
        m_Combiners = gles->CreateTextureCombiners(1, &m_Stage, nullptr, false, false);
        ASSERT_NE(m_Combiners, nullptr);
        gles->SetTextureCombiners(m_Combiners, nullptr);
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

    // The padded 128 x 64 texture's level 0 over the 32-pixel screen: screen
    // column 31 is texel column 124, past the picture's 100; screen row 31 is
    // texel row 62, past its 60.
    void ExpectLevelZeroEdges(const PixelRGBA& inside)
    {
        EXPECT_EQ(Pixel(8, 8), inside);
        EXPECT_EQ(Pixel(31, 8), kBlue) << "the last column repeats to the right";
        EXPECT_EQ(Pixel(8, 31), kGreen) << "the last row repeats upwards";
        EXPECT_EQ(Pixel(31, 31), kBlue);
    }

    GfxDeviceGLES* gles = nullptr;
    TextureSlotsByName m_Slots;
    ScopedPropertyEvaluator m_Evaluator{m_Slots};
    ShaderLang::TexStage m_Stage;
    TextureCombiners* m_Combiners = nullptr;
};

constexpr PixelRGBA kRed = {255, 0, 0, 255};

TEST_F(TextureGLESTest, PaddedCopyRepeatsTheEdges)
{
    Texture2D* texture = NewPatternTexture(false, &kRed);
    texture->UploadKeepingMipMaps();
    ASSERT_TRUE(texture->IsPaddedUploaded());
    DrawTexturedQuad(texture->GetPaddedTextureID());
    ExpectLevelZeroEdges(kRed);
    DeleteObject(texture);
}

// 7 data levels (100 x 60 to 1 x 1) fill 8 GL levels (128 x 64 to 1 x 1).
// Drawn onto 32 x 32 pixels, the 128 x 64 texture is sampled at GL level 2:
// 32 x 16 texels holding data level 2, 25 x 15, padded. Only a complete
// chain is sampled at all; an incomplete one leaves the quad white.
TEST_F(TextureGLESTest, MipMappedPaddedCopyRepeatsEachLevelsEdges)
{
    const PixelRGBA insides[7] = {{255, 0, 0, 255},   {255, 255, 0, 255}, {255, 0, 255, 255}, {128, 128, 128, 255},
                                  {0, 255, 255, 255}, {64, 0, 0, 255},    {0, 64, 0, 255}};
    Texture2D* texture = NewPatternTexture(true, insides);
    ASSERT_EQ(texture->GetDataMipCount(), 7);
    ASSERT_EQ(texture->GetGLMipCount(), 8);
    texture->UploadKeepingMipMaps();
    ASSERT_TRUE(texture->IsPaddedUploaded());
    DrawTexturedQuad(texture->GetPaddedTextureID());

    const PixelRGBA& levelTwo = insides[2];
    // Screen column x is texel column x; screen row y is texel row y / 2.
    EXPECT_EQ(Pixel(8, 8), levelTwo);
    EXPECT_EQ(Pixel(23, 27), levelTwo);
    EXPECT_EQ(Pixel(24, 8), kBlue) << "column 24 is the level's last";
    EXPECT_EQ(Pixel(31, 8), kBlue) << "and repeats to the right";
    EXPECT_EQ(Pixel(8, 28), kGreen) << "texel row 14 is the level's last";
    EXPECT_EQ(Pixel(8, 31), kGreen) << "and repeats upwards";
    EXPECT_EQ(Pixel(31, 31), kBlue);
    DeleteObject(texture);
}

// A 64 x 64 texture on a device that takes 32 at most: its level 1 becomes
// GL level 0, the chain is complete and the quad shows level 1 at 1:1.
TEST_F(TextureGLESTest, LevelsOverTheMaximumSizeLeaveACompleteChain)
{
    GetGraphicsCaps().maxTextureSize = 32;
    const PixelRGBA insides[7] = {{255, 0, 0, 255},     {255, 255, 0, 255}, {255, 0, 255, 255}, {0, 255, 255, 255},
                                  {128, 128, 128, 255}, {64, 0, 0, 255},    {0, 64, 0, 255}};
    auto* texture = CreateObject<Texture2D>(kAfterLoadCreatedInCode, kMemTexture);
    ASSERT_TRUE(texture->AllocateImage(64, 64, kTexFormatRGBA32, Texture2D::kMipMapFlag, 1));
    for (int level = 0; level < texture->GetDataMipCount(); ++level)
    {
        ImageReference image;
        ASSERT_TRUE(texture->GetWriteImageReference(&image, 0, level));
        FillEdgePattern(image, insides[level]);
    }
    texture->GetSettings().m_FilterMode = kTexFilterNearest;
    texture->UploadKeepingMipMaps();
    DrawTexturedQuad(texture->GetTextureID());
    EXPECT_EQ(Pixel(8, 8), insides[1]) << "a chain without GL level 0 is not sampled: the quad stays white";
    EXPECT_EQ(Pixel(31, 8), kBlue);
    DeleteObject(texture);
}

// A new context has none of the old one's textures: the device's rebuild
// makes every texture upload itself again and every render texture let go
// of its surfaces.
TEST_F(TextureGLESTest, TexturesComeBackWhenTheContextIsMadeAgain)
{
    Texture2D* texture = NewPatternTexture(false, &kRed);
    texture->UploadKeepingMipMaps();
    auto* target = CreateObject<RenderTexture>(kAfterLoadCreatedInCode, kMemTexture);
    target->SetWidth(16);
    target->SetHeight(16);
    ASSERT_TRUE(target->Create());

    context.reset();
    context = std::make_unique<GLESTestContext>(1, kSize, kSize);
    ASSERT_TRUE(context->IsValid());
    gles->OnContextRecreated();
    gles->SetViewport(0, 0, kSize, kSize);
    gles->Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
    DrawTexturedQuad(texture->GetPaddedTextureID());
    ExpectLevelZeroEdges(kRed);
    EXPECT_FALSE(target->IsCreated()) << "its surfaces belonged to the old context";
    DeleteObject(target);
    DeleteObject(texture);
}
} // namespace
