// A bent two-bone strip drawn by a whole camera frame on real OpenGL ES 1.1
// and 2.0 contexts: the per-frame pass skins it into the renderer's buffer,
// the vertex-lit loop draws it, and the pixels are read back where the
// hand-skinned strip does and does not lie.

#include <gtest/gtest.h>

#include <cmath>

#include "External/shaderlang/Library/bindabletexture.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/CameraPixelTestSupport.h"
#include "Tests/Runtime/Filters/Deformation/SkinnedMeshTestSupport.h"
#include "Tests/Support/GLESTestContext.h"
#include "Tools/BuiltinResources/BuiltinShaders.h"

namespace
{
[[maybe_unused]] const bool s_ShaderClasses =
    AddObjectModelTestClass(&Shader::RegisterClass) && AddObjectModelTestClass(&Orvex::Material::RegisterClass);

class SkinnedPixelTest : public CameraPixelTest, public testing::WithParamInterface<int>
{
protected:
    int ApiVersion() const override { return GetParam(); }
    void SetUp() override
    {
        CameraPixelTest::SetUp();
        if (HasContext())
            settings->SetAmbientLight(ColorRGBAf(0, 0, 0, 1));
    }

    Material* VertexLitMaterial(const ColorRGBAf& color)
    {
        auto* shader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
        objects.push_back(shader);
        testing::internal::CaptureStdout();
        shader->SetScript(FindBuiltinShaderText("Normal-VertexLit.shader"));
        testing::internal::GetCapturedStdout();
        Material* material = Material::CreateMaterial(shader, 0);
        objects.push_back(material);
        material->SetColor(FastPropertyName("_Color"), color);
        material->SetColor(FastPropertyName("_SpecColor"), ColorRGBAf(0, 0, 0, 0));
        return material;
    }

    // The frame as the player runs it: pending renderers, culling (which
    // shows the renderer to the camera), the skinning pass, the draw.
    void RenderFrame(Camera& camera)
    {
        Renderer::FlushPendingUpdates();
        camera.StandaloneCull();
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
        camera.Render(Camera::kRenderFlagSetRenderTarget);
    }

    PixelRGBA PixelAt(const Camera& camera, const Vector3f& world)
    {
        const Vector3f screen = camera.WorldToScreenPoint(world);
        return context->ReadPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
};

TEST_P(SkinnedPixelTest, ABentStripCoversItsHandSkinnedShape)
{
    const ColorRGBAf color(0.25f, 0.375f, 0.125f, 1.0f);
    const Vector3f origin(-0.75f, -0.25f, 5.0f);
    GameObject& owner = NewObject("Strip", origin);
    Mesh* mesh = NewTwoBoneStrip();
    objects.insert(objects.begin(), mesh);
    TwoBoneRig rig = AddTwoBoneRig(owner, *mesh);
    rig.renderer->SetMaterialCount(1);
    rig.renderer->SetMaterial(PPtr<Orvex::Material>(VertexLitMaterial(color)), 0);
    // The bend moves the strip out of its first bounds.
    rig.renderer->SetUpdateWhenOffscreen(true);
    GameObject& sun = NewObject("Sun");
    static_cast<Light*>(AddComponentToGameObject(sun, Light::kClassID, nullptr, nullptr))->SetType(kLightDirectional);
    Camera& camera = NewCamera("Camera", Vector3f(0, 0, 2));
    camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));

    // Facing the light, N.L = 1 everywhere: the bend is about z.
    auto lit = [&](const PixelRGBA& pixel) {
        return std::abs(pixel[0] - std::lround(color.r * 2.0f * 255.0f)) <= 2 &&
               std::abs(pixel[1] - std::lround(color.g * 2.0f * 255.0f)) <= 2 &&
               std::abs(pixel[2] - std::lround(color.b * 2.0f * 255.0f)) <= 2;
    };
    auto dark = [](const PixelRGBA& pixel) { return pixel[0] + pixel[1] + pixel[2] <= 2; };
    const Vector3f firstSegment = origin + Vector3f(0.4f, 0.0f, 0.0f);
    const Vector3f straightEnd = origin + Vector3f(1.75f, 0.0f, 0.0f);
    const Vector3f bentEnd = origin + Vector3f(1.0f, 0.7f, 0.0f);

    RenderFrame(camera);
    EXPECT_TRUE(lit(PixelAt(camera, firstSegment)));
    EXPECT_TRUE(lit(PixelAt(camera, straightEnd)));
    EXPECT_TRUE(dark(PixelAt(camera, bentEnd)));

    rig.bones[1]->SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), 3.14159265f / 2.0f));
    RenderFrame(camera);
    EXPECT_TRUE(lit(PixelAt(camera, firstSegment)));
    EXPECT_TRUE(dark(PixelAt(camera, straightEnd)));
    EXPECT_TRUE(lit(PixelAt(camera, bentEnd)));
}

INSTANTIATE_TEST_SUITE_P(BothDevices, SkinnedPixelTest, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 1 ? "OpenGLES11" : "OpenGLES20";
                         });
} // namespace
