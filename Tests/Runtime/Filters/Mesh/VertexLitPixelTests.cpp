// A whole camera frame on a real OpenGL ES context: a mesh renderer drawn by
// the vertex-lit render loop on OpenGL ES 1.1 through the built-in
// vertex-lit shader, and by the forward loop on OpenGL ES 2.0 through the
// built-in diffuse shader's GLSL passes, read back with glReadPixels; and
// the skybox behind them (its golden picture in Golden/; to review a new
// candidate run with ORVEX_UPDATE_GOLDEN_IMAGES=1).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "External/shaderlang/Library/bindabletexture.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/CameraPixelTestSupport.h"
#include "Tests/Support/GLESTestContext.h"
#include "Tests/Support/PNGTestImage.h"
#include "Tools/BuiltinResources/BuiltinShaders.h"

namespace
{
[[maybe_unused]] const bool s_ShaderClasses =
    AddObjectModelTestClass(&Shader::RegisterClass) && AddObjectModelTestClass(&Orvex::Material::RegisterClass);

class VertexLitFrameTest : public CameraPixelTest
{
protected:
    virtual const char* ShaderFile() const { return "Normal-VertexLit.shader"; }

    Material* VertexLitMaterial(const ColorRGBAf& color)
    {
        auto* shader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
        objects.push_back(shader);
        testing::internal::CaptureStdout();
        shader->SetScript(FindBuiltinShaderText(ShaderFile()));
        testing::internal::GetCapturedStdout();
        Material* material = Material::CreateMaterial(shader, 0);
        objects.push_back(material);
        material->SetColor(FastPropertyName("_Color"), color);
        material->SetColor(FastPropertyName("_SpecColor"), ColorRGBAf(0, 0, 0, 0));
        return material;
    }

    // A 4 x 4 square at the origin facing -z (towards a camera behind it).
    Mesh* FacingQuad()
    {
        auto* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->OnAfterLoad(kAfterLoadCreatedInCode);
        objects.push_back(mesh);
        const Vector3f positions[4] = {{-2, -2, 0}, {2, -2, 0}, {-2, 2, 0}, {2, 2, 0}};
        const Vector3f normals[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
        const Vector2f uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        mesh->SetVertices(positions, 4);
        mesh->SetNormals(normals, 4);
        mesh->SetUv(0, uvs, 4);
        const UInt16 indices[6] = {0, 2, 1, 1, 2, 3};
        mesh->SetIndices16(indices, 6, 0, false);
        mesh->RecalculateBounds();
        return mesh;
    }

    void RenderFrame(Camera& camera)
    {
        Renderer::FlushPendingUpdates();
        camera.StandaloneCull();
        camera.Render(Camera::kRenderFlagSetRenderTarget);
    }

    PixelRGBA RenderCentre(Camera& camera)
    {
        RenderFrame(camera);
        return context->ReadPixel(kSize / 2, kSize / 2);
    }

    MeshRenderer& AddQuadRenderer(GameObject& object, const ColorRGBAf& color)
    {
        auto* filter =
            static_cast<MeshFilter*>(AddComponentToGameObject(object, MeshFilter::kClassID, nullptr, nullptr));
        auto* renderer =
            static_cast<MeshRenderer*>(AddComponentToGameObject(object, MeshRenderer::kClassID, nullptr, nullptr));
        filter->SetSharedMesh(FacingQuad());
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Orvex::Material>(VertexLitMaterial(color)), 0);
        return *renderer;
    }

    // Shining along +z onto the quad's front: N.L = 1.
    Light& AddSun()
    {
        GameObject& lightObject = NewObject("Sun");
        auto* light = static_cast<Light*>(AddComponentToGameObject(lightObject, Light::kClassID, nullptr, nullptr));
        light->SetType(kLightDirectional);
        return *light;
    }
};

TEST_F(VertexLitFrameTest, ALitQuadMatchesTheHandWorkedColour)
{
    settings->SetAmbientLight(ColorRGBAf(0, 0, 0, 1));
    const ColorRGBAf color(0.25f, 0.375f, 0.125f, 1.0f);
    GameObject& quad = NewObject("Quad", Vector3f(0, 0, 5));
    AddQuadRenderer(quad, color);

    Light& light = AddSun();

    Camera& camera = NewCamera("Camera", Vector3f(0, 0, -5));
    camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    const PixelRGBA lit = RenderCentre(camera);
    auto expected = [](float channel) { return static_cast<int>(std::lround(channel * 2.0f * 255.0f)); };
    EXPECT_NEAR(lit[0], expected(color.r), 3);
    EXPECT_NEAR(lit[1], expected(color.g), 3);
    EXPECT_NEAR(lit[2], expected(color.b), 3);

    // With the light off only the (black) ambient is left.
    light.SetEnabled(false);
    const PixelRGBA dark = RenderCentre(camera);
    EXPECT_LE(dark[0] + dark[1] + dark[2], 6);
}

// A non-uniform scale is baked into a private copy of the mesh drawn with the
// rigid matrix; a uniform one stays in the matrix. Either way the quad must
// cover exactly its scaled extent, lit as unscaled (normals stay unit length).
// One renderer goes through the scales in turn, so the copy is made, rebuilt
// for a new scale and dropped again.
TEST_F(VertexLitFrameTest, AScaledQuadCoversItsScaledExtent)
{
    settings->SetAmbientLight(ColorRGBAf(0, 0, 0, 1));
    const ColorRGBAf color(0.25f, 0.375f, 0.125f, 1.0f);
    GameObject& quad = NewObject("Quad", Vector3f(0, 0, 5));
    AddQuadRenderer(quad, color);
    AddSun();
    Camera& camera = NewCamera("Camera", Vector3f(0, 0, -5));
    camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));

    // The unscaled quad spans the middle third of the view each way; scaled
    // by 3 along an axis it reaches both edges along that axis.
    struct Case
    {
        Vector3f scale;
        bool wide, tall;
    };
    const Case cases[] = {
        {{3, 1, 3}, true, false}, {{1, 3, 1}, false, true}, {{3, 3, 3}, true, true}, {{1, 1, 1}, false, false}};
    auto lit = [](const PixelRGBA& pixel) { return std::abs(pixel[1] - std::lround(0.375f * 2.0f * 255.0f)) <= 3; };
    auto dark = [](const PixelRGBA& pixel) { return pixel[0] + pixel[1] + pixel[2] <= 6; };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale.x << "," << c.scale.y << "," << c.scale.z);
        quad.GetComponent<Transform>().SetLocalScale(c.scale);
        RenderFrame(camera);
        EXPECT_TRUE(lit(context->ReadPixel(kSize / 2, kSize / 2)));
        for (int edge : {1, kSize - 2})
        {
            const PixelRGBA side = context->ReadPixel(edge, kSize / 2);
            const PixelRGBA end = context->ReadPixel(kSize / 2, edge);
            EXPECT_TRUE(c.wide ? lit(side) : dark(side)) << "column " << edge;
            EXPECT_TRUE(c.tall ? lit(end) : dark(end)) << "row " << edge;
        }
    }
}
// The same frame on OpenGL ES 2.0: cameras take the forward path there.
class ForwardFrameTest : public VertexLitFrameTest
{
protected:
    int ApiVersion() const override { return 2; }
    const char* ShaderFile() const override { return "Normal-Diffuse.shader"; }
};

TEST_F(ForwardFrameTest, AQuadUnderTheMainLightAndAmbientThenWithOneAdditivePointOrSpotLight)
{
    // Ambient 0.2 becomes harmonics coefficient 0.2 x 3.5449078, which the
    // base pass evaluates back to 0.2; the main light (0.5, facing the quad)
    // adds 0.5 x N.L x 2 = 1: the albedo times 1.2.
    settings->SetAmbientLight(ColorRGBAf(0.2f, 0.2f, 0.2f, 1));
    const ColorRGBAf color(0.25f, 0.375f, 0.125f, 1.0f);
    GameObject& quad = NewObject("Quad", Vector3f(0, 0, 5));
    AddQuadRenderer(quad, color);
    AddSun().SetIntensity(0.5f);
    Camera& camera = NewCamera("Camera", Vector3f(0, 0, -5));
    camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    auto expectLit = [&](const PixelRGBA& pixel, float light) {
        EXPECT_NEAR(pixel[0], color.r * light * 255.0f, 2);
        EXPECT_NEAR(pixel[1], color.g * light * 255.0f, 2);
        EXPECT_NEAR(pixel[2], color.b * light * 255.0f, 2);
    };
    expectLit(RenderCentre(camera), 1.2f);

    // A white point light of range 10, 2 in front of the quad's centre: in
    // light space the centre is at 0.2, squared 0.04, attenuation
    // 1 / (1 + 25 x 0.04) = 0.5; N.L = 1; doubled: the additive pass adds
    // the albedo once more.
    GameObject& lamp = NewObject("Lamp", Vector3f(0, 0, 3));
    auto* point = static_cast<Light*>(AddComponentToGameObject(lamp, Light::kClassID, nullptr, nullptr));
    point->SetType(kLightPoint);
    point->SetRange(10.0f);
    expectLit(RenderCentre(camera), 2.2f);

    // As a spot shining onto the quad the centre lies on its axis: the same.
    point->SetType(kLightSpot);
    point->SetSpotAngle(60.0f);
    expectLit(RenderCentre(camera), 2.2f);
    // Turned away, nothing is added.
    lamp.GetComponent<Transform>().SetLocalEulerAngles(Vector3f(0, 180, 0));
    expectLit(RenderCentre(camera), 1.2f);
}
} // namespace

namespace
{
// Twenty small quads sharing one material go out as one dynamic batch; the
// picture must be the one their single draws make (each quad then has a
// material of its own, which keeps them apart).
TEST_F(VertexLitFrameTest, ADynamicBatchDrawsThePixelsOfItsSingleDraws)
{
    settings->SetAmbientLight(ColorRGBAf(0.1f, 0.1f, 0.1f, 1));
    const ColorRGBAf color(0.25f, 0.375f, 0.125f, 1.0f);
    Material* shared = VertexLitMaterial(color);
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 20; ++i)
    {
        // A 5 x 4 grid of quads a fifth of the size, each turned about z.
        GameObject& quad = NewObject("Quad", Vector3f(-4.0f + 2.0f * (i % 5), -3.0f + 2.0f * (i / 5), 5));
        Transform& transform = quad.GetComponent<Transform>();
        transform.SetLocalScale(Vector3f(0.2f, 0.2f, 0.2f));
        transform.SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.1f * static_cast<float>(i)));
        MeshRenderer& renderer = AddQuadRenderer(quad, color);
        renderer.SetMaterial(PPtr<Orvex::Material>(shared), 0);
        renderers.push_back(&renderer);
    }
    AddSun();
    Camera& camera = NewCamera("Camera", Vector3f(0, 0, -5));
    camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));

    auto frame = [&](int& draws, int& batches) {
        GfxDeviceStats& stats = GetGfxDevice().GetFrameStats();
        const int drawsBefore = stats.drawCalls, batchesBefore = stats.batches;
        RenderFrame(camera);
        draws = stats.drawCalls - drawsBefore;
        batches = stats.batches - batchesBefore;
        std::vector<uint8_t> pixels(kSize * kSize * 4);
        EXPECT_TRUE(GetGfxDevice().ReadPixels(0, 0, kSize, kSize, pixels.data()));
        return pixels;
    };
    int draws = 0, batches = 0;
    const std::vector<uint8_t> batched = frame(draws, batches);
    EXPECT_EQ(batches, 1);
    EXPECT_EQ(draws, 1);

    for (MeshRenderer* renderer : renderers)
        renderer->SetMaterial(PPtr<Orvex::Material>(VertexLitMaterial(color)), 0);
    const std::vector<uint8_t> single = frame(draws, batches);
    EXPECT_EQ(batches, 0);
    EXPECT_EQ(draws, 20);

    int lit = 0, worst = 0;
    for (size_t i = 0; i < batched.size(); ++i)
    {
        worst = std::max(worst, std::abs(int(batched[i]) - int(single[i])));
        lit += i % 4 == 1 && single[i] > 50 ? 1 : 0;
    }
    EXPECT_LE(worst, 1);
    EXPECT_GT(lit, 20) << "the quads are in the picture";
}
} // namespace

// The sky drawn between the two queues, on OpenGL ES 1.1.
namespace
{
[[maybe_unused]] const bool s_TextureClass = AddObjectModelTestClass(&Texture2D::RegisterClass);

// A face pass: the texture tinted by the face's own colour, behind everything.
std::string SkyPass(const char* color)
{
    return std::string("Pass { ZWrite Off Cull Off Lighting Off SetTexture [_FaceTex] { constantColor (") + color +
           ") combine texture * constant } }";
}

class SkyboxFrameTest : public VertexLitFrameTest
{
protected:
    Material* SkyMaterial(const std::string& passes)
    {
        auto* shader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
        objects.push_back(shader);
        testing::internal::CaptureStdout();
        shader->SetScript(("Shader \"Test/Sky\" { Properties { _FaceTex (\"\", 2D) = \"white\" {} } SubShader { " +
                           passes + " } }")
                              .c_str());
        testing::internal::GetCapturedStdout();
        Material* material = Material::CreateMaterial(shader, 0);
        objects.push_back(material);
        return material;
    }
    // Texels 64, 128 (right of it), 192 (above it) and 255, point sampled.
    Texture2D* Quadrants()
    {
        auto* texture = CreateObject<Texture2D>(kAfterLoadCreatedInCode, kMemTexture);
        objects.push_back(texture);
        EXPECT_TRUE(texture->AllocateImage(2, 2, kTexFormatRGBA32, 0, 1));
        const uint8_t levels[4] = {64, 128, 192, 255};
        for (int i = 0; i < 4; ++i)
            std::fill_n(texture->GetImageData() + i * 4, 4, levels[i]);
        texture->GetSettings().m_FilterMode = kTexFilterNearest;
        texture->GetSettings().m_WrapMode = kTexWrapClamp;
        texture->UploadKeepingMipMaps();
        return texture;
    }
    void ExpectPixel(int x, int y, const PixelRGBA& expected, const char* what)
    {
        const PixelRGBA actual = context->ReadPixel(x, y);
        EXPECT_TRUE(PixelNear(actual, expected, 3))
            << what << ": " << actual[0] << " " << actual[1] << " " << actual[2] << " " << actual[3];
    }
    Camera& SkyCamera()
    {
        Camera& camera = NewCamera("Camera");
        camera.SetFov(90.0f);
        // The sky clears only depth: what the colour buffer held must not show.
        camera.SetBackgroundColor(ColorRGBAf(1, 0, 0, 1));
        GetGfxDevice().Clear(kGfxClearAll, ColorRGBAf(1, 0, 0, 1), 1.0f, 0);
        return camera;
    }
};

TEST_F(SkyboxFrameTest, SixPassesDrawOneTexturedFaceEachBehindTheOpaqueQueue)
{
    const char* faces[6] = {"1,0.5,0.5,1", "0.5,1,0.5,1", "0.5,0.5,1,1", "1,1,0.5,1", "0.5,1,1,1", "1,0.5,1,1"};
    std::string passes;
    for (const char* face : faces)
        passes += SkyPass(face);
    Material* sky = SkyMaterial(passes);
    sky->SetTexture(FastPropertyName("_FaceTex"), Quadrants());
    settings->SetSkyboxMaterial(sky);
    settings->SetAmbientLight(ColorRGBAf(0, 0, 0, 1));
    const ColorRGBAf color(0.25f, 0.375f, 0.125f, 1.0f);
    AddQuadRenderer(NewObject("Quad", Vector3f(0, 0, 5)), color);
    AddSun();

    // Looking along +z the +z face fills the 90-degree view, its texture
    // upright: u runs with x, v with y (alpha is the texel's).
    Camera& camera = SkyCamera();
    RenderFrame(camera);
    ExpectPixel(6, 6, {64, 32, 32, 64}, "lower left");
    ExpectPixel(25, 6, {128, 64, 64, 128}, "lower right");
    ExpectPixel(6, 25, {192, 96, 96, 192}, "upper left");
    ExpectPixel(kSize / 2, kSize / 2, {128, 191, 64, 255}, "the lit quad");

    // Turned up and to the right it sees +z, +x and +y meet.
    camera.GetGameObject().GetComponent<Transform>().SetLocalEulerAngles(Vector3f(-35, 45, 0));
    RenderFrame(camera);
    const PNGTestImage picture = ImageFromBottomUpRows(kSize, kSize, context->ReadAllPixels());
    for (int y = 0; y < kSize; ++y)
    {
        for (int x = 0; x < kSize; ++x)
        {
            const uint8_t* p = picture.Pixel(x, y);
            ASSERT_FALSE(PixelNear({p[0], p[1], p[2], p[3]}, {255, 0, 0, 255}, 3)) << x << ", " << y;
        }
    }
    const std::string mismatch =
        CompareWithGoldenImage(picture, std::string(ORVEX_MESH_GOLDEN_DIR) + "/SixSidedSkybox.png");
    EXPECT_TRUE(mismatch.empty()) << mismatch;
}

// Any other pass count is a cube map sky: the whole cube once per pass.
TEST_F(SkyboxFrameTest, OtherPassCountsDrawTheWholeCubeOncePerPass)
{
    const std::string add = "Pass { ZWrite Off Cull Off Lighting Off Blend One One "
                            "SetTexture [_FaceTex] { constantColor (0.25,0.25,0.25,1) combine constant } }";
    settings->SetSkyboxMaterial(SkyMaterial(add + add));
    Camera& camera = SkyCamera();
    for (const Vector3f& euler : {Vector3f(0, 0, 0), Vector3f(0, 180, 0), Vector3f(90, 0, 0), Vector3f(-60, 120, 0)})
    {
        camera.GetGameObject().GetComponent<Transform>().SetLocalEulerAngles(euler);
        GetGfxDevice().Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        RenderFrame(camera);
        for (const auto& [x, y] : {std::pair{0, 0}, {kSize - 1, 0}, {kSize / 2, kSize / 2}, {0, kSize - 1}})
            EXPECT_NEAR(context->ReadPixel(x, y)[0], 128, 3) << euler.x << " " << euler.y << " at " << x << ", " << y;
    }
}
} // namespace
