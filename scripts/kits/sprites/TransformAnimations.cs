using OrvexEngine;

// The transform values the kinds drive. Every write is announced to the
// subject and everything below it, so that a control or a placement can
// follow; nobody has to listen.
public enum KitTransformValue
{
    LocalPosition,
    LocalScale,
    LocalEulerAngles,
    // Read as Euler angles, written as the rotation they make.
    EulerRotation
}

public static class KitTransform
{
    public const string PositionMessage = "OnKitPositionChanged";
    public const string RotationMessage = "OnKitRotationChanged";
    public const string ScaleMessage = "OnKitScaleChanged";

    public static Vector3 Read(Transform t, KitTransformValue value)
    {
        switch (value)
        {
        case KitTransformValue.LocalPosition: return t.localPosition;
        case KitTransformValue.LocalScale: return t.localScale;
        default: return t.localEulerAngles;
        }
    }

    public static void Write(Transform t, KitTransformValue value, Vector3 v)
    {
        switch (value)
        {
        case KitTransformValue.LocalPosition:
            t.localPosition = v;
            Announce(t, PositionMessage);
            break;
        case KitTransformValue.LocalScale:
            t.localScale = v;
            Announce(t, ScaleMessage);
            break;
        case KitTransformValue.LocalEulerAngles:
            t.localEulerAngles = v;
            Announce(t, RotationMessage);
            break;
        default:
            t.localRotation = Quaternion.Euler(v);
            Announce(t, RotationMessage);
            break;
        }
    }

    public static void Announce(Component from, string message)
    {
        from.BroadcastMessage(message, null, SendMessageOptions.DontRequireReceiver);
    }
}

// Position, scale and Euler angles of a game object's transform, eased one
// component at a time.
public abstract class LumoTransformAnimation<TSelf> : LumoSubjectAnimation<Vector3, GameObject, TSelf>
    where TSelf : LumoTransformAnimation<TSelf>, new()
{
    public Transform subjectTransform;
    readonly KitTransformValue property;

    protected LumoTransformAnimation(ANIM_TYPE kind, KitTransformValue property)
    {
        type = kind;
        this.property = property;
    }

    protected override bool HasTarget { get { return subjectTransform != null; } }

    protected override bool WriteFindsLoss { get { return true; } }

    protected override Vector3 ReadValue()
    {
        return KitTransform.Read(subjectTransform, property);
    }

    protected override void WriteValue(Vector3 value)
    {
        KitTransform.Write(subjectTransform, property, value);
    }

    protected override Vector3 Sum(Vector3 a, Vector3 b)
    {
        return a + b;
    }

    protected override Vector3 Difference(Vector3 a, Vector3 b)
    {
        return a - b;
    }

    protected override Vector3 Evaluate()
    {
        return new Vector3(interpolator(elapsed, start.x, delta.x, passDuration),
                           interpolator(elapsed, start.y, delta.y, passDuration),
                           interpolator(elapsed, start.z, delta.z, passDuration));
    }

    // A step's ease, write and change message in one method, with the fields
    // read once and the built-in curves called directly: Mono's code pays
    // for every call and field access. The built-in curves cannot raise
    // NullReferenceException, so they stay outside the handler; a script's
    // own curve goes the general way, whose handler also covers the curve.
    public override void Apply()
    {
        int curve = indexedCurveIndex;
        if (curve < 0 || !ReferenceEquals(interpolator, indexedCurve) || !WriteFindsLoss)
        {
            base.Apply();
            return;
        }
        float t = elapsed;
        float d = passDuration;
        Vector3 from = start;
        Vector3 by = delta;
        current.x = EaseBuiltIn(curve, t, from.x, by.x, d);
        current.y = EaseBuiltIn(curve, t, from.y, by.y, d);
        current.z = EaseBuiltIn(curve, t, from.z, by.z, d);
        try
        {
            Transform target = subjectTransform;
            if (property == KitTransformValue.LocalPosition)
            {
                target.localPosition = current;
                target.BroadcastMessage(KitTransform.PositionMessage, null, SendMessageOptions.DontRequireReceiver);
            }
            else
            {
                KitTransform.Write(target, property, current);
            }
        }
        catch (System.NullReferenceException)
        {
            if (HasTarget)
                throw;
            SubjectLost();
        }
    }

    protected override bool Bind(GameObject target)
    {
        if (!base.Bind(target))
            return false;
        subjectTransform = target.transform;
        return true;
    }

    protected override GameObject FindSubject(GameObject holder)
    {
        return holder;
    }

    protected override Vector3 FirstOf(AnimSettings settings)
    {
        return settings.vector1;
    }

    protected override Vector3 SecondOf(AnimSettings settings)
    {
        return settings.vector2;
    }

    public void Restart()
    {
        RestartRun();
    }
}

public class LocalPositionAnimation : LumoTransformAnimation<LocalPositionAnimation>
{
    public LocalPositionAnimation() : base(ANIM_TYPE.LocalPosition, KitTransformValue.LocalPosition)
    {
    }
}

// A By value is a factor per axis; it becomes an added offset at set-up,
// so a scale that grows during the delay grows by the same amount.
public class LocalScaleAnimation : LumoTransformAnimation<LocalScaleAnimation>
{
    public LocalScaleAnimation() : base(ANIM_TYPE.LocalScale, KitTransformValue.LocalScale)
    {
    }

    protected override Vector3 OffsetFor(Vector3 from, Vector3 factor)
    {
        return Vector3.Scale(from, factor) - from;
    }
}

public class LocalEulerAnglesAnimation : LumoTransformAnimation<LocalEulerAnglesAnimation>
{
    public LocalEulerAnglesAnimation() : base(ANIM_TYPE.LocalEulerAngles, KitTransformValue.LocalEulerAngles)
    {
    }
}

// Eases between two rotations along the shortest arc. The values are given
// as Euler angles. A By run keeps its set-up turn as a rotation, so a start
// read again (after the delay, at a loop, on Restart) turns by the same
// amount instead of adding quaternions component by component.
public class RotationAnimation : LumoValueAnimation<Quaternion>
{
    public GameObject subject;
    public Transform subjectTransform;
    // Of a By run: the rotation from the set-up start to the set-up end.
    Quaternion turn = Quaternion.identity;

    public RotationAnimation()
    {
        type = ANIM_TYPE.Rotation;
    }

    public override object GetSubject()
    {
        return subject;
    }

    protected override bool HasTarget { get { return subjectTransform != null; } }

    protected override bool WriteFindsLoss { get { return true; } }

    protected override Quaternion ReadValue()
    {
        return subjectTransform.localRotation;
    }

    protected override void WriteValue(Quaternion value)
    {
        subjectTransform.localRotation = value;
        KitTransform.Announce(subjectTransform, KitTransform.RotationMessage);
    }

    protected override Quaternion Sum(Quaternion a, Quaternion b)
    {
        return new Quaternion(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
    }

    protected override Quaternion Difference(Quaternion a, Quaternion b)
    {
        return new Quaternion(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
    }

    // The given value of a By run is its end rotation already.
    protected override Quaternion OffsetFor(Quaternion from, Quaternion value)
    {
        return Difference(value, from);
    }

    protected override Quaternion Evaluate()
    {
        return Quaternion.Slerp(start, end, interpolator(elapsed, 0f, 1f, passDuration));
    }

    protected override void Recapture()
    {
        TurnFrom(ReadValue());
    }

    protected override void Advance()
    {
        TurnFrom(end);
    }

    void TurnFrom(Quaternion from)
    {
        start = from;
        end = from * turn;
        delta = Difference(end, start);
    }

    bool Bind(GameObject target)
    {
        if (target == null)
            return false;
        subject = target;
        subjectTransform = target.transform;
        return true;
    }

    // In the full form end holds the turn for By and the end angles otherwise.
    public void Setup(GameObject subject, ANIM_MODE mode, Vector3 start, Vector3 end, Interpolator interpolator,
                      float duration, float delay, CompletionDelegate started, CompletionDelegate completed)
    {
        if (!Bind(subject))
            return;
        Quaternion from = Quaternion.Euler(start);
        Quaternion to = Quaternion.Euler(mode == ANIM_MODE.By ? start + end : end);
        turn = Quaternion.Inverse(from) * to;
        Configure(mode, from, to, interpolator, duration, delay, started, completed);
    }

    public void Setup(GameObject subject, ANIM_MODE mode, Vector3 value, Interpolator interpolator, float duration,
                      float delay, CompletionDelegate started, CompletionDelegate completed)
    {
        if (subject != null)
            Setup(subject, mode, subject.transform.localEulerAngles, value, interpolator, duration, delay, started,
                  completed);
    }

    public void Restart()
    {
        RestartRun();
    }

    public override bool Start(GameObject subject, AnimSettings settings)
    {
        if (subject == null)
            return false;
        CopyLoopFlags(settings);
        bool both = settings.mode == ANIM_MODE.FromTo;
        Setup(subject, settings.mode, both ? settings.vector1 : subject.transform.localEulerAngles,
              both ? settings.vector2 : settings.vector1, GetInterpolator(settings.easing), settings.duration,
              settings.delay, null, FinishedHandlerOf(settings));
        return true;
    }

    public static RotationAnimation Do(GameObject subject, ANIM_MODE mode, Vector3 start, Vector3 end,
                                       Interpolator interpolator, float duration, float delay,
                                       CompletionDelegate started, CompletionDelegate completed)
    {
        RotationAnimation a = Take<RotationAnimation>(ANIM_TYPE.Rotation);
        a.Setup(subject, mode, start, end, interpolator, duration, delay, started, completed);
        return a;
    }

    public static RotationAnimation Do(GameObject subject, ANIM_MODE mode, Vector3 value, Interpolator interpolator,
                                       float duration, float delay, CompletionDelegate started,
                                       CompletionDelegate completed)
    {
        RotationAnimation a = Take<RotationAnimation>(ANIM_TYPE.Rotation);
        a.Setup(subject, mode, value, interpolator, duration, delay, started, completed);
        return a;
    }
}
