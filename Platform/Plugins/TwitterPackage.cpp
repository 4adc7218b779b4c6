#include "Platform/Plugins/TwitterPackage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "Platform/Device.h"
#include "Platform/DeviceConfiguration.h"
#include "Platform/Folders.h"
#include "Platform/JsonPayload.h"
#include "Platform/Plugins/OAuthSigner.h"
#include "Platform/Plugins/PluginFiles.h"
#include "Platform/Plugins/PluginHttp.h"
#include "Platform/Plugins/PluginHub.h"
#include "Platform/Plugins/PluginImages.h"
#include "Platform/Plugins/PluginShell.h"
#include "Platform/TextLimits.h"
#include "Runtime/Logging/LogAssert.h"

namespace Platform
{
namespace TwitterPackage
{
namespace
{
constexpr const char* kLoginScreen = "twitter.login";
constexpr const char* kTweetSheet = "twitter.tweetSheet";
constexpr const char* kLoginFileName = "TwitterLogin";
constexpr const char* kNotLoggedIn = "User is not logged in";
constexpr const char* kMultipartBoundary = "orvex-twitter-0c5b9e7d41a3f286";
constexpr size_t kMaximumLoginFileBytes = 4096;
constexpr size_t kMaximumParametersBytes = 64 * 1024;
// The fields of the access token's answer that the kept login holds.
constexpr const char* kLoginFields[] = {"oauth_token", "oauth_token_secret", "user_id", "screen_name"};

// The answers of one kind of request: its success and its failure.
struct RequestKind
{
    const char* succeeded;
    const char* failed;
};
constexpr RequestKind kLoginKind = {"twitterLoginSucceeded", "twitterLoginDidFail"};
constexpr RequestKind kPostKind = {"twitterPostSucceeded", "twitterPostDidFail"};
constexpr RequestKind kTimelineKind = {"twitterHomeTimelineDidFinish", "twitterHomeTimelineDidFail"};
constexpr RequestKind kRequestKind = {"twitterRequestDidFinish", "twitterRequestDidFail"};

enum class WebLoginStep
{
    kNone,
    kRequestingToken,
    kAuthorizing,
    kExchangingVerifier,
    // The login has answered, or was cancelled: the screen closes at the
    // next turn.
    kFinished,
    kCancelled,
};

struct WebLogin
{
    WebLoginStep step = WebLoginStep::kNone;
    std::string requestToken;
    std::string requestTokenSecret;
    // Turns the page has waited for the user.
    int waited = 0;
    // Each login counts, so that a request of a closed one is not taken.
    int generation = 0;
};

struct PackageState
{
    std::string consumerKey;
    std::string consumerSecret;
    WebLogin webLogin;
    bool sheetShows = false;
    std::optional<TwitterComposedTweet> sentTweet;
};

PackageState& State()
{
    static PackageState* state = new PackageState();
    return *state;
}

PluginHttpExchanges& Exchanges()
{
    static PluginHttpExchanges* exchanges = new PluginHttpExchanges();
    return *exchanges;
}

void Answer(const char* method, const std::string& text)
{
    QueuePluginAnswer(kTwitterManagerObject, method, text);
}

std::string Field(const OAuthParameters& fields, const std::string& name)
{
    for (const auto& [key, value] : fields)
    {
        if (key == name)
            return value;
    }
    return std::string();
}

bool HasField(const OAuthParameters& fields, const std::string& name)
{
    for (const auto& field : fields)
    {
        if (field.first == name)
            return true;
    }
    return false;
}

// The settings a request needs ------------------------------------------------------

std::string Setting(const std::string& configured, const std::string& given)
{
    return given.empty() ? configured : given;
}

// The consumer's credentials, or false with the reason.
bool Consumer(OAuthCredentials& credentials, std::string& error)
{
    const DeviceConfiguration& configuration = GetDeviceConfiguration();
    credentials.consumerKey = Setting(configuration.twitterConsumerKey, State().consumerKey);
    credentials.consumerSecret = Setting(configuration.twitterConsumerSecret, State().consumerSecret);
    if (credentials.consumerKey.empty() || credentials.consumerSecret.empty())
        return error = "no Twitter consumer key and secret are set (twitterConsumerKey, twitterConsumerSecret)", false;
    return true;
}

// The resource's address under the base address, or false with the reason.
bool Resource(const std::string& resource, std::string& url, std::string& error)
{
    std::string base = GetDeviceConfiguration().twitterBaseURL;
    if (base.empty())
        return error = "no Twitter address is set (twitterBaseURL)", false;
    if (base.back() != '/')
        base += '/';
    url = base + resource;
    return true;
}

// The kept login ----------------------------------------------------------------------

std::string LoginPath()
{
    const std::string library = SearchPathForUserDirectory(kLibraryDirectory, true);
    return library.empty() ? library : library + "/" + kLoginFileName;
}

// The kept fields; none when nobody is logged in. False, with the reason,
// when the file is there but does not read.
bool ReadLogin(std::optional<OAuthParameters>& login, std::string& error)
{
    login.reset();
    const std::string path = LoginPath();
    const int file = path.empty() ? -1 : open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0)
        return errno == ENOENT || path.empty() ? true : (error = "the kept Twitter login cannot be opened", false);
    struct stat status = {};
    std::string text;
    bool read = fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= 0 &&
                static_cast<size_t>(status.st_size) <= kMaximumLoginFileBytes;
    if (read)
    {
        text.resize(static_cast<size_t>(status.st_size));
        read = ::read(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    close(file);
    if (!read || !IsValidUTF8(text))
        return error = "the kept Twitter login does not read; log in again", false;
    login = OAuthFormDecode(text);
    return true;
}

bool WriteLogin(const OAuthParameters& answer, std::string& error)
{
    OAuthParameters kept;
    for (const char* name : kLoginFields)
    {
        if (HasField(answer, name))
            kept.emplace_back(name, Field(answer, name));
    }
    const std::string text = OAuthFormEncode(kept);
    const std::string path = LoginPath();
    std::error_code failed;
    if (path.empty() || text.size() > kMaximumLoginFileBytes ||
        (std::filesystem::create_directories(std::filesystem::path(path).parent_path(), failed), failed))
        return error = "the login cannot be kept", false;
    // Written beside it and renamed over it, never readable by others.
    const std::string written = path + ".new";
    unlink(written.c_str());
    const int file = open(written.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool ok = file >= 0 && fchmod(file, 0600) == 0 &&
              write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(file) == 0;
    if (file >= 0)
        ok = close(file) == 0 && ok;
    ok = ok && rename(written.c_str(), path.c_str()) == 0;
    if (!ok)
    {
        unlink(written.c_str());
        return error = "the login cannot be kept", false;
    }
    return true;
}

// The user's credentials for a signed request; false, with the failure
// answered, when there is no usable login.
bool UserCredentials(const RequestKind& kind, OAuthCredentials& credentials)
{
    std::optional<OAuthParameters> login;
    std::string error;
    if (!ReadLogin(login, error) || !login)
    {
        Answer(kind.failed, error.empty() ? kNotLoggedIn : error);
        return false;
    }
    if (!Consumer(credentials, error))
    {
        Answer(kind.failed, error);
        return false;
    }
    credentials.token = Field(*login, "oauth_token");
    credentials.tokenSecret = Field(*login, "oauth_token_secret");
    return true;
}

// Answers ---------------------------------------------------------------------------

// What a failure tells scripts: a service's text with the values of the
// protocol's secrets taken out, never more than a text may hold.
std::string FailureText(const std::string& text, const std::string& fallback)
{
    if (text.empty() || !IsValidUTF8(text))
        return fallback;
    std::string cleaned;
    size_t start = 0;
    while (start <= text.size())
    {
        const size_t end = std::min(text.find('&', start), text.size());
        std::string field = text.substr(start, end - start);
        const std::string name = field.substr(0, field.find('='));
        if (name == "oauth_token" || name == "oauth_token_secret" || name == "oauth_verifier")
            field = name + "=(hidden)";
        cleaned += (start ? "&" : "") + field;
        start = end + 1;
    }
    return TruncateUTF8(cleaned, kMaximumTextBytes);
}

std::string StatusText(const PluginHttpResponse& response)
{
    if (!response.error.empty())
        return response.error;
    return response.statusLine.empty() ? "HTTP status " + std::to_string(response.status) : response.statusLine;
}

// A failed answer's reason: the connection's error, the JSON "error" of
// the service, or its status line.
std::string FailureOf(const PluginHttpResponse& response)
{
    if (!response.error.empty())
        return response.error;
    JsonValue answer;
    std::string ignored;
    if (ParseJsonDocument(response.body, GetPluginHttpSettings().bodyLimit, 64, answer, ignored))
    {
        if (const JsonValue* error = answer.Find("error"))
            return FailureText(error->kind == JsonValue::kString ? error->text : WriteJsonPayload(*error),
                               StatusText(response));
    }
    return StatusText(response);
}

void CompleteLogin(const PluginHttpResponse& response)
{
    if (!response.error.empty())
        return Answer(kLoginKind.failed, response.error);
    const OAuthParameters fields = OAuthFormDecode(response.body);
    if (!response.Succeeded() || !HasField(fields, "screen_name"))
        return Answer(kLoginKind.failed, FailureText(response.body, StatusText(response)));
    std::string error;
    if (!WriteLogin(fields, error))
        return Answer(kLoginKind.failed, error);
    Answer(kLoginKind.succeeded, "");
}

// A post succeeds only on a JSON object without an error.
void CompletePost(const PluginHttpResponse& response)
{
    JsonValue answer;
    std::string ignored;
    const bool posted =
        response.Succeeded() &&
        ParseJsonDocument(response.body, GetPluginHttpSettings().bodyLimit, 64, answer, ignored) &&
        answer.kind == JsonValue::kObject && !answer.Find("error") && !answer.Find("errors");
    if (posted)
        Answer(kPostKind.succeeded, "");
    else
        Answer(kPostKind.failed, FailureOf(response));
}

// The timeline's and the script's requests hand their answer text on.
std::function<void(const PluginHttpResponse&)> CompleteWithText(const RequestKind& kind)
{
    return [kind](const PluginHttpResponse& response) {
        if (!response.Succeeded())
            Answer(kind.failed, FailureOf(response));
        else if (!IsValidUTF8(response.body))
            Answer(kind.failed, "the answer is not UTF-8 text");
        else
            Answer(kind.succeeded, response.body);
    };
}

// Sending -----------------------------------------------------------------------------

struct SignedRequest
{
    OAuthRequest oauth;
    // A multipart body instead of the form's fields, with its content type.
    std::string multipartBody;
    std::string contentType;
};

void Send(const SignedRequest& signedRequest, const OAuthCredentials& credentials,
          PluginHttpExchanges::Completion completion)
{
    PluginHttpRequest request;
    request.method = signedRequest.oauth.method;
    request.url = signedRequest.oauth.url;
    request.headerLines.push_back("Authorization: " + OAuthAuthorizationNow(signedRequest.oauth, credentials));
    if (!signedRequest.contentType.empty())
    {
        request.headerLines.push_back("Content-Type: " + signedRequest.contentType);
        request.body = signedRequest.multipartBody;
    }
    else if (request.method != "GET" && request.method != "DELETE")
    {
        request.headerLines.push_back("Content-Type: application/x-www-form-urlencoded");
        request.body = OAuthFormEncode(signedRequest.oauth.formParameters);
    }
    Exchanges().Start(std::move(request), std::move(completion));
}

// The web login -----------------------------------------------------------------------

std::string Origin(const std::string& url)
{
    const std::string base = OAuthBaseAddress(url);
    const size_t schemeEnd = base.find("://");
    if (schemeEnd == std::string::npos || schemeEnd == 0)
        return std::string();
    return base.substr(0, base.find('/', schemeEnd + 3));
}

bool IsCallback(const std::string& address, const std::string& callback)
{
    return !callback.empty() && address.compare(0, callback.size(), callback) == 0 &&
           (address.size() == callback.size() || address[callback.size()] == '?') &&
           address.find('#') == std::string::npos;
}

void FinishWebLogin(WebLoginStep step)
{
    State().webLogin.step = step;
}

// The request token's answer: the authorize page loads with it.
void TakeRequestToken(int generation, const PluginHttpResponse& response)
{
    WebLogin& login = State().webLogin;
    if (login.generation != generation || login.step != WebLoginStep::kRequestingToken)
        return;
    const OAuthParameters fields = OAuthFormDecode(response.body);
    if (!response.Succeeded() || Field(fields, "oauth_token").empty() || !HasField(fields, "oauth_token_secret"))
    {
        Answer(kLoginKind.failed,
               response.error.empty() ? FailureText(response.body, StatusText(response)) : response.error);
        return FinishWebLogin(WebLoginStep::kFinished);
    }
    login.requestToken = Field(fields, "oauth_token");
    login.requestTokenSecret = Field(fields, "oauth_token_secret");
    login.step = WebLoginStep::kAuthorizing;
    login.waited = 0;
}

void ExchangeVerifier(const std::string& verifier)
{
    WebLogin& login = State().webLogin;
    OAuthCredentials credentials;
    SignedRequest request;
    std::string error;
    if (!Consumer(credentials, error) || !Resource("oauth/access_token", request.oauth.url, error))
    {
        Answer(kLoginKind.failed, error);
        return FinishWebLogin(WebLoginStep::kFinished);
    }
    credentials.token = login.requestToken;
    credentials.tokenSecret = login.requestTokenSecret;
    request.oauth.method = "POST";
    request.oauth.protocolExtras = {{"oauth_verifier", verifier}};
    login.step = WebLoginStep::kExchangingVerifier;
    const int generation = login.generation;
    Send(request, credentials, [generation](const PluginHttpResponse& response) {
        if (State().webLogin.generation != generation)
            return;
        CompleteLogin(response);
        FinishWebLogin(WebLoginStep::kFinished);
    });
}

// The web view is about to load the address.
void Navigate(const std::string& address)
{
    WebLogin& login = State().webLogin;
    if (login.step != WebLoginStep::kAuthorizing)
    {
        WarningString("Twitter login: no login page shows; the navigation is ignored");
        return;
    }
    login.waited = 0;
    if (IsCallback(address, GetDeviceConfiguration().twitterCallbackURL))
    {
        const size_t query = address.find('?');
        const OAuthParameters fields =
            OAuthFormDecode(query == std::string::npos ? std::string_view() : std::string_view(address).substr(query + 1));
        if (HasField(fields, "denied"))
            return FinishWebLogin(WebLoginStep::kCancelled);
        const std::string verifier = Field(fields, "oauth_verifier");
        if (Field(fields, "oauth_token") != login.requestToken || verifier.empty())
        {
            WarningString("Twitter login: the callback does not carry this login's request token and a verifier; "
                          "refused");
            return;
        }
        return ExchangeVerifier(verifier);
    }
    const std::string origin = Origin(address);
    if (!origin.empty() && origin == Origin(GetDeviceConfiguration().twitterAuthorizeURL))
        return;
    WarningString(origin.empty() ? std::string("Twitter login: refused to load an address that is no web page")
                                 : "Twitter login: refused to load a page of " + origin +
                                       "; only the service's login pages load");
}

void CloseWebLogin(int generation)
{
    WebLogin& login = State().webLogin;
    if (login.generation != generation)
        return;
    const bool answered = login.step == WebLoginStep::kFinished;
    login = WebLogin{};
    login.generation = generation + 1;
    if (!answered)
        Answer(kLoginKind.failed, "cancelled");
}

std::optional<std::string> PollWebLogin(int generation)
{
    WebLogin& login = State().webLogin;
    if (login.generation != generation || login.step == WebLoginStep::kFinished)
        return std::string("done");
    if (login.step == WebLoginStep::kCancelled)
        return std::string("cancel");
    // The user has as long to act as on any screen; the service's answers
    // are not timed.
    if (login.step == WebLoginStep::kAuthorizing && ++login.waited > GetPluginScreenTurns())
        return std::string("cancel");
    return std::nullopt;
}

void Step()
{
    Exchanges().Poll();
}

void Stop()
{
    Exchanges().CancelAll();
}

void Reset()
{
    Exchanges().CancelAll();
    const int generation = State().webLogin.generation;
    State() = PackageState();
    State().webLogin.generation = generation + 1;
}

const bool s_TwitterFake = AddPluginAction(kLoginScreen, nullptr) && AddPluginAction(kTweetSheet, nullptr) &&
                           AddPluginAction("twitter.navigate", &Navigate) &&
                           AddPluginFake({nullptr, &Step, &Stop, &Reset});

// A multipart form of the image as PNG and the status.
std::string MultipartBody(const std::vector<uint8_t>& png, const std::string& status)
{
    const std::string boundary = kMultipartBoundary;
    std::string body = "--" + boundary +
                       "\r\nContent-Disposition: form-data; name=\"media[]\"; filename=\"screenshot.png\"\r\n"
                       "Content-Type: application/octet-stream\r\n\r\n";
    body.append(png.begin(), png.end());
    body += "\r\n--" + boundary + "\r\nContent-Disposition: form-data; name=\"status\"\r\n\r\n" + status + "\r\n--" +
            boundary + "--\r\n";
    return body;
}

bool PathParameterAllowed(const std::string& path)
{
    if (path.size() < 2 || path[0] != '/' || path.size() > kMaximumRelativePathBytes || !IsValidUTF8(path))
        return false;
    for (const char c : path)
    {
        if (static_cast<unsigned char>(c) <= ' ' || c == '?' || c == '#' || c == '\\' || c == '%')
            return false;
    }
    return path.find("//") == std::string::npos && path.find("/../") == std::string::npos &&
           path.find("/./") == std::string::npos && path.compare(path.size() - 3, 3, "/..") != 0 &&
           path.compare(path.size() - 2, 2, "/.") != 0;
}

// The script's parameters: a JSON object of texts (numbers and booleans as
// their JSON text).
bool RequestParameters(const std::string& json, OAuthParameters& parameters, std::string& error)
{
    if (json.empty())
        return true;
    JsonValue object;
    if (!ParseJsonDocument(json, kMaximumParametersBytes, 2, object, error) || object.kind != JsonValue::kObject)
        return error = "the request's parameters are no JSON object", false;
    for (const auto& [name, value] : object.members)
    {
        if (value.kind == JsonValue::kString)
            parameters.emplace_back(name, value.text);
        else if (value.kind == JsonValue::kNumber || value.kind == JsonValue::kBool)
            parameters.emplace_back(name, WriteJsonPayload(value));
        else
            return error = "the request's parameter \"" + name + "\" is no text", false;
    }
    return true;
}
} // namespace

void Init(const std::string& consumerKey, const std::string& consumerSecret)
{
    State().consumerKey = consumerKey;
    State().consumerSecret = consumerSecret;
}

std::string InitConsumerKey()
{
    return State().consumerKey;
}

bool IsLoggedIn()
{
    std::optional<OAuthParameters> login;
    std::string error;
    return ReadLogin(login, error) && login.has_value();
}

std::optional<std::string> LoggedInUsername()
{
    std::optional<OAuthParameters> login;
    std::string error;
    if (!ReadLogin(login, error) || !login)
        return std::string();
    if (!HasField(*login, "screen_name"))
        return std::nullopt;
    return Field(*login, "screen_name");
}

void Login(const std::string& username, const std::string& password)
{
    OAuthCredentials credentials;
    SignedRequest request;
    std::string error;
    if (!Consumer(credentials, error) || !Resource("oauth/access_token", request.oauth.url, error))
        return Answer(kLoginKind.failed, error);
    request.oauth.method = "POST";
    request.oauth.formParameters = {
        {"x_auth_mode", "client_auth"}, {"x_auth_username", username}, {"x_auth_password", password}};
    Send(request, credentials, &CompleteLogin);
}

void ShowOauthLoginDialog()
{
    WebLogin& login = State().webLogin;
    if (login.step != WebLoginStep::kNone)
    {
        WarningString("Twitter login: the login screen shows already");
        return;
    }
    const DeviceConfiguration& configuration = GetDeviceConfiguration();
    OAuthCredentials credentials;
    SignedRequest request;
    std::string error;
    if (!Consumer(credentials, error) || !Resource("oauth/request_token", request.oauth.url, error))
        return Answer(kLoginKind.failed, error);
    if (configuration.twitterAuthorizeURL.empty() || configuration.twitterCallbackURL.empty())
        return Answer(kLoginKind.failed,
                      "no Twitter login addresses are set (twitterAuthorizeURL, twitterCallbackURL)");
    if (!CheckPluginHttpAddress(configuration.twitterAuthorizeURL, error))
        return Answer(kLoginKind.failed, "the Twitter login page is not loaded: " + error);
    request.oauth.method = "POST";
    request.oauth.protocolExtras = {{"oauth_callback", configuration.twitterCallbackURL}};
    login.step = WebLoginStep::kRequestingToken;
    const int generation = login.generation;
    Send(request, credentials,
         [generation](const PluginHttpResponse& response) { TakeRequestToken(generation, response); });
    ShowPluginScreen({kLoginScreen, "cancel", [generation] { return PollWebLogin(generation); },
                      [generation](const std::string&) { CloseWebLogin(generation); }});
}

void Logout()
{
    const std::string path = LoginPath();
    if (!path.empty())
        unlink(path.c_str());
}

void PostStatusUpdate(const std::string& status)
{
    OAuthCredentials credentials;
    if (!UserCredentials(kPostKind, credentials))
        return;
    SignedRequest request;
    std::string error;
    if (!Resource("1/statuses/update.json", request.oauth.url, error))
        return Answer(kPostKind.failed, error);
    request.oauth.method = "POST";
    request.oauth.formParameters = {{"status", status}};
    Send(request, credentials, &CompletePost);
}

void PostStatusUpdateWithImage(const std::string& status, const std::string& imagePath)
{
    std::string file, error;
    if (!ResolveApplicationFile(imagePath, file, error) || !std::filesystem::is_regular_file(file))
    {
        PrintConsole("image file does not exist at path: %s\n", imagePath.c_str());
        return Answer(kPostKind.failed, "image file does not exist at path: " + imagePath);
    }
    OAuthCredentials credentials;
    if (!UserCredentials(kPostKind, credentials))
        return;
    PluginImage image;
    SignedRequest request;
    std::vector<uint8_t> png;
    if (!ReadPluginImage(file, image, error) || !EncodePluginPng(image, png, error))
        return Answer(kPostKind.failed, "the image does not read: " + error);
    if (!Resource("1/statuses/update_with_media.json", request.oauth.url, error))
        return Answer(kPostKind.failed, error);
    request.oauth.method = "POST";
    request.multipartBody = MultipartBody(png, status);
    request.contentType = std::string("multipart/form-data; boundary=") + kMultipartBoundary;
    Send(request, credentials, &CompletePost);
}

void GetHomeTimeline()
{
    OAuthCredentials credentials;
    if (!UserCredentials(kTimelineKind, credentials))
        return;
    SignedRequest request;
    std::string error;
    if (!Resource("1/statuses/home_timeline.json", request.oauth.url, error))
        return Answer(kTimelineKind.failed, error);
    request.oauth.method = "GET";
    Send(request, credentials, CompleteWithText(kTimelineKind));
}

void PerformRequest(const std::string& httpMethod, const std::string& path, const std::string& parametersJson)
{
    OAuthCredentials credentials;
    if (!UserCredentials(kRequestKind, credentials))
        return;
    std::string method = httpMethod;
    for (char& c : method)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (method != "GET" && method != "POST" && method != "PUT" && method != "DELETE")
        return Answer(kRequestKind.failed, "the request's method is none of GET, POST, PUT and DELETE");
    if (!PathParameterAllowed(path))
        return Answer(kRequestKind.failed, "the request's path is not a plain path under the Twitter address");
    OAuthParameters parameters;
    SignedRequest request;
    std::string error;
    if (!RequestParameters(parametersJson, parameters, error) || !Resource(path.substr(1), request.oauth.url, error))
        return Answer(kRequestKind.failed, error);
    request.oauth.method = method;
    if ((method == "GET" || method == "DELETE") && !parameters.empty())
        request.oauth.url += "?" + OAuthFormEncode(parameters);
    else
        request.oauth.formParameters = std::move(parameters);
    Send(request, credentials, CompleteWithText(kRequestKind));
}

bool IsTweetSheetSupported()
{
    const std::optional<std::string> configured = GetPluginResult("_twitterIsTweetSheetSupported");
    return configured ? *configured == "1" || *configured == "true" : IsSystemVersionAtLeast("5.0");
}

bool CanUserTweet()
{
    const std::optional<std::string> configured = GetPluginResult("_twitterCanUserTweet");
    return IsTweetSheetSupported() && configured && (*configured == "1" || *configured == "true");
}

void ShowTweetComposer(const std::string& message, const std::string& imagePath, const std::string& link)
{
    if (!CanUserTweet() || State().sheetShows)
        return;
    TwitterComposedTweet tweet{message, std::string(), link};
    std::string error;
    if (!imagePath.empty() && (!ResolveApplicationFile(imagePath, tweet.imagePath, error) ||
                               !std::filesystem::is_regular_file(tweet.imagePath)))
        tweet.imagePath.clear();
    State().sheetShows = true;
    ShowPluginScreen({kTweetSheet, "cancel", nullptr, [tweet](const std::string& choice) {
                          State().sheetShows = false;
                          if (choice == "send")
                              State().sentTweet = tweet;
                          Answer("tweetSheetCompleted", choice == "send" ? "1" : "0");
                      }});
}

std::string StoredLoginPath()
{
    return LoginPath();
}

std::optional<TwitterComposedTweet> TakeSentTweet()
{
    std::optional<TwitterComposedTweet> tweet;
    tweet.swap(State().sentTweet);
    return tweet;
}

bool WaitForRequests(double seconds)
{
    return Exchanges().WaitUntilFinished(seconds);
}
} // namespace TwitterPackage
} // namespace Platform
