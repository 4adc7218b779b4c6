using OrvexEngine;

// The tween kinds: a value eased from start to end = start + delta over each
// pass. The mode says what the given value is (By: the offset, To: the end,
// FromTo: the end, with the start given too); a By run re-reads its start
// when its delay ends and goes on from its last end on each loop, so an
// endless By run drifts. Each value type supplies its arithmetic, each kind
// its subject and property.
public abstract class LumoValueAnimation<T> : LumoAnimation where T : struct
{
    public T start;
    public T delta;
    public T end;
    public T current;

    // The subject (and whatever the kind writes through) still exists.
    protected abstract bool HasTarget { get; }
    protected abstract T ReadValue();
    // The write of Apply and End, with the kind's change message.
    protected abstract void WriteValue(T value);
    protected abstract T Sum(T a, T b);
    protected abstract T Difference(T a, T b);
    // The value for the current time.
    protected abstract T Evaluate();

    // The from-to start written at set-up.
    protected virtual void WriteStart(T value)
    {
        WriteValue(value);
    }

    protected virtual void WriteEnd(T value)
    {
        WriteValue(value);
    }

    // The change of a By run from its given value.
    protected virtual T OffsetFor(T from, T value)
    {
        return value;
    }

    // The full set-up once the kind has its subject: the start, what the
    // given value means, the timing, then the run goes on the manager's list.
    protected void Configure(ANIM_MODE mode, T from, T value, Interpolator curve, float duration, float delay,
                             CompletionDelegate started, CompletionDelegate completed)
    {
        this.mode = mode;
        start = from;
        delta = mode != ANIM_MODE.By ? Difference(value, from) : OffsetFor(from, value);
        end = Sum(start, delta);
        current = start;
        interpolator = curve != null ? curve : GetInterpolator(EASING_TYPE.Linear);
        IndexCurve();
        StoreTiming(duration, delay, started, completed);
        Begin();
        if (mode == ANIM_MODE.FromTo && RemainingDelay == 0f && HasTarget)
            WriteStart(start);
        LumoAnimationManager.Instance.AddRunning(this);
    }

    // From a transition's record: FromTo takes both given values, every
    // other mode starts from the property as it is.
    protected bool StartFrom(AnimSettings settings, T first, T second)
    {
        CopyLoopFlags(settings);
        Interpolator curve = GetInterpolator(settings.easing);
        CompletionDelegate finished = FinishedHandlerOf(settings);
        if (settings.mode == ANIM_MODE.FromTo)
            Configure(ANIM_MODE.FromTo, first, second, curve, settings.duration, settings.delay, null, finished);
        else
            Configure(settings.mode, TransitionStart(), first, curve, settings.duration, settings.delay, null, finished);
        return true;
    }

    // Where a transition's run that is not from-to starts.
    protected virtual T TransitionStart()
    {
        return ReadValue();
    }

    public override void OnDelayElapsed()
    {
        if (mode == ANIM_MODE.By && HasTarget)
            Recapture();
    }

    // A By run moves from where the property is now.
    protected virtual void Recapture()
    {
        start = ReadValue();
        end = Sum(start, delta);
    }

    public override void OnLoopRestart()
    {
        if (mode == ANIM_MODE.By && !restartOnLoop)
            Advance();
    }

    // The next pass of a By run goes on from where the last one ended.
    protected virtual void Advance()
    {
        start = end;
        end = Sum(start, delta);
    }

    // True for kinds whose write is first of all an engine call on the
    // subject, which raises NullReferenceException when the subject is
    // gone: they find the loss that way instead of asking the engine first,
    // an engine call a frame. The other kinds test before they write.
    protected virtual bool WriteFindsLoss { get { return false; } }

    public override void Apply()
    {
        if (!WriteFindsLoss && !HasTarget)
        {
            SubjectLost();
            return;
        }
        try
        {
            current = Evaluate();
            WriteValue(current);
        }
        catch (System.NullReferenceException)
        {
            if (HasTarget)
                throw;
            SubjectLost();
        }
    }

    public override void End()
    {
        if (HasTarget)
            WriteEnd(end);
        base.End();
    }

    // Runs a running animation again from its start, without calling
    // started; one that is not running is left alone (it may already be
    // someone else's again).
    protected void RestartRun()
    {
        if (!HasTarget)
            return;
        if (!running)
        {
            Debug.LogWarning(type + " animation restarted after its run ended; nothing restarted");
            return;
        }
        Rewind();
        if (mode == ANIM_MODE.By)
            Recapture();
        LumoAnimationManager.Instance.AddRunning(this);
    }
}

// The kinds whose set-up names their subject and values directly: both
// set-up forms, the factories and the start from a transition's record. The
// kind class names itself as TSelf, so that the factories hand out its own
// type from the pool of its kind.
public abstract class LumoSubjectAnimation<T, TSubject, TSelf> : LumoValueAnimation<T>
    where T : struct where TSubject : Object where TSelf : LumoSubjectAnimation<T, TSubject, TSelf>, new()
{
    static readonly ANIM_TYPE s_Kind = new TSelf().Type;

    public TSubject subject;

    public override object GetSubject()
    {
        return subject;
    }

    // Takes the subject (and whatever the kind writes through); false, with
    // the animation left as it was, when it cannot be animated.
    protected virtual bool Bind(TSubject target)
    {
        if ((Object)target == null)
            return false;
        subject = target;
        return true;
    }

    // The subject on a transition's game object, or none.
    protected abstract TSubject FindSubject(GameObject holder);

    // The record's start (or only) value and its end value for the kind.
    protected abstract T FirstOf(AnimSettings settings);
    protected abstract T SecondOf(AnimSettings settings);

    // A given start as the kind uses it.
    protected virtual T StartOf(T given)
    {
        return given;
    }

    // In the full form end is the offset for By and the end for To and FromTo.
    public void Setup(TSubject subject, ANIM_MODE mode, T start, T end, Interpolator interpolator, float duration,
                      float delay, CompletionDelegate started, CompletionDelegate completed)
    {
        if (Bind(subject))
            Configure(mode, StartOf(start), end, interpolator, duration, delay, started, completed);
    }

    // Starts from the property as it is, whatever the mode.
    public void Setup(TSubject subject, ANIM_MODE mode, T value, Interpolator interpolator, float duration, float delay,
                      CompletionDelegate started, CompletionDelegate completed)
    {
        if (Bind(subject))
            Configure(mode, ReadValue(), value, interpolator, duration, delay, started, completed);
    }

    public override bool Start(GameObject holder, AnimSettings settings)
    {
        return holder != null && Bind(FindSubject(holder)) &&
               StartFrom(settings, StartOf(FirstOf(settings)), SecondOf(settings));
    }

    public static TSelf Do(TSubject subject, ANIM_MODE mode, T start, T end, Interpolator interpolator, float duration,
                           float delay, CompletionDelegate started, CompletionDelegate completed)
    {
        TSelf a = Take<TSelf>(s_Kind);
        a.Setup(subject, mode, start, end, interpolator, duration, delay, started, completed);
        return a;
    }

    public static TSelf Do(TSubject subject, ANIM_MODE mode, T value, Interpolator interpolator, float duration,
                           float delay, CompletionDelegate started, CompletionDelegate completed)
    {
        TSelf a = Take<TSelf>(s_Kind);
        a.Setup(subject, mode, value, interpolator, duration, delay, started, completed);
        return a;
    }
}
