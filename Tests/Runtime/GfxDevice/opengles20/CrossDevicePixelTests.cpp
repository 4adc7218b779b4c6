// The same fixed-function scene through the OpenGL ES 1.1 device (GL's own
// pipeline) and the ES 2.0 device (generated programs), each on its own
// Mesa context in one process: the frames must agree pixel for pixel within
// 3/255, which holds the emulation to what fixed function draws.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "../../../Support/GLESTestContext.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderProperties.h"
#include "Runtime/GfxDevice/TextureCombinersGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
// Side of the surface, of the viewport and of the rows AgreeingShare steps through, so the three
// change together.
constexpr int kFrameSize = 48;
constexpr int32_t kCheckerName = 3;

// Answers property lookups for both devices. Property 3 is a 2D texture whose ID equals its name,
// which lets DrawScene upload and bind it under one number; other names are reported as absent.
class CheckerSlot : public ShaderPropertyEvaluator
{
public:
    float EvaluateFloat(const ShaderLang::FloatRef& ref, const ShaderLang::PropertySheet*) const override
    {
        return ref.val;
    }
    Vector4f EvaluateVector(const ShaderLang::VectorRef& ref, const ShaderLang::PropertySheet*) const override
    {
        return Vector4f(ref.x.val, ref.y.val, ref.z.val, ref.w.val);
    }
    int GetTextureDimension(const ShaderLang::PropertySheet*, int32_t name) const override
    {
        return name == kCheckerName ? kTexDim2D : -1;
    }
    bool GetTextureBinding(const ShaderLang::PropertySheet*, int32_t name, TextureSlotBinding& out) const override
    {
        if (name != kCheckerName)
            return false;
        out.texture = TextureID(static_cast<uint32_t>(name));
        return true;
    }
};

// A lit, textured, vertex-coloured scene of quads facing different ways,
// optionally fogged, under a perspective camera.
void DrawScene(GfxDevice& device, bool fog)
{
    device.SetViewport(0, 0, kFrameSize, kFrameSize);
    device.SetProjectionMatrix(Matrix4x4f::MakePerspective(60.0f, 1.0f, 0.3f, 20.0f), false);
    device.SetViewMatrix(Matrix4x4f::MakeTranslation(Vector3f(0, 0, -3)));
    device.Clear(kGfxClearAll, ColorRGBAf(0.1f, 0.2f, 0.3f, 1), 1.0f, 0);
    device.SetDepthState(device.CreateDepthState(GfxDepthDesc()));

    const uint8_t texels[16] = {255, 255, 255, 255, 128, 128, 128, 255, 128, 128, 128, 255, 255, 255, 255, 255};
    const TextureID checker(kCheckerName);
    device.UploadTexture2D(checker, kTexDim2D, texels, sizeof(texels), 2, 2, kTexFormatRGBA32, 1, true, 0, 0, 0);
    device.SetTextureParams(checker, kTexDim2D, kTexFilterNearest, kTexWrapRepeat, 1, false, 0);
    // Static, so the stage outlives the combiners that are built from its address.
    static ShaderLang::TexStage stage;
    stage.textureName = kCheckerName;
    stage.colorCombiner = stage.alphaCombiner = 0x01010100; // texture times previous
    TextureCombiners* combiners = device.CreateTextureCombiners(1, &stage, nullptr, true, false);
    device.SetTextureCombiners(combiners, nullptr);

    const float ambient[4] = {0.8f, 0.8f, 0.8f, 1};
    const float diffuse[4] = {0.9f, 0.7f, 0.5f, 1};
    const float black[4] = {0, 0, 0, 1};
    device.SetFixedFunctionLighting(true, false, kColorMatDisabled);
    device.SetMaterial(ambient, diffuse, black, black, 0.0f);
    const float sceneAmbient[4] = {0.2f, 0.2f, 0.25f, 1};
    device.SetAmbient(sceneAmbient);
    GfxLight light;
    light.type = 1;
    // For a directional light this vector is the way the light travels, here down and away from
    // the camera. The direction to the light is its opposite, so before normalising, the three
    // front normals below meet it with dot products of 0.46, 0.8 and 0.82, and each quad gets its
    // own brightness.
    light.position = Vector3f(-0.3f, -0.5f, -0.8f);
    light.color = ColorRGBAf(1.0f, 0.9f, 0.8f, 1.0f);
    device.SetLight(0, light);
    device.DisableLights(1);
    if (fog)
    {
        GfxFogParams params;
        params.mode = kFogLinear;
        params.start = 1.0f;
        params.end = 6.0f;
        params.color = ColorRGBAf(0.5f, 0.5f, 0.5f, 1);
        device.EnableFog(params);
    }
    else
        device.DisableFog();

    // Three tilted quads side by side, one behind.
    const struct
    {
        // Only the normals tilt; the geometry stays flat at a constant z. The last quad has a
        // smaller image inside the middle one and is drawn after it, so which of the two shows
        // there is up to the depth test.
        float x, z, normalX, normalZ;
    } quads[] = {{-1.2f, 0.0f, -0.6f, 0.8f}, {0.0f, 0.0f, 0.0f, 1.0f}, {1.2f, 0.0f, 0.6f, 0.8f}, {0.0f, -2.0f, 0, 1}};
    for (const auto& quad : quads)
    {
        device.ImmediateBegin(kPrimitiveQuads);
        for (const auto& corner : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}})
        {
            device.ImmediateNormal(quad.normalX, 0, quad.normalZ);
            device.ImmediateTexCoordAll(corner.first + 0.5f, corner.second + 0.5f, 0);
            device.ImmediateVertex(quad.x + corner.first, corner.second, quad.z);
        }
        device.ImmediateEnd();
    }
    device.DeleteTextureCombiners(combiners);
    device.DeleteTexture(checker);
}

// Renders one frame with a context and device of its own, and returns an empty vector when no
// context can be made. Device must be the type that create really builds, because the result is
// cast without a check.
template <class Device>
std::vector<uint8_t> RenderFrame(int apiVersion, GfxDevice* (*create)(), bool fog)
{
    GLESTestContext context(apiVersion, kFrameSize, kFrameSize);
    if (!context.IsValid())
        return {};
    testing::internal::CaptureStdout();
    std::unique_ptr<Device> device(static_cast<Device*>(create()));
    testing::internal::GetCapturedStdout();
    DrawScene(*device, fog);
    std::vector<uint8_t> pixels = context.ReadAllPixels();
    // The device goes while its context is still current, and the caps are reset after it so that
    // the next device does not start from this one's.
    device.reset();
    ResetGraphicsCaps();
    return pixels;
}

// The share of pixels whose every channel is within 3/255.
double AgreeingShare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int firstColumn, int lastColumn)
{
    int agreeing = 0, total = 0;
    for (int y = 0; y < kFrameSize; ++y)
        for (int x = firstColumn; x <= lastColumn; ++x)
        {
            // Rows are tightly packed RGBA bytes: pixel (24, 1) starts at (48 + 24) * 4 = 288.
            const size_t at = (static_cast<size_t>(y) * kFrameSize + x) * 4;
            bool near = true;
            for (int c = 0; c < 4; ++c)
                near &= std::abs(a[at + c] - b[at + c]) <= 3;
            agreeing += near;
            ++total;
        }
    return static_cast<double>(agreeing) / total;
}
} // namespace

TEST(CrossDevicePixels, BothDevicesDrawTheSameLitTexturedFrame)
{
    CheckerSlot slots;
    SetShaderPropertyEvaluator(&slots);
    const std::vector<uint8_t> fixed = RenderFrame<GfxDeviceGLES>(1, &CreateGfxDeviceGLES, false);
    const std::vector<uint8_t> emulated = RenderFrame<GfxDeviceGLES20>(2, &CreateGfxDeviceGLES20, false);
    if (fixed.empty() || emulated.empty())
        GTEST_SKIP() << "no OpenGL ES 1.1 and 2.0 contexts on this machine";
    // The quads cover much of the frame: a comparison of two clears proves nothing.
    int drawn = 0;
    // 26 and 77 are the clear colour's red 0.1 and blue 0.3 as bytes. A pixel counts as drawn once
    // either differs by more than 3.
    for (size_t at = 0; at < fixed.size(); at += 4)
        drawn += std::abs(fixed[at] - 26) > 3 || std::abs(fixed[at + 2] - 77) > 3;
    // By the scene's geometry each front quad covers 14 x 14 pixels, 588 in all against a bar of
    // 576. Moving the camera or shrinking a quad can therefore fail this line without any device
    // change.
    EXPECT_GT(drawn, kFrameSize * kFrameSize / 4);
    // Of 2304 pixels at most 11 may disagree, which leaves room for a few edge pixels.
    EXPECT_GE(AgreeingShare(fixed, emulated, 0, kFrameSize - 1), 0.995);

    // ES 1.1 fogs by eye depth, the generated programs by distance: they
    // meet on the view axis, so the centre column is compared.
    const std::vector<uint8_t> fixedFog = RenderFrame<GfxDeviceGLES>(1, &CreateGfxDeviceGLES, true);
    const std::vector<uint8_t> emulatedFog = RenderFrame<GfxDeviceGLES20>(2, &CreateGfxDeviceGLES20, true);
    // One column has 48 pixels, and 47 of 48 is only 0.979, so here every pixel has to agree.
    EXPECT_GE(AgreeingShare(fixedFog, emulatedFog, kFrameSize / 2, kFrameSize / 2), 0.995);
    SetShaderPropertyEvaluator(nullptr);
}
