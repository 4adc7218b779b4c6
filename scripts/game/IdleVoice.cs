// A character of the play scenes that says the first of its lines when told to.
public class IdleVoice : VoicedFace
{
    public void Speak()
    {
        SpeakLine(linePaths[0]);
    }
}
