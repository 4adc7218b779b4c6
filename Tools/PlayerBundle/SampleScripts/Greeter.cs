using OrvexEngine;

public class Greeter : MonoBehaviour
{
    void Start()
    {
        Debug.Log("Greeter starts in level " + Application.loadedLevel);
    }
}
