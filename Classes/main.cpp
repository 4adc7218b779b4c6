// The process entry of the player: registers the script modules, then hands
// control to the application loop with the application delegate
// (AppController.h), which starts the engine on a bundle folder with its
// window, GL surface and device, loads the first level and runs frames
// until a script quits, the frame budget is spent or SIGTERM arrives.
//
//     OrvexPlayer [--bundle DIR] [--frames N] [--fixed-clock] [--no-graphics]
//                 [--config FILE] [--events FILE] [--gles 1|2] [--font-backend freetype|null]
//                 [--audio-output device|loopback|null] [--audio-wav FILE] [--audio-stats]
//                 [--stream-level URL]...
//                 [--frames-dir DIR --frame-every K] [--screenshot FILE --screenshot-frame N]
//
// DIR may be relative to the current folder; N is a count of frames, 0 or
// more. --fixed-clock moves the clock by each frame's interval whatever the
// frame takes, and seeds the scripts' random numbers with a fixed value, so
// that a run repeats itself. --no-graphics starts no GL context (the engine draws on the null
// device); --config poses as another phone (Platform/DeviceConfiguration.h);
// --events plays touches, the accelerometer, turns and life-cycle events
// (Platform/EventScript.h); --stream-level downloads a packed level file
// whose levels then load by name (PlatformDependent/iPhonePlayer/
// StreamedLevels.h). --frames-dir writes every K-th frame (1 unless given)
// as DIR/frame-NNNNN.png, making the folder; --screenshot writes frame N
// (1 unless given) to FILE; both go through the screenshot writer, frames
// counted from the first repaint. Exit status 0 after a quit or the last frame (or
// the status a script gave Environment.Exit), 1 when start-up fails or a
// configuration or events file is malformed or a native plug-in entry is
// not exported, 2 for a bad command line.

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "Classes/AppController.h"
#include "Platform/DeviceConfiguration.h"
#include "Platform/EventScript.h"
#include "Platform/Plugins/PluginHub.h"
#include "Platform/Plugins/PluginShell.h"
#include "Platform/SocialService.h"
#include "PlatformDependent/iPhonePlayer/StreamedLevels.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/OrvexEngineApplication.h"
#include "Runtime/Audio/PlayerAudioOutput.h"
#include "Runtime/Filters/Misc/DynamicFontBackend.h"
#include "Runtime/Misc/UserAuthorizationManager.h"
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
    bool graphics = true;
    std::string configFile;
    std::string eventsFile;
    // 0 keeps the configuration's.
    int glesAPI = 0;
    PlayerAudioOptions audio;
    FrameCaptureOptions capture;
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
        if (ParseStreamLevelOption(argc, argv, i, valid))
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
        else if (argument == "--no-graphics")
            options.graphics = false;
        else if (argument == "--config" && hasValue && argv[i + 1][0] != '\0')
            options.configFile = argv[++i];
        else if (argument == "--events" && hasValue && argv[i + 1][0] != '\0')
            options.eventsFile = argv[++i];
        else if (argument == "--gles" && hasValue &&
                 (std::strcmp(argv[i + 1], "1") == 0 || std::strcmp(argv[i + 1], "2") == 0))
            options.glesAPI = argv[++i][0] - '0';
        else if (argument == "--frames-dir" && hasValue && argv[i + 1][0] != '\0')
            options.capture.framesFolder = AbsoluteFolder(argv[++i]);
        else if (argument == "--frame-every" && hasValue && ParseFrameCount(argv[i + 1], options.capture.frameEvery) &&
                 options.capture.frameEvery > 0)
            ++i;
        else if (argument == "--screenshot" && hasValue && argv[i + 1][0] != '\0')
            options.capture.screenshotFile = AbsoluteFolder(argv[++i]);
        else if (argument == "--screenshot-frame" && hasValue &&
                 ParseFrameCount(argv[i + 1], options.capture.screenshotFrame) && options.capture.screenshotFrame > 0)
            ++i;
        else if (argument == "--font-backend" && hasValue && ChooseDynamicFontBackend(argv[i + 1]))
            ++i;
        else
            return false;
    }
    return true;
}

// The frames' folder is made before the first frame; the screenshot's must exist.
bool PrepareFrameCapture(const FrameCaptureOptions& capture)
{
    if (capture.framesFolder.empty())
        return true;
    std::error_code error;
    std::filesystem::create_directories(capture.framesFolder, error);
    if (error)
    {
        std::fprintf(stderr, "OrvexPlayer: --frames-dir %s: %s\n", capture.framesFolder.c_str(),
                     error.message().c_str());
        return false;
    }
    return true;
}

// The entries' configured results and how long the fakes' screens wait.
void ConfigurePluginFakes(const Platform::DeviceConfiguration& configuration)
{
    for (const std::string& line : configuration.pluginResults)
    {
        std::string entry, result;
        if (Platform::ParsePluginResultLine(line, entry, result))
            Platform::SetPluginResult(entry, result);
    }
    Platform::SetPluginScreenTurns(configuration.pluginScreenFrames);
}

// Every plug-in action of the events file is one a fake offers.
bool CheckPluginActions(const std::vector<Platform::ScriptedEvent>& events, std::string& error)
{
    for (const Platform::ScriptedEvent& event : events)
    {
        if (event.kind == Platform::ScriptedEvent::kPlugin && !event.pluginAction.empty() &&
            !Platform::IsPluginAction(event.pluginAction))
        {
            error = "line " + std::to_string(event.line) + ": no plug-in offers the action \"" + event.pluginAction +
                    "\"";
            return false;
        }
    }
    return true;
}

// Both files are read whole before anything starts: a malformed one stops
// the player with the line named, and nothing of it is used.
bool ReadShellFiles(const PlayerOptions& options, std::vector<Platform::ScriptedEvent>& events)
{
    std::string error;
    if (!options.configFile.empty())
    {
        Platform::DeviceConfiguration configuration;
        if (!Platform::LoadDeviceConfiguration(options.configFile, configuration, error))
        {
            std::fprintf(stderr, "OrvexPlayer: --config %s: %s\n", options.configFile.c_str(), error.c_str());
            return false;
        }
        Platform::SetDeviceConfiguration(configuration);
    }
    if (options.glesAPI != 0)
    {
        Platform::DeviceConfiguration configuration = Platform::GetDeviceConfiguration();
        configuration.glesAPI = options.glesAPI;
        Platform::SetDeviceConfiguration(configuration);
    }
    // A bad game file is one message, not the end of the run: the game
    // service then fails every request, as an unreachable one would.
    const Platform::DeviceConfiguration& configuration = Platform::GetDeviceConfiguration();
    SetReportedPlatform(configuration.platform);
    if (!Platform::ConfigureSocialService(
            {configuration.socialGame, configuration.socialFrames, configuration.socialFailures}, error))
        std::fprintf(stderr, "OrvexPlayer: socialGame %s: %s\n", configuration.socialGame.c_str(), error.c_str());
    GetUserAuthorizationManager().SetStartRights(configuration.authorizationMask);
    ConfigurePluginFakes(configuration);
    if (!options.eventsFile.empty() &&
        (!Platform::LoadEventScript(options.eventsFile, events, error) ||
         !Platform::CheckEventScriptAgainstConfiguration(events, Platform::GetDeviceConfiguration(), error) ||
         !CheckPluginActions(events, error)))
    {
        std::fprintf(stderr, "OrvexPlayer: --events %s: %s\n", options.eventsFile.c_str(), error.c_str());
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    PlayerOptions options;
    if (!ParseOptions(argc, argv, options))
    {
        std::fprintf(stderr,
                     "usage: %s [--bundle DIR] [--frames N] [--fixed-clock] [--no-graphics] [--config FILE]"
                     " [--events FILE] [--gles 1|2] [--font-backend freetype|null]"
                     " [--audio-output device|loopback|null] [--audio-wav FILE] [--audio-stats]"
                     " [--stream-level URL]... [--frames-dir DIR --frame-every K]"
                     " [--screenshot FILE --screenshot-frame N]\n",
                     argv[0]);
        return 2;
    }
    ApplicationOptions application;
    if (!ReadShellFiles(options, application.events) || !PrepareFrameCapture(options.capture))
        return 1;
    if (!ApplyPlayerAudioOptions(options.audio))
        return 2;
    if (!RegisterScriptModules())
        return 1;
    Thread::RecordMainThread();
#ifdef ORVEX_MONO_FRAMEWORK_FOLDER
    application.runtimeFolders.classLibraryFolder = ORVEX_MONO_FRAMEWORK_FOLDER;
    application.runtimeFolders.configFolder = ORVEX_MONO_CONFIG_FOLDER;
    application.runtimeFolders.nativeLibraryFolder = ORVEX_MONO_LIBRARY_FOLDER;
#endif
    application.bundle = options.bundle;
    application.frames = options.frames;
    application.fixedClock = options.fixedClock;
    application.graphics = options.graphics;
    application.capture = options.capture;
    return RunApplication(application);
}
