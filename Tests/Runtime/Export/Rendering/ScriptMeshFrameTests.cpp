// A mesh built from C# drawn in a whole camera frame on a real OpenGL ES 1.1
// context and read back with glReadPixels, and a C# camera effect
// (OnRenderImage with Graphics.Blit) drawn over that frame.

#include <gtest/gtest.h>

#include <memory>

#include "External/shaderlang/Library/bindabletexture.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/Export/Rendering/RenderingBindingSupport.h"
#include "Tests/Runtime/Mono/BindingTestSupport.h"
#include "Tests/Support/GLESTestContext.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
// Script components and the render textures of the camera effect.
[[maybe_unused]] const bool s_EffectClasses =
    AddObjectModelTestClass(&MonoBehaviour::RegisterClass, &MonoBehaviour::InitializeClass) &&
    AddObjectModelTestClass(&RenderTexture::RegisterClass);

// Unlit: the texture (white) times the vertex colour.
const char kVertexColorShader[] = R"_(Shader "VertexColor" {
Properties { _MainTex ("t", 2D) = "white" {} }
SubShader { Pass {
  Cull Off Lighting Off
  BindChannels { Bind "Color", color Bind "Vertex", vertex Bind "TexCoord", texcoord }
  SetTexture [_MainTex] { combine texture * primary }
} }
})_";

// Needs a working OpenGL ES 1.1 context; without one the tests are skipped. SetUp then stops
// halfway, so TearDown has to cope with both a full and a partial setup.
class ScriptMeshFrameTest : public BindingScriptTest
{
protected:
    // Side of the square context and of the window. The tests read x = 8 and x = 24 at y = 16, the
    // middles of the left and right halves.
    static constexpr int kSize = 32;

    void SetUp() override
    {
        BindingScriptTest::SetUp();
        // Created before the device, because the GLES device issues its calls to the current
        // context.
        context = std::make_unique<GLESTestContext>(1, kSize, kSize);
        // GTEST_SKIP returns from SetUp, but TearDown still runs, with the managers null and the
        // device untouched.
        if (!context->IsValid())
            GTEST_SKIP() << "no OpenGL ES 1.1 context on this machine";
        ShaderLang::CleanupShaderLang();
        testing::internal::CaptureStdout();
        SetGfxDevice(CreateGfxDeviceGLES());
        testing::internal::GetCapturedStdout();
        ShaderLang::InitShaderLang();
        GfxDevice& device = GetGfxDevice();
        white = device.CreateTextureID();
        // One opaque white RGBA texel, 4 bytes in all. Multiplying by it changes nothing: a vertex
        // red of 204 stays 204 * 255 / 255 = 204.
        const uint8_t texel[4] = {255, 255, 255, 255};
        device.UploadTexture2D(white, kTexDim2D, texel, 4, 1, 1, kTexFormatRGBA32, 1, true, 0, 0, 0);
        device.SetTextureParams(white, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false, 0);
        // Makes the white texel the default for dimensions 1 to 5, so a material whose _MainTex
        // was not set samples white.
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
        // The same test as in SetUp, so the full teardown runs just when the full setup did.
        if (context && context->IsValid())
        {
            BindingScriptTest::TearDown();
            // Works off pending renderer updates while the materials, the scene and the device are
            // still there.
            Renderer::FlushPendingUpdates();
            // The material goes before the shader it was made from. The two loops below keep the
            // same order for what MaterialFrom made.
            for (Object* object : {static_cast<Object*>(material), static_cast<Object*>(shader)})
                DeleteObject(object);
            for (Orvex::Material* made : materials)
                DeleteObject(made);
            for (Shader* made : shaders)
                DeleteObject(made);
            // The defaults name a texture of the device that is about to be replaced, so they are
            // set back to empty IDs first.
            for (int dimension = 1; dimension <= 5; ++dimension)
                ShaderLang::SetDefaultTextureID(dimension, TextureID());
            Shader::CleanupShaders();
            // Emptied before the managers are deleted below, so the global slots do not hold
            // dangling pointers.
            for (int slot : {kRenderSettings, kScene, kRenderManager})
                SetGlobalManager(slot, nullptr);
            for (Object* object : {static_cast<Object*>(settings), static_cast<Object*>(scene),
                                   static_cast<Object*>(manager)})
                DeleteObject(object);
            // The GLES device is replaced while its context is still alive; the context itself is
            // released last.
            SetGfxDevice(new NullGfxDevice());
            ResetGraphicsCaps();
        }
        else
        {
            // After a skip only the base and the context were set up, so nothing else is undone
            // here.
            BindingScriptTest::TearDown();
        }
        context.reset();
    }

    // Both objects are recorded for TearDown, so the caller must not delete them. A parse failure
    // is reported but does not stop the test, and a material is returned all the same.
    Orvex::Material* MaterialFrom(const char* text)
    {
        auto* made = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(made->SetScript(text));
        testing::internal::GetCapturedStdout();
        shaders.push_back(made);
        Orvex::Material* result = Orvex::Material::CreateMaterial(made, 0);
        materials.push_back(result);
        return result;
    }

    std::unique_ptr<GLESTestContext> context;
    std::vector<Shader*> shaders;
    std::vector<Orvex::Material*> materials;
    RenderManager* manager = nullptr;
    Orvex::Scene* scene = nullptr;
    RenderSettings* settings = nullptr;
    // This pair is filled by the first test alone; objects from MaterialFrom go into the vectors
    // above.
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
    // With the camera at z = -5 and no rotation on either object, the mesh lies 10 units straight
    // ahead.
    drawn.GetComponent<Transform>().SetPosition(Vector3f(0, 0, 5));
    // The probe builds the mesh and puts it and the material on the object, so the native side
    // only has to draw the result.
    ExpectNoFailures("BuildTwoColouredQuads", {ObjectToScriptingObject(&drawn), ObjectToScriptingObject(material)});

    GameObject& eye = *CreateGameObjectWithComponents("Eye", "Transform", "Camera", nullptr);
    eye.GetComponent<Transform>().SetPosition(Vector3f(0, 0, -5));
    Camera& camera = eye.GetComponent<Camera>();
    camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    // The order counts: queued renderer changes are applied first, culling then collects what is
    // visible, and Render draws that.
    Renderer::FlushPendingUpdates();
    camera.StandaloneCull();
    camera.Render(Camera::kRenderFlagSetRenderTarget);

    // The quads' colours are 51/255 steps, drawn unlit: exact within 2/255.
    EXPECT_TRUE(PixelNear(context->ReadPixel(8, 16), {204, 51, 0, 255})) << "left: the reddish quad";
    EXPECT_TRUE(PixelNear(context->ReadPixel(24, 16), {0, 102, 255, 255})) << "right: the blue quad";
    // OpenGL counts rows from the bottom, so y = 30 of 32 lies near the top edge, where the clear
    // colour (0, 0, 0, 1) must show.
    EXPECT_TRUE(PixelNear(context->ReadPixel(16, 30), {0, 0, 0, 255})) << "above both: the background";
}

// An effect script on the camera: OnRenderImage runs once a frame after
// Start, its Blit tints the whole picture into the screen, and once the
// component is gone the frame is drawn plain again. A method marked
// ImageEffectOpaque makes an after-opaque filter.
TEST_F(ScriptMeshFrameTest, ACSharpEffectTintsTheFrameThroughGraphicsBlit)
{
    Orvex::Material* quads = MaterialFrom(kVertexColorShader);
    GameObject& drawn = *CreateGameObjectWithComponents("Drawn", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    drawn.GetComponent<Transform>().SetPosition(Vector3f(0, 0, 5));
    ExpectNoFailures("BuildTwoColouredQuads", {ObjectToScriptingObject(&drawn), ObjectToScriptingObject(quads)});
    GameObject& eye = *CreateGameObjectWithComponents("Eye", "Transform", "Camera", nullptr);
    eye.GetComponent<Transform>().SetPosition(Vector3f(0, 0, -5));
    Camera& camera = eye.GetComponent<Camera>();
    camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));

    // Temporary textures take the size of the camera the rendering service names.
    RenderBufferManager::InitializeClass();
    // TearDown does not undo the buffer manager or the service, so the test removes them itself at
    // its end.
    InstallRenderingService();
    // The constant halves red and keeps the rest: (204, 51, 0) becomes (102, 51, 0). With ZTest
    // Always and ZWrite Off, the depth left by the scene cannot hide the tinted picture.
    Orvex::Material* tint = MaterialFrom(
        "Shader \"Test/Tint\" { Properties { _MainTex (\"\", 2D) = \"white\" {} } SubShader { Pass { "
        "ZTest Always Cull Off ZWrite Off Lighting Off "
        "SetTexture [_MainTex] { constantColor (0.5,1,1,1) combine texture * constant } } } }");
    std::string error;
    Component* effect = AddComponentToGameObject(
        eye, MonoBehaviour::kClassID, CreateScriptForClass(GetTestClass("OrvexTests", "TintingEffect")), &error);
    ASSERT_NE(effect, nullptr) << error;
    // Assigned before the first frame, since the effect needs the material when its OnRenderImage
    // runs.
    ExpectNoFailures("SetEffectMaterial", {ObjectToScriptingObject(effect), ObjectToScriptingObject(tint)});
    // The effect is attached but not marked, so it must not count as an opaque filter; the marked
    // script further down gives the opposite answer.
    EXPECT_FALSE(camera.GetImageFilters().HasOpaqueFilters());

    // One complete frame, in the order the previous test uses. It reads the camera's filters
    // afresh, so effects added or destroyed between calls show in the next picture.
    const auto frame = [&] {
        Renderer::FlushPendingUpdates();
        camera.StandaloneCull();
        camera.Render(Camera::kRenderFlagSetRenderTarget);
    };
    frame();
    // Kept in a variable so that a failure can print the four channels.
    const PixelRGBA left = context->ReadPixel(8, 16);
    EXPECT_TRUE(PixelNear(left, {102, 51, 0, 255}))
        << "left: the reddish quad, red halved: " << left[0] << " " << left[1] << " " << left[2] << " " << left[3];
    // Blue does not show the tint: its red is already 0, and the other channels are multiplied by
    // 1.
    EXPECT_TRUE(PixelNear(context->ReadPixel(24, 16), {0, 102, 255, 255})) << "right: the blue quad";
    // A second frame separates once per frame from once in total: the probe must now count 2.
    frame();
    int twice = 2;
    ExpectNoFailures("EffectRan", {ObjectToScriptingObject(effect), &twice});
    EXPECT_EQ(GetRenderBufferManager()->GetTakenCount(), 0) << "the chain gave its textures back";

    DestroyObjectImmediate(effect);
    // Destroying the component takes it off the filter list at once, before another frame is
    // drawn.
    EXPECT_FALSE(camera.GetImageFilters().HasImageFilters());
    frame();
    EXPECT_TRUE(PixelNear(context->ReadPixel(8, 16), {204, 51, 0, 255})) << "plain again";

    // No frame is drawn with this script. The check covers only how its marked method is classed
    // when the component is added.
    Component* opaque = AddComponentToGameObject(
        eye, MonoBehaviour::kClassID, CreateScriptForClass(GetTestClass("OrvexTests", "OpaqueTintingEffect")),
        &error);
    ASSERT_NE(opaque, nullptr) << error;
    ExpectNoFailures("SetEffectMaterial", {ObjectToScriptingObject(opaque), ObjectToScriptingObject(tint)});
    EXPECT_TRUE(camera.GetImageFilters().HasOpaqueFilters());
    // The effect goes before the service and the texture buffers it would draw with.
    DestroyObjectImmediate(opaque);
    RemoveRenderingService();
    RenderBufferManager::CleanupClass();
}
} // namespace
