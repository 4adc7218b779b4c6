using OrvexEngine;

// The 42 easing curves of the property animations. Every curve takes the time
// into the pass t, the start b, the change c and the pass length d (> 0) and
// works in double precision; the powers, roots and sines are the engine's
// single-precision ones. The tween kit's curves are a separate family with
// their own numbering.
public abstract partial class LumoAnimation
{
    public enum EASING_TYPE
    {
        Linear,
        BackIn,
        BackOut,
        BackInOut,
        BackOutIn,
        BounceIn,
        BounceOut,
        BounceInOut,
        BounceOutIn,
        CircularIn,
        CircularOut,
        CircularInOut,
        CircularOutIn,
        CubicIn,
        CubicOut,
        CubicInOut,
        CubicOutIn,
        ElasticIn,
        ElasticOut,
        ElasticInOut,
        ElasticOutIn,
        ExponentialIn,
        ExponentialOut,
        ExponentialInOut,
        ExponentialOutIn,
        QuadraticIn,
        QuadraticOut,
        QuadraticInOut,
        QuadraticOutIn,
        QuarticIn,
        QuarticOut,
        QuarticInOut,
        QuarticOutIn,
        QuinticIn,
        QuinticOut,
        QuinticInOut,
        QuinticOutIn,
        SinusoidalIn,
        SinusoidalOut,
        SinusoidalInOut,
        SinusoidalOutIn,
        Spring
    }

    const double kHalfPi = 1.5707964f;
    const double kPi = 3.1415927f;
    const double kTwoPi = 6.2831855f;
    const float kBackOvershoot = 1.70158f;

    // Indexed by EASING_TYPE. The delegates are made once: a set-up asks for
    // one each time, and warm pools should start animations without garbage.
    static readonly Interpolator[] s_Curves = {
        Linear, BackIn, BackOut, BackInOut, BackOutIn, BounceIn, BounceOut, BounceInOut, BounceOutIn,
        CircularIn, CircularOut, CircularInOut, CircularOutIn, CubicIn, CubicOut, CubicInOut, CubicOutIn,
        ElasticIn, ElasticOut, ElasticInOut, ElasticOutIn, ExponentialIn, ExponentialOut, ExponentialInOut,
        ExponentialOutIn, QuadraticIn, QuadraticOut, QuadraticInOut, QuadraticOutIn, QuarticIn, QuarticOut,
        QuarticInOut, QuarticOutIn, QuinticIn, QuinticOut, QuinticInOut, QuinticOutIn, SinusoidalIn,
        SinusoidalOut, SinusoidalInOut, SinusoidalOutIn, Spring
    };

    // Any value outside the enumeration (from a file, say) eases linearly.
    public static Interpolator GetInterpolator(EASING_TYPE easing)
    {
        int index = (int)easing;
        return index >= 0 && index < s_Curves.Length ? s_Curves[index] : s_Curves[0];
    }

    // The index of one of the delegates above, or -1 for a curve of a
    // script's own.
    static int BuiltInCurveIndex(Interpolator curve)
    {
        for (int i = 0; i < s_Curves.Length; ++i)
            if (ReferenceEquals(s_Curves[i], curve))
                return i;
        return -1;
    }

    // The built-in curve of that index called directly: Mono calls a
    // delegate of a static method with float arguments through a wrapper
    // that costs several times the call itself, three times a step for a
    // vector. Must name the same method as s_Curves at every index.
    protected static float EaseBuiltIn(int curve, float t, float b, float c, float d)
    {
        switch ((EASING_TYPE)curve)
        {
        case EASING_TYPE.Linear: return Linear(t, b, c, d);
        case EASING_TYPE.BackIn: return BackIn(t, b, c, d);
        case EASING_TYPE.BackOut: return BackOut(t, b, c, d);
        case EASING_TYPE.BackInOut: return BackInOut(t, b, c, d);
        case EASING_TYPE.BackOutIn: return BackOutIn(t, b, c, d);
        case EASING_TYPE.BounceIn: return BounceIn(t, b, c, d);
        case EASING_TYPE.BounceOut: return BounceOut(t, b, c, d);
        case EASING_TYPE.BounceInOut: return BounceInOut(t, b, c, d);
        case EASING_TYPE.BounceOutIn: return BounceOutIn(t, b, c, d);
        case EASING_TYPE.CircularIn: return CircularIn(t, b, c, d);
        case EASING_TYPE.CircularOut: return CircularOut(t, b, c, d);
        case EASING_TYPE.CircularInOut: return CircularInOut(t, b, c, d);
        case EASING_TYPE.CircularOutIn: return CircularOutIn(t, b, c, d);
        case EASING_TYPE.CubicIn: return CubicIn(t, b, c, d);
        case EASING_TYPE.CubicOut: return CubicOut(t, b, c, d);
        case EASING_TYPE.CubicInOut: return CubicInOut(t, b, c, d);
        case EASING_TYPE.CubicOutIn: return CubicOutIn(t, b, c, d);
        case EASING_TYPE.ElasticIn: return ElasticIn(t, b, c, d);
        case EASING_TYPE.ElasticOut: return ElasticOut(t, b, c, d);
        case EASING_TYPE.ElasticInOut: return ElasticInOut(t, b, c, d);
        case EASING_TYPE.ElasticOutIn: return ElasticOutIn(t, b, c, d);
        case EASING_TYPE.ExponentialIn: return ExponentialIn(t, b, c, d);
        case EASING_TYPE.ExponentialOut: return ExponentialOut(t, b, c, d);
        case EASING_TYPE.ExponentialInOut: return ExponentialInOut(t, b, c, d);
        case EASING_TYPE.ExponentialOutIn: return ExponentialOutIn(t, b, c, d);
        case EASING_TYPE.QuadraticIn: return QuadraticIn(t, b, c, d);
        case EASING_TYPE.QuadraticOut: return QuadraticOut(t, b, c, d);
        case EASING_TYPE.QuadraticInOut: return QuadraticInOut(t, b, c, d);
        case EASING_TYPE.QuadraticOutIn: return QuadraticOutIn(t, b, c, d);
        case EASING_TYPE.QuarticIn: return QuarticIn(t, b, c, d);
        case EASING_TYPE.QuarticOut: return QuarticOut(t, b, c, d);
        case EASING_TYPE.QuarticInOut: return QuarticInOut(t, b, c, d);
        case EASING_TYPE.QuarticOutIn: return QuarticOutIn(t, b, c, d);
        case EASING_TYPE.QuinticIn: return QuinticIn(t, b, c, d);
        case EASING_TYPE.QuinticOut: return QuinticOut(t, b, c, d);
        case EASING_TYPE.QuinticInOut: return QuinticInOut(t, b, c, d);
        case EASING_TYPE.QuinticOutIn: return QuinticOutIn(t, b, c, d);
        case EASING_TYPE.SinusoidalIn: return SinusoidalIn(t, b, c, d);
        case EASING_TYPE.SinusoidalOut: return SinusoidalOut(t, b, c, d);
        case EASING_TYPE.SinusoidalInOut: return SinusoidalInOut(t, b, c, d);
        case EASING_TYPE.SinusoidalOutIn: return SinusoidalOutIn(t, b, c, d);
        case EASING_TYPE.Spring: return Spring(t, b, c, d);
        default: return s_Curves[curve](t, b, c, d);
        }
    }

    static double Pow(double x, double y)
    {
        return Mathf.Pow((float)x, (float)y);
    }

    static double Sqrt(double x)
    {
        return Mathf.Sqrt((float)x);
    }

    static double Sin(double x)
    {
        return Mathf.Sin((float)x);
    }

    static double Cos(double x)
    {
        return Mathf.Cos((float)x);
    }

    // The first half runs the family's Out curve over half the change, the
    // second its In curve over the other half.
    static float OutIn(Interpolator outCurve, Interpolator inCurve, float t, float b, float c, float d)
    {
        if (t < d / 2f)
            return outCurve(t * 2f, b, c / 2f, d);
        return inCurve(t * 2f - d, b + c / 2f, c / 2f, d);
    }

    public static float Linear(float t, float b, float c, float d)
    {
        return (float)((double)c * t / d + b);
    }

    // ---- back ----

    public static float BackIn(float t, float b, float c, float d)
    {
        return BackIn(t, b, c, d, kBackOvershoot);
    }

    public static float BackIn(float t, float b, float c, float d, float s)
    {
        double T = (double)t / d;
        return (float)(c * T * T * ((s + 1.0) * T - s) + b);
    }

    public static float BackOut(float t, float b, float c, float d)
    {
        return BackOut(t, b, c, d, kBackOvershoot);
    }

    public static float BackOut(float t, float b, float c, float d, float s)
    {
        double U = (double)t / d - 1.0;
        return (float)(c * (U * U * ((s + 1.0) * U + s) + 1.0) + b);
    }

    public static float BackInOut(float t, float b, float c, float d)
    {
        return BackInOut(t, b, c, d, kBackOvershoot);
    }

    public static float BackInOut(float t, float b, float c, float d, float s)
    {
        double S = s * 1.525;
        double H = t / (d / 2.0);
        if (H < 1.0)
            return (float)(c / 2.0 * (H * H * ((S + 1.0) * H - S)) + b);
        double V = H - 2.0;
        return (float)(c / 2.0 * (V * V * ((S + 1.0) * V + S) + 2.0) + b);
    }

    public static float BackOutIn(float t, float b, float c, float d)
    {
        return BackOutIn(t, b, c, d, kBackOvershoot);
    }

    public static float BackOutIn(float t, float b, float c, float d, float s)
    {
        if (t < d / 2f)
            return BackOut(t * 2f, b, c / 2f, d, s);
        return BackIn(t * 2f - d, b + c / 2f, c / 2f, d, s);
    }

    // ---- bounce ----

    public static float BounceIn(float t, float b, float c, float d)
    {
        return (float)(c - (double)BounceOut(d - t, 0f, c, d) + b);
    }

    public static float BounceOut(float t, float b, float c, float d)
    {
        double T = (double)t / d;
        if (T < 0.36363637f)
            return (float)(c * (7.5625 * T * T) + b);
        double U;
        if (T < 0.72727275f)
        {
            U = T - 0.54545456f;
            return (float)(c * (7.5625 * U * U + 0.75) + b);
        }
        if (T < 0.90909094f)
        {
            U = T - 0.8181818f;
            return (float)(c * (7.5625 * U * U + 0.9375) + b);
        }
        U = T - 0.95454544f;
        return (float)(c * (7.5625 * U * U + 0.984375) + b);
    }

    public static float BounceInOut(float t, float b, float c, float d)
    {
        if (t < d / 2f)
            return (float)(BounceIn(t * 2f, 0f, c, d) * 0.5 + b);
        return (float)(BounceOut(t * 2f - d, 0f, c, d) * 0.5 + c * 0.5 + b);
    }

    public static float BounceOutIn(float t, float b, float c, float d)
    {
        return OutIn(BounceOut, BounceIn, t, b, c, d);
    }

    // ---- circular ----

    public static float CircularIn(float t, float b, float c, float d)
    {
        double T = (double)t / d;
        return (float)(-c * (Sqrt(1.0 - T * T) - 1.0) + b);
    }

    public static float CircularOut(float t, float b, float c, float d)
    {
        double U = (double)t / d - 1.0;
        return (float)(c * Sqrt(1.0 - U * U) + b);
    }

    public static float CircularInOut(float t, float b, float c, float d)
    {
        double H = t / (d / 2.0);
        if (H < 1.0)
            return (float)(-c / 2.0 * (Sqrt(1.0 - H * H) - 1.0) + b);
        double V = H - 2.0;
        return (float)(c / 2.0 * (Sqrt(1.0 - V * V) + 1.0) + b);
    }

    public static float CircularOutIn(float t, float b, float c, float d)
    {
        return OutIn(CircularOut, CircularIn, t, b, c, d);
    }

    // ---- the powers: cubic, quadratic, quartic, quintic ----

    static double Power(double x, int n)
    {
        double p = x;
        for (int i = 1; i < n; ++i)
            p *= x;
        return p;
    }

    // c·Tⁿ + b.
    static float PowerIn(float t, float b, float c, float d, int n)
    {
        return (float)(c * Power((double)t / d, n) + b);
    }

    // Odd powers: c·((T − 1)ⁿ + 1) + b; even ones: −c·((T − 1)ⁿ − 1) + b.
    static float PowerOut(float t, float b, float c, float d, int n)
    {
        double U = Power((double)t / d - 1.0, n);
        return (float)(n % 2 == 1 ? c * (U + 1.0) + b : -c * (U - 1.0) + b);
    }

    static float PowerInOut(float t, float b, float c, float d, int n)
    {
        double H = t / (d / 2.0);
        if (H < 1.0)
            return (float)(c / 2.0 * Power(H, n) + b);
        double V = Power(H - 2.0, n);
        return (float)(n % 2 == 1 ? c / 2.0 * (V + 2.0) + b : -c / 2.0 * (V - 2.0) + b);
    }

    public static float CubicIn(float t, float b, float c, float d)
    {
        return PowerIn(t, b, c, d, 3);
    }

    public static float CubicOut(float t, float b, float c, float d)
    {
        return PowerOut(t, b, c, d, 3);
    }

    public static float CubicInOut(float t, float b, float c, float d)
    {
        return PowerInOut(t, b, c, d, 3);
    }

    public static float CubicOutIn(float t, float b, float c, float d)
    {
        return OutIn(CubicOut, CubicIn, t, b, c, d);
    }

    public static float QuadraticIn(float t, float b, float c, float d)
    {
        return PowerIn(t, b, c, d, 2);
    }

    public static float QuadraticOut(float t, float b, float c, float d)
    {
        double T = (double)t / d;
        return (float)(-c * T * (T - 2.0) + b);
    }

    public static float QuadraticInOut(float t, float b, float c, float d)
    {
        double H = t / (d / 2.0);
        if (H < 1.0)
            return (float)(c / 2.0 * H * H + b);
        double V = H - 1.0;
        return (float)(-c / 2.0 * (V * (V - 2.0) - 1.0) + b);
    }

    public static float QuadraticOutIn(float t, float b, float c, float d)
    {
        return OutIn(QuadraticOut, QuadraticIn, t, b, c, d);
    }

    public static float QuarticIn(float t, float b, float c, float d)
    {
        return PowerIn(t, b, c, d, 4);
    }

    public static float QuarticOut(float t, float b, float c, float d)
    {
        return PowerOut(t, b, c, d, 4);
    }

    public static float QuarticInOut(float t, float b, float c, float d)
    {
        return PowerInOut(t, b, c, d, 4);
    }

    public static float QuarticOutIn(float t, float b, float c, float d)
    {
        return OutIn(QuarticOut, QuarticIn, t, b, c, d);
    }

    public static float QuinticIn(float t, float b, float c, float d)
    {
        return PowerIn(t, b, c, d, 5);
    }

    public static float QuinticOut(float t, float b, float c, float d)
    {
        return PowerOut(t, b, c, d, 5);
    }

    public static float QuinticInOut(float t, float b, float c, float d)
    {
        return PowerInOut(t, b, c, d, 5);
    }

    public static float QuinticOutIn(float t, float b, float c, float d)
    {
        return OutIn(QuinticOut, QuinticIn, t, b, c, d);
    }

    // ---- elastic ----

    public static float ElasticIn(float t, float b, float c, float d)
    {
        return ElasticIn(t, b, c, d, 0f, 0.3f * d);
    }

    // With the default amplitude 0 every curve that changes takes a = c.
    static double ElasticShift(float c, ref double a, float p)
    {
        if (a < Mathf.Abs(c))
        {
            a = c;
            return p / 4.0;
        }
        return p / kTwoPi * Mathf.Asin((float)(c / a));
    }

    // The In curve swings before it leaves its start, the Out curve after it
    // reaches its end.
    static float Elastic(float t, float b, float c, float d, float a, float p, bool outward)
    {
        if (t == 0f || c == 0f)
            return b;
        double T = (double)t / d;
        if (T == 1.0)
            return b + c;
        double amplitude = a;
        double s = ElasticShift(c, ref amplitude, p);
        if (outward)
            return (float)(amplitude * Pow(2.0, -10.0 * T) * Sin((T * d - s) * kTwoPi / p) + c + b);
        return (float)(-(amplitude * Pow(2.0, 10.0 * (T - 1.0)) * Sin(((T - 1.0) * d - s) * kTwoPi / p)) + b);
    }

    public static float ElasticIn(float t, float b, float c, float d, float a, float p)
    {
        return Elastic(t, b, c, d, a, p, false);
    }

    public static float ElasticOut(float t, float b, float c, float d)
    {
        return ElasticOut(t, b, c, d, 0f, 0.3f * d);
    }

    public static float ElasticOut(float t, float b, float c, float d, float a, float p)
    {
        return Elastic(t, b, c, d, a, p, true);
    }

    public static float ElasticInOut(float t, float b, float c, float d)
    {
        return ElasticInOut(t, b, c, d, 0f, 0.3f * d * 1.5f);
    }

    public static float ElasticInOut(float t, float b, float c, float d, float a, float p)
    {
        if (t == 0f || c == 0f)
            return b;
        double H = t / (d / 2.0);
        if (H == 2.0)
            return b + c;
        double amplitude = a;
        double s = ElasticShift(c, ref amplitude, p);
        double wave = Sin(((H - 1.0) * d - s) * kTwoPi / p);
        if (H < 1.0)
            return (float)(-0.5 * (amplitude * Pow(2.0, 10.0 * (H - 1.0)) * wave) + b);
        return (float)(amplitude * Pow(2.0, -10.0 * (H - 1.0)) * wave * 0.5 + c + b);
    }

    public static float ElasticOutIn(float t, float b, float c, float d)
    {
        return ElasticOutIn(t, b, c, d, 0f, 0.3f * d);
    }

    public static float ElasticOutIn(float t, float b, float c, float d, float a, float p)
    {
        if (t < d / 2f)
            return ElasticOut(t * 2f, b, c / 2f, d, a, p);
        return ElasticIn(t * 2f - d, b + c / 2f, c / 2f, d, a, p);
    }

    // ---- exponential ----

    public static float ExponentialIn(float t, float b, float c, float d)
    {
        return (float)(c * Pow(2.0, 10.0 * ((double)t / d - 1.0)) + b);
    }

    public static float ExponentialOut(float t, float b, float c, float d)
    {
        return (float)(c * (1.0 - Pow(2.0, -10.0 * t / d)) + b);
    }

    public static float ExponentialInOut(float t, float b, float c, float d)
    {
        double H = t / (d / 2.0);
        if (H < 1.0)
            return (float)(c / 2.0 * Pow(2.0, 10.0 * (H - 1.0)) + b);
        return (float)(c / 2.0 * (2.0 - Pow(2.0, -10.0 * (H - 1.0))) + b);
    }

    public static float ExponentialOutIn(float t, float b, float c, float d)
    {
        return OutIn(ExponentialOut, ExponentialIn, t, b, c, d);
    }

    // ---- sinusoidal ----

    public static float SinusoidalIn(float t, float b, float c, float d)
    {
        return (float)(-c * Cos((double)t / d * kHalfPi) + c + b);
    }

    public static float SinusoidalOut(float t, float b, float c, float d)
    {
        return (float)(c * Sin((double)t / d * kHalfPi) + b);
    }

    public static float SinusoidalInOut(float t, float b, float c, float d)
    {
        return (float)(-c / 2.0 * (Cos(kPi * t / d) - 1.0) + b);
    }

    public static float SinusoidalOutIn(float t, float b, float c, float d)
    {
        return OutIn(SinusoidalOut, SinusoidalIn, t, b, c, d);
    }

    // ---- spring ----

    // Overshoots, settles, and holds its end past the pass.
    public static float Spring(float t, float b, float c, float d)
    {
        double v = Mathf.Clamp((float)((double)t / d), 0f, 1f);
        double w = (Sin(v * kPi * (0.2 + 2.5 * v * v * v)) * Pow(1.0 - v, 2.2) + v) * (1.0 + 1.2 * (1.0 - v));
        return (float)(b + c * w);
    }

    // The decaying kick of the punch kinds: it starts towards the sign of the
    // amplitude, halves every tenth of the run and is exactly 0 at both ends.
    public static float Punch(float amplitude, float t)
    {
        if (t == 0f || t == 1f)
            return 0f;
        return (float)(amplitude * Pow(2.0, -10.0 * t) * Sin(t * kTwoPi / 0.3));
    }
}
