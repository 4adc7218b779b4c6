using System;
using System.Collections;
using OrvexEngine;

// The scene controller of the first set of play scenes: one timed round of a
// three-step countdown, play against the round clock with a progress bar
// through up to seven levels, time-up and round over with the results. This
// file holds its own data and the round flow; the throw queue is in
// PlaySceneControllerA.Throw.cs, scoring and levels in
// PlaySceneControllerA.Score.cs, and what both swiping sets share in
// PlaySceneCore.
public partial class PlaySceneControllerA : PlaySceneCore
{
    public const int TimedOut = 3;
    public const int RoundOver = 4;

    // Seconds of a round.
    const float RoundSeconds = 100f;

    public static PlaySceneControllerA instance;

    // The set's events, under this class's names.
    public static Action<int[]> OpenLanesReported
    {
        get { return PlaySet.A.openLanesReported; }
        set { PlaySet.A.openLanesReported = value; }
    }

    public static Action<int> LaneClosed
    {
        get { return PlaySet.A.laneClosed; }
        set { PlaySet.A.laneClosed = value; }
    }

    public static event Action BlastTriggered
    {
        add { PlaySet.A.blastTriggered += value; }
        remove { PlaySet.A.blastTriggered -= value; }
    }

    // Scene references and tuning of the first set.
    public UIProgressBar progressBar;
    public float[] levelThresholds;
    public float[] levelTimeBonus;
    public float[] pickupTimeBonus;
    public RoundTimer roundTimer;
    public Material overlayMaterial;
    public LevelPool[] levelPools = new LevelPool[7];
    public GameObject midBarTarget;
    public GameObject[] adEditionObjects = new GameObject[4];
    public int levelCount;

    // Round state of the first set.
    public float progress;
    public bool barFull;
    public Color savedOverlayColor;
    public float roundTime;
    public bool adEdition;
    public int barPoints;
    public bool halfBarShown;
    public GameObject[] currentPool;
    public int displacedLevel;
    public int bonusSecondsCount;
    public float midBarMark;
    public bool midBarSent;
    public bool timedOut;

    public override PlaySet Set
    {
        get { return PlaySet.A; }
    }

    protected override bool RoundIsOver
    {
        get { return state == RoundOver; }
    }

    protected override string OwnSceneName
    {
        get { return GameLiterals.PlaySceneA; }
    }

    protected override void Register()
    {
        instance = this;
        PlaySet.A.controller = this;
    }

    public void Start()
    {
        EnsureSocialHelper();
        if (useLaneTimer)
            StartCoroutine(LaneTimerStartRoutine());
        GameObject service = GameObject.Find(GameLiterals.AdEditionServiceObject);
        adEdition = service && service.GetComponent<MarkerBehaviour>();
        if (adEdition)
        {
            foreach (GameObject extra in extraObjects)
                extra.SetActiveRecursively(true);
        }
        else
        {
            foreach (GameObject adOnly in adEditionObjects)
                adOnly.SetActiveRecursively(false);
        }
        StartRound();
    }

    public void StartRound()
    {
        state = Idle;
        AudioListener.volume = 1f;
        paused = false;
        throwArmed = 0;
        ReadSettings();
        level = 1;
        progress = 0f;
        SetProgressBar(0f);
        progressBar.Text = GameLiterals.ProgressLabelInitial;
        throws = 0f;
        hits = 0f;
        barPoints = 0;
        streak = 0;
        accuracy = 0f;
        UpdateScoreText(false);
        for (int i = 0; i < 7; ++i)
            hitCounts[i] = 0;
        specialCount = 0;
        countdownStep = 0;
        countdownSprite.PlayAnim(0);
        announcer.SendMessage(GameLiterals.RoundResetMessage);
        shakeArmed = false;
        poolIndex = 0;
        liveProjectiles = 0;
        currentPool = levelPools[0].projectiles;
        ShowNextIndicator();
        stageListener.BroadcastMessage(GameLiterals.RoundResetMessage);
        startListener.BroadcastMessage(GameLiterals.RoundResetMessage);
        secondListener.BroadcastMessage(GameLiterals.RoundResetMessage);
        oneShotSent = false;
        oneShotTarget.SendMessage(GameLiterals.RoundResetMessage);
        bonusSecondsCount = 0;
        midBarMark = OrvexEngine.Random.Range(0f, 0.75f);
        ChooseTouchArea();
        tracking = false;
        roundTime = RoundSeconds;
        roundTimer.SetText(GameLiterals.RoundTimeText);
        StartCoroutine(CountdownDelayRoutine(RealTime.WaitSeconds(1f)));
    }

    public override void StartPlay()
    {
        roundTimer.StartTimer(roundTime);
        NextProjectile();
        startListener.BroadcastMessage(GameLiterals.PlayStartMessage);
        state = Playing;
    }

    // Time was added after time-up: back to play with a fresh projectile.
    public void ResumePlay()
    {
        state = Playing;
        NextProjectile();
    }

    // Projectiles already in flight still finish and may score; the round
    // timer ends the round once they are home.
    public void TimeUp()
    {
        timedOut = true;
        state = TimedOut;
        currentProjectile.SendMessage(GameLiterals.TimeUpObjectMessage);
        projectileListener.SendMessage(GameLiterals.TimeUpMessage);
        if (vibrationOn)
            Handheld.Vibrate();
    }

    // The round ends once: a second call (the clock's, after a behaviour
    // already ended it) would show the results twice.
    public void EndRound()
    {
        if (state == RoundOver)
            return;
        state = RoundOver;
        laneTimer.PauseTimer();
        for (int lane = 0; lane < 4; ++lane)
            Set.RaiseLaneClosed(lane);
        roundControl.gameObject.active = false;
        startListener.SendMessage(GameLiterals.RoundOverMessage);
        stageListener.BroadcastMessage(GameLiterals.RoundOverMessage);
        secondListener.BroadcastMessage(GameLiterals.RoundOverMessage);
        FlurryBinding.LogEvent(GameLiterals.RoundOverEvent, false);
        ComputeAccuracy();
        StartCoroutine(ShowMessage(RoundOverMessageKind));
        StartCoroutine(RoundOverRoutine(RealTime.WaitSeconds(3.5f)));
    }

    IEnumerator RoundOverRoutine(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => {
            messagePopup.active = false;
            ShowResults();
        });
    }

    protected override bool PausesOnFocusLoss()
    {
        return state == Countdown || state == Playing || state == TimedOut;
    }

    protected override void BeforePause()
    {
        savedOverlayColor = overlayMaterial.color;
        overlayMaterial.color = Color.white;
    }

    protected override void BeforeResume()
    {
        overlayMaterial.color = savedOverlayColor;
    }

    protected override void BeforeLeaving()
    {
        overlayMaterial.color = new Color(0.5f, 0.5f, 0.5f, 1f);
    }

    // Stops the round clock for a special event; not once the time is up.
    public bool FreezeRoundTimer()
    {
        if (state == TimedOut)
            return false;
        roundTimer.SetPaused(true);
        return true;
    }

    public void UnfreezeRoundTimer()
    {
        roundTimer.SetPaused(false);
    }
}
