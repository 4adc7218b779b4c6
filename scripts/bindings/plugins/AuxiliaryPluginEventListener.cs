using OrvexEngine;

// Logs every answer of AuxiliaryPluginManager while enabled.
public class AuxiliaryPluginEventListener : MonoBehaviour
{
    void OnEnable()
    {
        AuxiliaryPluginManager.answerOneEvent += OnAnswerOne;
        AuxiliaryPluginManager.answerTwoEvent += OnAnswerTwo;
        AuxiliaryPluginManager.answerThreeEvent += OnAnswerThree;
        AuxiliaryPluginManager.answerFourEvent += OnAnswerFour;
        AuxiliaryPluginManager.answerFiveEvent += OnAnswerFive;
        AuxiliaryPluginManager.answerSixEvent += OnAnswerSix;
        AuxiliaryPluginManager.answerSevenEvent += OnAnswerSeven;
    }

    void OnDisable()
    {
        AuxiliaryPluginManager.answerOneEvent -= OnAnswerOne;
        AuxiliaryPluginManager.answerTwoEvent -= OnAnswerTwo;
        AuxiliaryPluginManager.answerThreeEvent -= OnAnswerThree;
        AuxiliaryPluginManager.answerFourEvent -= OnAnswerFour;
        AuxiliaryPluginManager.answerFiveEvent -= OnAnswerFive;
        AuxiliaryPluginManager.answerSixEvent -= OnAnswerSix;
        AuxiliaryPluginManager.answerSevenEvent -= OnAnswerSeven;
    }

    void OnAnswerOne(string text)
    {
        Debug.Log("answerOneEvent: " + text);
    }

    void OnAnswerTwo(string text)
    {
        Debug.Log("answerTwoEvent: " + text);
    }

    void OnAnswerThree(string text)
    {
        Debug.Log("answerThreeEvent: " + text);
    }

    void OnAnswerFour(string text)
    {
        Debug.Log("answerFourEvent: " + text);
    }

    void OnAnswerFive(string text)
    {
        Debug.Log("answerFiveEvent: " + text);
    }

    void OnAnswerSix(string text)
    {
        Debug.Log("answerSixEvent: " + text);
    }

    void OnAnswerSeven(string text)
    {
        Debug.Log("answerSevenEvent: " + text);
    }
}
