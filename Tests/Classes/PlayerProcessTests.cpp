// The player executable's exit statuses, run as the shell would run it.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Audio/Decoders/AudioByteSource.h"
#include "Runtime/Audio/Decoders/AudioDecoder.h"
#include "Tests/Classes/PlayerProcess.h"
#include "Tests/Support/ScratchFolder.h"

namespace
{
// The sanitizers' leak check at exit takes longer than the engine's whole
// shutdown, so the timed run goes without it (the other runs keep it).
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kTimedRunEnvironment = "ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0 ";
#else
constexpr const char* kTimedRunEnvironment = "";
#endif
// A shutdown that waits on a thread takes seconds; one that does not takes
// tens of milliseconds. The limit sits between, far enough from both that a
// busy machine does not fail it.
constexpr double kQuitToExitLimit = 2.0;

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

using FileBytes = std::string;

uint32_t BigEndianWord(const FileBytes& bytes, size_t at)
{
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

void SetBigEndianWord(FileBytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// The class ID of the object record with the path ID, in a version-9,
// little-endian file whose path IDs take four bytes.
void SetRecordClassID(FileBytes& bytes, int pathID, uint16_t classID)
{
    size_t at = 20 + std::strlen(bytes.c_str() + 20) + 1 + 4 + 4 + 4;
    uint32_t count;
    std::memcpy(&count, &bytes[at], 4);
    at += 4;
    for (uint32_t i = 0; i < count; ++i, at += 20)
    {
        int32_t recordPathID;
        std::memcpy(&recordPathID, &bytes[at], 4);
        if (recordPathID == pathID)
            std::memcpy(&bytes[at + 16], &classID, 2);
    }
}

struct HostilePlayerRun
{
    const char* name;
    const char* bundle;
    // Changes the bytes of the bundle's "mainData"; null runs it as built.
    std::function<void(FileBytes&)> patch;
    int status;
    // Each appears in the player's output.
    std::vector<std::string> output;
};

const std::vector<HostilePlayerRun>& HostilePlayerRuns()
{
    static const std::vector<HostilePlayerRun> runs = {
        {"a first level that lies, then a level that does not read",
         ORVEX_PLAYER_HOSTILE_FILES_BUNDLE,
         nullptr,
         0,
         {"The file 'mainData' is corrupted! The object at path ID -1 (Transform) is not loaded: path IDs start at 1.",
          "The object at path ID 0 (Transform) is not loaded: path IDs start at 1.",
          "The object at path ID 2147483646 (Transform) is not loaded: its path ID lies beyond the instance IDs left.",
          "The object at path ID 2147483647 (Transform) is not loaded: its path ID lies beyond the instance IDs left.",
          "(GameObject) of 'mainData' stands where a Component belongs; it reads as null.",
          "(GameObject) of 'mainData' stands where a Transform belongs; it reads as null.",
          "(Transform) of 'mainData' stands where a GameObject belongs; it reads as null.",
          "CheckConsistency: Transform child can't be loaded",
          "(Transform) of 'mainData' leads back to it; it becomes a root.",
          "Game object 'ComponentListedTwice' lists path ID ",
          "The level file 'level0' could not be read; the current level keeps running.\n'level0': its header gives "
          "format version ",
          "Runner quits in level 0"}},
        {"mainData cut inside its header",
         ORVEX_PLAYER_QUIT_BUNDLE,
         [](FileBytes& bytes) { bytes.resize(10); },
         1,
         {"PlayerInitEngineNoGraphics settings: Could not preload global game manager #0\n'mainData' could not be "
          "read: it is 10 bytes long, shorter than the 20-byte header of a serialized file.\n   engine intialization "
          "failed\n"}},
        {"mainData of a format version to come",
         ORVEX_PLAYER_QUIT_BUNDLE,
         [](FileBytes& bytes) { SetBigEndianWord(bytes, 8, 10); },
         1,
         {"Could not preload global game manager #0\n'mainData' could not be read: its header gives format version "
          "10, which this player does not read.\n"}},
        {"mainData whose object data lies past its end",
         ORVEX_PLAYER_QUIT_BUNDLE,
         [](FileBytes& bytes) { SetBigEndianWord(bytes, 4, BigEndianWord(bytes, 4) - 1); },
         1,
         {"because it is corrupted.\n", "lies outside the file's object data.\n",
          "Could not preload global game manager #0\n'mainData' could not be read: its object record "}},
        {"a manager of another class in slot 0",
         ORVEX_PLAYER_QUIT_BUNDLE,
         [](FileBytes& bytes) { SetRecordClassID(bytes, 1, 13); },
         1,
         {"Could not preload global game manager #0\nThe object at path ID 1 of 'mainData' is of class ID 13 "
          "(InputManager), not a PlayerSettings.\n   engine intialization failed\n"}},
    };
    return runs;
}

// Files whose contents lie: the player says which file, which object and why,
// and goes on or ends with status 1 as a broken first level or broken
// global managers ask; under the sanitizers it ends with nothing to report.
TEST(PlayerProcessTest, HostileDataFilesEndAsTheirBreakageAsks)
{
    for (const HostilePlayerRun& run : HostilePlayerRuns())
    {
        SCOPED_TRACE(run.name);
        ScratchFolder scratch;
        std::string bundle = run.bundle;
        if (run.patch)
        {
            bundle = scratch / "Bundle";
            std::filesystem::copy(run.bundle, bundle, std::filesystem::copy_options::recursive);
            const std::string mainData = bundle + "/Data/mainData";
            std::stringstream contents;
            contents << std::ifstream(mainData, std::ios::binary).rdbuf();
            FileBytes bytes = contents.str();
            run.patch(bytes);
            std::ofstream(mainData, std::ios::binary | std::ios::trunc) << bytes;
        }
        const PlayerRun player = RunPlayer("--bundle " + bundle + " --frames 30 --fixed-clock");
        EXPECT_EQ(player.status, run.status) << player.output;
        for (const std::string& text : run.output)
            EXPECT_NE(player.output.find(text), std::string::npos) << "missing: " << text << "\n" << player.output;
        EXPECT_EQ(player.output.find("ERROR: AddressSanitizer"), std::string::npos) << player.output;
        EXPECT_EQ(player.output.find("ERROR: LeakSanitizer"), std::string::npos) << player.output;
        EXPECT_EQ(player.output.find("runtime error:"), std::string::npos) << player.output;
    }
}

// The sample bundle as `make play-samples` runs it, on the fixed clock so that its
// six seconds of game time pass at once. Every step of the engine's
// shutdown runs after the quit line, and none of them waits.
TEST(PlayerProcessTest, QuitEndsTheProcessAtOnceAfterAFullShutdown)
{
    // The sample saves its preferences on quit (it counts its runs); they go
    // to a folder in memory, so that the disk's flush is not timed.
    char userRoot[] = "/dev/shm/orvex-quit-XXXXXX";
    const bool inMemory = mkdtemp(userRoot) != nullptr;
    const std::string environment =
        std::string(kTimedRunEnvironment) + (inMemory ? "ORVEX_USER_ROOT=" + std::string(userRoot) + " " : "");
    const PlayerRun run = RunPlayer("--fixed-clock", environment);
    if (inMemory)
    {
        std::error_code ignored;
        std::filesystem::remove_all(userRoot, ignored);
    }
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

// `make play-samples`'s audio: the loopback mix per second shows the Mover's voice
// moving to the right (joined in the first second by the half second of sine
// the Director's script makes), and the recording decodes whole.
TEST(PlayerProcessTest, TheSampleSoundsOnTheLoopbackAndRecordsItsMix)
{
    ScratchFolder folder;
    const std::string wavPath = folder / "mix.wav";
    const PlayerRun run = RunPlayer(std::string("--bundle ") + ORVEX_SAMPLE_BUNDLE +
                                    " --fixed-clock --audio-output loopback --audio-stats --audio-wav " + wavPath);
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::pair<double, double>> levels;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
    {
        int second = 0;
        int voices = 0;
        double left = 0.0;
        double right = 0.0;
        const size_t rms = line.find("RMS ");
        if (std::sscanf(line.c_str(), "Audio second %d: %d", &second, &voices) == 2 && rms != std::string::npos &&
            std::sscanf(line.c_str() + rms, "RMS %lf %lf", &left, &right) == 2)
        {
            EXPECT_EQ(second, static_cast<int>(levels.size()) + 1);
            if (second <= 2)
                EXPECT_EQ(voices, second == 1 ? 2 : 1) << line;
            levels.emplace_back(left, right);
        }
    }
    ASSERT_GE(levels.size(), 3u) << run.output;
    // Level 0's Mover drifts right and away: its balance leans further right each second.
    EXPECT_GT(levels[0].second, levels[0].first);
    EXPECT_GT(levels[1].second / levels[1].first, levels[0].second / levels[0].first);

    std::ifstream file(wavPath, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Mixer::DecoderOpenResult opened =
        Mixer::OpenAudioDecoder(Mixer::kSoundTypeWAV, Mixer::AudioByteSource::FromMemory(bytes.data(), bytes.size()));
    ASSERT_EQ(opened.status, Mixer::kDecodeOpened) << opened.error;
    const int64_t frames = opened.decoder->GetInfo().frames;
    EXPECT_GE(frames, static_cast<int64_t>(levels.size()) * 44100);
    std::vector<float> all(static_cast<size_t>(frames) * 2 + 2);
    EXPECT_EQ(opened.decoder->Read(all.data(), static_cast<int>(frames) + 1), frames);
    EXPECT_FALSE(opened.decoder->IsBroken());
}
