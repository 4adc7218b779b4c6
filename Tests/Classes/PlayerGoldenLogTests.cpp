// The sample bundle's run on the fixed clock without graphics
// (`make play-samples PLAYER_ARGS="--fixed-clock --no-graphics"`)
// against its golden log: every line the player prints, in order, with what
// differs between machines, runs and builds masked (folders, addresses,
// timings, the sanitizer's report).
//
// After a change that is meant to alter the log, regenerate the golden file:
//
//     ORVEX_UPDATE_GOLDEN_LOGS=1 build/Tests/Classes/test_player --gtest_filter='PlayerGoldenLog*'
//
// and look at the difference before committing it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "Tests/Classes/PlayerProcess.h"

namespace
{
void ReplaceEvery(std::string& text, const std::string& find, const std::string& replacement)
{
    for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + replacement.size()))
        text.replace(at, find.size(), replacement);
}

std::string MaskRunDetails(std::string log)
{
    ReplaceEvery(log, ORVEX_SAMPLE_BUNDLE, "<bundle>");
    ReplaceEvery(log, ORVEX_MONO_FRAMEWORK_FOLDER, "<class library>");
    log = std::regex_replace(log, std::regex("0x[0-9a-fA-F]+"), "<address>");
    log = std::regex_replace(log, std::regex("in +[0-9.]+ seconds"), "in <time> seconds");
    log = std::regex_replace(log, std::regex("took [0-9.]+ ms"), "took <time> ms");
    // The sample counts its runs in the user's preferences.
    log = std::regex_replace(log, std::regex("Signed run counter: run [0-9]+"), "Signed run counter: run <n>");
    // The sanitizer build's leak checker reports the suppressions it used.
    log = std::regex_replace(log, std::regex("-+\nSuppressions used:\n[^]*?-+\n\n?"), "");
    return log;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(PlayerGoldenLogTest, TheSampleRunOnTheFixedClockPrintsTheGoldenLog)
{
    // Headless: the GL driver's own strings differ between machines.
    const PlayerRun run = RunPlayer(std::string("--bundle ") + ORVEX_SAMPLE_BUNDLE + " --fixed-clock --no-graphics");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string log = MaskRunDetails(run.output);
    if (std::getenv("ORVEX_UPDATE_GOLDEN_LOGS"))
    {
        std::ofstream(ORVEX_SAMPLE_GOLDEN_LOG, std::ios::binary) << log;
        GTEST_SKIP() << "wrote " << ORVEX_SAMPLE_GOLDEN_LOG;
    }
    EXPECT_EQ(log, ReadFile(ORVEX_SAMPLE_GOLDEN_LOG))
        << "if the change is meant, regenerate the golden log (see the top of this file)";
}
} // namespace
