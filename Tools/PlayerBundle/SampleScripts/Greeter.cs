using OrvexEngine;

public class Greeter : MonoBehaviour
{
    bool m_ExtraLoaded;

    void Start()
    {
        Debug.Log("Greeter starts in level " + Application.loadedLevel);
    }

    // The streamed level arrives while the player runs (make play hands it
    // over with --stream-level); it joins this level once it can load.
    void Update()
    {
        if (m_ExtraLoaded || !Application.CanStreamedLevelBeLoaded("Extra"))
            return;
        m_ExtraLoaded = true;
        Debug.Log("Greeter loads the streamed level Extra");
        Application.LoadLevelAdditive("Extra");
    }
}
