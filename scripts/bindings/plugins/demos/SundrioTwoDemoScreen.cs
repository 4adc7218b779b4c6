using System.IO;
using OrvexEngine;

// The companion plug-in's demo: mirroring, a movie, a local notification
// and the do-not-back-up mark.
public class SundrioTwoDemoScreen : MonoBehaviour
{
    void OnGUI()
    {
        if (GUI.Button(DemoButtonGrid.Cell(0), "Mirror at 10 fps"))
            SundrioTwoBinding.StartListeningForExternalScreens(10);
        if (GUI.Button(DemoButtonGrid.Cell(1), "Stop mirroring"))
            SundrioTwoBinding.StopScreenMirroring();
        if (GUI.Button(DemoButtonGrid.Cell(2), "Orange background"))
            SundrioTwoBinding.SetExternalScreenMirroringBackgroundColor(0xFF9900FF);
        if (GUI.Button(DemoButtonGrid.Cell(3), "Scale 0.8"))
            SundrioTwoBinding.SetExternalScreenMirroringScale(0.8f);
        if (GUI.Button(DemoButtonGrid.Cell(4), "Play a movie"))
            SundrioTwoBinding.PlayMovie("file://" + Application.streamingAssetsPath + "/Intro.mp4", true, true, false);
        if (GUI.Button(DemoButtonGrid.Cell(5), "Notify in 20 s"))
            SundrioTwoBinding.ScheduleLocalNotification(20, "The demo says hello", "Open");
        if (GUI.Button(DemoButtonGrid.Cell(6), "Keep a file out of backups"))
        {
            string path = Application.persistentDataPath + "/demo.txt";
            File.WriteAllText(path, "not backed up");
            Debug.Log("skip backup: " + SundrioTwoBinding.AddSkipBackupAttribute(path));
        }
    }
}
