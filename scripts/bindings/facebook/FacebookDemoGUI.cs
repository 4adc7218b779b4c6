using System.Collections;
using System.Collections.Generic;
using System.IO;
using OrvexEngine;

// Buttons over FacebookBinding and the Graph client for trying the plugin
// by hand; two pages of buttons on the right. The application id comes
// from the settings; the session's token is never shown, only whether
// there is one.
public class FacebookDemoGUI : MonoBehaviour
{
    public static string screenshotFileName = "FacebookDemoScreenshot.png";

    private const string kLink = "http://www.example.com";
    private const string kPicture = "http://www.example.com/picture.png";
    private const string kUserId = "sample-user";

    private bool m_SecondPage;
    private bool m_CanUseComposer;

    void Start()
    {
        FacebookManager.facebookDidReceiveCustomRequestEvent += OnCustomRequest;
        Application.CaptureScreenshot(screenshotFileName);
        m_CanUseComposer = FacebookBinding.CanUserUseFacebookComposer();
    }

    void OnDestroy()
    {
        FacebookManager.facebookDidReceiveCustomRequestEvent -= OnCustomRequest;
    }

    void OnCustomRequest(object result)
    {
        ObjectDumper.LogObject(result);
    }

    static string ScreenshotPath()
    {
        return Application.persistentDataPath + "/" + screenshotFileName;
    }

    static void Completion(string error, object result)
    {
        if (error != null)
            Debug.LogError("Facebook demo request failed: " + error);
        ObjectDumper.LogObject(result);
    }

    void OnGUI()
    {
        DemoButtonColumns buttons = new DemoButtonColumns(new Vector2(320, 70), new Vector2(160, 30), 10);
        if (buttons.Left("Initialize Facebook"))
            FacebookBinding.Init(FacebookGraphSettings.AppId);
        if (buttons.Left("Is Logged In?"))
        {
            string token = FacebookBinding.GetFacebookAccessToken();
            Debug.Log("Facebook logged in: " + FacebookBinding.IsLoggedIn() + ", access token present: " +
                      !string.IsNullOrEmpty(token));
        }
        if (buttons.Left("Login"))
            FacebookBinding.LoginWithRequestedPermissions(new string[] { "email", "user_birthday" });
        if (buttons.Left("Reauth with Publish Permissions"))
            FacebookBinding.ReauthorizeWithPublishPermissions(new string[] { "publish_actions", "publish_stream" }, 10);
        if (buttons.Left("Logout"))
            FacebookBinding.Logout();
        if (buttons.Left("Post Image"))
            PostScreenshot();
        if (buttons.Left("Next Scene"))
            Application.LoadLevel(Application.loadedLevel + 1);

        if (m_SecondPage)
            SecondPage(ref buttons);
        else
            FirstPage(ref buttons);

        if (buttons.Left(m_SecondPage ? "Show First Page" : "Show Second Page"))
            m_SecondPage = !m_SecondPage;
    }

    void PostScreenshot()
    {
        string path = ScreenshotPath();
        if (!File.Exists(path))
        {
            Debug.LogError("Facebook demo: there is no screenshot to post yet");
            return;
        }
        FacebookGraphClient.Instance.PostImage(File.ReadAllBytes(path), "A screenshot from the demo", Completion);
    }

    void FirstPage(ref DemoButtonColumns buttons)
    {
        FacebookGraphClient graph = FacebookGraphClient.Instance;
        if (buttons.Right("Graph Request (me)"))
            graph.GraphRequest("me", false, Completion);
        if (buttons.Right("Post Message"))
            graph.PostMessage("Posted from the Facebook demo at " + Time.time, Completion);
        if (buttons.Right("Post Message & Extras"))
            graph.PostMessageWithLinkAndLinkToImage("Posted with extras at " + Time.time, kLink, "The demo's link",
                                                    kPicture, "A caption", Completion);
        if (buttons.Right("Show Post Dialog"))
        {
            Dictionary<string, object> parameters = new Dictionary<string, object>();
            parameters["link"] = kLink;
            parameters["name"] = "The demo's link";
            parameters["picture"] = kPicture;
            parameters["caption"] = "A caption";
            FacebookBinding.ShowDialog("stream.publish", parameters);
        }
        if (buttons.Right("Get Friends"))
            graph.GetFriends(Completion);
        if (buttons.Right("Get Session Permissions"))
        {
            ArrayList permissions = FacebookBinding.GetSessionPermissions();
            if (permissions != null)
            {
                foreach (object permission in permissions)
                    Debug.Log("Facebook permission: " + permission);
            }
        }
        if (m_CanUseComposer && buttons.Right("Show Facebook Composer"))
        {
            string path = ScreenshotPath();
            FacebookBinding.ShowFacebookComposer("Sent from the demo", File.Exists(path) ? path : null, kLink);
        }
    }

    void SecondPage(ref DemoButtonColumns buttons)
    {
        FacebookGraphClient graph = FacebookGraphClient.Instance;
        if (buttons.Right("Graph Request (friends)"))
            graph.GraphRequest("me/friends", false, Completion);
        if (buttons.Right("REST Request"))
        {
            Dictionary<string, object> parameters = new Dictionary<string, object>();
            parameters["fields"] = "name";
            parameters["limit"] = "5";
            FacebookBinding.RestRequest("users.getInfo", "POST", parameters);
        }
        if (buttons.Right("Post Score"))
            graph.PostScore(kUserId, 1234, delegate(bool posted) { Debug.Log("Facebook demo score posted: " + posted); });
        if (buttons.Right("Get Scores"))
            graph.GetScores(kUserId, Completion);
    }
}
