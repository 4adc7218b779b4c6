using OrvexEngine;

// The utility plug-in's first demo: language and localised texts, alerts,
// prompts, a web page, the composers and screenshots.
public class SundrioDemoScreen : DemoGUIBase
{
    const string kScreenshot = "screenshot.png";

    void Start()
    {
        SundrioBinding.SetPopoverPoint(500, 200);
    }

    void OnGUI()
    {
        BeginColumn();
        if (GUILayout.Button("Current language"))
            Debug.Log("language: " + SundrioBinding.GetCurrentLanguage());
        if (GUILayout.Button("Localized string"))
            Debug.Log("localized: " + SundrioBinding.GetLocalizedString("Play", "Play the game"));
        if (GUILayout.Button("One-button alert"))
            SundrioBinding.ShowAlertWithTitleMessageAndButton("Hello", "An alert with one button", "OK");
        if (GUILayout.Button("Three-button alert"))
            SundrioBinding.ShowAlertWithTitleMessageAndButtons("Hello", "An alert with three buttons",
                                                               new string[] { "One", "Two", "Three" });
        if (GUILayout.Button("Prompt colours"))
            SundrioBinding.SetPromptColors(0xFFFFFFFF, 0xFF9900FF, 0xFF990044);
        if (GUILayout.Button("One-field prompt"))
            SundrioBinding.ShowPromptWithOneField("Name", "Who are you?", "name", false);
        EndColumn(true);
        if (GUILayout.Button("Two-field prompt"))
            SundrioBinding.ShowPromptWithTwoFields("Sign in", "Your details", "name", "password", false);
        if (GUILayout.Button("Web page"))
            SundrioBinding.ShowWebPage("http://www.example.com", true);
        if (GUILayout.Button("Mail composer"))
            SundrioBinding.ShowMailComposer("someone@example.com", "Hello", "A mail from the demo", false);
        if (SundrioBinding.IsSMSAvailable() && GUILayout.Button("SMS composer"))
            SundrioBinding.ShowSMSComposer("A text from the demo");
        if (GUILayout.Button("Mail a screenshot"))
            StartCoroutine(SundrioBinding.ShowMailComposerWithScreenshot(this, "", "A screenshot", "See this", false));
        if (GUILayout.Button("Take a screenshot"))
            StartCoroutine(SundrioBinding.TakeScreenShot(kScreenshot));
        EndColumn();
        if (BottomRightButton("Next scene", 150))
            Application.LoadLevel(Application.loadedLevel + 1);
    }
}
