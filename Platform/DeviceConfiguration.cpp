/*
 * Reads a flat JSON text into a DeviceConfiguration and, as a separate step, puts a configuration
 * into effect. Parsing looks up each member in the kKeys table, whose row checks the value and
 * stores it in a working copy; the caller's configuration is replaced only once every member has
 * passed. SetDeviceConfiguration keeps a copy as the current configuration and hands the names,
 * cameras, presets and still to the device and camera settings. The current configuration has no
 * lock of its own, so setting it must not overlap with reads from other threads.
 */
#include "Platform/DeviceConfiguration.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "Platform/Device.h"
#include "Platform/FlatJson.h"
#include "Platform/SocialService.h"
#include "Platform/TextLimits.h"

namespace Platform
{
namespace
{
DeviceConfiguration s_Configuration;

using Kind = FlatJsonValue::Kind;

bool PositiveNumber(const FlatJsonValue& value, float maximum, float& out)
{
    // Written as not above zero rather than as at most zero, so that NaN is refused too. The
    // maximum itself is allowed.
    if (value.kind != FlatJsonValue::kNumber || !(value.number > 0.0) || value.number > maximum)
        return false;
    out = static_cast<float>(value.number);
    return true;
}

template <size_t N>
int IndexOf(const char* const (&names)[N], const std::string& text)
{
    // The match is exact, case included. The index found is what callers store or turn into a bit,
    // so the order of the names in each array matters.
    for (size_t i = 0; i < N; ++i)
    {
        if (text == names[i])
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

bool IsAdBannerName(const std::string& name)
{
    // The interstitial's name is reserved, so a banner cannot be mistaken for it.
    if (name.empty() || name.size() > 64 || name == kInterstitialAdName)
        return false;
    for (const char c : name)
    {
        // The ranges are spelled out, so the result does not depend on the locale as isalnum
        // would.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-';
        if (!plain)
            return false;
    }
    return true;
}

bool ParsePluginResultLine(const std::string& line, std::string& entry, std::string& result)
{
    // Only the first space divides the line: "_getName a b" gives the entry "_getName" and the
    // result "a b". With no space the whole line is the entry and the result is empty. Both
    // outputs are written even when the line is then refused.
    const size_t space = line.find(' ');
    entry = line.substr(0, space);
    result = space == std::string::npos ? std::string() : line.substr(space + 1);
    if (entry.size() < 2 || entry.size() > 128 || entry[0] != '_')
        return false;
    // After the leading underscore only ASCII letters and digits are taken, so a second underscore
    // is refused.
    for (size_t i = 1; i < entry.size(); ++i)
    {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    // An empty result is valid; only its length is limited.
    return result.size() <= 4096;
}

namespace
{
// "id kind layout [autosize]".
bool ReadAdBanner(const std::string& entry, AdBannerConfiguration& banner)
{
    constexpr const char* kKinds[] = {"portrait", "landscape"};
    constexpr const char* kLayouts[] = {"none", "top", "bottom"};
    std::istringstream words(entry);
    std::string kind, layout, autoSize, extra;
    if (!(words >> banner.id >> kind >> layout) || !IsAdBannerName(banner.id))
        return false;
    // Both words may be missing, in which case they stay empty. The fifth is read only to refuse a
    // line with too much on it.
    words >> autoSize >> extra;
    if ((!autoSize.empty() && autoSize != "autosize") || !extra.empty())
        return false;
    // Kinds are stored from 1 and layouts from 0, so an unknown kind comes out as 0 and an unknown
    // layout as -1. "main landscape top" gives kind 2 and layout 1.
    banner.kind = IndexOf(kKinds, kind) + 1;
    banner.layout = IndexOf(kLayouts, layout);
    banner.autoSize = !autoSize.empty();
    return banner.kind > 0 && banner.layout >= 0;
}

// An absolute address of the scheme's kind ("http", "https" or any, for a
// callback) with a host, of printable characters, without a fragment and,
// for a callback, without a query.
bool ReadAddress(const FlatJsonValue& value, bool web, std::string& out)
{
    const std::string& text = value.text;
    const size_t schemeEnd = text.find("://");
    if (value.kind != Kind::kString || text.size() > 2048 || schemeEnd == std::string::npos || schemeEnd == 0 ||
        schemeEnd + 3 >= text.size() || text[schemeEnd + 3] == '/' || text.find('#') != std::string::npos)
        return false;
    for (const char c : text)
    {
        // Refuses spaces, control characters and everything from 0x7f up, so other characters have
        // to arrive already escaped.
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f)
            return false;
    }
    const std::string scheme = text.substr(0, schemeEnd);
    // The two kinds differ here: a web address must be http or https in lower case and may have a
    // query, while a callback may use any scheme but no question mark.
    if (web ? scheme != "http" && scheme != "https" : text.find('?') != std::string::npos)
        return false;
    out = text;
    return true;
}

bool ReadCredential(const FlatJsonValue& value, std::string& out)
{
    if (value.kind != Kind::kString || value.text.empty() || value.text.size() > 1024)
        return false;
    for (const char c : value.text)
    {
        // Spaces and bytes from 0x80 up are allowed here. Without the cast, those bytes would be
        // negative where char is signed and would be refused as control characters.
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7f)
            return false;
    }
    out = value.text;
    return true;
}

// "name value", a known name and a value of printable characters.
bool ReadFacebookSetting(const std::string& line, std::pair<std::string, std::string>& setting)
{
    const size_t space = line.find(' ');
    // Something must follow the space, so a setting that reads has a value that is not empty.
    if (space == std::string::npos || space + 1 >= line.size() || line.size() > 4096)
        return false;
    // Split at the first space only; later spaces belong to the value.
    setting = {line.substr(0, space), line.substr(space + 1)};
    if (IndexOf(kFacebookSettingNames, setting.first) < 0)
        return false;
    for (const char c : setting.second)
    {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    }
    // The login setting takes just these two answers; the other names take any value that got this
    // far.
    return setting.first != kFacebookLoginSetting || setting.second == "allow" || setting.second == "cancel";
}

// "graph|rest METHOD path answer".
bool ReadFacebookRoute(const std::string& line, FacebookRouteConfiguration& route)
{
    constexpr const char* kKinds[] = {"graph", "rest"};
    constexpr const char* kMethods[] = {"GET", "POST", "DELETE"};
    std::istringstream words(line);
    std::string kind;
    if (line.size() > 4096 || !(words >> kind >> route.method >> route.path) || IndexOf(kKinds, kind) < 0 ||
        IndexOf(kMethods, route.method) < 0)
        return false;
    // Skips the blanks after the path and takes the rest of the line, inner spaces included. With
    // nothing after the path the answer stays empty and the route is refused below.
    std::getline(words >> std::ws, route.answer);
    route.rest = kind == "rest";
    // rfind from position 0 can match only at the start. The space in the prefix matters:
    // "failure" is an ordinary answer and not a failing route.
    route.fails = route.answer == "fail" || route.answer.rfind("fail ", 0) == 0;
    // Cuts the five characters of the prefix: "fail no network" leaves "no network". A bare "fail"
    // leaves nothing, so a failing route must carry a text.
    if (route.fails)
        route.answer = route.answer.size() > 5 ? route.answer.substr(5) : std::string();
    return !route.answer.empty();
}

// "back NAME" or "front NAME".
bool ReadCamera(const std::string& entry, CameraDevice& camera)
{
    const size_t space = entry.find(' ');
    if (space == std::string::npos)
        return false;
    const std::string position = entry.substr(0, space);
    camera.name = entry.substr(space + 1);
    camera.frontFacing = position == "front";
    // The name may contain spaces but not begin or end with one, so doubled spaces after the
    // position are refused as well.
    if ((position != "back" && position != "front") || camera.name.empty() || camera.name.size() > 128 ||
        camera.name.front() == ' ' || camera.name.back() == ' ' || !IsValidUTF8(camera.name))
        return false;
    for (const char c : camera.name)
    {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

// A list of at most `most` texts, each read into an entry by `read`; the
// entries are taken only when every text reads.
template <typename Entry>
bool ReadEntries(const FlatJsonValue& v, size_t most, bool (*read)(const std::string&, Entry&),
                 std::vector<Entry>& out)
{
    if (v.kind != FlatJsonValue::Kind::kStringList || v.list.size() > most)
        return false;
    // Read into a fresh list, so a bad text halfway leaves the old entries in place. An empty list
    // is valid and clears them.
    std::vector<Entry> entries(v.list.size());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (!read(v.list[i], entries[i]))
            return false;
    }
    out = std::move(entries);
    return true;
}

// One row per key: what it must hold, and where it goes.
struct ConfigurationKey
{
    const char* name;
    // Completes the message after "must be", so it has to be worded to follow on from that.
    const char* expected;
    // Returns false for a wrong kind or value, and then leaves the configuration as it was.
    // Lambdas without captures convert to this plain pointer.
    bool (*apply)(const FlatJsonValue& value, DeviceConfiguration& configuration);
};

constexpr float kMaximumPoints = 16384.0f;

// Names must be unique, since a lookup stops at the first match; apart from that the order of the
// rows is free. A new row needs no other change for the parser to accept its key.
const ConfigurationKey kKeys[] = {
    {"screenWidth", "a number of points above 0",
     [](const FlatJsonValue& v, DeviceConfiguration& c) { return PositiveNumber(v, kMaximumPoints, c.screenWidth); }},
    {"screenHeight", "a number of points above 0",
     [](const FlatJsonValue& v, DeviceConfiguration& c) { return PositiveNumber(v, kMaximumPoints, c.screenHeight); }},
    {"scale", "a scale between 0 and 4",
     [](const FlatJsonValue& v, DeviceConfiguration& c) { return PositiveNumber(v, 4.0f, c.scale); }},
    {"idiom", "\"phone\" or \"pad\"",
     [](const FlatJsonValue& v, DeviceConfiguration& c) {
         if (v.kind != Kind::kString || (v.text != "phone" && v.text != "pad"))
             return false;
         c.idiom = v.text == "pad" ? kIdiomPad : kIdiomPhone;
         return true;
     }},
    {"machine", "a machine name",
     [](const FlatJsonValue& v, DeviceConfiguration& c) {
         if (v.kind != Kind::kString || v.text.empty())
             return false;
         c.machine = v.text;
         return true;
     }},
    {"platform", "a platform code, a whole number from 0 to 63",
     [](const FlatJsonValue& v, DeviceConfiguration& c) {
         // The comparison with floor refuses fractions, as 5.5 is not 5, and NaN, which equals
         // nothing. The range test makes the conversion to int well defined.
         if (v.kind != Kind::kNumber || v.number < 0.0 || v.number > 63.0 || v.number != std::floor(v.number))
             return false;
         c.platform = static_cast<int>(v.number);
         return true;
     }},
    {"deviceModel", "a model text of 1 to 256 bytes of UTF-8 without control characters",
     [](const FlatJsonValue& v, DeviceConfiguration& c) {
         // The limit counts bytes, not characters, so text outside ASCII reaches it sooner.
         if (v.kind != Kind::kString || v.text.empty() || v.text.size() > 256 || !IsValidUTF8(v.text))
             return false;
         for (const char ch : v.text)
         {
             if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f)
                 return false;
         }
         c.deviceModel = v.text;
         return true;
     }},
    {"systemVersion", "a dotted version such as \"6.0\"",
     [](const FlatJsonValue& v, DeviceConfiguration& c) {
         // Only the characters are checked, not their arrangement. CompareDottedVersions reads an
         // empty component as 0, so "6..1" ranks the same as "6.0.1".
         if (v.kind != Kind::kString || v.text.empty() ||
             v.text.find_first_not_of("0123456789.") != std::string::npos)
             return false;
         c.systemVersion = v.text;
         return true;
     }},
    {"glesAPI", "1 or 2",
     [](const FlatJsonValue& v, DeviceConfiguration& c) {
         // Exact comparison is fine here, as 1 and 2 have exact double values.
         if (v.kind != Kind::kNumber || (v.number != 1.0 && v.number != 2.0))
             return false;
         c.glesAPI = static_cast<int>(v.number);
         return true;
     }},
    {"UIInterfaceOrientation", "an orientation name",
     [](const FlatJsonValue& v, DeviceConfiguration& c) {
         if (v.kind != Kind::kString)
             return false;
         c.interfaceOrientation = v.text;
         return true;
     }},
    {"UISupportedInterfaceOrientations", "a list of orientation names",
     [](const FlatJsonValue& v, DeviceConfiguration& c) {
         if (v.kind != Kind::kStringList)
             return false;
         c.supportedInterfaceOrientations = v.list;
         return true;
     }},
    {"adIdentifiers", "\"modern\", \"legacy\" or \"none\"",
     [](const FlatJsonValue& v, DeviceConfiguration& c) {
         constexpr const char* kStyles[] = {"modern", "legacy", "none"};
         const int style = v.kind == Kind::kString ? IndexOf(kStyles, v.text) : -1;
         // An unknown name keeps the style already set while the row reports failure. Otherwise
         // the style is the name's place in the list: 0, 1 or 2.
         c.adIdentifierStyle = style < 0 ? c.adIdentifierStyle : style;
         return style >= 0;
     }},
    {"adBanners", "a list of at most 16 different \"id portrait|landscape none|top|bottom [autosize]\"",
     [](const FlatJsonValue& v, DeviceConfiguration& c) {
         if (v.kind != Kind::kStringList || v.list.size() > kMaximumAdBanners)
             return false;
         std::vector<AdBannerConfiguration> banners(v.list.size());
         for (size_t i = 0; i < banners.size(); ++i)
         {
             if (!ReadAdBanner(v.list[i], banners[i]))
                 return false;
             // Compares with the banners already read, so ids stay unique; the capped list keeps
             // this pairwise search cheap.
             for (size_t k = 0; k < i; ++k)
             {
                 if (banners[k].id == banners[i].id)
                     return false;
             }
         }
         c.adBanners = std::move(banners);
         return true;
     }},
    {"socialGame", "the path of the game service's file",
     [](const FlatJsonValue& v, DeviceConfiguration& c) {
         if (v.kind != Kind::kString || v.text.empty() || v.text.size() > 4096)
             return false;
         // Only the path is kept; the file is not opened here, so a missing one is not noticed
         // while parsing.
         c.socialGame = v.text;
         return true;
     }},
    {"socialFrames", "a frame count from 0 to 600",
     [](const FlatJsonValue& v, DeviceConfiguration& c) {
         if (v.kind != Kind::kNumber || v.number < 0.0 || v.number > 600.0 || v.number != std::floor(v.number))
             return false;
         c.socialFrames = static_cast<int>(v.number);
         return true;
     }},
    {"socialFailures", "a list of at most 16 \"request code text\"",
     [](const FlatJsonValue& v, DeviceConfiguration& c) {
         if (v.kind != Kind::kStringList || v.list.size() > 16)
             return false;
         for (const std::string& line : v.list)
         {
             // Parsed only to check the line. The parts are dropped and the original lines are
             // stored, so whoever uses them has to parse them again.
             int request = -1, code = 0;
             std::string text;
             if (!ParseSocialFailureLine(line, request, code, text))
                 return false;
         }
         c.socialFailures = v.list;
         return true;
     }},
    {"plugins", "a list of at most 256 \"_entry result\" (a native plug-in entry and what it returns)",
     [](const FlatJsonValue& v, DeviceConfiguration& c) {
         if (v.kind != Kind::kStringList || v.list.size() > 256)
             return false;
         for (const std::string& line : v.list)
         {
             // As with the failures, the split parts only prove that the line reads; the list
             // keeps the text.
             std::string entry, result;
             if (!ParsePluginResultLine(line, entry, result))
                 return false;
         }
         c.pluginResults = v.list;
         return true;
     }},
    {"pluginScreenFrames", "a frame count from 1 to 600",
     [](const FlatJsonValue& v, DeviceConfiguration& c) {
         // At least one frame is required here, whereas socialFrames may be 0.
         if (v.kind != Kind::kNumber || v.number < 1.0 || v.number > 600.0 || v.number != std::floor(v.number))
             return false;
         c.pluginScreenFrames = static_cast<int>(v.number);
         return true;
     }},
    {"pluginPhoto", "the path of a PNG or JPEG file",
     [](const FlatJsonValue& v, DeviceConfiguration& c) {
         if (v.kind != Kind::kString || v.text.empty() || v.text.size() > 4096)
             return false;
         c.pluginPhoto = v.text;
         return true;
     }},
    {"flurryAdSpaces", "a list of at most 64 ad space names",
     [](const FlatJsonValue& v, DeviceConfiguration& c) {
         if (v.kind != Kind::kStringList || v.list.size() > 64)
             return false;
         for (const std::string& space : v.list)
         {
             // The limits are on length alone: a name may contain spaces, and the same name may
             // appear twice.
             if (space.empty() || space.size() > 256)
                 return false;
         }
         c.flurryAdSpaces = v.list;
         return true;
     }},
    {"authorizationMask", "the rights granted at start, 0 to 3",
     [](const FlatJsonValue& v, DeviceConfiguration& c) {
         if (v.kind != Kind::kNumber || v.number < 0.0 || v.number > 3.0 || v.number != std::floor(v.number))
             return false;
         // The range 0 to 3 covers every combination of the two lowest bits.
         c.authorizationMask = static_cast<int>(v.number);
         return true;
     }},
    {"moPubAdUnits", "a list of at most 64 different \"unit load|fail\"",
     [](const FlatJsonValue& v, DeviceConfiguration& c) {
         if (v.kind != Kind::kStringList || v.list.size() > kMaximumMoPubAdUnits)
             return false;
         std::vector<MoPubAdUnitConfiguration> units(v.list.size());
         for (size_t i = 0; i < units.size(); ++i)
         {
             std::istringstream words(v.list[i]);
             std::string outcome, extra;
             // Exactly two words are wanted, so the attempt to read a third has to fail. "unit1
             // load" gives the id "unit1" with an ad, and "unit1 load now" is refused.
             if (!(words >> units[i].id >> outcome) || (words >> extra) || (outcome != "load" && outcome != "fail") ||
                 units[i].id.size() > 256)
                 return false;
             units[i].hasAd = outcome == "load";
             for (size_t k = 0; k < i; ++k)
             {
                 if (units[k].id == units[i].id)
                     return false;
             }
         }
         c.moPubAdUnits = std::move(units);
         return true;
     }},
    {"facebook", "a list of \"name value\" with known names (login: allow or cancel)",
     [](const FlatJsonValue& v, DeviceConfiguration& c) {
         // Names may not repeat, so a list longer than the known names could not be valid.
         if (v.kind != Kind::kStringList || v.list.size() > std::size(kFacebookSettingNames))
             return false;
         std::vector<std::pair<std::string, std::string>> settings(v.list.size());
         for (size_t i = 0; i < settings.size(); ++i)
         {
             if (!ReadFacebookSetting(v.list[i], settings[i]))
                 return false;
             // Checked against the earlier settings, so GetFacebookSetting has at most one match
             // in a parsed configuration.
             for (size_t k = 0; k < i; ++k)
             {
                 if (settings[k].first == settings[i].first)
                     return false;
             }
         }
         c.facebookSettings = std::move(settings);
         return true;
     }},
    {"facebookRoutes", "a list of at most 64 \"graph|rest GET|POST|DELETE path answer\"",
     [](const FlatJsonValue& v, DeviceConfiguration& c) {
         return ReadEntries(v, kMaximumFacebookRoutes, &ReadFacebookRoute, c.facebookRoutes);
     }},
    {"locationServices", "true or false",
     [](const FlatJsonValue& v, DeviceConfiguration& c) {
         if (v.kind != Kind::kBool)
             return false;
         c.locationServices = v.boolean;
         return true;
     }},
    {"twitterBaseURL", "an http or https address",
     [](const FlatJsonValue& v, DeviceConfiguration& c) { return ReadAddress(v, true, c.twitterBaseURL); }},
    {"twitterAuthorizeURL", "an http or https address",
     [](const FlatJsonValue& v, DeviceConfiguration& c) { return ReadAddress(v, true, c.twitterAuthorizeURL); }},
    {"twitterCallbackURL", "an address without a query",
     [](const FlatJsonValue& v, DeviceConfiguration& c) { return ReadAddress(v, false, c.twitterCallbackURL); }},
    {"twitterConsumerKey", "a text of 1 to 1024 printable characters",
     [](const FlatJsonValue& v, DeviceConfiguration& c) { return ReadCredential(v, c.twitterConsumerKey); }},
    {"twitterConsumerSecret", "a text of 1 to 1024 printable characters",
     [](const FlatJsonValue& v, DeviceConfiguration& c) { return ReadCredential(v, c.twitterConsumerSecret); }},
    {"cameras", "a list of at most 8 \"back|front name\"",
     [](const FlatJsonValue& v, DeviceConfiguration& c) {
         return ReadEntries(v, kMaximumConfiguredCameras, &ReadCamera, c.cameras);
     }},
    {"cameraPresets", "a list of different presets among \"low\", \"medium\", \"640x480\" and \"1280x720\"",
     [](const FlatJsonValue& v, DeviceConfiguration& c) {
         if (v.kind != Kind::kStringList)
             return false;
         // Starts from no presets, so the list replaces the earlier mask instead of adding to it.
         // An empty list is accepted and offers none.
         uint32_t presets = 0;
         for (const std::string& name : v.list)
         {
             const int index = IndexOf(kCameraPresetNames, name);
             // A bit already set means the name came twice. A name at index 2 sets the bit of
             // value 4.
             if (index < 0 || (presets >> index & 1u))
                 return false;
             presets |= 1u << index;
         }
         c.cameraPresets = presets;
         return true;
     }},
    {"cameraStill", "the path of a readable PNG or JPEG file of at most 4096 pixels a side",
     [](const FlatJsonValue& v, DeviceConfiguration& c) {
         std::shared_ptr<const RGBImage> still;
         std::string reason;
         // The picture is read during parsing, so a bad file is reported at its key. The reason is
         // dropped, as the message uses the row's expected text. The kind and length tests come
         // first, so no other value is tried as a path.
         if (v.kind != Kind::kString || v.text.empty() || v.text.size() > 4096 ||
             !ReadCameraStill(v.text, still, reason))
             return false;
         c.cameraStill = v.text;
         // The image is stored beside its path, so putting the configuration into effect does not
         // read the file again.
         c.cameraStillImage = std::move(still);
         return true;
     }},
};

const ConfigurationKey* FindKey(const std::string& name)
{
    for (const ConfigurationKey& key : kKeys)
    {
        if (name == key.name)
            return &key;
    }
    return nullptr;
}

// The line a key's text starts on, for the message about its value.
int LineOfKey(const std::string& text, const std::string& key)
{
    // The quotes belong to the search, so "scale" is not found inside a longer key. If the key is
    // spelled with escapes in the text, nothing is found and the loop counts to the end.
    const size_t at = text.find("\"" + key + "\"");
    int line = 1;
    for (size_t i = 0; i < at && i < text.size(); ++i)
        line += text[i] == '\n';
    return line;
}
} // namespace

const DeviceConfiguration& GetDeviceConfiguration()
{
    // A reference to the one current configuration, so a later SetDeviceConfiguration changes what
    // the caller sees through it. Copy it to keep a fixed view.
    return s_Configuration;
}

std::string GetFacebookSetting(const std::string& name)
{
    for (const auto& [key, value] : s_Configuration.facebookSettings)
    {
        if (key == name)
            return value;
    }
    // Parsing refuses empty values, so for a parsed configuration an empty text means the name was
    // not set.
    return {};
}

void SetDeviceConfiguration(const DeviceConfiguration& configuration)
{
    s_Configuration = configuration;
    // The device and camera settings hold their own copies and would otherwise stay at their
    // earlier values. Each call locks separately, so another thread may see some of the new values
    // next to old ones.
    SetMachineName(configuration.machine);
    SetDeviceModel(configuration.deviceModel);
    SetSystemVersion(configuration.systemVersion);
    SetCameraDevices(configuration.cameras);
    SetOfferedSessionPresets(configuration.cameraPresets);
    // A null image brings back the test pattern. Sessions already made keep the picture they
    // scaled when they were built.
    SetCameraStill(configuration.cameraStillImage);
}

bool ParseDeviceConfiguration(const std::string& text, DeviceConfiguration& configuration, std::string& error)
{
    FlatJsonObject object;
    if (!ParseFlatJsonObject(text, object, error))
        return false;
    // Begins with the caller's values, so keys absent from the text keep them, and a failure
    // midway leaves the caller's object unchanged.
    DeviceConfiguration result = configuration;
    for (const auto& [name, value] : object.members)
    {
        const ConfigurationKey* key = FindKey(name);
        if (!key)
        {
            error = "line " + std::to_string(LineOfKey(text, name)) + ": unknown key \"" + name + "\"";
            return false;
        }
        // Values are checked one by one and the first bad one ends the parse, so a single message
        // is reported.
        if (!key->apply(value, result))
        {
            error = "line " + std::to_string(LineOfKey(text, name)) + ": \"" + name + "\" must be " + key->expected;
            return false;
        }
    }
    configuration = result;
    return true;
}

bool LoadDeviceConfiguration(const std::string& path, DeviceConfiguration& configuration, std::string& error)
{
    // Opened in binary mode so that the bytes reach the parser without newline translation.
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        // The path is not part of the message, so a caller that wants it shown has to add it.
        error = "cannot be read";
        return false;
    }
    std::ostringstream text;
    // An empty file puts nothing into the stream, and the parser is then given an empty text to
    // judge.
    text << file.rdbuf();
    return ParseDeviceConfiguration(text.str(), configuration, error);
}
} // namespace Platform
