using System.Globalization;
using OrvexEngine;

// The voice of the third kind of play scene, reached through its static
// Instance: the countdown and stage lines, a kind's introduction the first
// time it shows up, now and then a comment after a hit, and the round's
// verdict or new best. Nothing is said while voices are off. While a line
// plays the music is ducked and the face talks; when it ends, the object
// whose kind was introduced may say a line of its own.
//
// A line the announcer lacks (an index outside its lines, no comments, a
// missing clip) is one warning and nothing said: the countdown asks for its
// line before it starts its own tween.
public class Announcer : MonoBehaviour
{
    public const int KindCount = 9;

    public static Announcer Instance;

    public AnimatedSpriteBase face;
    public ResultsScreen results;
    public AudioClip[] countdownLines = new AudioClip[0];
    public AudioClip[] stageLines = new AudioClip[0];
    public AudioClip[] kindLines = new AudioClip[KindCount];
    public AudioClip[] comments = new AudioClip[0];
    public AudioClip[] verdictLines = new AudioClip[3];
    public AudioClip newBestLine;
    public AudioClip currentClip;
    public SimpleProjectile speaker;
    public bool speaking;
    public bool[] kindSaid = new bool[KindCount];
    public bool speakerPending;

    public void Awake()
    {
        Instance = this;
    }

    static bool VoiceOn
    {
        get
        {
            PlaySceneControllerC controller = PlaySceneControllerC.instance;
            return controller && controller.voiceOn;
        }
    }

    bool SourcePlaying
    {
        get
        {
            AudioSource source = audio;
            return source && source.isPlaying;
        }
    }

    public void SayCountdown(int n)
    {
        if (VoiceOn && Choose(countdownLines, n, GameLiterals.AnnouncerCountdownLines))
            PlayCurrent();
    }

    public void SayStage(int n)
    {
        if (VoiceOn && Choose(stageLines, n, GameLiterals.AnnouncerStageLines))
            PlayCurrent();
    }

    // Once per kind and scene, and only into silence. A kind outside 0 to 8
    // does nothing; with voices off the kind stays to be introduced.
    public void SayKindLine(int kind, GameObject obj)
    {
        if (!VoiceOn || SourcePlaying || kind < 0 || kind >= KindCount || kindSaid[kind])
            return;
        if (!Choose(kindLines, kind, GameLiterals.AnnouncerKindLines))
            return;
        PlayCurrentFor(obj);
        kindSaid[kind] = true;
    }

    // One hit in five, into silence.
    public void SayRandomComment()
    {
        if (!VoiceOn || SourcePlaying || Random.Range(1, 6) != 3)
            return;
        int count = comments == null ? 0 : comments.Length;
        int pick = count > 0 ? Random.Range(0, count) : 0;
        if (Choose(comments, pick, GameLiterals.AnnouncerComments))
            PlayCurrent();
    }

    // Poor below half the targets (or with no ratio at all), middling below
    // four in five, good from there.
    public void SayRoundVerdict()
    {
        if (!VoiceOn)
            return;
        float ratio = results ? results.HitRatio : float.NaN;
        if (Choose(verdictLines, VerdictOf(ratio), GameLiterals.AnnouncerVerdictLines))
            PlayCurrent();
    }

    public static int VerdictOf(float ratio)
    {
        if (float.IsNaN(ratio) || ratio < 0.5f)
            return 0;
        return ratio < 0.8f ? 1 : 2;
    }

    public void SayNewBest()
    {
        if (!VoiceOn)
            return;
        if (!newBestLine)
        {
            Warn(GameLiterals.AnnouncerNewBestLine, 0, GameLiterals.AnnouncerNoClip);
            return;
        }
        currentClip = newBestLine;
        PlayCurrent();
    }

    // The clip at the index becomes the current one; false, with a warning,
    // when there is none to say.
    bool Choose(AudioClip[] lines, int n, string what)
    {
        if (lines == null || n < 0 || n >= lines.Length)
        {
            Warn(what, n, GameLiterals.AnnouncerNoSuchIndex);
            return false;
        }
        if (!lines[n])
        {
            Warn(what, n, GameLiterals.AnnouncerNoClip);
            return false;
        }
        currentClip = lines[n];
        return true;
    }

    static void Warn(string what, int n, string why)
    {
        Debug.LogWarning(string.Format(CultureInfo.InvariantCulture, GameLiterals.AnnouncerLineWarning, what, n, why));
    }

    public void PlayCurrent()
    {
        MusicPlayer3 music = MusicPlayer3.Instance;
        if (music)
            music.DuckMusic();
        AudioSource source = audio;
        if (source)
        {
            source.Stop();
            source.clip = currentClip;
            source.Play();
        }
        if (face)
            face.PlayAnim(1);
        speaking = true;
    }

    public void PlayCurrentFor(GameObject obj)
    {
        PlayCurrent();
        speakerPending = true;
        speaker = obj ? obj.GetComponent<SimpleProjectile>() : null;
    }

    public void Update()
    {
        if (!speaking || SourcePlaying)
            return;
        currentClip = null;
        speaking = false;
        if (face)
            face.PlayAnim(0);
        MusicPlayer3 music = MusicPlayer3.Instance;
        if (music)
            music.RestoreVolume();
        if (!speakerPending)
            return;
        speakerPending = false;
        if (speaker)
            speaker.SayRandomLine();
    }
}
