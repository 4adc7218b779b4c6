// The GUI layer on a real OpenGL ES 1.1 context with the built-in resources
// the build writes: a nine-slice GUI texture and a GUI text in the default
// font (rendered by FreeType into its cache texture), read back as pixels.

#include <gtest/gtest.h>

#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Camera/RenderLayers/GUILayerClasses.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Filters/Misc/DynamicFontBackend.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Support/GLESTestContext.h"
#include "Tests/Support/ScratchFolder.h"
#include "Tools/BuiltinResources/BuiltinResourcesWriter.h"

namespace
{
class GUIPixelTest : public CameraTest
{
protected:
    static constexpr int kSize = 64;

    void SetUp() override
    {
        CameraTest::SetUp();
        manager->SetWindowRect(Rectf(0, 0, kSize, kSize));
        context = std::make_unique<GLESTestContext>(1, kSize, kSize);
        if (!context->IsValid())
            GTEST_SKIP() << "no OpenGL ES 1.1 context on this machine";
        ShaderLang::CleanupShaderLang();
        testing::internal::CaptureStdout();
        SetGfxDevice(CreateGfxDeviceGLES());
        ShaderLang::InitShaderLang();
        SetDynamicFontBackend(&GetFreeTypeFontBackend());
        m_SavedBaseFolder = GetBaseFolder();
        SetBaseFolder(m_Folder.Path());
        m_Persistent = new PathNamePersistentManager(0, 2);
        ASSERT_TRUE(WriteBuiltinResources(m_Folder.Path()));
        m_Persistent->SetPathRemap(kBuiltinResourcesPath, JoinPath(m_Folder.Path(), kBuiltinResourcesFileName));
        GetBuiltinResourceManager().RegisterBuiltinResources();
        testing::internal::GetCapturedStdout();
        InstallGUILayerService();
    }
    void TearDown() override
    {
        if (!context || !context->IsValid())
        {
            CameraTest::TearDown();
            context.reset();
            return;
        }
        RemoveGUILayerService();
        Shader::CleanupShaders();
        CameraTest::TearDown();
        // What came from the resources file goes with the file.
        std::vector<Object*> objects;
        Object::FindObjectsDerivedFrom(Object::kClassID, &objects, false);
        for (Object* object : objects)
            if (object->GetInstanceID() > 0)
                DeleteObjectLocked(object);
        delete m_Persistent;
        SetBaseFolder(m_SavedBaseFolder);
        SetDynamicFontBackend(nullptr);
        ResetGraphicsCaps();
        context.reset();
    }
    Camera& GUICamera()
    {
        Camera& camera = NewCamera("Camera", Vector3f(0, 0, -10));
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        AddTestComponent(camera.GetGameObject(), GUILayer::kClassID);
        return camera;
    }
    void Render(Camera& camera)
    {
        Renderer::FlushPendingUpdates();
        camera.StandaloneCull();
        camera.Render(Camera::kRenderFlagSetRenderTarget);
    }

    std::unique_ptr<GLESTestContext> context;

private:
    ScratchFolder m_Folder;
    std::string m_SavedBaseFolder;
    PersistentManager* m_Persistent = nullptr;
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
    GameObject& object = NewObject("Image", Vector3f(0.5f, 0.5f, 0));
    object.GetComponent<Transform>().SetLocalScale(Vector3f(0, 0, 1));
    auto* image = static_cast<GUITexture*>(AddTestComponent(object, GUITexture::kClassID));
    image->SetPixelInset(Rectf(-16, -16, 32, 32));
    image->SetBorders(1, 1, 1, 1);
    image->SetTexture(PPtr<Texture>(FramedTexture()));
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
    GameObject& object = NewObject("Image", Vector3f(0.5f, 0.5f, 0));
    object.GetComponent<Transform>().SetLocalScale(Vector3f(0, 0, 1));
    auto* image = static_cast<GUITexture*>(AddTestComponent(object, GUITexture::kClassID));
    image->SetPixelInset(Rectf(-15, -15, 30, 30));
    image->SetColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    image->SetTexture(PPtr<Texture>(texture));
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
