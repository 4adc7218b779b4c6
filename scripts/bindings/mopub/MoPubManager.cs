using System;
using OrvexEngine;

// MoPub's answers as events without arguments. A scene holds the manager;
// its object takes the class's name, which the native side addresses its
// answers to.
public class MoPubManager : MonoBehaviour
{
    public static event Action adViewDidFailToLoadAdEvent;
    public static event Action adViewDidLoadAdEvent;
    public static event Action interstitialDidLoadAdEvent;
    public static event Action interstitialDidFailToLoadAdEvent;
    public static event Action interstitialDidDismissEvent;
    public static event Action interstitialDidExpireEvent;

    void Awake()
    {
        gameObject.name = GetType().FullName;
        DontDestroyOnLoad(this);
    }

    private static void Raise(Action handlers)
    {
        if (handlers != null)
            handlers();
    }

    public void adViewDidFailToLoadAd(string ignored)
    {
        Raise(adViewDidFailToLoadAdEvent);
    }

    public void adViewDidLoadAd(string ignored)
    {
        Raise(adViewDidLoadAdEvent);
    }

    public void interstitialDidLoadAd(string adUnitId)
    {
        Raise(interstitialDidLoadAdEvent);
    }

    public void interstitialDidFailToLoadAd(string adUnitId)
    {
        Raise(interstitialDidFailToLoadAdEvent);
    }

    public void interstitialDidDismiss(string adUnitId)
    {
        Raise(interstitialDidDismissEvent);
    }

    public void interstitialDidExpire(string adUnitId)
    {
        Raise(interstitialDidExpireEvent);
    }
}
