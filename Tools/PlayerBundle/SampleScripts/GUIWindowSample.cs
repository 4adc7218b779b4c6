using OrvexEngine;

// Level 1's window: dragged by its title bar, it keeps its size.
public class GUIWindowSample : MonoBehaviour
{
    Rect windowRect = new Rect(20, 60, 200, 120);
    Rect reported;

    void OnGUI()
    {
        windowRect = GUI.Window(0, windowRect, DoWindow, "Drag me");
        if (Event.current.type == EventType.Repaint && windowRect != reported)
        {
            reported = windowRect;
            Debug.Log("GUI window at " + windowRect.x + ", " + windowRect.y);
        }
    }

    void DoWindow(int windowID)
    {
        GUI.Label(new Rect(10, 30, 180, 40), "A window of level 1");
        GUI.DragWindow(new Rect(0, 0, 10000, 24));
    }
}
