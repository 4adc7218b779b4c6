using OrvexEngine;

// The easing curves: each maps (start, end, t) to a float and reads nothing
// else, so one static table serves every component.
public partial class Tween
{
    public enum EaseKind
    {
        QuadIn, QuadOut, QuadInOut, CubicIn, CubicOut, CubicInOut, QuartIn, QuartOut, QuartInOut,
        QuintIn, QuintOut, QuintInOut, SineIn, SineOut, SineInOut, ExpoIn, ExpoOut, ExpoInOut,
        CircIn, CircOut, CircInOut, Linear, Spring, BounceOut, BackIn, BackOut, BackInOut, ElasticOut
    }

    public delegate float EaseCurve(float start, float end, float t);

    const float kHalfPi = 1.5707964f;
    const float kPi = 3.1415927f;
    const float kTwoPi = 6.2831855f;
    const float kBack = 1.70158f;

    // Indexed by EaseKind.
    static readonly EaseCurve[] s_Curves = {
        QuadIn, QuadOut, QuadInOut, CubicIn, CubicOut, CubicInOut, QuartIn, QuartOut, QuartInOut,
        QuintIn, QuintOut, QuintInOut, SineIn, SineOut, SineInOut, ExpoIn, ExpoOut, ExpoInOut,
        CircIn, CircOut, CircInOut, Linear, Spring, BounceOut, BackIn, BackOut, BackInOut, ElasticOut
    };

    // The curve of an easing kind, or none for a value outside the enumeration
    // (the punch kinds ask for no curve that way).
    public static EaseCurve CurveOf(EaseKind kind)
    {
        int index = (int)kind;
        return index >= 0 && index < s_Curves.Length ? s_Curves[index] : null;
    }

    // Leaves the curve as it was for a kind that selects none.
    public void SelectCurve()
    {
        EaseCurve selected = CurveOf(easing);
        if (selected != null)
        {
            curve = selected;
            selectedCurve = selected;
            selectedEasing = easing;
        }
    }

    public static float QuadIn(float start, float end, float t)
    {
        float c = end - start;
        return c * t * t + start;
    }

    public static float QuadOut(float start, float end, float t)
    {
        float c = end - start;
        return -c * t * (t - 2) + start;
    }

    public static float QuadInOut(float start, float end, float t)
    {
        float c = end - start;
        t /= 0.5f;
        if (t < 1)
            return c / 2 * t * t + start;
        t -= 1;
        return -c / 2 * (t * (t - 2) - 1) + start;
    }

    public static float CubicIn(float start, float end, float t)
    {
        float c = end - start;
        return c * t * t * t + start;
    }

    public static float CubicOut(float start, float end, float t)
    {
        float c = end - start;
        t -= 1;
        return c * (t * t * t + 1) + start;
    }

    public static float CubicInOut(float start, float end, float t)
    {
        float c = end - start;
        t /= 0.5f;
        if (t < 1)
            return c / 2 * t * t * t + start;
        t -= 2;
        return c / 2 * (t * t * t + 2) + start;
    }

    public static float QuartIn(float start, float end, float t)
    {
        float c = end - start;
        return c * t * t * t * t + start;
    }

    public static float QuartOut(float start, float end, float t)
    {
        float c = end - start;
        t -= 1;
        return -c * (t * t * t * t - 1) + start;
    }

    public static float QuartInOut(float start, float end, float t)
    {
        float c = end - start;
        t /= 0.5f;
        if (t < 1)
            return c / 2 * t * t * t * t + start;
        t -= 2;
        return -c / 2 * (t * t * t * t - 2) + start;
    }

    public static float QuintIn(float start, float end, float t)
    {
        float c = end - start;
        return c * t * t * t * t * t + start;
    }

    public static float QuintOut(float start, float end, float t)
    {
        float c = end - start;
        t -= 1;
        return c * (t * t * t * t * t + 1) + start;
    }

    public static float QuintInOut(float start, float end, float t)
    {
        float c = end - start;
        t /= 0.5f;
        if (t < 1)
            return c / 2 * t * t * t * t * t + start;
        t -= 2;
        return c / 2 * (t * t * t * t * t + 2) + start;
    }

    public static float SineIn(float start, float end, float t)
    {
        float c = end - start;
        return -c * Mathf.Cos(t * kHalfPi) + c + start;
    }

    public static float SineOut(float start, float end, float t)
    {
        float c = end - start;
        return c * Mathf.Sin(t * kHalfPi) + start;
    }

    public static float SineInOut(float start, float end, float t)
    {
        float c = end - start;
        return -c / 2 * (Mathf.Cos(kPi * t) - 1) + start;
    }

    public static float ExpoIn(float start, float end, float t)
    {
        float c = end - start;
        return c * Mathf.Pow(2, 10 * (t - 1)) + start;
    }

    public static float ExpoOut(float start, float end, float t)
    {
        float c = end - start;
        return c * (1 - Mathf.Pow(2, -10 * t)) + start;
    }

    public static float ExpoInOut(float start, float end, float t)
    {
        float c = end - start;
        t /= 0.5f;
        if (t < 1)
            return c / 2 * Mathf.Pow(2, 10 * (t - 1)) + start;
        t -= 1;
        return c / 2 * (2 - Mathf.Pow(2, -10 * t)) + start;
    }

    public static float CircIn(float start, float end, float t)
    {
        float c = end - start;
        return -c * (Mathf.Sqrt(1 - t * t) - 1) + start;
    }

    public static float CircOut(float start, float end, float t)
    {
        float c = end - start;
        t -= 1;
        return c * Mathf.Sqrt(1 - t * t) + start;
    }

    public static float CircInOut(float start, float end, float t)
    {
        float c = end - start;
        t /= 0.5f;
        if (t < 1)
            return -c / 2 * (Mathf.Sqrt(1 - t * t) - 1) + start;
        t -= 2;
        return c / 2 * (Mathf.Sqrt(1 - t * t) + 1) + start;
    }

    public static float Linear(float start, float end, float t)
    {
        return Mathf.Lerp(start, end, t);
    }

    public static float Spring(float start, float end, float t)
    {
        t = Mathf.Clamp01(t);
        t = (Mathf.Sin(t * kPi * (0.2f + 2.5f * t * t * t)) * Mathf.Pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
        return start + (end - start) * t;
    }

    public static float BounceOut(float start, float end, float t)
    {
        float c = end - start;
        if (t < 1 / 2.75f)
            return c * (7.5625f * t * t) + start;
        if (t < 2 / 2.75f)
        {
            t -= 1.5f / 2.75f;
            return c * (7.5625f * t * t + 0.75f) + start;
        }
        if (t < 2.5f / 2.75f)
        {
            t -= 2.25f / 2.75f;
            return c * (7.5625f * t * t + 0.9375f) + start;
        }
        t -= 2.625f / 2.75f;
        return c * (7.5625f * t * t + 0.984375f) + start;
    }

    public static float BackIn(float start, float end, float t)
    {
        float c = end - start;
        const float s = kBack;
        return c * t * t * ((s + 1) * t - s) + start;
    }

    public static float BackOut(float start, float end, float t)
    {
        float c = end - start;
        const float s = kBack;
        t -= 1;
        return c * (t * t * ((s + 1) * t + s) + 1) + start;
    }

    public static float BackInOut(float start, float end, float t)
    {
        float c = end - start;
        const float s = kBack * 1.525f;
        t /= 0.5f;
        if (t < 1)
            return c / 2 * (t * t * ((s + 1) * t - s)) + start;
        t -= 2;
        return c / 2 * (t * t * ((s + 1) * t + s) + 2) + start;
    }

    // The amplitude starts at 0, below any change, so it always becomes the
    // change and the phase a quarter period.
    public static float ElasticOut(float start, float end, float t)
    {
        float c = end - start;
        const float p = 0.3f;
        if (t == 0)
            return start;
        if (t == 1)
            return start + c;
        float a = c;
        const float s = p / 4;
        return a * Mathf.Pow(2, -10 * t) * Mathf.Sin((t - s) * kTwoPi / p) + c + start;
    }

    // A decaying swing that is 0 at both ends.
    public static float PunchCurve(float amplitude, float t)
    {
        if (t == 0 || t == 1)
            return 0;
        const float p = 0.3f;
        float s = p / kTwoPi * Mathf.Asin(0);
        return amplitude * Mathf.Pow(2, -10 * t) * Mathf.Sin((t - s) * kTwoPi / p);
    }

    // Interpolates on the circle of degrees the shorter way round.
    public static float AngleLerp(float start, float end, float t)
    {
        const float min = 0f;
        const float max = 360f;
        float half = Mathf.Abs((max - min) / 2f);
        float difference = end - start;
        if (difference < -half)
            return start + ((max - start) + end) * t;
        if (difference > half)
            return start - ((max - end) + start) * t;
        return start + difference * t;
    }
}
