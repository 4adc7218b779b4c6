// The player executable's exit statuses, run as the shell would run it.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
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

// `make play`'s audio: the loopback mix per second shows the Mover's voice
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
