// Sprites drawn by a whole camera frame on a real OpenGL ES 1.1 context of
// 480 x 320: where a pixel-sized sprite lands, on its own mesh and in a
// manager's skinned mesh, what a frame of many managed sprites costs, the
// colour a managed sprite shows half-way through a fade, a GUI control's
// label drawn over it, the cells of an atlas animation in turn, a
// cross-fade on the two-UV material, and pixel-matched bitmap text, whole
// and clipped.

#include <algorithm>
#include <string>
#include <vector>

#include "External/shaderlang/Library/bindabletexture.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Filters/Deformation/SkinnedMeshFilter.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Support/GLESTestContext.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/scripts/kits/BitmapFontFixture.h"
#include "Tests/scripts/kits/KitTestSupport.h"
#include "Tools/BundleBuilder/SpriteShaders.h"
#include "math/Rect.h"

namespace
{
constexpr int kWidth = 480;
constexpr int kHeight = 320;

// Skinned meshes of automatic quality read the bones per vertex there.
[[maybe_unused]] const bool s_QualityClass = AddObjectModelTestClass(&QualitySettings::RegisterClass);

PixelRGBA ColourOf(const std::string& text)
{
    PixelRGBA pixel{0, 0, 0, 255};
    std::sscanf(text.c_str(), "%d %d %d", &pixel[0], &pixel[1], &pixel[2]);
    return pixel;
}

// Colours given as text, "r g b|r g b|...".
std::vector<PixelRGBA> ColoursOf(const std::string& text)
{
    std::vector<PixelRGBA> colours;
    for (size_t at = 0; at <= text.size();)
    {
        const size_t bar = std::min(text.find('|', at), text.size());
        colours.push_back(ColourOf(text.substr(at, bar - at)));
        at = bar + 1;
    }
    return colours;
}

const PixelRGBA kBlack{0, 0, 0, 255};

struct PixelExpectation
{
    int x, y;
    PixelRGBA colour;
};
} // namespace

class SpritePixelTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        manager = CreateObject<RenderManager>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kRenderManager, manager);
        manager->SetWindowRect(Rectf(0.0f, 0.0f, kWidth, kHeight));
        scene = CreateObject<Orvex::Scene>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kScene, scene);
        quality = CreateObject<QualitySettings>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kQualitySettings, quality);
        context = std::make_unique<GLESTestContext>(1, kWidth, kHeight);
        if (!context->IsValid())
            GTEST_SKIP() << "no OpenGL ES 1.1 context on this machine";
        ShaderLang::CleanupShaderLang();
        testing::internal::CaptureStdout();
        SetGfxDevice(CreateGfxDeviceGLES());
        testing::internal::GetCapturedStdout();
        ShaderLang::InitShaderLang();
        // Render settings push their fog to the device they find.
        settings = CreateObject<RenderSettings>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kRenderSettings, settings);
        shader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
        ASSERT_TRUE(shader->SetScript(kBlendedSpriteShader));
        material = Orvex::Material::CreateMaterial(shader, 0);
        GameObject& eye = *NewTestGameObject("Eye");
        camera = static_cast<Camera*>(AddTestComponent(eye, Camera::kClassID));
        camera->SetClearFlags(kClearSolidColor);
        camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    }
    void TearDown() override
    {
        KitTest::TearDown();
        Renderer::FlushPendingUpdates();
        if (context && context->IsValid())
        {
            DeleteObject(material);
            DeleteObject(shader);
            Shader::CleanupShaders();
            ShaderLang::CleanupShaderLang();
            SetGfxDevice(new NullGfxDevice());
            ResetGraphicsCaps();
        }
        context.reset();
        if (settings)
        {
            SetGlobalManager(kRenderSettings, nullptr);
            DeleteObject(settings);
        }
        SetGlobalManager(kScene, nullptr);
        DeleteObject(scene);
        SetGlobalManager(kQualitySettings, nullptr);
        DeleteObject(quality);
        SetGlobalManager(kRenderManager, nullptr);
        DeleteObject(manager);
    }

    // The frame as the player runs it: pending renderers, culling, the
    // skinning pass, the draw; the draw calls it took.
    int RenderFrame()
    {
        GfxDeviceStats& stats = GetGfxDevice().GetFrameStats();
        const int before = stats.drawCalls;
        Renderer::FlushPendingUpdates();
        camera->StandaloneCull();
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
        camera->Render(Camera::kRenderFlagSetRenderTarget);
        return stats.drawCalls - before;
    }

    void ExpectPixels(std::initializer_list<PixelExpectation> expectations, int tolerance = 2)
    {
        for (const PixelExpectation& e : expectations)
        {
            const PixelRGBA pixel = context->ReadPixel(e.x, e.y);
            EXPECT_TRUE(PixelNear(pixel, e.colour, tolerance))
                << e.x << "," << e.y << ": " << pixel[0] << " " << pixel[1] << " " << pixel[2];
        }
    }

    RenderManager* manager = nullptr;
    Orvex::Scene* scene = nullptr;
    QualitySettings* quality = nullptr;
    RenderSettings* settings = nullptr;
    std::unique_ptr<GLESTestContext> context;
    Shader* shader = nullptr;
    Orvex::Material* material = nullptr;
    Camera* camera = nullptr;
};

class SpritePlacementPixelTest : public SpritePixelTest, public testing::WithParamInterface<bool>
{
};

TEST_P(SpritePlacementPixelTest, APixelSizedSpriteCoversItsPredictedRectangle)
{
    // Top-left corner at (100, 200), 64 x 32 pixels: x 100..163, y 168..199.
    const PixelRGBA black{0, 0, 0, 255};
    MonoBoolean managed = GetParam();
    const PixelRGBA colour = ColourOf(Probe(
        "SpritePixelProbe", "PlaceSprite",
        {ObjectToScriptingObject(material), ObjectToScriptingObject(camera), Arg(managed)}));
    RenderFrame();
    const struct
    {
        int x, y;
        bool inside;
    } probes[] = {{101, 198, true}, {162, 198, true},  {101, 169, true},  {162, 169, true}, {130, 184, true},
                  {98, 184, false}, {165, 184, false}, {130, 201, false}, {130, 166, false}};
    for (const auto& probe : probes)
    {
        const PixelRGBA pixel = context->ReadPixel(probe.x, probe.y);
        EXPECT_TRUE(PixelNear(pixel, probe.inside ? colour : black))
            << probe.x << "," << probe.y << ": " << pixel[0] << " " << pixel[1] << " " << pixel[2];
    }
}

INSTANTIATE_TEST_SUITE_P(BothHolders, SpritePlacementPixelTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Managed" : "Standalone";
                         });

TEST_F(SpritePixelTest, TwoHundredManagedSpritesAreOneDrawCall)
{
    int count = 200;
    Probe("SpritePixelProbe", "ManySprites",
          {ObjectToScriptingObject(material), ObjectToScriptingObject(camera), Arg(count)});
    EXPECT_EQ(RenderFrame(), 1);
    // Something was drawn where the first sprite sits.
    EXPECT_FALSE(PixelNear(context->ReadPixel(12, 16), PixelRGBA{0, 0, 0, 255}));
}

TEST_F(SpritePixelTest, AManagedSpriteFadingFromWhiteToRedIsHalfWayAtHalfTheRun)
{
    RunFrames(2, false);
    SetFrameTime(0.125);
    Probe("SpritePixelProbe", "FadeSprite", {ObjectToScriptingObject(material), ObjectToScriptingObject(camera)});
    RunFrames(4, false);
    RenderFrame();
    const PixelRGBA pixel = context->ReadPixel(130, 184);
    EXPECT_TRUE(PixelNear(pixel, PixelRGBA{255, 128, 128, 255}, 3)) << pixel[0] << " " << pixel[1] << " " << pixel[2];
}

// A 64-pixel red control at the screen's centre (208..271 x 128..191) with
// the label "A" anchored at its centre: one glyph box of 16 font pixels,
// shown white over the control, one pixel of the font to one of the screen.
// The glyph starts one pixel right of and two below the block's top-left
// corner, and the block is 10 wide and 16 high around the anchor.
TEST_F(SpritePixelTest, AControlsLabelShowsItsGlyphBoxAtTheAnchorAndHidesWithIt)
{
    ScriptOf("ProbeSpriteControl");
    TextAsset* font = NewFontAsset(kFixtureFont, "fixture");
    Orvex::Material* red = Orvex::Material::CreateMaterial(shader, 0);
    CallStatic("GuiControlProbe", "DrawnControl",
               {ObjectToScriptingObject(material), ObjectToScriptingObject(red), ObjectToScriptingObject(camera),
                ObjectToScriptingObject(font)});
    const auto count = [this](int x0, int y0, int x1, int y1, const PixelRGBA& colour) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += PixelNear(context->ReadPixel(x, y), colour, 8) ? 1 : 0;
        return n;
    };
    const PixelRGBA white{255, 255, 255, 255}, redPixel{255, 0, 0, 255}, black{0, 0, 0, 255};
    RenderFrame();
    // Glyph box x 236..251, y 150..165, give or take the label's depth.
    EXPECT_GE(count(237, 151, 251, 165, white), 14 * 14 - 4) << "inside the glyph box";
    EXPECT_EQ(count(208, 128, 272, 192, white), count(234, 148, 254, 168, white)) << "white only about the box";
    EXPECT_GE(count(208, 128, 272, 192, redPixel), 64 * 64 - 17 * 17 - 64) << "the control around it";
    EXPECT_EQ(count(190, 110, 290, 210, redPixel), count(208, 128, 272, 192, redPixel)) << "red only in the control";

    MonoBoolean hide = true;
    CallStatic("GuiControlProbe", "HideDrawn", {&hide});
    RenderFrame();
    EXPECT_EQ(count(190, 110, 290, 210, black), 100 * 100) << "hidden with its label";
    hide = false;
    CallStatic("GuiControlProbe", "HideDrawn", {&hide});
    RenderFrame();
    EXPECT_GE(count(237, 151, 251, 165, white), 14 * 14 - 4) << "shown again";
    DeleteObject(red);
    DeleteObject(font);
}

// A push button of 64 pixels at the screen's centre (208..271 x 128..191)
// whose looks show red, green, blue and grey: normal, then pressed.
TEST_F(SpritePixelTest, APushButtonShowsItsActiveLookOncePressed)
{
    const PixelRGBA red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    CallStatic("GuiButtonProbe", "DrawnButton", {ObjectToScriptingObject(material), ObjectToScriptingObject(camera)});
    RenderFrame();
    ExpectPixels({{240, 160, red}, {212, 132, red}, {267, 187, red}, {204, 160, kBlack}, {275, 160, kBlack}});
    CallStatic("GuiButtonProbe", "PressDrawn");
    RenderFrame();
    ExpectPixels({{240, 160, blue}, {212, 132, blue}, {267, 187, blue}, {204, 160, kBlack}});
}

// A progress bar of 256 x 32 pixels at the screen's centre (112..367 x
// 144..175) at a quarter: its first quarter filled in red, the rest empty in
// green. The texture's cells blend at the bar's outer edges, so a pixel
// counts for the colour that leads in it.
TEST_F(SpritePixelTest, AProgressBarAtAQuarterIsFilledOverAQuarterOfItsPixels)
{
    const PixelRGBA red{255, 0, 0, 255}, green{0, 255, 0, 255};
    float value = 0.25f;
    CallStatic("GuiProgressProbe", "DrawnBar", {ObjectToScriptingObject(material), ObjectToScriptingObject(camera), &value});
    RenderFrame();
    int filled = 0, empty = 0, split = -1;
    for (int y = 140; y < 180; ++y)
    {
        for (int x = 100; x < 380; ++x)
        {
            const PixelRGBA p = context->ReadPixel(x, y);
            if (PixelNear(p, kBlack, 8))
                continue;
            if (p[0] > p[1] && p[0] > p[2])
                ++filled;
            else if (p[1] > p[0] && p[1] > p[2])
                ++empty;
            if (y == 160 && split < 0 && p[1] > p[0])
                split = x;
        }
    }
    EXPECT_EQ(filled + empty, 256 * 32) << "the parts cover the bar, and only it";
    EXPECT_NEAR(filled, 64 * 32, 32) << "a quarter filled, to a column";
    EXPECT_NEAR(split, 176, 1);
    ExpectPixels({{120, 160, red}, {170, 150, red}, {182, 170, green}, {358, 160, green}, {109, 160, kBlack},
                  {370, 160, kBlack}, {240, 141, kBlack}, {240, 178, kBlack}});
}

// A slider of 256 x 32 pixels at the screen's centre (112..367 x 144..175)
// at value 0.25: filled in red up to x 176, empty in green after it, the
// knob's 8 x 48 pixels in blue about the split (172..179 x 136..183). In
// perspective the knob sorts by its distance between the bar's two parts,
// over the filled one and under the empty one; above and below it shows.
TEST_F(SpritePixelTest, ASliderAtAQuarterIsFilledUpToItsKnob)
{
    const PixelRGBA red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    float value = 0.25f;
    CallStatic("GuiSliderProbe", "DrawnSlider",
               {ObjectToScriptingObject(material), ObjectToScriptingObject(camera), &value});
    RenderFrame();
    ExpectPixels({{120, 160, red}, {170, 150, red}, {182, 170, green}, {358, 160, green}, {176, 181, blue},
                  {176, 138, blue}, {168, 181, kBlack}, {184, 181, kBlack}, {109, 160, kBlack}, {370, 160, kBlack},
                  {240, 141, kBlack}, {240, 178, kBlack}});
    // Along a row, where the bar starts and where its empty part does.
    int first = -1, split = -1;
    for (int x = 100; x < 380 && split < 0; ++x)
    {
        const PixelRGBA p = context->ReadPixel(x, 146);
        if (first < 0 && !PixelNear(p, kBlack, 8))
            first = x;
        if (PixelNear(p, green, 8))
            split = x;
    }
    EXPECT_EQ(first, 112);
    EXPECT_NEAR(split - first, 64, 1) << "a quarter of the bar";
}

// The sprites below hang from screen (100, 200) at 64 x 64 pixels: their
// middle is (132, 168).
class AtlasPixelTest : public SpritePixelTest, public testing::WithParamInterface<bool>
{
};

TEST_P(AtlasPixelTest, AnAtlasSpriteAtTenFramesASecondShowsItsCellsInTurn)
{
    RunFrames(2, false);
    SetFrameTime(0.1);
    MonoBoolean managed = GetParam();
    const std::vector<PixelRGBA> cells = ColoursOf(
        Probe("SpritePixelProbe", "AtlasCells",
              {ObjectToScriptingObject(material), ObjectToScriptingObject(camera), Arg(managed)}));
    ASSERT_EQ(cells.size(), 3u);
    for (int frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE(frame);
        if (frame > 0)
            RunFrames(1, false);
        RenderFrame();
        ExpectPixels({{132, 168, cells[frame]}, {102, 198, cells[frame]}, {161, 138, cells[frame]}});
    }
}

INSTANTIATE_TEST_SUITE_P(BothHolders, AtlasPixelTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Managed" : "Standalone";
                         });

TEST_F(SpritePixelTest, ACrossFadingGridSpriteMixesTheNextFrameByTheTimeGone)
{
    auto* twin = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
    ASSERT_TRUE(twin->SetScript(kCrossFadeSpriteShader));
    Orvex::Material* fading = Orvex::Material::CreateMaterial(twin, 0);
    RunFrames(2, false);
    SetFrameTime(0.025);
    const PixelRGBA mixed =
        ColourOf(Probe("SpritePixelProbe", "CrossFade", {ObjectToScriptingObject(fading), ObjectToScriptingObject(camera)}));
    RunFrames(1, false);
    RenderFrame();
    ExpectPixels({{132, 168, mixed}, {104, 140, mixed}}, 3);
    Renderer::FlushPendingUpdates();
    DeleteObject(fading);
    DeleteObject(twin);
}

// "AV" over the fixture font, a font pixel per screen pixel: A's box covers
// x 101..116, V's 108..123 (drawn over A), both rows 182..197.
class TextPixelTest : public SpritePixelTest
{
protected:
    void SetUp() override
    {
        SpritePixelTest::SetUp();
        if (IsSkipped())
            return;
        font = NewFontAsset(kFixtureFont, "fixture");
    }
    void TearDown() override
    {
        SpritePixelTest::TearDown();
        if (font)
            DeleteObject(font);
    }
    void DrawText(float clipAt)
    {
        Probe("SpritePixelProbe", "PixelText",
              {ObjectToScriptingObject(material), ObjectToScriptingObject(camera), ObjectToScriptingObject(font), &clipAt});
        RenderFrame();
    }
    TextAsset* font = nullptr;
};

TEST_F(TextPixelTest, PixelMatchedGlyphsShowTheirBoxesWhereTheLayoutPutsThem)
{
    DrawText(0);
    const PixelRGBA red{255, 0, 0, 255}, green{0, 255, 0, 255};
    ExpectPixels({{103, 196, red}, {106, 184, red}, {112, 190, green}, {121, 184, green}, {98, 190, kBlack},
                  {126, 190, kBlack}, {110, 200, kBlack}, {110, 179, kBlack}});
}

TEST_F(TextPixelTest, AClippedTextDrawsOnlyInsideItsRectangle)
{
    DrawText(12);
    const PixelRGBA red{255, 0, 0, 255}, green{0, 255, 0, 255};
    ExpectPixels({{104, 190, red}, {110, 190, green}, {115, 190, kBlack}, {121, 190, kBlack}});
}
