using OrvexEngine;

// Stays across the level switch: loads level 1 after three seconds, then
// ends the player three seconds after the switch.
public class LevelDirector : MonoBehaviour
{
    private float loadedAt = -1.0f;

    void Awake()
    {
        DontDestroyOnLoad(gameObject);
        Debug.Log("Director awake in level " + Application.loadedLevel + " of " + Application.levelCount);
    }

    void Update()
    {
        if (Application.loadedLevel == 0 && Time.time >= 3.0f)
        {
            Debug.Log("Director loads level 1");
            Application.LoadLevel(1);
        }
        else if (Application.loadedLevel == 1 && loadedAt >= 0.0f && Time.time - loadedAt >= 3.0f)
        {
            Debug.Log("Director quits");
            Application.Quit();
        }
    }

    void OnLevelWasLoaded(int level)
    {
        loadedAt = Time.time;
        Debug.Log("Director sees level " + level + " loaded");
    }

    void OnApplicationQuit()
    {
        Debug.Log("Director: goodbye");
    }
}
