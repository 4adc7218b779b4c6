// The stand-in for the analytics client with its ad spaces: it keeps the
// sessions and events it is told of, the user's data, cookies and keywords,
// and serves ads for the spaces the configuration lists ("flurryAdSpaces"),
// a full-screen one (size 3) over the game with the player paused. Its
// entries record their calls in the hub.

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "Platform/DeviceConfiguration.h"
#include "Platform/JsonPayload.h"
#include "Platform/Plugins/PluginEntryKit.h"
#include "Platform/Plugins/PluginShell.h"
#include "Platform/TextLimits.h"

using namespace Platform::PluginEntryKit;

namespace
{
constexpr std::string_view kManager = "FlurryManager";
// The user on a full-screen ad: "dismiss" (its default), "reward" or "leave".
constexpr const char* kFullScreenAd = "flurry.ad";
constexpr int kFullScreenSize = 3;
// Once this many events are held, LogEvent turns new ones away with a log line, so the list stays
// bounded and the earliest events are the ones kept.
constexpr size_t kMaximumEvents = 1024;

// One event as the script reported it. Only a timed event can move on to ended; for an untimed one
// that flag stays false.
struct LoggedEvent
{
    std::string name;
    std::string parameters; // JSON object text
    bool timed = false;
    bool ended = false;
};

// Everything the entries remember between calls. The initialisers double as the state after a
// reset, because ResetState assigns a freshly built object, so a new field needs its starting
// value here.
struct FlurryState
{
    std::vector<std::string> sessions; // kept, never logged: the keys are the application's
    std::vector<LoggedEvent> events;
    int age = 0;
    std::string gender, userId;
    bool reportOnClose = true, reportOnPause = false;
    bool adsInitialized = false, testAds = false;
    // Created as an object so that, before a script sets any, it is written as an object and
    // RewardJson has one to add its member to. The same goes for the keywords.
    Platform::JsonValue cookies{Platform::JsonValue::kObject};
    Platform::JsonValue keywords{Platform::JsonValue::kObject};
    // Spaces with an ad waiting: Fetch adds one and Display takes it out. Being a set, two fetches
    // of one space still allow a single display.
    std::set<std::string> fetched;
    // Spaces whose ad was displayed in a size other than full screen; they stay until the script
    // removes them or the state is reset.
    std::set<std::string> banners;
};

// Built on first use and never destroyed, so it can be reached during static initialisation and at
// exit whatever the order.
FlurryState& Flurry()
{
    static FlurryState* state = new FlurryState();
    return *state;
}

void Answer(std::string_view method, std::string_view text)
{
    Platform::QueuePluginAnswer(kManager, method, text);
}

void NativeLog(const std::string& line)
{
    std::fprintf(stderr, "Flurry: %s\n", line.c_str());
}

// A JSON object text from a script; false, logged, for anything else.
bool ObjectFromJson(const char* json, const char* what, Platform::JsonValue& object)
{
    std::string error;
    // Text can parse and still be an array or a number, so the kind is tested as well; the message
    // then ends without a reason if the parser left none. A null pointer is read as empty text.
    if (!Platform::ParseJsonDocument(json ? json : "", Platform::kMaximumTextBytes, 2, object, error) ||
        object.kind != Platform::JsonValue::kObject)
    {
        NativeLog(std::string(what) + " must be a JSON object" + (error.empty() ? "" : ": " + error));
        return false;
    }
    return true;
}

// Null or empty parameters skip the parser and are stored as an empty object. Text that is not an
// object drops the whole event instead of logging it without parameters.
void LogEvent(const char* name, const char* parametersJson, bool timed)
{
    Platform::JsonValue parameters{Platform::JsonValue::kObject};
    if (parametersJson && *parametersJson && !ObjectFromJson(parametersJson, "an event's parameters", parameters))
        return;
    FlurryState& state = Flurry();
    if (state.events.size() >= kMaximumEvents)
    {
        NativeLog("the event log is full");
        return;
    }
    // The parameters are written again from the parsed value, so the stored text is the writer's
    // form, not the script's own spelling.
    state.events.push_back({name ? name : "", Platform::WriteJsonPayload(parameters), timed, false});
}

bool IsConfiguredSpace(std::string_view space)
{
    const std::vector<std::string>& spaces = Platform::GetDeviceConfiguration().flurryAdSpaces;
    return std::find(spaces.begin(), spaces.end(), space) != spaces.end();
}

// An ad comes for a configured space once ads are initialised. The space
// is read where the script's text lies: a fetch that fails, the common
// answer, copies it only into the answer.
bool Fetch(std::string_view space)
{
    FlurryState& state = Flurry();
    if (!state.adsInitialized || !IsConfiguredSpace(space))
    {
        Answer("spaceDidFailToReceiveAd", space);
        return false;
    }
    // Only a successful fetch makes a string for the set. Fetching a space that is already waiting
    // leaves the set as it was but is still answered as received.
    state.fetched.emplace(space);
    Answer("spaceDidReceiveAd", space);
    return true;
}

// The reward carries the user cookies and the rewarding space.
std::string RewardJson(const std::string& space)
{
    // Works on a copy, so the added member does not stay in the held cookies. With cookies
    // {"user":"a"} and the space "menu" the answer is {"user":"a","adSpace":"menu"}.
    Platform::JsonValue reward = Flurry().cookies;
    reward.members.emplace_back("adSpace", Platform::JsonValue{Platform::JsonValue::kString, false, 0.0, space});
    return Platform::WriteJsonPayload(reward);
}

// Needs an earlier Fetch of the same space, otherwise the answer is spaceDidFailToRender. The size
// is looked at only here, not when the ad is fetched.
void Display(const std::string& space, int adSize)
{
    FlurryState& state = Flurry();
    if (!state.fetched.count(space))
    {
        Answer("spaceDidFailToRender", space);
        return;
    }
    // The ad is used up before it is shown: a second display without a new fetch fails, and
    // _flurryIsAdAvailableForSpace finds nothing for the space.
    state.fetched.erase(space);
    // Every size but the full-screen one becomes a banner, which is noted without an answer to the
    // script.
    if (adSize != kFullScreenSize)
    {
        state.banners.insert(space);
        return;
    }
    // The space is captured by value because the choice may arrive after Display has returned and
    // its argument is gone.
    Platform::ShowPluginScreen({kFullScreenAd, "dismiss", nullptr, [space](const std::string& choice) {
                                    if (choice == "reward")
                                        Answer("spaceDidReward", RewardJson(space));
                                    else if (choice == "leave")
                                        Answer("spaceWillLeaveApplication", space);
                                    // Sent for every choice, after the more specific answer:
                                    // "reward" gives spaceDidReward and then spaceDidDismiss,
                                    // while "dismiss" gives only the latter.
                                    Answer("spaceDidDismiss", space);
                                }});
}

void ResetState()
{
    Flurry() = FlurryState();
}
} // namespace

ORVEX_PLUGIN_ENTRY void _flurryStartSession(const char* apiKey)
{
    Record(__func__, apiKey);
    // A null key is kept as an empty string, so each call counts as one session in the
    // description.
    Flurry().sessions.push_back(apiKey ? apiKey : "");
}

ORVEX_PLUGIN_ENTRY void _flurryLogEvent(const char* eventName, int32_t isTimed)
{
    Record(__func__, eventName, isTimed);
    LogEvent(eventName, nullptr, isTimed != 0);
}

ORVEX_PLUGIN_ENTRY void _flurryLogEventWithParameters(const char* eventName, const char* parametersJson,
                                                      int32_t isTimed)
{
    Record(__func__, eventName, parametersJson, isTimed);
    LogEvent(eventName, parametersJson, isTimed != 0);
}

// Ends the oldest open timed event of that name: with two open events "level", the first call
// closes the one logged first and the second call the other. Parameters that do not parse return
// before the search, so the event stays open.
ORVEX_PLUGIN_ENTRY void _flurryEndTimedEvent(const char* eventName, const char* parametersJson)
{
    Record(__func__, eventName, parametersJson);
    Platform::JsonValue parameters{Platform::JsonValue::kObject};
    if (parametersJson && *parametersJson && !ObjectFromJson(parametersJson, "an event's parameters", parameters))
        return;
    const std::string name = eventName ? eventName : "";
    for (LoggedEvent& event : Flurry().events)
    {
        if (event.timed && !event.ended && event.name == name)
        {
            // Parameters given at the end replace those of the start.
            event.ended = true;
            // An empty object counts as nothing given, so ending with {} keeps the parameters from
            // the start.
            if (!parameters.members.empty())
                event.parameters = Platform::WriteJsonPayload(parameters);
            return;
        }
    }
    NativeLog("no timed event \"" + name + "\" is open");
}

ORVEX_PLUGIN_ENTRY void _flurrySetAge(int32_t age)
{
    Record(__func__, age);
    Flurry().age = age;
}

ORVEX_PLUGIN_ENTRY void _flurrySetGender(const char* gender)
{
    Record(__func__, gender);
    Flurry().gender = gender ? gender : "";
}

ORVEX_PLUGIN_ENTRY void _flurrySetUserId(const char* userId)
{
    Record(__func__, userId);
    Flurry().userId = userId ? userId : "";
}

ORVEX_PLUGIN_ENTRY void _flurrySetSessionReportsOnCloseEnabled(int32_t enabled)
{
    Record(__func__, enabled);
    Flurry().reportOnClose = enabled != 0;
}

ORVEX_PLUGIN_ENTRY void _flurrySetSessionReportsOnPauseEnabled(int32_t enabled)
{
    Record(__func__, enabled);
    Flurry().reportOnPause = enabled != 0;
}

// Opens the way for Fetch, which refuses every space before this call. Only ResetState closes it
// again; a repeated call just replaces the test flag.
ORVEX_PLUGIN_ENTRY void _flurryAdsInitialize(int32_t enableTestAds)
{
    Record(__func__, enableTestAds);
    Flurry().adsInitialized = true;
    Flurry().testAds = enableTestAds != 0;
}

ORVEX_PLUGIN_ENTRY void _flurryAdsSetUserCookies(const char* cookiesJson)
{
    Record(__func__, cookiesJson);
    // Parsed into a local first, so text that is refused leaves the cookies already held
    // untouched. Accepted cookies replace the old ones as a whole and are not merged.
    Platform::JsonValue cookies;
    if (ObjectFromJson(cookiesJson, "the user cookies", cookies))
        Flurry().cookies = std::move(cookies);
}

ORVEX_PLUGIN_ENTRY void _flurryAdsClearUserCookies()
{
    Record(__func__);
    Flurry().cookies = Platform::JsonValue{Platform::JsonValue::kObject};
}

ORVEX_PLUGIN_ENTRY void _flurryAdsSetKeywords(const char* keywordsJson)
{
    Record(__func__, keywordsJson);
    Platform::JsonValue keywords;
    if (ObjectFromJson(keywordsJson, "the keywords", keywords))
        Flurry().keywords = std::move(keywords);
}

ORVEX_PLUGIN_ENTRY void _flurryAdsClearKeywords()
{
    Record(__func__);
    // Names the object kind explicitly, so cleared keywords are still written as an object.
    Flurry().keywords = Platform::JsonValue{Platform::JsonValue::kObject};
}

ORVEX_PLUGIN_ENTRY void _flurryFetchAdForSpace(const char* space, int32_t adSize)
{
    Record(__func__, space, adSize);
    Fetch(space ? space : "");
}

// The answer depends on the space alone; the size is only recorded, since a fetched ad is not tied
// to one.
ORVEX_PLUGIN_ENTRY int32_t _flurryIsAdAvailableForSpace(const char* space, int32_t adSize)
{
    Record(__func__, space, adSize);
    return BoolResult(__func__, Flurry().fetched.count(space ? space : "") ? 1 : 0);
}

ORVEX_PLUGIN_ENTRY void _flurryFetchAndDisplayAdForSpace(const char* space, int32_t adSize)
{
    Record(__func__, space, adSize);
    // After a failed fetch Display is not called, so the script hears spaceDidFailToReceiveAd and
    // no second failure for rendering.
    if (Fetch(space ? space : ""))
        Display(space ? space : "", adSize);
}

ORVEX_PLUGIN_ENTRY void _flurryDisplayAdForSpace(const char* space, int32_t adSize)
{
    Record(__func__, space, adSize);
    Display(space ? space : "", adSize);
}

// Takes away a displayed banner only. An ad fetched but not yet displayed remains available, and a
// space without a banner is no error.
ORVEX_PLUGIN_ENTRY void _flurryRemoveAdFromSpace(const char* space)
{
    Record(__func__, space);
    Flurry().banners.erase(space ? space : "");
}

namespace
{
const Platform::PluginEntry kFlurryEntries[] = {
    ORVEX_PLUGIN_ROW(_flurryStartSession),
    ORVEX_PLUGIN_ROW(_flurryLogEvent),
    ORVEX_PLUGIN_ROW(_flurryLogEventWithParameters),
    ORVEX_PLUGIN_ROW(_flurryEndTimedEvent),
    ORVEX_PLUGIN_ROW(_flurrySetAge),
    ORVEX_PLUGIN_ROW(_flurrySetGender),
    ORVEX_PLUGIN_ROW(_flurrySetUserId),
    ORVEX_PLUGIN_ROW(_flurrySetSessionReportsOnCloseEnabled),
    ORVEX_PLUGIN_ROW(_flurrySetSessionReportsOnPauseEnabled),
    ORVEX_PLUGIN_ROW(_flurryAdsInitialize),
    ORVEX_PLUGIN_ROW(_flurryAdsSetUserCookies),
    ORVEX_PLUGIN_ROW(_flurryAdsClearUserCookies),
    ORVEX_PLUGIN_ROW(_flurryAdsSetKeywords),
    ORVEX_PLUGIN_ROW(_flurryAdsClearKeywords),
    ORVEX_PLUGIN_ROW(_flurryFetchAdForSpace),
    ORVEX_PLUGIN_ROW(_flurryIsAdAvailableForSpace),
    ORVEX_PLUGIN_ROW(_flurryFetchAndDisplayAdForSpace),
    ORVEX_PLUGIN_ROW(_flurryDisplayAdForSpace),
    ORVEX_PLUGIN_ROW(_flurryRemoveAdFromSpace),
};
// Stops the build when a row is added or lost without this count being changed too.
static_assert(std::size(kFlurryEntries) == 19);

// The constant exists for its initialiser, which registers the full-screen ad's action and the
// reset during static initialisation. The second registration runs only if the first returns true.
const bool s_FlurryFake = Platform::AddPluginAction(kFullScreenAd, nullptr) &&
                          Platform::AddPluginFake({nullptr, nullptr, nullptr, &ResetState});
} // namespace

// The table is static, so the pointer handed out holds for the whole run.
const Platform::PluginEntry* Platform::GetFlurryPluginEntries(size_t& count)
{
    count = std::size(kFlurryEntries);
    return kFlurryEntries;
}

// Gives the state as lines of text, with sessions as a count only. An event reads like
// "event=start {} timed ended", in logging order; banners come sorted because they are held in a
// set.
std::string Platform::DescribeFlurryFake()
{
    const FlurryState& state = Flurry();
    std::string text = "sessions=" + std::to_string(state.sessions.size()) + "\nage=" + std::to_string(state.age) +
                       "\ngender=" + state.gender + "\nuser=" + state.userId +
                       "\nreports=" + (state.reportOnClose ? "close" : "") + (state.reportOnPause ? " pause" : "") +
                       "\ncookies=" + WriteJsonPayload(state.cookies) + "\nkeywords=" + WriteJsonPayload(state.keywords) +
                       "\n";
    for (const LoggedEvent& event : state.events)
        text += "event=" + event.name + " " + event.parameters + (event.timed ? " timed" : "") +
                (event.ended ? " ended" : "") + "\n";
    for (const std::string& space : state.banners)
        text += "banner=" + space + "\n";
    return text;
}
