// The stand-in for the utility plug-in: alerts, prompts, web views, composers,
// activity views, the review prompt, the photo picker and image files, push
// registration, the badge, the status bar, device identifiers, languages and
// localised texts. Its entries record their calls in the hub and answer with
// the results configured there.

#include <iterator>

#include "Platform/Plugins/PluginEntryKit.h"

using namespace Platform::PluginEntryKit;

ORVEX_PLUGIN_ENTRY int32_t _sundrioApplicationCanOpenUrl(const char* url)
{
    return RecordBool(__func__, url);
}

ORVEX_PLUGIN_ENTRY char* _sundrioGetCurrentLanguage()
{
    return RecordText(__func__);
}

ORVEX_PLUGIN_ENTRY char* _sundrioGetLocalizedString(const char* key, const char* defaultValue)
{
    return RecordText(__func__, key, defaultValue);
}

ORVEX_PLUGIN_ENTRY void _sundrioShowAlertWithTitleMessageAndButtons(const char* title, const char* message, const char* buttonsJson)
{
    Record(__func__, title, message, buttonsJson);
}

ORVEX_PLUGIN_ENTRY void _sundrioSetPromptColors(uint32_t borderColor, uint32_t gradientStopOne, uint32_t gradientStopTwo)
{
    Record(__func__, borderColor, gradientStopOne, gradientStopTwo);
}

ORVEX_PLUGIN_ENTRY void _sundrioShowPromptWithOneField(const char* title, const char* message, const char* placeHolder, int32_t autocorrect)
{
    Record(__func__, title, message, placeHolder, autocorrect);
}

ORVEX_PLUGIN_ENTRY void _sundrioShowPromptWithTwoFields(const char* title, const char* message, const char* placeHolder1, const char* placeHolder2, int32_t autocorrect)
{
    Record(__func__, title, message, placeHolder1, placeHolder2, autocorrect);
}

ORVEX_PLUGIN_ENTRY void _sundrioShowWebPage(const char* url, int32_t showControls)
{
    Record(__func__, url, showControls);
}

ORVEX_PLUGIN_ENTRY int32_t _sundrioIsEmailAvailable()
{
    return RecordBool(__func__);
}

ORVEX_PLUGIN_ENTRY int32_t _sundrioIsSMSAvailable()
{
    return RecordBool(__func__);
}

ORVEX_PLUGIN_ENTRY void _sundrioShowMailComposer(const char* toAddress, const char* subject, const char* body, int32_t isHTML)
{
    Record(__func__, toAddress, subject, body, isHTML);
}

ORVEX_PLUGIN_ENTRY void _sundrioShowMailComposerWithAttachment(const char* filePathToAttachment, const char* attachmentMimeType, const char* attachmentFilename, const char* toAddress, const char* subject, const char* body, int32_t isHTML)
{
    Record(__func__, filePathToAttachment, attachmentMimeType, attachmentFilename, toAddress, subject, body, isHTML);
}

ORVEX_PLUGIN_ENTRY void _sundrioShowSMSComposer(const char* recipientsJson, const char* body)
{
    Record(__func__, recipientsJson, body);
}

ORVEX_PLUGIN_ENTRY void _sundrioShowActivityView()
{
    Record(__func__);
}

ORVEX_PLUGIN_ENTRY void _sundrioHideActivityView()
{
    Record(__func__);
}

ORVEX_PLUGIN_ENTRY void _sundrioShowBezelActivityViewWithLabel(const char* label)
{
    Record(__func__, label);
}

ORVEX_PLUGIN_ENTRY void _sundrioShowBezelActivityViewWithImage(const char* label, const char* imagePath)
{
    Record(__func__, label, imagePath);
}

ORVEX_PLUGIN_ENTRY void _sundrioAskForReview(int32_t launchesUntilPrompt, float hoursBetweenPrompts, const char* title, const char* message, const char* iTunesAppId)
{
    Record(__func__, launchesUntilPrompt, hoursBetweenPrompts, title, message, iTunesAppId);
}

ORVEX_PLUGIN_ENTRY void _sundrioAskForReviewImmediately(const char* title, const char* message, const char* iTunesAppId)
{
    Record(__func__, title, message, iTunesAppId);
}

ORVEX_PLUGIN_ENTRY void _sundrioSetPopoverPoint(float x, float y)
{
    Record(__func__, x, y);
}

ORVEX_PLUGIN_ENTRY void _sundrioPromptForPhoto(float scaledToSize, int32_t promptType, float jpegCompression, int32_t allowsEditing)
{
    Record(__func__, scaledToSize, promptType, jpegCompression, allowsEditing);
}

ORVEX_PLUGIN_ENTRY void _sundrioResizeImageAtPath(const char* path, float width, float height)
{
    Record(__func__, path, width, height);
}

ORVEX_PLUGIN_ENTRY char* _sundrioGetImageSize(const char* path)
{
    return RecordText(__func__, path);
}

ORVEX_PLUGIN_ENTRY void _sundrioSaveImageToPhotoAlbum(const char* path)
{
    Record(__func__, path);
}

ORVEX_PLUGIN_ENTRY void _sundrioSetUrbanAirshipCredentials(const char* appKey, const char* appSecret, const char* alias)
{
    Record(__func__, appKey, appSecret, alias);
}

ORVEX_PLUGIN_ENTRY void _sundrioRegisterForRemoteNotifications(int32_t types)
{
    Record(__func__, types);
}

ORVEX_PLUGIN_ENTRY int32_t _sundrioGetEnabledRemoteNotificationTypes()
{
    return RecordInt(__func__);
}

ORVEX_PLUGIN_ENTRY int32_t _sundrioGetBadgeCount()
{
    return RecordInt(__func__);
}

ORVEX_PLUGIN_ENTRY void _sundrioSetBadgeCount(int32_t count)
{
    Record(__func__, count);
}

ORVEX_PLUGIN_ENTRY int32_t _sundrioGetStatusBarOrientation()
{
    return RecordInt(__func__);
}

ORVEX_PLUGIN_ENTRY char* _sundrioUniqueDeviceIdentifier()
{
    return RecordText(__func__);
}

ORVEX_PLUGIN_ENTRY char* _sundrioUniqueGlobalDeviceIdentifier()
{
    return RecordText(__func__);
}

ORVEX_PLUGIN_ENTRY void _sundrioInlineWebViewShow(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Record(__func__, x, y, width, height);
}

ORVEX_PLUGIN_ENTRY void _sundrioInlineWebViewClose()
{
    Record(__func__);
}

ORVEX_PLUGIN_ENTRY void _sundrioInlineWebViewSetUrl(const char* url)
{
    Record(__func__, url);
}

ORVEX_PLUGIN_ENTRY void _sundrioInlineWebViewSetFrame(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Record(__func__, x, y, width, height);
}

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
} // namespace

const Platform::PluginEntry* Platform::GetSundrioPluginEntries(size_t& count)
{
    count = std::size(kSundrioEntries);
    return kSundrioEntries;
}
