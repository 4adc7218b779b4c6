using OrvexEngine;

// The music of a play scene, on the object that carries its music source:
// the level's track from the resources, a fade when the scene is left, and
// a duck under voice lines (with the scene's ambient sound roots told to
// follow) and back. One design for every set; a set's player says which
// switch turns music on, which levels start a track and how many ambient
// roots it informs.
public abstract class MusicPlayerCore : MonoBehaviour
{
    // The level at which each track (1, 2, 3) starts, per set.
    public static readonly int[] FirstSetTrackLevels = { 1, 3, 5 };
    public static readonly int[] SecondSetTrackLevels = { 0, 1, 2 };
    public static readonly int[] ThirdSetTrackLevels = { 0, 2, 4 };

    static readonly string[] s_TrackPaths = { GameLiterals.MusicTrack1, GameLiterals.MusicTrack2,
                                              GameLiterals.MusicTrack3 };

    public GameObject ambientA;
    public GameObject ambientB;
    public AudioClip currentClip;

    protected abstract bool MusicOn { get; }
    protected abstract int[] TrackLevels { get; }

    // The third set informs its first ambient root only.
    protected virtual bool InformsSecondAmbient
    {
        get { return true; }
    }

    // Publishes this player as its class's instance and its set's.
    protected abstract void Register();

    public void Awake()
    {
        Register();
    }

    // Track 1 to 3 that a level starts, or 0: the level keeps what plays.
    public static int TrackOf(int[] trackLevels, int level)
    {
        int found = System.Array.IndexOf(trackLevels, level);
        return found < 0 ? 0 : found + 1;
    }

    public void PlayLevelMusic(int level)
    {
        int track = TrackOf(TrackLevels, level);
        if (track == 0 || !MusicOn)
            return;
        currentClip = (AudioClip)Resources.Load(s_TrackPaths[track - 1]);
        AudioSource source = audio;
        source.clip = currentClip;
        source.Play();
    }

    public void FadeOut()
    {
        Tween.AudioTo(gameObject, 0f, 1f, RealTime.TweenSeconds(0.5f));
    }

    public void DuckMusic()
    {
        Tween.AudioTo(gameObject, 0.3f, 1f, RealTime.TweenSeconds(0.5f));
        InformAmbient(0.1f);
    }

    // Back to full volume, whatever the volume before the duck was.
    public void RestoreVolume()
    {
        Tween.AudioTo(gameObject, 1f, 1f, RealTime.TweenSeconds(0.5f));
        InformAmbient(0.5f);
    }

    void InformAmbient(float volume)
    {
        ambientA.BroadcastMessage(GameLiterals.AmbientVolumeMessage, volume, SendMessageOptions.DontRequireReceiver);
        if (InformsSecondAmbient)
            ambientB.BroadcastMessage(GameLiterals.AmbientVolumeMessage, volume, SendMessageOptions.DontRequireReceiver);
    }
}
