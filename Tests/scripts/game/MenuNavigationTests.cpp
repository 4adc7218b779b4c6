// The menu's navigation handlers: where each sends the back button, whether
// it leaves the main menu (the attract cycle off, the leave broadcast),
// where the three pieces slide in half a real second at either time scale,
// its analytics event and the sub-panel achievement of the device's family,
// the banner closed in the ad edition; a snap in the middle of a slide, the
// way back from a deeper panel, and the attract cycle starting over after a
// sub-panel.

#include "Tests/scripts/game/MenuSceneSupport.h"

namespace
{
class MenuNavigationTest : public MenuSceneTest
{
protected:
    // The return path to the main menu (the pieces on its layout, the
    // attract cycle armed), and from there, when asked, the pieces on the
    // sub-panel layout with the cycle off.
    void Enter(int flags, float timeScale, bool subPanel)
    {
        Build(flags | kReturn, timeScale);
        Until(0.5);
        DrainTrace();
        Calls();
        if (!subPanel)
            return;
        Call("OpenQuietPanel");
        Until(1.2);
        ASSERT_EQ(Scene("Snapshot"),
                  "curtain=off:0 intro=0 pieces=3,3,3 a=1.2,20 c=1.2 panel=MainPanel done=False armed=False");
        DrainTrace();
        Calls();
    }

    static std::string Pieces()
    {
        const std::string snapshot = Scene("Snapshot");
        const size_t at = snapshot.find("pieces=");
        return snapshot.substr(at + 7, snapshot.find(' ', at) - at - 7);
    }

    static std::string Armed()
    {
        const std::string snapshot = Scene("Snapshot");
        return snapshot.substr(snapshot.find("armed=") + 6);
    }
};

constexpr const char* kLeave = "broadcastChild:OnLeaveMainMenu";

TEST_F(MenuNavigationTest, EachHandlerSetsTheBackButtonSlidesThePiecesAndReportsAsItShould)
{
    const struct
    {
        const char* handler;
        bool fromSubPanel;
        int flags;
        const char* model;
        float timeScale;
        const char* backTarget;
        const char* trace;  // the leave broadcast
        const char* armed;  // right after the call
        const char* pieces; // half a real second later
        const char* calls;
    } rows[] = {
        {"OpenSubPanel", false, 0, "iPhone", 1.0f, "MainPanel", kLeave, "False", "3,3,3",
         "_flurryLogEvent(Sub Panel Opened,0) _gameCenterReportAchievement(subpanel.phone,100)"},
        {"OpenSubPanel", false, kAdEdition, "iPhone", 2.0f, "MainPanel", kLeave, "False", "3,3,3",
         "_moPubDestroyBanner() _flurryLogEvent(Sub Panel Opened,0) _gameCenterReportAchievement(subpanel.phone,100)"},
        {"OpenSubPanel", false, 0, "iPad", 2.0f, "MainPanel", kLeave, "False", "3,3,3",
         "_flurryLogEvent(Sub Panel Opened,0) _gameCenterReportAchievement(subpanel.tablet,100)"},
        {"OpenSubPanel", false, 0, "Other", 1.0f, "MainPanel", kLeave, "False", "3,3,3",
         "_flurryLogEvent(Sub Panel Opened,0)"},
        {"OpenDeeperPanel", false, kAdEdition, "iPhone", 1.0f, "SecondPanel", kLeave, "False", "3,3,3",
         "_moPubDestroyBanner() _flurryLogEvent(Sub Panel Opened,0) _gameCenterReportAchievement(subpanel.phone,100)"},
        {"OpenOverlayPanel", false, kAdEdition, "iPhone", 2.0f, "SubPanelA", kLeave, "False", "2,2,2",
         "_flurryLogEvent(Overlay Panel Opened,0)"},
        {"OpenSidePanel", false, 0, "iPhone", 2.0f, "SubPanelA", kLeave, "False", "3,3,3",
         "_flurryLogEvent(Side Panel Opened,0)"},
        {"OpenQuietPanel", false, 0, "iPhone", 1.0f, "SubPanelA", kLeave, "False", "3,3,3", ""},
        {"ReturnToMainMenu", true, 0, "iPhone", 2.0f, "SubPanelA", "", "True", "2,2,2", ""},
        {"SnapToMainMenu", true, 0, "iPhone", 1.0f, "SubPanelA", "", "True", "2,2,2", ""},
        {"RearmAttract", true, kAdEdition, "iPhone", 1.0f, "SubPanelA", "", "True", "3,3,3", ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.handler) + " " + row.model + " x" + std::to_string(row.timeScale) +
                     (row.flags & kAdEdition ? " ad" : " full"));
        const bool tablet = std::string(row.model) == "iPad";
        Pose(8, tablet ? 1024 : 640, tablet ? 768 : 960, row.model);
        LoadSettings();
        if (std::string(row.model) == "Other")
            CallStatic("GameProbe", "PoseClass", {Text("OtherPlayerA")});
        Enter(row.flags, row.timeScale, row.fromSubPanel);
        const double at = Elapsed();
        Call(row.handler);
        EXPECT_EQ(Scene("BackTarget"), row.backTarget);
        EXPECT_EQ(DrainTrace(), row.trace);
        EXPECT_EQ(Armed(), row.armed);
        EXPECT_EQ(Calls(), row.calls);
        const bool slides = std::string(row.pieces) != (row.fromSubPanel ? "3,3,3" : "2,2,2") &&
                            std::string(row.handler) != "SnapToMainMenu";
        Until(at + 0.4);
        if (slides)
            EXPECT_EQ(Pieces(), "-,-,-") << "still sliding";
        Until(at + 0.6);
        EXPECT_EQ(Pieces(), row.pieces);
        CallStatic("MenuScene", "DestroyScene");
    }
}

TEST_F(MenuNavigationTest, ASnapInTheMiddleOfASlideStopsItWhereTheSnapPutsThePieces)
{
    Build(kReturn, 2.0f);
    Until(0.5);
    Call("OpenSubPanel");
    Until(0.7);
    ASSERT_EQ(Pieces(), "-,-,-");
    Call("SnapToMainMenu");
    EXPECT_EQ(Pieces(), "2,2,2");
    Until(1.5);
    EXPECT_EQ(Pieces(), "2,2,2");
    EXPECT_EQ(Armed(), "True");
}

TEST_F(MenuNavigationTest, BackFromADeeperPanelLeavesTheAttractCycleOffAndBackFromASubPanelArmsIt)
{
    Build(kReturn);
    Until(0.5);
    Call("OpenDeeperPanel");
    Until(1.2);
    Call("ReturnByBackButton");
    Until(1.9);
    EXPECT_EQ(Pieces(), "2,2,2");
    EXPECT_EQ(Armed(), "False");
    EXPECT_EQ(Until(8.0), "") << "no nudge on the second panel";

    Call("OpenSubPanel");
    Until(8.7);
    Call("ReturnByBackButton");
    EXPECT_EQ(Armed(), "True");
    Until(9.4);
    EXPECT_EQ(Pieces(), "2,2,2");
}

TEST_F(MenuNavigationTest, LeavingTheMainMenuStartsTheAttractCycleOverAtTheFirstTarget)
{
    Build(kReturn);
    // Armed with the main panel at a third of a second; nudged a second later.
    EXPECT_EQ(Until(1.5), "attract0:Nudge(1,2,3)");
    Call("OpenSubPanel");
    DrainTrace();
    Until(2.0);
    Call("ReturnToMainMenu");
    EXPECT_EQ(Until(2.9), "");
    EXPECT_EQ(Until(3.1), "attract0:Nudge(1,2,3)");
}
} // namespace
