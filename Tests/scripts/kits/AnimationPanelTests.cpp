// The animation record's editing panel, drawn by a test component's OnGUI
// with an editor that records the fields it is asked for; the panel's own
// toggles, buttons and slider are counted by the control IDs they take.

#include <memory>
#include <string>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GUI/InputEvent.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Tests/Support/ScriptGUIPass.h"
#include "Tests/scripts/kits/KitTestSupport.h"

namespace
{
class PortraitScreen : public ScreenManager
{
public:
    PortraitScreen() { SetCurrentResolutionFields(320, 480); }
};
} // namespace

class AnimationPanelTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        pass = std::make_unique<ScriptGUIPass>();
        SetGfxDevice(new NullGfxDevice());
        InitScreenManager(std::make_unique<PortraitScreen>());
    }
    void TearDown() override
    {
        pass.reset();
        ReleaseScreenManager();
        KitTest::TearDown();
    }
    void Event(int type, Vector2f mouse = Vector2f(0, 0))
    {
        pass->RunEvent(*panel, type, mouse);
    }
    // On a new component each time: control IDs are handed out in order
    // only the first time a component asks for them.
    std::string Draw(int kind, float duration, int mode, const char* edit = "")
    {
        panel = &AddScript(NewGameObject("Panel"), "PanelProbe");
        CallStatic("PanelProbe", "Set", {Arg(kind), Arg(duration), Arg(mode), Text(edit)});
        Event(InputEvent::kRepaint);
        return Probe("PanelProbe", "Report");
    }

    std::unique_ptr<ScriptGUIPass> pass;
    MonoBehaviour* panel = nullptr;
};

TEST_F(AnimationPanelTest, TheKindAndTheDurationChooseTheFieldsAndControls)
{
    const int to = 1, fromTo = 2;
    const struct
    {
        int kind;
        float duration;
        int mode;
        const char* report;
    } rows[] = {
        // A punch: no loop options unless endless, and then the repeat delay alone.
        {5, 1, to, "Delay;Duration;Magnitude; 0 FalseFalseFalse edited False False"},
        {5, -1, to, "Delay;Duration;Magnitude; 1 FalseFalseFalse edited False False"},
        // A move: easing and mode; copy and apply beside each vector; all three toggles when endless.
        {4, 1, to, "Delay;Duration;Easing;Mode;Value; 2 FalseFalseFalse edited False False"},
        {4, -1, to, "Delay;Duration;Easing;Mode;Value; 5 FalseFalseFalse edited False False"},
        {4, 1, fromTo, "Delay;Duration;Easing;Mode;From;To; 4 FalseFalseFalse edited False False"},
        {7, 1, to, "Delay;Duration;Magnitude;Oscillations; 0 FalseFalseFalse edited False False"},
        {16, 1, fromTo, "Delay;Duration;Easing;Mode;From;To; 0 FalseFalseFalse edited False False"},
        // The clip's weight has a slider beside it.
        {0, -1, to, "Delay;Duration;Clip;Weight; 2 FalseFalseFalse edited False False"},
        // A kind outside the table: the common fields only.
        {21, 1, to, "Delay;Duration; 0 FalseFalseFalse edited False False"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Draw(row.kind, row.duration, row.mode), row.report) << "kind " << row.kind << ", " << row.duration;
}

TEST_F(AnimationPanelTest, AnEditMarksTheOwnerAndIsLeftInGUIChanged)
{
    EXPECT_EQ(Draw(4, 1, 1, "Delay"), "Delay;Duration;Easing;Mode;Value; 2 FalseFalseFalse edited True True");
    // Clicking the endless punch's one toggle turns the repeat delay on.
    Draw(5, -1, 1);
    Event(InputEvent::kMouseDown, Vector2f(8, 8));
    Event(InputEvent::kMouseUp, Vector2f(8, 8));
    EXPECT_EQ(Probe("PanelProbe", "Report"), "Delay;Duration;Magnitude; 1 TrueFalseFalse edited True True");
}

TEST_F(AnimationPanelTest, AScreenPositionWithoutAPlacementShowsNoValues)
{
    ScriptLogCapture log;
    EXPECT_EQ(Draw(17, 1, 1), "Delay;Duration;Easing;Mode; 0 FalseFalseFalse edited False False");
    EXPECT_TRUE(log.Contains("Panel has no ScreenPositioner"));
}
