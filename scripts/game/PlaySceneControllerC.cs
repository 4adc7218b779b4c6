using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using OrvexEngine;

// The scene controller of the third kind of play scene. The stage loader
// builds the targets of every stage; the controller then runs the game: per
// stage a countdown while the stage's indicator slots appear, play while the
// targets take their turns and the player flicks throwable objects at them,
// a stage end that clears the slots and moves on, and after the last stage
// the game end and the results. This file holds its data and the game flow;
// the flick, the object queue and the hit and miss accounting are in
// PlaySceneControllerC.Flick.cs.
//
// Durations meant in real seconds go to waits and tweens through RealTime,
// so that they last that long at the play speed of 2.
//
// Every stage ends once: a report the stage cannot count (outside play, an
// index it has no target for, a second one for the same target) is ignored
// with one warning, and the stage end, the next stage and the game end each
// run once, so hits + misses = targetsDone <= targetTotal throughout.
public partial class PlaySceneControllerC : MonoBehaviour
{
    public const int Reset = 0;
    public const int Countdown = 1;
    public const int Playing = 2;
    public const int StageOver = 3;
    public const int GameOver = 4;

    public static PlaySceneControllerC instance;

    public UIPanelManager panelManager;
    public Component inPlayControl;
    public Component hudRelay;
    public FlyingTarget currentTarget;
    public UIProgressBar stageBar;
    public GameObject gridRoot;
    public GameObject slotPrefab;
    public GameObject[] slots = new GameObject[0];
    public Vector3[] slotPositions = new Vector3[0];
    public SpriteText timerLabel;
    public BriskTimer lastTargetTiming;
    public int[] stageHits = new int[0];
    public int[] stageMisses = new int[0];
    public GameObject countdownObject;
    public AnimatedSpriteBase countdownSprite;
    public GameObject stageBanner;
    public AnimatedSpriteBase stageBannerSprite;
    public GameObject resetListener;
    public GameObject[] throwableSets = new GameObject[0];
    public GameObject[] throwQueue = new GameObject[0];
    public GameObject currentObject;
    public GameObject queueListener;
    public Rect[] touchAreas = new Rect[3];
    public GameObject[] extraContent = new GameObject[3];
    public AudioClip throwSound;
    public AudioClip appearSound;
    public AudioClip vanishSound;
    public GameObject popupObject;
    public AnimatedSpriteBase popupSprite;
    public GameObject resultsTarget;
    public GameObject loadingOverlay;
    public Component adServiceComponent;
    public int state;
    public int throwArmed;
    public bool paused;
    public bool stageRunning;
    public int layout;
    public int stageCount;
    public int stage;
    public int targetTotal;
    public int targetsDone;
    public int stageTargets;
    public int stageTargetsDone;
    public int slotsPerRow;
    public Vector3 gridHome;
    public float appearDelay;
    public float minIntroTime;
    public float appearSpread;
    public float vanishDelay;
    public float minDrainTime;
    public float vanishSpread;
    public int misses;
    public int hits;
    public float shots;
    public int countdownStep;
    public int stageIndex;
    public float stageEndDelay;
    public int objectsIssued;
    public int queueIndex;
    public Rect touchArea;
    public bool tracking;
    public Vector2 touchStart;
    public float touchStartTime;
    public float minPower;
    public float referencePower;
    public float maxFlickTime;
    public float power;
    public float flickTime;
    public float flickSpeed;
    public float releaseX;
    public bool voiceOn;
    public bool soundOn;
    public bool musicOn;
    public bool effectsOn;
    public bool vibrationOn;
    public int maxStageTargets;
    public bool adEdition;

    // Once-only steps: the game is reset once however the loader's news
    // arrives, each stage starts one stage end, and a stage end advances
    // once.
    bool gameReset;
    bool stageEnding;
    bool advancePending;
    // The targets of the stage in play already counted, by index.
    bool[] counted = new bool[0];

    public void Awake()
    {
        Application.targetFrameRate = 30;
        instance = this;
    }

    // The loader may have started before this (its stages are built or its
    // files failed) or may start after: the loader's recorded outcome and
    // its events cover both orders.
    public void Start()
    {
        BalloonPopConfig loader = BalloonPopConfig.instance;
        if (loader)
        {
            loader.StageBuilt += OnStagesBuilt;
            loader.StageBuildFailed += OnStagesFailed;
        }
        EnsureSocialHelper();
        GameObject service = GameObject.Find(GameLiterals.AdEditionServiceObject);
        adServiceComponent = service ? service.GetComponent<MarkerBehaviour>() : null;
        adEdition = adServiceComponent != null;
        if (adEdition)
        {
            foreach (GameObject extra in extraContent)
            {
                if (extra)
                    extra.SetActiveRecursively(true);
            }
        }
        if (!loader)
            return;
        if (loader.buildState == BalloonPopConfig.BuildDone)
            OnStagesBuilt(loader, null);
        else if (loader.buildState == BalloonPopConfig.BuildFailed)
            OnStagesFailed(loader, null);
    }

    public void OnDestroy()
    {
        BalloonPopConfig loader = BalloonPopConfig.instance;
        if (!loader)
            return;
        loader.StageBuilt -= OnStagesBuilt;
        loader.StageBuildFailed -= OnStagesFailed;
    }

    static void EnsureSocialHelper()
    {
        if (SocialHelper.Instance)
            return;
        Object prefab = Resources.Load(GameLiterals.SocialHelperPrefab);
        if (!prefab)
            return;
        Object.DontDestroyOnLoad(Object.Instantiate(prefab));
    }

    public void OnStagesBuilt(object sender, BalloonPopConfigEventArgs args)
    {
        if (gameReset)
            return;
        gameReset = true;
        ResetGame();
    }

    // The loader has logged what failed; with no stages there is no game.
    public void OnStagesFailed(object sender, BalloonPopConfigEventArgs args)
    {
        if (gameReset)
            return;
        gameReset = true;
        BackToSelection();
    }

    StageObjects[] Stages
    {
        get { return BalloonPopConfig.instance.stageObjects; }
    }

    GameObject[] StageTargetObjects(int stageNumber)
    {
        return Stages[stageNumber - 1].objects;
    }

    static FlyingTarget TargetOf(GameObject target)
    {
        return target ? target.GetComponent<FlyingTarget>() : null;
    }

    public void ResetGame()
    {
        state = Reset;
        AudioListener.volume = 1f;
        paused = false;
        throwArmed = 0;
        stageRunning = false;
        soundOn = PlayerPrefs.GetInt(GameLiterals.SoundPreference) == 1;
        voiceOn = PlayerPrefs.GetInt(GameLiterals.VoicePreference) == 1;
        musicOn = PlayerPrefs.GetInt(GameLiterals.MusicPreference) == 1;
        effectsOn = PlayerPrefs.GetInt(GameLiterals.EffectsPreference) == 1;
        vibrationOn = PlayerPrefs.GetInt(GameLiterals.VibrationPreference) == 1;
        stageCount = Stages.Length;
        stage = 1;
        stageBar.Text = GameLiterals.StageCountLabelPrefix + Decimal(stageCount);
        minIntroTime = RealTime.TweenSeconds(1.5f);
        appearSpread = RealTime.TweenSeconds(1.5f);
        minDrainTime = RealTime.TweenSeconds(0.4f);
        vanishSpread = RealTime.TweenSeconds(1.125f);
        stageEndDelay = RealTime.WaitSeconds(0f);
        shots = 0f;
        stageHits = new int[stageCount];
        stageMisses = new int[stageCount];
        targetTotal = 0;
        maxStageTargets = 0;
        foreach (StageObjects each in Stages)
        {
            targetTotal += each.objects.Length;
            maxStageTargets = Mathf.Max(maxStageTargets, each.objects.Length);
        }
        targetsDone = 0;
        stageTargets = StageTargetObjects(1).Length;
        stageTargetsDone = 0;
        currentTarget = stageTargets > 0 ? TargetOf(StageTargetObjects(1)[0]) : null;
        BuildSlots();
        gridHome = gridRoot.transform.position;
        countdownStep = 3;
        countdownSprite.PlayAnim(3);
        stageIndex = 0;
        stageBannerSprite.PlayAnim(0);
        resetListener.SendMessage(GameLiterals.RoundResetMessage);
        queueIndex = 0;
        objectsIssued = 0;
        BuildThrowQueue();
        SendStageIndices();
        ChooseTouchArea();
        tracking = false;
        StartCoroutine(CountdownDelayRoutine(RealTime.WaitSeconds(1f)));
    }

    // Ten slots a row, one unit apart from x = -5, rows 1.8 units apart going
    // down, as many as the largest stage has targets.
    void BuildSlots()
    {
        slots = new GameObject[maxStageTargets];
        slotPositions = new Vector3[maxStageTargets];
        slotsPerRow = 10;
        float x = -5f;
        int row = 1;
        for (int i = 0; i < maxStageTargets; ++i)
        {
            GameObject slot = Object.Instantiate(slotPrefab) as GameObject;
            slots[i] = slot;
            if (i >= 10 && i % 10 == 0)
            {
                x = -5f;
                row += 1;
            }
            slotPositions[i] = new Vector3(x, (1 - row) * 1.8f, 0f);
            x += 1f;
            if (!slot)
                continue;
            slot.name = GameLiterals.SlotNamePrefix + Decimal(i + 1);
            slot.active = false;
            slot.transform.parent = gridRoot.transform;
            slot.transform.localPosition = slotPositions[i];
        }
    }

    IEnumerator CountdownDelayRoutine(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, BeginCountdown);
    }

    public void SendStageIndices()
    {
        StageObjects[] stages = Stages;
        for (int s = 0; s < stages.Length; ++s)
        {
            foreach (GameObject target in stages[s].objects)
            {
                FlyingTarget flying = TargetOf(target);
                if (flying)
                    flying.SendMessage(GameLiterals.RoundResetMessage, s);
            }
        }
    }

    public void BeginCountdown()
    {
        countdownStep = 3;
        countdownObject.active = true;
        countdownSprite.PlayAnim(countdownStep);
        stageIndex = stage - 1;
        stageBanner.active = true;
        stageBannerSprite.PlayAnim(stageIndex);
        GameObject[] targets = StageTargetObjects(stage);
        FlyingTarget last = targets.Length > 0 ? TargetOf(targets[targets.Length - 1]) : null;
        lastTargetTiming = last ? last.timer : null;
        stageRunning = true;
        ShowTimer();
        LayOutStage();
        ShowCountdownStep(countdownStep);
        state = Countdown;
    }

    // The current target's countdown, or the idle text when there is none to
    // show. Shown every frame, the label is set only when its text changes:
    // setting it rebuilds its mesh.
    string shownTimerText;

    void ShowTimer()
    {
        BriskTimer timer = stageRunning && currentTarget ? currentTarget.timer : null;
        string text = timer ? timer.FormatTime(timer.GetRemainingTime()) : GameLiterals.IdleTimerText;
        if (text == shownTimerText)
            return;
        shownTimerText = text;
        timerLabel.Text = text;
    }

    public void ShowCountdownStep(int step)
    {
        Announcer announcer = Announcer.Instance;
        if (step == 2)
        {
            if (announcer)
                announcer.SayCountdown(2);
            Tween.PunchScale(countdownObject, Tween.Hash(
                GameLiterals.TweenAmount, new Vector3(2f, 2f, 0f),
                GameLiterals.TweenDuration, RealTime.TweenSeconds(1.5f),
                GameLiterals.TweenCompletionMethod, GameLiterals.CountdownTickMethod,
                GameLiterals.TweenCompletionTarget, gameObject));
            return;
        }
        if (announcer)
            announcer.SayStage(stage - 1);
        // A move to where the grid already is: a timer that ends when the
        // last slot has appeared, never before minIntroTime.
        Tween.MoveTo(gridRoot, Tween.Hash(
            GameLiterals.TweenPosition, gridRoot.transform.position,
            GameLiterals.TweenDuration, Mathf.Max(appearDelay, minIntroTime),
            GameLiterals.TweenCompletionMethod, GameLiterals.CountdownTickMethod,
            GameLiterals.TweenCompletionTarget, gameObject));
        Tween.PunchScale(stageBanner, Tween.Hash(GameLiterals.TweenAmount, new Vector3(2f, 2f, 0f),
                                                 GameLiterals.TweenDuration, RealTime.TweenSeconds(1.5f)));
        Tween.PunchScale(countdownObject, Tween.Hash(GameLiterals.TweenAmount, new Vector3(2f, 2f, 0f),
                                                     GameLiterals.TweenDuration, RealTime.TweenSeconds(1.5f)));
    }

    public void CountdownTick()
    {
        if (state != Countdown)
            return;
        if (countdownStep == 2)
        {
            countdownObject.active = false;
            StartPlay();
            return;
        }
        Tween.Stop(stageBanner);
        stageBanner.transform.localScale = Vector3.one;
        stageBanner.active = false;
        countdownStep = 2;
        countdownSprite.PlayAnim(2);
        ShowCountdownStep(2);
        IssueNextObject();
    }

    // Centres the stage's slots: one short row lower and to the middle, or
    // full rows with the last partial one shifted to the middle.
    public void LayOutStage()
    {
        int n = StageTargetObjects(stage).Length;
        gridRoot.transform.position = gridHome;
        Vector3 offset;
        if (n > slotsPerRow)
        {
            offset = new Vector3(0.5f, 0f, 0f);
            int r = n - (n / slotsPerRow) * slotsPerRow;
            if (r > 0)
            {
                for (int i = n - r; i < n; ++i)
                {
                    if (slots[i])
                        slots[i].transform.localPosition += new Vector3((slotsPerRow - r) * 0.5f, 0f, 0f);
                }
            }
        }
        else
        {
            offset = new Vector3((slotsPerRow - n + 1) * 0.5f, -0.9f, 0f);
        }
        gridRoot.transform.position += offset;
        appearDelay = 0f;
        for (int i = 0; i < n; ++i)
        {
            appearDelay += appearSpread / n;
            if (!slots[i])
                continue;
            slots[i].transform.localScale = Vector3.one;
            StartCoroutine(SlotAppearRoutine(slots[i], appearDelay));
        }
    }

    IEnumerator SlotAppearRoutine(GameObject slot, float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => slot, () => {
            slot.active = true;
            PlaySlotAnimation(slot, 0);
            Tween.PunchScale(slot, Tween.Hash(
                GameLiterals.TweenAmount, new Vector3(2f, 2f, 0f),
                GameLiterals.TweenDuration, RealTime.TweenSeconds(0.5f),
                GameLiterals.TweenStartMethod, GameLiterals.AppearStartMethod,
                GameLiterals.TweenStartTarget, gameObject));
        });
    }

    static void PlaySlotAnimation(GameObject slot, int index)
    {
        AnimatedSpriteBase sprite = slot.GetComponent<AnimatedSpriteBase>();
        if (sprite)
            sprite.PlayAnim(index);
    }

    public void PlayAppearSound()
    {
        if (soundOn)
            audio.PlayOneShot(appearSound);
    }

    public void PlayVanishSound()
    {
        if (soundOn)
            audio.PlayOneShot(vanishSound);
    }

    public void HideStageSlots()
    {
        vanishDelay = 0f;
        int n = StageTargetObjects(stage).Length;
        for (int i = 0; i < n; ++i)
        {
            vanishDelay += vanishSpread / n;
            if (slots[i])
                StartCoroutine(SlotVanishRoutine(slots[i], vanishDelay));
        }
    }

    IEnumerator SlotVanishRoutine(GameObject slot, float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => slot, () => {
            Tween.ScaleTo(slot, Tween.Hash(
                GameLiterals.TweenScale, new Vector3(0.01f, 0.01f, 0.01f),
                GameLiterals.TweenDuration, RealTime.TweenSeconds(0.4f),
                GameLiterals.TweenStartMethod, GameLiterals.VanishStartMethod,
                GameLiterals.TweenStartTarget, gameObject,
                GameLiterals.TweenCompletionMethod, GameLiterals.SlotHiddenMethod,
                GameLiterals.TweenCompletionParameters, Tween.Hash(GameLiterals.SlotParameterKey, slot),
                GameLiterals.TweenCompletionTarget, gameObject));
        });
    }

    // Parks the slot, hides it and puts it back home, which also undoes the
    // centring of its row.
    public void OnSlotHidden(object parameters)
    {
        Hashtable table = parameters as Hashtable;
        GameObject slot = table == null ? null : table[GameLiterals.SlotParameterKey] as GameObject;
        int index = slot ? System.Array.IndexOf(slots, slot) : -1;
        if (index < 0)
            return;
        slot.transform.localPosition = new Vector3(0f, 25f, 0f);
        PlaySlotAnimation(slot, 0);
        slot.active = false;
        slot.transform.localPosition = slotPositions[index];
    }

    // A stage without targets has nothing to wait for: it ends at once.
    public void StartPlay()
    {
        MusicPlayer3 music = MusicPlayer3.Instance;
        if (music)
            music.PlayLevelMusic(stage - 1);
        GameObject[] targets = StageTargetObjects(stage);
        stageTargets = targets.Length;
        stageTargetsDone = 0;
        counted = new bool[stageTargets];
        stageEnding = false;
        currentTarget = stageTargets > 0 ? TargetOf(targets[0]) : null;
        foreach (GameObject target in targets)
        {
            FlyingTarget flying = TargetOf(target);
            if (flying)
                flying.Show();
        }
        if (lastTargetTiming)
        {
            Tween.ValueTo(gameObject, Tween.Hash(
                GameLiterals.TweenFrom, 0f,
                GameLiterals.TweenTo, 0.9f,
                GameLiterals.TweenDuration, RealTime.TweenSeconds(lastTargetTiming.Duration / 1000f),
                GameLiterals.TweenUpdateMethod, GameLiterals.StageBarUpdateMethod,
                GameLiterals.TweenUpdateTarget, gameObject));
        }
        state = Playing;
        if (stageTargets == 0)
            CheckStageComplete();
    }

    public void SetStageBarValue(float value)
    {
        stageBar.Value = value;
    }

    IEnumerator StageEndRoutine(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => state == Playing, EndOfStage);
    }

    // The stage's analytics; then the game ends after the last stage, or the
    // slots clear and the next stage's countdown follows.
    void EndOfStage()
    {
        if (stageTargets > 0)
        {
            float percent = (float)stageMisses[stage - 1] / stageTargets * 100f;
            Dictionary<string, string> parameters = new Dictionary<string, string>();
            parameters[GameLiterals.StageMissPercentParameter] =
                percent.ToString(GameLiterals.MissPercentFormat, CultureInfo.InvariantCulture);
            FlurryBinding.LogEventWithParameters(GameLiterals.StageEventPrefix + Decimal(stage) +
                                                 GameLiterals.StageEventSuffix, parameters, false);
        }
        // The bar's fill toward the last take-off ends with the stage: targets
        // popped before they flew can end a stage sooner.
        Tween.Stop(gameObject);
        // The last stage ends the game. Counting reports alone would end it
        // early when stages without targets follow: each still has its
        // countdown.
        if (stage >= stageCount)
        {
            OnAllStagesDone();
            return;
        }
        stageBar.Value = 1f;
        EndStage();
        HideStageSlots();
        float drain = Mathf.Max(vanishDelay, minDrainTime);
        Tween.ValueTo(gameObject, Tween.Hash(
            GameLiterals.TweenFrom, 1f,
            GameLiterals.TweenTo, 0f,
            GameLiterals.TweenDuration, drain,
            GameLiterals.TweenUpdateMethod, GameLiterals.StageBarUpdateMethod,
            GameLiterals.TweenUpdateTarget, gameObject));
        advancePending = true;
        StartCoroutine(NextStageRoutine(drain + RealTime.WaitSeconds(1.5f)));
    }

    public void EndStage()
    {
        state = StageOver;
        if (currentObject)
            currentObject.SendMessage(GameLiterals.TimeUpObjectMessageC);
        queueListener.SendMessage(GameLiterals.QueueStageOverMessage);
        if (vibrationOn)
            Handheld.Vibrate();
    }

    IEnumerator NextStageRoutine(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => state == StageOver, () => {
            AdvanceStage();
            BeginCountdown();
        });
    }

    // Once per stage end, and never past the last stage.
    public void AdvanceStage()
    {
        if (!advancePending || stage >= stageCount)
            return;
        advancePending = false;
        stage += 1;
        stageBar.Text = GameLiterals.StageLabelPrefix + Decimal(stage) + GameLiterals.StageLabelSeparator +
                        Decimal(stageCount);
        queueIndex = 0;
    }

    public void OnAllStagesDone()
    {
        EndGame();
    }

    public void EndGame()
    {
        if (state == GameOver)
            return;
        state = GameOver;
        inPlayControl.gameObject.active = false;
        FlurryBinding.LogEvent(GameLiterals.GameOverEventC, false);
        HidePopup();
        StartCoroutine(PopupRoutine());
        StartCoroutine(ResultsRoutine(RealTime.WaitSeconds(3.5f)));
    }

    // The end-of-game pop-up, only with effects on.
    IEnumerator PopupRoutine()
    {
        return PlayRoutine.GuardedFirst(() => effectsOn, () => Tween.Stop(popupObject), 0.1f, () => {
            popupObject.transform.localScale = Vector3.one;
            popupObject.active = true;
            popupSprite.PlayAnim(0);
            Tween.ScaleFrom(popupObject, Tween.Hash(GameLiterals.TweenScale, new Vector3(0.75f, 0.75f, 1f),
                                                    GameLiterals.TweenDuration, RealTime.TweenSeconds(3f)));
        });
    }

    IEnumerator ResultsRoutine(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => {
            popupObject.active = false;
            ShowResults();
        });
    }

    public void ShowResults()
    {
        resultsTarget.SendMessage(GameLiterals.ResultsMessageC);
        panelManager.BringIn(GameLiterals.ResultsPanel);
    }

    public void HidePopup()
    {
        popupObject.active = false;
    }

    public void Pause()
    {
        hudRelay.SendMessage(GameLiterals.PauseMessage);
        panelManager.BringInImmediate(GameLiterals.PausePanel);
        paused = true;
        AudioListener.volume = 0f;
        Time.timeScale = 0f;
    }

    public void Resume()
    {
        panelManager.BringInImmediate(GameLiterals.PlayPanel);
        Time.timeScale = RealTime.PlayScale;
        AudioListener.volume = 1f;
        paused = false;
    }

    // Losing the focus pauses the countdown, play and a stage end; the game
    // stays paused when the focus returns, until the player resumes.
    public void OnApplicationFocus(bool focused)
    {
        if (focused)
        {
            FlurryBinding.LogEvent(GameLiterals.FocusRegainedEvent, false);
            return;
        }
        FlurryBinding.LogEvent(GameLiterals.FocusLostEvent, false);
        if (state == Countdown || state == Playing || state == StageOver)
            Pause();
    }

    public void Replay()
    {
        Leave(GameLiterals.PlaySceneC, false);
    }

    // As Replay, to the front end, which then opens on its game selection.
    public void BackToSelection()
    {
        Leave(GameLiterals.FrontEndScene, true);
    }

    void Leave(string sceneName, bool toSelection)
    {
        MusicPlayer3 music = MusicPlayer3.Instance;
        if (music)
            music.FadeOut();
        if (loadingOverlay)
            loadingOverlay.active = true;
        if (toSelection)
            PlayerPrefs.SetInt(GameLiterals.ReturnToSelectionPreference, 1);
        StartCoroutine(LoadSceneRoutine(RealTime.WaitSeconds(0.5f), sceneName));
    }

    IEnumerator LoadSceneRoutine(float gameSeconds, string sceneName)
    {
        return PlayRoutine.AfterFirst(() => Time.timeScale = RealTime.PlayScale, gameSeconds,
                                      () => Application.LoadLevel(sceneName));
    }

    public void ContinuePlay()
    {
        state = Playing;
        IssueNextObject();
    }

    static string Decimal(int value)
    {
        return value.ToString(CultureInfo.InvariantCulture);
    }
}
