using System;
using System.Globalization;
using OrvexEngine;

// Two signals and a pair of numbers ("3-4") from a native plugin. A scene
// holds the manager; its object takes the class's name, which native
// answers are addressed to. The numbers are read the same on every device,
// whatever its language; a pair that does not read is reported, not raised.
public class NumberPairPluginManager : MonoBehaviour
{
    public static event Action firstSignalEvent;
    public static event Action secondSignalEvent;
    public static event Action<double, double> numberPairReceivedEvent;

    void Awake()
    {
        gameObject.name = GetType().FullName;
        DontDestroyOnLoad(this);
    }

    public void firstSignal(string ignored)
    {
        if (firstSignalEvent != null)
            firstSignalEvent();
    }

    public void secondSignal(string ignored)
    {
        if (secondSignalEvent != null)
            secondSignalEvent();
    }

    public void numberPairReceived(string text)
    {
        if (numberPairReceivedEvent == null)
            return;
        string[] parts = (text ?? "").Split('-');
        if (parts.Length != 2)
            return;
        double first, second;
        const NumberStyles kStyle = NumberStyles.Float | NumberStyles.AllowThousands;
        if (!double.TryParse(parts[0], kStyle, CultureInfo.InvariantCulture, out first) ||
            !double.TryParse(parts[1], kStyle, CultureInfo.InvariantCulture, out second))
        {
            Debug.LogWarning("numberPairReceived: '" + text + "' is not two numbers joined by '-'");
            return;
        }
        numberPairReceivedEvent(first, second);
    }
}

// The plugin's other behaviour: it holds nothing.
public class NumberPairPluginBehaviour : MonoBehaviour
{
}
