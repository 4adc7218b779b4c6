using OrvexEngine;

// The character that slides in beside a swiping set's pop-up target in its
// second reaction and has the last word: it says one random line of its own
// with the set's music ducked and a talking face for the side it stands on,
// and on the first frame its source is silent it brings the music back and
// sends its target away. The target reads its four slide positions.
//
// Each set's sidekick keeps its data under its own names and hands it over
// here; the owner decides whether it speaks at all (the voice switch).
public abstract class SidekickCore : MonoBehaviour
{
    public abstract PlaySet Set { get; }

    // The sprite whose object slides in, and its positions.
    public abstract SpriteBase Face { get; }
    public abstract Vector3 LeftStop { get; }
    public abstract Vector3 RightStop { get; }
    public abstract Vector3 LeftStart { get; }
    public abstract Vector3 RightStart { get; }

    protected abstract AudioClip[] Lines { get; }
    protected abstract AudioClip Current { get; set; }
    protected abstract bool Talking { get; set; }
    protected abstract PopUpTargetCore Owner { get; }

    // A new line cuts the one playing. Without lines there is nothing to
    // wait for: the target goes at once rather than stand there for good.
    public void Speak(bool onLeftSide)
    {
        AudioClip[] lines = Lines;
        if (lines == null || lines.Length == 0)
        {
            SendOwnerAway();
            return;
        }
        Current = lines[Random.Range(0, lines.Length)];
        MusicPlayerCore music = Set.music;
        if (music)
            music.DuckMusic();
        AudioSource source = audio;
        source.Stop();
        source.clip = Current;
        source.Play();
        Face.PlayAnim(onLeftSide ? GameLiterals.SidekickTalkAnimationLeft : GameLiterals.SidekickTalkAnimationRight);
        Talking = true;
    }

    public void Update()
    {
        if (!Talking || audio.isPlaying)
            return;
        Current = null;
        Talking = false;
        Face.PlayAnim(GameLiterals.SidekickIdleAnimation);
        MusicPlayerCore music = Set.music;
        if (music)
            music.RestoreVolume();
        SendOwnerAway();
    }

    void SendOwnerAway()
    {
        PopUpTargetCore owner = Owner;
        if (owner)
            owner.Sink();
    }
}
