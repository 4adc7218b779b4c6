using System.Collections.Generic;
using OrvexEngine;

// Buttons over VungleBinding for trying the plugin by hand, on a sample
// application id.
public class VungleDemoGUI : MonoBehaviour
{
    private const string kSampleAppId = "sample-vungle-app";

    void OnGUI()
    {
        DemoButtonColumns buttons = new DemoButtonColumns(new Vector2(320, 70), new Vector2(160, 30), 10);
        if (buttons.Left("Start"))
            VungleBinding.StartWithAppId(kSampleAppId);
        if (buttons.Left("Start with User Data"))
        {
            Dictionary<string, object> userData = new Dictionary<string, object>();
            userData["gender"] = 1;
            userData["adOrientation"] = 1;
            userData["locationEnabled"] = true;
            userData["age"] = 21;
            VungleBinding.StartWithAppIdAndUserData(kSampleAppId, userData);
        }
        if (buttons.Left("Is Ad Available?"))
            Debug.Log("Vungle ad available: " + VungleBinding.IsAdAvailable());
        if (buttons.Left("Play Modal Ad"))
            VungleBinding.PlayModalAd(true);

        if (buttons.Right("Set Cache Size"))
            VungleBinding.SetCacheSize(12);
        if (buttons.Right("Enable Logging"))
            VungleBinding.EnableLogging();
        if (buttons.Right("Play Incentivised Ad"))
            VungleBinding.PlayInsentivisedAd("demo", true);
    }
}
