using System.Collections;
using OrvexEngine;

// What the scene controllers of the swiping play-scene sets share: the
// settings flags, the counters of a round, the countdown, pause and resume,
// the two ways out of the scene and the accuracy. The throw gesture and the
// projectile queue are in PlaySceneCore.Swipe.cs, the lanes, the blast, the
// one-shot notice and the message pop-up in PlaySceneCore.Signals.cs. Each
// set's controller derives from this, registers itself with its PlaySet when
// it wakes and adds what only its set has (the first set's clock, bar and
// levels; the second set's laps and level selector).
//
// Durations written as real seconds are handed to waits and tweens through
// RealTime, so they last that long at the play speed of 2.
public abstract partial class PlaySceneCore : MonoBehaviour
{
    // Round states.
    public const int Idle = 0;
    public const int Countdown = 1;
    public const int Playing = 2;

    // Scene references and tuning.
    public BriskTimer laneTimer;
    public bool useLaneTimer;
    public UIPanelManager panelManager;
    public Component roundControl;
    public Component effectsReceiver;
    public SpriteText scoreText;
    public int[] hitCounts = new int[7];
    public GameObject countdownObject;
    public AnimatedSpriteBase countdownSprite;
    public GameObject announcer;
    public ShakeMode shakeModeSource;
    public GameObject specialProjectile;
    public GameObject projectileListener;
    public AnimatedSpriteBase nextIndicator;
    public Component stageListener;
    public Component secondListener;
    public Component startListener;
    public GameObject oneShotTarget;
    public GameObject specialEndTarget;
    public Rect[] touchAreas = new Rect[3];
    public GameObject[] extraObjects = new GameObject[3];
    public AudioClip throwSound;
    public GameObject messagePopup;
    public AnimatedSpriteBase messageSprite;
    public GameObject resultsTarget;
    public GameObject loadingOverlay;
    public float minPower;
    public float powerCap;
    public float maxSwipeTime;

    // Round state.
    public int state;
    public int throwArmed;
    public bool paused;
    public bool lane0Open = true;
    public bool lane1Open = true;
    public bool lane2OpenA = true;
    public bool lane2OpenB = true;
    public bool lane3Open = true;
    public int screenClass;
    public int level;
    public int score;
    public int streak;
    public int specialCount;
    public float throws;
    public float hits;
    public float accuracy;
    public int countdownStep;
    public bool shakeArmed;
    public int liveProjectiles;
    public int poolIndex;
    public GameObject currentProjectile;
    public GameObject displacedProjectile;
    public int displacedIndex;
    public bool oneShotSent;
    public bool specialMode;
    public int blastCount = 1;
    public Rect touchArea;
    public bool tracking;
    public Vector2 touchStart;
    public float touchStartTime;
    public float power;
    public float swipeTime;
    public float releaseX;
    public bool voiceOn;
    public bool soundOn;
    public bool musicOn;
    public bool effectsOn;
    public bool vibrationOn;

    // The set this controller runs.
    public abstract PlaySet Set { get; }

    // The scene that Replay loads: this one again.
    protected abstract string OwnSceneName { get; }

    // Publishes this controller as its set's (and as its class's instance).
    protected abstract void Register();

    public virtual void Awake()
    {
        Application.targetFrameRate = 30;
        Register();
    }

    public virtual void OnDestroy()
    {
        if (laneTimer)
            laneTimer.Finished -= OnLaneTimerFinished;
    }

    // The social helper lives across scene loads; whichever scene finds it
    // missing makes it from its prefab (it publishes itself when it wakes).
    protected void EnsureSocialHelper()
    {
        if (SocialHelper.Instance)
            return;
        Object prefab = Resources.Load(GameLiterals.SocialHelperPrefab);
        Object made = Object.Instantiate(prefab);
        Object.DontDestroyOnLoad(made);
    }

    // A flag is on exactly when its stored integer is 1; a missing key reads 0.
    protected void ReadSettings()
    {
        soundOn = PlayerPrefs.GetInt(GameLiterals.SoundPreference) == 1;
        voiceOn = PlayerPrefs.GetInt(GameLiterals.VoicePreference) == 1;
        musicOn = PlayerPrefs.GetInt(GameLiterals.MusicPreference) == 1;
        effectsOn = PlayerPrefs.GetInt(GameLiterals.EffectsPreference) == 1;
        vibrationOn = PlayerPrefs.GetInt(GameLiterals.VibrationPreference) == 1;
    }

    protected IEnumerator CountdownDelayRoutine(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, BeginCountdown);
    }

    // Whether the round is over (the set's own state for it).
    protected abstract bool RoundIsOver { get; }

    // A round that ended before its countdown (a behaviour ended it while
    // idle) stays over.
    public void BeginCountdown()
    {
        if (RoundIsOver)
            return;
        countdownObject.active = true;
        PunchCountdown(countdownStep);
        state = Countdown;
    }

    // The commentator's line for the step, then a punch of the countdown
    // whose end reaches CountdownStep. After the round's end (a quit during
    // the countdown) a step only hides the countdown.
    public void PunchCountdown(int step)
    {
        if (RoundIsOver)
        {
            countdownObject.active = false;
            return;
        }
        SayCountdownLine(step);
        Tween.PunchScale(countdownObject, Tween.Hash(
            GameLiterals.TweenAmount, new Vector3(2f, 2f, 0f),
            GameLiterals.TweenDuration, RealTime.TweenSeconds(1.5f),
            GameLiterals.TweenCompletionMethod, GameLiterals.CountdownStepMethod,
            GameLiterals.TweenCompletionTarget, gameObject));
    }

    // A scene without a commentator counts down in silence.
    void SayCountdownLine(int step)
    {
        CommentatorCore voice = Set.Voice;
        if (voice != null)
            voice.SayCountdownLine(step);
    }

    // Steps 0, 1 and 2 are shown for one punch each; the end of the third
    // starts play and the level's music, unless the round ended meanwhile:
    // play would start over the results.
    public void CountdownStep()
    {
        if (RoundIsOver)
        {
            countdownObject.active = false;
            return;
        }
        countdownStep += 1;
        if (countdownStep == 3)
        {
            countdownObject.active = false;
            StartPlay();
            Set.music.PlayLevelMusic(level);
        }
        else
        {
            countdownSprite.PlayAnim(countdownStep);
            PunchCountdown(countdownStep);
        }
    }

    public abstract void StartPlay();

    // The round freezes with the engine clock: coroutines, tweens and the
    // timers stop until Resume. A second Pause while paused changes nothing,
    // so what the first one saved is what Resume restores.
    public void Pause()
    {
        if (paused)
            return;
        BeforePause();
        effectsReceiver.SendMessage(GameLiterals.PauseMessage);
        panelManager.BringInImmediate(GameLiterals.PausePanel);
        paused = true;
        AudioListener.volume = 0f;
        Time.timeScale = 0f;
    }

    protected virtual void BeforePause()
    {
    }

    public void Resume()
    {
        BeforeResume();
        panelManager.BringInImmediate(GameLiterals.PlayPanel);
        Time.timeScale = RealTime.PlayScale;
        AudioListener.volume = 1f;
        paused = false;
    }

    protected virtual void BeforeResume()
    {
    }

    // Losing the focus pauses a running round; it stays paused when the focus
    // comes back, until the player resumes.
    public void OnApplicationFocus(bool hasFocus)
    {
        if (!hasFocus)
        {
            FlurryBinding.LogEvent(GameLiterals.FocusLostEvent, false);
            if (PausesOnFocusLoss())
                Pause();
        }
        else
        {
            FlurryBinding.LogEvent(GameLiterals.FocusRegainedEvent, false);
        }
    }

    protected virtual bool PausesOnFocusLoss()
    {
        return state == Countdown || state == Playing;
    }

    // Whole percent of the throws that scored, at most 100: a catch can count
    // a hit that no throw of this round made.
    public void ComputeAccuracy()
    {
        messagePopup.active = false;
        if (hits > 0f)
        {
            double percent = System.Math.Floor((double)hits / throws * 100.0) / 100.0 * 100.0;
            accuracy = (float)System.Math.Min(percent, 100.0);
        }
        else
        {
            accuracy = 0f;
        }
    }

    public void ShowResults()
    {
        resultsTarget.SendMessage(GameLiterals.ResultsMessage);
        panelManager.BringIn(GameLiterals.ResultsPanel);
    }

    public void UpdateScoreText(bool punch)
    {
        scoreText.Text = score.ToString();
        if (punch)
            Tween.PunchScale(scoreText.gameObject, new Vector3(2f, 2f, 0f), RealTime.TweenSeconds(1f));
    }

    public void ResetStreak()
    {
        streak = 0;
    }

    // Leaving: the music fades, the loading cover shows, and after half a
    // real second at play speed the scene loads.
    public void Replay()
    {
        Leave(OwnSceneName);
    }

    // As Replay, to the front end, which then opens on its game selection.
    public void BackToSelection()
    {
        PlayerPrefs.SetInt(GameLiterals.ReturnToSelectionPreference, 1);
        Leave(GameLiterals.FrontEndScene);
    }

    void Leave(string sceneName)
    {
        Set.music.FadeOut();
        BeforeLeaving();
        loadingOverlay.active = true;
        StartCoroutine(LoadSceneRoutine(RealTime.WaitSeconds(0.5f), sceneName));
    }

    protected virtual void BeforeLeaving()
    {
    }

    IEnumerator LoadSceneRoutine(float gameSeconds, string sceneName)
    {
        return PlayRoutine.AfterFirst(() => Time.timeScale = RealTime.PlayScale, gameSeconds,
                                      () => Application.LoadLevel(sceneName));
    }
}
