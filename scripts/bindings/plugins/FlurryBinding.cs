using System.Collections.Generic;
using System.Runtime.InteropServices;
using OrvexEngine;

// The analytics client: sessions, events (timed, with parameters), the
// user's data, and ads in named ad spaces. The native entries are called on
// the phone only; ad-space answers come to FlurryManager.
public static class FlurryBinding
{
    static bool OnPhone
    {
        get { return Application.platform == RuntimePlatform.IPhonePlayer; }
    }

    [DllImport("__Internal")]
    private static extern void _flurryStartSession(string apiKey);
    [DllImport("__Internal")]
    private static extern void _flurryLogEvent(string eventName, bool isTimed);
    [DllImport("__Internal")]
    private static extern void _flurryLogEventWithParameters(string eventName, string parametersJson, bool isTimed);
    [DllImport("__Internal")]
    private static extern void _flurryEndTimedEvent(string eventName, string parametersJson);
    [DllImport("__Internal")]
    private static extern void _flurrySetAge(int age);
    [DllImport("__Internal")]
    private static extern void _flurrySetGender(string gender);
    [DllImport("__Internal")]
    private static extern void _flurrySetUserId(string userId);
    [DllImport("__Internal")]
    private static extern void _flurrySetSessionReportsOnCloseEnabled(bool enabled);
    [DllImport("__Internal")]
    private static extern void _flurrySetSessionReportsOnPauseEnabled(bool enabled);
    [DllImport("__Internal")]
    private static extern void _flurryAdsInitialize(bool enableTestAds);
    [DllImport("__Internal")]
    private static extern void _flurryAdsSetUserCookies(string cookiesJson);
    [DllImport("__Internal")]
    private static extern void _flurryAdsClearUserCookies();
    [DllImport("__Internal")]
    private static extern void _flurryAdsSetKeywords(string keywordsJson);
    [DllImport("__Internal")]
    private static extern void _flurryAdsClearKeywords();
    [DllImport("__Internal")]
    private static extern void _flurryFetchAdForSpace(string space, int adSize);
    [DllImport("__Internal")]
    private static extern bool _flurryIsAdAvailableForSpace(string space, int adSize);
    [DllImport("__Internal")]
    private static extern void _flurryFetchAndDisplayAdForSpace(string space, int adSize);
    [DllImport("__Internal")]
    private static extern void _flurryDisplayAdForSpace(string space, int adSize);
    [DllImport("__Internal")]
    private static extern void _flurryRemoveAdFromSpace(string space);

    public static void StartSession(string apiKey)
    {
        if (OnPhone)
            _flurryStartSession(apiKey);
    }

    public static void LogEvent(string eventName, bool isTimed)
    {
        if (OnPhone)
            _flurryLogEvent(eventName, isTimed);
    }

    // A null dictionary is sent as an empty JSON object.
    public static void LogEventWithParameters(string eventName, Dictionary<string, string> parameters, bool isTimed)
    {
        if (parameters == null)
            parameters = new Dictionary<string, string>();
        if (OnPhone)
            _flurryLogEventWithParameters(eventName, parameters.ToJson(), isTimed);
    }

    public static void EndTimedEvent(string eventName)
    {
        EndTimedEvent(eventName, new Dictionary<string, string>());
    }

    public static void EndTimedEvent(string eventName, Dictionary<string, string> parameters)
    {
        if (parameters == null)
            parameters = new Dictionary<string, string>();
        if (OnPhone)
            _flurryEndTimedEvent(eventName, parameters.ToJson());
    }

    public static void SetAge(int age)
    {
        if (OnPhone)
            _flurrySetAge(age);
    }

    public static void SetGender(string gender)
    {
        if (OnPhone)
            _flurrySetGender(gender);
    }

    public static void SetUserId(string userId)
    {
        if (OnPhone)
            _flurrySetUserId(userId);
    }

    public static void SetSessionReportsOnCloseEnabled(bool enabled)
    {
        if (OnPhone)
            _flurrySetSessionReportsOnCloseEnabled(enabled);
    }

    public static void SetSessionReportsOnPauseEnabled(bool enabled)
    {
        if (OnPhone)
            _flurrySetSessionReportsOnPauseEnabled(enabled);
    }

    public static void AdsInitialize(bool enableTestAds)
    {
        if (OnPhone)
            _flurryAdsInitialize(enableTestAds);
    }

    // A JSON object text.
    public static void AdsSetUserCookies(string cookiesJson)
    {
        if (OnPhone)
            _flurryAdsSetUserCookies(cookiesJson);
    }

    public static void AdsClearUserCookies()
    {
        if (OnPhone)
            _flurryAdsClearUserCookies();
    }

    // A JSON object text.
    public static void AdsSetKeywords(string keywordsJson)
    {
        if (OnPhone)
            _flurryAdsSetKeywords(keywordsJson);
    }

    public static void AdsClearKeywords()
    {
        if (OnPhone)
            _flurryAdsClearKeywords();
    }

    public static void FetchAdForSpace(string space, int adSize)
    {
        if (OnPhone)
            _flurryFetchAdForSpace(space, adSize);
    }

    public static bool IsAdAvailableForSpace(string space, int adSize)
    {
        return OnPhone && _flurryIsAdAvailableForSpace(space, adSize);
    }

    public static void FetchAndDisplayAdForSpace(string space, int adSize)
    {
        if (OnPhone)
            _flurryFetchAndDisplayAdForSpace(space, adSize);
    }

    public static void DisplayAdForSpace(string space, int adSize)
    {
        if (OnPhone)
            _flurryDisplayAdForSpace(space, adSize);
    }

    public static void RemoveAdFromSpace(string space)
    {
        if (OnPhone)
            _flurryRemoveAdFromSpace(space);
    }
}
