// The three play-scene launchers: the banner closed in the ad edition, the
// cue, the music fading out, the main menu left (the news banner slid away),
// the launch event, and the scene's load after 3 s of game time at either
// time scale; a second launcher pressed during the hold does nothing.

#include "Tests/scripts/game/MenuSceneSupport.h"

namespace
{
class MenuLaunchTest : public MenuSceneTest
{
};

// The test host has no play scenes in its build: a load request says so.
std::string NotInBuild(const char* scene)
{
    return std::string("Level '") + scene + "' (-1) couldn't be loaded because it has not been added to the build";
}

TEST_F(MenuLaunchTest, ALauncherCuesFadesLeavesTheMainMenuAndLoadsItsSceneAfterThreeGameSeconds)
{
    const struct
    {
        const char* launcher;
        const char* scene;
        const char* event;
        int flags;
        float timeScale;
    } rows[] = {
        {"LaunchSceneA", "PlaySceneA", "First Scene Launched", 0, 1.0f},
        {"LaunchSceneA", "PlaySceneA", "First Scene Launched", kAdEdition, 2.0f},
        {"LaunchSceneB", "PlaySceneB", "Second Scene Launched", kAdEdition, 1.0f},
        {"LaunchSceneB", "PlaySceneB", "Second Scene Launched", 0, 2.0f},
        {"LaunchSceneC", "PlaySceneC", "Third Scene Launched", 0, 1.0f},
        {"LaunchSceneC", "PlaySceneC", "Third Scene Launched", kAdEdition, 2.0f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.launcher) + (row.flags ? " ad x" : " full x") + std::to_string(row.timeScale));
        CallStatic("MenuScene", "ClearPrefs");
        Build(kReturn | row.flags, row.timeScale);
        Until(3.0);
        EXPECT_EQ(Scene("Music"), "playing 1 Track1");
        CallStatic("FrontEndProbe", "ShowNewsAnyway");
        DrainTrace();
        Calls();
        const int loads = SceneLog().Count(NotInBuild(row.scene));

        Call(row.launcher);
        EXPECT_EQ(Calls(), std::string(row.flags & kAdEdition ? "_moPubDestroyBanner() " : "") + "_flurryLogEvent(" +
                               row.event + ",0)");
        EXPECT_EQ(DrainTrace(), "launch:Spin broadcastChild:OnLeaveMainMenu");
        EXPECT_NE(Probe("FrontEndProbe", "News").find("shown=False"), std::string::npos);
        EXPECT_EQ(Scene("Snapshot").substr(Scene("Snapshot").find("armed=")), "armed=False");

        // Pressed during the hold, a launcher does nothing.
        Call(row.launcher);
        Call("LaunchSceneA");
        EXPECT_EQ(Calls(), "");
        EXPECT_EQ(DrainTrace(), "");

        const double launched = Elapsed();
        Until(launched + 2.9 / row.timeScale);
        EXPECT_EQ(SceneLog().Count(NotInBuild(row.scene)), loads) << "not yet";
        expectedErrors += 1;
        Until(launched + 3.1 / row.timeScale);
        EXPECT_EQ(SceneLog().Count(NotInBuild(row.scene)), loads + 1);
        Until(launched + 6.0 / row.timeScale);
        EXPECT_EQ(SceneLog().Count(NotInBuild(row.scene)), loads + 1) << "one load";
        // The music has faded out over 1.75 real seconds.
        EXPECT_EQ(Scene("Music"), "playing 0 Track1");
        CallStatic("MenuScene", "DestroyScene");
        LoadScene();
    }
}
} // namespace
