// Screen placement from script code: a 480 x 320 window seen by a camera at
// the origin looking along +z.

#include <string>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"
#include "Tests/scripts/kits/KitTestSupport.h"
#include "math/Rect.h"

// Owns the render manager that is global during a test; the 480 x 320 window puts the right/top
// corner at (480,320), from which the expected positions follow.
class ScreenPositionerTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        ScriptOf("PlacementLog");
        ScriptOf("ProbeSprite");
        manager = CreateObject<RenderManager>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kRenderManager, manager);
        manager->SetWindowRect(Rectf(0.0f, 0.0f, 480.0f, 320.0f));
    }
    void TearDown() override
    {
        // The script side goes down first, while the render manager is still registered; the
        // global is then cleared before the delete.
        KitTest::TearDown();
        SetGlobalManager(kRenderManager, nullptr);
        DeleteObject(manager);
    }
    RenderManager* manager = nullptr;
};

// The centre is half the window, (240,160). In the last row an offset of (-80,-20) from the
// right/top corner gives (480 - 80, 320 - 20) = (400,300).
TEST_F(ScreenPositionerTest, AnchorsMeasureTheOffsetFromEdgesCentreOrAnotherObject)
{
    EXPECT_EQ(Probe("ScreenPositionerProbe", "Anchors"),
              "right/top (470,300,5)\n"
              "centre (240,160,5)\n"
              "left/bottom (30,40,8)\n"
              "keep (30,40,2)\n"
              "object (105,57,4)\n"
              "inverse (-80,-20,6) (400,300,6)");
}

// With the camera at the origin looking along +z, the distance to its plane equals z, hence 9
// twice.
TEST_F(ScreenPositionerTest, KeepingWorldDepthLeavesZAndMeasuresTheDistanceToTheCameraPlane)
{
    EXPECT_EQ(Probe("ScreenPositionerProbe", "Depth"), "z 9 depth 9 x 470");
}

// RQP is the order of placement: R, the far end, comes first, because an object placed relative to
// another needs that one's final position.
TEST_F(ScreenPositionerTest, AChainIsPlacedFromItsFarEnd)
{
    EXPECT_EQ(Probe("ScreenPositionerProbe", "Chain"), "RQP (30,30,5) True alone P disabled '' True");
}

TEST_F(ScreenPositionerTest, AChainLeadingBackToItselfIsRefusedAndTheObjectPlacedAlone)
{
    ScriptLogCapture log;
    EXPECT_EQ(Probe("ScreenPositionerProbe", "Loop"), "P FalseFalse self Q False");
    int refusals = 0;
    // Adds one per matching entry, so unrelated log lines do not disturb the count.
    for (const auto& entry : log.Entries())
        refusals += entry.message.find("leads back to itself; placing it alone") != std::string::npos;
    EXPECT_EQ(refusals, 2) << "one error per refused placement";
}

TEST_F(ScreenPositionerTest, WithoutACameraOrAScreenTheObjectStaysWhereItIs)
{
    // The loop variable is a MonoBoolean copy because Arg takes a non-const reference and passes
    // on its address.
    for (MonoBoolean withCamera : {MonoBoolean(0), MonoBoolean(1)})
    {
        SCOPED_TRACE(withCamera ? "empty view" : "no camera");
        if (withCamera)
            manager->SetWindowRect(Rectf(0.0f, 0.0f, 0.0f, 0.0f));
        // A fresh capture per pass, so the first pass's message cannot satisfy the second.
        ScriptLogCapture log;
        EXPECT_EQ(Probe("ScreenPositionerProbe", "NoScreen", {Arg(withCamera)}), "(1,2,3) (0,0,0)");
        EXPECT_TRUE(log.Contains(withCamera ? "has an empty view; not placed" : "has no camera; not placed"));
    }
}

// Unlike the run-time refusal, which places the object alone, the edit-time check drops the link
// itself.
TEST_F(ScreenPositionerTest, TheEditTimeRecordDropsLoopingLinksAndFollowsHandMadeMoves)
{
    ScriptLogCapture log;
    EXPECT_EQ(Probe("ScreenPositionerProbe", "EditTime"),
              "unused True loop True other True\n"
              "same False moved True back (100,100,5) followed True (150,120,5) anchors True");
    EXPECT_TRUE(log.Contains("screen placement of P relative to Q leads back to itself; the link is dropped"));
}

// (470,310) lies 10 in from the right and top edges of the window.
TEST_F(ScreenPositionerTest, ASpriteHandsItsCameraToThePlacementOnItsObject)
{
    EXPECT_EQ(Probe("ScreenPositionerProbe", "FromSprite"), "True (470,310,5)");
}

TEST_F(ScreenPositionerTest, ATransitionSlidesAPlacementOnFromWhereItIsAsAnOffsetOfItsAnchoring)
{
    RunFrames(2, false);
    SetFrameTime(0.125);
    ScriptLogCapture log;
    EXPECT_EQ(Probe("ScreenPositionerProbe", "StartSlide"), "1");
    EXPECT_TRUE(log.Contains("no ScreenPositioner on Unplaced"));
    // Four frames of 0.125 s advance the slide by 0.5 s.
    RunFrames(4, false);
    // The offset and the position must agree: (480 - 30, 320 - 20) = (450,300).
    EXPECT_EQ(Probe("ScreenPositionerProbe", "Slid"), "(-30,-20,5) (450,300,5)");
}
