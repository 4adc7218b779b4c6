using OrvexEngine;

// The front end's music, on an object with an audio source: the first music
// track from the resources, faded in when the music setting is on and out
// when it is switched off or the menu launches a play scene. A fade-out
// leaves the source playing at volume 0; every fade-in plays it again.
public class MenuMusicPlayer : MonoBehaviour
{
    public static MenuMusicPlayer Instance;

    public AudioClip musicClip;

    public void Awake()
    {
        Instance = this;
        LoadMusic();
    }

    // Without the track the fades act on a silent source.
    public void LoadMusic()
    {
        musicClip = (AudioClip)Resources.Load(GameLiterals.MusicTrack1);
        audio.clip = musicClip;
    }

    public void FadeIn()
    {
        audio.Play();
        Tween.AudioTo(gameObject, 1f, 1f, RealTime.TweenSeconds(1.75f));
    }

    public void FadeOut()
    {
        Tween.AudioTo(gameObject, 0f, 1f, RealTime.TweenSeconds(1.75f));
    }
}
