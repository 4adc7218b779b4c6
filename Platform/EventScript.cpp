/*
 * Turns a text with one flat JSON object per line into ScriptedEvent values in frame order,
 * refusing the whole text at the first bad line. ParseEventScript splits the lines and hands each
 * parsed object to ReadEvent, which checks its keys against the kKinds table, fills in the frame
 * and time, and then reads the rest itself or through the reader for that kind. Those readers rely
 * on the table check having run, and give a reason without a line number, which ParseEventScript
 * adds. CheckEventScriptAgainstConfiguration is a later pass over the finished events that needs
 * the device configuration.
 */
#include "Platform/EventScript.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>

#include "Platform/DeviceConfiguration.h"
#include "Platform/FlatJson.h"
#include "Platform/JsonPayload.h"
#include "Platform/SocialService.h"
#include "Platform/TextLimits.h"

namespace Platform
{
namespace
{
// The position in this list is what a touch event stores as its phase, so reordering the names
// changes the events produced.
constexpr const char* kPhaseNames[] = {"began", "moved", "stationary", "ended", "cancelled"};
constexpr const char* kApplicationEvents[] = {"resign", "active", "background", "foreground", "memory", "terminate"};
constexpr const char* kKeyboardEvents[] = {"type", "set", "return", "done", "dismiss", "frame"};
// ReadNotificationEvent compares positions in this list with numbers and indexes kKeyOf by them,
// so both must change together.
constexpr const char* kNotificationEvents[] = {"local", "remote", "token", "failure"};
constexpr const char* kAdEvents[] = {"load", "fail", "action", "finish", "unload"};
// Bounds both "frame" and "time". As a frame number it also fits a 32-bit long, which
// WholeNumber's cast depends on.
constexpr double kMaximumFrame = 1e9;
// A limit on magnitude, either sign, shared by screen points, accelerometer axes and the mouse
// wheel.
constexpr double kMaximumCoordinate = 1e6;

struct KindRow
{
    const char* name;
    ScriptedEvent::Kind kind;
    // The keys a line of this kind may hold besides "frame" and "kind",
    // and those it must.
    std::vector<std::string_view> allowed;
    std::vector<std::string_view> required;
};

// Touch has to stay first, because ReadEvent takes the first row when a line has no "kind". A
// required key must also stand in the allowed list, or a line holding it is refused as having an
// unknown key. The plugin row requires nothing because its two forms need different keys, which
// ReadPluginEvent sorts out.
const KindRow kKinds[] = {
    {"touch", ScriptedEvent::kTouch, {"id", "phase", "x", "y", "taps", "time"}, {"id", "phase", "x", "y"}},
    {"accel", ScriptedEvent::kAccel, {"x", "y", "z", "time"}, {"x", "y", "z"}},
    {"orient", ScriptedEvent::kOrient, {"orientation"}, {"orientation"}},
    {"app", ScriptedEvent::kApplication, {"event"}, {"event"}},
    {"keyboard", ScriptedEvent::kKeyboard, {"event", "text", "y"}, {"event"}},
    {"notification", ScriptedEvent::kNotification, {"event", "text", "payload", "token", "launch"}, {"event"}},
    {"movie", ScriptedEvent::kMovie, {"path", "cancel", "controls", "scaling"}, {"path"}},
    {"ad", ScriptedEvent::kAd, {"ad", "event", "code", "description", "reason", "leaves"}, {"ad", "event"}},
    {"social", ScriptedEvent::kSocial, {"event", "request", "code", "description"}, {"event"}},
    {"authorize", ScriptedEvent::kAuthorize, {"granted"}, {"granted"}},
    {"mouse", ScriptedEvent::kMouse, {"x", "y", "button", "wheel", "time"}, {"x", "y"}},
    {"plugin", ScriptedEvent::kPlugin, {"target", "method", "text", "after", "action"}, {}},
};

// Both bounds are inclusive. On failure out keeps its old value, which lets callers preset a
// default.
bool WholeNumber(const FlatJsonValue& value, double low, double high, long& out)
{
    // The range is tested before the cast below, since converting a double that doesn't fit a long
    // is undefined. The floor comparison refuses fractions: 2.5 has the floor 2 and fails, 2.0
    // passes.
    if (value.kind != FlatJsonValue::kNumber || value.number < low || value.number > high ||
        value.number != std::floor(value.number))
        return false;
    out = static_cast<long>(value.number);
    return true;
}

bool Coordinate(const FlatJsonValue& value, double& out)
{
    if (value.kind != FlatJsonValue::kNumber || std::fabs(value.number) > kMaximumCoordinate)
        return false;
    out = value.number;
    return true;
}

// N is deduced from the array, so a name added to a list is searched without further change. The
// match is exact and case-sensitive; a value that isn't a string gives -1 like an unknown name.
template <size_t N>
int IndexOfName(const char* const (&names)[N], const FlatJsonValue& value)
{
    if (value.kind != FlatJsonValue::kString)
        return -1;
    for (size_t i = 0; i < N; ++i)
    {
        if (value.text == names[i])
            return static_cast<int>(i);
    }
    return -1;
}

// An empty string passes. The key is used just to word the message, so one check serves "text",
// "description" and "reason".
bool CheckedText(const FlatJsonValue& text, std::string& out, std::string& error, const char* key = "text")
{
    // Assignment binds tighter than the comma, so this stores the message and then returns false.
    // The readers below report errors in the same way.
    if (text.kind != FlatJsonValue::kString || !IsValidUTF8(text.text))
        return error = "\"" + std::string(key) + "\" must be a string of valid UTF-8", false;
    // The limit counts bytes, not characters, so text outside ASCII reaches it with fewer
    // characters.
    if (text.text.size() > kMaximumTextBytes)
        return error = "\"" + std::string(key) + "\" is longer than " + std::to_string(kMaximumTextBytes) + " bytes",
               false;
    out = text.text;
    return true;
}

// Takes two digits per byte in either case, without separators: "0aFF" gives the two bytes 10 and
// 255.
bool HexBytes(const std::string& hex, std::string& out)
{
    // An odd count would leave half a byte. The limit applies to the decoded size, hence the
    // division by two.
    if (hex.empty() || hex.size() % 2 != 0 || hex.size() / 2 > kMaximumPayloadBytes)
        return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2)
    {
        int byte = 0;
        for (size_t k = i; k < i + 2; ++k)
        {
            const char c = hex[k];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                            : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            // By now out may hold the bytes decoded so far. That does no harm here because a
            // failed event is dropped whole.
            if (digit < 0)
                return false;
            // The first digit is the high one: "4f" gives 4, then 4 * 16 + 15 = 79.
            byte = byte * 16 + digit;
        }
        // A zero byte is kept like any other, so readers of the result must go by its size and not
        // stop at a terminator.
        out.push_back(static_cast<char>(byte));
    }
    return true;
}

// Whichever key the event carries ends up in event.text: plain text, the payload's JSON, or the
// token's decoded bytes. The frame must already be set, as the launch rule tests it.
bool ReadNotificationEvent(const FlatJsonObject& object, ScriptedEvent& event, std::string& error)
{
    const int action = IndexOfName(kNotificationEvents, *object.Find("event"));
    if (action < 0)
        return error = "\"event\" must be local, remote, token or failure", false;
    event.applicationEvent = kNotificationEvents[action];
    if (const FlatJsonValue* launch = object.Find("launch"))
    {
        if (launch->kind != FlatJsonValue::kBool)
            return error = "\"launch\" must be true or false", false;
        // Positions 0 and 1 are "local" and "remote". An explicit false is accepted for any
        // notification on any frame.
        if (launch->boolean && (action > 1 || event.frame != 0))
            return error = "only a \"local\" or \"remote\" notification of frame 0 can be a launch option", false;
        event.launch = launch->boolean;
    }
    // The one key each event may carry.
    const char* const kKeyOf[] = {"text", "payload", "token", "text"};
    // Refuses a key belonging to another event, such as "payload" on a "token" line, where
    // kKeyOf[2] is "token". The string_view makes the comparison go by content rather than by
    // pointer.
    for (const char* key : {"text", "payload", "token"})
    {
        if (object.Find(key) && std::string_view(key) != kKeyOf[action])
            return error = "a notification \"" + event.applicationEvent + "\" takes no \"" + key + "\"", false;
    }
    // After the loop above, only "local" and "failure" can still have a "text". It is optional for
    // both: without it they fall through to the final return with empty text.
    if (const FlatJsonValue* text = object.Find("text"))
        return CheckedText(*text, event.text, error);
    if (action == 1)
    {
        const FlatJsonValue* payload = object.Find("payload");
        if (!payload || payload->kind != FlatJsonValue::kString)
            return error = "a notification \"remote\" needs a \"payload\" string", false;
        JsonValue parsed;
        std::string reason;
        // The payload is parsed just to check it. A valid JSON text that isn't a dictionary, such
        // as an array, leaves the reason empty, and the message then says so itself.
        if (!ParseJsonPayload(payload->text, parsed, reason) || parsed.kind != JsonValue::kObject)
            return error = "\"payload\" must be a JSON dictionary: " + (reason.empty() ? "not a dictionary" : reason),
                   false;
        // The original string is stored, not the parsed value, so whoever takes the event has to
        // parse it again.
        event.text = payload->text;
    }
    if (action == 2)
    {
        const FlatJsonValue* token = object.Find("token");
        if (!token || token->kind != FlatJsonValue::kString || !HexBytes(token->text, event.text))
            return error = "a notification \"token\" needs \"token\" as hex bytes", false;
    }
    return true;
}

// Only the path is required. An absent option leaves the event's own default in place.
bool ReadMovieEvent(const FlatJsonObject& object, ScriptedEvent& event, std::string& error)
{
    const FlatJsonValue& path = *object.Find("path");
    if (path.kind != FlatJsonValue::kString || !IsPlainRelativePath(path.text))
        return error = "\"path\" must be a relative path inside the bundle's raw data of at most " +
                       std::to_string(kMaximumRelativePathBytes) + " bytes",
               false;
    event.text = path.text;
    if (const FlatJsonValue* cancel = object.Find("cancel"))
    {
        if (cancel->kind != FlatJsonValue::kBool)
            return error = "\"cancel\" must be true or false", false;
        event.cancelOnTouch = cancel->boolean;
    }
    // Shared by the two modes below; each use reads it just after WholeNumber has succeeded, so
    // one mode can't leak into the other.
    long mode = 0;
    if (const FlatJsonValue* controls = object.Find("controls"))
    {
        if (!WholeNumber(*controls, 0, 3, mode))
            return error = "\"controls\" must be a control mode of 0 to 3", false;
        event.movieControlMode = static_cast<int>(mode);
    }
    if (const FlatJsonValue* scaling = object.Find("scaling"))
    {
        if (!WholeNumber(*scaling, 0, 3, mode))
            return error = "\"scaling\" must be a scaling mode of 0 to 3", false;
        event.movieScalingMode = static_cast<int>(mode);
    }
    return true;
}

// Checks the form of the ad's name but not whether such a banner exists, which
// CheckEventScriptAgainstConfiguration does once a configuration is at hand.
bool ReadAdEvent(const FlatJsonObject& object, ScriptedEvent& event, std::string& error)
{
    const FlatJsonValue& ad = *object.Find("ad");
    // The interstitial's name is tested separately because IsAdBannerName doesn't accept it.
    if (ad.kind != FlatJsonValue::kString || (ad.text != kInterstitialAdName && !IsAdBannerName(ad.text)))
        return error = "\"ad\" must be a banner's name or \"interstitial\"", false;
    event.ad = ad.text;
    const int action = IndexOfName(kAdEvents, *object.Find("event"));
    if (action < 0)
        return error = "\"event\" must be load, fail, action, finish or unload", false;
    event.applicationEvent = kAdEvents[action];
    const bool fail = event.applicationEvent == "fail";
    // These keys describe a failure, so a "load" line with a "code", for instance, is refused
    // instead of having the key ignored.
    for (const char* key : {"code", "description", "reason"})
    {
        if (object.Find(key) && !fail)
            return error = "only an ad \"fail\" takes \"" + std::string(key) + "\"", false;
    }
    if (object.Find("leaves") && event.applicationEvent != "action")
        return error = "only an ad \"action\" takes \"leaves\"", false;
    if (fail)
    {
        long code = 0;
        const FlatJsonValue* value = object.Find("code");
        // The bounds are those of a 32-bit int and are exact as doubles, so the narrowing cast
        // below can't change the value.
        if (!value || !WholeNumber(*value, -2147483648.0, 2147483647.0, code))
            return error = "an ad \"fail\" needs \"code\" as a 32-bit whole number", false;
        event.code = static_cast<int>(code);
        // The description goes to event.text and the reason to event.reason. Either may be
        // missing, and CheckedText has already set the error when one is bad.
        if (const FlatJsonValue* text = object.Find("description"); text && !CheckedText(*text, event.text, error, "description"))
            return false;
        if (const FlatJsonValue* text = object.Find("reason"); text && !CheckedText(*text, event.reason, error, "reason"))
            return false;
    }
    if (const FlatJsonValue* leaves = object.Find("leaves"))
    {
        if (leaves->kind != FlatJsonValue::kBool)
            return error = "\"leaves\" must be true or false", false;
        event.leavesApplication = leaves->boolean;
    }
    return true;
}

// "fail" names a request of the game service and its error; "finish"
// closes the service's screens.
bool ReadSocialEvent(const FlatJsonObject& object, ScriptedEvent& event, std::string& error)
{
    const FlatJsonValue& name = *object.Find("event");
    if (name.kind != FlatJsonValue::kString || (name.text != "fail" && name.text != "finish"))
        return error = "\"event\" must be fail or finish", false;
    event.applicationEvent = name.text;
    const FlatJsonValue* request = object.Find("request");
    const FlatJsonValue* code = object.Find("code");
    // A finish is complete with its event name alone, so this returns before the checks that a
    // failure needs.
    if (name.text == "finish")
        return request || code || object.Find("description")
                   ? (error = "a social \"finish\" takes no other key", false)
                   : true;
    if (!request || request->kind != FlatJsonValue::kString || SocialRequestByName(request->text) < 0)
        return error = "a social \"fail\" needs \"request\" naming a request of the game service", false;
    // For a social event the reason field holds the request's name, while the description goes to
    // event.text as it does for an ad.
    event.reason = request->text;
    long number = 0;
    if (!code || !WholeNumber(*code, -2147483648.0, 2147483647.0, number))
        return error = "a social \"fail\" needs \"code\" as a 32-bit whole number", false;
    event.code = static_cast<int>(number);
    const FlatJsonValue* text = object.Find("description");
    return !text || CheckedText(*text, event.text, error, "description");
}

// A name the message queue looks an object or a method up by.
bool PluginName(const FlatJsonValue& value, std::string& out)
{
    // The size is in bytes, so a name in a script with three bytes per character may have at most
    // 85 characters.
    if (value.kind != FlatJsonValue::kString || value.text.empty() || value.text.size() > 256 ||
        !IsValidUTF8(value.text))
        return false;
    out = value.text;
    return true;
}

// An answer for a target's method, or the user acting on a plug-in's
// screen or service.
bool ReadPluginEvent(const FlatJsonObject& object, ScriptedEvent& event, std::string& error)
{
    // The presence of "action" picks the form of the line. The other form's keys are then refused,
    // while "text" is optional in both.
    if (const FlatJsonValue* action = object.Find("action"))
    {
        if (object.Find("target") || object.Find("method") || object.Find("after"))
            return error = "a plugin line has an \"action\" or a \"target\" and \"method\", not both", false;
        if (!PluginName(*action, event.pluginAction))
            return error = "\"action\" must be a text of 1 to 256 bytes", false;
        const FlatJsonValue* text = object.Find("text");
        return !text || CheckedText(*text, event.text, error, "text");
    }
    // The kKinds row can't demand these keys, so they are checked here before being dereferenced
    // below.
    if (!object.Find("target") || !object.Find("method"))
        return error = "a plugin line needs an \"action\", or a \"target\" and a \"method\"", false;
    if (!PluginName(*object.Find("target"), event.pluginTarget) ||
        !PluginName(*object.Find("method"), event.pluginMethod))
        return error = "\"target\" and \"method\" must be texts of 1 to 256 bytes", false;
    // WholeNumber isn't called when "after" is missing, so the answer then comes after one frame.
    // Zero is refused.
    long after = 1;
    if (const FlatJsonValue* frames = object.Find("after"); frames && !WholeNumber(*frames, 1, 1000, after))
        return error = "\"after\" must be a whole number of frames from 1 to 1000", false;
    event.pluginAfterFrames = static_cast<int>(after);
    const FlatJsonValue* text = object.Find("text");
    return !text || CheckedText(*text, event.text, error, "text");
}

bool ReadKeyboardEvent(const FlatJsonObject& object, ScriptedEvent& event, std::string& error)
{
    const int action = IndexOfName(kKeyboardEvents, *object.Find("event"));
    if (action < 0)
        return error = "\"event\" must be type, set, return, done, dismiss or frame", false;
    event.applicationEvent = kKeyboardEvents[action];
    const FlatJsonValue* text = object.Find("text");
    const bool needsText = event.applicationEvent == "type" || event.applicationEvent == "set";
    // Comparing the two flags catches both mistakes at once: "type" without text (true against
    // false) and "done" with text (false against true).
    if (needsText != (text != nullptr))
        return error = needsText ? "a keyboard \"" + event.applicationEvent + "\" needs \"text\""
                                 : "only a keyboard \"type\" or \"set\" takes \"text\"",
               false;
    // The text is present here just for "type" and "set". It may be empty, so a "set" can carry an
    // empty string.
    if (text && !CheckedText(*text, event.text, error))
        return false;
    const FlatJsonValue* y = object.Find("y");
    const bool needsY = event.applicationEvent == "frame";
    // The same two-way rule as for the text: "frame" must have a "y" and the other events must
    // not.
    if (needsY != (y != nullptr))
        return error = needsY ? "a keyboard \"frame\" needs \"y\"" : "only a keyboard \"frame\" takes \"y\"", false;
    if (y && !Coordinate(*y, event.y))
        return error = "\"y\" must be a number of points", false;
    return true;
}

// One line's object into an event; the message on failure.
bool ReadEvent(const FlatJsonObject& object, ScriptedEvent& event, std::string& error)
{
    // A line without "kind" is a touch.
    const KindRow* row = &kKinds[0];
    if (const FlatJsonValue* kind = object.Find("kind"))
    {
        // Cleared so that an unrecognised kind is reported, not silently read as a touch.
        row = nullptr;
        for (const KindRow& candidate : kKinds)
        {
            if (kind->kind == FlatJsonValue::kString && kind->text == candidate.name)
                row = &candidate;
        }
        if (!row)
            return error = "unknown kind" + (kind->kind == FlatJsonValue::kString ? " \"" + kind->text + "\"" : ""),
                   false;
    }
    event.kind = row->kind;
    // Runs before the required keys are checked, so a misspelt key such as "phse" is reported as
    // unknown rather than as a missing "phase".
    for (const auto& [key, value] : object.members)
    {
        bool known = key == "frame" || key == "kind";
        for (std::string_view allowed : row->allowed)
            known = known || key == allowed;
        if (!known)
            return error = "unknown key \"" + key + "\" for a line of kind " + row->name, false;
    }
    // This is what allows the code below to dereference Find for a required key. It proves
    // presence only; the value's type is still to be checked.
    for (std::string_view required : row->required)
    {
        if (!object.Find(required))
            return error = "a line of kind " + std::string(row->name) + " needs \"" + std::string(required) + "\"",
                   false;
    }
    const FlatJsonValue* frame = object.Find("frame");
    // Needed by every kind, so it is checked here and not listed in the table's rows.
    if (!frame || !WholeNumber(*frame, 0, kMaximumFrame, event.frame))
        return error = "\"frame\" must be a frame number of 0 or more", false;
    // The default time assumes 60 frames a second: frame 90 is at 1.5 seconds.
    event.time = static_cast<double>(event.frame) / 60.0;
    // Only touch, accel and mouse lines get here with a "time", since the other rows don't allow
    // the key. It replaces the derived value.
    if (const FlatJsonValue* time = object.Find("time"))
    {
        if (time->kind != FlatJsonValue::kNumber || time->number < 0.0 || time->number > kMaximumFrame)
            return error = "\"time\" must be seconds of 0 or more", false;
        event.time = time->number;
    }

    long number = 0;
    // A new kind needs both a row in kKinds and a case here.
    switch (event.kind)
    {
    case ScriptedEvent::kTouch:
        if (!WholeNumber(*object.Find("id"), 1, 1e6, number))
            return error = "\"id\" must be a finger number of 1 or more", false;
        event.touchID = static_cast<int>(number);
        // IndexOfName's -1 lands in event.phase on a bad name, but the event is then discarded.
        if ((event.phase = IndexOfName(kPhaseNames, *object.Find("phase"))) < 0)
            return error = "\"phase\" must be began, moved, stationary, ended or cancelled", false;
        if (!Coordinate(*object.Find("x"), event.x) || !Coordinate(*object.Find("y"), event.y))
            return error = "\"x\" and \"y\" must be numbers of points", false;
        if (const FlatJsonValue* taps = object.Find("taps"))
        {
            if (!WholeNumber(*taps, 0, 1000, number))
                return error = "\"taps\" must be a count of 0 or more", false;
            event.tapCount = static_cast<int>(number);
        }
        return true;
    case ScriptedEvent::kAccel:
        if (!Coordinate(*object.Find("x"), event.x) || !Coordinate(*object.Find("y"), event.y) ||
            !Coordinate(*object.Find("z"), event.z))
            return error = "\"x\", \"y\" and \"z\" must be numbers", false;
        return true;
    case ScriptedEvent::kOrient:
        if (!WholeNumber(*object.Find("orientation"), 1, 4, number))
            return error = "\"orientation\" must be 1, 2, 3 or 4", false;
        event.orientation = static_cast<int>(number);
        return true;
    case ScriptedEvent::kApplication:
        if (IndexOfName(kApplicationEvents, *object.Find("event")) < 0)
            return error = "\"event\" must be resign, active, background, foreground, memory or terminate", false;
        // Copying the value as text is enough, as it has just matched one of the listed names.
        event.applicationEvent = object.Find("event")->text;
        return true;
    case ScriptedEvent::kKeyboard:
        return ReadKeyboardEvent(object, event, error);
    case ScriptedEvent::kNotification:
        return ReadNotificationEvent(object, event, error);
    case ScriptedEvent::kMovie:
        return ReadMovieEvent(object, event, error);
    case ScriptedEvent::kAd:
        return ReadAdEvent(object, event, error);
    case ScriptedEvent::kSocial:
        return ReadSocialEvent(object, event, error);
    case ScriptedEvent::kPlugin:
        return ReadPluginEvent(object, event, error);
    case ScriptedEvent::kAuthorize:
        if (object.Find("granted")->kind != FlatJsonValue::kBool)
            return error = "\"granted\" must be true or false", false;
        event.granted = object.Find("granted")->boolean;
        return true;
    case ScriptedEvent::kMouse:
        if (!Coordinate(*object.Find("x"), event.x) || !Coordinate(*object.Find("y"), event.y))
            return error = "\"x\" and \"y\" must be numbers of points", false;
        if (const FlatJsonValue* button = object.Find("button"))
        {
            if (button->kind != FlatJsonValue::kBool)
                return error = "\"button\" must be true or false", false;
            event.mouseButton = button->boolean;
        }
        // The wheel shares event.z with the accelerometer's third axis, so a reader must look at
        // the kind before using it.
        if (const FlatJsonValue* wheel = object.Find("wheel"); wheel && !Coordinate(*wheel, event.z))
            return error = "\"wheel\" must be a number", false;
        return true;
    }
    // Reached when the kind has no case above. The line is refused, but with an empty reason.
    return false;
}
} // namespace

// Events are gathered in a local list and moved out at the end, so on failure the caller's list is
// unchanged. A text with no events succeeds and gives an empty list.
bool ParseEventScript(const std::string& text, std::vector<ScriptedEvent>& events, std::string& error)
{
    std::vector<ScriptedEvent> result;
    std::istringstream lines(text);
    std::string line;
    // Counts from 1 and includes blank lines, so the numbers in messages match those of a text
    // editor.
    for (int number = 1; std::getline(lines, line); ++number)
    {
        // The carriage return is in the set so that blank lines of a file with Windows line ends
        // are skipped too.
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        FlatJsonObject object;
        ScriptedEvent event;
        std::string reason;
        // The parser is given the line number, so its reason is passed on without the prefix that
        // ReadEvent's reasons get below.
        if (!ParseFlatJsonObject(line, object, reason, number))
        {
            error = reason;
            return false;
        }
        if (!ReadEvent(object, event, reason))
        {
            error = "line " + std::to_string(number) + ": " + reason;
            return false;
        }
        // Equal frames are allowed and keep their order in the text: 10, 10, 12 passes, while 12
        // followed by 11 is refused. Comparing with the last event is enough because those before
        // it are already in order.
        if (!result.empty() && event.frame < result.back().frame)
        {
            error = "line " + std::to_string(number) + ": frame " + std::to_string(event.frame) +
                    " comes before the previous line's frame " + std::to_string(result.back().frame);
            return false;
        }
        // Kept so that the later configuration check can still name the line.
        event.line = number;
        result.push_back(std::move(event));
    }
    events = std::move(result);
    return true;
}

// Binary mode hands the bytes to the parser without line-end translation. An empty file counts as
// a script without events, and the message for an unreadable one leaves out the path, which the
// caller knows.
bool LoadEventScript(const std::string& path, std::vector<ScriptedEvent>& events, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = "cannot be read";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return ParseEventScript(text.str(), events, error);
}

// Expects events from ParseEventScript, whose line numbers it reports, and stops at the first ad
// event naming an unknown banner.
bool CheckEventScriptAgainstConfiguration(const std::vector<ScriptedEvent>& events,
                                          const DeviceConfiguration& configuration, std::string& error)
{
    for (const ScriptedEvent& event : events)
    {
        // The interstitial is never among the configured banners, so looking it up there would
        // refuse each of its events.
        if (event.kind != ScriptedEvent::kAd || event.ad == kInterstitialAdName)
            continue;
        bool configured = false;
        for (const AdBannerConfiguration& banner : configuration.adBanners)
            configured = configured || banner.id == event.ad;
        if (!configured)
        {
            error = "line " + std::to_string(event.line) + ": no banner \"" + event.ad + "\" is configured";
            return false;
        }
    }
    return true;
}
} // namespace Platform
