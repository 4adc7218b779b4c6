// The stand-in for the utility plug-in: alerts, prompts, web views, composers,
// activity views, the review prompt, the photo picker and image files, push
// registration, the badge, the status bar, device identifiers, languages and
// localised texts. Its entries record their calls in the hub; a configured
// result answers a query before the stand-in's own.
//
// Index of this file:
//   [SECTION] State and answers
//   [SECTION] Screens: alerts, prompts, web pages, composers, the review prompt, the picker
//   [SECTION] Image files
//   [SECTION] Push notifications
//   [SECTION] Entries
//   [SECTION] Table, actions and the fake

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "Platform/DeviceConfiguration.h"
#include "Platform/Device.h"
#include "Platform/Folders.h"
#include "Platform/JsonPayload.h"
#include "Platform/Notifications.h"
#include "Platform/Plugins/PluginEntryKit.h"
#include "Platform/Plugins/PluginFiles.h"
#include "Platform/Plugins/PluginImages.h"
#include "Platform/Plugins/PluginShell.h"
#include "Platform/SharedApplication.h"
#include "Platform/TextLimits.h"
#include "Platform/UserDefaults.h"

using namespace Platform::PluginEntryKit;

// [SECTION] State and answers ---------------------------------------------------

namespace
{
constexpr const char* kManager = "SundrioManager";
// The screens' kinds, which are also the user's actions on them.
constexpr const char* kAlert = "sundrio.alert";
constexpr const char* kPrompt = "sundrio.prompt";
constexpr const char* kWebPage = "sundrio.webPage";
constexpr const char* kMail = "sundrio.mail";
constexpr const char* kSMS = "sundrio.sms";
constexpr const char* kPhoto = "sundrio.photo";
// The review alert's buttons, the first of them its default.
constexpr const char* kReviewRate = "Rate it now";
constexpr const char* kReviewLater = "Remind me later";
constexpr const char* kReviewNever = "No, thanks";

struct ReviewRecord
{
    int launches = 0;
    double lastPrompt = 0.0; // Unix seconds
    bool declined = false;
};

struct SundrioState
{
    uint32_t promptColors[3] = {0, 0, 0};
    float popoverX = 0.0f, popoverY = 0.0f;
    // The last picker's JPEG compression, which resizing writes with too.
    float pickerCompression = 0.8f;
    int badge = 0;
    std::string activity;
    bool inlineWebViewShown = false;
    int inlineWebViewFrame[4] = {0, 0, 0, 0};
    std::string inlineWebViewUrl;
    // Never logged.
    std::string airshipKey, airshipSecret, airshipAlias;
    bool registering = false;
    int requestedTypes = 0;
    int enabledTypes = 0;
    bool launchCounted = false;
    std::vector<std::string> photoAlbum;
    std::vector<int> observers;
};

SundrioState& Sundrio()
{
    static SundrioState* state = new SundrioState();
    return *state;
}

void Answer(const char* method, std::string text = std::string())
{
    Platform::QueuePluginAnswer(kManager, method, text);
}

// What the platform's log would show of the package.
void NativeLog(const std::string& line)
{
    std::fprintf(stderr, "Sundrio: %s\n", line.c_str());
}

std::string Text(const char* text)
{
    return text ? text : "";
}

// A JSON array of texts, as scripts hand buttons and recipients over.
bool TextArray(const char* json, std::vector<std::string>& texts, std::string& error)
{
    Platform::JsonValue value;
    if (!Platform::ParseJsonDocument(Text(json), Platform::kMaximumTextBytes, 2, value, error))
        return false;
    if (value.kind != Platform::JsonValue::kArray)
        return error = "not an array", false;
    texts.clear();
    for (const Platform::JsonValue& item : value.items)
    {
        if (item.kind != Platform::JsonValue::kString)
            return error = "an element is no text", false;
        texts.push_back(item.text);
    }
    return true;
}

// [SECTION] Screens --------------------------------------------------------------

// The user's choice is a button's title; one the alert lacks takes the first.
void ShowAlert(std::vector<std::string> buttons, std::function<void(const std::string&)> clicked = nullptr)
{
    if (buttons.empty())
    {
        NativeLog("an alert needs at least one button");
        return;
    }
    const std::string first = buttons.front();
    Platform::ShowPluginScreen({kAlert, first, nullptr, [buttons, clicked](const std::string& choice) {
                                    std::string button = choice;
                                    if (std::find(buttons.begin(), buttons.end(), choice) == buttons.end())
                                    {
                                        NativeLog("the alert has no button \"" + choice + "\"");
                                        button = buttons.front();
                                    }
                                    if (clicked)
                                        clicked(button);
                                    Answer("alertViewClickedButton", button);
                                }});
}

// The choice "cancel", or "enter:" and the text typed (two fields' texts
// joined by "|||").
void ShowPrompt(int fields)
{
    Platform::ShowPluginScreen({kPrompt, "cancel", nullptr, [fields](const std::string& choice) {
                                    constexpr std::string_view kEnter = "enter:";
                                    if (choice.rfind(kEnter, 0) != 0)
                                    {
                                        Answer("alertPromptCancelled");
                                        return;
                                    }
                                    std::string typed = choice.substr(kEnter.size());
                                    // One field cannot hold the separator's second text.
                                    if (fields == 1)
                                        typed = typed.substr(0, typed.find("|||"));
                                    else if (typed.find("|||") == std::string::npos)
                                        typed += "|||";
                                    Answer("alertPromptEnteredText", typed);
                                }});
}

// A composer: the view goes, then its result ("Cancelled" by default; any
// outcome it does not know is an empty result).
void ShowComposer(const char* kind, const char* finished, std::vector<std::string> outcomes)
{
    Platform::ShowPluginScreen({kind, "Cancelled", nullptr, [finished, outcomes](const std::string& choice) {
                                    Answer("dismissingViewController");
                                    const bool known =
                                        std::find(outcomes.begin(), outcomes.end(), choice) != outcomes.end();
                                    Answer(finished, known ? choice : std::string());
                                }});
}

void ShowMailComposer()
{
    ShowComposer(kMail, "mailComposerFinishedWithResult", {"Cancelled", "Saved", "Sent", "Failed"});
}

// The review prompt's bookkeeping lives in the application's Library.
std::string ReviewRecordPath()
{
    const std::string library = Platform::SearchPathForUserDirectory(Platform::kLibraryDirectory, true);
    return library.empty() ? library : library + "/SundrioReview.txt";
}

ReviewRecord ReadReviewRecord()
{
    ReviewRecord record;
    std::ifstream file(ReviewRecordPath());
    if (!(file >> record.launches >> record.lastPrompt >> record.declined))
        record = ReviewRecord();
    return record;
}

void WriteReviewRecord(const ReviewRecord& record)
{
    const std::string path = ReviewRecordPath();
    if (path.empty())
        return;
    std::error_code failed;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), failed);
    std::ofstream(path) << record.launches << ' ' << record.lastPrompt << ' ' << record.declined << '\n';
}

void ShowReviewAlert(const std::string& appId)
{
    ReviewRecord record = ReadReviewRecord();
    record.lastPrompt = static_cast<double>(std::time(nullptr));
    WriteReviewRecord(record);
    ShowAlert({kReviewRate, kReviewLater, kReviewNever}, [appId](const std::string& button) {
        if (button == kReviewLater)
            return;
        ReviewRecord answered = ReadReviewRecord();
        answered.declined = true;
        WriteReviewRecord(answered);
        if (button == kReviewRate)
            Platform::OpenURL("itms-apps://itunes.apple.com/app/id" + appId);
    });
}

// Counted once a process: the first call of a launch.
void AskForReview(int launchesUntilPrompt, float hoursBetweenPrompts, const std::string& appId)
{
    SundrioState& state = Sundrio();
    ReviewRecord record = ReadReviewRecord();
    if (!state.launchCounted)
    {
        state.launchCounted = true;
        ++record.launches;
        WriteReviewRecord(record);
    }
    const double sinceLast = static_cast<double>(std::time(nullptr)) - record.lastPrompt;
    if (!record.declined && record.launches >= launchesUntilPrompt && sinceLast >= hoursBetweenPrompts * 3600.0)
        ShowReviewAlert(appId);
}

// [SECTION] Image files ----------------------------------------------------------

// A script's path to an existing file of the application's folders.
bool ExistingApplicationFile(const char* path, std::string& resolved)
{
    std::string error;
    if (!Platform::ResolveApplicationFile(Text(path), resolved, error))
    {
        NativeLog(error);
        return false;
    }
    return std::filesystem::is_regular_file(resolved);
}

// A fresh name in Documents for a picked picture.
std::string NewPhotoPath(const std::string& documents)
{
    for (int number = 1;; ++number)
    {
        const std::string path = documents + "/photo-" + std::to_string(number) + ".jpg";
        if (!std::filesystem::exists(path))
            return path;
    }
}

// The configured picture, no larger than the size asks (its longer side),
// written as JPEG at the compression asked for. Empty on failure.
std::string SavePickedPhoto(float scaledToSize, float compression)
{
    const std::string& source = Platform::GetDeviceConfiguration().pluginPhoto;
    const std::string documents = Platform::DocumentsFolder();
    Platform::PluginImage image;
    std::string error;
    if (source.empty() || documents.empty() || !Platform::ReadPluginImage(source, image, error))
    {
        NativeLog(source.empty() ? "the photo library is empty" : error);
        return std::string();
    }
    const int longer = std::max(image.width, image.height);
    if (scaledToSize >= 1.0f && longer > scaledToSize)
    {
        const float scale = scaledToSize / static_cast<float>(longer);
        image = Platform::ScalePluginImage(image, static_cast<int>(std::lround(image.width * scale)),
                                           static_cast<int>(std::lround(image.height * scale)));
    }
    const std::string path = NewPhotoPath(documents);
    if (!Platform::WritePluginJpeg(path, image, compression, error))
    {
        NativeLog(error);
        return std::string();
    }
    return path;
}

// The choice "pick" takes the configured picture; anything else cancels.
void ShowPhotoPicker(float scaledToSize, float compression)
{
    Platform::ShowPluginScreen({kPhoto, "cancel", nullptr, [scaledToSize, compression](const std::string& choice) {
                                    const std::string path =
                                        choice == "pick" ? SavePickedPhoto(scaledToSize, compression) : "";
                                    if (path.empty())
                                        Answer("imagePickerDidCancel");
                                    else
                                        Answer("imageSavedToDocuments", path);
                                }});
}

void ResizeImage(const char* path, float width, float height)
{
    std::string resolved, error;
    Platform::PluginImage image;
    if (!ExistingApplicationFile(path, resolved))
        return;
    if (width < 1.0f || height < 1.0f || width > Platform::kMaximumPluginImageSide ||
        height > Platform::kMaximumPluginImageSide || !Platform::ReadPluginImage(resolved, image, error) ||
        !Platform::WritePluginJpeg(resolved,
                                   Platform::ScalePluginImage(image, static_cast<int>(std::lround(width)),
                                                              static_cast<int>(std::lround(height))),
                                   Sundrio().pickerCompression, error))
        NativeLog(error.empty() ? "cannot resize an image to " + std::to_string(width) + " x " +
                                      std::to_string(height)
                                : error);
}

std::string ImageSize(const char* path)
{
    std::string resolved, error;
    Platform::PluginImage image;
    if (!ExistingApplicationFile(path, resolved) || !Platform::ReadPluginImage(resolved, image, error))
        return "0,0";
    return std::to_string(image.width) + "," + std::to_string(image.height);
}

void SaveToPhotoAlbum(const char* path)
{
    std::string resolved, error;
    if (!ExistingApplicationFile(path, resolved))
        return;
    Platform::PluginImage image;
    if (!Platform::ReadPluginImage(resolved, image, error))
    {
        Answer("saveImageToPhotoAlbumFailed", error);
        return;
    }
    Sundrio().photoAlbum.push_back(resolved);
    Answer("saveImageToPhotoAlbumSucceeded");
}

// [SECTION] Push notifications ---------------------------------------------------

// The token's bytes as the plug-in hands them on: lower-case hexadecimal,
// without the brackets and blanks of their printed form.
std::string HexToken(const std::string& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char byte : bytes)
    {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

void RegisteredForRemoteNotifications(const std::string& token)
{
    SundrioState& state = Sundrio();
    if (!state.registering)
        return;
    state.registering = false;
    state.enabledTypes = state.requestedTypes;
    Answer("remoteRegistrationDidSucceed", HexToken(token));
    if (state.airshipKey.empty())
        return;
    // The push service knows the device by the token; the stand-in only
    // checks that both halves of the credentials were given.
    if (state.airshipSecret.empty())
        Answer("urbanAirshipRegistrationDidFail", "the Urban Airship application secret is missing");
    else
        Answer("urbanAirshipRegistrationDidSucceed");
}

void FailedToRegisterForRemoteNotifications(const std::string& error)
{
    SundrioState& state = Sundrio();
    if (!state.registering)
        return;
    state.registering = false;
    Answer("remoteRegistrationDidFail", error);
}

// The payload's "aps" dictionary as JSON; an empty object when it has none.
std::string ApsJson(const std::string& payload)
{
    Platform::JsonValue value;
    std::string error;
    if (!Platform::ParseJsonPayload(payload, value, error))
        return "{}";
    const Platform::JsonValue* aps = value.Find("aps");
    return aps && aps->kind == Platform::JsonValue::kObject ? Platform::WriteJsonPayload(*aps) : "{}";
}

void StartHearingTheSystem()
{
    SundrioState& state = Sundrio();
    if (!state.observers.empty())
        return;
    state.observers = {
        Platform::AddNotificationObserver("kOrvexDidRegisterForRemoteNotifications",
                                          [](const std::string&, const std::string& token) {
                                              RegisteredForRemoteNotifications(token);
                                          }),
        Platform::AddNotificationObserver("kOrvexDidFailToRegisterForRemoteNotifications",
                                          [](const std::string&, const std::string& error) {
                                              FailedToRegisterForRemoteNotifications(error);
                                          }),
        Platform::AddNotificationObserver("kOrvexDidReceiveRemoteNotification",
                                          [](const std::string&, const std::string& payload) {
                                              Answer("remoteNotificationWasReceived", ApsJson(payload));
                                          }),
        Platform::AddNotificationObserver("kOrvexDidLaunchWithRemoteNotification",
                                          [](const std::string&, const std::string& payload) {
                                              Answer("remoteNotificationWasReceivedAtLaunch", ApsJson(payload));
                                          }),
    };
}

void StopHearingTheSystem()
{
    for (int token : Sundrio().observers)
        Platform::RemoveNotificationObserver(token);
    Sundrio().observers.clear();
}

void ResetState()
{
    std::vector<int> observers = std::move(Sundrio().observers);
    Sundrio() = SundrioState();
    Sundrio().observers = std::move(observers);
}

// A stable identifier of the device (and, per application, of the bundle
// too) in 32 hexadecimal digits.
std::string DeviceIdentifier(bool perApplication)
{
    std::string seed = Platform::GetMachineName() + "|" + Platform::GetUserRoot();
    if (perApplication)
        seed += "|" + Platform::GetMainBundlePath();
    uint64_t halves[2] = {14695981039346656037ull, 1099511628211ull * 31};
    for (const unsigned char c : seed)
    {
        halves[0] = (halves[0] ^ c) * 1099511628211ull;
        halves[1] = (halves[1] ^ c) * 1099511628211ull + 7;
    }
    char text[33];
    std::snprintf(text, sizeof(text), "%016llx%016llx", static_cast<unsigned long long>(halves[0]),
                  static_cast<unsigned long long>(halves[1]));
    return text;
}

bool CanOpen(const std::string& url)
{
    for (const char* scheme : {"http:", "https:", "mailto:", "tel:", "sms:", "itms-apps:"})
        if (url.rfind(scheme, 0) == 0)
            return true;
    return false;
}
} // namespace

// [SECTION] Entries --------------------------------------------------------------

ORVEX_PLUGIN_ENTRY int32_t _sundrioApplicationCanOpenUrl(const char* url)
{
    Record(__func__, url);
    return BoolResult(__func__, CanOpen(Text(url)));
}

ORVEX_PLUGIN_ENTRY char* _sundrioGetCurrentLanguage()
{
    Record(__func__);
    const std::optional<std::vector<std::string>> languages = Platform::GetAppleLanguages();
    return TextResult(__func__, languages && !languages->empty() ? std::optional<std::string>(languages->front())
                                                                 : std::nullopt);
}

// The bundle holds no localised texts here: the default value stands.
ORVEX_PLUGIN_ENTRY char* _sundrioGetLocalizedString(const char* key, const char* defaultValue)
{
    Record(__func__, key, defaultValue);
    return TextResult(__func__, Text(defaultValue));
}

ORVEX_PLUGIN_ENTRY void _sundrioShowAlertWithTitleMessageAndButtons(const char* title, const char* message,
                                                                     const char* buttonsJson)
{
    Record(__func__, title, message, buttonsJson);
    std::vector<std::string> buttons;
    std::string error;
    if (!TextArray(buttonsJson, buttons, error))
    {
        NativeLog("an alert's buttons must be a JSON array of texts: " + error);
        return;
    }
    ShowAlert(std::move(buttons));
}

ORVEX_PLUGIN_ENTRY void _sundrioSetPromptColors(uint32_t borderColor, uint32_t gradientStopOne,
                                                uint32_t gradientStopTwo)
{
    Record(__func__, borderColor, gradientStopOne, gradientStopTwo);
    Sundrio().promptColors[0] = borderColor;
    Sundrio().promptColors[1] = gradientStopOne;
    Sundrio().promptColors[2] = gradientStopTwo;
}

ORVEX_PLUGIN_ENTRY void _sundrioShowPromptWithOneField(const char* title, const char* message,
                                                       const char* placeHolder, int32_t autocorrect)
{
    Record(__func__, title, message, placeHolder, autocorrect);
    ShowPrompt(1);
}

ORVEX_PLUGIN_ENTRY void _sundrioShowPromptWithTwoFields(const char* title, const char* message,
                                                        const char* placeHolder1, const char* placeHolder2,
                                                        int32_t autocorrect)
{
    Record(__func__, title, message, placeHolder1, placeHolder2, autocorrect);
    ShowPrompt(2);
}

ORVEX_PLUGIN_ENTRY void _sundrioShowWebPage(const char* url, int32_t showControls)
{
    Record(__func__, url, showControls);
    Platform::ShowPluginScreen({kWebPage, "close", nullptr,
                                [](const std::string&) { Answer("dismissingViewController"); }});
}

ORVEX_PLUGIN_ENTRY int32_t _sundrioIsEmailAvailable()
{
    Record(__func__);
    return BoolResult(__func__, 1);
}

ORVEX_PLUGIN_ENTRY int32_t _sundrioIsSMSAvailable()
{
    Record(__func__);
    return BoolResult(__func__, 1);
}

ORVEX_PLUGIN_ENTRY void _sundrioShowMailComposer(const char* toAddress, const char* subject, const char* body,
                                                 int32_t isHTML)
{
    Record(__func__, toAddress, subject, body, isHTML);
    if (BoolResult("_sundrioIsEmailAvailable", 1))
        ShowMailComposer();
}

ORVEX_PLUGIN_ENTRY void _sundrioShowMailComposerWithAttachment(const char* filePathToAttachment,
                                                               const char* attachmentMimeType,
                                                               const char* attachmentFilename, const char* toAddress,
                                                               const char* subject, const char* body, int32_t isHTML)
{
    Record(__func__, filePathToAttachment, attachmentMimeType, attachmentFilename, toAddress, subject, body, isHTML);
    std::string resolved;
    if (!ExistingApplicationFile(filePathToAttachment, resolved))
    {
        NativeLog("Cannot find attachment at path: " + Text(filePathToAttachment));
        return;
    }
    if (BoolResult("_sundrioIsEmailAvailable", 1))
        ShowMailComposer();
}

ORVEX_PLUGIN_ENTRY void _sundrioShowSMSComposer(const char* recipientsJson, const char* body)
{
    Record(__func__, recipientsJson, body);
    std::vector<std::string> recipients;
    std::string error;
    if (!TextArray(recipientsJson, recipients, error))
    {
        NativeLog("the recipients must be a JSON array of texts: " + error);
        return;
    }
    if (BoolResult("_sundrioIsSMSAvailable", 1))
        ShowComposer(kSMS, "smsComposerFinishedWithResult", {"Cancelled", "Sent", "Failed"});
}

ORVEX_PLUGIN_ENTRY void _sundrioShowActivityView()
{
    Record(__func__);
    Sundrio().activity = "activity";
}

ORVEX_PLUGIN_ENTRY void _sundrioHideActivityView()
{
    Record(__func__);
    Sundrio().activity.clear();
}

ORVEX_PLUGIN_ENTRY void _sundrioShowBezelActivityViewWithLabel(const char* label)
{
    Record(__func__, label);
    Sundrio().activity = "bezel " + Text(label);
}

// Without a readable image the bezel shows its label alone.
ORVEX_PLUGIN_ENTRY void _sundrioShowBezelActivityViewWithImage(const char* label, const char* imagePath)
{
    Record(__func__, label, imagePath);
    std::string resolved;
    Sundrio().activity = "bezel " + Text(label);
    if (ExistingApplicationFile(imagePath, resolved))
        Sundrio().activity += " with " + resolved;
}

ORVEX_PLUGIN_ENTRY void _sundrioAskForReview(int32_t launchesUntilPrompt, float hoursBetweenPrompts,
                                             const char* title, const char* message, const char* iTunesAppId)
{
    Record(__func__, launchesUntilPrompt, hoursBetweenPrompts, title, message, iTunesAppId);
    AskForReview(launchesUntilPrompt, hoursBetweenPrompts, Text(iTunesAppId));
}

ORVEX_PLUGIN_ENTRY void _sundrioAskForReviewImmediately(const char* title, const char* message,
                                                        const char* iTunesAppId)
{
    Record(__func__, title, message, iTunesAppId);
    ShowReviewAlert(Text(iTunesAppId));
}

ORVEX_PLUGIN_ENTRY void _sundrioSetPopoverPoint(float x, float y)
{
    Record(__func__, x, y);
    Sundrio().popoverX = x;
    Sundrio().popoverY = y;
}

ORVEX_PLUGIN_ENTRY void _sundrioPromptForPhoto(float scaledToSize, int32_t promptType, float jpegCompression,
                                               int32_t allowsEditing)
{
    Record(__func__, scaledToSize, promptType, jpegCompression, allowsEditing);
    Sundrio().pickerCompression = jpegCompression;
    ShowPhotoPicker(scaledToSize, jpegCompression);
}

ORVEX_PLUGIN_ENTRY void _sundrioResizeImageAtPath(const char* path, float width, float height)
{
    Record(__func__, path, width, height);
    ResizeImage(path, width, height);
}

ORVEX_PLUGIN_ENTRY char* _sundrioGetImageSize(const char* path)
{
    Record(__func__, path);
    return TextResult(__func__, ImageSize(path));
}

ORVEX_PLUGIN_ENTRY void _sundrioSaveImageToPhotoAlbum(const char* path)
{
    Record(__func__, path);
    SaveToPhotoAlbum(path);
}

// The secret is kept for the registration and never written anywhere; the
// call log shows it masked.
ORVEX_PLUGIN_ENTRY void _sundrioSetUrbanAirshipCredentials(const char* appKey, const char* appSecret,
                                                           const char* alias)
{
    Record(__func__, appKey, appSecret && *appSecret ? "********" : "", alias);
    Sundrio().airshipKey = Text(appKey);
    Sundrio().airshipSecret = Text(appSecret);
    Sundrio().airshipAlias = Text(alias);
}

// The system answers with the device token it has (the application
// delegate's), or later, when it arrives or fails.
ORVEX_PLUGIN_ENTRY void _sundrioRegisterForRemoteNotifications(int32_t types)
{
    Record(__func__, types);
    SundrioState& state = Sundrio();
    state.requestedTypes = types;
    state.registering = true;
}

ORVEX_PLUGIN_ENTRY int32_t _sundrioGetEnabledRemoteNotificationTypes()
{
    Record(__func__);
    return IntResult(__func__, Sundrio().enabledTypes);
}

ORVEX_PLUGIN_ENTRY int32_t _sundrioGetBadgeCount()
{
    Record(__func__);
    return IntResult(__func__, Sundrio().badge);
}

ORVEX_PLUGIN_ENTRY void _sundrioSetBadgeCount(int32_t count)
{
    Record(__func__, count);
    Sundrio().badge = count;
}

ORVEX_PLUGIN_ENTRY int32_t _sundrioGetStatusBarOrientation()
{
    Record(__func__);
    return IntResult(__func__, Platform::GetStatusBarOrientation());
}

ORVEX_PLUGIN_ENTRY char* _sundrioUniqueDeviceIdentifier()
{
    Record(__func__);
    return TextResult(__func__, DeviceIdentifier(true));
}

ORVEX_PLUGIN_ENTRY char* _sundrioUniqueGlobalDeviceIdentifier()
{
    Record(__func__);
    return TextResult(__func__, DeviceIdentifier(false));
}

ORVEX_PLUGIN_ENTRY void _sundrioInlineWebViewShow(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Record(__func__, x, y, width, height);
    SundrioState& state = Sundrio();
    state.inlineWebViewShown = true;
    state.inlineWebViewFrame[0] = x;
    state.inlineWebViewFrame[1] = y;
    state.inlineWebViewFrame[2] = width;
    state.inlineWebViewFrame[3] = height;
}

ORVEX_PLUGIN_ENTRY void _sundrioInlineWebViewClose()
{
    Record(__func__);
    Sundrio().inlineWebViewShown = false;
    Sundrio().inlineWebViewUrl.clear();
}

// Without a shown view there is nothing to load into or move.
ORVEX_PLUGIN_ENTRY void _sundrioInlineWebViewSetUrl(const char* url)
{
    Record(__func__, url);
    if (Sundrio().inlineWebViewShown)
        Sundrio().inlineWebViewUrl = Text(url);
}

ORVEX_PLUGIN_ENTRY void _sundrioInlineWebViewSetFrame(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Record(__func__, x, y, width, height);
    if (Sundrio().inlineWebViewShown)
        _sundrioInlineWebViewShow(x, y, width, height);
}

// [SECTION] Table, actions and the fake -----------------------------------------

namespace
{
const Platform::PluginEntry kSundrioEntries[] = {
    ORVEX_PLUGIN_ROW(_sundrioApplicationCanOpenUrl),
    ORVEX_PLUGIN_ROW(_sundrioGetCurrentLanguage),
    ORVEX_PLUGIN_ROW(_sundrioGetLocalizedString),
    ORVEX_PLUGIN_ROW(_sundrioShowAlertWithTitleMessageAndButtons),
    ORVEX_PLUGIN_ROW(_sundrioSetPromptColors),
    ORVEX_PLUGIN_ROW(_sundrioShowPromptWithOneField),
    ORVEX_PLUGIN_ROW(_sundrioShowPromptWithTwoFields),
    ORVEX_PLUGIN_ROW(_sundrioShowWebPage),
    ORVEX_PLUGIN_ROW(_sundrioIsEmailAvailable),
    ORVEX_PLUGIN_ROW(_sundrioIsSMSAvailable),
    ORVEX_PLUGIN_ROW(_sundrioShowMailComposer),
    ORVEX_PLUGIN_ROW(_sundrioShowMailComposerWithAttachment),
    ORVEX_PLUGIN_ROW(_sundrioShowSMSComposer),
    ORVEX_PLUGIN_ROW(_sundrioShowActivityView),
    ORVEX_PLUGIN_ROW(_sundrioHideActivityView),
    ORVEX_PLUGIN_ROW(_sundrioShowBezelActivityViewWithLabel),
    ORVEX_PLUGIN_ROW(_sundrioShowBezelActivityViewWithImage),
    ORVEX_PLUGIN_ROW(_sundrioAskForReview),
    ORVEX_PLUGIN_ROW(_sundrioAskForReviewImmediately),
    ORVEX_PLUGIN_ROW(_sundrioSetPopoverPoint),
    ORVEX_PLUGIN_ROW(_sundrioPromptForPhoto),
    ORVEX_PLUGIN_ROW(_sundrioResizeImageAtPath),
    ORVEX_PLUGIN_ROW(_sundrioGetImageSize),
    ORVEX_PLUGIN_ROW(_sundrioSaveImageToPhotoAlbum),
    ORVEX_PLUGIN_ROW(_sundrioSetUrbanAirshipCredentials),
    ORVEX_PLUGIN_ROW(_sundrioRegisterForRemoteNotifications),
    ORVEX_PLUGIN_ROW(_sundrioGetEnabledRemoteNotificationTypes),
    ORVEX_PLUGIN_ROW(_sundrioGetBadgeCount),
    ORVEX_PLUGIN_ROW(_sundrioSetBadgeCount),
    ORVEX_PLUGIN_ROW(_sundrioGetStatusBarOrientation),
    ORVEX_PLUGIN_ROW(_sundrioUniqueDeviceIdentifier),
    ORVEX_PLUGIN_ROW(_sundrioUniqueGlobalDeviceIdentifier),
    ORVEX_PLUGIN_ROW(_sundrioInlineWebViewShow),
    ORVEX_PLUGIN_ROW(_sundrioInlineWebViewClose),
    ORVEX_PLUGIN_ROW(_sundrioInlineWebViewSetUrl),
    ORVEX_PLUGIN_ROW(_sundrioInlineWebViewSetFrame),
};
static_assert(std::size(kSundrioEntries) == 36);

const bool s_SundrioFake = [] {
    for (const char* kind : {kAlert, kPrompt, kWebPage, kMail, kSMS, kPhoto})
        Platform::AddPluginAction(kind, nullptr);
    return Platform::AddPluginFake({&StartHearingTheSystem, nullptr, &StopHearingTheSystem, &ResetState});
}();
} // namespace

const Platform::PluginEntry* Platform::GetSundrioPluginEntries(size_t& count)
{
    count = std::size(kSundrioEntries);
    return kSundrioEntries;
}

std::string Platform::DescribeSundrioFake()
{
    const SundrioState& state = Sundrio();
    char colours[64];
    std::snprintf(colours, sizeof(colours), "%08X %08X %08X", state.promptColors[0], state.promptColors[1],
                  state.promptColors[2]);
    std::string text = "activity=" + state.activity + "\nbadge=" + std::to_string(state.badge) +
                       "\ncolours=" + colours + "\nenabled=" + std::to_string(state.enabledTypes) +
                       "\ninline=" + (state.inlineWebViewShown ? "shown " : "closed ") +
                       std::to_string(state.inlineWebViewFrame[0]) + "," + std::to_string(state.inlineWebViewFrame[1]) +
                       "," + std::to_string(state.inlineWebViewFrame[2]) + "," +
                       std::to_string(state.inlineWebViewFrame[3]) + " " + state.inlineWebViewUrl + "\n";
    for (const std::string& photo : state.photoAlbum)
        text += "album=" + photo + "\n";
    return text;
}
