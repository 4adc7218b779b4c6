using System.Collections.Generic;
using System.Runtime.InteropServices;
using OrvexEngine;

// The Twitter service through the native plugin: logins, status updates,
// the home timeline, any signed request of its REST interface and the
// system's tweet sheet. Answers come to TwitterManager's events; the native
// side keeps the tokens and never hands them to scripts. Off the iPhone
// player nothing is called.
public static class TwitterBinding
{
    [DllImport("__Internal")]
    private static extern void _twitterInit(string consumerKey, string consumerSecret);

    [DllImport("__Internal")]
    private static extern int _twitterIsLoggedIn();

    [DllImport("__Internal")]
    private static extern string _twitterLoggedInUsername();

    [DllImport("__Internal")]
    private static extern void _twitterLogin(string username, string password);

    [DllImport("__Internal")]
    private static extern void _twitterShowOauthLoginDialog();

    [DllImport("__Internal")]
    private static extern void _twitterLogout();

    [DllImport("__Internal")]
    private static extern void _twitterPostStatusUpdate(string status);

    [DllImport("__Internal")]
    private static extern void _twitterPostStatusUpdateWithImage(string status, string imagePath);

    [DllImport("__Internal")]
    private static extern void _twitterGetHomeTimeline();

    [DllImport("__Internal")]
    private static extern void _twitterPerformRequest(string httpMethod, string path, string parametersJson);

    [DllImport("__Internal")]
    private static extern int _twitterIsTweetSheetSupported();

    [DllImport("__Internal")]
    private static extern int _twitterCanUserTweet();

    [DllImport("__Internal")]
    private static extern void _twitterShowTweetComposer(string message, string imagePath, string link);

    private static bool OnPhone
    {
        get { return Application.platform == RuntimePlatform.IPhonePlayer; }
    }

    // The application's consumer key and secret, kept for every request.
    // Null or empty ones leave the application's configured ones in place.
    public static void Init(string consumerKey, string consumerSecret)
    {
        if (OnPhone)
            _twitterInit(consumerKey, consumerSecret);
    }

    // True while a login is kept (it survives restarts until Logout).
    public static bool IsLoggedIn()
    {
        return OnPhone && _twitterIsLoggedIn() != 0;
    }

    // The kept login's screen name: empty when nobody is logged in, null
    // when the login has none.
    public static string LoggedInUsername()
    {
        return OnPhone ? _twitterLoggedInUsername() : "";
    }

    // Answers twitterLoginSucceeded or twitterLoginDidFail.
    public static void Login(string username, string password)
    {
        if (OnPhone)
            _twitterLogin(username, password);
    }

    // The service's web login over the game, which pauses meanwhile;
    // answers like Login, "cancelled" when the user gives up.
    public static void ShowOauthLoginDialog()
    {
        if (OnPhone)
            _twitterShowOauthLoginDialog();
    }

    public static void Logout()
    {
        if (OnPhone)
            _twitterLogout();
    }

    // Answers twitterPostSucceeded or twitterPostDidFail ("User is not
    // logged in" at once without a login).
    public static void PostStatusUpdate(string status)
    {
        if (OnPhone)
            _twitterPostStatusUpdate(status);
    }

    // The image (PNG or JPEG, a file of the application's) goes as PNG.
    public static void PostStatusUpdateWithImage(string status, string imagePath)
    {
        if (OnPhone)
            _twitterPostStatusUpdateWithImage(status, imagePath);
    }

    // Answers twitterHomeTimelineDidFinish or twitterHomeTimelineDidFail.
    public static void GetHomeTimeline()
    {
        if (OnPhone)
            _twitterGetHomeTimeline();
    }

    // A signed request of the service's REST interface: the path starts
    // with "/" and stays under the service's address; the parameters go in
    // the query (GET, DELETE) or the form body. Answers
    // twitterRequestDidFinish or twitterRequestDidFail.
    public static void PerformRequest(string httpMethod, string path, Dictionary<string, string> parameters)
    {
        if (OnPhone)
            _twitterPerformRequest(httpMethod, path, parameters != null ? parameters.ToJson() : null);
    }

    // The system's tweet sheet exists (system 5 and later).
    public static bool IsTweetSheetSupported()
    {
        return OnPhone && _twitterIsTweetSheetSupported() != 0;
    }

    // The sheet can send: an account is set up on the device.
    public static bool CanUserTweet()
    {
        return OnPhone && _twitterCanUserTweet() != 0;
    }

    public static void ShowTweetComposer(string message)
    {
        ShowTweetComposer(message, null, null);
    }

    public static void ShowTweetComposer(string message, string imagePath)
    {
        ShowTweetComposer(message, imagePath, null);
    }

    // Shows the sheet over the game (paused meanwhile) when the user can
    // tweet; answers tweetSheetCompleted.
    public static void ShowTweetComposer(string message, string imagePath, string link)
    {
        if (OnPhone)
            _twitterShowTweetComposer(message, imagePath, link);
    }
}
