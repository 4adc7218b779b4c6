// The hostile-script table (HostileScripts/HostileRunner.cs) run by the
// player: every row must pass and the process must end as a quit ends it.
// Under the sanitizer build this is where the engine meets hostile scripts
// with its memory checked.

#include <gtest/gtest.h>

#include <string>

#include "Tests/Classes/PlayerProcess.h"

namespace
{
const std::string kHostileBundle = std::string("--bundle ") + ORVEX_PLAYER_HOSTILE_BUNDLE + " --fixed-clock";

// Frames enough for every row, and a bound should one hang.
const std::string kFrameBudget = " --frames 2000";

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST(HostileScriptTest, EveryRowPassesAndThePlayerQuitsCleanly)
{
    const PlayerRun run = RunPlayer(kHostileBundle + kFrameBudget);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Count(run.output, "hostile case FAILED"), 0u) << run.output;
    EXPECT_NE(run.output.find(" passed, 0 failed"), std::string::npos) << run.output;
    // The row that armed it cannot see this: the quit comes after the table.
    EXPECT_NE(run.output.find("QuitDestroyer destroys its game object in OnApplicationQuit"), std::string::npos)
        << run.output;
}

PlayerRun RunRow(const char* row, const char* more = "")
{
    return RunPlayer(kHostileBundle + kFrameBudget, std::string("ORVEX_HOSTILE_CASE='") + row + "' " + more);
}

// The runtime's own exit would spin for ever on the loading thread; the
// player's quit path runs instead (OnApplicationQuit included) and the
// process ends with the script's status.
TEST(HostileScriptTest, EnvironmentExitEndsThePlayerThroughItsQuitWithTheStatus)
{
    struct Case
    {
        const char* row;
        int status;
    };
    const Case cases[] = {
        {"Environment.Exit from a script", 3},
        {"Environment.Exit from a script thread", 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.row);
        const PlayerRun run = RunRow(c.row);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find("QuitDestroyer destroys its game object in OnApplicationQuit"), std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("hostile cases done"), std::string::npos) << "the table does not go on";
    }
}

// Depth alone never overflows the native stack: destroying, activating,
// querying and broadcasting walk the hierarchy with stacks of their own.
TEST(HostileScriptTest, HierarchiesAHundredThousandDeep)
{
    for (const char* row : {"a hierarchy 100,000 deep is built, queried, activated and destroyed",
                            "BroadcastMessage over a hierarchy 100,000 deep"})
    {
        SCOPED_TRACE(row);
        const PlayerRun run = RunRow(row, "ORVEX_HOSTILE_DEEP=1");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("1 passed, 0 failed"), std::string::npos) << run.output;
    }
}
} // namespace
