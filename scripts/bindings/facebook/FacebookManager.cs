using System;
using System.Globalization;
using OrvexEngine;

// The Facebook package's answers as events. A scene holds the manager; its
// object takes the class's name, which the native side addresses. An event
// is raised, and its payload read, only while it has subscribers.
public class FacebookManager : MonoBehaviour
{
    private static readonly DateTime kUnixEpoch = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc);

    // The login's two events: the internal one first, which lets the Graph
    // client take the new token before any game handler runs.
    public static event Action facebookLoginSucceededInternalEvent;
    public static event Action facebookLoginSucceededEvent;
    public static event Action<string> facebookLoginDidFailEvent;
    public static event Action facebookDidLogoutEvent;
    public static event Action<DateTime> facebookExtraDateEvent;
    public static event Action facebookExtraSignalOneEvent;
    public static event Action facebookExtraSignalTwoEvent;
    public static event Action facebookDialogDidCompleteEvent;
    public static event Action<string> facebookErrorEvent;
    public static event Action facebookDialogDidNotCompleteEvent;
    public static event Action<string> facebookDialogDidCompleteWithUrlEvent;
    public static event Action<object> facebookDidReceiveCustomRequestEvent;
    public static event Action<string> facebookCustomRequestDidFailEvent;
    public static event Action<bool> facebookComposerCompletedEvent;
    public static event Action<string> facebookReauthorizationWithReadPermissionsFailedEvent;
    public static event Action facebookReauthorizationWithReadPermissionsSucceededEvent;
    public static event Action<string> facebookReauthorizationWithPublishPermissionsFailedEvent;
    public static event Action facebookReauthorizationWithPublishPermissionsSucceededEvent;

    void Awake()
    {
        gameObject.name = GetType().FullName;
        DontDestroyOnLoad(this);
    }

    // The payload is the session's token, which nothing here needs or keeps.
    public void facebookLoginSucceeded(string ignored)
    {
        PluginPayload.Raise(facebookLoginSucceededInternalEvent);
        PluginPayload.Raise(facebookLoginSucceededEvent);
    }

    public void facebookLoginDidFail(string error)
    {
        PluginPayload.Raise(facebookLoginDidFailEvent, error);
    }

    public void facebookDidLogout(string ignored)
    {
        PluginPayload.Raise(facebookDidLogoutEvent);
    }

    // Unix seconds, read the same whatever the device's language; a text
    // that is no such time is one warning and no event.
    public void facebookExtraDate(string seconds)
    {
        Action<DateTime> handlers = facebookExtraDateEvent;
        if (handlers == null)
            return;
        DateTime date;
        if (!TryParseUnixTime(seconds, out date))
        {
            Debug.LogWarning("FacebookManager.facebookExtraDate: the payload is not a time in Unix seconds");
            return;
        }
        handlers(date);
    }

    public static bool TryParseUnixTime(string seconds, out DateTime date)
    {
        date = kUnixEpoch;
        double value;
        if (seconds == null || !double.TryParse(seconds, NumberStyles.Float | NumberStyles.AllowThousands,
                                                CultureInfo.InvariantCulture, out value))
            return false;
        double limit = (DateTime.MaxValue - kUnixEpoch).TotalSeconds;
        double floor = (DateTime.MinValue - kUnixEpoch).TotalSeconds;
        if (double.IsNaN(value) || value >= limit || value <= floor)
            return false;
        date = kUnixEpoch.AddSeconds(value);
        return true;
    }

    public void facebookExtraSignalOne(string ignored)
    {
        PluginPayload.Raise(facebookExtraSignalOneEvent);
    }

    public void facebookExtraSignalTwo(string ignored)
    {
        PluginPayload.Raise(facebookExtraSignalTwoEvent);
    }

    public void facebookDialogDidComplete(string ignored)
    {
        PluginPayload.Raise(facebookDialogDidCompleteEvent);
    }

    public void facebookDialogDidCompleteWithUrl(string url)
    {
        PluginPayload.Raise(facebookDialogDidCompleteWithUrlEvent, url);
    }

    public void facebookDialogDidNotComplete(string ignored)
    {
        PluginPayload.Raise(facebookDialogDidNotCompleteEvent);
    }

    public void facebookDialogDidFailWithError(string error)
    {
        PluginPayload.Raise(facebookErrorEvent, error);
    }

    // The request's result decoded (tables are Hashtables); null without one.
    public void facebookDidReceiveCustomRequest(string json)
    {
        Action<object> handlers = facebookDidReceiveCustomRequestEvent;
        if (handlers != null)
            handlers(string.IsNullOrEmpty(json) ? null : json.FromJson());
    }

    public void facebookCustomRequestDidFail(string error)
    {
        PluginPayload.Raise(facebookCustomRequestDidFailEvent, error);
    }

    public void facebookComposerCompleted(string posted)
    {
        Action<bool> handlers = facebookComposerCompletedEvent;
        if (handlers != null)
            handlers(posted == "1");
    }

    public void facebookReauthorizationWithReadPermissionsFailed(string error)
    {
        PluginPayload.Raise(facebookReauthorizationWithReadPermissionsFailedEvent, error);
    }

    public void facebookReauthorizationWithReadPermissionsSucceeded(string ignored)
    {
        PluginPayload.Raise(facebookReauthorizationWithReadPermissionsSucceededEvent);
    }

    public void facebookReauthorizationWithPublishPermissionsFailed(string error)
    {
        PluginPayload.Raise(facebookReauthorizationWithPublishPermissionsFailedEvent, error);
    }

    public void facebookReauthorizationWithPublishPermissionsSucceeded(string ignored)
    {
        PluginPayload.Raise(facebookReauthorizationWithPublishPermissionsSucceededEvent);
    }
}
