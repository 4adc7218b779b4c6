using OrvexEngine;

// Content helper of the second set's play scene, not part of the game's
// flow: it makes the scene run as a player of the finished game finds it,
// at the play speed from its first frame and, when asked, with the five
// settings switched on as the options menu stores them, so that a run
// shows and sounds every effect, line and splat.
public class PlaySceneBDriver : MonoBehaviour
{
    public bool settingsOn = true;

    public void Awake()
    {
        Time.timeScale = RealTime.PlayScale;
        if (!settingsOn)
            return;
        foreach (string key in new string[] { GameLiterals.SoundPreference, GameLiterals.VoicePreference,
                                              GameLiterals.MusicPreference, GameLiterals.EffectsPreference,
                                              GameLiterals.VibrationPreference })
            PlayerPrefs.SetInt(key, 1);
    }
}
