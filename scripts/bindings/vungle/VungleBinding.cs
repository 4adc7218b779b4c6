using System.Collections.Generic;
using System.Runtime.InteropServices;
using OrvexEngine;

// Vungle full-screen video ads through the native plugin; answers come to
// VungleManager's events. Off the iPhone player nothing is called and no
// ad is ever available.
public static class VungleBinding
{
    [DllImport("__Internal")]
    private static extern void _vungleStartWithAppId(string appId);

    [DllImport("__Internal")]
    private static extern void _vungleStartWithAppIdAndUserData(string appId, string userDataJson);

    [DllImport("__Internal")]
    private static extern void _vungleEnableLogging();

    [DllImport("__Internal")]
    private static extern void _vungleSetCacheSize(int size);

    [DllImport("__Internal")]
    private static extern int _vungleIsAdAvailable();

    [DllImport("__Internal")]
    private static extern void _vungleStop();

    [DllImport("__Internal")]
    private static extern void _vunglePlayModalAd(int showCloseButton);

    [DllImport("__Internal")]
    private static extern void _vunglePlayInsentivisedAd(string userTag, int showCloseButton);

    [DllImport("__Internal")]
    private static extern void _vungleAllowAutoRotate(int allow);

    private static bool OnPhone
    {
        get { return Application.platform == RuntimePlatform.IPhonePlayer; }
    }

    public static void StartWithAppId(string appId)
    {
        if (OnPhone)
            _vungleStartWithAppId(appId);
    }

    // The SDK takes "age", "gender", "adOrientation" (numbers) and
    // "locationEnabled" (a boolean) of the user data; other members are
    // ignored.
    public static void StartWithAppIdAndUserData(string appId, Dictionary<string, object> userData)
    {
        if (OnPhone)
            _vungleStartWithAppIdAndUserData(appId, Json.Encode(userData));
    }

    public static void EnableLogging()
    {
        if (OnPhone)
            _vungleEnableLogging();
    }

    public static void SetCacheSize(int size)
    {
        if (OnPhone)
            _vungleSetCacheSize(size);
    }

    public static bool IsAdAvailable()
    {
        return OnPhone && _vungleIsAdAvailable() != 0;
    }

    public static void Stop()
    {
        if (OnPhone)
            _vungleStop();
    }

    // The player is paused while the ad shows: vungleViewWillAppear, then
    // vungleMoviePlayed and vungleViewDidDisappear once it has gone.
    public static void PlayModalAd(bool showCloseButton)
    {
        if (OnPhone)
            _vunglePlayModalAd(showCloseButton ? 1 : 0);
    }

    public static void PlayInsentivisedAd(string userTag, bool showCloseButton)
    {
        if (OnPhone)
            _vunglePlayInsentivisedAd(userTag, showCloseButton ? 1 : 0);
    }

    public static void AllowAutoRotate(bool allow)
    {
        if (OnPhone)
            _vungleAllowAutoRotate(allow ? 1 : 0);
    }
}
