using OrvexEngine;

// What a tween setting is when its argument table does not give it. The
// engine reads these whenever it needs a default, so a change applies to
// every later reading.
public static class TweenDefaults
{
    public static float duration = 1f;
    public static float startDelay = 0f;
    public static Tween.ColorProperty colorProperty = (Tween.ColorProperty)0;
    public static Tween.EaseKind easing = Tween.EaseKind.ExpoOut;
    public static bool useLocal = false;
    public static Space relativeTo = Space.Self;
    public static Color drawColor = new Color(1f, 1f, 1f, 1f);
    public static float followFraction = 0.05f;
    // Taken once from the fraction: changing the fraction later leaves it.
    public static float followTime = 1f * followFraction;
    public static int fadeDepth = 999999;
    public static float faceAhead = 0.05f;
    public static bool unscaledTime = false;
    public static Vector3 upVector = new Vector3(0f, 1f, 0f);
}
