// The game bundle played as `make play` plays it (the Makefile's GAME_ARGS,
// the loopback sound, every twentieth frame, fresh preferences and the game
// service's player): it runs to its last frame without an error line, shows
// the front end's intro, its first-run panel, a sub-panel, the first set's
// play scene 3 game seconds after the launcher's tap and the front end again
// after the back button's, sounds, leaves the settings and the first run the
// taps made (sound off, vibration on, the first run done), and does all of it
// identically a second time; then, on the third launcher, a game of the
// third play scene up to its results.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "Tests/Classes/PlayerProcess.h"
#include "Tests/Support/PNGTestImage.h"
#include "Tests/Support/ScratchFolder.h"

namespace
{
// The front end's, play scene A's and play scene C's clear colours (game/scenes).
constexpr uint8_t kFrontEnd[3] = {0x2B, 0x21, 0x40};
constexpr uint8_t kPlayA[3] = {0x6B, 0xB0, 0xE8};
// The plates of the first-run panel and of the options sub-panel, as their
// sprites draw them.
constexpr uint8_t kFirstRunPlate[3] = {0x6B, 0xB2, 0xEF};
constexpr uint8_t kOptionsPlate[3] = {0xCE, 0xA6, 0x6B};
constexpr uint8_t kPlayC[3] = {0x84, 0xC7, 0xEF};

std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// As the Makefile's play: a home of its own (a first run), the game
// service's file copied into it.
PlayerRun PlayGame(const ScratchFolder& folder, int frames = 720)
{
    const std::string bundle = ORVEX_GAME_BUNDLE;
    const std::string home = folder / "home";
    std::filesystem::create_directories(home);
    std::filesystem::copy_file(bundle + "/Data/gameservice.json", home + "/gameservice.json");
    std::ofstream(home + "/play.config") << "{\"socialGame\": \"" << home << "/gameservice.json\"}";
    return RunPlayer("--bundle " + bundle + " --fixed-clock --events " + bundle + "/play.events --frames " +
                         std::to_string(frames) + " --config " + home +
                         "/play.config --audio-output loopback --audio-wav " + (folder / "player.wav") +
                         " --frames-dir " + (folder / "frames") + " --frame-every 20",
                     "ORVEX_USER_ROOT=" + home);
}

// The top right corner by default: no sprite of any scene reaches it.
bool ShowsClearColour(const ScratchFolder& folder, int frame, const uint8_t (&colour)[3], bool centre = false)
{
    char name[32];
    std::snprintf(name, sizeof(name), "frames/frame-%05d.png", frame);
    PNGTestImage image;
    if (!ReadPNGTestImage(folder / name, image))
        return false;
    const uint8_t* pixel = centre ? image.Pixel(image.width / 2 + 60, image.height / 2 - 60) : image.Pixel(image.width - 2, 2);
    for (int channel = 0; channel < 3; ++channel)
    {
        if (std::abs(int(pixel[channel]) - int(colour[channel])) > 2)
            return false;
    }
    return true;
}

// Of the 16-bit samples after the WAV header.
double SoundLevel(const std::string& wav)
{
    constexpr size_t kHeader = 44;
    if (wav.size() <= kHeader || wav.compare(0, 4, "RIFF") != 0)
        return 0.0;
    double sum = 0.0;
    const size_t count = (wav.size() - kHeader) / 2;
    for (size_t i = 0; i < count; ++i)
    {
        int16_t sample = 0;
        std::memcpy(&sample, wav.data() + kHeader + 2 * i, 2);
        sum += double(sample) * sample;
    }
    return std::sqrt(sum / double(count)) / 32768.0;
}

TEST(GamePlayTest, TheRunPlaysTheFrontEndThePlaySceneAndBackWithSoundTwiceAlike)
{
    ScratchFolder first, second;
    const PlayerRun run = PlayGame(first);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::regex errorLine("\\b(error|exception|failed)\\b", std::regex::icase);
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
        EXPECT_FALSE(std::regex_search(line, errorLine)) << line;
    EXPECT_TRUE(ShowsClearColour(first, 40, kFrontEnd)) << "the front end's intro";
    EXPECT_TRUE(ShowsClearColour(first, 220, kFirstRunPlate, true)) << "the first-run panel after the intro";
    EXPECT_TRUE(ShowsClearColour(first, 380, kOptionsPlate, true)) << "the options sub-panel";
    EXPECT_TRUE(ShowsClearColour(first, 520, kFrontEnd)) << "the launch's hold of 3 game seconds";
    EXPECT_TRUE(ShowsClearColour(first, 540, kPlayA)) << "play scene A after the launcher";
    EXPECT_TRUE(ShowsClearColour(first, 720, kFrontEnd)) << "the front end after the back button";
    const std::string prefs = ReadBytes(first / "home/Library/Preferences/UserDefaults.prefs");
    for (const char* line : {"i\tSoundOn\t0\n", "i\tVibrationOn\t1\n", "i\tFirstRunDone\t1\n"})
        EXPECT_NE(prefs.find(line), std::string::npos) << line << " in\n" << prefs;
    const std::string sound = ReadBytes(first / "player.wav");
    EXPECT_GT(SoundLevel(sound), 0.01);

    ASSERT_EQ(PlayGame(second).status, 0);
    EXPECT_TRUE(ReadBytes(second / "player.wav") == sound) << "the sound differs between runs";
    for (int frame = 20; frame <= 720; frame += 20)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "frames/frame-%05d.png", frame);
        EXPECT_TRUE(ReadBytes(first / name) == ReadBytes(second / name)) << name << " differs between runs";
    }
}
// The rest of the run as `make play` plays it: the third launcher once the
// front end is back on its main panel, and 3 seconds later a game of play
// scene C's two stages (the run's draw of the first stage's alternatives is
// the second), whose five targets the events' flicks all down, up to its
// results.
TEST(GamePlayTest, TheThirdLauncherPlaysAGameOfFlightsUpToItsResults)
{
    ScratchFolder folder;
    const PlayerRun run = PlayGame(folder, 1850);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::regex errorLine("\\b(error|exception|failed)\\b", std::regex::icase);
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
        EXPECT_FALSE(std::regex_search(line, errorLine)) << line;
    EXPECT_NE(run.output.find("Stages built: 1_2-2_1, 5 targets"), std::string::npos) << run.output;
    EXPECT_TRUE(std::regex_search(run.output, std::regex("Round over: score 992141, 5 hits, 0 misses, 6 shots, "
                                                         "best [0-9]+")))
        << run.output;
    EXPECT_TRUE(ShowsClearColour(folder, 1080, kPlayC)) << "play scene C after the third launcher";
}
} // namespace
