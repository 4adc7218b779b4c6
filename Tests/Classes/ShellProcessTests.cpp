// The shell as the system runs it: start-up failures end the process with
// status 1 and their line, a malformed events or configuration file stops
// the player before anything starts, life-cycle events pause, resume and
// write the preferences out, SIGTERM ends the player as the system's
// terminate callback does, and scripts read the events file's fingers and
// tilt.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Tests/Classes/PlayerProcess.h"
#include "Tests/Support/ScratchFolder.h"

namespace
{
// Writes the text under the scratch folder and hands back the full path, ready to be put into the
// player's arguments. Binary mode keeps the line ends exactly as the test spells them, which
// matters where a test expects a line number in the player's message.
std::string WriteFile(const ScratchFolder& folder, const std::string& name, const std::string& text)
{
    const std::string path = folder / name;
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before a player is started to read it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// A copy of the quit bundle to break.
std::string CopyBundle(const ScratchFolder& folder)
{
    // The whole tree is copied because other tests in this file run the same quit bundle and need
    // it intact. The copy throws if it fails, which fails the calling test before it runs a player
    // on half a bundle.
    const std::string copy = folder / "Bundle";
    std::filesystem::copy(ORVEX_PLAYER_QUIT_BUNDLE, copy, std::filesystem::copy_options::recursive);
    return copy;
}

TEST(ShellProcessTest, EachFailedStartUpPhasePrintsItsLineAndEndsWithStatusOne)
{
    ScratchFolder folder;
    const std::string broken = CopyBundle(folder);
    // Just this one file goes; the rest of the copy stays as it was, so the second case fails for
    // the missing mainData and not for a missing bundle.
    std::filesystem::remove(broken + "/Data/mainData");
    const struct
    {
        const char* name;
        // Owned by the row, unlike the two literals beside it: these arguments are joined at run
        // time from temporaries, and a plain pointer to them would dangle once the table is built.
        std::string arguments;
        // The slash binds tighter than the plus, so the path to the absent folder is formed first
        // and then appended to the option. In the row after it the expected text spans a line
        // break, so the engine's line must follow directly on the mainData message, with nothing
        // printed between them.
        const char* line;
    } kCases[] = {
        // The runtime starts without its folder; the engine phase fails.
        {"no bundle at all", "--bundle " + folder / "Missing", "   engine intialization failed"},
        {"no mainData", "--bundle " + broken, "No mainData file was found, quitting player!\n   engine intialization failed"},
    };
    for (const auto& row : kCases)
    {
        SCOPED_TRACE(row.name);
        // The frame budget bounds the run should a start-up that is expected to fail succeed after
        // all; the status check then reports it.
        const PlayerRun run = RunPlayer(row.arguments + " --frames 5 --fixed-clock");
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(row.line), std::string::npos) << run.output;
    }
}

TEST(ShellProcessTest, APIVersionTwoStartsTheOpenGLES20Device)
{
    ScratchFolder folder;
    const std::string apiTwo = WriteFile(folder, "api2.json", "{\"glesAPI\": 2}");
    // Both ways of asking for version 2 go through the same checks. The second entry is wrapped in
    // a string because the elements of a braced list in a range-for must share one type.
    for (const std::string& choice : {" --config " + apiTwo, std::string(" --gles 2")})
    {
        SCOPED_TRACE(choice);
        const PlayerRun run =
            RunPlayer(std::string("--bundle ") + ORVEX_PLAYER_QUIT_BUNDLE + choice + " --frames 5 --fixed-clock");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("Version:  OpenGL ES 2.0"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("Creating OpenGLES2.0 graphics device"), std::string::npos) << run.output;
    }
    // The command line chooses over the configuration; other versions are refused.
    EXPECT_EQ(RunPlayer(std::string("--bundle ") + ORVEX_PLAYER_QUIT_BUNDLE + " --config " + apiTwo +
                        " --gles 1 --frames 1 --fixed-clock")
                  .output.find("Creating OpenGLES1.x graphics device") != std::string::npos,
              true);
    // A version refused on the command line ends with status 2, apart from the status 1 of failed
    // start-ups and malformed files, so the two kinds of failure can be told apart. No bundle is
    // named, as the arguments are refused without one.
    EXPECT_EQ(RunPlayer("--gles 3").status, 2);
}

TEST(ShellProcessTest, AMalformedShellFileStopsThePlayerNamingTheLine)
{
    ScratchFolder folder;
    const std::string events = WriteFile(folder, "events.jsonl",
                                         "{\"frame\": 0, \"kind\": \"app\", \"event\": \"resign\"}\n"
                                         "{\"frame\": 1, \"kind\": \"tilt\"}\n");
    const std::string config = WriteFile(folder, "config.json", "{\"scale\": 2,\n \"idiom\": 3}");
    // Well formed, but no plug-in offers the action.
    const std::string action = WriteFile(folder, "action.jsonl",
                                         "{\"frame\": 0, \"kind\": \"app\", \"event\": \"resign\"}\n"
                                         "{\"frame\": 1, \"kind\": \"plugin\", \"action\": \"sundrio.juggle\"}\n");
    for (const std::string& arguments : {"--events " + events, "--config " + config, "--events " + action})
    {
        SCOPED_TRACE(arguments);
        const PlayerRun run = RunPlayer(std::string("--bundle ") + ORVEX_PLAYER_QUIT_BUNDLE + " " + arguments);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("line 2"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Mono path"), std::string::npos) << "nothing starts";
        EXPECT_EQ(run.output.find("applicationWillResignActive"), std::string::npos) << "nothing is applied";
    }
}

TEST(ShellProcessTest, ResignAndBecomeActivePauseAndResume)
{
    ScratchFolder folder;
    // Frames 2 and 5 carry two events each, which must be applied in the order they are written.
    // The events of frames 4 and 5 come after the player has gone to the background, so the test
    // also relies on frames being counted there; otherwise the player would never come back.
    const std::string events = WriteFile(folder, "events.jsonl",
                                         "{\"frame\": 2, \"kind\": \"app\", \"event\": \"resign\"}\n"
                                         "{\"frame\": 2, \"kind\": \"app\", \"event\": \"background\"}\n"
                                         "{\"frame\": 4, \"kind\": \"app\", \"event\": \"memory\"}\n"
                                         "{\"frame\": 5, \"kind\": \"app\", \"event\": \"foreground\"}\n"
                                         "{\"frame\": 5, \"kind\": \"app\", \"event\": \"active\"}\n");
    const PlayerRun run = RunPlayer(std::string("--bundle ") + ORVEX_PLAYER_QUIT_BUNDLE +
                                    " --no-graphics --frames 100 --fixed-clock --events " + events);
    ASSERT_EQ(run.status, 0) << run.output;
    const char* kOrder[] = {"-> applicationDidFinishLaunching()", "-> applicationDidBecomeActive()",
                            "-> applicationWillResignActive()", "-> applicationDidEnterBackground()",
                            "WARNING -> applicationDidReceiveMemoryWarning()", "-> applicationWillEnterForeground()",
                            "-> applicationDidBecomeActive()"};
    size_t at = 0;
    // Each search starts from the match before it, which makes this a check of order and not just
    // of presence. The last entry repeats the second: the line from the launch lies behind the
    // search position by then, so only a later one, after the return to the foreground, can match.
    for (const char* line : kOrder)
    {
        at = run.output.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << run.output;
        ++at;
    }
}

TEST(ShellProcessTest, SIGTERMQuitsThroughApplicationWillTerminateAndWritesThePreferences)
{
    ScratchFolder folder;
    // Launched in landscape, the portrait the settings ask for comes with the
    // first frame and records the new resolution in the preferences; only the
    // quit writes them out. The bundle's scripts never quit; the frame budget
    // only bounds a run whose signal went astray.
    const std::string config =
        WriteFile(folder, "landscape.json", "{\"UIInterfaceOrientation\": \"UIInterfaceOrientationLandscapeRight\"}");
    // The signal is tied to the line that reports the player active, not to a delay. The user root
    // points at the scratch folder, which is why the preferences are looked for there below.
    const PlayerRun run = RunPlayerSignalledAfter(std::string("--bundle ") + ORVEX_PLAYER_TEST_BUNDLE +
                                                      " --frames 600 --config " + config,
                                                  "-> applicationDidBecomeActive()", SIGTERM,
                                                  "ORVEX_USER_ROOT=" + folder.Path());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("-> applicationWillTerminate()"), std::string::npos) << run.output;
    std::ifstream preferences(folder / "Library/Preferences/UserDefaults.prefs");
    ASSERT_TRUE(preferences) << "the preferences were not written out\n" << run.output;
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function.
    const std::string written((std::istreambuf_iterator<char>(preferences)), std::istreambuf_iterator<char>());
    // The tab and the line break are part of the match, so a longer number such as 6400 does not
    // pass. A width of 640 with a height of 960 is the portrait screen; the landscape of the
    // launch would have them the other way round.
    EXPECT_NE(written.find("Screenmanager Resolution Width\t640\n"), std::string::npos) << written;
    EXPECT_NE(written.find("Screenmanager Resolution Height\t960\n"), std::string::npos) << written;
}
} // namespace

namespace
{
TEST(ShellProcessTest, TheSampleTypesIntoItsKeyboardAndPausesForTheMovie)
{
    const PlayerRun run = RunPlayer(std::string("--bundle ") + ORVEX_SAMPLE_BUNDLE +
                                    " --no-graphics --frames 200 --fixed-clock --events " + ORVEX_SAMPLE_BUNDLE +
                                    "/KeyboardSample.events");
    ASSERT_EQ(run.status, 0) << run.output;
    const char* kOrder[] = {"Keyboard sample: text \"hello\", done", "Keyboard sample: paused True",
                            "Keyboard sample: paused False"};
    size_t at = 0;
    for (const char* line : kOrder)
    {
        at = run.output.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << run.output;
        // Steps past the start of the match just found. The check after the loop needs this: it
        // searches for any further pause line from here, and would otherwise find the last
        // expected line itself.
        ++at;
    }
    EXPECT_EQ(run.output.find("Keyboard sample: paused", at), std::string::npos) << "one pause each way";
    EXPECT_EQ(run.output.find("could not be played"), std::string::npos) << run.output;
}
} // namespace

namespace
{
TEST(ShellProcessTest, ConfiguredBannersPauseThePlayerWhileTheUserIsInAnAd)
{
    ScratchFolder folder;
    const std::string config = WriteFile(folder, "config.json", "{\"adBanners\": [\"main portrait bottom\"]}");
    // The banner is loaded on frame 3 and acted on twice: on frame 4 with an action that leaves
    // the application, on frame 5 with one that stays in it until the finish on frame 8. One pause
    // and one resume are expected from the whole file.
    const std::string events = WriteFile(folder, "events.jsonl",
                                         "{\"frame\": 3, \"kind\": \"ad\", \"ad\": \"main\", \"event\": \"load\"}\n"
                                         "{\"frame\": 4, \"kind\": \"ad\", \"ad\": \"main\", \"event\": \"action\", "
                                         "\"leaves\": true}\n"
                                         "{\"frame\": 5, \"kind\": \"ad\", \"ad\": \"main\", \"event\": \"action\"}\n"
                                         "{\"frame\": 8, \"kind\": \"ad\", \"ad\": \"main\", \"event\": \"finish\"}\n");
    // Shared by both runs, so that the refused one differs from the first in nothing but the
    // missing configuration.
    const std::string base = std::string("--bundle ") + ORVEX_SAMPLE_BUNDLE + " --no-graphics --frames 20 --fixed-clock";
    const PlayerRun run = RunPlayer(base + " --config " + config + " --events " + events);
    ASSERT_EQ(run.status, 0) << run.output;
    // The position of the first pause anchors the next two checks: the resume must come after it,
    // and the search for a second pause starts one character further on so as not to find the
    // first again.
    const size_t paused = run.output.find("Keyboard sample: paused True");
    ASSERT_NE(paused, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Keyboard sample: paused False", paused), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Keyboard sample: paused True", paused + 1), std::string::npos)
        << "the action that leaves the application does not pause";

    // Without the banner in the configuration the events file is refused.
    const PlayerRun refused = RunPlayer(base + " --events " + events);
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_NE(refused.output.find("line 1: no banner \"main\" is configured"), std::string::npos) << refused.output;
}
} // namespace

// Two fingers begin, move and end between frames; a third comes down later;
// a tilt line follows. Scripts see them as the frames' touches: finger IDs
// by slot, positions in pixels from the bottom left of the 640 x 960 screen
// (points times 2). A view set to take one finger at a time never hears of
// the second, and takes the third once the first is up.
TEST(ShellProcessTest, ScriptsReadTheFramesTouchesAndTiltFromTheEventsFile)
{
    ScratchFolder folder;
    const std::string events = WriteFile(folder, "touches.jsonl",
                                         "{\"frame\": 2, \"id\": 1, \"phase\": \"began\", \"x\": 10, \"y\": 20}\n"
                                         "{\"frame\": 2, \"id\": 2, \"phase\": \"began\", \"x\": 100, \"y\": 200}\n"
                                         "{\"frame\": 4, \"id\": 1, \"phase\": \"moved\", \"x\": 15, \"y\": 25}\n"
                                         "{\"frame\": 4, \"id\": 2, \"phase\": \"moved\", \"x\": 110, \"y\": 190}\n"
                                         "{\"frame\": 6, \"id\": 1, \"phase\": \"ended\", \"x\": 15, \"y\": 25}\n"
                                         "{\"frame\": 7, \"kind\": \"accel\", \"x\": 0.1, \"y\": -0.9, \"z\": 0.2}\n"
                                         "{\"frame\": 8, \"id\": 3, \"phase\": \"began\", \"x\": 50, \"y\": 60}\n"
                                         "{\"frame\": 9, \"id\": 2, \"phase\": \"ended\", \"x\": 110, \"y\": 190}\n"
                                         "{\"frame\": 9, \"id\": 3, \"phase\": \"ended\", \"x\": 50, \"y\": 60}\n");
    const struct
    {
        const char* environment;
        std::vector<std::string> frames;
    } views[] = {
        {"",
         {"Touches 2:; tilt 0 0 0", "Touches 3: 0 Began (20, 920) 1 Began (200, 560); tilt 0 0 0",
          "Touches 4: 0 Stationary (20, 920) 1 Stationary (200, 560); tilt 0 0 0",
          "Touches 5: 0 Moved (30, 910) 1 Moved (220, 580); tilt 0 0 0",
          "Touches 7: 0 Ended (30, 910) 1 Stationary (220, 580); tilt 0 0 0",
          "Touches 8: 1 Stationary (220, 580); tilt 0.1 -0.9 0.2",
          "Touches 9: 0 Began (100, 840) 1 Stationary (220, 580); tilt 0.1 -0.9 0.2",
          "Touches 10: 0 Ended (100, 840) 1 Ended (220, 580); tilt 0.1 -0.9 0.2",
          "Touches 11:; tilt 0.1 -0.9 0.2"}},
        {"ORVEX_SINGLE_TOUCH=1",
         {"Touches 3: 0 Began (20, 920); tilt 0 0 0", "Touches 5: 0 Moved (30, 910); tilt 0 0 0",
          "Touches 7: 0 Ended (30, 910); tilt 0 0 0", "Touches 8:; tilt 0.1 -0.9 0.2",
          "Touches 9: 0 Began (100, 840); tilt 0.1 -0.9 0.2", "Touches 10: 0 Ended (100, 840); tilt 0.1 -0.9 0.2"}},
    };
    for (const auto& view : views)
    {
        SCOPED_TRACE(*view.environment ? view.environment : "every finger");
        const PlayerRun run = RunPlayer(std::string("--bundle ") + ORVEX_PLAYER_INPUT_BUNDLE +
                                            " --fixed-clock --frames 30 --audio-output null --events " + events,
                                        view.environment);
        ASSERT_EQ(run.status, 0) << run.output;
        // The output is split so that whole lines are compared. A plain search in the text would
        // also accept a line that carries on after the expected one, such as a tilt with more
        // digits.
        std::vector<std::string> lines;
        std::istringstream output(run.output);
        for (std::string line; std::getline(output, line);)
            lines.push_back(line);
        // The lines are looked up in no particular order, since each carries its own frame number.
        for (const std::string& frame : view.frames)
            EXPECT_NE(std::find(lines.begin(), lines.end(), frame), lines.end()) << frame << "\n" << run.output;
    }
}
