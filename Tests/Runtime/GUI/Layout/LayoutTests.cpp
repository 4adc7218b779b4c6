// Automatic layout from OnGUI: the rectangles the layout pass hands out to
// the requests of a script, read back in the repaint pass.
#include <gtest/gtest.h>

#include "Runtime/GUI/InputEvent.h"
#include "Runtime/Misc/ScriptHost.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptingHost.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Tests/Runtime/GUI/Layout/GUILayoutTestSupport.h"

namespace
{
class LayoutTest : public GUILayoutScriptTest
{
protected:
    // One frame of the scenario; its repaint rectangles, "x y w h" a line.
    std::string Layout(const char* scenario)
    {
        Probe("LayoutProbe", "Reset", {Text(scenario)});
        RunGUIEvent(*m_Probe, InputEvent::kRepaint);
        return Probe("LayoutProbe", "Rects");
    }

    void SetUp() override
    {
        GUILayoutScriptTest::SetUp();
        m_Probe = &AddScript(NewGameObject("Layout"), "LayoutProbe");
    }

    MonoBehaviour* m_Probe = nullptr;
};

TEST_F(LayoutTest, GroupsMeasureToTheirPaddingAndCollapseAdjacentMargins)
{
    // An empty group with padding 3, 5, 7, 11 and a size option: 18 high in
    // a column, 8 wide in a row.
    EXPECT_EQ(Layout("EmptyGroup"), "0 18 10 10\n8 28 10 10\n");
    // Right margin 4 against left margin 10: gap 10 plus spacing 3; with a
    // space of 5 between them, the space adds its width, the margins still collapse.
    EXPECT_EQ(Layout("Margins"), "0 0 20 10\n33 0 20 10\n0 10 20 10\n35 10 20 10\n");
}

TEST_F(LayoutTest, ARowGrowsEveryChildByOneFractionThenSharesTheRestByWeight)
{
    // 10..50 and 20..40 in 45: t = 0.25, so 20 and 25.
    EXPECT_EQ(Layout("Fraction"), "0 0 20 10\n20 0 25 10\n");
    // 60 beyond the maxima: 15 a weight, none for the fixed child.
    EXPECT_EQ(Layout("Stretch"), "0 0 25 10\n25 0 55 10\n80 0 20 10\n");
    // 2.5 and 3.5: sizes and positions round halves to the even neighbour.
    EXPECT_EQ(Layout("Halves"), "0 0 2 10\n2 0 2 10\n0 10 4 10\n4 10 4 10\n");
    // Space 10 takes height in the column and width in the row; the
    // flexible space outweighs the stretching control 10000 to 1.
    EXPECT_EQ(Layout("Spaces"), "0 0 10 10\n0 20 10 10\n0 30 10 10\n20 30 1 10\n10021 30 10 10\n");
}

TEST_F(LayoutTest, TheScreenRootIsClampedToTheScreenButNotWidened)
{
    EXPECT_EQ(Layout("RootNarrow"), "0 0 50 10\n");
    EXPECT_EQ(Layout("RootWide"), "0 0 " + std::to_string(GetScreenManager().GetWidth()) + " 10\n");
}

TEST_F(LayoutTest, AreasPlaceTheirControlsAtTheirOwnPlaceAndSize)
{
    EXPECT_EQ(Layout("Area"), "0 0 100 10\n");
}

TEST_F(LayoutTest, RequestsInAUsedEventGetTheDummyRectangle)
{
    EXPECT_EQ(Layout("Used"), "0 0 10 10\n0 0 1 1\n0 0 1 1\n");
}
TEST_F(LayoutTest, NullContentsAndSizesThatAreNoNumbersLeaveTheNextFrameClean)
{
    const std::string hostile = Layout("Hostile");
    EXPECT_EQ(hostile.find("nan"), std::string::npos) << hostile;
    EXPECT_EQ(Layout("RootNarrow"), "0 0 50 10\n");
}

TEST_F(LayoutTest, ALevelLoadDropsTheLayoutCachesOfTheScriptsThatWent)
{
    Layout("RootNarrow");
    EXPECT_NE(Probe("LayoutProbe", "CachedLayouts"), "0");
    EXPECT_NE(GetMonoManager().GetCommonClasses().clearCachedLayouts, nullptr);
    EXPECT_EQ(&GetService<ScriptHost>(), static_cast<ScriptHost*>(&GetMonoScriptingHost()));
    GetService<ScriptHost>().ClearCachedGUILayouts();
    EXPECT_EQ(Probe("LayoutProbe", "CachedLayouts"), "0");
    EXPECT_EQ(Layout("RootNarrow"), "0 0 50 10\n") << "a script still running builds its cache again";
}
} // namespace
