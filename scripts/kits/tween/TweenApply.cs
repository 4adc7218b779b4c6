using OrvexEngine;

// The per-frame apply steps of value and look tweens. At the end means a
// progress of exactly 1, which the complete step gives a forward pass.
public partial class Tween
{
    void ApplyFloat()
    {
        numbers[2] = curve(numbers[0], numbers[1], progress);
        args["onsteparg"] = progress == 1f ? numbers[1] : numbers[2];
    }

    void ApplyVector2()
    {
        vectors2[2] = new Vector2(curve(vectors2[0].x, vectors2[1].x, progress), curve(vectors2[0].y, vectors2[1].y, progress));
        args["onsteparg"] = progress == 1f ? vectors2[1] : vectors2[2];
    }

    void ApplyVector3()
    {
        vectors3[2] = Ease(vectors3[0], vectors3[1]);
        args["onsteparg"] = progress == 1f ? vectors3[1] : vectors3[2];
    }

    void ApplyColorValue()
    {
        Color from = colorRows[0, 0];
        Color to = colorRows[0, 1];
        colorRows[0, 2] = new Color(curve(from.r, to.r, progress), curve(from.g, to.g, progress),
                                    curve(from.b, to.b, progress), curve(from.a, to.a, progress));
        args["onsteparg"] = progress == 1f ? colorRows[0, 1] : colorRows[0, 2];
    }

    void ApplyRect()
    {
        Rect from = rectValues[0];
        Rect to = rectValues[1];
        rectValues[2] = new Rect(curve(from.x, to.x, progress), curve(from.y, to.y, progress),
                                 curve(from.width, to.width, progress), curve(from.height, to.height, progress));
        args["onsteparg"] = progress == 1f ? rectValues[1] : rectValues[2];
    }

    // The builder made each end angle the one nearest its start; the last
    // call of a pass already writes the curve's end, so there is no second write.
    void ApplyLook()
    {
        vectors3[2] = Ease(vectors3[0], vectors3[1]);
        if (useLocal)
            cachedTransform.localRotation = Quaternion.Euler(vectors3[2]);
        else
            cachedTransform.rotation = Quaternion.Euler(vectors3[2]);
    }

    // The curve the easing selected is called directly, as long as curve
    // is still it: three calls through the delegate cost a move-to tween's
    // frame some 120 instructions, 40% of all it cost beyond a hand-written
    // ease of the same three components. Any other curve, one a script put
    // in place, goes through the delegate as before.
    Vector3 Ease(Vector3 from, Vector3 to)
    {
        EaseCurve given = curve;
        if (given != null && ReferenceEquals(given, selectedCurve))
        {
            float t = progress;
            switch (selectedEasing)
            {
            case EaseKind.QuadIn:
                return new Vector3(QuadIn(from.x, to.x, t), QuadIn(from.y, to.y, t), QuadIn(from.z, to.z, t));
            case EaseKind.QuadOut:
                return new Vector3(QuadOut(from.x, to.x, t), QuadOut(from.y, to.y, t), QuadOut(from.z, to.z, t));
            case EaseKind.QuadInOut:
                return new Vector3(QuadInOut(from.x, to.x, t), QuadInOut(from.y, to.y, t), QuadInOut(from.z, to.z, t));
            case EaseKind.CubicIn:
                return new Vector3(CubicIn(from.x, to.x, t), CubicIn(from.y, to.y, t), CubicIn(from.z, to.z, t));
            case EaseKind.CubicOut:
                return new Vector3(CubicOut(from.x, to.x, t), CubicOut(from.y, to.y, t), CubicOut(from.z, to.z, t));
            case EaseKind.CubicInOut:
                return new Vector3(CubicInOut(from.x, to.x, t), CubicInOut(from.y, to.y, t), CubicInOut(from.z, to.z, t));
            case EaseKind.QuartIn:
                return new Vector3(QuartIn(from.x, to.x, t), QuartIn(from.y, to.y, t), QuartIn(from.z, to.z, t));
            case EaseKind.QuartOut:
                return new Vector3(QuartOut(from.x, to.x, t), QuartOut(from.y, to.y, t), QuartOut(from.z, to.z, t));
            case EaseKind.QuartInOut:
                return new Vector3(QuartInOut(from.x, to.x, t), QuartInOut(from.y, to.y, t), QuartInOut(from.z, to.z, t));
            case EaseKind.QuintIn:
                return new Vector3(QuintIn(from.x, to.x, t), QuintIn(from.y, to.y, t), QuintIn(from.z, to.z, t));
            case EaseKind.QuintOut:
                return new Vector3(QuintOut(from.x, to.x, t), QuintOut(from.y, to.y, t), QuintOut(from.z, to.z, t));
            case EaseKind.QuintInOut:
                return new Vector3(QuintInOut(from.x, to.x, t), QuintInOut(from.y, to.y, t), QuintInOut(from.z, to.z, t));
            case EaseKind.SineIn:
                return new Vector3(SineIn(from.x, to.x, t), SineIn(from.y, to.y, t), SineIn(from.z, to.z, t));
            case EaseKind.SineOut:
                return new Vector3(SineOut(from.x, to.x, t), SineOut(from.y, to.y, t), SineOut(from.z, to.z, t));
            case EaseKind.SineInOut:
                return new Vector3(SineInOut(from.x, to.x, t), SineInOut(from.y, to.y, t), SineInOut(from.z, to.z, t));
            case EaseKind.ExpoIn:
                return new Vector3(ExpoIn(from.x, to.x, t), ExpoIn(from.y, to.y, t), ExpoIn(from.z, to.z, t));
            case EaseKind.ExpoOut:
                return new Vector3(ExpoOut(from.x, to.x, t), ExpoOut(from.y, to.y, t), ExpoOut(from.z, to.z, t));
            case EaseKind.ExpoInOut:
                return new Vector3(ExpoInOut(from.x, to.x, t), ExpoInOut(from.y, to.y, t), ExpoInOut(from.z, to.z, t));
            case EaseKind.CircIn:
                return new Vector3(CircIn(from.x, to.x, t), CircIn(from.y, to.y, t), CircIn(from.z, to.z, t));
            case EaseKind.CircOut:
                return new Vector3(CircOut(from.x, to.x, t), CircOut(from.y, to.y, t), CircOut(from.z, to.z, t));
            case EaseKind.CircInOut:
                return new Vector3(CircInOut(from.x, to.x, t), CircInOut(from.y, to.y, t), CircInOut(from.z, to.z, t));
            case EaseKind.Linear:
                return new Vector3(Linear(from.x, to.x, t), Linear(from.y, to.y, t), Linear(from.z, to.z, t));
            case EaseKind.Spring:
                return new Vector3(Spring(from.x, to.x, t), Spring(from.y, to.y, t), Spring(from.z, to.z, t));
            case EaseKind.BounceOut:
                return new Vector3(BounceOut(from.x, to.x, t), BounceOut(from.y, to.y, t), BounceOut(from.z, to.z, t));
            case EaseKind.BackIn:
                return new Vector3(BackIn(from.x, to.x, t), BackIn(from.y, to.y, t), BackIn(from.z, to.z, t));
            case EaseKind.BackOut:
                return new Vector3(BackOut(from.x, to.x, t), BackOut(from.y, to.y, t), BackOut(from.z, to.z, t));
            case EaseKind.BackInOut:
                return new Vector3(BackInOut(from.x, to.x, t), BackInOut(from.y, to.y, t), BackInOut(from.z, to.z, t));
            case EaseKind.ElasticOut:
                return new Vector3(ElasticOut(from.x, to.x, t), ElasticOut(from.y, to.y, t), ElasticOut(from.z, to.z, t));
            }
        }
        return new Vector3(curve(from.x, to.x, progress), curve(from.y, to.y, progress), curve(from.z, to.z, progress));
    }
}
