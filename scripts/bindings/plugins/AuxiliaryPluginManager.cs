using System;
using OrvexEngine;

// Seven one-text answers from a native plugin. A scene holds the manager;
// its object takes the class's name, which native answers are addressed to.
public class AuxiliaryPluginManager : MonoBehaviour
{
    public static event Action<string> answerOneEvent;
    public static event Action<string> answerTwoEvent;
    public static event Action<string> answerThreeEvent;
    public static event Action<string> answerFourEvent;
    public static event Action<string> answerFiveEvent;
    public static event Action<string> answerSixEvent;
    public static event Action<string> answerSevenEvent;

    void Awake()
    {
        gameObject.name = GetType().FullName;
        DontDestroyOnLoad(this);
    }

    public void answerOne(string text)
    {
        if (answerOneEvent != null)
            answerOneEvent(text);
    }

    public void answerTwo(string text)
    {
        if (answerTwoEvent != null)
            answerTwoEvent(text);
    }

    public void answerThree(string text)
    {
        if (answerThreeEvent != null)
            answerThreeEvent(text);
    }

    public void answerFour(string text)
    {
        if (answerFourEvent != null)
            answerFourEvent(text);
    }

    public void answerFive(string text)
    {
        if (answerFiveEvent != null)
            answerFiveEvent(text);
    }

    public void answerSix(string text)
    {
        if (answerSixEvent != null)
            answerSixEvent(text);
    }

    public void answerSeven(string text)
    {
        if (answerSevenEvent != null)
            answerSevenEvent(text);
    }
}

// The plugin's other behaviour: it holds nothing.
public class AuxiliaryPluginBehaviour : MonoBehaviour
{
}
