using OrvexEngine;

// One timed, eased change of one property of one subject. The base owns the
// timing every kind shares (delay, passes, endless ping-pong or restart, the
// pause flag, the two callbacks); the kinds own the subject and its values.
// Instances are pooled by LumoAnimationManager, which steps the running ones
// once a frame, so a kind never frees itself: it only reports that its run is
// over (Step returns false) and the manager takes it back.
public abstract partial class LumoAnimation : ILinkedListItem<LumoAnimation>
{
    public delegate void CompletionDelegate(LumoAnimation animation);

    // The eased value at time for a curve from start to start + change over duration.
    public delegate float Interpolator(float time, float start, float change, float duration);

    public enum ANIM_TYPE
    {
        Clip,
        SpriteColor,
        MaterialColor,
        TextColor,
        LocalPosition,
        PunchPosition,
        JitterPosition,
        ShakePosition,
        OscillatePosition,
        LocalScale,
        PunchScale,
        Rotation,
        PunchRotation,
        OscillateRotation,
        ShakeRotation,
        AudioVolume,
        AudioPitch,
        ScreenPosition,
        SpriteAlpha,
        TextAlpha,
        LocalEulerAngles
    }

    public const int KindCount = 21;

    // The kinds a transition also runs on its extra subjects.
    public static bool IsColourKind(ANIM_TYPE kind)
    {
        switch (kind)
        {
        case ANIM_TYPE.SpriteColor:
        case ANIM_TYPE.MaterialColor:
        case ANIM_TYPE.TextColor:
        case ANIM_TYPE.SpriteAlpha:
        case ANIM_TYPE.TextAlpha:
            return true;
        default:
            return false;
        }
    }

    public enum ANIM_MODE
    {
        By,
        To,
        FromTo
    }

    // One step folds at most this many passes of an endless run, each with
    // its hooks, and clamps what is left into the pass; no frame comes near
    // it at a pass length anyone would choose.
    const int kMaxPassesPerStep = 1000;

    protected object transitionLink;
    protected CompletionDelegate completed;
    protected CompletionDelegate started;
    protected Interpolator interpolator;
    LumoAnimation prevItem;
    LumoAnimation nextItem;
    protected ANIM_TYPE type;
    public bool pingPong = true;
    public bool repeatDelay;
    public bool restartOnLoop;
    protected bool running;
    protected bool paused;
    protected ANIM_MODE mode;
    protected float direction = 1f;
    protected float elapsed;
    protected float wait;
    protected float delay;
    protected float duration;
    protected float passDuration;

    // Manager bookkeeping, apart from running: an animation whose completed
    // callback sets it up again is running but still listed where it was,
    // and a pooled one must never go on the running list.
    internal bool listed;
    internal bool pooled;
    // Counts the runs, so that a step notices a callback that stopped this
    // animation and had it handed out again.
    int run;
    // Set when Apply found the subject gone and completed the run.
    bool subjectLost;
    // The interpolator as IndexCurve last saw it, and its index among the
    // built-in curves (-1 for a curve of a script's own): a kind may call
    // that curve directly (EaseBuiltIn) while the interpolator is still it.
    internal Interpolator indexedCurve;
    internal int indexedCurveIndex = -1;

    public LumoAnimation PrevItem { get { return prevItem; } set { prevItem = value; } }
    public LumoAnimation NextItem { get { return nextItem; } set { nextItem = value; } }

    public ANIM_TYPE Type { get { return type; } }
    public object TransitionLink { get { return transitionLink; } set { transitionLink = value; } }
    public float Duration { get { return duration; } }
    public float RemainingDelay { get { return wait; } }
    public bool Running { get { return running; } }
    public ANIM_MODE Mode { get { return mode; } }
    public CompletionDelegate Completed { get { return completed; } set { completed = value; } }
    public CompletionDelegate Started { get { return started; } set { started = value; } }

    // Only a running animation can be paused.
    public bool Paused
    {
        get { return paused; }
        set { paused = running && value; }
    }

    public virtual void OnDelayElapsed()
    {
    }

    public abstract object GetSubject();

    public virtual void OnLoopRestart()
    {
    }

    public virtual void End()
    {
        Complete();
    }

    public virtual void Stop()
    {
        if (running)
            LumoAnimationManager.Instance.Stop(this, false);
    }

    public void EndNow()
    {
        if (running)
            LumoAnimationManager.Instance.Stop(this, true);
    }

    public abstract void Apply();

    public abstract bool Start(GameObject subject, AnimSettings settings);

    public void ClearCallbacks()
    {
        completed = null;
        started = null;
        transitionLink = null;
    }

    public void Complete()
    {
        running = false;
        Paused = false;
        if (completed != null)
            completed(this);
    }

    public void Clear()
    {
        running = false;
        ClearCallbacks();
    }

    public void Reset()
    {
        pingPong = true;
        restartOnLoop = false;
        transitionLink = null;
        completed = null;
        started = null;
    }

    // Starts the timing of a run. A negative (or not-a-number) delay counts as
    // none, so that started is called for it too.
    public void Begin()
    {
        ++run;
        subjectLost = false;
        if (float.IsNaN(duration))
            duration = 0f;
        passDuration = Mathf.Abs(duration);
        direction = 1f;
        elapsed = 0f;
        Paused = false;
        wait = delay > 0f ? delay : 0f;
        if (wait == 0f && started != null)
            started(this);
    }

    // True while the run goes on. The time of a frame that ends an endless
    // pass is folded back into the pass as often as it overshoots, and the
    // curve only ever sees a time between 0 and the pass length.
    public virtual bool Step(float dt)
    {
        if (paused)
            return true;
        int thisRun = run;
        if (wait > 0f)
        {
            // A delay that runs out exactly at the end of a frame has run out.
            wait -= dt;
            if (wait > 0f)
                return true;
            if (!CallStarted(thisRun))
                return running;
            dt = -wait;
            OnDelayElapsed();
        }
        elapsed += dt * direction;
        if (!(elapsed < passDuration && elapsed >= 0f))
        {
            if (duration >= 0f)
            {
                End();
                return false;
            }
            if (!FoldIntoPass(thisRun))
                return running;
        }
        Apply();
        return !subjectLost;
    }

    // False when a started callback stopped this run (and maybe had the
    // instance handed out again): the step must not touch it any more.
    bool CallStarted(int thisRun)
    {
        if (started != null)
            started(this);
        return thisRun == run && running;
    }

    bool FoldIntoPass(int thisRun)
    {
        for (int passes = 0; passes < kMaxPassesPerStep; ++passes)
        {
            // Going back, the far end itself is still inside the pass.
            bool pastEnd = elapsed >= passDuration && (direction > 0f || elapsed > passDuration);
            if (!pastEnd && !(elapsed < 0f))
                break;
            if (pingPong && pastEnd)
            {
                direction = -1f;
                elapsed = passDuration - (elapsed - passDuration);
            }
            else if (pingPong)
            {
                // Back at the start: the next pass runs forward, after the
                // delay again when asked; it starts from the start itself.
                direction = 1f;
                if (repeatDelay && delay > 0f)
                {
                    wait = delay;
                    elapsed = 0f;
                    break;
                }
                if (!CallStarted(thisRun))
                    return false;
                elapsed = -elapsed;
            }
            else
            {
                direction = 1f;
                bool waits = repeatDelay && delay > 0f;
                if (waits)
                    wait = delay;
                else if (!CallStarted(thisRun))
                    return false;
                OnLoopRestart();
                elapsed += elapsed >= passDuration ? -passDuration : passDuration;
                if (waits)
                    break;
            }
        }
        if (!(elapsed >= 0f))
            elapsed = 0f;
        else if (elapsed > passDuration)
            elapsed = passDuration;
        return true;
    }

    // For Apply when the subject has gone: the run completes once, and the
    // step that called Apply reports it over, so the manager drops it.
    protected void SubjectLost()
    {
        subjectLost = true;
        Complete();
    }

    protected void CopyLoopFlags(AnimSettings settings)
    {
        pingPong = settings.pingPong;
        restartOnLoop = settings.restartOnLoop;
        repeatDelay = settings.repeatDelay;
    }

    // The completed callback of an animation a transition's record starts.
    protected static CompletionDelegate FinishedHandlerOf(AnimSettings settings)
    {
        return settings.owner != null ? new CompletionDelegate(settings.owner.OnAnimationFinished) : null;
    }

    // The factories' instance: the pooled one of the kind, or a new one.
    protected static TKind Take<TKind>(ANIM_TYPE kind) where TKind : LumoAnimation
    {
        return (TKind)LumoAnimationManager.Instance.GetAnimation(kind);
    }

    protected void StoreTiming(float duration, float delay, CompletionDelegate started, CompletionDelegate completed)
    {
        this.duration = duration;
        this.delay = delay;
        this.started = started;
        this.completed = completed;
    }

    // Notes whether the interpolator is a built-in curve.
    protected void IndexCurve()
    {
        indexedCurve = interpolator;
        indexedCurveIndex = BuiltInCurveIndex(interpolator);
    }

    internal void MarkRunning()
    {
        running = true;
    }

    // Sets the time back to the start of the run without calling started.
    protected void Rewind()
    {
        direction = 1f;
        elapsed = 0f;
        wait = delay > 0f ? delay : 0f;
    }
}
