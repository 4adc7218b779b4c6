using OrvexEngine;

// The social services' object, kept across scene loads: the scene that finds
// it missing makes it from its prefab. So far it records what the play
// scenes read of it when it wakes: its instance and the screen width.
public class SocialHelper : MonoBehaviour
{
    public static SocialHelper Instance;

    public int screenWidth;

    public void Awake()
    {
        Instance = this;
        screenWidth = Screen.width;
    }
}
