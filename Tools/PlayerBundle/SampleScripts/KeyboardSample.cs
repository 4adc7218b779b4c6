using OrvexEngine;

// Opens the on-screen keyboard in level 0 and reports what the player typed
// once Return is pressed, and the pauses around a full-screen movie. Silent
// without an events file: nothing is typed and nothing pauses.
public class KeyboardSample : MonoBehaviour
{
    TouchScreenKeyboard keyboard;
    bool reported;

    void Start()
    {
        keyboard = TouchScreenKeyboard.Open("", TouchScreenKeyboardKind.Default, false, false, false);
    }

    void Update()
    {
        if (reported || keyboard == null || !keyboard.done)
            return;
        reported = true;
        Debug.Log("Keyboard sample: text \"" + keyboard.text + "\", done");
    }

    void OnApplicationPause(bool paused)
    {
        Debug.Log("Keyboard sample: paused " + paused);
    }
}
