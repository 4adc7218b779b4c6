// The demo GUIs' base: two columns of buttons a little narrower than half the
// screen, buttons fixed to the bottom, taller buttons on large screens, and
// a two-state button that flips on each click and leaves the tint and the
// button style as it found them.

#include <memory>
#include <set>
#include <sstream>

#include "Platform/Plugins/PluginHub.h"
#include "Runtime/GUI/InputEvent.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/OrvexEngineApplication.h"
#include "Runtime/Mono/MonoManager.h"
#include "Tests/Support/ScriptGUIPass.h"
#include "Tests/scripts/bindings/BindingTestSupport.h"

namespace
{
class SizedScreen : public ScreenManager
{
public:
    SizedScreen(int width, int height) { SetCurrentResolutionFields(width, height); }
};

class DemoGUITest : public BindingTest
{
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        m_Passes = std::make_unique<ScriptGUIPass>();
        SetGfxDevice(new NullGfxDevice());
        Probe("DemoProbe", "Reset");
    }
    void TearDown() override
    {
        m_Passes.reset();
        ReleaseScreenManager();
        BindingTest::TearDown();
    }

    MonoBehaviour& Demo(int width, int height)
    {
        InitScreenManager(std::make_unique<SizedScreen>(width, height));
        return AddScript(NewGameObject("Demo"), "DemoProbe");
    }
    // A press and a release at the point (GUI pixels, top left), then a repaint.
    std::string Click(MonoBehaviour& demo, float x, float y)
    {
        Probe("DemoProbe", "Reset");
        m_Passes->RunEvent(demo, InputEvent::kMouseDown, Vector2f(x, y));
        m_Passes->RunEvent(demo, InputEvent::kMouseUp, Vector2f(x, y));
        m_Passes->RunEvent(demo, InputEvent::kRepaint);
        return Probe("DemoProbe", "Clicks");
    }

    std::unique_ptr<ScriptGUIPass> m_Passes;
};

TEST_F(DemoGUITest, ColumnsAndBottomButtonsSitWhereTheScreenSizePutsThem)
{
    // 320 by 480: columns 145 wide at 10 and 165, buttons 30 high and 10
    // apart from the top of the column; the bottom row at 440.
    MonoBehaviour& demo = Demo(320, 480);
    const struct
    {
        float x, y;
        const char* clicked;
    } kClicks[] = {
        {80, 35, "left1"},          {80, 75, "left2"},           {240, 35, "right1"},
        {60, 455, "bottom-left"},   {260, 455, "bottom-right"},  {160, 455, "bottom-centre"},
        {160, 35, ""},              {315, 35, ""},               {120, 455, ""},
    };
    for (const auto& row : kClicks)
    {
        SCOPED_TRACE(std::to_string(row.x) + ", " + std::to_string(row.y));
        std::string expected = row.clicked;
        EXPECT_EQ(Click(demo, row.x, row.y), expected + (expected.empty() ? "" : " ") + "sound=True/True/True");
    }
}

TEST_F(DemoGUITest, LargeScreensGetSeventyPixelButtons)
{
    MonoBehaviour& demo = Demo(640, 960);
    EXPECT_EQ(Click(demo, 300, 75), "left1 sound=True/True/True");
    EXPECT_EQ(Click(demo, 300, 85), "sound=True/True/True");
    EXPECT_EQ(Click(demo, 300, 155), "left2 sound=True/True/True");
    EXPECT_EQ(Click(demo, 60, 910), "bottom-left sound=True/True/True");
    EXPECT_EQ(Probe("DemoProbe", "LargeScreen"), "True");
}

TEST_F(DemoGUITest, TheToggleFlipsOnEachClickAndRestoresTheTintAndStyle)
{
    MonoBehaviour& demo = Demo(320, 480);
    EXPECT_EQ(Click(demo, 240, 75), "sound=False/False/True");
    EXPECT_EQ(Click(demo, 240, 75), "sound=True/True/True");
    EXPECT_EQ(Probe("DemoProbe", "LargeScreen"), "False");
}

// The plug-ins' demos draw a frame and take a click on their first button
// without failing, on the phone and elsewhere.
TEST_F(DemoGUITest, EveryDemoDrawsAndTakesAClick)
{
    InitScreenManager(std::make_unique<SizedScreen>(320, 480));
    for (const char* demo : {"SundrioDemoScreen", "SundrioDeviceDemoScreen", "SundrioDemoScreenTwo",
                             "SundrioTwoDemoScreen", "FlurryDemoScreen"})
    {
        SCOPED_TRACE(demo);
        for (int platform : {kReportedPlatformIPhonePlayer, 2})
        {
            SetReportedPlatform(platform);
            ScriptLogCapture log;
            MonoBehaviour& screen = AddKitScript(NewGameObject(demo), demo);
            m_Passes->RunEvent(screen, InputEvent::kMouseDown, Vector2f(20, 20));
            m_Passes->RunEvent(screen, InputEvent::kMouseUp, Vector2f(20, 20));
            m_Passes->RunEvent(screen, InputEvent::kRepaint);
            // The test host has no fonts: only exceptions count.
            for (const auto& entry : log.Entries())
                EXPECT_NE(entry.type, kLogTypeException) << entry.message;
        }
    }
}

// The social and video-ad demos lay their buttons out themselves: 160 x 30
// from (5, 5) down the left, against the right edge on the right, 10 apart.
// Every button of every page is clicked once, on the phone's fakes.
TEST_F(DemoGUITest, TheFacebookAndVungleDemosTakeAClickOnEveryButton)
{
    InitScreenManager(std::make_unique<SizedScreen>(640, 480));
    const struct
    {
        const char* demo;
        // Per click: 'l' or 'r' and the row.
        const char* clicks;
        int expectedCalls;
    } rows[] = {
        // Left 0-6, the first page's 6 on the right, the page button (left 7),
        // the second page's 4, and the page button again.
        {"FacebookDemoGUI", "l0 l1 l2 l3 l4 l5 l6 r0 r1 r2 r3 r4 r5 l7 r0 r1 r2 r3 l7", 9},
        {"VungleDemoGUI", "l0 l1 l2 l3 r0 r1 r2", 7},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.demo);
        Platform::ResetPlugins();
        ScriptLogCapture log;
        MonoBehaviour& screen = AddKitScript(NewGameObject(row.demo), row.demo);
        RunFrames(1, false);
        std::istringstream clicks(row.clicks);
        std::string click;
        while (clicks >> click)
        {
            const float x = click[0] == 'l' ? 85.0f : 555.0f;
            const float y = 5.0f + 40.0f * static_cast<float>(click[1] - '0') + 15.0f;
            m_Passes->RunEvent(screen, InputEvent::kMouseDown, Vector2f(x, y));
            m_Passes->RunEvent(screen, InputEvent::kMouseUp, Vector2f(x, y));
            m_Passes->RunEvent(screen, InputEvent::kRepaint);
        }
        for (const auto& entry : log.Entries())
            EXPECT_NE(entry.type, kLogTypeException) << entry.message;
        std::set<std::string> entries;
        for (const Platform::PluginCall& call : Platform::TakePluginCalls())
            entries.insert(call.entry);
        EXPECT_GE(static_cast<int>(entries.size()), row.expectedCalls) << "buttons that reach the package";
    }
    Platform::ResetPlugins();
}
} // namespace
