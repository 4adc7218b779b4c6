using System;
using OrvexEngine;

// Four answers without data from a native plugin. A scene holds the
// manager; its object takes the class's name, which native answers are
// addressed to.
public class SignalPluginManager : MonoBehaviour
{
    public static event Action signalAEvent;
    public static event Action signalBEvent;
    public static event Action signalCEvent;
    public static event Action signalDEvent;

    void Awake()
    {
        gameObject.name = GetType().FullName;
        DontDestroyOnLoad(this);
    }

    public void signalA(string ignored)
    {
        if (signalAEvent != null)
            signalAEvent();
    }

    public void signalB(string ignored)
    {
        if (signalBEvent != null)
            signalBEvent();
    }

    public void signalC(string ignored)
    {
        if (signalCEvent != null)
            signalCEvent();
    }

    public void signalD(string ignored)
    {
        if (signalDEvent != null)
            signalDEvent();
    }
}
