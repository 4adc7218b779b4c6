using OrvexEngine;

// The utility plug-in's second demo: the badge, the status bar, the device
// identifiers and the inline web view.
public class SundrioDeviceDemoScreen : DemoGUIBase
{
    void OnGUI()
    {
        BeginColumn();
        if (GUILayout.Button("Badge count"))
            Debug.Log("badge: " + SundrioBinding.GetBadgeCount());
        if (GUILayout.Button("Set badge to 5"))
            SundrioBinding.SetBadgeCount(5);
        if (GUILayout.Button("Status bar orientation"))
            Debug.Log("status bar orientation: " + SundrioBinding.GetStatusBarOrientation());
        if (GUILayout.Button("Device identifier"))
            Debug.Log("device identifier: " + SundrioBinding.UniqueDeviceIdentifier());
        if (GUILayout.Button("Global device identifier"))
            Debug.Log("global device identifier: " + SundrioBinding.UniqueGlobalDeviceIdentifier());
        EndColumn(true);
        if (GUILayout.Button("Show inline web view"))
            SundrioBinding.InlineWebViewShow(50, 10, 260, 300);
        if (GUILayout.Button("Load a page"))
            SundrioBinding.InlineWebViewSetUrl("http://www.example.com");
        if (GUILayout.Button("Move the web view"))
            SundrioBinding.InlineWebViewSetFrame(10, 100, 250, 200);
        if (GUILayout.Button("Close the web view"))
            SundrioBinding.InlineWebViewClose();
        EndColumn();
        if (BottomRightButton("Next scene", 150))
            Application.LoadLevel(Application.loadedLevel + 1);
    }
}
