// The game started in the second set's play scene (build/GameBundleB) and
// played with that scene's events, as `make play GAME_BUNDLE=...` plays it,
// on fresh preferences: the countdown, a swipe of 108 pixels on the
// 640-pixel screen thrown at power 125 into a risen target, a shake, a pause
// with the help card faded in and tapped away while the game stands still,
// the resume, a second throw into the bonus catcher's open zone, four visits
// of the boss, a second pause and the quit, then the results, whose halves
// the panel slider swaps, and a tweet whose sign-in and post the events
// answer. The scene's probe logs what its behaviours do (lines starting
// "PlaySceneB: ").

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Tests/Classes/PlayerProcess.h"
#include "Tests/game/RunLogOrder.h"
#include "Tests/Support/PNGTestImage.h"
#include "Tests/Support/ScratchFolder.h"

namespace
{
constexpr int kSceneBFrames = 2200;
constexpr int kSceneBFrameEvery = 10;

// The round log's lines, in the order the run must give them.
const char* const kRound[] = {
    "Round state 0", "Round state 1",   "Round state 2", "Swipe power 125", "Round paused", "Round resumed",
    "Swipe power 125", "Round paused", "Round resumed", "Round state 3",
};

struct SceneRun
{
    ScratchFolder folder;
    PlayerRun run;
    // The probe's lines without their prefix, in order.
    std::vector<std::string> probe;
};

const SceneRun& SceneBRun()
{
    static const std::unique_ptr<SceneRun> made = [] {
        auto scene = std::make_unique<SceneRun>();
        const std::string bundle = ORVEX_GAME_BUNDLE_B;
        const std::string user = scene->folder / "user";
        std::filesystem::create_directories(user);
        scene->run = RunPlayer("--bundle " + bundle + " --fixed-clock --events " + bundle + "/play.events --frames " +
                                   std::to_string(kSceneBFrames) + " --audio-output null --frames-dir " +
                                   (scene->folder / "frames") + " --frame-every " + std::to_string(kSceneBFrameEvery),
                               "ORVEX_USER_ROOT=" + user);
        std::istringstream lines(scene->run.output);
        for (std::string line; std::getline(lines, line);)
        {
            if (line.rfind("PlaySceneB: ", 0) == 0)
                scene->probe.push_back(line.substr(12));
        }
        return scene;
    }();
    return *made;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The numbers the pattern's group takes in the lines that match it.
std::vector<int> Captured(const std::vector<std::string>& lines, const std::regex& pattern)
{
    std::vector<int> numbers;
    std::smatch match;
    for (const std::string& line : lines)
    {
        if (std::regex_match(line, match, pattern))
            numbers.push_back(std::atoi(match[1].str().c_str()));
    }
    return numbers;
}

// Whether the frame shows the colour at a world point of the scene's camera
// (320 x 480 units, 2 pixels a unit). Sprites' colours reach the frame
// through a 16-bit surface, a few steps off.
bool ShowsAt(int frame, int x, int y, uint32_t rgb)
{
    char name[32];
    std::snprintf(name, sizeof(name), "frames/frame-%05d.png", frame);
    PNGTestImage image;
    if (!ReadPNGTestImage(SceneBRun().folder / name, image))
        return false;
    const uint8_t* pixel = image.Pixel((160 + x) * 2, (240 - y) * 2);
    for (int channel = 0; channel < 3; ++channel)
    {
        if (std::abs(int(pixel[channel]) - int((rgb >> (16 - 8 * channel)) & 0xFF)) > 8)
            return false;
    }
    return true;
}

TEST(SecondPlaySceneTest, TheRoundRunsThroughEachStateOnceWithItsSwipesThePausesAndTheQuit)
{
    const PlayerRun& run = SceneBRun().run;
    ASSERT_EQ(run.status, 0) << run.output;
    const std::regex errorLine("\\b(error|exception|failed)\\b", std::regex::icase);
    const std::regex roundLine("^(Round |Swipe power )");
    std::vector<std::string> round;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
    {
        EXPECT_FALSE(std::regex_search(line, errorLine)) << line;
        if (std::regex_search(line, roundLine))
            round.push_back(line);
    }
    EXPECT_EQ(round, std::vector<std::string>(std::begin(kRound), std::end(kRound)));

    // Paused, the help card (white) has faded in on real time, and a tap on
    // it fades it out before the resume; the results' first half (light
    // blue) gives way to the second (dark green) after the slide.
    EXPECT_TRUE(ShowsAt(320, 40, 140, 0xFFFFFF)) << "the help card while paused";
    EXPECT_FALSE(ShowsAt(360, 40, 140, 0xFFFFFF)) << "the help card tapped away";
    EXPECT_TRUE(ShowsAt(2060, 0, 20, 0x6BB0E8)) << "the results' first half";
    EXPECT_TRUE(ShowsAt(2100, 0, 20, 0x3E7D3A)) << "the results' second half after the slide";
}

// The first throw meets the first target risen over the throw's path: it
// sticks, the target's speech part slides in (its reaction, drawn at the
// rise), the hit scores the level's points with its floating score and
// throws the six splats, and the speech part has the last word before the
// target sinks.
TEST(SecondPlaySceneTest, TheRisenTargetTakesTheThrowWithItsReactionSplatsAndScore)
{
    const SceneRun& scene = SceneBRun();
    ASSERT_EQ(scene.run.status, 0) << scene.run.output;
    EXPECT_TRUE(HoldsInOrder(scene.probe, {
                                              "Target 1 rises at spot 0 (reaction 1)",
                                              "Target 1 stands",
                                              "Target 1 is hit by Projectile 1: it sticks (reaction 1)",
                                              "voice says Speech",
                                              "Target 1 scores 100",
                                              "score 100",
                                              "6 splats shown",
                                              "Target 1 sinks",
                                              "Target 1's speech part says Speech",
                                              "Target 1 hides",
                                          }))
        << Joined(scene.probe);
    // Both targets up over the lanes, the second beside the throw's path;
    // the splats (the first kind's red) after the hit.
    EXPECT_TRUE(ShowsAt(200, 100, -10, 0x5AB8E8)) << "the second target risen";
    EXPECT_TRUE(ShowsAt(250, -120, -40, 0xE8574A)) << "a splat after the hit";
}

// The boss's own timer brings it every 12 real seconds: it enters, closes
// its pose's lane, has the voice say its stage's line, talks with its
// stage's voice set, leaves and opens the lane again. Its stage goes 0, 1,
// 2 and back to 0 over four visits, each with its own look.
TEST(SecondPlaySceneTest, TheBossVisitsFourTimesThroughItsThreeStagesClosingAndReopeningALane)
{
    const SceneRun& scene = SceneBRun();
    ASSERT_EQ(scene.run.status, 0) << scene.run.output;
    EXPECT_EQ(Captured(scene.probe, std::regex("boss enters \\(stage (\\d), pose \\d\\)")),
              (std::vector<int>{0, 1, 2, 0}))
        << Joined(scene.probe);
    EXPECT_EQ(Captured(scene.probe, std::regex("boss arrives: lane \\d closed \\(stage (\\d)\\)")),
              (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(Captured(scene.probe, std::regex("boss talks \\(voice set (\\d)\\)")), (std::vector<int>{1, 2, 3, 1}));
    EXPECT_EQ(Captured(scene.probe, std::regex("boss is gone: lane \\d open again, next stage (\\d)")),
              (std::vector<int>{1, 2, 0, 1}));
    EXPECT_TRUE(HoldsInOrder(scene.probe, {"boss enters (stage 0, pose 1)", "boss arrives: lane 1 closed (stage 0)",
                                           "voice says Step", "boss talks (voice set 1)", "boss leaves",
                                           "boss is gone: lane 1 open again, next stage 1"}));
    // The three stages' looks: red, green, blue, red again.
    EXPECT_TRUE(ShowsAt(620, 0, 150, 0xE8574A)) << "the first visit";
    EXPECT_TRUE(ShowsAt(980, 0, 150, 0x57B85A)) << "the second visit";
    EXPECT_TRUE(ShowsAt(1340, 0, 150, 0x5A8FE8)) << "the third visit";
    EXPECT_TRUE(ShowsAt(1700, 0, 150, 0xE8574A)) << "the fourth visit";
    EXPECT_FALSE(ShowsAt(900, 0, 150, 0xE8574A)) << "away between the visits";
}

// The lane timer's first report brings the guest to a free lane: the voice
// opens their dialogue, the guest answers and closes, then opens its second
// spot, where the bonus target appears. The crosser, launched by its cue,
// flies across and home; the basket walks in.
TEST(SecondPlaySceneTest, ALaneReportBringsTheGuestItsDialogueThenTheBonusTarget)
{
    const SceneRun& scene = SceneBRun();
    ASSERT_EQ(scene.run.status, 0) << scene.run.output;
    EXPECT_TRUE(HoldsInOrder(scene.probe, {
                                              "guest arrives at lane 0 (second spot 2)",
                                              "voice says Answer",
                                              "guest says Guest",
                                              "guest says GuestClose",
                                              "guest's dialogue is over",
                                              "guest opens spot 2",
                                              "bonus target opens at spot 2",
                                              "guest leaves",
                                          }))
        << Joined(scene.probe);
    EXPECT_TRUE(HoldsInOrder(scene.probe, {"crosser flies from x 12 heading -1", "crosser is home"}));
    EXPECT_TRUE(HoldsInOrder(scene.probe, {"basket walks in"}));
    EXPECT_TRUE(ShowsAt(220, -120, 60, 0xD93A8E)) << "the guest at its lane";
    EXPECT_TRUE(ShowsAt(250, 40, 80, 0xF7D154)) << "the bonus target at the second spot";
}

// Three charges fill the catcher's meter and its trigger opens the catch
// mode (taking lane 2, which ends the bonus target's spot); the second
// throw is caught, and the chain runs: the mode closes, the catch is
// released, the finish blasts, the flash fades in and out, and the special
// mode's end scores the catch: 3 (the level's points) x 500 x 1 blast.
TEST(SecondPlaySceneTest, ACatchRunsTheChainFromReleaseThroughBlastAndFlashToItsPoints)
{
    const SceneRun& scene = SceneBRun();
    ASSERT_EQ(scene.run.status, 0) << scene.run.output;
    EXPECT_TRUE(HoldsInOrder(scene.probe, {
                                              "catcher charge 1",
                                              "catcher charge 2",
                                              "catcher charge 3",
                                              "bonus target closes",
                                              "catch mode opens: lane 2 closed",
                                              "catcher catches Projectile 2",
                                              "catch mode closes",
                                              "catcher releases Projectile 2",
                                              "blast (special count 1)",
                                              "flash fades in",
                                              "flash fades out",
                                              "flash is clear: special mode over",
                                              "catch scores 1500",
                                              "score 1600",
                                          }))
        << Joined(scene.probe);
    EXPECT_TRUE(ShowsAt(710, -150, -100, 0xFFFFFF)) << "the flash over the scene";
    EXPECT_FALSE(ShowsAt(740, -150, -100, 0xFFFFFF)) << "the flash faded out";
}

// The results keep the first round's score as the best; the tweet asks for
// the service's own sign-in (the run has no Twitter settings, and the events
// give the sign-in's and the post's answers), posts, and the shared alert
// follows the post's answer. No password is asked for or written anywhere.
TEST(SecondPlaySceneTest, TheResultsStoreTheBestScoreAndATweetBringsTheSharedAlert)
{
    const SceneRun& scene = SceneBRun();
    ASSERT_EQ(scene.run.status, 0) << scene.run.output;
    EXPECT_TRUE(HoldsInOrder(scene.probe, {
                                              "results: score 1600, best score stored 1600",
                                              "tweet: sign-in on the service's own screen",
                                              "tweet: posting",
                                              "tweet: the post is answered",
                                              "alert answered: OK",
                                          }))
        << Joined(scene.probe);
    EXPECT_EQ(scene.run.output.find("assword"), std::string::npos) << "a password in the log";
    const std::filesystem::path prefs = scene.folder / "user/Library/Preferences/UserDefaults.prefs";
    std::ifstream file(prefs);
    std::stringstream stored;
    stored << file.rdbuf();
    EXPECT_NE(stored.str().find("i\tBestScoreB\t1600\n"), std::string::npos) << stored.str();
}
} // namespace
