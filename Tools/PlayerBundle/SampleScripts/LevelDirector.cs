using OrvexEngine;

// Stays across the level switches: loads level 1 after three seconds,
// level 2 three seconds later and the GUI kit's menu three seconds after
// that, and ends the player when the menu has shown what it was shown (at
// most twenty seconds later: its events take a while to work every control).
public class LevelDirector : MonoBehaviour
{
    private float loadedAt = -1.0f;

    void Awake()
    {
        DontDestroyOnLoad(gameObject);
        Debug.Log("Director awake in level " + Application.loadedLevel + " of " + Application.levelCount);
    }

    // Half a second of a quiet 660 Hz sine that this script makes, on the
    // source of its child.
    void Start()
    {
        float phase = 0.0f;
        AudioClip sine = AudioClip.Create("Sine", 22050, 1, 44100, false, true, delegate(float[] data) {
            for (int i = 0; i < data.Length; ++i)
            {
                data[i] = Mathf.Sin(phase) * 0.2f;
                phase += 2.0f * 3.14159265f * 660.0f / 44100.0f;
                if (phase > 2.0f * 3.14159265f)
                    phase -= 2.0f * 3.14159265f;
            }
        });
        AudioSource voice = transform.Find("DirectorVoice").gameObject.audio;
        voice.clip = sine;
        voice.Play();
        Debug.Log("Director plays " + sine.name + ": isPlaying " + voice.isPlaying + ", length " + sine.length +
                  " s, frequency " + sine.frequency + " Hz");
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
            Debug.Log("Director loads level 2");
            loadedAt = -1.0f;
            Application.LoadLevel(2);
        }
        else if (Application.loadedLevel == 2 && loadedAt >= 0.0f && Time.time - loadedAt >= 3.0f)
        {
            Debug.Log("Director loads level 3");
            loadedAt = -1.0f;
            Application.LoadLevel(3);
        }
        else if (Application.loadedLevel == 3 && loadedAt >= 0.0f &&
                 (GUIKitMenu.Finished || Time.time - loadedAt >= 20.0f))
        {
            Debug.Log("Director quits");
            loadedAt = -1.0f;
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
