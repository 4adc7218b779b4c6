using OrvexEngine;

// The voice of the third kind of play scene, reached through its static
// Instance. So far it says the countdown and stage lines, while voices are
// on; a line index its clips do not have plays nothing.
public class Announcer : MonoBehaviour
{
    public static Announcer Instance;

    public AudioClip[] countdownLines = new AudioClip[0];
    public AudioClip[] stageLines = new AudioClip[0];
    public AudioClip currentClip;
    public bool speaking;

    public void Awake()
    {
        Instance = this;
    }

    public void SayCountdown(int n)
    {
        Say(countdownLines, n);
    }

    public void SayStage(int n)
    {
        Say(stageLines, n);
    }

    void Say(AudioClip[] lines, int n)
    {
        PlaySceneControllerC controller = PlaySceneControllerC.instance;
        if (!controller || !controller.voiceOn || lines == null || n < 0 || n >= lines.Length || !lines[n])
            return;
        currentClip = lines[n];
        AudioSource source = audio;
        if (!source)
            return;
        source.Stop();
        source.clip = currentClip;
        source.Play();
        speaking = true;
    }
}
