using OrvexEngine;

// Path drawing for visual debugging, over the engine's gizmo lines. The
// editor's handles do not exist here: asking for them logs an error per
// line that would have been drawn.
public partial class Tween
{
    const string kGizmoMethod = "gizmo";
    const string kHandlesMethod = "editorhandles";

    public static void DrawSegments(Vector3[] path)
    {
        DrawSegments(path, TweenDefaults.drawColor, kGizmoMethod, "Tween.DrawSegments");
    }

    public static void DrawSegments(Vector3[] path, Color color)
    {
        DrawSegments(path, color, kGizmoMethod, "Tween.DrawSegments");
    }

    public static void DrawSegments(Transform[] path)
    {
        DrawSegments(path, TweenDefaults.drawColor, kGizmoMethod, "Tween.DrawSegments");
    }

    public static void DrawSegments(Transform[] path, Color color)
    {
        DrawSegments(path, color, kGizmoMethod, "Tween.DrawSegments");
    }

    public static void DrawSegmentsAsGizmos(Vector3[] path)
    {
        DrawSegments(path, TweenDefaults.drawColor, kGizmoMethod, "Tween.DrawSegmentsAsGizmos");
    }

    public static void DrawSegmentsAsGizmos(Vector3[] path, Color color)
    {
        DrawSegments(path, color, kGizmoMethod, "Tween.DrawSegmentsAsGizmos");
    }

    public static void DrawSegmentsAsGizmos(Transform[] path)
    {
        DrawSegments(path, TweenDefaults.drawColor, kGizmoMethod, "Tween.DrawSegmentsAsGizmos");
    }

    public static void DrawSegmentsAsGizmos(Transform[] path, Color color)
    {
        DrawSegments(path, color, kGizmoMethod, "Tween.DrawSegmentsAsGizmos");
    }

    public static void DrawSegmentsAsHandles(Vector3[] path)
    {
        DrawSegments(path, TweenDefaults.drawColor, kHandlesMethod, "Tween.DrawSegmentsAsHandles");
    }

    public static void DrawSegmentsAsHandles(Vector3[] path, Color color)
    {
        DrawSegments(path, color, kHandlesMethod, "Tween.DrawSegmentsAsHandles");
    }

    public static void DrawSegmentsAsHandles(Transform[] path)
    {
        DrawSegments(path, TweenDefaults.drawColor, kHandlesMethod, "Tween.DrawSegmentsAsHandles");
    }

    public static void DrawSegmentsAsHandles(Transform[] path, Color color)
    {
        DrawSegments(path, color, kHandlesMethod, "Tween.DrawSegmentsAsHandles");
    }

    public static void DrawCurvedPath(Vector3[] path)
    {
        DrawCurve(path, TweenDefaults.drawColor, kGizmoMethod, "Tween.DrawCurvedPath");
    }

    public static void DrawCurvedPath(Vector3[] path, Color color)
    {
        DrawCurve(path, color, kGizmoMethod, "Tween.DrawCurvedPath");
    }

    public static void DrawCurvedPath(Transform[] path)
    {
        DrawCurve(path, TweenDefaults.drawColor, kGizmoMethod, "Tween.DrawCurvedPath");
    }

    public static void DrawCurvedPath(Transform[] path, Color color)
    {
        DrawCurve(path, color, kGizmoMethod, "Tween.DrawCurvedPath");
    }

    public static void DrawCurvedPathAsGizmos(Vector3[] path)
    {
        DrawCurve(path, TweenDefaults.drawColor, kGizmoMethod, "Tween.DrawCurvedPathAsGizmos");
    }

    public static void DrawCurvedPathAsGizmos(Vector3[] path, Color color)
    {
        DrawCurve(path, color, kGizmoMethod, "Tween.DrawCurvedPathAsGizmos");
    }

    public static void DrawCurvedPathAsGizmos(Transform[] path)
    {
        DrawCurve(path, TweenDefaults.drawColor, kGizmoMethod, "Tween.DrawCurvedPathAsGizmos");
    }

    public static void DrawCurvedPathAsGizmos(Transform[] path, Color color)
    {
        DrawCurve(path, color, kGizmoMethod, "Tween.DrawCurvedPathAsGizmos");
    }

    public static void DrawCurvedPathAsHandles(Vector3[] path)
    {
        DrawCurve(path, TweenDefaults.drawColor, kHandlesMethod, "Tween.DrawCurvedPathAsHandles");
    }

    public static void DrawCurvedPathAsHandles(Vector3[] path, Color color)
    {
        DrawCurve(path, color, kHandlesMethod, "Tween.DrawCurvedPathAsHandles");
    }

    public static void DrawCurvedPathAsHandles(Transform[] path)
    {
        DrawCurve(path, TweenDefaults.drawColor, kHandlesMethod, "Tween.DrawCurvedPathAsHandles");
    }

    public static void DrawCurvedPathAsHandles(Transform[] path, Color color)
    {
        DrawCurve(path, color, kHandlesMethod, "Tween.DrawCurvedPathAsHandles");
    }

    static void DrawSegments(object path, Color color, string method, string caller)
    {
        Vector3[] points = PathPoints(path, caller);
        if (points != null)
            DrawSegmentsWith(points, color, method);
    }

    static void DrawCurve(object path, Color color, string method, string caller)
    {
        Vector3[] points = PathPoints(path, caller);
        if (points != null)
            DrawCurvedPathWith(points, color, method);
    }

    static void DrawSegmentsWith(Vector3[] points, Color color, string method)
    {
        Gizmos.color = color;
        for (int i = 0; i < points.Length - 1; ++i)
            DrawLineWith(points[i], points[i + 1], method);
    }

    static void DrawCurvedPathWith(Vector3[] path, Color color, string method)
    {
        Vector3[] cp = MakeControlPoints(path);
        Vector3 previous = SamplePath(cp, 0f);
        Gizmos.color = color;
        int steps = path.Length * kSamplesPerPoint;
        for (int i = 1; i <= steps; ++i)
        {
            Vector3 p = SamplePath(cp, (float)i / steps);
            DrawLineWith(p, previous, method);
            previous = p;
        }
    }

    static void DrawLineWith(Vector3 from, Vector3 to, string method)
    {
        if (method == kGizmoMethod)
            Gizmos.DrawLine(from, to);
        else if (method == kHandlesMethod)
            Debug.LogError("Tween: editor handles cannot draw in the player; use the gizmo forms");
    }
}
