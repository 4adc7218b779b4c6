using System.Collections;
using System.Collections.Generic;
using System.Runtime.InteropServices;
using OrvexEngine;

// The Facebook service through the native package: sessions and their
// permissions, the web dialogs, Graph and REST requests run by the
// package, and the system's compose sheet. Answers come to
// FacebookManager's events. Off the iPhone player nothing is called.
//
// The Graph client's session token follows the native session: it is
// taken at Init, after every login and cleared at Logout.
public static class FacebookBinding
{
    [DllImport("__Internal")]
    private static extern void _facebookInit(string appId);

    [DllImport("__Internal")]
    private static extern void _facebookSetSessionLoginBehavior(int behavior);

    [DllImport("__Internal")]
    private static extern int _facebookIsLoggedIn();

    [DllImport("__Internal")]
    private static extern string _facebookGetFacebookAccessToken();

    [DllImport("__Internal")]
    private static extern string _facebookGetSessionPermissions();

    [DllImport("__Internal")]
    private static extern void _facebookLoginUsingDeprecatedAuthorizationFlowWithRequestedPermissions(string permissions,
                                                                                                      string urlSchemeSuffix);

    [DllImport("__Internal")]
    private static extern void _facebookLoginWithRequestedPermissions(string permissions, string urlSchemeSuffix);

    [DllImport("__Internal")]
    private static extern void _facebookReauthorizeWithReadPermissions(string permissions);

    [DllImport("__Internal")]
    private static extern void _facebookReauthorizeWithPublishPermissions(string permissions, int defaultAudience);

    [DllImport("__Internal")]
    private static extern void _facebookLogout();

    [DllImport("__Internal")]
    private static extern void _facebookShowDialog(string dialogType, string parametersJson);

    [DllImport("__Internal")]
    private static extern void _facebookRestRequest(string restMethod, string httpMethod, string parametersJson);

    [DllImport("__Internal")]
    private static extern void _facebookGraphRequest(string graphPath, string httpMethod, string parametersJson);

    [DllImport("__Internal")]
    private static extern int _facebookIsFacebookComposerSupported();

    [DllImport("__Internal")]
    private static extern int _facebookCanUserUseFacebookComposer();

    [DllImport("__Internal")]
    private static extern void _facebookShowFacebookComposer(string message, string imagePath, string link);

    static FacebookBinding()
    {
        FacebookManager.facebookLoginSucceededInternalEvent += RefreshGraphAccessToken;
    }

    private static bool OnPhone
    {
        get { return Application.platform == RuntimePlatform.IPhonePlayer; }
    }

    // The native side splits the text at every comma, so a permission that
    // holds one would turn into two: such a list is refused with one error
    // and null, and the caller calls nothing.
    private static string JoinPermissions(string[] permissions, string wrapper)
    {
        if (permissions == null)
            return "";
        for (int i = 0; i < permissions.Length; ++i)
        {
            if (permissions[i] != null && permissions[i].IndexOf(',') >= 0)
            {
                Debug.LogError("FacebookBinding." + wrapper + ": permission " + i + " holds a comma; nothing was sent");
                return null;
            }
        }
        return string.Join(",", permissions);
    }

    private static void RefreshGraphAccessToken()
    {
        FacebookGraphClient.Instance.accessToken = GetFacebookAccessToken();
    }

    // Keeps the application id and reopens a saved session without a login
    // screen; an empty id makes the package forget the one it kept.
    public static void Init(string appId)
    {
        if (OnPhone)
            _facebookInit(appId);
        RefreshGraphAccessToken();
    }

    public static void SetSessionLoginBehavior(int behavior)
    {
        if (OnPhone)
            _facebookSetSessionLoginBehavior(behavior);
    }

    public static bool IsLoggedIn()
    {
        return OnPhone && _facebookIsLoggedIn() != 0;
    }

    // Null on the phone when there is no session; empty elsewhere.
    public static string GetFacebookAccessToken()
    {
        return OnPhone ? _facebookGetFacebookAccessToken() : "";
    }

    // Null on the phone when the package has no list to give.
    public static ArrayList GetSessionPermissions()
    {
        if (!OnPhone)
            return new ArrayList();
        string json = _facebookGetSessionPermissions();
        return json != null ? json.ArrayListFromJson() : null;
    }

    public static void LoginUsingDeprecatedAuthorizationFlowWithRequestedPermissions(string[] permissions)
    {
        LoginUsingDeprecatedAuthorizationFlowWithRequestedPermissions(permissions, null);
    }

    // Answers facebookLoginSucceeded or facebookLoginDidFail; "email" joins
    // a request that asks for none of the basic read permissions.
    public static void LoginUsingDeprecatedAuthorizationFlowWithRequestedPermissions(string[] permissions,
                                                                                     string urlSchemeSuffix)
    {
        if (!OnPhone)
            return;
        string joined = JoinPermissions(permissions, "LoginUsingDeprecatedAuthorizationFlowWithRequestedPermissions");
        if (joined != null)
            _facebookLoginUsingDeprecatedAuthorizationFlowWithRequestedPermissions(joined, urlSchemeSuffix);
    }

    public static void LoginWithRequestedPermissions(string[] permissions)
    {
        LoginWithRequestedPermissions(permissions, null);
    }

    public static void LoginWithRequestedPermissions(string[] permissions, string urlSchemeSuffix)
    {
        if (!OnPhone)
            return;
        string joined = JoinPermissions(permissions, "LoginWithRequestedPermissions");
        if (joined != null)
            _facebookLoginWithRequestedPermissions(joined, urlSchemeSuffix);
    }

    public static void Login()
    {
        LoginWithRequestedPermissions(new string[0], null);
    }

    public static void ReauthorizeWithReadPermissions(string[] permissions)
    {
        if (!OnPhone)
            return;
        string joined = JoinPermissions(permissions, "ReauthorizeWithReadPermissions");
        if (joined != null)
            _facebookReauthorizeWithReadPermissions(joined);
    }

    public static void ReauthorizeWithPublishPermissions(string[] permissions, int defaultAudience)
    {
        if (!OnPhone)
            return;
        string joined = JoinPermissions(permissions, "ReauthorizeWithPublishPermissions");
        if (joined != null)
            _facebookReauthorizeWithPublishPermissions(joined, defaultAudience);
    }

    public static void Logout()
    {
        if (OnPhone)
            _facebookLogout();
        FacebookGraphClient.Instance.accessToken = "";
    }

    // The parameters go as JSON (null as null), with the application id
    // added by the package.
    public static void ShowDialog(string dialogType, Dictionary<string, object> parameters)
    {
        if (OnPhone)
            _facebookShowDialog(dialogType, Json.Encode(parameters));
    }

    // Answers facebookDidReceiveCustomRequest or facebookCustomRequestDidFail;
    // without parameters (null) no request is made and nothing answers.
    public static void RestRequest(string restMethod, string httpMethod, Dictionary<string, object> parameters)
    {
        if (OnPhone)
            _facebookRestRequest(restMethod, httpMethod, Json.Encode(parameters));
    }

    public static void GraphRequest(string graphPath, string httpMethod, Dictionary<string, object> parameters)
    {
        if (OnPhone)
            _facebookGraphRequest(graphPath, httpMethod, Json.Encode(parameters));
    }

    public static bool IsFacebookComposerSupported()
    {
        return OnPhone && _facebookIsFacebookComposerSupported() != 0;
    }

    public static bool CanUserUseFacebookComposer()
    {
        return OnPhone && _facebookCanUserUseFacebookComposer() != 0;
    }

    public static void ShowFacebookComposer(string message)
    {
        ShowFacebookComposer(message, null, null);
    }

    // Answers facebookComposerCompleted: "1" posted, "0" cancelled.
    public static void ShowFacebookComposer(string message, string imagePath, string link)
    {
        if (OnPhone)
            _facebookShowFacebookComposer(message, imagePath, link);
    }
}
