// The stand-in for the video-ad client: started with an application id
// (and the user's data it knows), an ad available when the configuration
// says so (the "plugins" result of _vungleIsAdAvailable) once started, and
// ads played full screen as the plug-ins' screen "vungle.ad" over the
// game: the player is paused before vungleViewWillAppear, the ad plays its
// 15 seconds on the shell's clock (or until the user closes it, the
// screen's action "close"), and the player resumes before the play record
// and vungleViewDidDisappear. The SDK's status updates come from the
// action "vungle.status": "okay 3 1" (status, cached, unviewed), or "fail"
// for a record the JSON writer could not write. Its entries record their
// calls in the hub.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>
#include <sstream>

#include "Platform/JsonPayload.h"
#include "Platform/Plugins/PluginEntryKit.h"
#include "Platform/Plugins/PluginShell.h"
#include "Platform/TextLimits.h"

using namespace Platform::PluginEntryKit;

namespace
{
constexpr const char* kManager = "VungleManager";
constexpr const char* kAdScreen = "vungle.ad";
constexpr const char* kStatusAction = "vungle.status";
// A JSON array holding one text, where a successful update sends an object, so the receiver can
// tell the two apart by their shape.
constexpr const char* kSerializationFailure = "[\"json serialization failed\"]";
constexpr double kAdLengthSeconds = 15.0;

// The SDK's user-data record: only what the start call set.
struct UserData
{
    // An unset member stays distinct from a zero: DescribeVungleFake prints "unset" for the one
    // and "0" for the other.
    std::optional<int> age, gender, adOrientation;
    std::optional<bool> locationEnabled;
};

// One ad from the request to its end. PlayAd creates it, Step marks it as appeared, and Finish
// takes it away; startTime means something only once appeared is true.
struct Play
{
    bool incentivised = false;
    std::string userTag;
    bool closeButton = false;
    bool appeared = false;
    double startTime = 0.0;
};

// A filled play is the one sign that an ad is under way, and there is room for a single ad at a
// time.
struct VungleState
{
    bool started = false;
    std::string appId;
    UserData userData;
    bool logging = false;
    int cacheSize = 0;
    bool autoRotate = false;
    std::optional<Play> play;
};

// Created at first use and never destroyed, so it can be reached at any point of start-up or exit,
// whatever the order of static objects.
VungleState& Vungle()
{
    static VungleState* state = new VungleState();
    return *state;
}

void Answer(const char* method, std::string text = std::string())
{
    Platform::QueuePluginAnswer(kManager, method, text);
}

void NativeLog(const std::string& line)
{
    std::fprintf(stderr, "Vungle: %s\n", line.c_str());
}

// A fraction is cut off, so 30.9 gives 30, and a missing member, another kind of value or a number
// such as 1e12 gives none. The range is tested before the cast because converting a double that
// does not fit an int is undefined.
std::optional<int> WholeNumber(const Platform::JsonValue* value)
{
    if (!value || value->kind != Platform::JsonValue::kNumber || !std::isfinite(value->number) ||
        std::fabs(value->number) > 2147483647.0)
        return std::nullopt;
    return static_cast<int>(value->number);
}

// The members named like the record's properties; a text that is no JSON
// object gives none.
bool ReadUserData(const std::string& json, UserData& data)
{
    Platform::JsonValue value;
    std::string error;
    if (!Platform::ParseJsonDocument(json, Platform::kMaximumTextBytes, 8, value, error) ||
        value.kind != Platform::JsonValue::kObject)
        return false;
    // A member that is missing or of the wrong kind is left unset and does not fail the record;
    // only a text that is no JSON object does.
    data.age = WholeNumber(value.Find("age"));
    data.gender = WholeNumber(value.Find("gender"));
    data.adOrientation = WholeNumber(value.Find("adOrientation"));
    const Platform::JsonValue* location = value.Find("locationEnabled");
    // A number does not count as a flag here: 1 leaves the member unset, and only a JSON true or
    // false fills it.
    if (location && location->kind == Platform::JsonValue::kBool)
        data.locationEnabled = location->boolean;
    return true;
}

// Both start entries end here after they have set the user data. The log line appears only when
// logging was enabled before the start.
void Start(const char* appId)
{
    VungleState& state = Vungle();
    state.started = true;
    state.appId = Argument(appId);
    if (state.logging)
        NativeLog("started");
}

bool AdAvailable()
{
    // The started flag is tested first, so the configured result is not consulted before a start
    // or after a stop.
    return Vungle().started && BoolResult("_vungleIsAdAvailable") != 0;
}

// Called with the screen's choice when it ends: "watched" from the ad's own clock, "close" from
// the user. Without a play, as after a Reset, it answers nothing.
void Finish(const std::string& choice)
{
    VungleState& state = Vungle();
    if (!state.play)
        return;
    // The play is copied and then cleared, so the state is already free for the next ad when the
    // answers are queued.
    const Play play = *state.play;
    state.play.reset();
    const double elapsed = Platform::GetPluginShellTime() - play.startTime;
    // Closing after 4.2 seconds counts as 4.2 and is reported as 4. The clamp keeps the figure
    // between 0 and 15, and any choice but "close" counts as the full length.
    const double viewed = choice == "close" ? std::min(kAdLengthSeconds, std::max(0.0, elapsed)) : kAdLengthSeconds;
    // The shell has resumed the player already (the screen is gone).
    Answer("vungleMoviePlayed", "{\"startTime\":" + std::to_string(std::llround(play.startTime)) +
                                    ",\"videoLength\":" + std::to_string(std::llround(kAdLengthSeconds)) +
                                    ",\"videoViewed\":" + std::to_string(std::llround(viewed)) + "}");
    Answer("vungleViewDidDisappear");
}

// Refusals go to the error output whether or not logging is enabled, and no answer is queued for
// them. The running ad is checked before availability, so a second request during an ad leaves the
// first untouched.
void PlayAd(bool incentivised, const char* userTag, bool closeButton)
{
    VungleState& state = Vungle();
    if (state.play)
    {
        NativeLog("an ad is playing already");
        return;
    }
    if (!AdAvailable())
    {
        NativeLog("no ad is ready to play");
        return;
    }
    // The play is in place before the screen is requested, because the screen's callbacks and Step
    // look it up in the shared state.
    state.play = Play{incentivised, Argument(userTag), closeButton, false, 0.0};
    Platform::ShowPluginScreen({kAdScreen, "", [] {
                                    // The state is read anew at each call and not captured, so a
                                    // Reset while the screen is up simply leaves nothing to end.
                                    const std::optional<Play>& play = Vungle().play;
                                    // The appeared test guards startTime, which is still 0 before
                                    // the screen shows. An ad that appeared at 100.0 on the
                                    // shell's clock ends as "watched" at 115.0.
                                    const bool over = play && play->appeared &&
                                                      Platform::GetPluginShellTime() - play->startTime >=
                                                          kAdLengthSeconds;
                                    return over ? std::optional<std::string>("watched") : std::nullopt;
                                },
                                &Finish});
}

// The screen pauses the player as it appears; the SDK's delegate hears of
// it after that, at the same turn.
void Step()
{
    std::optional<Play>& play = Vungle().play;
    if (!play || play->appeared || !Platform::IsPluginScreenShown(kAdScreen))
        return;
    // Set once, so later steps return early: the appearance is answered a single time and the
    // start time is not moved.
    play->appeared = true;
    play->startTime = Platform::GetPluginShellTime();
    Answer("vungleViewWillAppear");
}

// "okay 3 1", "network error 0 0", ...; "fail" when the record cannot be written.
void StatusUpdate(const std::string& text)
{
    if (text == "fail")
    {
        NativeLog("jsonData was null, error: the status record could not be written");
        Answer("vungleStatusUpdate", kSerializationFailure);
        return;
    }
    // The text is split from the right because a status may itself hold a space. In "network error
    // 0 0" the last space is at 15 and the one before it at 13, so the first 13 characters are the
    // status.
    const size_t last = text.rfind(' ');
    // A space at position 0 has nothing before it; without that test, last - 1 would wrap to the
    // largest size and the search would find the same space again.
    const size_t middle = last == std::string::npos || last == 0 ? std::string::npos : text.rfind(' ', last - 1);
    if (middle == std::string::npos)
    {
        NativeLog("a status update is \"status cached unviewed\" or \"fail\"");
        return;
    }
    const std::string status = text.substr(0, middle);
    std::istringstream numbers(text.substr(middle + 1));
    int cached = 0, unviewed = 0;
    std::string extra;
    const bool known = status == "okay" || status == "network error" || status == "disk error" || status == "unknown";
    // Reading a further word catches trailing text: "okay 3 1x" leaves "x" after the 1 and is
    // refused. Negative counts are refused too.
    if (!known || !(numbers >> cached >> unviewed) || (numbers >> extra) || cached < 0 || unviewed < 0)
    {
        NativeLog("a status update is \"status cached unviewed\" or \"fail\"");
        return;
    }
    // The status is one of four fixed words by now, so it needs no JSON escaping. "okay 3 1" gives
    // a status of "okay", 3 cached and 1 unviewed.
    Answer("vungleStatusUpdate", "{\"status\":\"" + status + "\",\"videoAdsCached\":" + std::to_string(cached) +
                                     ",\"videoAdsUnviewed\":" + std::to_string(unviewed) + "}");
}

// Assigns over the object and does not replace it, so references got from Vungle() stay valid. A
// play under way is dropped without an answer.
void Reset()
{
    Vungle() = VungleState();
}

// The variable exists for its initialiser, which registers the actions and the fake during static
// initialisation. The chain stops at the first registration that returns false.
const bool s_VungleFake = Platform::AddPluginAction(kAdScreen, nullptr) &&
                          Platform::AddPluginAction(kStatusAction, &StatusUpdate) &&
                          Platform::AddPluginFake({nullptr, &Step, nullptr, &Reset});
} // namespace

// Data from an earlier start is cleared first, so it does not carry over into a start that gives
// none.
ORVEX_PLUGIN_ENTRY void _vungleStartWithAppId(const char* appId)
{
    Record(__func__, appId);
    Vungle().userData = UserData();
    Start(appId);
}

// A text that cannot be read as user data does not prevent the start; the client then starts with
// every member unset.
ORVEX_PLUGIN_ENTRY void _vungleStartWithAppIdAndUserData(const char* appId, const char* userDataJson)
{
    Record(__func__, appId, userDataJson);
    UserData data;
    if (!ReadUserData(Argument(userDataJson), data))
    {
        NativeLog("jsonData was null when converted from the passed in string");
        data = UserData();
    }
    Vungle().userData = data;
    Start(appId);
}

ORVEX_PLUGIN_ENTRY void _vungleEnableLogging()
{
    Record(__func__);
    Vungle().logging = true;
}

ORVEX_PLUGIN_ENTRY void _vungleSetCacheSize(int32_t size)
{
    Record(__func__, size);
    Vungle().cacheSize = size;
}

ORVEX_PLUGIN_ENTRY int32_t _vungleIsAdAvailable()
{
    Record(__func__);
    return AdAvailable() ? 1 : 0;
}

// Only the started flag falls. The application id and user data stay, and an ad already under way
// runs to its own end.
ORVEX_PLUGIN_ENTRY void _vungleStop()
{
    Record(__func__);
    Vungle().started = false;
}

// A modal ad carries no user tag and is not incentivised, which is how the description below tells
// the two kinds apart.
ORVEX_PLUGIN_ENTRY void _vunglePlayModalAd(int32_t showCloseButton)
{
    Record(__func__, showCloseButton);
    PlayAd(false, nullptr, showCloseButton != 0);
}

ORVEX_PLUGIN_ENTRY void _vunglePlayInsentivisedAd(const char* userTag, int32_t showCloseButton)
{
    Record(__func__, userTag, showCloseButton);
    PlayAd(true, userTag, showCloseButton != 0);
}

ORVEX_PLUGIN_ENTRY void _vungleAllowAutoRotate(int32_t allow)
{
    Record(__func__, allow);
    Vungle().autoRotate = allow != 0;
}

namespace
{
const Platform::PluginEntry kVungleEntries[] = {
    ORVEX_PLUGIN_ROW(_vungleStartWithAppId),
    ORVEX_PLUGIN_ROW(_vungleStartWithAppIdAndUserData),
    ORVEX_PLUGIN_ROW(_vungleEnableLogging),
    ORVEX_PLUGIN_ROW(_vungleSetCacheSize),
    ORVEX_PLUGIN_ROW(_vungleIsAdAvailable),
    ORVEX_PLUGIN_ROW(_vungleStop),
    ORVEX_PLUGIN_ROW(_vunglePlayModalAd),
    ORVEX_PLUGIN_ROW(_vunglePlayInsentivisedAd),
    ORVEX_PLUGIN_ROW(_vungleAllowAutoRotate),
};
// Keeps the row count in step with the entries: a row added or lost without changing the number
// fails the build.
static_assert(std::size(kVungleEntries) == 9);

std::string Optional(const std::optional<int>& value)
{
    return value ? std::to_string(*value) : "unset";
}
} // namespace

const Platform::PluginEntry* Platform::GetVunglePluginEntries(size_t& count)
{
    count = std::size(kVungleEntries);
    return kVungleEntries;
}

// Gives one name=value pair per line, with flags as 1 or 0. It only reads the state, so calling it
// does not disturb a running ad.
std::string Platform::DescribeVungleFake()
{
    const VungleState& state = Vungle();
    const UserData& data = state.userData;
    std::string text = "started=" + std::to_string(state.started) + "\nappId=" + state.appId +
                       "\nage=" + Optional(data.age) + "\ngender=" + Optional(data.gender) +
                       "\nadOrientation=" + Optional(data.adOrientation) + "\nlocationEnabled=" +
                       (data.locationEnabled ? std::to_string(*data.locationEnabled) : "unset") +
                       "\ncacheSize=" + std::to_string(state.cacheSize) + "\nlogging=" + std::to_string(state.logging) +
                       "\nautoRotate=" + std::to_string(state.autoRotate) + "\n";
    // The line is present only while a play exists, for example "playing=incentivised user7 with
    // close button", or "playing=modal" without the button.
    if (state.play)
        text += "playing=" + std::string(state.play->incentivised ? "incentivised " + state.play->userTag : "modal") +
                (state.play->closeButton ? " with close button" : "") + "\n";
    return text;
}
