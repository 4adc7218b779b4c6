// Drawing through shaders and materials on a real OpenGL ES 1.1 context,
// read back with glReadPixels.

#include <cmath>

#include "External/shaderlang/Library/bindabletexture.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "ShaderTestSupport.h"
#include "Tests/Support/GLESTestContext.h"
#include "Tools/BuiltinResources/BuiltinShaders.h"

// Both pixels are copied first, so each argument is evaluated only once even though the message
// reads it four times. The channels are cast to int because a byte would be printed as a
// character. A pixel written with braces must be put in parentheses, or the preprocessor splits it
// at its commas.
#define EXPECT_PIXEL_NEAR(actual, expected, tolerance)                                                 \
    do                                                                                                 \
    {                                                                                                  \
        const PixelRGBA expectedPixel = expected;                                                      \
        const PixelRGBA actualPixel = (actual);                                                        \
        EXPECT_TRUE(PixelNear(actualPixel, expectedPixel, tolerance))                                  \
            << "got " << int(actualPixel[0]) << ", " << int(actualPixel[1]) << ", " << int(actualPixel[2]) \
            << ", " << int(actualPixel[3]) << " want " << int(expectedPixel[0]) << ", "                  \
            << int(expectedPixel[1]) << ", " << int(expectedPixel[2]) << ", " << int(expectedPixel[3]);  \
    } while (0)

namespace
{
class ShaderPixelTest : public testing::Test
{
protected:
    static constexpr int kSize = 32;

    void SetUp() override
    {
        context = std::make_unique<GLESTestContext>(1, kSize, kSize);
        // Skipping only leaves SetUp. TearDown still runs afterwards, which is why it checks the
        // context again.
        if (!context->IsValid())
            GTEST_SKIP() << "no OpenGL ES 1.1 context on this machine";
        // The shader library is shut down before the device is exchanged and started again
        // afterwards, so that its state is built on the real device.
        ShaderLang::CleanupShaderLang();
        testing::internal::CaptureStdout();
        SetGfxDevice(CreateGfxDeviceGLES());
        testing::internal::GetCapturedStdout();
        ShaderLang::InitShaderLang();
        GfxDevice& device = GetGfxDevice();
        device.SetViewport(0, 0, kSize, kSize);
        device.SetProjectionMatrix(Matrix4x4f::identity, true);
        device.SetViewMatrix(Matrix4x4f::identity);
        device.Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
        // The default 2D texture: one white texel.
        white = device.CreateTextureID();
        const uint8_t texel[4] = {255, 255, 255, 255};
        device.UploadTexture2D(white, kTexDim2D, texel, 4, 1, 1, kTexFormatRGBA32, 1, true, 0, 0, 0);
        device.SetTextureParams(white, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false, 0);
        // Stages without a texture of their own sample the default texture
        // of the dimension they expect, "any" included.
        for (int dimension = 1; dimension <= 5; ++dimension)
            ShaderLang::SetDefaultTextureID(dimension, white);
    }
    void TearDown() override
    {
        if (!context || !context->IsValid())
            return;
        // Objects go in the reverse order of their creation, so a material is deleted before the
        // shader it was made from.
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            DeleteObject(*it);
        // The default textures are library state that outlives the fixture, so they are emptied
        // before the device that made the texture goes away.
        for (int dimension = 1; dimension <= 5; ++dimension)
            ShaderLang::SetDefaultTextureID(dimension, TextureID());
        Shader::CleanupShaders();
        DestroyGfxDevice();
        // The context goes after the device, because OpenGL calls made while the device shuts down
        // need a current context.
        context.reset();
        // The capabilities are shared by all tests in the process, so those of the real device
        // must not stay behind.
        ResetGraphicsCaps();
    }

    // Creates a shader and a material for the text and enters both in the list that TearDown
    // deletes, so callers must not delete the result. The printed output is captured in any case
    // and handed over only if asked for.
    Material* MaterialFor(const std::string& text, std::string* printed = nullptr)
    {
        auto* shader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
        objects.push_back(shader);
        testing::internal::CaptureStdout();
        shader->SetScript(text);
        const std::string output = testing::internal::GetCapturedStdout();
        if (printed)
            *printed = output;
        Material* material = Material::CreateMaterial(shader, 0);
        objects.push_back(material);
        return material;
    }

    // A screen-filling quad facing the viewer, normal towards +z, wound
    // clockwise as the engine's front faces are.
    void DrawQuad()
    {
        GfxDevice& device = GetGfxDevice();
        device.ImmediateBegin(kPrimitiveTriangleStripDeprecated);
        // The corners are in strip order, left edge first. With identity matrices, -1 to 1 spans
        // the whole viewport, and (corner + 1) / 2 turns that into texture coordinates from 0 to
        // 1.
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
        for (const auto& corner : corners)
        {
            device.ImmediateNormal(0, 0, 1);
            device.ImmediateTexCoordAll((corner[0] + 1) / 2, (corner[1] + 1) / 2, 0);
            device.ImmediateVertex(corner[0], corner[1], 0);
        }
        device.ImmediateEnd();
    }

    std::unique_ptr<GLESTestContext> context;
    TextureID white;
    LogCapture log;
    std::vector<Object*> objects;
};
} // namespace

TEST_F(ShaderPixelTest, AShaderThatFailsToCompileDrawsMagenta)
{
    std::string printed;
    Material* material = MaterialFor("Shader \"Broken\" { SubShader { Pass { Lighting Sideways } } }", &printed);
    EXPECT_NE(printed.find("Unsupported: Broken\n"), std::string::npos) << printed;
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries()[0].message.rfind("Shader 'Broken': Parse error", 0), 0u) << log.Entries()[0].message;
    // The broken shader still offers a pass, that of the default shader, so the quad is drawn
    // instead of left out.
    ASSERT_NE(material->SetPass(0), nullptr);
    DrawQuad();
    EXPECT_PIXEL_NEAR(context->ReadPixel(kSize / 2, kSize / 2), (PixelRGBA{255, 0, 255, 255}), 1);
}

TEST_F(ShaderPixelTest, VertexLitQuadUnderOneDirectionalLight)
{
    Material* material = MaterialFor(FindBuiltinShaderText("Normal-VertexLit.shader"));
    ASSERT_TRUE(material->GetShader()->IsSupported());
    // Lighting multiplies each channel by 0.8 x 2 = 1.6. The largest, 0.375, gives 0.6, so none is
    // clamped at 1, which would happen above 0.625.
    const ColorRGBAf color(0.25f, 0.375f, 0.125f, 1.0f);
    material->SetColor(FastPropertyName("_Color"), color);
    // With no specular colour and black ambient light, the diffuse term is all that reaches the
    // pixel.
    material->SetColor(FastPropertyName("_SpecColor"), ColorRGBAf(0, 0, 0, 0));
    GfxDevice& device = GetGfxDevice();
    const float black[4] = {0, 0, 0, 1};
    device.SetAmbient(black);
    GfxLight light;
    light.type = 1;
    // Shining along -(0, 0.6, 0.8): N.L = 0.8 on the quad.
    light.position = Vector3f(0, -0.6f, -0.8f);
    light.color = ColorRGBAf(1, 1, 1, 1);
    device.SetLight(0, light);
    device.DisableLights(1);
    ASSERT_NE(material->SetPass(0), nullptr);
    DrawQuad();
    // diffuse x N.L, times the white texture, doubled.
    auto expected = [](float channel) { return static_cast<uint8_t>(std::lround(channel * 0.8f * 2.0f * 255.0f)); };
    // The expected pixel is 102, 153, 51: for red, 0.25 x 0.8 x 2 x 255 = 102. The tolerance of 2
    // leaves room for rounding on the way through the pipeline.
    EXPECT_PIXEL_NEAR(context->ReadPixel(kSize / 2, kSize / 2),
                      (PixelRGBA{expected(color.r), expected(color.g), expected(color.b), 255}), 2);
}

