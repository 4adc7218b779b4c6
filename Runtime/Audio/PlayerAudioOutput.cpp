/*
 * Turns the player's audio flags into the mixer's default output settings and can record or
 * measure the final mix. ParsePlayerAudioOption fills the options, and ApplyPlayerAudioOptions
 * installs the settings, which must happen before the engine starts its audio. When a WAV file or
 * statistics are wanted, the mixer passes each block to Tap, which works on the one static
 * recorder. FinishPlayerAudioOutput comes after shutdown, when no more blocks arrive, and
 * completes the file.
 */
#include "Runtime/Audio/PlayerAudioOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "Runtime/Audio/Decoders/WavWriter.h"
#include "Runtime/Audio/Mixer/MixerTypes.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// One table serves both parsing and applying, so a new row is accepted and takes effect together.
struct OutputName
{
    const char* name;
    Mixer::OutputType output;
};
const OutputName kOutputs[] = {
    {"device", Mixer::kOutputAutoDetect},
    {"loopback", Mixer::kOutputLoopback},
    {"null", Mixer::kOutputNoSound},
};

constexpr int kRate = 44100;

// What the tap collects over one mixed second.
struct OutputRecorder
{
    Mixer::WavFileWriter wav;
    bool stats = false;
    int second = 0;
    unsigned frames = 0;
    int voices = 0;
    double sums[Mixer::kSpeakerModeCount] = {};
};
OutputRecorder s_Recorder;

void PrintSecond(OutputRecorder& recorder, int channels)
{
    std::string line = "Audio second " + std::to_string(++recorder.second) + ": " + std::to_string(recorder.voices) +
                       (recorder.voices == 1 ? " voice" : " voices") + ", RMS";
    for (int c = 0; c < channels; ++c)
    {
        char value[32];
        // Root of the mean square: a steady 0.5 sums to 11025 over 44100 frames, which gives 0.25
        // and prints as 0.500.
        std::snprintf(value, sizeof(value), " %.3f", std::sqrt(recorder.sums[c] / recorder.frames));
        line += value;
    }
    PrintConsole("%s\n", line.c_str());
    recorder.frames = 0;
    recorder.voices = 0;
    std::fill(std::begin(recorder.sums), std::end(recorder.sums), 0.0);
}

// Called with every block of final output, on the thread that made it.
void Tap(const float* frames, unsigned frameCount, int channels, int playingVoices, void* user)
{
    auto& recorder = *static_cast<OutputRecorder*>(user);
    if (recorder.wav.IsOpen())
        recorder.wav.Append(frames, frameCount);
    if (!recorder.stats)
        return;
    channels = std::min(channels, static_cast<int>(std::size(recorder.sums)));
    // Keeps the highest voice count reported, not an average.
    recorder.voices = std::max(recorder.voices, playingVoices);
    for (unsigned i = 0; i < frameCount; ++i)
    {
        for (int c = 0; c < channels; ++c)
            recorder.sums[c] += static_cast<double>(frames[i * channels + c]) * frames[i * channels + c];
        // Seconds are counted in frames, not blocks, so a line can be printed in the middle of a
        // block and the rest counts towards the next second.
        if (++recorder.frames == kRate)
            PrintSecond(recorder, channels);
    }
}

double FrameClock()
{
    // Reads 0 while there is no time manager.
    GameManager* time = GetGlobalManagerIfExists(kTimeManager);
    return time ? static_cast<TimeManager*>(time)->GetRealtime() : 0.0;
}
} // namespace

bool ParsePlayerAudioOption(int argc, char** argv, int& index, PlayerAudioOptions& options, bool& ok)
{
    const char* flag = argv[index];
    // An empty argument counts as a missing value.
    const bool hasValue = index + 1 < argc && argv[index + 1][0] != '\0';
    if (std::strcmp(flag, "--audio-stats") == 0)
        options.stats = true;
    else if (std::strcmp(flag, "--audio-wav") == 0)
    {
        ok = hasValue;
        if (hasValue)
            options.wavPath = argv[++index];
    }
    else if (std::strcmp(flag, "--audio-output") == 0)
    {
        // Stays false for a missing or unknown name; the flag is still reported as recognized, and
        // index moves on only for a good value.
        ok = false;
        for (const OutputName& output : kOutputs)
            ok |= hasValue && std::strcmp(argv[index + 1], output.name) == 0;
        if (ok)
            options.output = argv[++index];
    }
    else
        return false;
    return true;
}

bool ApplyPlayerAudioOptions(const PlayerAudioOptions& options)
{
    Mixer::OutputSettings settings;
    for (const OutputName& output : kOutputs)
    {
        if (options.output == output.name)
            settings.output = output.output;
    }
    // A sound card keeps its own time; the loopback and null outputs (also
    // the null one a device falls back to) follow the player's frames.
    settings.clock = &FrameClock;
    s_Recorder.stats = options.stats;
    // Opened before the settings are installed, so a failure leaves the mixer's defaults as they
    // were.
    if (!options.wavPath.empty() && !s_Recorder.wav.Open(options.wavPath, 2, kRate))
        return false;
    if (options.stats || !options.wavPath.empty())
    {
        settings.tap = &Tap;
        settings.tapUser = &s_Recorder;
    }
    Mixer::SetDefaultOutputSettings(settings);
    return true;
}

void FinishPlayerAudioOutput()
{
    // Drops the tap and its pointer to the recorder before the file is closed.
    Mixer::SetDefaultOutputSettings(Mixer::OutputSettings());
    if (s_Recorder.wav.IsOpen())
        s_Recorder.wav.Close();
}
