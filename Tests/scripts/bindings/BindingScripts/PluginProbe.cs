using System;
using System.Collections;
using OrvexEngine;

// A manager of the first form: its class makes its object on first touch.
public class ProbeManager : PluginManagerBase
{
    public static event Action pingEvent;
    public static event Action<string> textEvent;
    public static event Action<string, string> pairEvent;

    static ProbeManager()
    {
        CreateManagerObject(typeof(ProbeManager));
    }

    public static void ClearPing()
    {
        pingEvent = null;
    }

    public void ping(string ignored)
    {
        Fire(pingEvent);
    }

    public void fields(string payload)
    {
        string[] parts = PluginPayload.SplitFields(payload);
        if (parts.Length == 1 && textEvent != null)
            Fire(textEvent, parts[0]);
        else if (parts.Length == 2 && pairEvent != null)
            pairEvent(parts[0], parts[1]);
    }
}

namespace BehaviourTests
{
    // Subscribes to the probe manager and writes what it hears to the trace.
    public class ProbeSubscriber : MonoBehaviour
    {
        bool throws;

        public void Fail()
        {
            throws = true;
        }

        public void Subscribe()
        {
            ProbeManager.pingEvent += OnPing;
        }

        void OnPing()
        {
            if (throws)
                throw new InvalidOperationException("subscriber fails");
            Trace.Add("ping:" + name);
        }
    }

    public static class PluginProbe
    {
        static void OnText(string text)
        {
            Trace.Add("text[" + text + "]");
        }

        static void OnPair(string first, string second)
        {
            Trace.Add("pair[" + first + "][" + second + "]");
        }

        static void OnSignal()
        {
            Trace.Add("signal");
        }

        // Touching the class twice, and asking for the object again, makes one.
        public static string TouchFirstForm()
        {
            ProbeManager.textEvent += OnText;
            ProbeManager.pairEvent += OnPair;
            PluginManagerBase.CreateManagerObject(typeof(ProbeManager));
            ProbeManager manager = (ProbeManager)GameObject.Find("ProbeManager").GetComponent(typeof(ProbeManager));
            Transform parent = manager.transform.parent;
            return ManagerCount() + " " + manager.gameObject.name + " under " + (parent != null ? parent.name : "none");
        }

        static int ManagerCount()
        {
            return OrvexEngine.Object.FindObjectsOfType(typeof(ProbeManager)).Length;
        }

        public static void Fields(string payload)
        {
            ((ProbeManager)GameObject.Find("ProbeManager").GetComponent(typeof(ProbeManager))).fields(payload);
        }

        public static void Ping()
        {
            ((ProbeManager)GameObject.Find("ProbeManager").GetComponent(typeof(ProbeManager))).ping("");
        }

        public static void ClearPing()
        {
            ProbeManager.ClearPing();
        }

        public static void Unsubscribe()
        {
            ProbeManager.textEvent -= OnText;
            ProbeManager.pairEvent -= OnPair;
        }

        // Subscribing to a manager of the second form makes no object.
        public static int SubscribeSecondForm()
        {
            int before = OrvexEngine.Object.FindObjectsOfType(typeof(GameObject)).Length;
            SignalPluginManager.signalAEvent += OnSignal;
            SignalPluginManager.signalAEvent -= OnSignal;
            return OrvexEngine.Object.FindObjectsOfType(typeof(GameObject)).Length - before;
        }
    }
}
