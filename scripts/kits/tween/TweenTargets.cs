using System.Collections;
using OrvexEngine;

// The start-of-run step that builds a tween's start and end values for its
// kind and mode, and binds the matching per-frame apply step.
public partial class Tween
{
    delegate bool RowCondition(Tween tween);
    delegate void Builder(Tween tween);

    // One row per kind and mode; a row without a builder binds nothing, so
    // such a tween ends at its start.
    sealed class TargetRow
    {
        public readonly string kind;
        public readonly string mode; // none: any mode
        public readonly RowCondition when;
        public readonly Builder build;
        public readonly StepKind step;
        public readonly bool needsCurve;

        public TargetRow(string kind, string mode, RowCondition when, Builder build, StepKind step, bool needsCurve)
        {
            this.kind = kind;
            this.mode = mode;
            this.when = when;
            this.build = build;
            this.step = step;
            this.needsCurve = needsCurve;
        }

        public bool Matches(Tween tween)
        {
            return tween.kind == kind && (mode == null || tween.mode == mode) && (when == null || when(tween));
        }
    }

    static TargetRow Row(string kind, string mode, Builder build, StepKind step)
    {
        return new TargetRow(kind, mode, null, build, step, true);
    }

    static readonly RowCondition s_WithWaypoints = delegate(Tween t) { return t.args.Contains("waypoints"); };
    static readonly RowCondition s_WithoutWaypoints = delegate(Tween t) { return !t.args.Contains("waypoints"); };

    static readonly TargetRow[] s_TargetRows = {
        Row("value", "float", delegate(Tween t) { t.BuildFloatTargets(); }, StepKind.Float),
        Row("value", "vector2", delegate(Tween t) { t.BuildVector2Targets(); }, StepKind.Vector2),
        Row("value", "vector3", delegate(Tween t) { t.BuildVector3Targets(); }, StepKind.Vector3),
        Row("value", "color", delegate(Tween t) { t.BuildColorValueTargets(); }, StepKind.ColorValue),
        Row("value", "rect", delegate(Tween t) { t.BuildRectTargets(); }, StepKind.Rect),
        Row("color", "to", delegate(Tween t) { t.BuildColorTargets(); }, StepKind.Color),
        Row("audio", "to", delegate(Tween t) { t.BuildAudioTargets(); }, StepKind.Audio),
        new TargetRow("move", "to", s_WithWaypoints, delegate(Tween t) { t.BuildPathTargets(); },
                      StepKind.Path, true),
        new TargetRow("move", "to", s_WithoutWaypoints, delegate(Tween t) { t.BuildMoveToTargets(); },
                      StepKind.MoveTo, true),
        Row("move", "by", delegate(Tween t) { t.BuildMoveByTargets(); }, StepKind.MoveBy),
        Row("move", "add", delegate(Tween t) { t.BuildMoveByTargets(); }, StepKind.MoveBy),
        Row("scale", "to", delegate(Tween t) { t.BuildScaleToTargets(); }, StepKind.Scale),
        Row("scale", "by", delegate(Tween t) { t.BuildScaleAmountTargets(s_Multiply); },
            StepKind.Scale),
        Row("scale", "add", delegate(Tween t) { t.BuildScaleAmountTargets(s_Add); },
            StepKind.Scale),
        Row("rotate", "to", delegate(Tween t) { t.BuildRotateToTargets(); }, StepKind.RotateTo),
        Row("rotate", "add", delegate(Tween t) { t.BuildRotateAmountTargets(s_Add); },
            StepKind.RotateAdd),
        Row("rotate", "by", delegate(Tween t) { t.BuildRotateAmountTargets(s_AddTurns); },
            StepKind.RotateAdd),
        Row("shake", "position", delegate(Tween t) { t.BuildDisturbTargets(t.cachedTransform.position); },
            StepKind.ShakePosition),
        Row("shake", "scale", delegate(Tween t) { t.BuildDisturbTargets(t.cachedTransform.localScale); },
            StepKind.ShakeScale),
        Row("shake", "rotation", delegate(Tween t) { t.BuildDisturbTargets(t.cachedTransform.eulerAngles); },
            StepKind.ShakeRotation),
        // The punch steps shape the motion with their own curve.
        new TargetRow("punch", "position", null, delegate(Tween t) { t.BuildDisturbTargets(t.cachedTransform.position); },
                      StepKind.PunchPosition, false),
        new TargetRow("punch", "rotation", null, delegate(Tween t) { t.BuildDisturbTargets(t.cachedTransform.eulerAngles); },
                      StepKind.PunchRotation, false),
        new TargetRow("punch", "scale", null, delegate(Tween t) { t.BuildDisturbTargets(t.cachedTransform.localScale); },
                      StepKind.PunchScale, false),
        Row("look", "to", delegate(Tween t) { t.BuildLookTargets(); }, StepKind.Look),
        new TargetRow("playclip", null, null, delegate(Tween t) { t.BuildPlayClipTargets(); },
                      StepKind.PlayClip, true),
    };

    TargetRow m_TargetRow;

    // The apply step a row binds: named, so that a running frame calls it
    // directly rather than through a delegate of its own for every tween.
    enum StepKind
    {
        None,
        Float,
        Vector2,
        Vector3,
        ColorValue,
        Rect,
        Color,
        Audio,
        Path,
        MoveTo,
        MoveBy,
        Scale,
        RotateTo,
        RotateAdd,
        ShakePosition,
        ShakeScale,
        ShakeRotation,
        PunchPosition,
        PunchRotation,
        PunchScale,
        Look,
        PlayClip,
    }

    ApplyStep BindStep(StepKind step)
    {
        switch (step)
        {
            case StepKind.Float:
                return ApplyFloat;
            case StepKind.Vector2:
                return ApplyVector2;
            case StepKind.Vector3:
                return ApplyVector3;
            case StepKind.ColorValue:
                return ApplyColorValue;
            case StepKind.Rect:
                return ApplyRect;
            case StepKind.Color:
                return ApplyColor;
            case StepKind.Audio:
                return ApplyAudio;
            case StepKind.Path:
                return ApplyPath;
            case StepKind.MoveTo:
                return ApplyMoveTo;
            case StepKind.MoveBy:
                return ApplyMoveBy;
            case StepKind.Scale:
                return ApplyScale;
            case StepKind.RotateTo:
                return ApplyRotateTo;
            case StepKind.RotateAdd:
                return ApplyRotateAdd;
            case StepKind.ShakePosition:
                return ApplyShakePosition;
            case StepKind.ShakeScale:
                return ApplyShakeScale;
            case StepKind.ShakeRotation:
                return ApplyShakeRotation;
            case StepKind.PunchPosition:
                return ApplyPunchPosition;
            case StepKind.PunchRotation:
                return ApplyPunchRotation;
            case StepKind.PunchScale:
                return ApplyPunchScale;
            case StepKind.Look:
                return ApplyLook;
            case StepKind.PlayClip:
                return ApplyPlayClip;
            default:
                return null;
        }
    }

    // The bound step, as applyStep would call it; none bound calls applyStep.
    void RunBoundStep()
    {
        switch (boundKind)
        {
            case StepKind.Float:
                ApplyFloat();
                break;
            case StepKind.Vector2:
                ApplyVector2();
                break;
            case StepKind.Vector3:
                ApplyVector3();
                break;
            case StepKind.ColorValue:
                ApplyColorValue();
                break;
            case StepKind.Rect:
                ApplyRect();
                break;
            case StepKind.Color:
                ApplyColor();
                break;
            case StepKind.Audio:
                ApplyAudio();
                break;
            case StepKind.Path:
                ApplyPath();
                break;
            case StepKind.MoveTo:
                ApplyMoveTo();
                break;
            case StepKind.MoveBy:
                ApplyMoveBy();
                break;
            case StepKind.Scale:
                ApplyScale();
                break;
            case StepKind.RotateTo:
                ApplyRotateTo();
                break;
            case StepKind.RotateAdd:
                ApplyRotateAdd();
                break;
            case StepKind.ShakePosition:
                ApplyShakePosition();
                break;
            case StepKind.ShakeScale:
                ApplyShakeScale();
                break;
            case StepKind.ShakeRotation:
                ApplyShakeRotation();
                break;
            case StepKind.PunchPosition:
                ApplyPunchPosition();
                break;
            case StepKind.PunchRotation:
                ApplyPunchRotation();
                break;
            case StepKind.PunchScale:
                ApplyPunchScale();
                break;
            case StepKind.Look:
                ApplyLook();
                break;
            case StepKind.PlayClip:
                ApplyPlayClip();
                break;
            default:
                applyStep();
                break;
        }
    }


    public void BuildTargets()
    {
        if (kind == null)
            return;
        foreach (TargetRow row in s_TargetRows)
        {
            if (!row.Matches(this))
                continue;
            m_TargetRow = row;
            if (row.build == null)
                return;
            row.build(this);
            if (!disposed && !FiniteTargets())
                GiveUp("its start or end is not a finite value");
            if (!disposed)
            {
                applyStep = BindStep(row.step);
                boundStep = applyStep;
                boundKind = row.step;
            }
            return;
        }
    }

    // A NaN or infinite vector would spread into the transform and never
    // leave it; every built vector is checked once.
    bool FiniteTargets()
    {
        if (vectors3 == null)
            return true;
        foreach (Vector3 v in vectors3)
        {
            if (!Finite(v))
                return false;
        }
        return true;
    }

    bool NeedsCurve()
    {
        return m_TargetRow == null || m_TargetRow.needsCurve;
    }

    // A builder that cannot build disposes the tween: nothing is animated.
    void GiveUp(string why)
    {
        Debug.LogError("Tween (" + kind + " " + mode + ") on " + gameObject.name + ": " + why);
        Dispose();
    }

    // from and to of the mode's type, or the tween gives up.
    bool ReadFromTo<T>(out T from, out T to)
    {
        object fromValue = args["from"];
        object toValue = args["to"];
        if (fromValue is T && toValue is T)
        {
            from = (T)fromValue;
            to = (T)toValue;
            return true;
        }
        from = default(T);
        to = default(T);
        GiveUp("'from' and 'to' must both be " + typeof(T).Name + " values");
        return false;
    }

    // With a usable rate the duration becomes the distance over the rate; an
    // unusable one keeps the duration.
    void ApplyRate(float distance)
    {
        if (!args.Contains("rate"))
            return;
        object value = args["rate"];
        if (value is float)
        {
            float rate = (float)value;
            if (rate > 0 && !float.IsInfinity(rate) && !float.IsNaN(rate))
            {
                duration = Mathf.Abs(distance) / rate;
                return;
            }
        }
        Debug.LogWarning("Tween: 'rate' must be a positive finite number, not '" + value + "'; the duration is kept");
    }

    void BuildFloatTargets()
    {
        float from, to;
        if (!ReadFromTo(out from, out to))
            return;
        numbers = new float[] { from, to, from };
        ApplyRate(from - to);
    }

    void BuildVector2Targets()
    {
        Vector2 from, to;
        if (!ReadFromTo(out from, out to))
            return;
        vectors2 = new Vector2[] { from, to, from };
        ApplyRate(Vector3.Distance(new Vector3(from.x, from.y, 0f), new Vector3(to.x, to.y, 0f)));
    }

    void BuildVector3Targets()
    {
        Vector3 from, to;
        if (!ReadFromTo(out from, out to))
            return;
        vectors3 = new Vector3[] { from, to, from };
        ApplyRate(Vector3.Distance(from, to));
    }

    void BuildColorValueTargets()
    {
        Color from, to;
        if (!ReadFromTo(out from, out to))
            return;
        colorRows = new Color[1, 3];
        colorRows[0, 0] = from;
        colorRows[0, 1] = to;
        colorRows[0, 2] = from;
    }

    void BuildRectTargets()
    {
        Rect from, to;
        if (!ReadFromTo(out from, out to))
            return;
        rectValues = new Rect[] { from, to, from };
    }

    // The end is where a turn toward the look target would leave the object;
    // the object itself is turned back at once.
    void BuildLookTargets()
    {
        vectors3 = new Vector3[3];
        vectors3[0] = cachedTransform.eulerAngles;
        if (!args.Contains("lookat"))
        {
            GiveUp("'lookat' names no look target");
            return;
        }
        TurnToward(cachedTransform, args);
        vectors3[1] = cachedTransform.eulerAngles;
        cachedTransform.eulerAngles = vectors3[0];
        vectors3[1] = OnlyAxis(args, vectors3[0], vectors3[1]);
        vectors3[1] = new Vector3(AngleLerp(vectors3[0].x, vectors3[1].x, 1), AngleLerp(vectors3[0].y, vectors3[1].y, 1),
                                  AngleLerp(vectors3[0].z, vectors3[1].z, 1));
        vectors3[2] = vectors3[0];
        ApplyRate(Vector3.Distance(vectors3[0], vectors3[1]));
    }
}
