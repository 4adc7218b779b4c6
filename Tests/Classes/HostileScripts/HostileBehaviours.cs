using System;
using System.Collections;
using System.Threading;
using OrvexEngine;

// The small scripts the hostile cases turn loose on the engine. Each does one
// thing a careless or malicious script may do, and logs what it saw.

public interface IHostileProbe
{
    string Probe();
}

// Takes arguments of one kind; the cases send it another.
public class ArgumentTaker : MonoBehaviour, IHostileProbe
{
    void TakesInt(int value) { Debug.Log("TakesInt got " + value); }
    void TakesFloat(float value) { Debug.Log("TakesFloat got " + value); }

    IEnumerator WithArg(int value)
    {
        Debug.Log("WithArg got " + value);
        yield return null;
    }

    public string Probe() { return "probed " + gameObject.name; }
}

// Destroys itself or its game object at the step a static switch names; the
// switch is read once, so a template can be made quietly and armed after.
public class SelfDestroyer : MonoBehaviour
{
    public static string armedStep = "";
    public static bool wholeGameObject;
    private string step;
    private bool whole;

    void Awake()
    {
        step = armedStep;
        whole = wholeGameObject;
        armedStep = "";
        DestroyAt("Awake");
    }

    void OnEnable() { DestroyAt("OnEnable"); }

    void DestroyAt(string now)
    {
        if (step != now)
            return;
        step = "";
        Debug.Log("SelfDestroyer destroys " + (whole ? "its game object" : "itself") + " in " + now);
        if (whole)
            DestroyImmediate(gameObject);
        else
            DestroyImmediate(this);
    }
}

// Deactivates its game object in its second Update (the first ones of a
// component take the slower road through Start); its OnDisable then
// destroys the game object, and Update goes on to throw.
public class DisableThenDestroy : MonoBehaviour
{
    private int updates;

    void Update()
    {
        if (++updates < 2)
            return;
        gameObject.active = false;
        throw new InvalidOperationException("DisableThenDestroy throws after its game object went");
    }

    void OnDisable()
    {
        Debug.Log("DisableThenDestroy destroys its game object in OnDisable");
        DestroyImmediate(gameObject);
    }
}

// Destroys its game object when the player quits; it outlives level loads
// to be there then.
public class QuitDestroyer : MonoBehaviour
{
    void Awake()
    {
        DontDestroyOnLoad(gameObject);
    }

    void OnApplicationQuit()
    {
        Debug.Log("QuitDestroyer destroys its game object in OnApplicationQuit");
        DestroyImmediate(gameObject);
    }
}

// Destroys a sibling and then itself twice while being destroyed.
public class DestroyAgainInOnDestroy : MonoBehaviour
{
    void OnDestroy()
    {
        Debug.Log("DestroyAgainInOnDestroy destroys its game object again");
        DestroyImmediate(gameObject);
    }
}

// Destroys a sibling while its own hierarchy is being destroyed.
public class SiblingDestroyer : MonoBehaviour
{
    public GameObject sibling;

    void OnDisable()
    {
        if (sibling == null)
            return;
        Debug.Log("SiblingDestroyer destroys its sibling while its parent goes");
        DestroyImmediate(sibling);
    }
}

// Calls itself through the engine without end.
public class SelfMessenger : MonoBehaviour
{
    public static int deepest;
    private int depth;

    void Recurse()
    {
        depth++;
        if (depth > deepest)
            deepest = depth;
        SendMessage("Recurse");
        depth--;
    }

    IEnumerator Nest()
    {
        depth++;
        if (depth > deepest)
            deepest = depth;
        StartCoroutine(Nest());
        depth--;
        yield return null;
    }

    IEnumerator NestByName()
    {
        depth++;
        if (depth > deepest)
            deepest = depth;
        StartCoroutine("NestByName");
        depth--;
        yield return null;
    }
}

// Adds another of itself in Awake without end.
public class AwakeAdder : MonoBehaviour
{
    public static int count;

    void Awake()
    {
        count++;
        gameObject.AddComponent<AwakeAdder>();
    }
}

// Instantiates its own game object in Awake without end.
public class AwakeCloner : MonoBehaviour
{
    public static int count;

    void Awake()
    {
        count++;
        Instantiate(gameObject);
    }
}

// Coroutines that each wait for the one started before.
public class CoroutineChain : MonoBehaviour
{
    public static int finished;

    public IEnumerator Link(Coroutine previous)
    {
        if (previous != null)
            yield return previous;
        else
            yield return null;
        finished++;
    }
}

// Counts the messages of a broadcast.
public class BroadcastCounter : MonoBehaviour
{
    public static int heard;

    void Hear() { heard++; }
}

// Throws from its finaliser.
public class ThrowingFinaliser
{
    ~ThrowingFinaliser()
    {
        throw new InvalidOperationException("a finaliser throws");
    }
}

// The level the hostile cases load: each object here destroys itself or its
// game object during the load.
public class DestroysGameObjectInAwakeOnLoad : MonoBehaviour
{
    void Awake()
    {
        Debug.Log("level object destroys its game object in Awake");
        DestroyImmediate(gameObject);
    }
}

public class DestroysSelfInOnEnableOnLoad : MonoBehaviour
{
    void OnEnable()
    {
        Debug.Log("level object destroys itself in OnEnable");
        DestroyImmediate(this);
    }
}

public class DestroysGameObjectInOnLevelWasLoaded : MonoBehaviour
{
    void OnLevelWasLoaded(int level)
    {
        Debug.Log("level object destroys its game object in OnLevelWasLoaded " + level);
        DestroyImmediate(gameObject);
    }
}
