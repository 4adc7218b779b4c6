using System;
using OrvexEngine;

// The base of plugin managers that make their own object: one game object
// per manager class, named like the class (the name native answers are
// addressed to), under one shared root, kept across level loads. Events are
// raised subscriber by subscriber, so that one destroyed or throwing
// subscriber does not keep the others from hearing it.
public class PluginManagerBase : MonoBehaviour
{
    public const string kSharedRootName = "PluginManagers";

    private static GameObject s_SharedRoot;
    private static RestKitBehaviour s_Instance;

    public static GameObject SharedRootObject
    {
        get
        {
            if (s_SharedRoot != null)
                return s_SharedRoot;
            GameObject root = GameObject.Find(kSharedRootName);
            if (root == null)
            {
                root = new GameObject(kSharedRootName);
                DontDestroyOnLoad(root);
            }
            s_SharedRoot = root;
            return root;
        }
    }

    // The kit's behaviour for coroutines and other main-thread work.
    public static RestKitBehaviour Instance
    {
        get
        {
            if (s_Instance != null)
                return s_Instance;
            s_Instance = (RestKitBehaviour)FindObjectOfType(typeof(RestKitBehaviour));
            if (s_Instance == null)
                s_Instance = (RestKitBehaviour)SharedRootObject.AddComponent(typeof(RestKitBehaviour));
            return s_Instance;
        }
    }

    public static void CreateManagerObject(Type managerType)
    {
        if (FindObjectOfType(managerType) is MonoBehaviour)
            return;
        GameObject root = SharedRootObject;
        GameObject manager = new GameObject(managerType.FullName);
        manager.AddComponent(managerType);
        manager.transform.parent = root.transform;
        DontDestroyOnLoad(manager);
    }

    protected virtual void Awake()
    {
        gameObject.name = GetType().FullName;
        DontDestroyOnLoad(this);
    }

    // A subscriber on a destroyed engine object is skipped with an error
    // line; one that throws is logged; either way the caller goes on.
    public static void InvokeSafely(Delegate entry, object[] arguments)
    {
        if (!entry.Method.IsStatic)
        {
            object target = entry.Target;
            OrvexEngine.Object engineObject = target as OrvexEngine.Object;
            if (target == null || (!ReferenceEquals(engineObject, null) && engineObject == null))
            {
                Debug.LogError("An event skipped a subscriber whose object is gone: " + entry.Method);
                return;
            }
        }
        try
        {
            entry.DynamicInvoke(arguments);
        }
        catch (System.Reflection.TargetInvocationException failure)
        {
            Debug.LogError("An event subscriber " + entry.Method + " failed: " + failure.InnerException);
        }
    }

    public static void Fire(Action action)
    {
        if (action == null)
            return;
        object[] none = new object[0];
        foreach (Delegate entry in action.GetInvocationList())
            InvokeSafely(entry, none);
    }

    public static void Fire<T>(Action<T> action, T argument)
    {
        if (action == null)
            return;
        foreach (Delegate entry in action.GetInvocationList())
            InvokeSafely(entry, new object[] { argument });
    }
}
