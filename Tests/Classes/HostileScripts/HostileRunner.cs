using System;
using System.Collections;
using System.Collections.Generic;
using System.Threading;
using OrvexEngine;

// The hostile-script table: each row turns one hostile script loose on the
// engine and names the log lines the engine must answer with. The runner
// runs the rows one after another (each over a few frames), checks the lines
// through the log callback, prints one verdict per row and a summary, and
// quits. The process must live through all of it.
//
// ORVEX_HOSTILE_CASE=<name> runs that row alone: the rows that end the
// process run only this way. ORVEX_HOSTILE_DEEP=1 adds the rows that need
// the hierarchy walks to be iterative.
public class HostileRunner : MonoBehaviour
{
    private class Row
    {
        public string name;
        public Func<IEnumerator> run;
        public string[] expected;
        public bool endsProcess;
        public bool deepHierarchy;
    }

    private readonly List<Row> rows = new List<Row>();
    private readonly List<string> heard = new List<string>();

    private void Add(string name, Func<IEnumerator> run, params string[] expected)
    {
        rows.Add(new Row { name = name, run = run, expected = expected });
    }

    private void AddDeep(string name, Func<IEnumerator> run, params string[] expected)
    {
        Add(name, run, expected);
        rows[rows.Count - 1].deepHierarchy = true;
    }

    private void AddEnding(string name, Func<IEnumerator> run)
    {
        Add(name, run);
        rows[rows.Count - 1].endsProcess = true;
    }

    private void BuildTable()
    {
        // Arguments of the wrong kind: the class library's member invocation
        // refuses them and the engine logs its exception.
        Add("SendMessage gives an int parameter a string", SendStringToInt,
            "MissingMethodException", "TakesInt");
        Add("SendMessage gives a float parameter a game object", SendGameObjectToFloat,
            "MissingMethodException", "TakesFloat");
        Add("StartCoroutine gives an int parameter a string", StartCoroutineWithString,
            "MissingMethodException", "WithArg");
        Add("BroadcastMessage gives an int parameter a string", BroadcastStringToInt,
            "MissingMethodException", "TakesInt");
        Add("SendMessageUpwards gives an int parameter a string", SendUpwardsStringToInt,
            "MissingMethodException", "TakesInt");
        Add("SendMessage converts a float for an int parameter", SendFloatToInt, "TakesInt got 2");

        // Destruction from inside the engine's own calls.
        Add("Awake destroys its component during AddComponent", () => AddDestroyer("Awake", false),
            "SelfDestroyer destroys itself in Awake", "was destroyed while it was being added",
            "AddComponent gave null");
        Add("Awake destroys its game object during AddComponent", () => AddDestroyer("Awake", true),
            "SelfDestroyer destroys its game object in Awake", "AddComponent gave null", "game object is gone");
        Add("OnEnable destroys its component during AddComponent", () => AddDestroyer("OnEnable", false),
            "SelfDestroyer destroys itself in OnEnable", "AddComponent gave null");
        Add("OnEnable destroys its game object during AddComponent", () => AddDestroyer("OnEnable", true),
            "SelfDestroyer destroys its game object in OnEnable", "AddComponent gave null", "game object is gone");
        Add("Awake destroys the clone during Instantiate", InstantiateDestroyer,
            "SelfDestroyer destroys its game object in Awake", "Instantiate gave null");
        Add("OnDisable destroys the game object its Update deactivated", DisableInUpdate,
            "DisableThenDestroy destroys its game object in OnDisable",
            "DisableThenDestroy throws after its game object went", "the game object is gone");
        Add("OnDestroy destroys its game object again", DestroyAgain,
            "DestroyAgainInOnDestroy destroys its game object again", "Destroying object multiple times");
        Add("OnDisable destroys a sibling while the parent is destroyed", DestroySiblingDuringDestroy,
            "SiblingDestroyer destroys its sibling while its parent goes", "the hierarchy is gone");
        Add("OnApplicationQuit destroys its game object", ArmQuitDestroyer, "QuitDestroyer waits for the quit");

        // Assets stay assets.
        Add("SetActiveRecursively on a prefab", ActivatePrefab,
            "Prefab GameObject's can not be made active! (HostilePrefab)", "the prefab stays inactive");
        Add("active on a prefab", ActivatePrefabAlone,
            "GameObjects stored in assets can not be made active! (HostilePrefab)");

        // Scripts reaching themselves again through the engine.
        Add("SendMessage to itself without end", SendToSelf, "nested more than 128 deep", "Recurse",
            "recursion ended");
        Add("StartCoroutine within itself without end", () => NestCoroutines("Nest"), "nested more than 128 deep",
            "recursion ended");
        Add("StartCoroutine by name within itself without end", () => NestCoroutines("NestByName"),
            "nested more than 128 deep", "recursion ended");
        Add("Awake adds itself without end", AddInAwake, "nested more than 128 deep", "adding ended");
        Add("Awake instantiates itself without end", CloneInAwake, "nested more than 128 deep", "cloning ended");
        Add("100,000 coroutines each wait for the one before", ChainCoroutines, "every link finished");
        Add("BroadcastMessage over a hierarchy 10,000 deep", () => BroadcastDeep(10000), "heard 10000");
        AddDeep("a hierarchy 100,000 deep is built, queried, activated and destroyed", BuildDeepHierarchy,
            "deep hierarchy built", "deep hierarchy queried", "deep hierarchy toggled", "deep hierarchy destroyed");
        AddDeep("BroadcastMessage over a hierarchy 100,000 deep", () => BroadcastDeep(100000), "heard 100000");

        // Threads and finalisers.
        Add("an unhandled exception on a script thread", ThrowOnThread,
            "a script thread throws", "the player still runs");
        // The runtime drops a finaliser's exception without a word under the
        // legacy policy: the player only has to live on.
        Add("an unhandled exception in a finaliser", ThrowInFinaliser, "the player still runs");
        AddEnding("Environment.Exit from a script", ExitFromScript);
        AddEnding("Environment.Exit from a script thread", ExitFromThread);

        // Names and lookups.
        Add("LoadLevel with a NUL in the name", LoadLevelWithNul, "its name contains a NUL character",
            "still in level 0");
        Add("GetComponent of an interface type", GetInterface, "probed Interfaced", "AddComponent of an interface gave null");
        Add("a log callback that logs and throws", NoisyLogCallback, "the noisy callback ended");

        // Last: the level load tears down everything of level 0 but the runner.
        Add("objects that destroy themselves while their level loads", LoadDestroyingLevel,
            "level object destroys its game object in Awake", "level object destroys itself in OnEnable",
            "level object destroys its game object in OnLevelWasLoaded 1", "loaded level 1");
    }

    IEnumerator Start()
    {
        DontDestroyOnLoad(gameObject);
        BuildTable();
        string only = Environment.GetEnvironmentVariable("ORVEX_HOSTILE_CASE");
        bool deep = Environment.GetEnvironmentVariable("ORVEX_HOSTILE_DEEP") == "1";
        Application.RegisterLogCallbackThreaded(Hear);
        int passed = 0;
        int failed = 0;
        int skipped = 0;
        foreach (Row row in rows)
        {
            if (only != null ? row.name != only : row.endsProcess || (row.deepHierarchy && !deep))
            {
                skipped++;
                continue;
            }
            lock (heard)
                heard.Clear();
            Debug.Log("hostile case begins: " + row.name);
            yield return StartCoroutine(row.run());
            // What the case left for later frames (deferred calls, finalisers) happens now.
            yield return null;
            yield return null;
            string missing = FirstMissing(row.expected);
            if (missing == null)
            {
                passed++;
                Debug.Log("hostile case passed: " + row.name);
            }
            else
            {
                failed++;
                Debug.Log("hostile case FAILED: " + row.name + " (no log line with '" + missing + "')");
            }
        }
        Debug.Log("hostile cases done: " + passed + " passed, " + failed + " failed, " + skipped + " skipped");
        Application.Quit();
    }

    private void Hear(string text, string stackTrace, LogType type)
    {
        lock (heard)
            heard.Add(type + ": " + text);
    }

    private string FirstMissing(string[] expected)
    {
        lock (heard)
        {
            foreach (string text in expected)
            {
                bool found = false;
                foreach (string line in heard)
                    found |= line.Contains(text);
                if (!found)
                    return text;
            }
        }
        return null;
    }

    private static GameObject Make(string name, params Type[] components)
    {
        GameObject gameObject = new GameObject(name);
        foreach (Type component in components)
            gameObject.AddComponent(component);
        return gameObject;
    }

    // Wrong arguments -------------------------------------------------------------

    IEnumerator SendStringToInt()
    {
        Make("Taker", typeof(ArgumentTaker)).SendMessage("TakesInt", "12");
        yield return null;
    }

    IEnumerator SendGameObjectToFloat()
    {
        GameObject taker = Make("Taker", typeof(ArgumentTaker));
        taker.SendMessage("TakesFloat", taker);
        yield return null;
    }

    IEnumerator StartCoroutineWithString()
    {
        Make("Taker", typeof(ArgumentTaker)).GetComponent<ArgumentTaker>().StartCoroutine("WithArg", "x");
        yield return null;
    }

    IEnumerator BroadcastStringToInt()
    {
        GameObject parent = Make("Parent");
        GameObject child = Make("Child", typeof(ArgumentTaker));
        child.transform.parent = parent.transform;
        parent.BroadcastMessage("TakesInt", "12");
        yield return null;
    }

    IEnumerator SendUpwardsStringToInt()
    {
        GameObject parent = Make("Parent", typeof(ArgumentTaker));
        GameObject child = Make("Child");
        child.transform.parent = parent.transform;
        child.SendMessageUpwards("TakesInt", "12");
        yield return null;
    }

    IEnumerator SendFloatToInt()
    {
        Make("Taker", typeof(ArgumentTaker)).SendMessage("TakesInt", 2.7f);
        yield return null;
    }

    // Destruction -----------------------------------------------------------------

    IEnumerator AddDestroyer(string step, bool wholeGameObject)
    {
        GameObject target = Make("Destroyed");
        SelfDestroyer.armedStep = step;
        SelfDestroyer.wholeGameObject = wholeGameObject;
        SelfDestroyer added = target.AddComponent<SelfDestroyer>();
        Debug.Log(added == null ? "AddComponent gave null" : "AddComponent gave a component");
        if (target == null)
            Debug.Log("the game object is gone");
        yield return null;
    }

    IEnumerator InstantiateDestroyer()
    {
        GameObject template = Make("Template", typeof(SelfDestroyer));
        SelfDestroyer.armedStep = "Awake";
        SelfDestroyer.wholeGameObject = true;
        OrvexEngine.Object clone = Instantiate(template);
        Debug.Log(clone == null ? "Instantiate gave null" : "Instantiate gave a clone");
        Destroy(template);
        yield return null;
    }

    IEnumerator DisableInUpdate()
    {
        GameObject target = Make("Disabled", typeof(DisableThenDestroy));
        yield return null;
        yield return null;
        yield return null;
        if (target == null)
            Debug.Log("the game object is gone");
    }

    IEnumerator DestroyAgain()
    {
        DestroyImmediate(Make("Again", typeof(DestroyAgainInOnDestroy)));
        yield return null;
    }

    IEnumerator DestroySiblingDuringDestroy()
    {
        GameObject parent = Make("Parent");
        GameObject first = Make("First", typeof(SiblingDestroyer));
        GameObject second = Make("Second", typeof(SiblingDestroyer));
        GameObject third = Make("Third");
        foreach (GameObject child in new[] { first, second, third })
            child.transform.parent = parent.transform;
        first.GetComponent<SiblingDestroyer>().sibling = third;
        second.GetComponent<SiblingDestroyer>().sibling = first;
        DestroyImmediate(parent);
        if (parent == null && first == null && second == null && third == null)
            Debug.Log("the hierarchy is gone");
        yield return null;
    }

    IEnumerator ArmQuitDestroyer()
    {
        Make("QuitDestroyer", typeof(QuitDestroyer));
        Debug.Log("QuitDestroyer waits for the quit");
        yield return null;
    }

    // Assets ------------------------------------------------------------------------

    IEnumerator ActivatePrefab()
    {
        GameObject prefab = (GameObject)Resources.Load("HostilePrefab");
        prefab.SetActiveRecursively(true);
        if (!prefab.active && !prefab.transform.GetChild(0).gameObject.active)
            Debug.Log("the prefab stays inactive");
        yield return null;
    }

    IEnumerator ActivatePrefabAlone()
    {
        ((GameObject)Resources.Load("HostilePrefab")).active = true;
        yield return null;
    }

    // Recursion ---------------------------------------------------------------------

    IEnumerator SendToSelf()
    {
        GameObject target = Make("Messenger", typeof(SelfMessenger));
        target.SendMessage("Recurse");
        Debug.Log("recursion ended");
        Destroy(target);
        yield return null;
    }

    IEnumerator NestCoroutines(string method)
    {
        GameObject target = Make("Nester", typeof(SelfMessenger));
        target.GetComponent<SelfMessenger>().StartCoroutine(method);
        Debug.Log("recursion ended");
        yield return null;
        Destroy(target);
    }

    IEnumerator AddInAwake()
    {
        GameObject target = Make("Adder", typeof(AwakeAdder));
        Debug.Log("adding ended");
        Destroy(target);
        yield return null;
    }

    IEnumerator CloneInAwake()
    {
        Make("Cloner", typeof(AwakeCloner));
        Debug.Log("cloning ended");
        foreach (AwakeCloner cloner in FindObjectsOfType(typeof(AwakeCloner)))
            Destroy(cloner.gameObject);
        yield return null;
    }

    IEnumerator ChainCoroutines()
    {
        const int links = 100000;
        CoroutineChain chain = Make("Chain", typeof(CoroutineChain)).GetComponent<CoroutineChain>();
        CoroutineChain.finished = 0;
        Coroutine previous = null;
        for (int i = 0; i < links; i++)
            previous = chain.StartCoroutine(chain.Link(previous));
        yield return null;
        yield return null;
        if (CoroutineChain.finished == links)
            Debug.Log("every link finished");
        else
            Debug.Log("links finished: " + CoroutineChain.finished);
        Destroy(chain.gameObject);
    }

    private static GameObject MakeChain(int depth, Type component)
    {
        GameObject root = Make("Deep0");
        Transform parent = root.transform;
        for (int i = 1; i < depth; i++)
        {
            GameObject next = component == null ? Make("Deep" + i) : Make("Deep" + i, component);
            next.transform.parent = parent;
            parent = next.transform;
        }
        return root;
    }

    IEnumerator BroadcastDeep(int depth)
    {
        GameObject root = MakeChain(depth, typeof(BroadcastCounter));
        BroadcastCounter.heard = 0;
        root.BroadcastMessage("Hear");
        Debug.Log("heard " + (BroadcastCounter.heard + 1));
        // Leaf first: destroying the deep hierarchy in one go is another row's case.
        List<GameObject> chain = new List<GameObject>();
        for (Transform t = root.transform; t != null; t = t.childCount > 0 ? t.GetChild(0) : null)
            chain.Add(t.gameObject);
        for (int i = chain.Count - 1; i >= 0; i--)
            DestroyImmediate(chain[i]);
        yield return null;
    }

    IEnumerator BuildDeepHierarchy()
    {
        const int depth = 100000;
        GameObject root = MakeChain(depth, null);
        Debug.Log("deep hierarchy built");
        Transform deepest = root.transform;
        while (deepest.childCount > 0)
            deepest = deepest.GetChild(0);
        root.transform.position = new Vector3(1, 2, 3);
        if (deepest.position == new Vector3(1, 2, 3))
            Debug.Log("deep hierarchy queried");
        root.SetActiveRecursively(false);
        root.SetActiveRecursively(true);
        if (deepest.gameObject.active)
            Debug.Log("deep hierarchy toggled");
        DestroyImmediate(root);
        Debug.Log("deep hierarchy destroyed");
        yield return null;
    }

    // Threads and finalisers --------------------------------------------------------

    IEnumerator ThrowOnThread()
    {
        Thread thread = new Thread(() => { throw new InvalidOperationException("a script thread throws"); });
        thread.Start();
        thread.Join();
        yield return null;
        Debug.Log("the player still runs");
    }

    IEnumerator ThrowInFinaliser()
    {
        MakeGarbage();
        GC.Collect();
        GC.WaitForPendingFinalizers();
        yield return null;
        Debug.Log("the player still runs");
    }

    private static void MakeGarbage()
    {
        new ThrowingFinaliser();
    }

    IEnumerator ExitFromScript()
    {
        Make("QuitDestroyer", typeof(QuitDestroyer));
        Debug.Log("a script calls Environment.Exit(3)");
        Environment.Exit(3);
        Debug.Log("Environment.Exit returned to the script");
        yield return null;
    }

    IEnumerator ExitFromThread()
    {
        Make("QuitDestroyer", typeof(QuitDestroyer));
        Thread thread = new Thread(() => Environment.Exit(4));
        thread.Start();
        thread.Join();
        Debug.Log("the exiting thread ended");
        yield return null;
    }

    // Names and lookups -------------------------------------------------------------

    IEnumerator LoadLevelWithNul()
    {
        Application.LoadLevel("Hostile\0Second");
        yield return null;
        yield return null;
        if (Application.loadedLevel == 0)
            Debug.Log("still in level 0");
    }

    IEnumerator GetInterface()
    {
        GameObject target = Make("Interfaced", typeof(ArgumentTaker));
        IHostileProbe probe = target.GetComponent<IHostileProbe>();
        Debug.Log(probe != null ? probe.Probe() : "GetComponent of an interface gave null");
        IHostileProbe added = target.AddComponent<IHostileProbe>();
        if (added == null)
            Debug.Log("AddComponent of an interface gave null");
        Destroy(target);
        yield return null;
    }

    private int noisyCalls;

    private void NoisyCallback(string text, string stackTrace, LogType type)
    {
        noisyCalls++;
        Debug.Log("the noisy callback logs");
        throw new InvalidOperationException("the noisy callback throws");
    }

    IEnumerator NoisyLogCallback()
    {
        Application.RegisterLogCallback(NoisyCallback);
        Debug.Log("a line for the noisy callback");
        Debug.LogError("an error for the noisy callback");
        Application.RegisterLogCallbackThreaded(Hear);
        Debug.Log(noisyCalls == 2 ? "the noisy callback ended" : "the noisy callback ran " + noisyCalls + " times");
        yield return null;
    }

    IEnumerator LoadDestroyingLevel()
    {
        Application.LoadLevel("HostileSecond");
        yield return null;
        yield return null;
        yield return null;
        if (Application.loadedLevel == 1)
            Debug.Log("loaded level 1");
    }
}
