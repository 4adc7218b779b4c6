using System;
using System.Collections;
using OrvexEngine;

// Vungle's answers as events; the play and status records as tables (their
// numbers as doubles), null for a payload that is no JSON object. A scene
// holds the manager; its object takes the class's name, which the native
// side addresses.
public class VungleManager : MonoBehaviour
{
    public static event Action<Hashtable> vungleMoviePlayedEvent;
    public static event Action<Hashtable> vungleStatusUpdateEvent;
    public static event Action vungleViewDidDisappearEvent;
    public static event Action vungleViewWillAppearEvent;

    void Awake()
    {
        gameObject.name = GetType().FullName;
        DontDestroyOnLoad(this);
    }

    // Decoded only when someone listens.
    private static void Raise(Action<Hashtable> handlers, string json)
    {
        if (handlers != null)
            handlers(json.HashtableFromJson());
    }

    public void vungleMoviePlayed(string json)
    {
        Raise(vungleMoviePlayedEvent, json);
    }

    public void vungleStatusUpdate(string json)
    {
        Raise(vungleStatusUpdateEvent, json);
    }

    public void vungleViewDidDisappear(string ignored)
    {
        PluginPayload.Raise(vungleViewDidDisappearEvent);
    }

    public void vungleViewWillAppear(string ignored)
    {
        PluginPayload.Raise(vungleViewWillAppearEvent);
    }
}
