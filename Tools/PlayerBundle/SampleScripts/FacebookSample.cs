using OrvexEngine;

// Made in level 0 and kept: starts the Facebook package with the
// application id of the settings and logs in a second in. The login screen
// waits for the player (the events file of make play allows it); without
// an id in the settings the login fails at once. The token is never shown,
// only whether the Graph client holds one.
public class FacebookSample : MonoBehaviour
{
    void Start()
    {
        DontDestroyOnLoad(gameObject);
        FacebookManager.facebookLoginSucceededEvent += OnLoggedIn;
        FacebookManager.facebookLoginDidFailEvent += OnLoginFailed;
        FacebookBinding.Init(FacebookGraphSettings.AppId);
        Invoke("LogIn", 1.0f);
    }

    void OnDestroy()
    {
        FacebookManager.facebookLoginSucceededEvent -= OnLoggedIn;
        FacebookManager.facebookLoginDidFailEvent -= OnLoginFailed;
    }

    void LogIn()
    {
        Debug.Log("Facebook: logs in");
        FacebookBinding.Login();
    }

    void OnLoggedIn()
    {
        Debug.Log("Facebook: logged in, the Graph client holds a token: " +
                  !string.IsNullOrEmpty(FacebookGraphClient.Instance.accessToken));
    }

    void OnLoginFailed(string error)
    {
        Debug.Log("Facebook: the login failed: " + error);
    }
}
