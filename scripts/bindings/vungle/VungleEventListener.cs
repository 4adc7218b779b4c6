using System.Collections;
using OrvexEngine;

// Logs every event of VungleManager while enabled, the records through the
// collection logger.
public class VungleEventListener : MonoBehaviour
{
    void OnEnable()
    {
        VungleManager.vungleMoviePlayedEvent += OnMoviePlayed;
        VungleManager.vungleStatusUpdateEvent += OnStatusUpdate;
        VungleManager.vungleViewDidDisappearEvent += OnViewDidDisappear;
        VungleManager.vungleViewWillAppearEvent += OnViewWillAppear;
    }

    void OnDisable()
    {
        VungleManager.vungleMoviePlayedEvent -= OnMoviePlayed;
        VungleManager.vungleStatusUpdateEvent -= OnStatusUpdate;
        VungleManager.vungleViewDidDisappearEvent -= OnViewDidDisappear;
        VungleManager.vungleViewWillAppearEvent -= OnViewWillAppear;
    }

    void OnMoviePlayed(Hashtable record)
    {
        Debug.Log("vungleMoviePlayedEvent");
        LogRecord(record);
    }

    void OnStatusUpdate(Hashtable record)
    {
        Debug.Log("vungleStatusUpdateEvent");
        LogRecord(record);
    }

    // The package sends a text that is no record when it cannot write one.
    static void LogRecord(Hashtable record)
    {
        if (record != null)
            CollectionLogger.LogCollection(record);
        else
            Debug.Log("(no record)");
    }

    void OnViewDidDisappear()
    {
        Debug.Log("vungleViewDidDisappearEvent");
    }

    void OnViewWillAppear()
    {
        Debug.Log("vungleViewWillAppearEvent");
    }
}
