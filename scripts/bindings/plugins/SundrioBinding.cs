using System;
using System.Collections;
using System.Runtime.InteropServices;
using OrvexEngine;

// The utility plug-in: the platform's dialogs, prompts, web views,
// composers, activity indicators, review prompt, photo picker and image
// files, push registration, badge, status bar, device identifiers and
// languages. Every wrapper calls its native entry on the phone only and
// gives a fixed default elsewhere; answers come to SundrioManager.
public static class SundrioBinding
{
    // What GetCurrentLanguage gives away from the phone.
    public const string kDefaultLanguage = "en";

    // The platform is asked on every call: tests and editors switch it.
    static bool OnPhone
    {
        get { return Application.platform == RuntimePlatform.IPhonePlayer; }
    }

    [DllImport("__Internal")]
    private static extern bool _sundrioApplicationCanOpenUrl(string url);
    [DllImport("__Internal")]
    private static extern string _sundrioGetCurrentLanguage();
    [DllImport("__Internal")]
    private static extern string _sundrioGetLocalizedString(string key, string defaultValue);
    [DllImport("__Internal")]
    private static extern void _sundrioShowAlertWithTitleMessageAndButtons(string title, string message,
                                                                           string buttonsJson);
    [DllImport("__Internal")]
    private static extern void _sundrioSetPromptColors(uint borderColor, uint gradientStopOne, uint gradientStopTwo);
    [DllImport("__Internal")]
    private static extern void _sundrioShowPromptWithOneField(string title, string message, string placeHolder,
                                                              bool autocorrect);
    [DllImport("__Internal")]
    private static extern void _sundrioShowPromptWithTwoFields(string title, string message, string placeHolder1,
                                                               string placeHolder2, bool autocorrect);
    [DllImport("__Internal")]
    private static extern void _sundrioShowWebPage(string url, bool showControls);
    [DllImport("__Internal")]
    private static extern bool _sundrioIsEmailAvailable();
    [DllImport("__Internal")]
    private static extern bool _sundrioIsSMSAvailable();
    [DllImport("__Internal")]
    private static extern void _sundrioShowMailComposer(string toAddress, string subject, string body, bool isHTML);
    [DllImport("__Internal")]
    private static extern void _sundrioShowMailComposerWithAttachment(string filePathToAttachment,
                                                                      string attachmentMimeType,
                                                                      string attachmentFilename, string toAddress,
                                                                      string subject, string body, bool isHTML);
    [DllImport("__Internal")]
    private static extern void _sundrioShowSMSComposer(string recipientsJson, string body);
    [DllImport("__Internal")]
    private static extern void _sundrioShowActivityView();
    [DllImport("__Internal")]
    private static extern void _sundrioHideActivityView();
    [DllImport("__Internal")]
    private static extern void _sundrioShowBezelActivityViewWithLabel(string label);
    [DllImport("__Internal")]
    private static extern void _sundrioShowBezelActivityViewWithImage(string label, string imagePath);
    [DllImport("__Internal")]
    private static extern void _sundrioAskForReview(int launchesUntilPrompt, float hoursBetweenPrompts, string title,
                                                    string message, string iTunesAppId);
    [DllImport("__Internal")]
    private static extern void _sundrioAskForReviewImmediately(string title, string message, string iTunesAppId);
    [DllImport("__Internal")]
    private static extern void _sundrioSetPopoverPoint(float x, float y);
    [DllImport("__Internal")]
    private static extern void _sundrioPromptForPhoto(float scaledToSize, int promptType, float jpegCompression,
                                                      bool allowsEditing);
    [DllImport("__Internal")]
    private static extern void _sundrioResizeImageAtPath(string path, float width, float height);
    [DllImport("__Internal")]
    private static extern string _sundrioGetImageSize(string path);
    [DllImport("__Internal")]
    private static extern void _sundrioSaveImageToPhotoAlbum(string path);
    [DllImport("__Internal")]
    private static extern void _sundrioSetUrbanAirshipCredentials(string appKey, string appSecret, string alias);
    [DllImport("__Internal")]
    private static extern void _sundrioRegisterForRemoteNotifications(int types);
    [DllImport("__Internal")]
    private static extern int _sundrioGetEnabledRemoteNotificationTypes();
    [DllImport("__Internal")]
    private static extern int _sundrioGetBadgeCount();
    [DllImport("__Internal")]
    private static extern void _sundrioSetBadgeCount(int count);
    [DllImport("__Internal")]
    private static extern int _sundrioGetStatusBarOrientation();
    [DllImport("__Internal")]
    private static extern string _sundrioUniqueDeviceIdentifier();
    [DllImport("__Internal")]
    private static extern string _sundrioUniqueGlobalDeviceIdentifier();
    [DllImport("__Internal")]
    private static extern void _sundrioInlineWebViewShow(int x, int y, int width, int height);
    [DllImport("__Internal")]
    private static extern void _sundrioInlineWebViewClose();
    [DllImport("__Internal")]
    private static extern void _sundrioInlineWebViewSetUrl(string url);
    [DllImport("__Internal")]
    private static extern void _sundrioInlineWebViewSetFrame(int x, int y, int width, int height);

    public static bool ApplicationCanOpenUrl(string url)
    {
        return OnPhone && _sundrioApplicationCanOpenUrl(url);
    }

    public static string GetCurrentLanguage()
    {
        return OnPhone ? _sundrioGetCurrentLanguage() : kDefaultLanguage;
    }

    public static string GetLocalizedString(string key, string defaultValue)
    {
        return OnPhone ? _sundrioGetLocalizedString(key, defaultValue) : "";
    }

    public static void ShowAlertWithTitleMessageAndButton(string title, string message, string button)
    {
        ShowAlertWithTitleMessageAndButtons(title, message, new string[] { button });
    }

    public static void ShowAlertWithTitleMessageAndButtons(string title, string message, string[] buttons)
    {
        if (OnPhone)
            _sundrioShowAlertWithTitleMessageAndButtons(title, message, Json.Encode(buttons ?? new string[0]));
    }

    public static void SetPromptColors(uint borderColor, uint gradientStopOne, uint gradientStopTwo)
    {
        if (OnPhone)
            _sundrioSetPromptColors(borderColor, gradientStopOne, gradientStopTwo);
    }

    public static void ShowPromptWithOneField(string title, string message, string placeHolder, bool autocorrect)
    {
        if (OnPhone)
            _sundrioShowPromptWithOneField(title, message, placeHolder, autocorrect);
    }

    public static void ShowPromptWithTwoFields(string title, string message, string placeHolder1,
                                               string placeHolder2, bool autocorrect)
    {
        if (OnPhone)
            _sundrioShowPromptWithTwoFields(title, message, placeHolder1, placeHolder2, autocorrect);
    }

    public static void ShowWebPage(string url, bool showControls)
    {
        if (OnPhone)
            _sundrioShowWebPage(url, showControls);
    }

    public static bool IsEmailAvailable()
    {
        return OnPhone && _sundrioIsEmailAvailable();
    }

    public static bool IsSMSAvailable()
    {
        return OnPhone && _sundrioIsSMSAvailable();
    }

    public static void ShowMailComposer(string toAddress, string subject, string body, bool isHTML)
    {
        if (OnPhone)
            _sundrioShowMailComposer(toAddress, subject, body, isHTML);
    }

    public static void ShowMailComposerWithAttachment(string filePathToAttachment, string attachmentMimeType,
                                                      string attachmentFilename, string toAddress, string subject,
                                                      string body, bool isHTML)
    {
        if (OnPhone)
            _sundrioShowMailComposerWithAttachment(filePathToAttachment, attachmentMimeType, attachmentFilename,
                                                   toAddress, subject, body, isHTML);
    }

    public static void ShowSMSComposer(string body)
    {
        ShowSMSComposer(new string[0], body);
    }

    public static void ShowSMSComposer(string[] recipients, string body)
    {
        if (OnPhone)
            _sundrioShowSMSComposer(Json.Encode(recipients ?? new string[0]), body);
    }

    public static void ShowActivityView()
    {
        if (OnPhone)
            _sundrioShowActivityView();
    }

    public static void HideActivityView()
    {
        if (OnPhone)
            _sundrioHideActivityView();
    }

    public static void ShowBezelActivityViewWithLabel(string label)
    {
        if (OnPhone)
            _sundrioShowBezelActivityViewWithLabel(label);
    }

    public static void ShowBezelActivityViewWithImage(string label, string imagePath)
    {
        if (OnPhone)
            _sundrioShowBezelActivityViewWithImage(label, imagePath);
    }

    public static void AskForReview(int launchesUntilPrompt, float hoursBetweenPrompts, string title, string message,
                                    string iTunesAppId)
    {
        if (OnPhone)
            _sundrioAskForReview(launchesUntilPrompt, hoursBetweenPrompts, title, message, iTunesAppId);
    }

    public static void AskForReviewImmediately(string title, string message, string iTunesAppId)
    {
        if (OnPhone)
            _sundrioAskForReviewImmediately(title, message, iTunesAppId);
    }

    public static void SetPopoverPoint(float x, float y)
    {
        if (OnPhone)
            _sundrioSetPopoverPoint(x, y);
    }

    // Type 0 camera, 1 photo library, anything else lets the user choose.
    public static void PromptForPhoto(float scaledToSize)
    {
        PromptForPhoto(scaledToSize, 2);
    }

    public static void PromptForPhoto(float scaledToSize, int promptType)
    {
        PromptForPhoto(scaledToSize, promptType, 0.8f, false);
    }

    public static void PromptForPhoto(float scaledToSize, int promptType, float jpegCompression, bool allowsEditing)
    {
        if (OnPhone)
            _sundrioPromptForPhoto(scaledToSize, promptType, jpegCompression, allowsEditing);
    }

    public static void ResizeImageAtPath(string path, float width, float height)
    {
        if (OnPhone)
            _sundrioResizeImageAtPath(path, width, height);
    }

    // The native side answers "width,height"; anything else is (0, 0).
    public static Vector2 GetImageSize(string path)
    {
        if (!OnPhone)
            return Vector2.zero;
        string[] parts = (_sundrioGetImageSize(path) ?? "").Split(',');
        float width, height;
        if (parts.Length != 2 || !ParseSize(parts[0], out width) || !ParseSize(parts[1], out height))
            return Vector2.zero;
        return new Vector2(width, height);
    }

    static bool ParseSize(string text, out float value)
    {
        return float.TryParse(text, System.Globalization.NumberStyles.Float,
                              System.Globalization.CultureInfo.InvariantCulture, out value);
    }

    public static void SaveImageToPhotoAlbum(string path)
    {
        if (OnPhone)
            _sundrioSaveImageToPhotoAlbum(path);
    }

    public static void SetUrbanAirshipCredentials(string appKey, string appSecret)
    {
        SetUrbanAirshipCredentials(appKey, appSecret, null);
    }

    public static void SetUrbanAirshipCredentials(string appKey, string appSecret, string alias)
    {
        if (OnPhone)
            _sundrioSetUrbanAirshipCredentials(appKey, appSecret, alias);
    }

    public static void RegisterForRemoteNotifications(int types)
    {
        if (OnPhone)
            _sundrioRegisterForRemoteNotifications(types);
    }

    public static int GetEnabledRemoteNotificationTypes()
    {
        return OnPhone ? _sundrioGetEnabledRemoteNotificationTypes() : 0;
    }

    public static int GetBadgeCount()
    {
        return OnPhone ? _sundrioGetBadgeCount() : 0;
    }

    public static void SetBadgeCount(int count)
    {
        if (OnPhone)
            _sundrioSetBadgeCount(count);
    }

    public static int GetStatusBarOrientation()
    {
        return OnPhone ? _sundrioGetStatusBarOrientation() : 1;
    }

    public static string UniqueDeviceIdentifier()
    {
        return OnPhone ? _sundrioUniqueDeviceIdentifier() : "";
    }

    public static string UniqueGlobalDeviceIdentifier()
    {
        return OnPhone ? _sundrioUniqueGlobalDeviceIdentifier() : "";
    }

    public static void InlineWebViewShow(int x, int y, int width, int height)
    {
        if (OnPhone)
            _sundrioInlineWebViewShow(x, y, width, height);
    }

    public static void InlineWebViewClose()
    {
        if (OnPhone)
            _sundrioInlineWebViewClose();
    }

    public static void InlineWebViewSetUrl(string url)
    {
        if (OnPhone)
            _sundrioInlineWebViewSetUrl(url);
    }

    public static void InlineWebViewSetFrame(int x, int y, int width, int height)
    {
        if (OnPhone)
            _sundrioInlineWebViewSetFrame(x, y, width, height);
    }

    // Completes once the screenshot file of the persistent data folder is
    // whole (see DeferredSteps.CaptureScreenToFile); also away from the phone.
    public static IEnumerator TakeScreenShot(string fileName)
    {
        return new DeferredSteps.CaptureScreenToFile(fileName);
    }

    // On the phone only: a screenshot under a fresh name, then the mail
    // composer with it attached; no composer when the screenshot never
    // completed.
    public static IEnumerator ShowMailComposerWithScreenshot(MonoBehaviour host, string toAddress, string subject,
                                                             string body, bool isHTML)
    {
        return DeferredSteps.CaptureAndMailScreen(host, toAddress, subject, body, isHTML,
                                                  ShowMailComposerWithAttachment);
    }
}
