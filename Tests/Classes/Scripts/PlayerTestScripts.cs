using OrvexEngine;

// Answers native messages with a log line naming what it got.
public class MessageReceiver : MonoBehaviour
{
    void OnNativeMessage(string text)
    {
        Debug.Log("received '" + text + "' on " + gameObject.name);
    }
}

public class Keeper : MonoBehaviour
{
    void Awake()
    {
        DontDestroyOnLoad(gameObject);
    }
}

// Quits in its third frame.
public class Quitter : MonoBehaviour
{
    private int frames;

    void Update()
    {
        frames++;
        Debug.Log("Quitter frame " + frames);
        if (frames == 3)
            Application.Quit();
    }

    void OnApplicationQuit()
    {
        Debug.Log("Quitter hears OnApplicationQuit");
    }
}
