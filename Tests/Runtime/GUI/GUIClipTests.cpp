/*
 * Checks the GUI clip stack: how nested regions are cut, how points map between local and absolute
 * space, and how the event's mouse position follows the top region. Tests open the stack with
 * Begin, nest regions with Push and Pop and close it with End, which reports an imbalance. The
 * fixture shares one event, one clip state and one log capture, so messages build up until
 * cleared. The repaint fixture adds a null graphics device and a fixed screen size, so that the
 * projection and clip texture matrix loaded for drawing can be read back.
 */
#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/InputEvent.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// A constant 320 by 480 screen. OnScreen below uses half of each, 160 and 240, so the two must
// change together.
class FixedScreen : public ScreenManager
{
public:
    int GetWidth() const override { return 320; }
    int GetHeight() const override { return 480; }
};

class GUIClipTest : public ::testing::Test
{
protected:
    GUIClipTest()
    {
        event.type = InputEvent::kMouseDown;
        // The mouse expectations in the tests below are worked out from this point, (50, 60).
        event.mousePosition = Vector2f(50.0f, 60.0f);
        event.delta = Vector2f(5.0f, 5.0f);
    }

    InputEvent event;
    GUIClipState clip;
    LogCapture logs;
};

TEST_F(GUIClipTest, ChildrenAreCutToTheirParentAndKeepTheirAbsolutePlace)
{
    clip.Begin(event);
    EXPECT_EQ(clip.Unclip(Vector2f(3.0f, 4.0f)), Vector2f(3.0f, 4.0f)) << "the root is absolute";
    clip.Push(event, Rectf(10, 10, 100, 100), Vector2f(), Vector2f(), false);

    // The rectangle is relative to the parent at (10, 10), so it spans x from -10 to 40 and y from
    // 15 to 65. Cutting it at the parent's left edge leaves x from 10 to 40, a width of 30.
    clip.Push(event, Rectf(-20, 5, 50, 50), Vector2f(), Vector2f(), false);
    EXPECT_EQ(clip.GetTop()->physicalRect, Rectf(10, 15, 30, 50));
    // The 20 pixels cut off on the left come back as a scroll offset of -20. Local zero therefore
    // stays at absolute x = -10, outside the visible part, which starts at local x = 20.
    EXPECT_EQ(clip.GetTop()->scrollOffset, Vector2f(-20, 0));
    EXPECT_EQ(clip.Unclip(Vector2f(0, 0)), Vector2f(-10, 15));
    EXPECT_EQ(clip.Clip(Vector2f(-10, 15)), Vector2f(0, 0));
    EXPECT_EQ(clip.GetVisibleRect(), Rectf(20, 0, 30, 50));
    clip.Pop(event);

    // Starts at absolute x = 210, past the parent's right edge at 110, so nothing remains and the
    // region is disabled.
    clip.Push(event, Rectf(200, 0, 50, 50), Vector2f(), Vector2f(), false);
    EXPECT_EQ(clip.GetTop()->physicalRect.width, 0.0f);
    EXPECT_FALSE(clip.GetEnabled());
    clip.Pop(event);
    clip.Pop(event);
    clip.End(event.type);
    EXPECT_TRUE(logs.Entries().empty());
}

TEST_F(GUIClipTest, TheMouseFollowsTheTopRegion)
{
    clip.Begin(event);
    clip.Push(event, Rectf(40, 40, 20, 30), Vector2f(), Vector2f(), false);
    // 50 - 40 = 10 and 60 - 40 = 20. The delta is a difference of two positions, so moving the
    // origin leaves it alone.
    EXPECT_EQ(event.mousePosition, Vector2f(10, 20));
    EXPECT_EQ(event.delta, Vector2f(5, 5));
    EXPECT_TRUE(clip.GetEnabled());
    // Covers absolute (55, 40) to (60, 45), which misses the mouse at (50, 60), so the region is
    // disabled although it is visible.
    clip.Push(event, Rectf(15, 0, 5, 5), Vector2f(), Vector2f(), false);
    EXPECT_FALSE(clip.GetEnabled());
    clip.Pop(event);
    clip.Pop(event);
    EXPECT_EQ(event.mousePosition, Vector2f(50, 60));
    EXPECT_EQ(clip.GetAbsoluteMousePosition(), Vector2f(50, 60));
}

TEST_F(GUIClipTest, UnbalancedStacksAreReportedOnceAndNeverBreak)
{
    const std::string pushing = "GUI Error: You are pushing more GUIClips than you are popping. Make sure they are "
                                "balanced (type:0)";
    const std::string popping = "GUI Error: You are popping more GUIClips than you are pushing. Make sure they are "
                                "balanced (type:0)";
    clip.Begin(event);
    clip.Push(event, Rectf(0, 0, 10, 10), Vector2f(), Vector2f(), false);
    clip.End(event.type);
    EXPECT_EQ(logs.Messages(), (std::vector<std::string>{pushing}));
    // End has dealt with the forgotten region, so the next part starts from a depth of 1.
    EXPECT_EQ(clip.GetDepth(), 1u);

    logs.Clear();
    clip.Pop(event);
    clip.End(event.type);
    clip.End(event.type);
    clip.Push(event, Rectf(0, 0, 10, 10), Vector2f(), Vector2f(), false);
    // Four calls give three messages: the popping imbalance is named a single time even though End
    // runs twice.
    EXPECT_EQ(logs.Messages(), (std::vector<std::string>{"Invalid GUIClip stack popping", popping,
                                                         "GUIClip pushing empty stack not allowed."}));
    // With an empty stack there is no region to convert by, so both conversions return zero
    // values.
    EXPECT_EQ(clip.Clip(Vector2f(5, 5)), Vector2f());
    EXPECT_EQ(clip.Unclip(Rectf(1, 2, 3, 4)), Rectf());

    logs.Clear();
    // The same kinds of imbalance under these two event types must log nothing.
    for (int type : {InputEvent::kIgnore, InputEvent::kUsed})
    {
        clip.Begin(event);
        clip.Push(event, Rectf(0, 0, 10, 10), Vector2f(), Vector2f(), false);
        clip.End(type);
        clip.End(type);
        clip.End(type);
    }
    EXPECT_TRUE(logs.Entries().empty());
}

TEST_F(GUIClipTest, ASingularMatrixIsRefusedWhole)
{
    clip.Begin(event);
    Matrix4x4f scale = Matrix4x4f::MakeScale(Vector3f(2, 2, 1));
    clip.SetMatrix(event, scale);
    EXPECT_EQ(clip.Unclip(Vector2f(3, 4)), Vector2f(6, 8));

    // Scaling z by 0 makes the determinant zero even though x and y could still be inverted.
    Matrix4x4f flat = Matrix4x4f::MakeScale(Vector3f(3, 3, 0));
    clip.SetMatrix(event, flat);
    ASSERT_EQ(logs.Entries().size(), 1u);
    EXPECT_EQ(logs.Entries()[0].message, "Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be "
                                         "invertible. Did you scale by 0 on Z-axis?");
    EXPECT_TRUE(CompareApproximately(clip.GetMatrix(), scale, 1e-6f));
    EXPECT_EQ(clip.Clip(clip.Unclip(Vector2f(3, 4))), Vector2f(3, 4));
    // 50 / 2 and 60 / 2: the mouse still follows the accepted scale of 2. The refused scale of 3
    // would have given about (16.7, 20).
    EXPECT_EQ(event.mousePosition, Vector2f(25, 30));
}

TEST(GUIClipTextureMatrixTest, EdgesFallOnTheInteriorAndEmptyExtentsOnTheBorder)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        Rectf rect;
        float xScale, xOffset, yScale, yOffset;
    };
    // The extent maps onto 1/16 to 15/16, so the scale is 0.875 / size: 0.875 / 100 = 0.00875,
    // with offset 0.0625 - 10 * 0.00875. A bad extent or position zeroes just its own axis. In the
    // last row 0.875 / 1e-45 exceeds the float range, so that axis is zeroed as well.
    const Case cases[] = {
        {Rectf(10, 20, 100, 50), 0.00875f, 0.0625f - 0.0875f, 0.0175f, 0.0625f - 0.35f},
        {Rectf(10, 20, 0, 50), 0.0f, 0.0f, 0.0175f, 0.0625f - 0.35f},
        {Rectf(10, 20, 100, -1), 0.00875f, 0.0625f - 0.0875f, 0.0f, 0.0f},
        {Rectf(nan, 20, 100, nan), 0.0f, 0.0f, 0.0f, 0.0f},
        {Rectf(0, 0, inf, 1e-45f), 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        const Matrix4x4f m = CalculateGUIClipTextureMatrix(c.rect);
        EXPECT_FLOAT_EQ(m.Get(0, 0), c.xScale) << c.rect.width;
        EXPECT_FLOAT_EQ(m.Get(0, 3), c.xOffset) << c.rect.width;
        EXPECT_FLOAT_EQ(m.Get(1, 1), c.yScale) << c.rect.height;
        EXPECT_FLOAT_EQ(m.Get(1, 3), c.yOffset) << c.rect.height;
        EXPECT_EQ(m.Get(2, 2), 0.0f);
        EXPECT_EQ(m.Get(2, 3), 1.0f);
        for (float v : m.data)
            EXPECT_TRUE(std::isfinite(v));
    }
    // The far edge lands on 15/16.
    const Matrix4x4f m = CalculateGUIClipTextureMatrix(Rectf(10, 20, 100, 50));
    // 110 * 0.00875 - 0.025 = 0.9375, and 70 * 0.0175 - 0.2875 = 0.9375.
    EXPECT_FLOAT_EQ(m.MultiplyPoint3(Vector3f(110, 70, 0)).x, 0.9375f);
    EXPECT_FLOAT_EQ(m.MultiplyPoint3(Vector3f(110, 70, 0)).y, 0.9375f);
}

class GUIClipRepaintTest : public GUIClipTest
{
protected:
    void SetUp() override
    {
        SetGfxDevice(new NullGfxDevice());
        InitScreenManager(std::make_unique<FixedScreen>());
        // Replaces the mouse-down type set by the base fixture's constructor.
        event.type = InputEvent::kRepaint;
    }
    void TearDown() override
    {
        ReleaseScreenManager();
        DestroyGfxDevice();
    }

    // Where the loaded projection puts a local point, in GUI pixels.
    Vector2f OnScreen(Vector2f local)
    {
        Vector3f ndc;
        // The result runs from -1 to 1 on both axes. Half the screen size scales it to pixels, and
        // y is flipped because GUI coordinates grow downwards.
        GetGfxDevice().GetProjectionMatrix().PerspectiveMultiplyPoint3(Vector3f(local.x, local.y, 0), ndc);
        return Vector2f((ndc.x + 1.0f) * 160.0f, (1.0f - ndc.y) * 240.0f);
    }
};

TEST_F(GUIClipRepaintTest, TheProjectionPutsLocalPointsOnWholePixels)
{
    clip.Begin(event);
    // The position rounds to (10, 21). Local (1, 2) then lands at x = 11 and, with the scroll of
    // -5, at y = 21 + 2 - 5 = 18.
    clip.Push(event, Rectf(10.4f, 20.6f, 100, 50), Vector2f(0, -5), Vector2f(), false);
    const Vector2f p = OnScreen(Vector2f(1, 2));
    EXPECT_NEAR(p.x, 10.0f + 1.0f, 1e-3f);
    EXPECT_NEAR(p.y, 21.0f + 2.0f - 5.0f, 1e-3f);
    // Scrolling by -5 moves the first five local rows above the region, so the visible part starts
    // at y = 5 with its full height of 50.
    EXPECT_EQ(clip.GetGUIClipRect(), Rectf(0, 5, 100, 50));

    // Clipped to nothing and fed garbage: everything stays finite.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN, a huge coordinate and a negative width must not reach the clip texture matrix stored on
    // the device, which is read back below.
    clip.Push(event, Rectf(nan, 1e30f, -5, nan), Vector2f(nan, 0), Vector2f(), true);
    for (float v : GetGfxDevice().GetBuiltinParamValues().GetMatrixParam(kShaderStoredMatGUIClipTexture).data)
        EXPECT_TRUE(std::isfinite(v));
}
} // namespace
