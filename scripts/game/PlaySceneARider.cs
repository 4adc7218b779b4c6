using System.Globalization;
using OrvexEngine;

// Content helper of the first set's play scene, not part of the game's
// flow: the flying crosser's rider. Nothing in the first set rides the
// crosser, so this one only shows and says in the log what its crosser
// tells it (after the round probe's prefix).
public class PlaySceneARider : MonoBehaviour
{
    static void Say(string format, object value = null)
    {
        Debug.Log(GameLiterals.RoundProbePrefix + string.Format(CultureInfo.InvariantCulture, format, value));
    }

    public void OnRiderLaunched(int value)
    {
        Say(GameLiterals.SampleRiderLaunched, value);
    }

    public void OnRiderQuiet()
    {
        Say(GameLiterals.SampleRiderQuiet);
    }

    public void OnRiderVoice()
    {
        Say(GameLiterals.SampleRiderVoice);
    }

    public void OnRiderReleased(int value)
    {
        Say(GameLiterals.SampleRiderReleased, value);
    }
}
