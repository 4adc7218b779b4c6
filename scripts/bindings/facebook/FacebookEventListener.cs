using System;
using OrvexEngine;

// Logs every event of FacebookManager that games hear while enabled (not
// the binding's own login event, nor the first extra signal). A dialog's
// final address is shown without its query and fragment, which can carry
// tokens.
public class FacebookEventListener : MonoBehaviour
{
    void OnEnable()
    {
        FacebookManager.facebookLoginSucceededEvent += OnLoginSucceeded;
        FacebookManager.facebookLoginDidFailEvent += OnLoginDidFail;
        FacebookManager.facebookDidLogoutEvent += OnDidLogout;
        FacebookManager.facebookExtraDateEvent += OnExtraDate;
        FacebookManager.facebookExtraSignalTwoEvent += OnExtraSignalTwo;
        FacebookManager.facebookDialogDidCompleteEvent += OnDialogDidComplete;
        FacebookManager.facebookErrorEvent += OnError;
        FacebookManager.facebookDialogDidNotCompleteEvent += OnDialogDidNotComplete;
        FacebookManager.facebookDialogDidCompleteWithUrlEvent += OnDialogDidCompleteWithUrl;
        FacebookManager.facebookDidReceiveCustomRequestEvent += OnDidReceiveCustomRequest;
        FacebookManager.facebookCustomRequestDidFailEvent += OnCustomRequestDidFail;
        FacebookManager.facebookComposerCompletedEvent += OnComposerCompleted;
        FacebookManager.facebookReauthorizationWithReadPermissionsFailedEvent += OnReadReauthorizationFailed;
        FacebookManager.facebookReauthorizationWithReadPermissionsSucceededEvent += OnReadReauthorizationSucceeded;
        FacebookManager.facebookReauthorizationWithPublishPermissionsFailedEvent += OnPublishReauthorizationFailed;
        FacebookManager.facebookReauthorizationWithPublishPermissionsSucceededEvent += OnPublishReauthorizationSucceeded;
    }

    void OnDisable()
    {
        FacebookManager.facebookLoginSucceededEvent -= OnLoginSucceeded;
        FacebookManager.facebookLoginDidFailEvent -= OnLoginDidFail;
        FacebookManager.facebookDidLogoutEvent -= OnDidLogout;
        FacebookManager.facebookExtraDateEvent -= OnExtraDate;
        FacebookManager.facebookExtraSignalTwoEvent -= OnExtraSignalTwo;
        FacebookManager.facebookDialogDidCompleteEvent -= OnDialogDidComplete;
        FacebookManager.facebookErrorEvent -= OnError;
        FacebookManager.facebookDialogDidNotCompleteEvent -= OnDialogDidNotComplete;
        FacebookManager.facebookDialogDidCompleteWithUrlEvent -= OnDialogDidCompleteWithUrl;
        FacebookManager.facebookDidReceiveCustomRequestEvent -= OnDidReceiveCustomRequest;
        FacebookManager.facebookCustomRequestDidFailEvent -= OnCustomRequestDidFail;
        FacebookManager.facebookComposerCompletedEvent -= OnComposerCompleted;
        FacebookManager.facebookReauthorizationWithReadPermissionsFailedEvent -= OnReadReauthorizationFailed;
        FacebookManager.facebookReauthorizationWithReadPermissionsSucceededEvent -= OnReadReauthorizationSucceeded;
        FacebookManager.facebookReauthorizationWithPublishPermissionsFailedEvent -= OnPublishReauthorizationFailed;
        FacebookManager.facebookReauthorizationWithPublishPermissionsSucceededEvent -= OnPublishReauthorizationSucceeded;
    }

    void OnLoginSucceeded()
    {
        Debug.Log("facebookLoginSucceededEvent");
    }

    void OnLoginDidFail(string error)
    {
        Debug.Log("facebookLoginDidFailEvent: " + error);
    }

    void OnDidLogout()
    {
        Debug.Log("facebookDidLogoutEvent");
    }

    void OnExtraDate(DateTime date)
    {
        Debug.Log("facebookExtraDateEvent: " + date.ToString("u", System.Globalization.CultureInfo.InvariantCulture));
    }

    void OnExtraSignalTwo()
    {
        Debug.Log("facebookExtraSignalTwoEvent");
    }

    void OnDialogDidComplete()
    {
        Debug.Log("facebookDialogDidCompleteEvent");
    }

    void OnError(string error)
    {
        Debug.Log("facebookErrorEvent: " + error);
    }

    void OnDialogDidNotComplete()
    {
        Debug.Log("facebookDialogDidNotCompleteEvent");
    }

    void OnDialogDidCompleteWithUrl(string url)
    {
        Debug.Log("facebookDialogDidCompleteWithUrlEvent: " + WithoutQuery(url));
    }

    void OnDidReceiveCustomRequest(object result)
    {
        Debug.Log("facebookDidReceiveCustomRequestEvent");
    }

    void OnCustomRequestDidFail(string error)
    {
        Debug.Log("facebookCustomRequestDidFailEvent: " + error);
    }

    void OnComposerCompleted(bool posted)
    {
        Debug.Log("facebookComposerCompletedEvent: " + posted);
    }

    void OnReadReauthorizationFailed(string error)
    {
        Debug.Log("facebookReauthorizationWithReadPermissionsFailedEvent: " + error);
    }

    void OnReadReauthorizationSucceeded()
    {
        Debug.Log("facebookReauthorizationWithReadPermissionsSucceededEvent");
    }

    void OnPublishReauthorizationFailed(string error)
    {
        Debug.Log("facebookReauthorizationWithPublishPermissionsFailedEvent: " + error);
    }

    void OnPublishReauthorizationSucceeded()
    {
        Debug.Log("facebookReauthorizationWithPublishPermissionsSucceededEvent");
    }

    public static string WithoutQuery(string url)
    {
        if (url == null)
            return "";
        int cut = url.IndexOfAny(new char[] { '?', '#' });
        return cut < 0 ? url : url.Substring(0, cut) + " (query hidden)";
    }
}
