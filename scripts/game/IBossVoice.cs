// The boss character of a set as the commentary and the scene controller
// reach it: its own voice line after the commentator's level line, and the
// choice of its lines for a level.
public interface IBossVoice
{
    void Talk();
    void SelectVoiceSet(int level);
}
