using System.Collections.Generic;
using OrvexEngine;

// Buttons over TwitterBinding for trying the plugin by hand. The consumer
// key and secret are the application's settings, never written here. Posts
// carry the frame time, so that no two are alike.
public class TwitterDemoGUI : MonoBehaviour
{
    public const string kScreenshot = "socialDemoScreenshot.png";

    private bool m_CanCompose;

    private static string ScreenshotPath
    {
        get { return Application.persistentDataPath + "/" + kScreenshot; }
    }

    void Start()
    {
        m_CanCompose = TwitterBinding.IsTweetSheetSupported() && TwitterBinding.CanUserTweet();
        Application.CaptureScreenshot(kScreenshot);
    }

    void OnEnable()
    {
        TwitterManager.twitterRequestDidFinishEvent += OnRequestFinished;
        TwitterManager.twitterRequestDidFailEvent += OnRequestFailed;
    }

    void OnDisable()
    {
        TwitterManager.twitterRequestDidFinishEvent -= OnRequestFinished;
        TwitterManager.twitterRequestDidFailEvent -= OnRequestFailed;
    }

    void OnRequestFinished(object result)
    {
        OnRequestCompleted(null, result);
    }

    void OnRequestFailed(string error)
    {
        OnRequestCompleted(error, null);
    }

    void OnRequestCompleted(string error, object result)
    {
        if (error != null)
            Debug.LogError("Twitter request failed: " + error);
        ObjectDumper.LogObject(result);
    }

    void OnGUI()
    {
        DemoButtonColumns buttons = new DemoButtonColumns(new Vector2(320, 70), new Vector2(160, 30), 10);
        if (buttons.Left("Initialize Twitter"))
            TwitterBinding.Init(null, null);
        if (buttons.Left("Is Logged In?"))
            Debug.Log("Twitter is logged in: " + TwitterBinding.IsLoggedIn() + ", as " +
                      TwitterBinding.LoggedInUsername());
        if (buttons.Left("Login with Oauth"))
            TwitterBinding.ShowOauthLoginDialog();
        if (buttons.Left("Logout"))
            TwitterBinding.Logout();
        if (buttons.Left("Next Demo Level"))
            Application.LoadLevel(Application.loadedLevel + 1);

        if (buttons.Right("Post Status Update"))
            TwitterBinding.PostStatusUpdate("Posted from the Twitter demo at " + Time.time);
        if (buttons.Right("Show Tweet Composer"))
            TwitterBinding.ShowTweetComposer("Composed in the Twitter demo at " + Time.time, ScreenshotPath);
        if (m_CanCompose && buttons.Right("Post Status with Image"))
            TwitterBinding.PostStatusUpdateWithImage("Posted with a picture at " + Time.time, ScreenshotPath);
        if (buttons.Right("Custom Request"))
        {
            Dictionary<string, string> parameters = new Dictionary<string, string>();
            parameters.Add("screen_name", "orvexengine");
            TwitterBinding.PerformRequest("get", "/1/users/show.json", parameters);
        }
    }
}
