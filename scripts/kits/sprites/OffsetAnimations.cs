using OrvexEngine;

// Kinds that swing a transform value around its rest value, the origin,
// instead of easing it from a start to an end: punches that kick and die
// out, a random jitter, decaying shakes and steady oscillations. Each frame
// adds an offset, computed from the share of the pass gone by, to the
// origin; the end puts the origin back. Only one animation of a kind runs on
// an object: setting one up ends the one already running there. A negative
// magnitude (or oscillation count) asks for a random one between 1 and its
// size.
public abstract class LumoOffsetAnimation : LumoAnimation
{
    public GameObject subject;
    public Transform subjectTransform;
    public Vector3 origin;
    public Vector3 magnitude;
    public Vector3 current;
    // How Apply writes the value, and how the origin is read and written.
    readonly KitTransformValue moving;
    readonly KitTransformValue resting;

    protected LumoOffsetAnimation(ANIM_TYPE kind, KitTransformValue moving, bool pingPong)
    {
        type = kind;
        this.moving = moving;
        resting = moving == KitTransformValue.EulerRotation ? KitTransformValue.LocalEulerAngles : moving;
        this.pingPong = pingPong;
    }

    // The value at this share of the pass.
    protected abstract Vector3 ValueAt(float progress);

    // The kind's full set-up from a transition's record.
    protected abstract void SetupFrom(AnimSettings settings, CompletionDelegate finished);

    public override object GetSubject()
    {
        return subject;
    }

    protected Vector3 RestValueOf(GameObject target)
    {
        return KitTransform.Read(target.transform, resting);
    }

    protected static float Randomised(float v)
    {
        return v < 0f ? Random.Range(1f, -v) : v;
    }

    protected static Vector3 Randomised(Vector3 v)
    {
        return new Vector3(Randomised(v.x), Randomised(v.y), Randomised(v.z));
    }

    // The steps every kind shares, after the kind stored its own counts.
    // The origin is written at once; an animation of the same kind already
    // running on the object then ends, putting back its own origin, so a
    // new punch swings around the origin it was given.
    protected void Configure(GameObject subject, Vector3 origin, Vector3 magnitude, float duration, float delay,
                             CompletionDelegate started, CompletionDelegate completed)
    {
        this.subject = subject;
        subjectTransform = subject.transform;
        this.origin = origin;
        KitTransform.Write(subjectTransform, resting, origin);
        this.magnitude = magnitude;
        mode = ANIM_MODE.By;
        StoreTiming(duration, delay, started, completed);
        Begin();
        LumoAnimationManager manager = LumoAnimationManager.Instance;
        manager.Stop(subject, type, true);
        manager.AddRunning(this);
    }

    public override void OnDelayElapsed()
    {
        if (subjectTransform != null)
            origin = KitTransform.Read(subjectTransform, resting);
    }

    // The write finds a gone subject by itself, as the transform kinds' do.
    public override void Apply()
    {
        try
        {
            current = ValueAt(elapsed / passDuration);
            KitTransform.Write(subjectTransform, moving, current);
        }
        catch (System.NullReferenceException)
        {
            if (subjectTransform != null)
                throw;
            SubjectLost();
        }
    }

    public override void End()
    {
        if (subjectTransform != null)
            KitTransform.Write(subjectTransform, resting, origin);
        base.End();
    }

    public override bool Start(GameObject subject, AnimSettings settings)
    {
        if (subject == null)
            return false;
        CopyLoopFlags(settings);
        this.subject = subject;
        SetupFrom(settings, FinishedHandlerOf(settings));
        return true;
    }
}

// ---- punches and the jitter: a magnitude only ----

public abstract class LumoKickAnimation<TSelf> : LumoOffsetAnimation
    where TSelf : LumoKickAnimation<TSelf>, new()
{
    static readonly ANIM_TYPE s_Kind = new TSelf().Type;

    protected LumoKickAnimation(ANIM_TYPE kind, KitTransformValue moving, bool pingPong)
        : base(kind, moving, pingPong)
    {
    }

    public void Setup(GameObject subject, Vector3 origin, float x, float y, float z, float duration, float delay,
                      CompletionDelegate started, CompletionDelegate completed)
    {
        if (subject != null)
            Configure(subject, origin, Randomised(new Vector3(x, y, z)), duration, delay, started, completed);
    }

    public void Setup(GameObject subject, float x, float y, float z, float duration, float delay,
                      CompletionDelegate started, CompletionDelegate completed)
    {
        if (subject != null)
            Setup(subject, RestValueOf(subject), x, y, z, duration, delay, started, completed);
    }

    protected override void SetupFrom(AnimSettings settings, CompletionDelegate finished)
    {
        Vector3 m = settings.vector1;
        Setup(subject, RestValueOf(subject), m.x, m.y, m.z, settings.duration, settings.delay, null, finished);
    }

    public static TSelf Do(GameObject subject, float x, float y, float z, float duration, float delay,
                           CompletionDelegate started, CompletionDelegate completed)
    {
        TSelf a = Take<TSelf>(s_Kind);
        a.Setup(subject, x, y, z, duration, delay, started, completed);
        return a;
    }
}

// The punch kinds ping-pong when endless, so every second pass runs the
// kick backwards.
public abstract class LumoPunchAnimation<TSelf> : LumoKickAnimation<TSelf>
    where TSelf : LumoPunchAnimation<TSelf>, new()
{
    protected LumoPunchAnimation(ANIM_TYPE kind, KitTransformValue moving) : base(kind, moving, true)
    {
    }

    protected override Vector3 ValueAt(float progress)
    {
        return new Vector3(origin.x + Punch(magnitude.x, progress), origin.y + Punch(magnitude.y, progress),
                           origin.z + Punch(magnitude.z, progress));
    }
}

public class PunchPositionAnimation : LumoPunchAnimation<PunchPositionAnimation>
{
    public PunchPositionAnimation() : base(ANIM_TYPE.PunchPosition, KitTransformValue.LocalPosition)
    {
    }

}

public class PunchScaleAnimation : LumoPunchAnimation<PunchScaleAnimation>
{
    public PunchScaleAnimation() : base(ANIM_TYPE.PunchScale, KitTransformValue.LocalScale)
    {
    }

}

public class PunchRotationAnimation : LumoPunchAnimation<PunchRotationAnimation>
{
    public PunchRotationAnimation() : base(ANIM_TYPE.PunchRotation, KitTransformValue.EulerRotation)
    {
    }

}

// A random offset in every step, within an amplitude that falls linearly to
// nothing at the end of the pass.
public class JitterPositionAnimation : LumoKickAnimation<JitterPositionAnimation>
{
    public Vector3 amplitude;
    public float progress;

    public JitterPositionAnimation() : base(ANIM_TYPE.JitterPosition, KitTransformValue.LocalPosition, false)
    {
    }

    protected override Vector3 ValueAt(float progress)
    {
        this.progress = progress;
        amplitude = magnitude - magnitude * progress;
        return new Vector3(origin.x + Random.Range(-amplitude.x, amplitude.x),
                           origin.y + Random.Range(-amplitude.y, amplitude.y),
                           origin.z + Random.Range(-amplitude.z, amplitude.z));
    }

}

// ---- shakes: a sine per axis, shrinking linearly over the pass ----

public abstract class LumoShakeAnimation<TSelf> : LumoOffsetAnimation
    where TSelf : LumoShakeAnimation<TSelf>, new()
{
    static readonly ANIM_TYPE s_Kind = new TSelf().Type;

    // Sine periods per axis over one pass.
    public Vector3 oscillations;
    public float phase;
    public float decay;

    protected LumoShakeAnimation(ANIM_TYPE kind, KitTransformValue moving) : base(kind, moving, false)
    {
    }

    protected override Vector3 ValueAt(float progress)
    {
        decay = 1f - progress;
        phase = progress * 6.2831855f;
        return new Vector3(origin.x + Mathf.Sin(phase * oscillations.x) * magnitude.x * decay,
                           origin.y + Mathf.Sin(phase * oscillations.y) * magnitude.y * decay,
                           origin.z + Mathf.Sin(phase * oscillations.z) * magnitude.z * decay);
    }

    public void Setup(GameObject subject, Vector3 origin, float x, float y, float z, float oscillationsX,
                      float oscillationsY, float oscillationsZ, float duration, float delay,
                      CompletionDelegate started, CompletionDelegate completed)
    {
        if (subject == null)
            return;
        Vector3 m = Randomised(new Vector3(x, y, z));
        oscillations = Randomised(new Vector3(oscillationsX, oscillationsY, oscillationsZ));
        Configure(subject, origin, m, duration, delay, started, completed);
    }

    public void Setup(GameObject subject, float x, float y, float z, float oscillationsX, float oscillationsY,
                      float oscillationsZ, float duration, float delay, CompletionDelegate started,
                      CompletionDelegate completed)
    {
        if (subject != null)
            Setup(subject, RestValueOf(subject), x, y, z, oscillationsX, oscillationsY, oscillationsZ, duration,
                  delay, started, completed);
    }

    protected override void SetupFrom(AnimSettings settings, CompletionDelegate finished)
    {
        Vector3 m = settings.vector1, o = settings.vector2;
        Setup(subject, RestValueOf(subject), m.x, m.y, m.z, o.x, o.y, o.z, settings.duration, settings.delay, null,
              finished);
    }

    public static TSelf Do(GameObject subject, float x, float y, float z, float oscillationsX, float oscillationsY,
                           float oscillationsZ, float duration, float delay, CompletionDelegate started,
                           CompletionDelegate completed)
    {
        TSelf a = Take<TSelf>(s_Kind);
        a.Setup(subject, x, y, z, oscillationsX, oscillationsY, oscillationsZ, duration, delay, started, completed);
        return a;
    }
}

public class ShakePositionAnimation : LumoShakeAnimation<ShakePositionAnimation>
{
    public ShakePositionAnimation() : base(ANIM_TYPE.ShakePosition, KitTransformValue.LocalPosition)
    {
    }

}

public class ShakeRotationAnimation : LumoShakeAnimation<ShakeRotationAnimation>
{
    public ShakeRotationAnimation() : base(ANIM_TYPE.ShakeRotation, KitTransformValue.EulerRotation)
    {
    }

}

// ---- oscillations: one steady sine for every axis ----

public abstract class LumoOscillateAnimation<TSelf> : LumoOffsetAnimation
    where TSelf : LumoOscillateAnimation<TSelf>, new()
{
    static readonly ANIM_TYPE s_Kind = new TSelf().Type;

    // Sine periods over one pass.
    public float oscillations;
    public float wave;
    // The rotation kind takes its values as given, negative ones included.
    readonly bool randomises;

    protected LumoOscillateAnimation(ANIM_TYPE kind, KitTransformValue moving, bool randomises)
        : base(kind, moving, false)
    {
        this.randomises = randomises;
    }

    protected override Vector3 ValueAt(float progress)
    {
        wave = Mathf.Sin(progress * 6.2831855f * oscillations);
        return origin + magnitude * wave;
    }

    public void Setup(GameObject subject, Vector3 origin, float x, float y, float z, float oscillations,
                      float duration, float delay, CompletionDelegate started, CompletionDelegate completed)
    {
        if (subject == null)
            return;
        Vector3 m = new Vector3(x, y, z);
        if (randomises)
        {
            m = Randomised(m);
            oscillations = Randomised(oscillations);
        }
        this.oscillations = oscillations;
        Configure(subject, origin, m, duration, delay, started, completed);
    }

    public void Setup(GameObject subject, float x, float y, float z, float oscillations, float duration, float delay,
                      CompletionDelegate started, CompletionDelegate completed)
    {
        if (subject != null)
            Setup(subject, RestValueOf(subject), x, y, z, oscillations, duration, delay, started, completed);
    }

    protected override void SetupFrom(AnimSettings settings, CompletionDelegate finished)
    {
        Vector3 m = settings.vector1;
        Setup(subject, RestValueOf(subject), m.x, m.y, m.z, settings.float1, settings.duration, settings.delay, null,
              finished);
    }

    public static TSelf Do(GameObject subject, float x, float y, float z, float oscillations, float duration,
                           float delay, CompletionDelegate started, CompletionDelegate completed)
    {
        TSelf a = Take<TSelf>(s_Kind);
        a.Setup(subject, x, y, z, oscillations, duration, delay, started, completed);
        return a;
    }
}

public class OscillatePositionAnimation : LumoOscillateAnimation<OscillatePositionAnimation>
{
    public OscillatePositionAnimation() : base(ANIM_TYPE.OscillatePosition, KitTransformValue.LocalPosition, true)
    {
    }

}

public class OscillateRotationAnimation : LumoOscillateAnimation<OscillateRotationAnimation>
{
    public OscillateRotationAnimation() : base(ANIM_TYPE.OscillateRotation, KitTransformValue.EulerRotation, false)
    {
    }

}
