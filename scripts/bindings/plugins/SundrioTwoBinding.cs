using System.Runtime.InteropServices;
using OrvexEngine;

// The utility plug-in's companion: mirroring to an external display, local
// notifications, full-screen movies and the do-not-back-up mark. The native
// entries are called on the phone only; answers come to SundrioTwoManager.
public static class SundrioTwoBinding
{
    static bool OnPhone
    {
        get { return Application.platform == RuntimePlatform.IPhonePlayer; }
    }

    [DllImport("__Internal")]
    private static extern void _sundrioTwoStartListeningForExternalScreens(int framesPerSecond);
    [DllImport("__Internal")]
    private static extern void _sundrioTwoStopScreenMirroring();
    [DllImport("__Internal")]
    private static extern void _sundrioTwoSetExternalScreenMirroringBackgroundColor(uint colour);
    [DllImport("__Internal")]
    private static extern void _sundrioTwoSetExternalScreenMirroringScale(float scale);
    [DllImport("__Internal")]
    private static extern void _sundrioTwoScheduleLocalNotification(int secondsFromNow, string text, string action,
                                                                    int badgeCount, string sound, string launchImage);
    [DllImport("__Internal")]
    private static extern void _sundrioTwoCancelAllLocalNotifications();
    [DllImport("__Internal")]
    private static extern void _sundrioTwoPlayMovie(string url, bool showControls, bool supportLandscape,
                                                    bool supportPortrait);
    [DllImport("__Internal")]
    private static extern bool _sundrioTwoAddSkipBackupAttribute(string filePath);

    public static void StartListeningForExternalScreens(int framesPerSecond)
    {
        if (OnPhone)
            _sundrioTwoStartListeningForExternalScreens(framesPerSecond);
    }

    public static void StopScreenMirroring()
    {
        if (OnPhone)
            _sundrioTwoStopScreenMirroring();
    }

    // Red, green, blue and alpha from the most significant byte down.
    public static void SetExternalScreenMirroringBackgroundColor(uint colour)
    {
        if (OnPhone)
            _sundrioTwoSetExternalScreenMirroringBackgroundColor(colour);
    }

    public static void SetExternalScreenMirroringScale(float scale)
    {
        if (OnPhone)
            _sundrioTwoSetExternalScreenMirroringScale(scale);
    }

    public static void ScheduleLocalNotification(int secondsFromNow, string text, string action)
    {
        ScheduleLocalNotification(secondsFromNow, text, action, 0, "", "");
    }

    public static void ScheduleLocalNotification(int secondsFromNow, string text, string action, int badgeCount,
                                                 string sound, string launchImage)
    {
        if (OnPhone)
            _sundrioTwoScheduleLocalNotification(secondsFromNow, text, action, badgeCount, sound, launchImage);
    }

    public static void CancelAllLocalNotifications()
    {
        if (OnPhone)
            _sundrioTwoCancelAllLocalNotifications();
    }

    // The engine is paused while the movie plays.
    public static void PlayMovie(string url, bool showControls, bool supportLandscape, bool supportPortrait)
    {
        if (OnPhone)
            _sundrioTwoPlayMovie(url, showControls, supportLandscape, supportPortrait);
    }

    // False when the file is missing (or away from the phone).
    public static bool AddSkipBackupAttribute(string filePath)
    {
        return OnPhone && _sundrioTwoAddSkipBackupAttribute(filePath);
    }
}
