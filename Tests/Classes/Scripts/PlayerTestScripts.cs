using System.Collections;
using OrvexEngine;

// Answers native messages with a log line naming what it got.
public class MessageReceiver : MonoBehaviour
{
    void OnNativeMessage(string text)
    {
        Debug.Log("received '" + text + "' on " + gameObject.name);
    }

    // "name=value": sets that Application property, then logs what reading it gives.
    void SetApplicationProperty(string assignment)
    {
        string[] parts = assignment.Split('=');
        int value = int.Parse(parts[1]);
        int readBack = 0;
        switch (parts[0])
        {
            case "targetFrameRate":
                Application.targetFrameRate = value;
                readBack = Application.targetFrameRate;
                break;
            case "runInBackground":
                Application.runInBackground = value != 0;
                readBack = Application.runInBackground ? 1 : 0;
                break;
            case "backgroundLoadingPriority":
                Application.backgroundLoadingPriority = value;
                readBack = Application.backgroundLoadingPriority;
                break;
        }
        Debug.Log("Application." + parts[0] + " reads " + readBack);
    }
}

public class Keeper : MonoBehaviour
{
    void Awake()
    {
        DontDestroyOnLoad(gameObject);
    }

    // Sent as a native message: loads the level and waits for it in a coroutine.
    void LoadAndWait(string level)
    {
        StartCoroutine(WaitForLoad(level));
    }

    // The same, stopped while it waits.
    void LoadAndStop(string level)
    {
        StartCoroutine(WaitForLoad(level));
        StopAllCoroutines();
    }

    void UnloadUnusedAndWait(string unused)
    {
        StartCoroutine(WaitForUnload());
    }

    IEnumerator WaitForUnload()
    {
        AsyncOperation operation = Resources.UnloadUnusedAssets();
        yield return operation;
        Debug.Log("Keeper saw the unused assets go, done " + operation.isDone);
    }

    IEnumerator WaitForLoad(string level)
    {
        AsyncOperation operation = Application.LoadLevelAsync(level);
        Debug.Log("Keeper waits for " + level);
        yield return operation;
        Debug.Log("Keeper resumed in " + Application.loadedLevelName + ", done " + operation.isDone);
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

// Loads level 1, whose file does not read, in its first frame; quits in its third.
public class HostileRunner : MonoBehaviour
{
    private int frames;

    void Update()
    {
        frames++;
        if (frames == 1)
        {
            Debug.Log("Runner loads the unreadable level");
            Application.LoadLevel(1);
        }
        else if (frames == 3)
        {
            Debug.Log("Runner quits in level " + Application.loadedLevel);
            Application.Quit();
        }
    }
}
