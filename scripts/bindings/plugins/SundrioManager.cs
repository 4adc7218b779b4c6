using System;
using System.Collections;
using System.Collections.Generic;
using OrvexEngine;

// The utility plug-in's answers as static events. The class makes its own
// object on first touch (subscribe before asking for anything that
// answers). Events are raised directly when they have subscribers, except
// the photo album's, which go subscriber by subscriber.
public class SundrioManager : PluginManagerBase
{
    public static event Action dismissingViewControllerEvent;
    public static event Action imagePickerDidCancelEvent;
    public static event Action<string> imageSavedToDocumentsEvent;
    public static event Action saveImageToPhotoAlbumSucceededEvent;
    public static event Action<string> saveImageToPhotoAlbumFailedEvent;
    public static event Action<string> alertViewClickedButtonEvent;
    public static event Action alertPromptCancelledEvent;
    public static event Action<string> alertPromptEnteredTextEvent;
    public static event Action<string, string> alertPromptEnteredMultipleTextEvent;
    public static event Action<string> remoteRegistrationDidSucceedEvent;
    public static event Action<string> remoteRegistrationDidFailEvent;
    public static event Action urbanAirshipRegistrationDidSucceedEvent;
    public static event Action<string> urbanAirshipRegistrationDidFailEvent;
    public static event Action<Dictionary<string, object>> remoteNotificationWasReceivedEvent;
    public static event Action<Dictionary<string, object>> remoteNotificationWasReceivedAtLaunchEvent;
    public static event Action<string> mailComposerFinishedEvent;
    public static event Action<string> smsComposerFinishedEvent;

    static SundrioManager()
    {
        CreateManagerObject(typeof(SundrioManager));
    }

    // Fetches the address (a file:// address of a picked image, say) into a
    // texture: onLoaded only when the request succeeded, onError (optional)
    // with the error otherwise; the request is always let go.
    public static IEnumerator TextureFromFileAtPath(string address, Action<Texture2D> onLoaded, Action<string> onError)
    {
        return DeferredSteps.DownloadTexture(address, onLoaded, onError);
    }

    public void dismissingViewController(string ignored)
    {
        if (dismissingViewControllerEvent != null)
            dismissingViewControllerEvent();
    }

    public void imagePickerDidCancel(string ignored)
    {
        if (imagePickerDidCancelEvent != null)
            imagePickerDidCancelEvent();
    }

    public void imageSavedToDocuments(string path)
    {
        if (imageSavedToDocumentsEvent != null)
            imageSavedToDocumentsEvent(path);
    }

    public void saveImageToPhotoAlbumSucceeded(string ignored)
    {
        Fire(saveImageToPhotoAlbumSucceededEvent);
    }

    public void saveImageToPhotoAlbumFailed(string error)
    {
        Fire(saveImageToPhotoAlbumFailedEvent, error);
    }

    public void alertViewClickedButton(string button)
    {
        if (alertViewClickedButtonEvent != null)
            alertViewClickedButtonEvent(button);
    }

    public void alertPromptCancelled(string ignored)
    {
        if (alertPromptCancelledEvent != null)
            alertPromptCancelledEvent();
    }

    // One field's text, or the two fields joined by "|||".
    public void alertPromptEnteredText(string payload)
    {
        string[] fields = PluginPayload.SplitFields(payload);
        if (fields.Length == 1 && alertPromptEnteredTextEvent != null)
            alertPromptEnteredTextEvent(fields[0]);
        else if (fields.Length == 2 && alertPromptEnteredMultipleTextEvent != null)
            alertPromptEnteredMultipleTextEvent(fields[0], fields[1]);
    }

    public void remoteRegistrationDidSucceed(string deviceToken)
    {
        if (remoteRegistrationDidSucceedEvent != null)
            remoteRegistrationDidSucceedEvent(deviceToken);
    }

    public void remoteRegistrationDidFail(string error)
    {
        if (remoteRegistrationDidFailEvent != null)
            remoteRegistrationDidFailEvent(error);
    }

    public void urbanAirshipRegistrationDidSucceed(string ignored)
    {
        if (urbanAirshipRegistrationDidSucceedEvent != null)
            urbanAirshipRegistrationDidSucceedEvent();
    }

    public void urbanAirshipRegistrationDidFail(string error)
    {
        if (urbanAirshipRegistrationDidFailEvent != null)
            urbanAirshipRegistrationDidFailEvent(error);
    }

    public void remoteNotificationWasReceived(string json)
    {
        if (remoteNotificationWasReceivedEvent != null)
            remoteNotificationWasReceivedEvent(json.DictionaryFromJson());
    }

    public void remoteNotificationWasReceivedAtLaunch(string json)
    {
        if (remoteNotificationWasReceivedAtLaunchEvent != null)
            remoteNotificationWasReceivedAtLaunchEvent(json.DictionaryFromJson());
    }

    public void mailComposerFinishedWithResult(string result)
    {
        if (mailComposerFinishedEvent != null)
            mailComposerFinishedEvent(result);
    }

    public void smsComposerFinishedWithResult(string result)
    {
        if (smsComposerFinishedEvent != null)
            smsComposerFinishedEvent(result);
    }
}
