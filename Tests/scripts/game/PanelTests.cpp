// The second set's panels: the slider that holds the GUI's input while its
// leading panel slides, and gives the hold back however the slide ends; the
// layout panel's real-time fades and its three arrangements.

#include <string>

#include "Runtime/Input/TimeManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/scripts/game/RoundSceneSupport.h"

class PanelTest : public RoundSceneTest
{
protected:
    void BuildPanels()
    {
        MonoObject* fontObject = ObjectToScriptingObject(font.asset);
        MonoObject* material = ObjectToScriptingObject(overlay);
        ASSERT_EQ(Probe("PanelScene", "Build", {fontObject, material}), "built");
        GetTimeManager().SetTimeScale(2.0f);
        Frames(1);
    }

    static std::string Panels(const char* method, std::vector<void*> arguments = {})
    {
        return Probe("PanelScene", method, std::move(arguments));
    }

    static void OtherHold(bool take) { Panels("OtherHold", {&take}); }
};

TEST_F(PanelTest, ASlideHoldsTheInputFromItsStartUntilItArrives)
{
    BuildPanels();
    EXPECT_EQ(Panels("Input"), "open 0");
    Call("slider", "SlideToSecond");
    // The slide starts on the next frame and lasts 0.5 real seconds.
    Frames(1);
    EXPECT_EQ(Panels("Input"), "blocked 1");
    Seconds(0.5 - 2 * kRealFrame);
    EXPECT_EQ(Panels("Input"), "blocked 1");
    Frames(2);
    EXPECT_EQ(Panels("Input"), "open 0");
    EXPECT_EQ(Panels("Slid"), "(-10,0,0) (0,0,0)");
    Call("slider", "SlideToFirst");
    Seconds(0.75);
    EXPECT_EQ(Panels("Slid"), "(0,0,0) (10,0,0)");
    EXPECT_EQ(Panels("Input"), "open 0");
}

TEST_F(PanelTest, ASlideThatEndsWithoutArrivingGivesItsHoldBackAndKeepsTheOthers)
{
    BuildPanels();
    OtherHold(true);
    for (const char* end : {"stopped", "disabled", "replaced"})
    {
        SCOPED_TRACE(end);
        Call("slider", "SlideToSecond");
        Frames(2);
        EXPECT_EQ(Panels("Input"), "blocked 2");
        if (std::string(end) == "stopped")
        {
            Panels("StopTweens", {Text("panelA")});
        }
        else if (std::string(end) == "disabled")
        {
            bool off = false;
            Panels("Enable", {Text("slider"), &off});
        }
        else
        {
            // A new slide takes the running one's hold over; its arrival
            // gives it back.
            Call("slider", "SlideToFirst");
            Frames(2);
            EXPECT_EQ(Panels("Input"), "blocked 2");
            Seconds(0.5);
        }
        Frames(1);
        EXPECT_EQ(Panels("Input"), "blocked 1");
        bool on = true;
        Panels("Enable", {Text("slider"), &on});
        Panels("StopTweens", {Text("panelA")});
        Frames(1);
    }
    OtherHold(false);
    EXPECT_EQ(Panels("Input"), "open 0");
}

TEST_F(PanelTest, ThePanelFadesOnRealTimeWhileTheGameIsPaused)
{
    BuildPanels();
    GetTimeManager().SetTimeScale(0.0f);
    Call("layout", "ShowPanel");
    EXPECT_EQ(Panels("Panel"), "(0,0,5) active 1");
    EXPECT_EQ(Read("layout", "shown"), "True");
    // Transparent within 0.1 s, then in again over 0.5 s.
    Seconds(0.1 + 2 * kRealFrame);
    EXPECT_EQ(Panels("Panel").substr(0, 15), "(0,0,5) active ");
    EXPECT_NE(Panels("Panel"), "(0,0,5) active 1");
    Seconds(0.5 + 3 * kRealFrame);
    EXPECT_EQ(Panels("Panel"), "(0,0,5) active 1");
    // Moved and faded in from elsewhere, then hidden: cleared at once, left
    // active and transparent, and back at its shown place.
    Call("layout", "MoveAndFadeIn");
    EXPECT_EQ(Panels("Panel"), "(0,8,5) active 1");
    Call("layout", "HidePanel");
    EXPECT_EQ(Read("layout", "shown"), "False");
    Seconds(0.5 + 2 * kRealFrame);
    EXPECT_EQ(Panels("Panel"), "(0,0,5) active 0");
}

TEST_F(PanelTest, TheThreeArrangementsAreIndependent)
{
    BuildPanels();
    struct Case
    {
        bool pair, caption, badge;
        const char* items;
    };
    // Item y: A 1 / -1, B 2 / -2, C 3 / -3, D 4 / -4; the badge at x 1, 4 x 2
    // or at x -1, 1 x 1.
    const Case cases[] = {
        {true, true, true, "1,2,3,4 'Tap to hide' hidden badge 1 4x2"},
        {false, true, true, "-1,2,-3,4 'Tap to hide' hidden badge 1 4x2"},
        {false, false, true, "-1,-2,-3,-4 'Tap to show' shown badge 1 4x2"},
        {true, false, false, "1,-2,3,-4 'Tap to show' shown badge -1 1x1"},
    };
    Call("layout", "Show");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.items);
        Call("layout", "ArrangePair", c.pair ? "true" : "false");
        Call("layout", "ArrangeCaption", c.caption ? "true" : "false");
        Call("layout", "ArrangeBadge", c.badge ? "true" : "false");
        EXPECT_EQ(Panels("Items"), c.items);
    }
}
