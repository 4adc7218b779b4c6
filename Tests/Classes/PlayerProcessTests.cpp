// The player executable's exit statuses, run as the shell would run it.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Tests/Support/ScratchFolder.h"

namespace
{
// The sanitizers' leak check at exit takes longer than the engine's whole
// shutdown, so the timed run goes without it (the other runs keep it), and
// their instrumented shutdown gets a looser limit.
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kTimedRunEnvironment = "ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0 ";
constexpr double kQuitToExitLimit = 1.0;
#else
constexpr const char* kTimedRunEnvironment = "";
constexpr double kQuitToExitLimit = 0.2;
#endif

using Clock = std::chrono::steady_clock;

struct PlayerRun
{
    int status = -1;
    std::string output;
    // When each line arrived; the console is flushed after every line.
    std::vector<std::pair<std::string, Clock::time_point>> lines;
    Clock::time_point exited;

    double SecondsFromLineToExit(const std::string& text) const
    {
        for (const auto& [line, arrived] : lines)
        {
            if (line.find(text) != std::string::npos)
                return std::chrono::duration<double>(exited - arrived).count();
        }
        return -1.0;
    }
};

PlayerRun RunPlayer(const std::string& arguments, const std::string& environment = "")
{
    PlayerRun run;
    const std::string command = environment + ORVEX_PLAYER_EXECUTABLE + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    while (std::fgets(buffer, sizeof(buffer), pipe))
    {
        run.output += buffer;
        run.lines.emplace_back(buffer, Clock::now());
    }
    const int status = pclose(pipe);
    run.exited = Clock::now();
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

// The sample bundle as `make play` runs it, on the fixed clock so that its
// six seconds of game time pass at once. Every step of the engine's
// shutdown runs after the quit line, and none of them waits.
TEST(PlayerProcessTest, QuitEndsTheProcessAtOnceAfterAFullShutdown)
{
    const PlayerRun run = RunPlayer("--fixed-clock", kTimedRunEnvironment);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Director: goodbye"), std::string::npos) << "scripts hear the quit";
    EXPECT_EQ(run.output.find("Waiting on threads"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("couldn't be found"), std::string::npos) << run.output;
    const double seconds = run.SecondsFromLineToExit("Director quits");
    ASSERT_GE(seconds, 0.0) << run.output;
    EXPECT_LT(seconds, kQuitToExitLimit);
}

TEST(PlayerProcessTest, BadCommandLineEndsWithStatusTwo)
{
    EXPECT_EQ(RunPlayer("--frames").status, 2);
}
} // namespace
