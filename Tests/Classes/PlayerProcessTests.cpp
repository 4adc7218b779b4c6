// The player executable's exit statuses, run as the shell would run it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Classes/PlayerProcess.h"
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

TEST(PlayerProcessTest, BadCommandLineEndsWithStatusTwoAndTheUsage)
{
    for (const char* arguments : {"--frames", "--frames abc", "--frames -3", "--frames 5x", "--frames ''",
                                  "--frames 99999999999999999999", "--bundle", "--bundle ''", "--fast"})
    {
        const PlayerRun run = RunPlayer(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.output.find("usage: "), std::string::npos) << arguments;
        EXPECT_EQ(run.output.find("Mono path"), std::string::npos) << "nothing starts for " << arguments;
    }
}

// The engine resolves relative paths against its data folder; the bundle
// given on the command line is relative to the current folder.
TEST(PlayerProcessTest, ARelativeBundleIsFoundFromTheCurrentFolder)
{
    const std::string bundle = ORVEX_PLAYER_QUIT_BUNDLE;
    const size_t slash = bundle.rfind('/');
    const std::string folder = bundle.substr(0, slash);
    const std::string name = bundle.substr(slash + 1);
    const PlayerRun run = RunPlayer("--bundle " + name + " --frames 10 --fixed-clock", "", folder);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Quitter frame 3"), std::string::npos) << run.output;
}
} // namespace
