// The game bundle played as `make play` plays it (the Makefile's GAME_ARGS,
// the loopback sound, every twentieth frame, fresh preferences and the game
// service's player): it runs to its last frame without an error line, shows
// the front end's intro, its first-run panel and the settings sub-panel
// (the sound turned off, then on again so that the play scenes sound), the
// first set's play scene 3 game seconds after the launcher's tap and the
// front end again after the results' menu button, sounds, leaves the
// settings and the first run the taps made (the sound on, the vibration on,
// the first run done), and does all of it identically a second time; then,
// on the third launcher, a game of the third play scene up to its results,
// and from its menu button, on the second launcher, the second play scene's
// sample up to its results.
// In the first play scene the round runs as its events drive it: the
// countdown's steps, the throws and their flights, the swipes that throw
// nothing, a pause, the time-up, the round's end and the results, as its
// probe logs them; and its sample of catchers, crossers, the guest, the
// bonus catcher, the fade overlay, the drifting target and the results
// panel does what the probe reports and the frames show.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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
// The front end's, play scene A's and play scene C's clear colours (game/scenes).
constexpr uint8_t kFrontEnd[3] = {0x2B, 0x21, 0x40};
constexpr uint8_t kPlayA[3] = {0x6B, 0xB0, 0xE8};
constexpr uint8_t kPlayC[3] = {0x84, 0xC7, 0xEF};
constexpr uint8_t kPlayB[3] = {0xC9, 0xA6, 0x6B};
// The plates of the front end's first-run panel and of its options
// sub-panel.
constexpr uint8_t kFirstRunPlate[3] = {0x6B, 0xB0, 0xE8};
constexpr uint8_t kOptionsPlate[3] = {0xC9, 0xA6, 0x6B};
// The settings toggles' off and on looks (game/assets.txt).
constexpr uint8_t kToggleOff[3] = {0x7A, 0x7A, 0x7A};
constexpr uint8_t kToggleOn[3] = {0x57, 0xB8, 0x5A};
// The run's length (the Makefile's GAME_FRAMES): the whole round of play
// scene A (100 seconds, 10 more for its second level and the seconds the
// bonus catcher's catch stops the clock), its results, the front end again,
// a game of play scene C, the front end once more and play scene B's sample
// up to its results.
constexpr int kFrames = 8100;
// When the third launcher is tapped (game/play.events).
constexpr int kThirdLauncherFrame = 4870;
// When play scene C's results' menu button and then the second launcher
// are tapped, and when play scene B loads: 3 game seconds after the tap at
// the play speed play scene C left (game/play.events).
constexpr int kSceneCMenuFrame = 5740;
constexpr int kSecondLauncherFrame = 5810;
constexpr int kSceneBFrame = 5860;
// When the first launcher is tapped, after the front end's first run.
constexpr int kFirstLauncherFrame = 450;
// A launcher's hold before its scene loads: 3 game seconds of the front end
// (time scale 1) at the fixed clock's 30 frames a second.
constexpr int kLaunchHold = 90;
// When the first launcher's scene loads.
constexpr int kSceneAFrame = kFirstLauncherFrame + kLaunchHold;

std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Each run has a user folder of its own, as the Makefile's play: the
// preferences a run stores (the first run, the settings, the way back to the
// selection) reach no other run, and the game service's file copied into it
// (the service rewrites it) gives the player who signs in.
PlayerRun PlayGame(const ScratchFolder& folder)
{
    const std::string bundle = ORVEX_GAME_BUNDLE;
    const std::string user = folder / "user";
    std::filesystem::create_directories(user);
    std::filesystem::copy_file(bundle + "/Data/gameservice.json", user + "/gameservice.json");
    std::ofstream(user + "/play.config") << "{\"socialGame\": \"" << user << "/gameservice.json\"}";
    return RunPlayer("--bundle " + bundle + " --fixed-clock --events " + bundle + "/play.events --frames " +
                         std::to_string(kFrames) + " --config " + user + "/play.config --audio-output loopback" +
                         " --audio-wav " + (folder / "player.wav") + " --frames-dir " + (folder / "frames") +
                         " --frame-every 20",
                     "ORVEX_USER_ROOT=" + user);
}

// Both runs, made once for all the tests; their folders go at exit.
struct GameRuns
{
    ScratchFolder first, second;
    PlayerRun firstRun, secondRun;
};

const GameRuns& Runs()
{
    static const std::unique_ptr<GameRuns> runs = [] {
        auto made = std::make_unique<GameRuns>();
        made->firstRun = PlayGame(made->first);
        made->secondRun = PlayGame(made->second);
        return made;
    }();
    return *runs;
}

std::string FrameName(int frame)
{
    char name[32];
    std::snprintf(name, sizeof(name), "frames/frame-%05d.png", frame);
    return name;
}

// Clear colours come out as given; a sprite's texture colours come out a
// few steps off (the atlases' cells are stored in fewer bits).
constexpr int kClearTolerance = 2;
constexpr int kSpriteTolerance = 10;

bool IsColour(const uint8_t* pixel, const uint8_t (&colour)[3], int tolerance = kClearTolerance)
{
    for (int channel = 0; channel < 3; ++channel)
    {
        if (std::abs(int(pixel[channel]) - int(colour[channel])) > tolerance)
            return false;
    }
    return true;
}

bool ShowsClearColour(const ScratchFolder& folder, int frame, const uint8_t (&colour)[3])
{
    PNGTestImage image;
    if (!ReadPNGTestImage(folder / FrameName(frame), image))
        return false;
    // The top right corner: no sprite of either scene reaches it.
    return IsColour(image.Pixel(image.width - 2, 2), colour);
}

// A front-end plate at world (30, 30), clear of the controls on it.
bool ShowsPlate(const ScratchFolder& folder, int frame, const uint8_t (&colour)[3])
{
    PNGTestImage image;
    if (!ReadPNGTestImage(folder / FrameName(frame), image))
        return false;
    return IsColour(image.Pixel(image.width / 2 + 60, image.height / 2 - 60), colour, kSpriteTolerance);
}

// The sound toggle, at world (-60, 20) of the options sub-panel.
bool ShowsSoundToggle(const ScratchFolder& folder, int frame, const uint8_t (&colour)[3])
{
    PNGTestImage image;
    if (!ReadPNGTestImage(folder / FrameName(frame), image))
        return false;
    return IsColour(image.Pixel(image.width / 2 - 120, image.height / 2 - 40), colour, kSpriteTolerance);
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

// The Facebook package says at start-up, in its own words, that the
// application declares no URL scheme; the plug-in's stand-in repeats it. It
// is the package's notice, not the game's error.
const char kFacebookNotice[] =
    "Facebook: ERROR: You have not setup a URL scheme. Authentication via Safari or the Facebook.app will not work";

TEST(GamePlayTest, TheRunPlaysTheFrontEndThePlaySceneAndBackWithSoundTwiceAlike)
{
    const GameRuns& runs = Runs();
    const PlayerRun& run = runs.firstRun;
    ASSERT_EQ(run.status, 0) << run.output;
    const std::regex errorLine("\\b(error|exception|failed)\\b", std::regex::icase);
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
        EXPECT_FALSE(line != kFacebookNotice && std::regex_search(line, errorLine)) << line;
    EXPECT_TRUE(ShowsClearColour(runs.first, 40, kFrontEnd)) << "the front end's intro";
    EXPECT_TRUE(ShowsPlate(runs.first, 220, kFirstRunPlate)) << "the first-run panel after the intro";
    EXPECT_TRUE(ShowsPlate(runs.first, 380, kOptionsPlate)) << "the options sub-panel";
    EXPECT_TRUE(ShowsSoundToggle(runs.first, 380, kToggleOff)) << "the sound turned off";
    EXPECT_TRUE(ShowsSoundToggle(runs.first, 400, kToggleOn)) << "the sound on again";
    EXPECT_TRUE(ShowsClearColour(runs.first, kSceneAFrame - 20, kFrontEnd)) << "the launch's hold of 3 game seconds";
    EXPECT_TRUE(ShowsClearColour(runs.first, kSceneAFrame + 20, kPlayA)) << "play scene A after the hold";
    EXPECT_TRUE(ShowsClearColour(runs.first, kThirdLauncherFrame - 90, kPlayA)) << "play scene A's results";
    EXPECT_TRUE(ShowsClearColour(runs.first, kThirdLauncherFrame - 10, kFrontEnd)) << "the front end after the menu button";
    const std::string prefs = ReadBytes(runs.first / "user/Library/Preferences/UserDefaults.prefs");
    for (const char* line : {"i\tSoundOn\t1\n", "i\tVibrationOn\t1\n", "i\tFirstRunDone\t1\n"})
        EXPECT_NE(prefs.find(line), std::string::npos) << line << " in\n" << prefs;
    const std::string sound = ReadBytes(runs.first / "player.wav");
    EXPECT_GT(SoundLevel(sound), 0.01);

    ASSERT_EQ(runs.secondRun.status, 0);
    EXPECT_TRUE(ReadBytes(runs.second / "player.wav") == sound) << "the sound differs between runs";
    for (int frame = 20; frame <= kFrames; frame += 20)
    {
        const std::string name = FrameName(frame);
        EXPECT_TRUE(ReadBytes(runs.first / name) == ReadBytes(runs.second / name)) << name << " differs between runs";
    }
}

// The lines of play scene A's probe, without its prefix: the round's own
// (sample false) or those of the scene's sample (sample true).
std::vector<std::string> ProbeLines(const PlayerRun& run, bool sample)
{
    static const char* const kSampleSubjects[] = {
        "guest: ",         "bonus basket: ", "main basket: ",   "bonus catcher: ", "fade overlay: ", "drifting target: ",
        "rider: ",         "Flying Crosser: ", "Rolling Crosser: ", "results panel: ", "prefs: ",        "Game Center: ",
    };
    std::vector<std::string> logged;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind("PlaySceneA: ", 0) != 0)
            continue;
        line = line.substr(12);
        bool ofSample = false;
        for (const char* subject : kSampleSubjects)
            ofSample = ofSample || line.rfind(subject, 0) == 0;
        if (ofSample == sample)
            logged.push_back(line);
    }
    return logged;
}

// The scene's probe logs the round in order: nine swipes of 54 points (108
// pixels) throw at power 125, the short and the downward swipe are measured
// and throw nothing, the phone resigning pauses the round (its focus is
// lost; coming back leaves it paused) and the resume button resumes, the
// clock runs out,
// the round ends once every projectile is home, and the results give the
// score, the throws and the accuracy.
TEST(GamePlayTest, PlaySceneARoundLogsItsThrowsPauseTimeUpEndAndResults)
{
    const PlayerRun& run = Runs().firstRun;
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> expected = {
        "countdown",
        "play",
        // The first throw meets a risen target, which scores twice.
        "throw 1 (power 125)",
        "swipe of power 16.67: no throw",
        "score 200",
        "score 600",
        "throw 2 (power 125)",
        "swipe of power -60: no throw",
        // The bonus basket catches the third (four times 100: the second
        // level), the main basket the fourth (150 at that level).
        "throw 3 (power 125)",
        "score 1000",
        "throw 4 (power 125)",
        "score 1150",
        "throw 5 (power 125)",
        "throw 6 (power 125)",
        "paused",
        "resumed",
        "throw 7 (power 125)",
        "score 1500",
        "score 1850",
        // The eighth meets the wall; the bonus catcher catches the ninth.
        "throw 8 (power 125)",
        "throw 9 (power 125)",
        "TimeUp",
        "EndRound",
        "results: score 1850, throws 9, accuracy 77",
    };
    EXPECT_EQ(ProbeLines(run, false), expected) << run.output;
}

// The sample's course, in the order the probe sees it. The lane timer's
// first report brings the guest to a drawn spot two seconds into play:
// after the dialogue (the commentator opens line 0) it opens its second
// spot for the bonus basket, whose catch lifts the round to the second
// level, where the main basket walks in and catches the next throw. The
// cues launch the crossers (the flying one's rider told each time) and
// drift, hit and bring home the drifting target; the back wall's hits
// charge the bonus catcher, whose cued catch mode catches a throw: its
// finish is one special sequence and the fade overlay's fade in and out.
// The lane timer's second report brings a second visit. At the round's end
// the results panel shows the round and writes the best score and the
// lifetime totals, and Game Center answers every report (the achievements
// of the targets and the level as they came, then the results').
TEST(GamePlayTest, PlaySceneASampleLogsTheGuestBasketsCrossersCatcherOverlayAndResults)
{
    const PlayerRun& run = Runs().firstRun;
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> expected = {
        "guest: visit at spot 0, second spot 2",
        "Rolling Crosser: off from x -12",
        "Game Center: achievement target.second.phone reported",
        "bonus catcher: charge 1",
        "drifting target: drifts from x -150 to x 150",
        "guest: dialogue over, opening line 0",
        "bonus basket: open at spot 2",
        "guest: left",
        "bonus basket: caught Throwable6",
        "main basket: walks in at level 2",
        "Game Center: achievement level2.phone reported",
        "bonus basket: closed",
        "rider: launched with 2",
        "rider: quiet",
        "Flying Crosser: off from x -12",
        "main basket: caught Throwable1",
        "Flying Crosser: home",
        "drifting target: hit, says a line",
        "drifting target: quiet",
        "bonus catcher: charge 2",
        "Game Center: achievement target.second.phone reported",
        "Rolling Crosser: home",
        "bonus catcher: charge 3",
        "guest: visit at spot 1, second spot 0",
        "drifting target: home",
        "guest: dialogue over, opening line 1",
        "bonus basket: open at spot 0",
        "bonus catcher: catch mode open",
        "guest: left",
        "bonus catcher: caught Throwable4",
        "bonus catcher: catch mode closed",
        "bonus catcher: special sequences 1",
        "fade overlay: fading in",
        "fade overlay: fading out",
        "rider: launched with 2",
        "Flying Crosser: off from x 12",
        "fade overlay: clear",
        "Flying Crosser: home",
        // The round's end closes every lane: the second visit's basket.
        "bonus basket: closed",
        "results panel: score 1850, \"Best: 1850\", hits 7, accuracy 77%, \"Level 2\"",
        "prefs: BestScore = 1850",
        "prefs: BestLevel = 2",
        "prefs: TotalHits = 7",
        "prefs: TotalSpecial = 0.25",
        "prefs: TotalBonusSeconds = 0",
        "prefs: TotalKind1 = 1",
        "prefs: TotalKind2 = 0",
        "prefs: TotalKind3 = 0.67",
        "prefs: TotalKind4 = 0.4",
        "prefs: TotalKind5 = 0",
        "prefs: TotalKind6 = 1",
        "prefs: TotalKind7 = 0",
        "Game Center: score on leaderboard.bestscore.phone reported",
        "Game Center: score on leaderboard.hitsperround.phone reported",
        "Game Center: achievement totalhits.phone reported",
        "Game Center: score on leaderboard.totalhits.phone reported",
        "Game Center: achievement special.phone reported",
        "Game Center: achievement kind1.phone reported",
        "Game Center: achievement bonusseconds.phone reported",
        "Game Center: achievement kind2.phone reported",
        "Game Center: achievement kind3.phone reported",
        "Game Center: achievement kind4.phone reported",
        "Game Center: achievement kind5.phone reported",
        "Game Center: achievement kind6.phone reported",
        "Game Center: achievement kind7.phone reported",
    };
    EXPECT_EQ(ProbeLines(run, true), expected) << run.output;

    // The service keeps what it was told: the round's best score on its
    // board and the lifetime totals' achievements.
    const std::string service = ReadBytes(Runs().first / "user/gameservice.json");
    for (const char* recorded : {"\"value\": 1850", "\"totalhits.phone\"", "\"special.phone\""})
        EXPECT_NE(service.find(recorded), std::string::npos) << recorded << " in\n" << service;
    // And the preferences file holds what the panel wrote.
    const std::string prefs = ReadBytes(Runs().first / "user/Library/Preferences/UserDefaults.prefs");
    EXPECT_NE(prefs.find("i\tBestScore\t1850\n"), std::string::npos) << prefs;
}

// The rows of a column of the frame that show the colour, top first.
std::vector<int> RowsOfColour(const ScratchFolder& folder, int frame, int column, const uint8_t (&colour)[3])
{
    std::vector<int> rows;
    PNGTestImage image;
    if (!ReadPNGTestImage(folder / FrameName(frame), image) || column >= image.width)
        return rows;
    for (int y = 0; y < image.height; ++y)
    {
        if (IsColour(image.Pixel(column, y), colour, kSpriteTolerance))
            rows.push_back(y);
    }
    return rows;
}

// The countdown shows its three steps in turn at its place (world (0, 40),
// pixel (320, 400)) and hides for play; the first throw then flies up from
// the hand (pixel row 800) in the picture's plane.
TEST(GamePlayTest, PlaySceneAFramesShowTheCountdownStepsAndAFlight)
{
    const GameRuns& runs = Runs();
    ASSERT_EQ(runs.firstRun.status, 0) << runs.firstRun.output;
    // game/assets.txt: the countdown's cells, the first projectile's.
    constexpr uint8_t kSteps[3][3] = {{0xE8, 0x57, 0x4A}, {0xF7, 0xD1, 0x54}, {0x57, 0xB8, 0x5A}};
    constexpr uint8_t kProjectile[3] = {0xF2, 0xF2, 0xF2};
    const int stepFrames[3] = {kSceneAFrame + 60, kSceneAFrame + 100, kSceneAFrame + 140};
    for (int step = 0; step < 3; ++step)
    {
        PNGTestImage image;
        ASSERT_TRUE(ReadPNGTestImage(runs.first / FrameName(stepFrames[step]), image));
        EXPECT_TRUE(IsColour(image.Pixel(320, 400), kSteps[step], kSpriteTolerance)) << "countdown step " << step;
    }
    PNGTestImage playing;
    ASSERT_TRUE(ReadPNGTestImage(runs.first / FrameName(kSceneAFrame + 200), playing));
    for (const auto& colour : kSteps)
        EXPECT_FALSE(IsColour(playing.Pixel(320, 400), colour, kSpriteTolerance)) << "the countdown is hidden in play";

    // Beside the projectile's face, inside its body, in flight and then
    // caught by a target a little to the left.
    const std::vector<int> early = RowsOfColour(runs.first, kSceneAFrame + 220, 300, kProjectile);
    const std::vector<int> later = RowsOfColour(runs.first, kSceneAFrame + 240, 300, kProjectile);
    ASSERT_FALSE(early.empty());
    ASSERT_FALSE(later.empty());
    EXPECT_LT(early.back(), 800) << "off the hand";
    EXPECT_LT(later.back(), early.front()) << "higher twenty frames later";
}

// The boss enters four seconds after the play start and stands over the
// lanes (world (0, 150), pixel (320, 180)), over the first target's splats.
TEST(GamePlayTest, PlaySceneAFramesShowTheBossOverTheLanes)
{
    const GameRuns& runs = Runs();
    ASSERT_EQ(runs.firstRun.status, 0) << runs.firstRun.output;
    // game/assets.txt: the boss's first cell.
    constexpr uint8_t kBoss[3] = {0x8E, 0x5B, 0xD9};
    PNGTestImage image;
    ASSERT_TRUE(ReadPNGTestImage(runs.first / FrameName(kSceneAFrame + 320), image));
    EXPECT_TRUE(IsColour(image.Pixel(320, 180), kBoss, kSpriteTolerance));
    ASSERT_TRUE(ReadPNGTestImage(runs.first / FrameName(kSceneAFrame + 120), image));
    EXPECT_FALSE(IsColour(image.Pixel(320, 180), kBoss, kSpriteTolerance)) << "not before the play start";
}

bool ShowsColour(const ScratchFolder& folder, int frame, int x, int y, const uint8_t (&colour)[3])
{
    PNGTestImage image;
    return ReadPNGTestImage(folder / FrameName(frame), image) && IsColour(image.Pixel(x, y), colour, kSpriteTolerance);
}

// The guest's visit, the results panel and the fade overlay. The guest
// arrives at its first spot (lane 0, world (-124,
// -96), pixel (72, 672)) two seconds into play and shows there, talking or
// idle, under its marker (pixel (72, 608)), until it leaves after the
// dialogue; and the results panel, up after the round's end until the menu
// button's tap, shows the score's blocks (pixel (268, 160)) on its plate
// (pixel (560, 420)) over the menu button (pixel (320, 560)); the overlay
// whitens the scene for a moment after the bonus catcher's finish.
TEST(GamePlayTest, PlaySceneAFramesShowAGuestVisitTheResultsPanelAndTheFade)
{
    const GameRuns& runs = Runs();
    ASSERT_EQ(runs.firstRun.status, 0) << runs.firstRun.output;
    // game/assets.txt: the guest's idle and talking cells and its marker's.
    constexpr uint8_t kGuestIdle[3] = {0xC2, 0x5A, 0xE8};
    constexpr uint8_t kGuestTalking[3] = {0xFF, 0x8C, 0x1A};
    constexpr uint8_t kMarker[3] = {0xFF, 0xE0, 0xF0};
    const int arrived = kSceneAFrame + 300;
    EXPECT_TRUE(ShowsColour(runs.first, arrived, 72, 672, kGuestTalking) ||
                ShowsColour(runs.first, arrived, 72, 672, kGuestIdle))
        << "the guest at its spot";
    EXPECT_TRUE(ShowsColour(runs.first, arrived, 72, 608, kMarker)) << "its marker";
    EXPECT_TRUE(ShowsColour(runs.first, kSceneAFrame + 360, 72, 672, kGuestIdle)) << "idle after the dialogue";
    for (int frame : {kSceneAFrame + 200, kSceneAFrame + 460})
        EXPECT_TRUE(ShowsColour(runs.first, frame, 72, 672, kPlayA)) << "no guest yet, or gone, at frame " << frame;

    // The score's colour, the plate's over the sky, the menu button's tint.
    constexpr uint8_t kScore[3] = {0xF7, 0xD1, 0x54};
    constexpr uint8_t kPlate[3] = {0x31, 0x30, 0x52};
    constexpr uint8_t kMenuButton[3] = {0xDE, 0x55, 0x42};
    const int results = kThirdLauncherFrame - 90;
    EXPECT_TRUE(ShowsColour(runs.first, results, 268, 160, kScore)) << "the score";
    EXPECT_TRUE(ShowsColour(runs.first, results, 560, 420, kPlate)) << "the plate";
    EXPECT_TRUE(ShowsColour(runs.first, results, 320, 560, kMenuButton)) << "the menu button";
    EXPECT_FALSE(ShowsColour(runs.first, results - 180, 560, 420, kPlate)) << "not before the round's end";

    // The fade overlay after the bonus catcher's finish: near white at its
    // height, the sky before and after.
    constexpr uint8_t kFaded[3] = {0xDE, 0xEF, 0xFF};
    const int faded = kSceneAFrame + 1700;
    EXPECT_TRUE(ShowsColour(runs.first, faded, 600, 400, kFaded)) << "the overlay faded in";
    for (int frame : {faded - 60, faded + 40})
        EXPECT_TRUE(ShowsColour(runs.first, frame, 600, 400, kPlayA)) << "clear at frame " << frame;
}

// The rest of the run as `make play` plays it: the third launcher, 3 game
// seconds later a game of play scene C's two stages (the run's seeded draw
// of the first stage's alternatives, after play scene A's targets' and
// boss's draws, is the third), whose five targets the
// events' flicks all down, with one flick wasted between the stages, up to
// its results.
TEST(GamePlayTest, TheThirdLauncherPlaysAGameOfFlightsUpToItsResults)
{
    const GameRuns& runs = Runs();
    const PlayerRun& run = runs.firstRun;
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Stages built: 1_3-2_1, 5 targets"), std::string::npos) << run.output;
    EXPECT_TRUE(std::regex_search(run.output, std::regex("Round over: score 992141, 5 hits, 0 misses, 6 shots, "
                                                         "best [0-9]+")))
        << run.output;
    EXPECT_TRUE(ShowsClearColour(runs.first, kThirdLauncherFrame + kLaunchHold + 60, kPlayC))
        << "play scene C after the third launcher";
}
// The lines of play scene B's probe, without their prefix.
std::vector<std::string> SceneBLines(const PlayerRun& run)
{
    std::vector<std::string> logged;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind("PlaySceneB: ", 0) == 0)
            logged.push_back(line.substr(12));
    }
    return logged;
}

// The lines of the pattern's first group, in order.
std::vector<std::string> FirstGroups(const std::vector<std::string>& lines, const std::regex& pattern)
{
    std::vector<std::string> captured;
    std::smatch match;
    for (const std::string& line : lines)
    {
        if (std::regex_match(line, match, pattern))
            captured.push_back(match[1].str());
    }
    return captured;
}

// Play scene C's results' menu button leads back to the front end, whose
// second launcher loads play scene B; its sample plays as on its own, but
// on the random numbers scenes A and C left: the first target rises at its
// second spot, the second at its first, where the first swipe (released
// left of the middle) throws into it. The boss visits through its stages
// 0, 1, 2 and 0, the catcher's chain scores its points, and the results
// store the best score. The bundle's dummy Twitter keys make a client that
// refuses the tweet's sign-in at once, so the share ends there.
TEST(GamePlayTest, TheSecondLauncherPlaysPlaySceneBsSampleUpToItsResults)
{
    const GameRuns& runs = Runs();
    const PlayerRun& run = runs.firstRun;
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(ShowsClearColour(runs.first, kSceneCMenuFrame - 20, kPlayC)) << "play scene C's results";
    // Its menu button, at world (0, -6) under the results' backdrop.
    constexpr uint8_t kMenuButton[3] = {0xDE, 0x55, 0x42};
    EXPECT_TRUE(ShowsColour(runs.first, kSceneCMenuFrame - 20, 320, 768, kMenuButton)) << "scene C's menu button";
    EXPECT_TRUE(ShowsClearColour(runs.first, kSecondLauncherFrame - 10, kFrontEnd)) << "the front end after the menu";
    EXPECT_TRUE(ShowsClearColour(runs.first, kSecondLauncherFrame + 30, kFrontEnd)) << "the launch's hold";
    // Play scene B draws on a 16-bit surface: its clear colour comes out a
    // few steps off.
    EXPECT_TRUE(ShowsColour(runs.first, kSceneBFrame + 20, 638, 2, kPlayB)) << "play scene B after the hold";
    EXPECT_FALSE(ShowsColour(runs.first, kSceneBFrame - 20, 638, 2, kPlayB)) << "not before the hold's end";

    const std::vector<std::string> probe = SceneBLines(run);
    std::string joined;
    for (const std::string& line : probe)
        joined += line + "\n";
    EXPECT_EQ(FirstGroups(probe, std::regex("boss enters \\(stage (\\d), pose \\d\\)")),
              (std::vector<std::string>{"0", "1", "2", "0"}))
        << joined;
    EXPECT_TRUE(HoldsInOrder(probe, {
                                        "Target 2 rises at spot 0 (reaction 1)",
                                        "Target 2 stands",
                                        "Target 2 is hit by Projectile 1: it sticks (reaction 1)",
                                        "Target 2 scores 100",
                                        "score 100",
                                        "6 splats shown",
                                        "catcher catches Projectile 2",
                                        "catch scores 1500",
                                        "score 1600",
                                        "results: score 1600, best score stored 1600",
                                        "tweet: sign-in on the service's own screen",
                                    }))
        << joined;
    const std::string prefs = ReadBytes(runs.first / "user/Library/Preferences/UserDefaults.prefs");
    EXPECT_NE(prefs.find("i\tBestScoreB\t1600\n"), std::string::npos) << prefs;
}
} // namespace
