using System.Collections;
using System.Collections.Generic;
using OrvexEngine;

// The registry of launched argument tables, the launch step, the conflict
// rule, the callbacks and the pause, resume, stop and count utilities.
public partial class Tween
{
    // Newest first.
    public static List<Hashtable> registry = new List<Hashtable>();

    const string kIdAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ012345678";
    const int kIdLength = 15;

    // Takes a normalised table; none launches nothing.
    public static void Launch(GameObject target, Hashtable table)
    {
        if (target == null || table == null)
        {
            Debug.LogError("Tween.Launch: " + (target == null ? "no target object" : "no argument table") + "; nothing is launched");
            return;
        }
        if (!table.Contains("tweenid"))
            table["tweenid"] = MakeTweenId();
        if (!table.Contains("gameobject"))
            table["gameobject"] = target;
        registry.Insert(0, table);
        // The component's Awake takes the table during this call, handed over
        // rather than found again in the registry by its object.
        s_Waking = table;
        Component added = target.AddComponent(typeof(Tween));
        s_Waking = null;
        if (added == null)
            registry.Remove(table);
    }

    // The table of the launch whose component is being added, while it is;
    // a component woken any other way finds its table in the registry.
    static Hashtable s_Waking;

    // The characters of the id being drawn: the string copies them, so one
    // buffer serves every launch (tweens launch on the main thread only, as
    // the engine's random numbers are drawn).
    static readonly char[] s_IdCharacters = new char[kIdLength];

    public static string MakeTweenId()
    {
        for (int i = 0; i < kIdLength; ++i)
            s_IdCharacters[i] = kIdAlphabet[Random.Range(0, kIdAlphabet.Length)];
        return new string(s_IdCharacters);
    }

    // Two tweens of one kind and mode on one object: a new one equal in every
    // argument but its id gives way to the running one, any other difference
    // ends the running one. Value tweens never conflict.
    public void ResolveConflicts()
    {
        foreach (Component component in GetComponents(typeof(Tween)))
        {
            Tween existing = (Tween)component;
            if (existing.kind == "value")
                return;
            if (!existing.isRunning)
                continue;
            if (existing.kind != kind)
                continue;
            if (existing.mode != mode)
                return;
            if (!SameArguments(existing.args, args))
            {
                existing.Dispose();
                return;
            }
            Dispose();
            return;
        }
    }

    static bool SameArguments(Hashtable existing, Hashtable fresh)
    {
        if (existing.Count != fresh.Count)
            return false;
        foreach (DictionaryEntry entry in fresh)
        {
            if (!existing.Contains(entry.Key))
                return false;
            if (!object.Equals(existing[entry.Key], entry.Value) && (string)entry.Key != "tweenid")
                return false;
        }
        return true;
    }

    // The step callback as SendCallback would find it, for the running
    // frames: none for a table a colour tween copied for a child.
    void TakeStepCallback()
    {
        sendsSteps = args.Contains("onstep") && !args.Contains("childcopy");
        if (!sendsSteps)
            return;
        stepMethod = args["onstep"] as string;
        object named = args["onstepgameobject"];
        GameObject own = gameObject;
        // The own object named as the receiver is the own object too: its
        // steps skip the engine's liveness query of every step (a game's
        // flights name their own object).
        stepReceiverIsOwn = ReferenceEquals(named, own) || named == null && !args.Contains("onstepgameobject");
        stepReceiver = stepReceiverIsOwn ? own : named as GameObject;
        stepValueFixed = kind != "value";
        stepValue = args["onsteparg"];
    }

    // SendCallback of the step callback taken as the pass started. The
    // tween's own object lives while the tween runs; another receiver may
    // have gone. A value tween writes its value into the table every step.
    void SendStep()
    {
        if (!stepReceiverIsOwn && stepReceiver == null)
        {
            Debug.LogError("Tween: 'onstepgameobject' must be a live GameObject; the tween ends");
            Dispose();
            return;
        }
        if (stepMethod == null)
        {
            Debug.LogError("Tween: the callback 'onstep' must be given as a method name; the tween ends");
            Dispose();
            return;
        }
        stepReceiver.SendMessage(stepMethod, stepValueFixed ? stepValue : args["onsteparg"],
                                 SendMessageOptions.DontRequireReceiver);
    }

    // The keys of a callback's receiver and value, by callback: made once,
    // not for every callback a tween sends.
    static readonly Dictionary<string, string[]> s_CallbackKeys = new Dictionary<string, string[]>();

    static string[] CallbackKeys(string key)
    {
        string[] keys;
        if (!s_CallbackKeys.TryGetValue(key, out keys))
        {
            keys = new string[] { key + "gameobject", key + "arg" };
            s_CallbackKeys[key] = keys;
        }
        return keys;
    }

    // Sends the message named under the key, to the object under the key
    // followed by "gameobject" when there is one, with the value under the key
    // followed by "arg". A table a colour tween copied for a child sends none.
    public void SendCallback(string key)
    {
        if (args == null || !args.Contains(key) || args.Contains("childcopy"))
            return;
        string[] keys = CallbackKeys(key);
        GameObject receiver = gameObject;
        string receiverKey = keys[0];
        object named = args[receiverKey];
        if (named != null || args.Contains(receiverKey))
        {
            receiver = named as GameObject;
            if (receiver == null)
            {
                Debug.LogError("Tween: '" + receiverKey + "' must be a live GameObject; the tween ends");
                Dispose();
                return;
            }
        }
        string method = args[key] as string;
        if (method == null)
        {
            Debug.LogError("Tween: the callback '" + key + "' must be given as a method name; the tween ends");
            Dispose();
            return;
        }
        receiver.SendMessage(method, args[keys[1]], SendMessageOptions.DontRequireReceiver);
    }

    // A type text selects tweens whose kind followed by mode starts with it,
    // in any letter case: "move" every move tween, "moveto" those of mode to.
    static bool Matches(Tween tween, string type)
    {
        if (type == null)
            return false;
        string kindMode = (tween.kind + tween.mode).ToLowerInvariant();
        return kindMode.StartsWith(type.ToLowerInvariant(), System.StringComparison.Ordinal);
    }

    static bool Matches(Hashtable table, string type)
    {
        if (type == null)
            return false;
        string kindMode = ((table["kind"] as string) + (table["mode"] as string)).ToLowerInvariant();
        return kindMode.StartsWith(type.ToLowerInvariant(), System.StringComparison.Ordinal);
    }

    delegate void TweenAction(Tween tween);

    static void ForEachTween(GameObject target, string type, bool children, TweenAction action)
    {
        if (target == null)
            return;
        foreach (Component component in target.GetComponents(typeof(Tween)))
        {
            Tween tween = (Tween)component;
            if (type == null || Matches(tween, type))
                action(tween);
        }
        if (!children)
            return;
        foreach (Transform child in target.transform)
            ForEachTween(child.gameObject, type, true, action);
    }

    static List<GameObject> RegisteredObjects()
    {
        List<GameObject> objects = new List<GameObject>(registry.Count);
        foreach (Hashtable table in registry)
            objects.Add(table["gameobject"] as GameObject);
        return objects;
    }

    static readonly TweenAction s_Pause = delegate(Tween tween) { tween.PauseStep(); };
    static readonly TweenAction s_Resume = delegate(Tween tween) { tween.ResumeStep(); };
    static readonly TweenAction s_Stop = delegate(Tween tween) { tween.Dispose(); };

    public static void Pause(GameObject target) { ForEachTween(target, null, false, s_Pause); }
    public static void Pause(GameObject target, bool children) { ForEachTween(target, null, children, s_Pause); }
    public static void Pause(GameObject target, string type) { ForEachTween(target, type, false, s_Pause); }
    public static void Pause(GameObject target, string type, bool children) { ForEachTween(target, type, children, s_Pause); }

    public static void Pause()
    {
        foreach (GameObject target in RegisteredObjects())
            Pause(target);
    }

    public static void Pause(string type)
    {
        foreach (GameObject target in RegisteredObjects())
            Pause(target, type);
    }

    public static void Resume(GameObject target) { ForEachTween(target, null, false, s_Resume); }
    public static void Resume(GameObject target, bool children) { ForEachTween(target, null, children, s_Resume); }
    public static void Resume(GameObject target, string type) { ForEachTween(target, type, false, s_Resume); }
    public static void Resume(GameObject target, string type, bool children) { ForEachTween(target, type, children, s_Resume); }

    public static void Resume()
    {
        foreach (GameObject target in RegisteredObjects())
            Resume(target);
    }

    public static void Resume(string type)
    {
        foreach (GameObject target in RegisteredObjects())
            Resume(target, type);
    }

    public static void Stop(GameObject target) { ForEachTween(target, null, false, s_Stop); }
    public static void Stop(GameObject target, bool children) { ForEachTween(target, null, children, s_Stop); }
    public static void Stop(GameObject target, string type) { ForEachTween(target, type, false, s_Stop); }
    public static void Stop(GameObject target, string type, bool children) { ForEachTween(target, type, children, s_Stop); }

    // The objects are taken first: stopping one removes its tables.
    public static void Stop()
    {
        foreach (GameObject target in RegisteredObjects())
            Stop(target);
        registry.Clear();
    }

    public static void Stop(string type)
    {
        foreach (GameObject target in RegisteredObjects())
            Stop(target, type);
    }

    public static int Count()
    {
        return registry.Count;
    }

    public static int Count(string type)
    {
        int count = 0;
        foreach (Hashtable table in registry)
        {
            if (Matches(table, type))
                ++count;
        }
        return count;
    }

    public static int Count(GameObject target)
    {
        return target == null ? 0 : target.GetComponents(typeof(Tween)).Length;
    }

    public static int Count(GameObject target, string type)
    {
        int count = 0;
        ForEachTween(target, type, false, delegate(Tween tween) { ++count; });
        return count;
    }
}
