using OrvexEngine;

// Made in level 0 and kept: asks the player a question through the utility
// plug-in's alert seven seconds in (in level 2, after the frames the
// picture tests look at, which a paused player would not draw) and logs the
// button chosen: the events file's plugin line chooses "Yes"; without one
// the alert takes its first button.
public class SundrioSample : MonoBehaviour
{
    void Start()
    {
        DontDestroyOnLoad(gameObject);
        SundrioManager.alertViewClickedButtonEvent += OnClicked;
        Invoke("Ask", 7.0f);
    }

    void OnDestroy()
    {
        SundrioManager.alertViewClickedButtonEvent -= OnClicked;
    }

    void Ask()
    {
        Debug.Log("Sundrio: asks whether to keep playing");
        SundrioBinding.ShowAlertWithTitleMessageAndButtons("Sample", "Keep playing?", new string[] { "Later", "Yes" });
    }

    void OnClicked(string button)
    {
        Debug.Log("Sundrio: the player chose " + button);
    }
}
