using OrvexEngine;

// A character that says one line from the resources on its own source with
// its face talking (animation 1), and on the first frame the source is
// silent turns the face back (animation 0) and tells whoever waits. A new
// line cuts the one playing, so the end comes once, after the last; a line
// that is missing (or not a sound) ends on the next frame.
public abstract class VoicedFace : MonoBehaviour
{
    public AnimatedSpriteBase face;
    public string[] linePaths = new string[0];
    public AudioClip voiceClip;
    public bool talking;

    protected void SpeakLine(string path)
    {
        AudioSource source = audio;
        source.Stop();
        voiceClip = Resources.Load(path) as AudioClip;
        source.clip = voiceClip;
        source.Play();
        face.PlayAnim(1);
        talking = true;
    }

    public void Update()
    {
        if (!talking || audio.isPlaying)
            return;
        voiceClip = null;
        talking = false;
        face.PlayAnim(0);
        OnLineEnded();
    }

    protected virtual void OnLineEnded()
    {
    }
}
