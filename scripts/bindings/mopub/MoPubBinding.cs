using System.Runtime.InteropServices;
using OrvexEngine;

// MoPub banner and full-screen interstitial ads through the native plugin;
// answers come to MoPubManager's events. Off the iPhone player nothing is
// called.
//
// Banner types: 0 320 x 50, 1 300 x 250, 2 728 x 90, 3 160 x 600 points.
// Positions: 0 top left, 1 top centre, 2 top right, 3 centre, 4 bottom left,
// 5 bottom centre, 6 bottom right.
public static class MoPubBinding
{
    [DllImport("__Internal")]
    private static extern void _moPubEnableLocationSupport(int enabled);

    [DllImport("__Internal")]
    private static extern void _moPubCreateBanner(int bannerType, int position, string adUnitId);

    [DllImport("__Internal")]
    private static extern void _moPubDestroyBanner();

    [DllImport("__Internal")]
    private static extern void _moPubShowBanner(int show);

    [DllImport("__Internal")]
    private static extern void _moPubRefreshAd(string keywords);

    [DllImport("__Internal")]
    private static extern void _moPubRequestInterstitialAd(string adUnitId, string keywords);

    [DllImport("__Internal")]
    private static extern void _moPubShowInterstitialAd(string adUnitId);

    [DllImport("__Internal")]
    private static extern void _moPubReportApplicationOpen(string applicationId);

    private static bool OnPhone
    {
        get { return Application.platform == RuntimePlatform.IPhonePlayer; }
    }

    // Ad requests carry the device's location while this is on; it stays
    // off when the device's location services are.
    public static void EnableLocationSupport(bool enabled)
    {
        if (OnPhone)
            _moPubEnableLocationSupport(enabled ? 1 : 0);
    }

    // Replaces the banner there is: answers adViewDidLoadAd or
    // adViewDidFailToLoadAd.
    public static void CreateBanner(int bannerType, int position, string adUnitId)
    {
        if (OnPhone)
            _moPubCreateBanner(bannerType, position, adUnitId);
    }

    public static void DestroyBanner()
    {
        if (OnPhone)
            _moPubDestroyBanner();
    }

    // Hiding keeps the banner and stops its refreshing.
    public static void ShowBanner(bool show)
    {
        if (OnPhone)
            _moPubShowBanner(show ? 1 : 0);
    }

    // A new ad for the banner, with the keywords it has (the ones given are
    // not applied).
    public static void RefreshAd(string keywords)
    {
        if (OnPhone)
            _moPubRefreshAd(keywords);
    }

    // Answers interstitialDidLoadAd or interstitialDidFailToLoadAd.
    public static void RequestInterstitialAd(string adUnitId, string keywords)
    {
        if (OnPhone)
            _moPubRequestInterstitialAd(adUnitId, keywords);
    }

    // Only a loaded interstitial shows, with the player paused until it is
    // closed (interstitialDidDismiss).
    public static void ShowInterstitialAd(string adUnitId)
    {
        if (OnPhone)
            _moPubShowInterstitialAd(adUnitId);
    }

    public static void ReportApplicationOpen(string applicationId)
    {
        if (OnPhone)
            _moPubReportApplicationOpen(applicationId);
    }
}
