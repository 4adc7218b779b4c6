using OrvexEngine;

// Lives in the streamed level "Extra" (Data/Raw/extra.pack).
public class ExtraGreeter : MonoBehaviour
{
    void Awake()
    {
        Debug.Log("ExtraGreeter wakes in the streamed level");
    }
}
