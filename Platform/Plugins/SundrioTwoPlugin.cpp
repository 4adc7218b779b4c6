// The stand-in for the utility plug-in's companion: screen mirroring to an
// external display (Platform/ExternalScreen.h), local notifications handed
// to the application delegate when they fall due on the shell's clock,
// full-screen movies over the movie player stand-in with the player paused,
// and the do-not-back-up mark. Its entries record their calls in the hub.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <set>
#include <vector>

#include "Platform/ExternalScreen.h"
#include "Platform/MoviePlayer.h"
#include "Platform/Notifications.h"
#include "Platform/Plugins/PluginEntryKit.h"
#include "Platform/Plugins/PluginFiles.h"
#include "Platform/Plugins/PluginShell.h"
#include "Platform/TextLimits.h"
#include "PlatformDependent/iPhonePlayer/iPhoneNotifications.h"

using namespace Platform::PluginEntryKit;

namespace
{
constexpr const char* kManager = "SundrioTwoManager";
// The user closing the movie before its end (any text).
constexpr const char* kMovie = "sundrioTwo.movie";
// The user plugging a display in ("connect WIDTHxHEIGHT") or out ("disconnect").
constexpr const char* kExternalScreen = "sundrioTwo.externalScreen";

struct ScheduledNotification
{
    double fireAt;
    std::string text;
};

struct SundrioTwoState
{
    bool listening = false;
    bool mirroring = false;
    int framesPerSecond = 0;
    double mirroringSince = 0.0;
    uint32_t background = 0x000000FF;
    float scale = 1.0f;
    std::vector<ScheduledNotification> scheduled;
    std::set<std::string> skipBackup;
    std::vector<int> observers;
};

SundrioTwoState& SundrioTwo()
{
    static SundrioTwoState* state = new SundrioTwoState();
    return *state;
}

void Answer(const char* method)
{
    Platform::QueuePluginAnswer(kManager, method, "");
}

void NativeLog(const std::string& line)
{
    std::fprintf(stderr, "SundrioTwo: %s\n", line.c_str());
}

void StartMirroring()
{
    SundrioTwoState& state = SundrioTwo();
    if (!state.listening || state.mirroring || !Platform::IsExternalScreenConnected())
        return;
    state.mirroring = true;
    state.mirroringSince = Platform::GetPluginShellTime();
    Answer("screenMirroringDidStart");
}

void StopMirroring()
{
    SundrioTwoState& state = SundrioTwo();
    if (!state.mirroring)
        return;
    state.mirroring = false;
    Answer("screenMirroringDidStop");
}

// Local notifications fire on the shell's clock, in the order they fall due.
void FireDueNotifications()
{
    SundrioTwoState& state = SundrioTwo();
    const double now = Platform::GetPluginShellTime();
    std::stable_sort(state.scheduled.begin(), state.scheduled.end(),
                     [](const ScheduledNotification& a, const ScheduledNotification& b) { return a.fireAt < b.fireAt; });
    while (!state.scheduled.empty() && state.scheduled.front().fireAt <= now)
    {
        DidReceiveLocalNotification({state.scheduled.front().text});
        state.scheduled.erase(state.scheduled.begin());
    }
}

// A file:// address or a path, of the application's folders.
bool MovieFile(const std::string& url, std::string& path)
{
    constexpr std::string_view kFileScheme = "file://";
    const std::string candidate = url.rfind(kFileScheme, 0) == 0 ? url.substr(kFileScheme.size()) : url;
    std::string error;
    if (!Platform::ResolveApplicationFile(candidate, path, error))
    {
        NativeLog("cannot play " + url + ": " + error);
        return false;
    }
    return true;
}

void PlayMovie(const std::string& url)
{
    std::string path;
    // An address the stand-in cannot read plays as a movie that ends at once.
    auto player = std::make_shared<Platform::MoviePlayer>(MovieFile(url, path) ? path : std::string());
    player->Play(Platform::GetPluginShellTime());
    Platform::ShowPluginScreen({kMovie, "done",
                                [player]() -> std::optional<std::string> {
                                    const double now = Platform::GetPluginShellTime();
                                    for (Platform::MovieNotice notice = player->Poll(now);
                                         notice != Platform::MovieNotice::kNone; notice = player->Poll(now))
                                    {
                                        if (notice == Platform::MovieNotice::kPlaybackFinished)
                                            return std::string("ended");
                                    }
                                    return std::nullopt;
                                },
                                [player](const std::string&) { player->Stop(); }});
}

void ExternalScreenAction(const std::string& text)
{
    int width = 0, height = 0;
    if (text == "disconnect")
        Platform::DisconnectExternalScreen();
    else if (std::sscanf(text.c_str(), "connect %dx%d", &width, &height) == 2 && width > 0 && height > 0 &&
             width <= 8192 && height <= 8192)
        Platform::ConnectExternalScreen({width, height});
    else
        NativeLog("an external screen is \"connect WIDTHxHEIGHT\" or \"disconnect\", not \"" + text + "\"");
}

void StartHearingTheSystem()
{
    SundrioTwoState& state = SundrioTwo();
    if (!state.observers.empty())
        return;
    state.observers = {
        Platform::AddNotificationObserver("UIScreenDidConnectNotification",
                                          [](const std::string&, const std::string&) { StartMirroring(); }),
        Platform::AddNotificationObserver("UIScreenDidDisconnectNotification",
                                          [](const std::string&, const std::string&) { StopMirroring(); }),
    };
}

void StopHearingTheSystem()
{
    for (int token : SundrioTwo().observers)
        Platform::RemoveNotificationObserver(token);
    SundrioTwo().observers.clear();
}

void ResetState()
{
    std::vector<int> observers = std::move(SundrioTwo().observers);
    SundrioTwo() = SundrioTwoState();
    SundrioTwo().observers = std::move(observers);
}
} // namespace

ORVEX_PLUGIN_ENTRY void _sundrioTwoStartListeningForExternalScreens(int32_t framesPerSecond)
{
    Record(__func__, framesPerSecond);
    SundrioTwoState& state = SundrioTwo();
    state.listening = true;
    state.framesPerSecond = std::clamp(framesPerSecond, 1, 60);
    StartMirroring();
}

ORVEX_PLUGIN_ENTRY void _sundrioTwoStopScreenMirroring()
{
    Record(__func__);
    SundrioTwo().listening = false;
    StopMirroring();
}

ORVEX_PLUGIN_ENTRY void _sundrioTwoSetExternalScreenMirroringBackgroundColor(uint32_t colour)
{
    Record(__func__, colour);
    SundrioTwo().background = colour;
}

ORVEX_PLUGIN_ENTRY void _sundrioTwoSetExternalScreenMirroringScale(float scale)
{
    Record(__func__, scale);
    if (std::isfinite(scale) && scale > 0.0f)
        SundrioTwo().scale = scale;
}

ORVEX_PLUGIN_ENTRY void _sundrioTwoScheduleLocalNotification(int32_t secondsFromNow, const char* text,
                                                             const char* action, int32_t badgeCount,
                                                             const char* sound, const char* launchImage)
{
    Record(__func__, secondsFromNow, text, action, badgeCount, sound, launchImage);
    SundrioTwoState& state = SundrioTwo();
    if (state.scheduled.size() >= Platform::kMaximumQueuedEvents)
    {
        NativeLog("too many local notifications are scheduled");
        return;
    }
    state.scheduled.push_back({Platform::GetPluginShellTime() + std::max(secondsFromNow, 0), text ? text : ""});
}

ORVEX_PLUGIN_ENTRY void _sundrioTwoCancelAllLocalNotifications()
{
    Record(__func__);
    SundrioTwo().scheduled.clear();
}

ORVEX_PLUGIN_ENTRY void _sundrioTwoPlayMovie(const char* url, int32_t showControls, int32_t supportLandscape,
                                             int32_t supportPortrait)
{
    Record(__func__, url, showControls, supportLandscape, supportPortrait);
    PlayMovie(url ? url : "");
}

ORVEX_PLUGIN_ENTRY int32_t _sundrioTwoAddSkipBackupAttribute(const char* filePath)
{
    Record(__func__, filePath);
    std::string path, error;
    if (!Platform::ResolveApplicationFile(filePath ? filePath : "", path, error) ||
        !std::filesystem::exists(path))
    {
        NativeLog(std::string("file does not exist at path: ") + (filePath ? filePath : ""));
        return BoolResult(__func__, 0);
    }
    SundrioTwo().skipBackup.insert(path);
    return BoolResult(__func__, 1);
}

namespace
{
const Platform::PluginEntry kSundrioTwoEntries[] = {
    ORVEX_PLUGIN_ROW(_sundrioTwoStartListeningForExternalScreens),
    ORVEX_PLUGIN_ROW(_sundrioTwoStopScreenMirroring),
    ORVEX_PLUGIN_ROW(_sundrioTwoSetExternalScreenMirroringBackgroundColor),
    ORVEX_PLUGIN_ROW(_sundrioTwoSetExternalScreenMirroringScale),
    ORVEX_PLUGIN_ROW(_sundrioTwoScheduleLocalNotification),
    ORVEX_PLUGIN_ROW(_sundrioTwoCancelAllLocalNotifications),
    ORVEX_PLUGIN_ROW(_sundrioTwoPlayMovie),
    ORVEX_PLUGIN_ROW(_sundrioTwoAddSkipBackupAttribute),
};
static_assert(std::size(kSundrioTwoEntries) == 8);

const bool s_SundrioTwoFake = Platform::AddPluginAction(kMovie, nullptr) &&
                              Platform::AddPluginAction(kExternalScreen, &ExternalScreenAction) &&
                              Platform::AddPluginFake({&StartHearingTheSystem, &FireDueNotifications,
                                                       &StopHearingTheSystem, &ResetState});
} // namespace

const Platform::PluginEntry* Platform::GetSundrioTwoPluginEntries(size_t& count)
{
    count = std::size(kSundrioTwoEntries);
    return kSundrioTwoEntries;
}

std::string Platform::DescribeSundrioTwoFake()
{
    const SundrioTwoState& state = SundrioTwo();
    char background[16];
    std::snprintf(background, sizeof(background), "%08X", state.background);
    // Frames mirrored so far, at the rate asked for.
    const long frames =
        state.mirroring ? std::lround(std::floor((GetPluginShellTime() - state.mirroringSince) * state.framesPerSecond))
                        : 0;
    char scale[32];
    std::snprintf(scale, sizeof(scale), "%g", state.scale);
    std::string text = std::string("mirroring=") + (state.mirroring ? "on" : "off") +
                       "\nmirroredFrames=" + std::to_string(frames) + "\nbackground=" + background +
                       "\nscale=" + scale + "\nscheduled=" + std::to_string(state.scheduled.size()) + "\n";
    for (const std::string& path : state.skipBackup)
        text += "skipBackup=" + path + "\n";
    return text;
}
