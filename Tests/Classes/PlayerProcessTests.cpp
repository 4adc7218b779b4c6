// The player executable's exit statuses, run as the shell would run it.

#include <gtest/gtest.h>

#include <string>

#include "Tests/Classes/PlayerProcess.h"
#include "Tests/Support/ScratchFolder.h"

namespace
{
TEST(PlayerProcessTest, MissingMainDataEndsWithStatusOneAndSaysWhy)
{
    ScratchFolder bundle;
    const PlayerRun run = RunPlayer("--bundle " + bundle.Path() + " --frames 5 --fixed-clock");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("No mainData file was found, quitting player!\n   engine intialization failed\n"),
              std::string::npos)
        << run.output;
}

TEST(PlayerProcessTest, QuitFromAScriptEndsTheLoopWithStatusZero)
{
    const PlayerRun run = RunPlayer(std::string("--bundle ") + ORVEX_PLAYER_QUIT_BUNDLE + " --frames 100 --fixed-clock");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Quitter frame 3"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Quitter frame 4"), std::string::npos) << "the frame that quit is the last";
    EXPECT_NE(run.output.find("Quitter hears OnApplicationQuit"), std::string::npos) << run.output;
}

TEST(PlayerProcessTest, BadCommandLineEndsWithStatusTwo)
{
    EXPECT_EQ(RunPlayer("--frames").status, 2);
}
} // namespace
