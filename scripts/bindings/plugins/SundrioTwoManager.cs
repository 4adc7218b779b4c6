using System;
using OrvexEngine;

// The companion plug-in's answers about external-display mirroring. A scene
// holds the manager; its object takes the class's name, which native answers
// are addressed to.
public class SundrioTwoManager : MonoBehaviour
{
    public static event Action screenMirroringDidStartEvent;
    public static event Action screenMirroringDidStopEvent;

    void Awake()
    {
        gameObject.name = GetType().FullName;
        DontDestroyOnLoad(this);
    }

    public void screenMirroringDidStart(string ignored)
    {
        if (screenMirroringDidStartEvent != null)
            screenMirroringDidStartEvent();
    }

    public void screenMirroringDidStop(string ignored)
    {
        if (screenMirroringDidStopEvent != null)
            screenMirroringDidStopEvent();
    }
}
