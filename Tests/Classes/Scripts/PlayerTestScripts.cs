using System;
using System.Collections;
using System.Collections.Generic;
using OrvexEngine;

// Answers native messages with a log line naming what it got.
public class MessageReceiver : MonoBehaviour
{
    void OnNativeMessage(string text)
    {
        Debug.Log("received '" + text + "' on " + gameObject.name);
    }

    void OnApplicationPause(bool paused)
    {
        Debug.Log("OnApplicationPause " + paused + " on " + gameObject.name);
    }

    void OnApplicationFocus(bool focused)
    {
        Debug.Log("OnApplicationFocus " + focused + " on " + gameObject.name);
    }

    void TakesInt(int value)
    {
        Debug.Log("TakesInt got " + value + " on " + gameObject.name);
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

    // A small class from XML through the class library's serializer, found
    // by name as a game's script finds it through its reference.
    void ReadStageXml(string xml)
    {
        try
        {
            Type serializerType = Type.GetType("System.Xml.Serialization.XmlSerializer, System.Xml, Version=4.0.0.0, " +
                                               "Culture=neutral, PublicKeyToken=b77a5c561934e089", true);
            object serializer = Activator.CreateInstance(serializerType, typeof(XmlStage));
            object read = serializerType.GetMethod("Deserialize", new Type[] { typeof(System.IO.TextReader) })
                              .Invoke(serializer, new object[] { new System.IO.StringReader(xml) });
            XmlStage stage = (XmlStage)read;
            Debug.Log("Stage " + stage.name + " with " + stage.waves.Length + " waves, the last " +
                      stage.waves[stage.waves.Length - 1]);
        }
        catch (Exception failure)
        {
            Exception inner = failure.InnerException ?? failure;
            Debug.Log("Stage XML threw " + inner.GetType().Name + ": " + inner.Message);
        }
    }

    // One "name: value" line per Application member a script reads.
    void ReportApplication(string unused)
    {
        Report("dataPath", Application.dataPath);
        Report("streamingAssetsPath", Application.streamingAssetsPath);
        Report("persistentDataPath", Application.persistentDataPath);
        Report("temporaryCachePath", Application.temporaryCachePath);
        Report("platform", (int)Application.platform);
        Report("isPlaying", Application.isPlaying);
        Report("isEditor", Application.isEditor);
        Report("isRuntimePlayer", Application.isRuntimePlayer);
        Report("isWebPlayer", Application.isWebPlayer);
        Report("systemLanguage", (int)Application.systemLanguage);
        Report("internetReachability", (int)Application.internetReachability);
        Report("orvexVersion", Application.orvexVersion);
        Report("buildVersion", Application.GetBuildOrvexVersion());
        Report("numericVersion", Application.GetNumericOrvexVersion("3.5.2f1"));
        Report("streamedBytes", Application.streamedBytes);
        Report("streamProgress", Application.GetStreamProgressForLevel(0) + "/" +
                                 Application.GetStreamProgressForLevel(Application.levelCount) + "/" +
                                 Application.GetStreamProgressForLevel("Second") + "/" +
                                 Application.GetStreamProgressForLevel("Nowhere"));
        Report("canStream", Application.CanStreamedLevelBeLoaded(-1) + "/" +
                            Application.CanStreamedLevelBeLoaded(Application.levelCount - 1) + "/" +
                            Application.CanStreamedLevelBeLoaded("SECOND") + "/" +
                            Application.CanStreamedLevelBeLoaded("Nowhere") + "/" +
                            Application.CanStreamedLevelBeLoaded("Second\0"));
        Report("absoluteURL", Application.absoluteURL + "|" + Application.absoluteURLAlias + "|" +
                              Application.srcValue);
        Report("webSecurity", Application.webSecurityEnabled + "|" + Application.webSecurityHostUrl);
        Report("authorized", Application.HasUserAuthorization(UserAuthorization.Camera | UserAuthorization.Microphone) +
                             "/" + Application.GetUserAuthorizationRequestMode());
        Application.ExternalCall("f", 1, "a\"b", 2.5f, null, new List<object> { 'q', 7 });
        Application.ExternalEvaluate("g()");
        Application.ExternalEvaluate("h();");
    }

    private static void Report(string name, object value)
    {
        Debug.Log(name + ": " + value);
    }

    private static List<string> s_Heard = new List<string>();

    private static void HearLog(string text, string stackTrace, LogType type)
    {
        s_Heard.Add(type + " " + text);
    }

    // The log callback sees what is logged while it is registered, and
    // nothing once it was registered as null.
    void CheckLogCallback(string unused)
    {
        s_Heard.Clear();
        Application.RegisterLogCallback(HearLog);
        Debug.Log("first line");
        Debug.LogWarning("second line");
        Application.RegisterLogCallback(null);
        Debug.Log("third line");
        Debug.Log("the log callback heard: " + string.Join(", ", s_Heard.ToArray()));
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

    // Sent as a native message: moves this kept object and the scene's Root
    // by a second's transition each, then loads the level over them.
    void AnimateAndLoad(string level)
    {
        Animate(gameObject);
        Animate(GameObject.Find("Root"));
        Application.LoadLevel(level);
    }

    static void Animate(GameObject subject)
    {
        LumoTransition move = new LumoTransition(subject.name + "'s move");
        AnimSettings settings = move.AddElement(LumoAnimation.ANIM_TYPE.LocalPosition);
        settings.vector1 = new Vector3(1f, 0f, 0f);
        settings.duration = 1f;
        move.MainSubject = subject;
        Transform moved = subject.transform;
        move.Completed += t => Debug.Log(t.name + " completed" + (moved != null ? " at x " + moved.localPosition.x : ""));
        move.Start();
    }

    // Sent as a native message: two sprites loop four frames at 10 fps, one
    // kept across level loads and one not, then the level is loaded over them.
    void WalkAndLoad(string level)
    {
        walkerOwner = this;
        keptWalker = Walker("Kept walker", true);
        Walker("Lost walker", false);
        framesAfterLoad = -1;
        Application.LoadLevel(level);
    }

    static AtlasSprite Walker(string name, bool kept)
    {
        GameObject go = new GameObject(name);
        go.active = false;
        AtlasSprite walker = (AtlasSprite)go.AddComponent(typeof(AtlasSprite));
        AnimationDefinition walk = new AnimationDefinition("walk");
        walk.frames = new SpriteFrameRecord[4];
        for (int i = 0; i < 4; ++i)
        {
            walk.frames[i] = new SpriteFrameRecord();
            walk.frames[i].uvs = new Rect(0.25f * i, 0f, 0.25f, 1f);
        }
        walk.frameRate = 10f;
        walk.repeatCount = -1;
        walker.animationDefinitions = new[] { walk };
        walker.keepAcrossLevels = kept;
        go.active = true;
        walker.PlayAnim(0);
        return walker;
    }

    // Every load of the first level brings one more kept Keeper, and a
    // message by name may reach any of them: the walker is the kept
    // Keeper's that started it.
    private static Keeper walkerOwner;
    private static AtlasSprite keptWalker;
    private static float shownX;
    private static int framesAfterLoad = -1;

    void OnLevelWasLoaded(int level)
    {
        if (walkerOwner != this || keptWalker == null)
            return;
        framesAfterLoad = 0;
        shownX = keptWalker.UVRect.x;
    }

    // Counts the kept walker's new frames since the load.
    void LateUpdate()
    {
        if (walkerOwner != this || framesAfterLoad < 0 || keptWalker == null || keptWalker.UVRect.x == shownX)
            return;
        ++framesAfterLoad;
        shownX = keptWalker.UVRect.x;
    }

    void ReportWalker(string unused)
    {
        Debug.Log("Kept walker: " + framesAfterLoad + " frames since the load, animating " + keptWalker.IsAnimating() +
                  ", lost walker gone " + (GameObject.Find("Lost walker") == null));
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
public class LyingLevelRunner : MonoBehaviour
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

// Logs each frame's touches (finger, phase, position) and the tilt, and
// quits after its twelfth frame. With ORVEX_SINGLE_TOUCH=1 the view takes
// one finger at a time.
public class TouchReporter : MonoBehaviour
{
    private int frames;

    void Start()
    {
        if (Environment.GetEnvironmentVariable("ORVEX_SINGLE_TOUCH") == "1")
            Input.multiTouchEnabled = false;
    }

    void Update()
    {
        frames++;
        string line = "Touches " + frames + ":";
        foreach (Touch touch in Input.touches)
            line += " " + touch.fingerId + " " + touch.phase + " (" + touch.position.x + ", " + touch.position.y + ")";
        Vector3 tilt = Input.acceleration;
        Debug.Log(line + "; tilt " + tilt.x + " " + tilt.y + " " + tilt.z);
        if (frames == 12)
            Application.Quit();
    }
}

public class XmlStage
{
    public string name;
    public int[] waves;
}
