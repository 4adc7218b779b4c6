// Halos, lens flares and image filters on a real OpenGL ES 1.1 context with
// the built-in resources the build writes, read back as pixels and compared
// with small golden pictures (Tests/Runtime/Camera/Golden; to review new
// candidates run with ORVEX_UPDATE_GOLDEN_IMAGES=1).

#include <gtest/gtest.h>

#include <functional>

#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Runtime/Camera/TestImageEffect.h"
#include "Tests/Support/GLESTestContext.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/PNGTestImage.h"
#include "Tests/Support/ScratchBuiltinResources.h"

namespace
{
// Adds the classes these tests create themselves to those the shared camera support registers.
[[maybe_unused]] const bool s_EffectPixelTestClasses = AddObjectModelTestClass([] {
    Flare::RegisterClass();
    LensFlare::RegisterClass();
    Shader::RegisterClass();
    Orvex::Material::RegisterClass();
    Texture2D::RegisterClass();
});

std::string GoldenPath(const char* name)
{
    return std::string(ORVEX_EFFECTS_GOLDEN_DIR) + "/" + name;
}

// Swaps the recording device of the base fixture for a real OpenGL ES device that draws into a 64
// x 64 context. Where no such context can be had, SetUp skips before installing the device, and
// TearDown checks the same condition so that it undoes only what was done.
class EffectsPixelTest : public CameraTest
{
protected:
    static constexpr int kSize = 64;

    void SetUp() override
    {
        CameraTest::SetUp();
        // Shrinks the base fixture's window to the context, so a full-window camera covers exactly
        // the pixels that are read back.
        manager->SetWindowRect(Rectf(0, 0, kSize, kSize));
        context = std::make_unique<GLESTestContext>(1, kSize, kSize);
        // GoogleTest still calls TearDown after a skip in SetUp, which is why the same check
        // stands there.
        if (!context->IsValid())
            GTEST_SKIP() << "no OpenGL ES 1.1 context on this machine";
        ShaderLang::CleanupShaderLang();
        testing::internal::CaptureStdout();
        SetGfxDevice(CreateGfxDeviceGLES());
        ShaderLang::InitShaderLang();
        const bool written = m_Builtins.Write();
        // The program's start made the built-in textures on the null device,
        // where the halo falloff never reached GL: make them on this one.
        ForgetBuiltinTextures();
        InitializeBuiltinTextures();
        testing::internal::GetCapturedStdout();
        // Checked only once the capture has ended: a failing ASSERT leaves SetUp at once and would
        // otherwise leave stdout captured.
        ASSERT_TRUE(written);
        RenderBufferManager::InitializeClass();
        InstallRenderingService();
    }
    void TearDown() override
    {
        if (!context || !context->IsValid())
        {
            CameraTest::TearDown();
            context.reset();
            return;
        }
        // Deletes in reverse order of creation, so a material goes before its shader and a flare
        // before its texture.
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            DeleteObject(*it);
        made.clear();
        // Set only in tests that called UseHaloManager. The global slot is emptied first, so it
        // does not point at a deleted manager.
        if (halos)
        {
            SetGlobalManager(kHaloManager, nullptr);
            DeleteObject(halos);
        }
        // Replaces the OpenGL ES device with a null one while the context still exists.
        CameraTest::TearDown();
        RenderBufferManager::CleanupClass();
        RemoveRenderingService();
        ForgetBuiltinTextures();
        Shader::CleanupShaders();
        m_Builtins.Release();
        ResetGraphicsCaps();
        // The context goes last, because what is released above may still hold GL objects that
        // live in it.
        context.reset();
    }

    Camera& BlackCamera(const Vector3f& position = Vector3f::zero)
    {
        // On a black background, whatever colour is read back was added by the effect under test.
        Camera& camera = NewCamera("Camera", position);
        camera.SetClearFlags(kClearSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        return camera;
    }
    void Render(Camera& camera)
    {
        // Drives this one camera directly instead of through the manager's walks as Frame does, so
        // no other camera takes part. Pending renderer updates are applied before culling, and
        // culling comes before drawing.
        Renderer::FlushPendingUpdates();
        camera.StandaloneCull();
        camera.Render(Camera::kRenderFlagSetRenderTarget);
    }
    PNGTestImage Picture() const
    {
        // GL hands back the bottom row first, while a picture file starts at the top, so the rows
        // are turned over here. Single pixels read from the context keep y counted from the
        // bottom.
        return ImageFromBottomUpRows(kSize, kSize, context->ReadAllPixels());
    }
    Orvex::Material* MaterialFrom(const std::string& text)
    {
        auto* shader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
        // The shader is recorded before the material made from it, which the reversed deletion in
        // TearDown relies on.
        made.push_back(shader);
        testing::internal::CaptureStdout();
        shader->SetScript(text.c_str());
        testing::internal::GetCapturedStdout();
        Orvex::Material* material = Orvex::Material::CreateMaterial(shader, 0);
        made.push_back(material);
        return material;
    }
    // A texture pass over the source, combined as given.
    Orvex::Material* FilterMaterial(const char* combine)
    {
        // The combine text may hold several commands, such as a constantColor followed by a
        // combine, since it is pasted inside the SetTexture braces; the closing part ends
        // SetTexture, Pass, SubShader and Shader. With depth testing, depth writes and culling
        // off, the pass draws whatever the depth buffer holds.
        return MaterialFrom(std::string("Shader \"Test/Filter\" { Properties { _MainTex (\"\", 2D) = \"white\" {} } "
                                        "SubShader { Pass { ZTest Always Cull Off ZWrite Off Lighting Off "
                                        "SetTexture [_MainTex] { ") +
                            combine + " } } } }");
    }
    // An effect drawing its source through the material into its destination.
    TestImageEffect& AddBlitEffect(Camera& camera, Orvex::Material* material, bool opaque = false)
    {
        auto* effect =
            static_cast<TestImageEffect*>(AddTestComponent(camera.GetGameObject(), TestImageEffect::kClassID));
        // Switched off while the action and the opaque flag are filled in, so the effect is
        // enabled with both in place.
        effect->SetEnabled(false);
        effect->action = [material](RenderTexture* source, RenderTexture* destination) {
            // Pass -1 draws every pass of the material. The lambda holds only a pointer, so the
            // material must live for as long as the effect is rendered; those from MaterialFrom
            // last until TearDown.
            ImageFilters::Blit(source, destination, material, -1, true);
        };
        effect->opaque = opaque;
        effect->SetEnabled(true);
        return *effect;
    }
    void UseHaloManager()
    {
        halos = CreateObject<HaloManager>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kHaloManager, halos);
    }

    std::unique_ptr<GLESTestContext> context;
    // Objects to delete at the end, in order of creation: add what is used before what uses it.
    std::vector<Object*> made;
    HaloManager* halos = nullptr;

private:
    ScratchBuiltinResources m_Builtins;
};

TEST_F(EffectsPixelTest, HalosFadeInFromTwiceTheirSizeAndVanishNearer)
{
    UseHaloManager();
    ASSERT_NE(GetHaloFalloffTexture(), nullptr);
    Camera& camera = BlackCamera();
    // An orthographic size of 4 shows world heights from -4 to 4 on 64 pixels, or 8 pixels a unit.
    // The halos at x -2 and 2 therefore centre on columns 16 and 48, the ones read below.
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(4.0f);
    const ColorRGBA32 white(255, 255, 255, 255);
    // Unrotated, the camera looks along +z: world depth d is view depth -d.
    const int far = halos->AddHalo();
    // With size 2 the fade runs between depths 2 and 4. At depth 5 this halo is at full strength,
    // the next at depth 3 is halfway, and the one at 1.5 is too near to show.
    halos->UpdateHalo(far, Vector3f(-2, 0, 5), white, 2.0f, 1);
    const int near = halos->AddHalo();
    halos->UpdateHalo(near, Vector3f(2, 0, 3), white, 2.0f, 1);
    const int tooNear = halos->AddHalo();
    halos->UpdateHalo(tooNear, Vector3f(0, 3, 1.5f), white, 2.0f, 1);
    const int offLayer = halos->AddHalo();
    halos->UpdateHalo(offLayer, Vector3f(0, -3, 5), white, 2.0f, 1u << 8);
    // Leaves out layer 8, the only one the last halo is on, so that halo must be missing although
    // its depth alone would show it at full strength.
    camera.SetCullingMask(~(1u << 8));
    Render(camera);

    const PixelRGBA full = context->ReadPixel(kSize / 4, kSize / 2);
    const PixelRGBA half = context->ReadPixel(3 * kSize / 4, kSize / 2);
    EXPECT_GT(full[0], 200);
    // White at half strength is 255 x 128 / 256, cut down to 127, so the expected value is 127/255
    // of what the full halo reads.
    EXPECT_NEAR(half[0], full[0] * 127 / 255, 3) << "colour bytes x 128 / 256 at depth -3";
    // Each halo is drawn with 19 triangles, so the total is a multiple of 19 however many are
    // visible.
    EXPECT_EQ(GetGfxDevice().GetFrameStats().triangles % 19, 0);
    const std::string mismatch = CompareWithGoldenImage(Picture(), GoldenPath("Halos.png"));
    EXPECT_TRUE(mismatch.empty()) << mismatch;
}

TEST_F(EffectsPixelTest, OnlyTheFirst3120HalosAreDrawn)
{
    UseHaloManager();
    Camera& camera = BlackCamera();
    // A size of 0.01 at depth 10 is far beyond the fade range, so the limit alone decides how many
    // of the 4000 are drawn.
    for (int i = 0; i < 4000; ++i)
        halos->UpdateHalo(halos->AddHalo(), Vector3f(0, 0, 10), ColorRGBA32(1, 1, 1, 1), 0.01f, 1);
    // GetFrameStats returns a reference, so this assignment resets the device's own counters and
    // the check sees just the coming render.
    GetGfxDevice().GetFrameStats() = GfxDeviceStats();
    Render(camera);
    // That is 3120 x 19 = 59280 triangles, where all 4000 halos would give 76000.
    EXPECT_EQ(GetGfxDevice().GetFrameStats().triangles, kMaxHalosPerCamera * 19);
}

// 16 x 16: white in the large image of layout 0 (the upper half once
// flipped), black in the small ones.
Texture2D* FlareTexture()
{
    // The caller has to see to the deletion of the texture; the test below does so by adding it to
    // made.
    auto* texture = CreateObject<Texture2D>(kAfterLoadCreatedInCode, kMemTexture);
    texture->AllocateImage(16, 16, kTexFormatRGBA32, 0, 1);
    uint8_t* pixels = texture->GetImageData();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // Rows 8 to 15 are white. A pixel takes four bytes, so the first white one starts at
            // byte 8 x 16 x 4 = 512.
            const uint8_t v = y >= 8 ? 255 : 0;
            uint8_t* pixel = pixels + (y * 16 + x) * 4;
            pixel[0] = pixel[1] = pixel[2] = v;
            pixel[3] = 255;
        }
    // Nearest sampling keeps the white and black halves from blending where they meet.
    texture->SetFilterMode(kTexFilterNearest);
    texture->UploadToDevice(true);
    return texture;
}

TEST_F(EffectsPixelTest, ALayoutZeroFlareDrawsItsElementsTowardsTheCentre)
{
    Camera& camera = BlackCamera();
    AddTestComponent(camera.GetGameObject(), FlareLayer::kClassID);
    Texture2D* texture = FlareTexture();
    made.push_back(texture);
    auto* flare = CreateObject<Flare>(kAfterLoadCreatedInCode, kMemBaseObject);
    made.push_back(flare);
    flare->SetTexture(texture);
    flare->SetUseFog(false);
    flare->GetElements().resize(2);
    flare->GetElements()[0].m_Size = 20.0f;
    flare->GetElements()[0].m_Color = ColorRGBAf(1, 0, 0, 1);
    flare->GetElements()[1].m_Size = 10.0f;
    flare->GetElements()[1].m_Position = 0.5f;
    flare->GetElements()[1].m_Color = ColorRGBAf(0, 1, 0, 1);
    GameObject& source = NewObject("Source", Vector3f(3, 2, 10));
    auto* lens = static_cast<LensFlare*>(AddTestComponent(source, LensFlare::kClassID));
    lens->SetFlare(flare);
    lens->SetColor(ColorRGBAf(1, 1, 1, 1));
    lens->SendValues();
    // A new flare starts with visibility 0, which rises as flares are rendered, so the picture is
    // taken after a second frame.
    Render(camera);
    Render(camera);
    const std::string mismatch = CompareWithGoldenImage(Picture(), GoldenPath("FlareLayout0.png"));
    EXPECT_TRUE(mismatch.empty()) << mismatch;
}

TEST_F(EffectsPixelTest, TwoFiltersRunInOrderOnTheCameraPicture)
{
    Camera& camera = NewCamera("Camera");
    camera.SetClearFlags(kClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0.8f, 0.8f, 0.8f, 1));
    // The background 0.8 is 204 in bytes. The tint makes it (204, 102, 102) and the inversion (51,
    // 153, 153). The other order would give about (51, 26, 26), so the centre pixel also proves
    // the order.
    AddBlitEffect(camera, FilterMaterial("constantColor (1,0.5,0.5,1) combine texture * constant"));
    AddBlitEffect(camera, FilterMaterial("combine one - texture, texture"));
    Render(camera);
    const PixelRGBA centre = context->ReadPixel(kSize / 2, kSize / 2);
    EXPECT_TRUE(PixelNear(centre, {51, 153, 153, 255}, 3))
        << "tinted, then inverted: " << centre[0] << " " << centre[1] << " " << centre[2];
    // Every temporary render texture taken for the chain must have been given back by now.
    EXPECT_EQ(GetRenderBufferManager()->GetTakenCount(), 0);
    const std::string mismatch = CompareWithGoldenImage(Picture(), GoldenPath("TwoFilterChain.png"));
    EXPECT_TRUE(mismatch.empty()) << mismatch;
}

// The opaque filter tints its source and marks the lower left quarter of
// what it writes red: the copy to the screen keeps both, the right way up.
TEST_F(EffectsPixelTest, AnOpaqueOnlyFilterCameraIsCopiedToTheScreenAtTheEnd)
{
    Camera& camera = NewCamera("Camera");
    camera.SetClearFlags(kClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0.8f, 0.8f, 0.8f, 1));
    Orvex::Material* tint = FilterMaterial("constantColor (0.5,1,1,1) combine texture * constant");
    TestImageEffect& effect = AddBlitEffect(camera, tint, true);
    RenderTexture* written = nullptr;
    // Replaces the plain blit that AddBlitEffect installed. The local variable is captured by
    // reference, which holds because the effect renders within this test.
    effect.action = [tint, &written](RenderTexture* source, RenderTexture* destination) {
        ImageFilters::Blit(source, destination, tint, -1, true);
        written = destination;
        RenderTexture::SetActive(destination);
        GfxDevice& device = GetGfxDevice();
        // The scissor limits the clear to the lower left 32 x 32 pixels, and it is switched off
        // afterwards so that the later copy is not cut to that corner.
        device.SetScissorRect(0, 0, kSize / 2, kSize / 2);
        device.Clear(kGfxClearColor, ColorRGBAf(1, 0, 0, 1), 1.0f, 0);
        device.DisableScissor();
    };
    Render(camera);
    // A null destination stands for the back buffer, so a non-null one shows that a copy to the
    // screen was still to come.
    EXPECT_NE(written, nullptr) << "the opaque filter writes an intermediate texture";
    // The tint halves red only: 204 becomes 102 while green and blue stay at 204. Had the copy
    // turned the picture over, the red mark would sit in the upper left and the pixel read next
    // would show the tint instead.
    EXPECT_TRUE(PixelNear(context->ReadPixel(3 * kSize / 4, 3 * kSize / 4), {102, 204, 204, 255}, 3));
    EXPECT_TRUE(PixelNear(context->ReadPixel(kSize / 4, kSize / 4), {255, 0, 0, 255}, 3));
    EXPECT_EQ(GetRenderBufferManager()->GetTakenCount(), 0);
    const std::string mismatch = CompareWithGoldenImage(Picture(), GoldenPath("OpaqueFilterBlitCopy.png"));
    EXPECT_TRUE(mismatch.empty()) << mismatch;
}

TEST_F(EffectsPixelTest, BlitDrawsOnePassEveryPassOrNone)
{
    // Blending adds 0.25, about 64 in bytes, for each pass drawn, so the red value counts the
    // passes. The combine uses the constant alone, so the null source texture has no effect on the
    // result.
    const std::string pass =
        " Pass { Blend One One ZTest Always Cull Off ZWrite Off Lighting Off "
        "SetTexture [_MainTex] { constantColor (0.25,0.25,0.25,1) combine constant } }";
    Orvex::Material* twoPasses = MaterialFrom("Shader \"Test/Two\" { SubShader {" + pass + pass + " } }");
    Orvex::Material* onePass = MaterialFrom("Shader \"Test/One\" { SubShader {" + pass + " } }");
    struct PassCase
    {
        Orvex::Material* material;
        int pass;
        int red;
        bool error;
    };
    // Pass -1 draws both passes for 128, pass 1 draws just the second for 64, and pass 3 of a
    // material with one pass draws nothing and logs an error.
    const PassCase cases[] = {{twoPasses, -1, 128, false}, {twoPasses, 1, 64, false}, {onePass, 3, 0, true}};
    // The back buffer's viewport comes from the camera being drawn.
    Camera& camera = BlackCamera();
    manager->SetCurrentCamera(&camera);
    manager->SetCurrentViewport(RectInt{0, 0, kSize, kSize});
    for (const PassCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "pass " << c.pass);
        GetGfxDevice().SetViewport(0, 0, kSize, kSize);
        // The passes add to what is already there, so each case needs a black start.
        GetGfxDevice().Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        // Created anew for each case, so the error count does not include messages of earlier
        // cases.
        LogCapture log;
        ImageFilters::Blit(nullptr, nullptr, c.material, c.pass, true);
        EXPECT_NEAR(context->ReadPixel(kSize / 2, kSize / 2)[0], c.red, 3);
        const auto messages = log.Messages();
        EXPECT_EQ(std::count(messages.begin(), messages.end(), "Invalid pass number for Graphics.Blit"),
                  c.error ? 1 : 0);
    }
}
} // namespace

namespace
{
// A camera that only clears depth draws straight into the back buffer: its
// final filter works on what the screen holds, grabbed into a temporary the
// right way up, and writes the result back over it.
TEST_F(EffectsPixelTest, ABackBufferCamerasFilterReadsTheGrabbedScreen)
{
    GfxDevice& device = GetGfxDevice();
    device.SetViewport(0, 0, kSize, kSize);
    device.Clear(kGfxClearAll, ColorRGBAf(0.8f, 0.4f, 0.2f, 1), 1.0f, 0);
    // The first clear filled the whole screen with (204, 102, 51); this one recolours the upper
    // half to (51, 102, 204), which makes a grab that is upside down visible.
    device.SetScissorRect(0, kSize / 2, kSize, kSize / 2);
    device.Clear(kGfxClearAll, ColorRGBAf(0.2f, 0.4f, 0.8f, 1), 1.0f, 0);
    device.DisableScissor();

    Camera& camera = NewCamera("Camera");
    camera.SetClearFlags(kClearDepthOnly);
    // Without this the camera could draw through an intermediate texture, and the pixels would say
    // nothing about grabbing the screen.
    ASSERT_TRUE(camera.RendersToBackBufferDirectly());
    AddBlitEffect(camera, FilterMaterial("constantColor (0.5,1,1,1) combine texture * constant"));
    Render(camera);
    // Red is halved in both halves, 204 to 102 below and 51 to about 26 above, while green and
    // blue stay as they were. A turned grab would swap the two results.
    EXPECT_TRUE(PixelNear(context->ReadPixel(kSize / 2, kSize / 4), {102, 102, 51, 255}, 3)) << "the lower half";
    EXPECT_TRUE(PixelNear(context->ReadPixel(kSize / 2, 3 * kSize / 4), {26, 102, 204, 255}, 3)) << "the upper half";
    EXPECT_EQ(GetRenderBufferManager()->GetTakenCount(), 0);
}
} // namespace
