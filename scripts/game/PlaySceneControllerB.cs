using System;
using System.Collections;
using OrvexEngine;

// The scene controller of the second set of play scenes: a three-step
// countdown, then play without a round clock until a behaviour of the set or
// the player's quit ends the round, with the results after it. The level is
// the level selector's state (from 0); the projectiles come from one pool in
// laps, and every full block of points sends the rolling crosser across once.
// What both swiping sets share (the countdown, pause, the gesture, the lanes,
// the blast, the pop-up, leaving) is PlaySceneCore's.
public class PlaySceneControllerB : PlaySceneCore
{
    public const int RoundOver = 3;

    // Points of a crossing of the bonus holder.
    const int BonusBlockPoints = 25000;

    public static PlaySceneControllerB instance;

    // The set's events, under this class's names.
    public static Action<int[]> OpenLanesReported
    {
        get { return PlaySet.B.openLanesReported; }
        set { PlaySet.B.openLanesReported = value; }
    }

    public static Action<int> LaneClosed
    {
        get { return PlaySet.B.laneClosed; }
        set { PlaySet.B.laneClosed = value; }
    }

    public static event Action BlastTriggered
    {
        add { PlaySet.B.blastTriggered += value; }
        remove { PlaySet.B.blastTriggered -= value; }
    }

    // Scene references of the second set.
    public UICycleToggleButton levelSelector;
    public SpriteText levelLabel;
    public GameObject[] projectilePool = new GameObject[0];
    public int[] lapThresholds = new int[0];
    public RollingCrosserB bonusHolder;

    // Round state of the second set.
    public int bonusProgress;
    public int bonusBlock = BonusBlockPoints;
    public int lap = 1;
    public bool lapReached;
    public int eventCount;
    public float swipeSpeed;
    public bool adEdition;

    public override PlaySet Set
    {
        get { return PlaySet.B; }
    }

    protected override bool RoundIsOver
    {
        get { return state == RoundOver; }
    }

    protected override string OwnSceneName
    {
        get { return GameLiterals.PlaySceneB; }
    }

    protected override GameObject[] IssuePool
    {
        get { return projectilePool; }
    }

    // The bonus catcher scores the blast's projectiles.
    protected override string SpecialEndMessage
    {
        get { return GameLiterals.ModeMessageB; }
    }

    protected override void Register()
    {
        instance = this;
        PlaySet.B.controller = this;
    }

    public void Start()
    {
        EnsureSocialHelper();
        if (useLaneTimer)
            StartCoroutine(LaneTimerStartRoutine());
        GameObject service = GameObject.Find(GameLiterals.AdEditionServiceObject);
        adEdition = service && service.GetComponent<MarkerBehaviour>();
        foreach (GameObject extra in extraObjects)
            extra.SetActiveRecursively(true);
        StartRound();
    }

    // The set's signals outlive the scene: whatever the scene's behaviours
    // left on them goes with the scene, or the next scene's raise would reach
    // destroyed behaviours. A controller that is no longer its set's (a newer
    // one woke) leaves the newer scene's handlers alone.
    public override void OnDestroy()
    {
        base.OnDestroy();
        if (!ReferenceEquals(PlaySet.B.controller, this))
            return;
        PlaySet.B.openLanesReported = null;
        PlaySet.B.laneClosed = null;
        PlaySet.B.blastTriggered = null;
    }

    public void StartRound()
    {
        level = 0;
        levelSelector.SetState(0);
        levelLabel.Text = GameLiterals.LevelLabelInitial;
        levelSelector.RemoveChangeHandler(OnLevelSelectorChanged);
        levelSelector.AddChangeHandler(OnLevelSelectorChanged);
        state = Idle;
        AudioListener.volume = 1f;
        paused = false;
        throwArmed = 0;
        ReadSettings();
        throws = 0f;
        hits = 0f;
        streak = 0;
        accuracy = 0f;
        UpdateScoreText(false);
        for (int i = 0; i < 7; ++i)
            hitCounts[i] = 0;
        specialCount = 0;
        bonusBlock = BonusBlockPoints;
        bonusProgress = 0;
        countdownStep = 0;
        countdownSprite.PlayAnim(0);
        announcer.SendMessage(GameLiterals.RoundResetMessage);
        shakeArmed = false;
        poolIndex = 0;
        lap = 1;
        liveProjectiles = 0;
        lapReached = false;
        ShowNextIndicator();
        stageListener.BroadcastMessage(GameLiterals.RoundResetMessage);
        startListener.BroadcastMessage(GameLiterals.RoundResetMessage);
        secondListener.BroadcastMessage(GameLiterals.RoundResetMessage);
        oneShotSent = false;
        oneShotTarget.SendMessage(GameLiterals.RoundResetMessage);
        eventCount = 0;
        ChooseTouchArea();
        tracking = false;
        StartCoroutine(CountdownDelayRoutine(RealTime.WaitSeconds(1f)));
    }

    public override void StartPlay()
    {
        stageListener.BroadcastMessage(GameLiterals.LevelStartMessage);
        announcer.SendMessage(GameLiterals.PlayStartMessage);
        NextProjectile();
        startListener.BroadcastMessage(GameLiterals.PlayStartMessage);
        state = Playing;
    }

    // The pause panel's second resume button.
    public void ResumeRound()
    {
        Resume();
    }

    // The player's quit: play speed back, then the round ends half a real
    // second later. Only a round under way can be quit.
    public void QuitRound()
    {
        if (state != Countdown && state != Playing)
            return;
        roundControl.gameObject.active = false;
        Resume();
        StartCoroutine(QuitRoutine(RealTime.WaitSeconds(0.5f)));
    }

    IEnumerator QuitRoutine(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, EndRound);
    }

    // The round ends once: a second call (a quit after a behaviour ended it)
    // would show the results twice.
    public void EndRound()
    {
        if (state == RoundOver)
            return;
        state = RoundOver;
        laneTimer.PauseTimer();
        for (int lane = 0; lane < 4; ++lane)
            Set.RaiseLaneClosed(lane);
        countdownObject.active = false;
        startListener.SendMessage(GameLiterals.RoundOverMessage);
        stageListener.BroadcastMessage(GameLiterals.RoundOverMessage);
        announcer.SendMessage(GameLiterals.RoundOverMessage);
        secondListener.BroadcastMessage(GameLiterals.RoundOverMessage);
        FlurryBinding.LogEvent(GameLiterals.RoundOverEventB, false);
        ComputeAccuracy();
        StartCoroutine(ShowMessage(RoundOverMessageKind));
        StartCoroutine(RoundOverRoutine(RealTime.WaitSeconds(1f)));
    }

    IEnumerator RoundOverRoutine(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => {
            messagePopup.active = false;
            ShowResults();
        });
    }

    // Reached by name only: the level's music after the seconds given.
    public IEnumerator LevelMusicRoutine(float seconds)
    {
        return PlayRoutine.After(seconds, () => Set.music.PlayLevelMusic(level));
    }

    protected override void OnSwipeMeasured()
    {
        swipeSpeed = power / swipeTime;
    }

    // Issues the pool's next projectile to the grabber; the pool is walked in
    // laps, and a slot counts as reached from its lap threshold on.
    public override void NextProjectile()
    {
        currentProjectile = projectilePool[poolIndex];
        CountIssued(currentProjectile);
        currentProjectile.active = true;
        lapReached = lapThresholds[poolIndex] <= lap;
        if (poolIndex == projectilePool.Length - 1)
        {
            poolIndex = 0;
            lap += 1;
        }
        else
        {
            poolIndex += 1;
        }
        projectileListener.SendMessage(GameLiterals.CurrentObjectMessageB, currentProjectile);
    }

    public void AddScore(int points)
    {
        hits += 1f;
        score += points;
        streak += 1;
        UpdateScoreText(false);
        ConvertBonusBlocks(points);
    }

    // Points that are no hit: the score and the bonus blocks only.
    public void AddPoints(int points)
    {
        score += points;
        UpdateScoreText(false);
        ConvertBonusBlocks(points);
    }

    // Every full block of points is one more crossing of the bonus holder.
    void ConvertBonusBlocks(int points)
    {
        bonusProgress += points;
        if (bonusProgress < bonusBlock)
            return;
        int blocks = bonusBlock < 1 ? 0 : bonusProgress / bonusBlock;
        bonusProgress -= blocks * bonusBlock;
        bonusHolder.queuedCrossings += blocks;
    }

    public void CountEvent()
    {
        eventCount += 1;
    }

    // The selector's state is the level; during play a change also starts
    // the level's music and tells the stage.
    public void OnLevelSelectorChanged(IUIObject control)
    {
        if (!ReferenceEquals(control, levelSelector))
            return;
        int selected = levelSelector.CurrentState;
        levelLabel.Text = GameLiterals.LevelLabelPrefix + (selected + 1);
        level = selected;
        if (state != Playing)
            return;
        Set.music.PlayLevelMusic(level);
        stageListener.BroadcastMessage(GameLiterals.LevelStartMessage);
        oneShotTarget.BroadcastMessage(GameLiterals.LevelStartMessage);
    }
}
