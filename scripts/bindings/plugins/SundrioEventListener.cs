using System.Collections.Generic;
using OrvexEngine;

// Logs every answer of SundrioManager while enabled. The push device token
// is a secret of the device: only its length is logged.
public class SundrioEventListener : MonoBehaviour
{
    void OnEnable()
    {
        SundrioManager.dismissingViewControllerEvent += OnDismissingViewController;
        SundrioManager.imagePickerDidCancelEvent += OnImagePickerDidCancel;
        SundrioManager.imageSavedToDocumentsEvent += OnImageSavedToDocuments;
        SundrioManager.saveImageToPhotoAlbumSucceededEvent += OnSaveImageToPhotoAlbumSucceeded;
        SundrioManager.saveImageToPhotoAlbumFailedEvent += OnSaveImageToPhotoAlbumFailed;
        SundrioManager.alertViewClickedButtonEvent += OnAlertViewClickedButton;
        SundrioManager.alertPromptCancelledEvent += OnAlertPromptCancelled;
        SundrioManager.alertPromptEnteredTextEvent += OnAlertPromptEnteredText;
        SundrioManager.alertPromptEnteredMultipleTextEvent += OnAlertPromptEnteredMultipleText;
        SundrioManager.remoteRegistrationDidSucceedEvent += OnRemoteRegistrationDidSucceed;
        SundrioManager.remoteRegistrationDidFailEvent += OnRemoteRegistrationDidFail;
        SundrioManager.urbanAirshipRegistrationDidSucceedEvent += OnUrbanAirshipRegistrationDidSucceed;
        SundrioManager.urbanAirshipRegistrationDidFailEvent += OnUrbanAirshipRegistrationDidFail;
        SundrioManager.remoteNotificationWasReceivedEvent += OnRemoteNotificationWasReceived;
        SundrioManager.remoteNotificationWasReceivedAtLaunchEvent += OnRemoteNotificationWasReceivedAtLaunch;
        SundrioManager.mailComposerFinishedEvent += OnMailComposerFinished;
        SundrioManager.smsComposerFinishedEvent += OnSmsComposerFinished;
    }

    void OnDisable()
    {
        SundrioManager.dismissingViewControllerEvent -= OnDismissingViewController;
        SundrioManager.imagePickerDidCancelEvent -= OnImagePickerDidCancel;
        SundrioManager.imageSavedToDocumentsEvent -= OnImageSavedToDocuments;
        SundrioManager.saveImageToPhotoAlbumSucceededEvent -= OnSaveImageToPhotoAlbumSucceeded;
        SundrioManager.saveImageToPhotoAlbumFailedEvent -= OnSaveImageToPhotoAlbumFailed;
        SundrioManager.alertViewClickedButtonEvent -= OnAlertViewClickedButton;
        SundrioManager.alertPromptCancelledEvent -= OnAlertPromptCancelled;
        SundrioManager.alertPromptEnteredTextEvent -= OnAlertPromptEnteredText;
        SundrioManager.alertPromptEnteredMultipleTextEvent -= OnAlertPromptEnteredMultipleText;
        SundrioManager.remoteRegistrationDidSucceedEvent -= OnRemoteRegistrationDidSucceed;
        SundrioManager.remoteRegistrationDidFailEvent -= OnRemoteRegistrationDidFail;
        SundrioManager.urbanAirshipRegistrationDidSucceedEvent -= OnUrbanAirshipRegistrationDidSucceed;
        SundrioManager.urbanAirshipRegistrationDidFailEvent -= OnUrbanAirshipRegistrationDidFail;
        SundrioManager.remoteNotificationWasReceivedEvent -= OnRemoteNotificationWasReceived;
        SundrioManager.remoteNotificationWasReceivedAtLaunchEvent -= OnRemoteNotificationWasReceivedAtLaunch;
        SundrioManager.mailComposerFinishedEvent -= OnMailComposerFinished;
        SundrioManager.smsComposerFinishedEvent -= OnSmsComposerFinished;
    }

    void OnDismissingViewController()
    {
        Debug.Log("dismissingViewControllerEvent");
    }

    void OnImagePickerDidCancel()
    {
        Debug.Log("imagePickerDidCancelEvent");
    }

    void OnImageSavedToDocuments(string text)
    {
        Debug.Log("imageSavedToDocumentsEvent: " + text);
    }

    void OnSaveImageToPhotoAlbumSucceeded()
    {
        Debug.Log("saveImageToPhotoAlbumSucceededEvent");
    }

    void OnSaveImageToPhotoAlbumFailed(string text)
    {
        Debug.Log("saveImageToPhotoAlbumFailedEvent: " + text);
    }

    void OnAlertViewClickedButton(string text)
    {
        Debug.Log("alertViewClickedButtonEvent: " + text);
    }

    void OnAlertPromptCancelled()
    {
        Debug.Log("alertPromptCancelledEvent");
    }

    void OnAlertPromptEnteredText(string text)
    {
        Debug.Log("alertPromptEnteredTextEvent: " + text);
    }

    void OnAlertPromptEnteredMultipleText(string first, string second)
    {
        Debug.Log("alertPromptEnteredMultipleTextEvent: " + first + ", second: " + second);
    }

    void OnRemoteRegistrationDidSucceed(string deviceToken)
    {
        Debug.Log("remoteRegistrationDidSucceedEvent: a device token of " + (deviceToken ?? "").Length + " characters");
    }

    void OnRemoteRegistrationDidFail(string text)
    {
        Debug.Log("remoteRegistrationDidFailEvent: " + text);
    }

    void OnUrbanAirshipRegistrationDidSucceed()
    {
        Debug.Log("urbanAirshipRegistrationDidSucceedEvent");
    }

    void OnUrbanAirshipRegistrationDidFail(string text)
    {
        Debug.Log("urbanAirshipRegistrationDidFailEvent: " + text);
    }

    void OnRemoteNotificationWasReceived(Dictionary<string, object> notification)
    {
        Debug.Log("remoteNotificationWasReceivedEvent");
        ObjectDumper.LogObject(notification);
    }

    void OnRemoteNotificationWasReceivedAtLaunch(Dictionary<string, object> notification)
    {
        Debug.Log("remoteNotificationWasReceivedAtLaunchEvent");
        ObjectDumper.LogObject(notification);
    }

    void OnMailComposerFinished(string text)
    {
        Debug.Log("mailComposerFinishedEvent: " + text);
    }

    void OnSmsComposerFinished(string text)
    {
        Debug.Log("smsComposerFinishedEvent: " + text);
    }
}
