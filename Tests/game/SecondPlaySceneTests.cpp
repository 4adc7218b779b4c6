// The game started in the second set's play scene (build/GameBundleB) and
// played with that scene's events, as `make play GAME_BUNDLE=...` plays it:
// the countdown, a swipe of 108 pixels on the 640-pixel screen thrown at power 125, a shake, a pause with
// the help card faded in while the game stands still, the resume, a second
// pause and the quit, then the results, whose halves the panel slider swaps.

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Tests/Classes/PlayerProcess.h"
#include "Tests/Support/PNGTestImage.h"
#include "Tests/Support/ScratchFolder.h"

namespace
{
// The round log's lines, in the order the run must give them.
const char* const kRound[] = {
    "Round state 0", "Round state 1", "Round state 2", "Swipe power 125", "Round paused",
    "Round resumed", "Round paused",  "Round resumed", "Round state 3",
};

// Whether the frame shows the colour at a world point of the scene's camera
// (320 x 480 units, 2 pixels a unit). Sprites' colours reach the frame
// through a 16-bit surface, a few steps off.
bool ShowsAt(const ScratchFolder& folder, int frame, int x, int y, uint32_t rgb)
{
    char name[32];
    std::snprintf(name, sizeof(name), "frames/frame-%05d.png", frame);
    PNGTestImage image;
    if (!ReadPNGTestImage(folder / name, image))
        return false;
    const uint8_t* pixel = image.Pixel((160 + x) * 2, (240 - y) * 2);
    for (int channel = 0; channel < 3; ++channel)
    {
        if (std::abs(int(pixel[channel]) - int((rgb >> (16 - 8 * channel)) & 0xFF)) > 8)
            return false;
    }
    return true;
}

TEST(SecondPlaySceneTest, TheRoundRunsThroughEachStateOnceWithTheSwipesPowerThePauseAndTheQuit)
{
    ScratchFolder folder;
    const std::string bundle = ORVEX_GAME_BUNDLE_B;
    const PlayerRun run = RunPlayer("--bundle " + bundle + " --fixed-clock --events " + bundle +
                                    "/play.events --frames 540 --audio-output null --frames-dir " +
                                    (folder / "frames") + " --frame-every 20");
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

    // Paused, the help card (white) has faded in on real time; the results'
    // first half (light blue) gives way to the second (dark green) after
    // the slide.
    EXPECT_TRUE(ShowsAt(folder, 320, 40, 140, 0xFFFFFF)) << "the help card while paused";
    EXPECT_TRUE(ShowsAt(folder, 460, 0, 20, 0x6BB0E8)) << "the results' first half";
    EXPECT_TRUE(ShowsAt(folder, 500, 0, 20, 0x3E7D3A)) << "the results' second half after the slide";
}
} // namespace
