using OrvexEngine;

// Logs every signal of SignalPluginManager while enabled.
public class SignalPluginEventListener : MonoBehaviour
{
    void OnEnable()
    {
        SignalPluginManager.signalAEvent += OnSignalA;
        SignalPluginManager.signalBEvent += OnSignalB;
        SignalPluginManager.signalCEvent += OnSignalC;
        SignalPluginManager.signalDEvent += OnSignalD;
    }

    void OnDisable()
    {
        SignalPluginManager.signalAEvent -= OnSignalA;
        SignalPluginManager.signalBEvent -= OnSignalB;
        SignalPluginManager.signalCEvent -= OnSignalC;
        SignalPluginManager.signalDEvent -= OnSignalD;
    }

    void OnSignalA()
    {
        Debug.Log("signalAEvent");
    }

    void OnSignalB()
    {
        Debug.Log("signalBEvent");
    }

    void OnSignalC()
    {
        Debug.Log("signalCEvent");
    }

    void OnSignalD()
    {
        Debug.Log("signalDEvent");
    }
}
