using OrvexEngine;

// Asks the player a question through the utility plug-in's alert a second
// into level 0 and logs the button chosen: the events file's plugin line
// taps "Yes"; without one the alert takes its first button. The answer
// reaches scripts a frame or two after the alert closes (the package's
// thread hands it over), so it is logged at two and a half seconds, when it
// has always arrived.
public class SundrioSample : MonoBehaviour
{
    string m_Chosen = "nothing";

    void Start()
    {
        SundrioManager.alertViewClickedButtonEvent += OnClicked;
        Invoke("Ask", 1.0f);
        Invoke("Report", 2.5f);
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
        m_Chosen = button;
    }

    void Report()
    {
        Debug.Log("Sundrio: the player chose " + m_Chosen);
    }
}
