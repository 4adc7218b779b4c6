using OrvexEngine;

// Level 0's on-screen menu, laid out automatically in an area at the top
// left, one 30-point row each: the frame count, a toggle that pauses the
// mover, its speed and a slider for it, a text field, and a button that goes
// on to level 1 (GUISample.events taps them).
public class GUIMenuSample : MonoBehaviour
{
    bool paused;
    float speed = 2.0f;
    string playerName = "Player";
    Mover mover;

    void Start()
    {
        GameObject found = GameObject.Find("Mover");
        if (found != null)
            mover = (Mover)found.GetComponent(typeof(Mover));
    }

    void OnGUI()
    {
        GUILayoutOption row = GUILayout.Height(30);
        GUILayout.BeginArea(new Rect(10, 10, 180, 220));
        GUILayout.Label("Frame " + Time.frameCount, row);
        bool nowPaused = GUILayout.Toggle(paused, new GUIContent("Pause mover"), row);
        GUILayout.Label("Speed " + speed.ToString("F1"), row);
        float nowSpeed = GUILayout.HorizontalSlider(speed, 0.0f, 5.0f, row);
        string nowName = GUILayout.TextField(playerName, row);
        bool next = GUILayout.Button("Next level", row);
        GUILayout.EndArea();

        if (nowPaused != paused)
            Debug.Log("GUI menu: mover " + (nowPaused ? "paused" : "running"));
        if (nowName != playerName)
            Debug.Log("GUI menu: name \"" + nowName + "\"");
        paused = nowPaused;
        speed = nowSpeed;
        playerName = nowName;
        if (mover != null)
        {
            mover.enabled = !paused;
            mover.speed = speed;
        }
        if (next)
        {
            Debug.Log("GUI menu: next level");
            Application.LoadLevel(1);
        }
    }
}
