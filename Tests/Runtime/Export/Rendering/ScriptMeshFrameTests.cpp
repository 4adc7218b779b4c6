// A mesh built from C# drawn in a whole camera frame on a real OpenGL ES 1.1
// context and read back with glReadPixels.

#include <gtest/gtest.h>

#include <memory>

#include "External/shaderlang/Library/bindabletexture.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/Export/Rendering/RenderingBindingSupport.h"
#include "Tests/Runtime/Mono/BindingTestSupport.h"
#include "Tests/Support/GLESTestContext.h"

namespace
{
// Unlit: the texture (white) times the vertex colour.
const char kVertexColorShader[] = R"_(Shader "VertexColor" {
Properties { _MainTex ("t", 2D) = "white" {} }
SubShader { Pass {
  Cull Off Lighting Off
  BindChannels { Bind "Color", color Bind "Vertex", vertex Bind "TexCoord", texcoord }
  SetTexture [_MainTex] { combine texture * primary }
} }
})_";

class ScriptMeshFrameTest : public BindingScriptTest
{
protected:
    static constexpr int kSize = 32;

    void SetUp() override
    {
        BindingScriptTest::SetUp();
        context = std::make_unique<GLESTestContext>(1, kSize, kSize);
        if (!context->IsValid())
            GTEST_SKIP() << "no OpenGL ES 1.1 context on this machine";
        ShaderLang::CleanupShaderLang();
        testing::internal::CaptureStdout();
        SetGfxDevice(CreateGfxDeviceGLES());
        testing::internal::GetCapturedStdout();
        ShaderLang::InitShaderLang();
        GfxDevice& device = GetGfxDevice();
        white = device.CreateTextureID();
        const uint8_t texel[4] = {255, 255, 255, 255};
        device.UploadTexture2D(white, kTexDim2D, texel, 4, 1, 1, kTexFormatRGBA32, 1, true, 0, 0, 0);
        device.SetTextureParams(white, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false, 0);
        for (int dimension = 1; dimension <= 5; ++dimension)
            ShaderLang::SetDefaultTextureID(dimension, white);
        manager = CreateObject<RenderManager>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kRenderManager, manager);
        manager->SetWindowRect(Rectf(0.0f, 0.0f, kSize, kSize));
        scene = CreateObject<Orvex::Scene>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kScene, scene);
        settings = CreateObject<RenderSettings>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kRenderSettings, settings);
    }
    void TearDown() override
    {
        if (context && context->IsValid())
        {
            BindingScriptTest::TearDown();
            Renderer::FlushPendingUpdates();
            for (Object* object : {static_cast<Object*>(material), static_cast<Object*>(shader)})
                DeleteObject(object);
            for (int dimension = 1; dimension <= 5; ++dimension)
                ShaderLang::SetDefaultTextureID(dimension, TextureID());
            Shader::CleanupShaders();
            for (int slot : {kRenderSettings, kScene, kRenderManager})
                SetGlobalManager(slot, nullptr);
            for (Object* object : {static_cast<Object*>(settings), static_cast<Object*>(scene),
                                   static_cast<Object*>(manager)})
                DeleteObject(object);
            SetGfxDevice(new NullGfxDevice());
            ResetGraphicsCaps();
        }
        else
        {
            BindingScriptTest::TearDown();
        }
        context.reset();
    }

    std::unique_ptr<GLESTestContext> context;
    RenderManager* manager = nullptr;
    Orvex::Scene* scene = nullptr;
    RenderSettings* settings = nullptr;
    Shader* shader = nullptr;
    Orvex::Material* material = nullptr;
    TextureID white;
};

TEST_F(ScriptMeshFrameTest, AMeshBuiltInCSharpDrawsItsVertexColours)
{
    shader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(shader->SetScript(kVertexColorShader));
    testing::internal::GetCapturedStdout();
    material = Orvex::Material::CreateMaterial(shader, 0);

    GameObject& drawn = *CreateGameObjectWithComponents("Drawn", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    drawn.GetComponent<Transform>().SetPosition(Vector3f(0, 0, 5));
    ExpectNoFailures("BuildTwoColouredQuads", {ObjectToScriptingObject(&drawn), ObjectToScriptingObject(material)});

    GameObject& eye = *CreateGameObjectWithComponents("Eye", "Transform", "Camera", nullptr);
    eye.GetComponent<Transform>().SetPosition(Vector3f(0, 0, -5));
    Camera& camera = eye.GetComponent<Camera>();
    camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    Renderer::FlushPendingUpdates();
    camera.StandaloneCull();
    camera.Render(Camera::kRenderFlagSetRenderTarget);

    // The quads' colours are 51/255 steps, drawn unlit: exact within 2/255.
    EXPECT_TRUE(PixelNear(context->ReadPixel(8, 16), {204, 51, 0, 255})) << "left: the reddish quad";
    EXPECT_TRUE(PixelNear(context->ReadPixel(24, 16), {0, 102, 255, 255})) << "right: the blue quad";
    EXPECT_TRUE(PixelNear(context->ReadPixel(16, 30), {0, 0, 0, 255})) << "above both: the background";
}
} // namespace
