// The stand-in for the Facebook package: sessions opened by a login screen
// the user answers, their permissions and access tokens (random, from the
// system's generator, and never logged), the web dialogs and the compose
// sheet as the plug-ins' screens over the game, Graph and REST requests
// answered from the configuration's routes ("facebookRoutes"), and the
// Graph client's settings handed to scripts. Its entries record their
// calls in the hub. The session lives as long as the process: Init
// reopens a session that was not logged out, without a login screen.
//
// The user's actions on its screens (from tests and the events file):
//   "facebook.login"        "allow" opens the session, "cancel" (or any
//                           other text, as the error's description) fails;
//                           unanswered, the "login" setting (cancel unless set)
//   "facebook.reauthorize"  the same for more permissions
//   "facebook.dialog"       "complete", "cancel" (its default) or an error's description
//   "facebook.composer"     "post" or "cancel" (its default)

#include <sys/random.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <vector>

#include "Platform/Device.h"
#include "Platform/DeviceConfiguration.h"
#include "Platform/JsonPayload.h"
#include "Platform/Plugins/PluginEntryKit.h"
#include "Platform/Plugins/PluginFiles.h"
#include "Platform/Plugins/PluginShell.h"
#include "Platform/TextLimits.h"

using namespace Platform::PluginEntryKit;

namespace
{
constexpr const char* kManager = "FacebookManager";
constexpr const char* kLoginScreen = "facebook.login";
constexpr const char* kReauthorizeScreen = "facebook.reauthorize";
constexpr const char* kDialogScreen = "facebook.dialog";
constexpr const char* kComposerScreen = "facebook.composer";
constexpr const char* kDialogSuccessAddress = "fbconnect://success";
constexpr int kDefaultLoginBehavior = 3;
constexpr size_t kTokenBytes = 24;

struct FacebookState
{
    std::string appId;
    std::string urlSchemeSuffix;
    int loginBehavior = kDefaultLoginBehavior;
    int defaultAudience = 0;
    bool open = false;
    // Kept while the session is open and after it closed without a
    // logout, for Init to reopen; never logged.
    std::string token;
    std::vector<std::string> permissions;
    // The session a login opened reports its close.
    bool handlerAttached = false;
    bool loginShown = false;
    std::string lastLoginPermissions;
    std::string lastDialog;
    std::string lastComposer;
};

FacebookState& Facebook()
{
    static FacebookState* state = new FacebookState();
    return *state;
}

void Answer(const char* method, std::string text = std::string())
{
    Platform::QueuePluginAnswer(kManager, method, text);
}

// What the platform's log would show of the package.
void NativeLog(const std::string& line)
{
    std::fprintf(stderr, "Facebook: %s\n", line.c_str());
}

std::vector<std::string> SplitPermissions(const std::string& text)
{
    std::vector<std::string> permissions;
    size_t start = 0;
    while (start <= text.size() && !text.empty())
    {
        const size_t comma = std::min(text.find(',', start), text.size());
        if (comma > start)
            permissions.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return permissions;
}

std::string JoinPermissions(const std::vector<std::string>& permissions)
{
    std::string joined;
    for (const std::string& permission : permissions)
        joined += (joined.empty() ? "" : ",") + permission;
    return joined;
}

// A new session token from the system's random generator; empty when it
// gives none.
std::string NewToken()
{
    unsigned char bytes[kTokenBytes];
    size_t filled = 0;
    while (filled < sizeof(bytes))
    {
        const ssize_t got = getrandom(bytes + filled, sizeof(bytes) - filled, 0);
        if (got <= 0)
            return {};
        filled += static_cast<size_t>(got);
    }
    constexpr char kDigits[] = "0123456789abcdef";
    std::string token = "FB";
    for (const unsigned char byte : bytes)
    {
        token += kDigits[byte >> 4];
        token += kDigits[byte & 15];
    }
    return token;
}

std::string DefaultLoginAnswer()
{
    return Platform::GetFacebookSetting(Platform::kFacebookLoginSetting) == "allow" ? "allow" : "cancel";
}

Platform::JsonValue JsonOf(Platform::JsonValue::Kind kind, std::string text = std::string())
{
    Platform::JsonValue value;
    value.kind = kind;
    value.text = std::move(text);
    return value;
}

// The JSON object scripts sent; false for anything else.
bool ReadParameters(const char* json, Platform::JsonValue& parameters)
{
    std::string error;
    return Platform::ParseJsonDocument(Argument(json), Platform::kMaximumTextBytes, 8, parameters, error) &&
           parameters.kind == Platform::JsonValue::kObject;
}

// [SECTION] Login -----------------------------------------------------------------

void OpenSession(const std::vector<std::string>& permissions)
{
    FacebookState& state = Facebook();
    std::string token = NewToken();
    if (token.empty())
    {
        Answer("facebookLoginDidFail", "The session could not be opened: no random token");
        return;
    }
    state.open = true;
    state.token = std::move(token);
    state.permissions = permissions;
    state.handlerAttached = true;
    Answer("facebookLoginSucceeded", state.token);
}

void Login(const char* permissionsText, const char* suffix, bool deprecatedFlow)
{
    FacebookState& state = Facebook();
    state.urlSchemeSuffix = Argument(suffix);
    if (state.open)
    {
        Answer("facebookLoginSucceeded");
        return;
    }
    if (state.appId.empty())
    {
        Answer("facebookLoginDidFail", "The application id is not set (call Init first)");
        return;
    }
    if (state.loginShown)
    {
        NativeLog("a login is already in progress");
        return;
    }
    std::vector<std::string> permissions = SplitPermissions(Argument(permissionsText));
    const bool basic = std::any_of(permissions.begin(), permissions.end(), [](const std::string& permission) {
        return permission == "email" || permission == "user_birthday" || permission == "user_location";
    });
    if (!basic)
        permissions.push_back("email");
    state.lastLoginPermissions = JoinPermissions(permissions) + (deprecatedFlow ? " (deprecated flow)" : "");
    state.loginShown = true;
    Platform::ShowPluginScreen({kLoginScreen, DefaultLoginAnswer(), nullptr, [permissions](const std::string& choice) {
                                    Facebook().loginShown = false;
                                    if (choice == "allow")
                                        OpenSession(permissions);
                                    else if (choice == "cancel")
                                        Answer("facebookLoginDidFail", "The user cancelled the login");
                                    else
                                        Answer("facebookLoginDidFail", choice);
                                }});
}

void Reauthorize(const char* permissionsText, bool publish)
{
    const char* failed = publish ? "facebookReauthorizationWithPublishPermissionsFailed"
                                 : "facebookReauthorizationWithReadPermissionsFailed";
    const char* succeeded = publish ? "facebookReauthorizationWithPublishPermissionsSucceeded"
                                    : "facebookReauthorizationWithReadPermissionsSucceeded";
    if (!Facebook().open)
    {
        Answer(failed, "The session is not open");
        return;
    }
    const std::vector<std::string> asked = SplitPermissions(Argument(permissionsText));
    Platform::ShowPluginScreen(
        {kReauthorizeScreen, DefaultLoginAnswer(), nullptr, [asked, failed, succeeded](const std::string& choice) {
             FacebookState& state = Facebook();
             if (choice != "allow")
             {
                 Answer(failed, choice == "cancel" ? "The user cancelled the reauthorization" : choice);
                 return;
             }
             if (!state.open)
             {
                 Answer(failed, "The session closed");
                 return;
             }
             for (const std::string& permission : asked)
             {
                 if (std::find(state.permissions.begin(), state.permissions.end(), permission) ==
                     state.permissions.end())
                     state.permissions.push_back(permission);
             }
             Answer(succeeded);
         }});
}

// [SECTION] Requests, dialogs and the composer --------------------------------------

void Request(bool rest, const char* path, const char* httpMethod, const char* parametersJson)
{
    Platform::JsonValue parameters;
    if (!ReadParameters(parametersJson, parameters))
        return;
    if (!Facebook().open)
    {
        Answer("facebookCustomRequestDidFail", "The session is not open");
        return;
    }
    std::string method = Argument(httpMethod);
    std::transform(method.begin(), method.end(), method.begin(), [](unsigned char c) { return std::toupper(c); });
    for (const Platform::FacebookRouteConfiguration& route : Platform::GetDeviceConfiguration().facebookRoutes)
    {
        if (route.rest != rest || route.method != method || route.path != Argument(path))
            continue;
        if (route.fails)
        {
            Answer("facebookCustomRequestDidFail", route.answer);
            return;
        }
        Platform::JsonValue result;
        std::string error;
        const bool container =
            Platform::ParseJsonDocument(route.answer, Platform::kMaximumTextBytes, 32, result, error) &&
            (result.kind == Platform::JsonValue::kObject || result.kind == Platform::JsonValue::kArray);
        Answer("facebookDidReceiveCustomRequest", container ? Platform::WriteJsonPayload(result) : std::string());
        return;
    }
    Answer("facebookCustomRequestDidFail", "The service has no answer for " + method + " " + Argument(path));
}

void ShowDialog(const char* dialogType, const char* parametersJson)
{
    Platform::JsonValue parameters;
    if (!ReadParameters(parametersJson, parameters))
        parameters = JsonOf(Platform::JsonValue::kObject);
    const Platform::JsonValue apiKey = JsonOf(Platform::JsonValue::kString, Facebook().appId);
    auto found = std::find_if(parameters.members.begin(), parameters.members.end(),
                              [](const auto& member) { return member.first == "api_key"; });
    if (found != parameters.members.end())
        found->second = apiKey;
    else
        parameters.members.emplace_back("api_key", apiKey);
    Facebook().lastDialog = Argument(dialogType) + " " + Platform::WriteJsonPayload(parameters);
    Platform::ShowPluginScreen({kDialogScreen, "cancel", nullptr, [](const std::string& choice) {
                                    if (choice == "complete")
                                    {
                                        Answer("facebookDialogDidComplete");
                                        Answer("facebookDialogDidCompleteWithUrl", kDialogSuccessAddress);
                                    }
                                    else if (choice == "cancel")
                                        Answer("facebookDialogDidNotComplete");
                                    else
                                    {
                                        NativeLog("error description: " + choice);
                                        NativeLog("error userInfo: {}");
                                        Answer("facebookDialogDidFailWithError", choice);
                                    }
                                }});
}

bool ComposerSupported()
{
    return Platform::IsSystemVersionAtLeast("6.0");
}

// An account is set up when the configuration says so (its "plugins" result).
bool ComposerUsable()
{
    return ComposerSupported() && BoolResult("_facebookCanUserUseFacebookComposer") != 0;
}

void ShowComposer(const char* message, const char* imagePath, const char* link)
{
    if (!ComposerUsable())
        return;
    std::string image, resolved, error;
    std::error_code ignored;
    if (imagePath && *imagePath && Platform::ResolveApplicationFile(imagePath, resolved, error) &&
        std::filesystem::is_regular_file(resolved, ignored))
        image = resolved;
    (void)message;
    Facebook().lastComposer = "image=" + (image.empty() ? std::string("none") : "yes") + " link=" + Argument(link);
    Platform::ShowPluginScreen({kComposerScreen, "cancel", nullptr, [](const std::string& choice) {
                                    if (choice == "post" || choice == "cancel")
                                        Answer("facebookComposerCompleted", choice == "post" ? "1" : "0");
                                }});
}

void Reset()
{
    Facebook() = FacebookState();
}

const bool s_FacebookFake = Platform::AddPluginAction(kLoginScreen, nullptr) &&
                            Platform::AddPluginAction(kReauthorizeScreen, nullptr) &&
                            Platform::AddPluginAction(kDialogScreen, nullptr) &&
                            Platform::AddPluginAction(kComposerScreen, nullptr) &&
                            Platform::AddPluginFake({nullptr, nullptr, nullptr, &Reset});
} // namespace

// [SECTION] Entries -------------------------------------------------------------------

ORVEX_PLUGIN_ENTRY void _facebookInit(const char* appId)
{
    Record(__func__, appId);
    FacebookState& state = Facebook();
    const std::string id = Argument(appId);
    if (id != state.appId)
    {
        // Another application's session, or none at all, is not reopened.
        state.open = false;
        state.token.clear();
        state.permissions.clear();
        state.handlerAttached = false;
    }
    state.appId = id;
    if (id.empty())
        return;
    // This shell's bundle declares no URL types, as the package finds.
    NativeLog("ERROR: You have not setup a URL scheme. Authentication via Safari or the Facebook.app will not work");
    if (!state.token.empty())
        state.open = true;
}

ORVEX_PLUGIN_ENTRY void _facebookSetSessionLoginBehavior(int32_t behavior)
{
    Record(__func__, behavior);
    Facebook().loginBehavior = behavior;
}

ORVEX_PLUGIN_ENTRY int32_t _facebookIsLoggedIn()
{
    Record(__func__);
    return !Facebook().appId.empty() && Facebook().open ? 1 : 0;
}

ORVEX_PLUGIN_ENTRY char* _facebookGetFacebookAccessToken()
{
    Record(__func__);
    return Facebook().open ? CopyText(Facebook().token) : nullptr;
}

ORVEX_PLUGIN_ENTRY char* _facebookGetSessionPermissions()
{
    Record(__func__);
    if (!Facebook().open)
        return nullptr;
    Platform::JsonValue list = JsonOf(Platform::JsonValue::kArray);
    for (const std::string& permission : Facebook().permissions)
        list.items.push_back(JsonOf(Platform::JsonValue::kString, permission));
    return CopyText(Platform::WriteJsonPayload(list));
}

ORVEX_PLUGIN_ENTRY void _facebookLoginUsingDeprecatedAuthorizationFlowWithRequestedPermissions(const char* permissions, const char* urlSchemeSuffix)
{
    Record(__func__, permissions, urlSchemeSuffix);
    Login(permissions, urlSchemeSuffix, true);
}

ORVEX_PLUGIN_ENTRY void _facebookLoginWithRequestedPermissions(const char* permissions, const char* urlSchemeSuffix)
{
    Record(__func__, permissions, urlSchemeSuffix);
    Login(permissions, urlSchemeSuffix, false);
}

ORVEX_PLUGIN_ENTRY void _facebookReauthorizeWithReadPermissions(const char* permissions)
{
    Record(__func__, permissions);
    Reauthorize(permissions, false);
}

ORVEX_PLUGIN_ENTRY void _facebookReauthorizeWithPublishPermissions(const char* permissions, int32_t defaultAudience)
{
    Record(__func__, permissions, defaultAudience);
    Facebook().defaultAudience = defaultAudience;
    Reauthorize(permissions, true);
}

ORVEX_PLUGIN_ENTRY void _facebookLogout()
{
    Record(__func__);
    FacebookState& state = Facebook();
    const bool report = state.open && state.handlerAttached;
    state.open = false;
    state.token.clear();
    state.permissions.clear();
    state.handlerAttached = false;
    if (report)
        Answer("facebookDidLogout");
}

ORVEX_PLUGIN_ENTRY void _facebookShowDialog(const char* dialogType, const char* parametersJson)
{
    Record(__func__, dialogType, parametersJson);
    ShowDialog(dialogType, parametersJson);
}

ORVEX_PLUGIN_ENTRY void _facebookRestRequest(const char* restMethod, const char* httpMethod, const char* parametersJson)
{
    Record(__func__, restMethod, httpMethod, parametersJson);
    Request(true, restMethod, httpMethod, parametersJson);
}

ORVEX_PLUGIN_ENTRY void _facebookGraphRequest(const char* graphPath, const char* httpMethod, const char* parametersJson)
{
    Record(__func__, graphPath, httpMethod, parametersJson);
    Request(false, graphPath, httpMethod, parametersJson);
}

ORVEX_PLUGIN_ENTRY int32_t _facebookIsFacebookComposerSupported()
{
    Record(__func__);
    return ComposerSupported() ? 1 : 0;
}

ORVEX_PLUGIN_ENTRY int32_t _facebookCanUserUseFacebookComposer()
{
    Record(__func__);
    return ComposerUsable() ? 1 : 0;
}

ORVEX_PLUGIN_ENTRY void _facebookShowFacebookComposer(const char* message, const char* imagePath, const char* link)
{
    Record(__func__, message, imagePath, link);
    ShowComposer(message, imagePath, link);
}

// The Graph client's settings, by name; null when unset or not the
// client's. The call log keeps the name only.
ORVEX_PLUGIN_ENTRY char* _facebookGraphSetting(const char* name)
{
    Record(__func__, name);
    const std::string wanted = Argument(name);
    if (wanted == Platform::kFacebookLoginSetting)
        return nullptr;
    const std::string value = Platform::GetFacebookSetting(wanted);
    return value.empty() ? nullptr : CopyText(value);
}

namespace
{
const Platform::PluginEntry kFacebookEntries[] = {
    ORVEX_PLUGIN_ROW(_facebookInit),
    ORVEX_PLUGIN_ROW(_facebookSetSessionLoginBehavior),
    ORVEX_PLUGIN_ROW(_facebookIsLoggedIn),
    ORVEX_PLUGIN_ROW(_facebookGetFacebookAccessToken),
    ORVEX_PLUGIN_ROW(_facebookGetSessionPermissions),
    ORVEX_PLUGIN_ROW(_facebookLoginUsingDeprecatedAuthorizationFlowWithRequestedPermissions),
    ORVEX_PLUGIN_ROW(_facebookLoginWithRequestedPermissions),
    ORVEX_PLUGIN_ROW(_facebookReauthorizeWithReadPermissions),
    ORVEX_PLUGIN_ROW(_facebookReauthorizeWithPublishPermissions),
    ORVEX_PLUGIN_ROW(_facebookLogout),
    ORVEX_PLUGIN_ROW(_facebookShowDialog),
    ORVEX_PLUGIN_ROW(_facebookRestRequest),
    ORVEX_PLUGIN_ROW(_facebookGraphRequest),
    ORVEX_PLUGIN_ROW(_facebookIsFacebookComposerSupported),
    ORVEX_PLUGIN_ROW(_facebookCanUserUseFacebookComposer),
    ORVEX_PLUGIN_ROW(_facebookShowFacebookComposer),
    ORVEX_PLUGIN_ROW(_facebookGraphSetting),
};
static_assert(std::size(kFacebookEntries) == 17);
} // namespace

const Platform::PluginEntry* Platform::GetFacebookPluginEntries(size_t& count)
{
    count = std::size(kFacebookEntries);
    return kFacebookEntries;
}

std::string Platform::DescribeFacebookFake()
{
    const FacebookState& state = Facebook();
    return "appId=" + state.appId + "\nsuffix=" + state.urlSchemeSuffix +
           "\nbehavior=" + std::to_string(state.loginBehavior) + "\naudience=" + std::to_string(state.defaultAudience) +
           "\nsession=" + (state.open ? "open" : "closed") + "\npermissions=" + JoinPermissions(state.permissions) +
           "\nlogin=" + state.lastLoginPermissions + "\ndialog=" + state.lastDialog +
           "\ncomposer=" + state.lastComposer + "\n";
}
