using System.Globalization;
using OrvexEngine;

// Logs every answer of NumberPairPluginManager while enabled.
public class NumberPairPluginEventListener : MonoBehaviour
{
    void OnEnable()
    {
        NumberPairPluginManager.firstSignalEvent += OnFirstSignal;
        NumberPairPluginManager.secondSignalEvent += OnSecondSignal;
        NumberPairPluginManager.numberPairReceivedEvent += OnNumberPair;
    }

    void OnDisable()
    {
        NumberPairPluginManager.firstSignalEvent -= OnFirstSignal;
        NumberPairPluginManager.secondSignalEvent -= OnSecondSignal;
        NumberPairPluginManager.numberPairReceivedEvent -= OnNumberPair;
    }

    void OnFirstSignal()
    {
        Debug.Log("firstSignalEvent");
    }

    void OnSecondSignal()
    {
        Debug.Log("secondSignalEvent");
    }

    void OnNumberPair(double first, double second)
    {
        Debug.Log("numberPairReceivedEvent: " + first.ToString(CultureInfo.InvariantCulture) + ", " +
                  second.ToString(CultureInfo.InvariantCulture));
    }
}
