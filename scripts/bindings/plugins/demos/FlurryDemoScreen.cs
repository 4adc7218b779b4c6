using System.Collections.Generic;
using OrvexEngine;

// The analytics client's demo: a session, plain, parametrised and timed
// events, the user's data, report options, and ads in two spaces.
public class FlurryDemoScreen : MonoBehaviour
{
    const string kFirstSpace = "Splash";
    const string kSecondSpace = "Banner";

    void OnGUI()
    {
        if (GUI.Button(DemoButtonGrid.Cell(0), "Start session"))
            FlurryBinding.StartSession("demo application key");
        if (GUI.Button(DemoButtonGrid.Cell(1), "Log event"))
            FlurryBinding.LogEvent("demo event", false);
        if (GUI.Button(DemoButtonGrid.Cell(2), "Log with parameters"))
        {
            Dictionary<string, string> parameters = new Dictionary<string, string>();
            parameters["level"] = "1";
            parameters["score"] = "1234";
            FlurryBinding.LogEventWithParameters("demo parameters", parameters, false);
        }
        if (GUI.Button(DemoButtonGrid.Cell(3), "Timed event"))
        {
            FlurryBinding.LogEvent("demo timed", true);
            FlurryBinding.EndTimedEvent("demo timed");
        }
        if (GUI.Button(DemoButtonGrid.Cell(4), "Age and gender"))
        {
            FlurryBinding.SetAge(12);
            FlurryBinding.SetGender("f");
        }
        if (GUI.Button(DemoButtonGrid.Cell(5), "Report on close and pause"))
        {
            FlurryBinding.SetSessionReportsOnCloseEnabled(true);
            FlurryBinding.SetSessionReportsOnPauseEnabled(true);
        }
        if (GUI.Button(DemoButtonGrid.Cell(6), "Initialise ads"))
            FlurryBinding.AdsInitialize(true);
        if (GUI.Button(DemoButtonGrid.Cell(7), "Fetch two ads"))
        {
            FlurryBinding.FetchAdForSpace(kFirstSpace, 2);
            FlurryBinding.FetchAdForSpace(kSecondSpace, 3);
        }
        if (GUI.Button(DemoButtonGrid.Cell(8), "Show the first if ready"))
        {
            if (FlurryBinding.IsAdAvailableForSpace(kFirstSpace, 2))
                FlurryBinding.DisplayAdForSpace(kFirstSpace, 2);
        }
        if (GUI.Button(DemoButtonGrid.Cell(9), "Fetch and show"))
        {
            FlurryBinding.FetchAndDisplayAdForSpace(kFirstSpace, 1);
            FlurryBinding.FetchAndDisplayAdForSpace(kSecondSpace, 3);
        }
        if (GUI.Button(DemoButtonGrid.Cell(10), "Remove the first"))
            FlurryBinding.RemoveAdFromSpace(kFirstSpace);
    }
}
