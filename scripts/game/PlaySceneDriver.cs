using OrvexEngine;

// Content helper of the play scenes, not part of the game's flow: it makes
// a scene run as a player of the finished game finds it.
// The scene plays at the play speed from its first frame (the scene format
// has no project-wide time scale), and, when asked, with the five settings
// switched on as the options menu stores them, so that a run shows and
// sounds every effect.
public class PlaySceneDriver : MonoBehaviour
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
