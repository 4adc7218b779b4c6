using OrvexEngine;

// Logs every event of MoPubManager while enabled.
public class MoPubEventListener : MonoBehaviour
{
    void OnEnable()
    {
        MoPubManager.adViewDidFailToLoadAdEvent += OnAdViewDidFailToLoadAd;
        MoPubManager.adViewDidLoadAdEvent += OnAdViewDidLoadAd;
        MoPubManager.interstitialDidLoadAdEvent += OnInterstitialDidLoadAd;
        MoPubManager.interstitialDidFailToLoadAdEvent += OnInterstitialDidFailToLoadAd;
        MoPubManager.interstitialDidDismissEvent += OnInterstitialDidDismiss;
        MoPubManager.interstitialDidExpireEvent += OnInterstitialDidExpire;
    }

    void OnDisable()
    {
        MoPubManager.adViewDidFailToLoadAdEvent -= OnAdViewDidFailToLoadAd;
        MoPubManager.adViewDidLoadAdEvent -= OnAdViewDidLoadAd;
        MoPubManager.interstitialDidLoadAdEvent -= OnInterstitialDidLoadAd;
        MoPubManager.interstitialDidFailToLoadAdEvent -= OnInterstitialDidFailToLoadAd;
        MoPubManager.interstitialDidDismissEvent -= OnInterstitialDidDismiss;
        MoPubManager.interstitialDidExpireEvent -= OnInterstitialDidExpire;
    }

    void OnAdViewDidFailToLoadAd()
    {
        Debug.Log("adViewDidFailToLoadAdEvent");
    }

    void OnAdViewDidLoadAd()
    {
        Debug.Log("adViewDidLoadAdEvent");
    }

    void OnInterstitialDidLoadAd()
    {
        Debug.Log("interstitialDidLoadAdEvent");
    }

    void OnInterstitialDidFailToLoadAd()
    {
        Debug.Log("interstitialDidFailToLoadAdEvent");
    }

    void OnInterstitialDidDismiss()
    {
        Debug.Log("interstitialDidDismissEvent");
    }

    void OnInterstitialDidExpire()
    {
        Debug.Log("interstitialDidExpireEvent");
    }
}
