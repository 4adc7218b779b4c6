// GUI styles on real OpenGL ES 1.1 and 2.0 contexts with the built-in
// resources the build writes: the clip material's shader samples the clip
// texture through the clip stack's matrix, so a control cuts at its group's
// edges.

#include <gtest/gtest.h>

#include <functional>

#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/Filters/Misc/DynamicFontBackend.h"
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/GUIMaterials.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/GUI/InputEvent.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Graphics/TextureTestSupport.h"
#include "Tests/Support/GLESTestContext.h"
#include "Tests/Support/ScratchBuiltinResources.h"

namespace
{
constexpr int kSize = 64;

// Matches the size of the context's surface, so GUI units and pixels coincide.
class SquareScreen : public ScreenManager
{
public:
    int GetWidth() const override { return kSize; }
    int GetHeight() const override { return kSize; }
};

// A static initializer, so the class is registered before any test starts.
const bool s_ShaderRegistered = AddObjectModelTestClass(&Shader::RegisterClass);

// The parameter is the OpenGL ES version.
class GUIStylePixelTest : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        context = std::make_unique<GLESTestContext>(GetParam(), kSize, kSize);
        // The devices need a working context, so this check comes before anything is set up.
        // TearDown runs even after a skip and returns early on the same condition.
        if (!context->IsValid())
            GTEST_SKIP() << "no OpenGL ES " << GetParam() << " context on this machine";
        InitScreenManager(std::make_unique<SquareScreen>());
        ShaderLang::CleanupShaderLang();
        // Keeps what the devices and the resource build print out of the test output.
        testing::internal::CaptureStdout();
        SetGfxDevice(GetParam() == 1 ? CreateGfxDeviceGLES() : CreateGfxDeviceGLES20());
        ShaderLang::InitShaderLang();
        SetDynamicFontBackend(&GetFreeTypeFontBackend());
        const bool written = m_Builtins.Write();
        testing::internal::GetCapturedStdout();
        // The assertion waits until the capture has ended, because a failure here leaves the
        // function at once.
        ASSERT_TRUE(written);
    }
    void TearDown() override
    {
        if (!context || !context->IsValid())
            return;
        TextMeshGenerator2::Flush();
        ForgetGUIMaterials();
        Shader::CleanupShaders();
        // The objects are collected into a list first, so that deleting them does not disturb the
        // search. This also frees the textures the tests create and never delete.
        std::vector<Object*> objects;
        Object::FindObjectsDerivedFrom(Object::kClassID, &objects, false);
        for (Object* object : objects)
            DeleteObjectLocked(object);
        m_Builtins.Release();
        SetDynamicFontBackend(nullptr);
        ReleaseScreenManager();
        ResetGraphicsCaps();
        // The real device is replaced while its context still exists, since releasing it may need
        // OpenGL calls.
        SetGfxDevice(new NullGfxDevice());
        context.reset();
    }
    static Texture2D* WhiteTexture()
    {
        auto* texture = CreateObject<Texture2D>(kAfterLoadCreatedInCode, kMemTexture);
        texture->AllocateImage(4, 4, kTexFormatRGBA32, 0, 1);
        // Four by four pixels of four bytes each, all 255, make opaque white.
        std::fill_n(texture->GetImageData(), 4 * 4 * 4, uint8_t(255));
        texture->UploadToDevice(true);
        return texture;
    }
    // The box of pixels brighter than half, in GUI pixels (y down).
    Rectf LitBox() const
    {
        // OpenGL returns the bottom row first, so row 59 becomes y 4 in a surface 64 high. Only
        // the red byte is tested, which is enough for white on black.
        const std::vector<uint8_t> pixels = context->ReadAllPixels();
        int minX = kSize, minY = kSize, maxX = -1, maxY = -1;
        for (int row = 0; row < kSize; ++row)
            for (int x = 0; x < kSize; ++x)
            {
                if (pixels[(row * kSize + x) * 4] < 128)
                    continue;
                const int y = kSize - 1 - row;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        // Both ends are included, hence the + 1: columns 4 to 53 are 50 wide. If nothing is lit,
        // maxX stays -1 and the box is empty.
        return maxX < 0 ? Rectf() : Rectf(minX, minY, maxX - minX + 1, maxY - minY + 1);
    }

    // One repaint pass drawing the same into each group in turn.
    void DrawInGroups(std::initializer_list<Rectf> groups, const std::function<void()>& draw)
    {
        GfxDevice& device = GetGfxDevice();
        device.Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        InputEvent event;
        event.type = InputEvent::kRepaint;
        GUIClipState& clip = GetGUIClipState();
        // All groups share one Begin and End, so a later group meets whatever clip state the
        // earlier one left in the material.
        clip.Begin(event);
        for (const Rectf& group : groups)
        {
            clip.Push(event, group, Vector2f(), Vector2f(), false);
            draw();
            clip.Pop(event);
        }
        // The clip stack is closed and rendering finished before anyone reads the pixels back.
        clip.End(event.type);
        device.FinishRendering();
    }
    void DrawInGroup(const Rectf& group, const std::function<void()>& draw) { DrawInGroups({group}, draw); }

    std::unique_ptr<GLESTestContext> context;

private:
    ScratchBuiltinResources m_Builtins;
};

TEST_P(GUIStylePixelTest, AControlLargerThanItsGroupIsCutAtTheGroupsEdges)
{
    GUIStyle style;
    style.normal.background = PPtr<Texture2D>(WhiteTexture());
    auto button = [&] { style.Draw(Rectf(0, 0, 100, 40), GUIContent(), false, false, false, false); };

    DrawInGroup(Rectf(4, 4, 50, 50), button);
    // The width is cut from 100 to the group's 50, while the height of 40 fits. Without the clip
    // the surface's edge would stop the control at 60 wide instead.
    EXPECT_EQ(LitBox(), Rectf(4, 4, 50, 40));

    DrawInGroup(Rectf(4, 4, 0, 50), button);
    EXPECT_EQ(LitBox(), Rectf()) << "a group of no width shows nothing";
}

// The same material draws into both groups: the second must not keep the
// first one's clip.
TEST_P(GUIStylePixelTest, SiblingGroupsInOnePassEachCutToTheirOwnRect)
{
    GUIStyle style;
    style.normal.background = PPtr<Texture2D>(WhiteTexture());
    DrawInGroups({Rectf(4, 4, 20, 50), Rectf(40, 4, 20, 50)},
                 [&] { style.Draw(Rectf(0, 0, 100, 40), GUIContent(), false, false, false, false); });
    // The box spans both groups, from 4 to 40 + 20 = 60, so it is 56 wide. Had the second group
    // kept the first one's clip, it would end at 24.
    EXPECT_EQ(LitBox(), Rectf(4, 4, 56, 40));
    const std::vector<uint8_t> pixels = context->ReadAllPixels();
    // The box cannot show a gap, so single pixels are read at y 20, which is row 43 from the
    // bottom. Column 30 lies between the groups and column 50 inside the second.
    const int row = kSize - 1 - 20;
    EXPECT_LT(pixels[(row * kSize + 30) * 4], 128) << "nothing between the groups";
    EXPECT_GT(pixels[(row * kSize + 50) * 4], 128) << "the second group shows";
}

TEST_P(GUIStylePixelTest, TextIsCutAtItsGroupsEdgesToo)
{
    GUIStyle style;
    style.normal.textColor = ColorRGBAf(1, 1, 1, 1);
    // The rectangle is 200 wide against a group of 20, so only the group can limit where the
    // letters show.
    const std::vector<uint16_t> text(12, 'H');
    const GUIContent content{Utf16String(text.data(), static_cast<int>(text.size())), nullptr};
    DrawInGroup(Rectf(4, 4, 20, 50),
                [&] { style.Draw(Rectf(0, 0, 200, 30), content, false, false, false, false); });

    const Rectf lit = LitBox();
    // Stops here when nothing is lit, because an empty box says nothing about the edges.
    ASSERT_GT(lit.width, 0) << "the text shows";
    EXPECT_GE(lit.x, 4);
    // 24 is the group's left edge plus its width, 4 + 20. The exact box is not compared, since it
    // depends on the glyphs' shapes.
    EXPECT_LE(lit.x + lit.width, 24) << "nothing right of the group";
}
// Runs every test once per version, with ES1 or ES2 at the end of its name.
INSTANTIATE_TEST_SUITE_P(GLES, GUIStylePixelTest, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
