using OrvexEngine;

// Made in level 0 and kept: starts the video-ad client and, two seconds in,
// plays an ad when one is ready (the configuration of make play has one),
// logging the ad's appearance, its play record and its end.
public class VideoAdSample : MonoBehaviour
{
    void Start()
    {
        DontDestroyOnLoad(gameObject);
        VungleManager.vungleViewWillAppearEvent += OnWillAppear;
        VungleManager.vungleViewDidDisappearEvent += OnDidDisappear;
        VungleBinding.StartWithAppId("sample-video-app");
        Invoke("Play", 2.0f);
    }

    void OnDestroy()
    {
        VungleManager.vungleViewWillAppearEvent -= OnWillAppear;
        VungleManager.vungleViewDidDisappearEvent -= OnDidDisappear;
    }

    void Play()
    {
        if (!VungleBinding.IsAdAvailable())
        {
            Debug.Log("Vungle: no video ad is ready");
            return;
        }
        Debug.Log("Vungle: plays a video ad");
        VungleBinding.PlayModalAd(true);
    }

    void OnWillAppear()
    {
        Debug.Log("Vungle: the ad appeared, the game was paused for it");
    }

    void OnDidDisappear()
    {
        Debug.Log("Vungle: the ad has gone");
    }
}
