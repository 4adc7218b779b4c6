using System.Collections;
using OrvexEngine;

// The voice of a swiping play-scene set: one line at a time on its own
// audio source, the music ducked while it plays and the face talking; when
// the source falls silent everything is restored and, for a line that
// introduced a projectile, the projectile may say its own. Each set's
// commentator derives from this with its clips and the gates of its line
// operations: the voice switch, a line already playing (busy), and the
// guest, who may hold the floor.
public abstract class CommentatorCore : MonoBehaviour
{
    // Number of projectile kinds with a line of their own.
    public const int KindCount = 9;

    public AudioClip currentLine;
    public ProjectileCore pendingProjectile;
    public bool talking;
    public bool[] kindLinePlayed = new bool[KindCount];
    public bool followUpPending;

    public abstract PlaySet Set { get; }

    // The talking face: animation 1 talks, 0 is silent.
    protected abstract SpriteBase Face { get; }

    protected bool VoiceOn
    {
        get { return Set.controller.voiceOn; }
    }

    protected bool Busy
    {
        get { return audio.isPlaying; }
    }

    protected bool GuestAllows
    {
        get { return Set.GuestAllows(); }
    }

    // What the behaviours both sets share ask of their set's commentator: the
    // countdown step's line, a presented kind's (once per kind), and a word
    // after a throw or a hit face.
    public abstract void SayCountdownLine(int step);
    public abstract void SayKindLine(int kind, GameObject delivered);
    public abstract void SayThrowComment();

    public void Speak()
    {
        Set.music.DuckMusic();
        AudioSource source = audio;
        source.Stop();
        source.clip = currentLine;
        source.Play();
        Face.PlayAnim(1);
        talking = true;
    }

    public void SpeakAndFollowUp(GameObject delivered)
    {
        Speak();
        followUpPending = true;
        pendingProjectile = delivered ? delivered.GetComponent<ProjectileCore>() : null;
    }

    // The usual gate: voice on and not busy choose the line, and the guest
    // lets it be heard.
    protected void SayGated(AudioClip clip)
    {
        if (!VoiceOn || Busy)
            return;
        currentLine = clip;
        if (GuestAllows)
            Speak();
    }

    // A kind's line is said once per scene. A kind already introduced brings
    // no line, and none from before is replayed; the presented projectile
    // still gets its own turn when the (silent) line is over.
    protected void SayKindLineOnce(AudioClip[] kindLines, int kind, GameObject delivered, bool allowed)
    {
        if (!allowed)
            return;
        if (kind >= 0 && kind < KindCount && !kindLinePlayed[kind])
        {
            currentLine = kindLines[kind];
            kindLinePlayed[kind] = true;
        }
        else
        {
            currentLine = null;
        }
        if (GuestAllows)
            SpeakAndFollowUp(delivered);
    }

    // An answer in the guest's dialogue: never gated, it cuts off whatever
    // plays, and its end is announced with the guest's flag.
    protected void Answer(AudioClip clip, bool guestSpeaksNext)
    {
        currentLine = clip;
        Speak();
        StartCoroutine(RaiseLineFinished(RealTime.WaitSeconds(clip.length), guestSpeaksNext));
    }

    public void Update()
    {
        if (!talking || audio.isPlaying)
            return;
        currentLine = null;
        talking = false;
        Face.PlayAnim(0);
        Set.music.RestoreVolume();
        if (!followUpPending)
            return;
        followUpPending = false;
        if (pendingProjectile && pendingProjectile.phase == 1 && GuestAllows)
            pendingProjectile.SayRandomLine();
    }

    // The controller's message pop-up, run on this component.
    protected void StartMessage(int kind)
    {
        StartCoroutine(Set.controller.ShowMessage(kind));
    }

    // The pop-up of a message kind once a line (or its length) is over.
    protected IEnumerator CalloutAfter(int kind, float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => StartMessage(kind));
    }

    protected IEnumerator RaiseLineFinished(float gameSeconds, bool flag)
    {
        return PlayRoutine.After(gameSeconds, () => Set.RaiseLineFinished(flag));
    }
}
