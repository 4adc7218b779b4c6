// Sprites and the sprite manager from script code: a bare test sprite on
// its own mesh or in a manager's skinned mesh, textures made in code.

#include <string>
#include <vector>

#include "Runtime/Filters/Deformation/SkinnedMeshFilter.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/RecordingGL.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/scripts/kits/KitTestSupport.h"

namespace
{
// Materials need a main texture property for the sprites to find their texture.
const char kSpriteShader[] = R"_(Shader "Sprite" {
Properties { _MainTex ("t", 2D) = "white" {} }
SubShader { Pass { } }
})_";

// Registration happens during static initialisation, before any fixture is set up. The constant
// only gives the call a place to run; nothing reads it.
[[maybe_unused]] const bool s_SkinnedClass =
    AddObjectModelTestClass(&SkinnedMeshRenderer::RegisterClass, &SkinnedMeshRenderer::InitializeClass);
}

// Runs the sprite scripts against a real ES 1.1 device whose GL calls end in a recording fake, so
// no graphics context is needed. The device, shader and materials are made anew for each test and
// taken down in reverse.
class SpriteTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        ScriptOf("ProbeSprite");
        // Shaders compile for the ES 1.1 device over the recording GL fake.
        ShaderLang::CleanupShaderLang();
        // These answers must be in place before CreateGfxDeviceGLES, so that whatever the device
        // asks of GL while starting finds an ES 1.1 driver with two texture units.
        gl.SetString(GL_RENDERER, "Fake Renderer");
        gl.SetString(GL_VENDOR, "Fake Vendor");
        gl.SetString(GL_VERSION, "OpenGL ES-CM 1.1");
        gl.SetString(GL_EXTENSIONS, "GL_OES_framebuffer_object");
        gl.SetIntegers(GL_MAX_TEXTURE_UNITS, {2});
        gl.SetIntegers(GL_MAX_TEXTURE_SIZE, {2048});
        // Whatever the device prints while starting is captured and dropped to keep it out of the
        // test output.
        testing::internal::CaptureStdout();
        SetGfxDevice(CreateGfxDeviceGLES());
        testing::internal::GetCapturedStdout();
        ShaderLang::InitShaderLang();
        shader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
        EXPECT_TRUE(shader->SetScript(kSpriteShader));
    }
    void TearDown() override
    {
        // Materials go before the shader they were made from. The look-up by ID skips any that a
        // test or script has already destroyed.
        for (int id : materials)
            if (Object* material = Object::InstanceIDToLoadedObject(id))
                DeleteObject(material);
        DeleteObject(shader);
        Shader::CleanupShaders();
        ShaderLang::CleanupShaderLang();
        // The device is replaced while the GL fake, a member of the fixture, is still alive.
        SetGfxDevice(new NullGfxDevice());
        ResetGraphicsCaps();
        KitTest::TearDown();
    }
    // Each call makes a separate material, so a test that calls it twice gets two distinct ones.
    // The fixture keeps ownership through the recorded ID.
    MonoObject* NewMaterial()
    {
        Orvex::Material* material = Orvex::Material::CreateMaterial(shader, 0);
        materials.push_back(material->GetInstanceID());
        return ObjectToScriptingObject(material);
    }
    RecordingGL gl;
    Shader* shader = nullptr;
    std::vector<int> materials;
};

// Corners run top left, bottom left, bottom right, top right. The YZ case is the XY quad with x
// moved to z: x 1..5 becomes z 1..5 while y stays at 1 and -1.
TEST_F(SpriteTest, CornersFollowAnchorOffsetPlaneAndWinding)
{
    EXPECT_EQ(Probe("SpriteProbe", "Geometry"),
              "offset (-1,0.5,0)(-1,-0.5,0)(1,-0.5,0)(1,0.5,0)\n"
              "XY (1,1,0)(1,-1,0)(5,-1,0)(5,1,0)\n"
              "YZ (0,1,1)(0,-1,1)(0,-1,5)(0,1,5)\n"
              "ccw (0,0,0)(0,-2,0)(-4,-2,0)(-4,0,0)");
}

// An inset of 2 pixels moves the origin by 2/256 = 0.0078 and takes 4/256 off the size, leaving
// 0.9844. Cropped to the upper half, v starts at 0.5 + 2/256 = 0.5078 and spans 0.5 - 4/256 =
// 0.4844, so the inset is taken once and not again by the crop.
TEST_F(SpriteTest, CropsAndClipsCutTheQuadAndItsTextureOnce)
{
    // Insets of 2/256 on every edge, whichever form writes the UVs.
    EXPECT_EQ(Probe("SpriteProbe", "Crops"),
              "right 1 0.25\n"
              "uncrop 4 1 0\n"
              "inset (0.0078,0.0078,0.9844,0.9844)\n"
              "inset+crop (0.0078,0.5078,0.9844,0.4844)\n"
              "inset+clip (0.0078,0.0078,0.9844,0.9844)\n"
              "right of 10 10\n"
              "no rect True (0,0,0)(0,-2,0)(4,-2,0)(4,0,0)");
}

// In a texture of 256 pixels, row 0 from the top becomes v = 255/256 = 0.9961, because v counts
// from the bottom.
TEST_F(SpriteTest, PixelsBecomeUVsWithRowsCountedFromTheTop)
{
    EXPECT_EQ(Probe("SpriteProbe", "UVs"),
              "none (0,0)(0,0)\n"
              "256 (0,0.9961)(0.5,0.25)\n"
              "inset 2 -4");
}

// With blocks of ten, the first slots are 9 and 8; growing to 20 makes 19 the next. A freed slot 9
// is handed out again.
TEST_F(SpriteTest, TheManagerHandsOutSlotsFromTheTopOfEachBlock)
{
    EXPECT_EQ(Probe("SpriteManagerProbe", "Slots", {NewMaterial()}),
              "slots 9 8 19 of 20 True\n"
              "again True reuse 9 TrueFalse\n"
              "free twice 10 11");
}

// Slot n owns vertices 4n to 4n + 3, so 32..35 is slot 8 and 36..39 slot 9; whichever comes first
// in the index list is drawn first. Reversed winding changes the order within a quad from 0,3,1
// 3,2,1 to 0,1,3 3,1,2.
TEST_F(SpriteTest, DrawOrderFollowsLayersAndMoves)
{
    EXPECT_EQ(Probe("SpriteManagerProbe", "Order", {NewMaterial()}),
              "layers 32,35,33,35,34,33 36,39,37,39,38,37 free first True\n"
              "front 6 36,39,37,39,38,37\n"
              "back -1 36,39,37,39,38,37\n"
              "ccw 36,37,39,39,37,38");
}

// Each group of four letters stands for a quad's vertices, 0000 being a collapsed one. Two
// materials are passed so that the sprite can change managers.
TEST_F(SpriteTest, ASpriteHoldsOneSlotAndHidingCollapsesIt)
{
    EXPECT_EQ(Probe("SpriteManagerProbe", "Mends", {NewMaterial(), NewMaterial()}),
              "first vvvv moved FalseTrue 0000 vvvv True\n"
              "hidden 0000 shown vvvv");
}

TEST_F(SpriteTest, MovingManagedSpritesUploadsNothing)
{
    int count = 1000;
    EXPECT_EQ(Probe("SpriteManagerProbe", "Moves", {NewMaterial(), Arg(count)}), "False False TrueFalse");
}

// Here the range ends exactly on 0 and 1, unlike the sprites' own conversion, where row 0 gives
// 255/256.
TEST_F(SpriteTest, ManagerPixelConversionsSpanTheLastPixel)
{
    EXPECT_EQ(Probe("SpriteManagerProbe", "PixelConversions", {NewMaterial()}),
              "(0,1)(1,0)(0.25,0.25) thin (0,1)(0,0) none (0,0)");
}

TEST_F(SpriteTest, UnusableSetUpIsLoggedNotThrown)
{
    ScriptLogCapture log;
    EXPECT_EQ(Probe("SpriteManagerProbe", "BadSetUp", {NewMaterial()}), "bare False zero 1 2 uv 0.25");
    EXPECT_TRUE(log.Contains("needs a SkinnedMeshRenderer"));
    EXPECT_TRUE(log.Contains("growthBlockSize 0; using 1"));
    // Counted rather than looked up with Contains, which would also pass if the warning were
    // repeated.
    int secondUVWarnings = 0;
    for (const auto& entry : log.Entries())
        secondUVWarnings += entry.message.find("no second UV set") != std::string::npos;
    EXPECT_EQ(secondUVWarnings, 1);
}

// The rectangle is 64 x 32 pixels of a 256-pixel texture: 0.25 by 0.125, with its upper edge at v
// 1 and its lower at 0.875. A one-pixel inset shifts the origin by 1/256 and leaves 62/256 =
// 0.2422 by 30/256 = 0.1172.
TEST_F(SpriteTest, PixelRectanglesBecomeTheirUVRectangle)
{
    EXPECT_EQ(Probe("PixelSpriteProbe", "Rects", {NewMaterial()}),
              "rect (0,0,0.25,0.125) corner 0.875\n"
              "inset (0.0039,0.0039,0.2422,0.1172) size (0.0039,0.0039,0.25,0.125)\n"
              "states -1 (64.0, 32.0) ui False\n"
              "copy 2x1 (64.0, 32.0)");
}

TEST_F(SpriteTest, EditTimeSnapshotsReportEachEditAndReplayModeSwitches)
{
    EXPECT_EQ(Probe("SpriteProbe", "Snapshots"),
              "same False colour True then False start hidden True True managed True True True"
              " | grid moved True False then False");
    // The second probe takes no arguments: it looks at what the first one left behind, after a
    // frame has run.
    RunFrame();
    EXPECT_EQ(Probe("SpriteProbe", "EditedDrawsNoMesh"), "True True");
}
