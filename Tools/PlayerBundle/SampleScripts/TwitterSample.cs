using OrvexEngine;

// Posts to Twitter in level 0 while logged out (it logs out first, so every
// run starts the same): the package refuses at once, without traffic, and
// the failure is logged. The application's Twitter settings are not needed
// for that.
public class TwitterSample : MonoBehaviour
{
    void Start()
    {
        TwitterManager.twitterPostSucceededEvent += OnPosted;
        TwitterManager.twitterPostDidFailEvent += OnPostFailed;
        TwitterBinding.Init(null, null);
        TwitterBinding.Logout();
        Debug.Log("Twitter sample: posts while logged out");
        TwitterBinding.PostStatusUpdate("Playing the Orvex sample");
    }

    void OnDestroy()
    {
        TwitterManager.twitterPostSucceededEvent -= OnPosted;
        TwitterManager.twitterPostDidFailEvent -= OnPostFailed;
    }

    void OnPosted()
    {
        Debug.Log("Twitter sample: posted");
    }

    void OnPostFailed(string reason)
    {
        Debug.Log("Twitter sample: the post failed: " + reason);
    }
}
