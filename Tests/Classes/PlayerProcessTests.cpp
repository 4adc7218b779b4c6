// The player executable's exit statuses, run as the shell would run it.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "Tests/Support/ScratchFolder.h"

namespace
{
struct PlayerRun
{
    int status = -1;
    std::string output;
};

PlayerRun RunPlayer(const std::string& arguments)
{
    PlayerRun run;
    const std::string command = std::string(ORVEX_PLAYER_EXECUTABLE) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t read;
    while ((read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        run.output.append(buffer, read);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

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
