// The process entry of the headless player: starts the engine on a bundle
// folder, loads the first level and runs frames until a script quits or the
// frame budget is spent. The window, GL surface and touches of the shell
// come later; the frame driver below is where its frame timer slots in.
//
//     OrvexPlayer [--bundle DIR] [--frames N] [--fixed-clock]
//                 [--audio-output device|loopback|null] [--audio-wav FILE] [--audio-stats]
//
// DIR may be relative to the current folder; N is a count of frames, 0 or
// more. Exit status 0 after a quit or the last frame (or the status a script
// gave Environment.Exit), 1 when start-up fails, 2 for a bad command line.

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Classes/ShellEngine.h"
#include "Runtime/Audio/PlayerAudioOutput.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Threads/Thread.h"

#ifndef ORVEX_DEFAULT_BUNDLE
#define ORVEX_DEFAULT_BUNDLE "SampleBundle"
#endif

namespace
{
struct PlayerOptions
{
    std::string bundle = ORVEX_DEFAULT_BUNDLE;
    long frames = -1; // until a script quits
    bool fixedClock = false;
    PlayerAudioOptions audio;
};

// Digits only, and no more than a long holds.
bool ParseFrameCount(const char* text, long& frames)
{
    if (!*text)
        return false;
    for (const char* c = text; *c; ++c)
    {
        if (*c < '0' || *c > '9')
            return false;
    }
    errno = 0;
    frames = std::strtol(text, nullptr, 10);
    return errno == 0;
}

// The engine resolves relative paths against its data folder, which does not
// exist yet: the bundle is made absolute against the current folder first.
std::string AbsoluteFolder(const std::string& folder)
{
    if (folder.empty() || folder[0] == '/')
        return folder;
    char current[PATH_MAX];
    if (!getcwd(current, sizeof(current)))
        return folder;
    return std::string(current) + "/" + folder;
}

bool ParseOptions(int argc, char** argv, PlayerOptions& options)
{
    for (int i = 1; i < argc; ++i)
    {
        bool valid = true;
        if (ParsePlayerAudioOption(argc, argv, i, options.audio, valid))
        {
            if (!valid)
                return false;
            continue;
        }
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--bundle" && hasValue && argv[i + 1][0] != '\0')
            options.bundle = AbsoluteFolder(argv[++i]);
        else if (argument == "--frames" && hasValue && ParseFrameCount(argv[i + 1], options.frames))
            ++i;
        else if (argument == "--fixed-clock")
            options.fixedClock = true;
        else
            return false;
    }
    return true;
}

// The fixed clock: every frame lasts exactly one frame interval of the
// target frame rate, and the limiter's waits pass instantly, so a run is the
// same on every machine.
double s_FixedClockSeconds = 0.0;
double FixedClock()
{
    return s_FixedClockSeconds;
}
void FixedClockSleep(double seconds)
{
    s_FixedClockSeconds += seconds > 0.0 ? seconds : 0.0;
}

// Stands in for the shell's frame timer: one step per tick of the target
// frame rate.
int RunFrames(const PlayerOptions& options)
{
    double nextFrame = GetTimeManager().GetRealtime();
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame)
    {
        const double interval = 1.0 / GetClampedTargetFrameRate();
        if (options.fixedClock)
            s_FixedClockSeconds += interval;
        if (ShellPlayerStep())
            break;
        if (!options.fixedClock)
        {
            nextFrame += interval;
            const double wait = nextFrame - GetTimeManager().GetRealtime();
            if (wait > 0.0)
                Thread::SleepSeconds(wait);
        }
    }
    ShellQuit();
    FinishPlayerAudioOutput();
    return GetPlayerExitStatus();
}
} // namespace

int main(int argc, char** argv)
{
    PlayerOptions options;
    if (!ParseOptions(argc, argv, options))
    {
        std::fprintf(stderr,
                     "usage: %s [--bundle DIR] [--frames N] [--fixed-clock] [--audio-output device|loopback|null]"
                     " [--audio-wav FILE] [--audio-stats]\n",
                     argv[0]);
        return 2;
    }
    if (!ApplyPlayerAudioOptions(options.audio))
        return 2;
    RegisterScriptModules();
    Thread::RecordMainThread();
    ScriptRuntimeFolders runtimeFolders;
#ifdef ORVEX_MONO_FRAMEWORK_FOLDER
    runtimeFolders.classLibraryFolder = ORVEX_MONO_FRAMEWORK_FOLDER;
    runtimeFolders.configFolder = ORVEX_MONO_CONFIG_FOLDER;
    runtimeFolders.nativeLibraryFolder = ORVEX_MONO_LIBRARY_FOLDER;
#endif
    if (const int status = StartEngine(options.bundle, runtimeFolders); status != 0)
        return status;
    if (options.fixedClock)
    {
        GetTimeManager().SetTimeSource(&FixedClock);
        GetTimeManager().SetSleepFunction(&FixedClockSleep);
    }
    if (!ShellLoadFirstLevel())
    {
        PrintConsole("   first level could not be loaded\n");
        // The loading thread is attached to the script runtime; it must end
        // before the process does.
        DestroyPreloadManager();
        return 1;
    }
    return RunFrames(options);
}
