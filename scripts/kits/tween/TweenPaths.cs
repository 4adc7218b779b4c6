using OrvexEngine;

// Paths: the given points with one extrapolated point at each end (a loop
// when the first and last meet), sampled piecewise as Catmull-Rom sections.
public partial class Tween
{
    // The curve of one running path tween, over its own copy of the points.
    public class PathSpline
    {
        public Vector3[] points;

        public PathSpline(Vector3[] controlPoints)
        {
            points = (Vector3[])controlPoints.Clone();
        }

        public Vector3 Interpolate(float t)
        {
            return SamplePath(points, t);
        }
    }

    const int kSamplesPerPoint = 20;

    // Needs at least 2 points (the callers check).
    public static Vector3[] MakeControlPoints(Vector3[] path)
    {
        int n = path.Length;
        Vector3[] v = new Vector3[n + 2];
        System.Array.Copy(path, 0, v, 1, n);
        v[0] = v[1] + (v[1] - v[2]);
        v[n + 1] = v[n] + (v[n] - v[n - 1]);
        if (v[1] == v[n])
        {
            v[0] = v[n - 1];
            v[n + 1] = v[2];
        }
        return v;
    }

    // A fraction below 0 extends the first section, one above 1 the last.
    public static Vector3 SamplePath(Vector3[] cp, float t)
    {
        int sections = cp.Length - 3;
        float scaled = t * sections;
        int i = Mathf.Clamp(Mathf.FloorToInt(scaled), 0, sections - 1);
        float u = scaled - i;
        Vector3 a = cp[i], b = cp[i + 1], c = cp[i + 2], d = cp[i + 3];
        return 0.5f * ((-a + 3f * b - 3f * c + d) * (u * u * u) + (2f * a - 5f * b + 4f * c - d) * (u * u) +
                       (-a + c) * u + 2f * b);
    }

    // The points of a path value: a copy of a Vector3 array, or the current
    // world positions of a Transform array. None, with one error naming the
    // caller, for another type, a destroyed Transform or fewer than 2 points.
    static Vector3[] PathPoints(object value, string caller)
    {
        Vector3[] points = null;
        if (value is Vector3[])
        {
            points = (Vector3[])((Vector3[])value).Clone();
        }
        else if (value is Transform[])
        {
            Transform[] transforms = (Transform[])value;
            points = new Vector3[transforms.Length];
            for (int i = 0; i < transforms.Length; ++i)
            {
                if (transforms[i] == null)
                {
                    Debug.LogError(caller + ": path point " + i + " is no live Transform");
                    return null;
                }
                points[i] = transforms[i].position;
            }
        }
        else
        {
            Debug.LogError(caller + ": a path must be an array of Vector3 or of Transform, not " +
                           (value == null ? "null" : value.GetType().Name));
            return null;
        }
        if (points.Length < 2)
        {
            Debug.LogError(caller + ": the path is too short: it has " + points.Length + " point(s), at least 2 are needed");
            return null;
        }
        return points;
    }

    static float ControlPathLength(Vector3[] cp, int pathPoints)
    {
        Vector3 previous = SamplePath(cp, 0f);
        int steps = pathPoints * kSamplesPerPoint;
        float length = 0f;
        for (int i = 1; i <= steps; ++i)
        {
            Vector3 p = SamplePath(cp, (float)i / steps);
            length += Vector3.Distance(previous, p);
            previous = p;
        }
        return length;
    }

    // 0 for a path too short to measure.
    public static float GetPathLength(Vector3[] path)
    {
        Vector3[] points = PathPoints(path, "Tween.GetPathLength");
        return points == null ? 0f : ControlPathLength(MakeControlPoints(points), points.Length);
    }

    public static float GetPathLength(Transform[] path)
    {
        Vector3[] points = PathPoints(path, "Tween.GetPathLength");
        return points == null ? 0f : ControlPathLength(MakeControlPoints(points), points.Length);
    }

    // The origin for a path too short to sample.
    public static Vector3 GetPointOnPath(Vector3[] path, float fraction)
    {
        Vector3[] points = PathPoints(path, "Tween.GetPointOnPath");
        return points == null ? Vector3.zero : SamplePath(MakeControlPoints(points), fraction);
    }

    public static Vector3 GetPointOnPath(Transform[] path, float fraction)
    {
        Vector3[] points = PathPoints(path, "Tween.GetPointOnPath");
        return points == null ? Vector3.zero : SamplePath(MakeControlPoints(points), fraction);
    }

    static void PlaceOnPoints(Transform target, object path, float fraction)
    {
        if (target == null)
        {
            Debug.LogError("Tween.PlaceOnPath: no target");
            return;
        }
        Vector3[] points = PathPoints(path, "Tween.PlaceOnPath");
        if (points != null)
            target.position = SamplePath(MakeControlPoints(points), fraction);
    }

    public static void PlaceOnPath(GameObject target, Vector3[] path, float fraction)
    {
        PlaceOnPoints(target == null ? null : target.transform, path, fraction);
    }

    public static void PlaceOnPath(GameObject target, Transform[] path, float fraction)
    {
        PlaceOnPoints(target == null ? null : target.transform, path, fraction);
    }

    public static void PlaceOnPath(Transform target, Vector3[] path, float fraction)
    {
        PlaceOnPoints(target, path, fraction);
    }

    public static void PlaceOnPath(Transform target, Transform[] path, float fraction)
    {
        PlaceOnPoints(target, path, fraction);
    }

    // The object joins the path from where it stands unless told not to.
    void BuildPathTargets()
    {
        Vector3[] points = PathPoints(args["waypoints"], "Tween on " + gameObject.name);
        if (points == null)
        {
            Dispose();
            return;
        }
        Vector3 here = cachedTransform.position;
        object join = args["jointopath"];
        Vector3[] path = points;
        if (here != points[0] && !(join is bool && !(bool)join))
        {
            path = new Vector3[points.Length + 1];
            path[0] = here;
            points.CopyTo(path, 1);
        }
        vectors3 = MakeControlPoints(path);
        spline = new PathSpline(vectors3);
        object face = args["facealongpath"];
        facesAlongPath = face is bool && (bool)face;
        if (args.Contains("rate"))
            ApplyRate(ControlPathLength(vectors3, path.Length));
    }

    void ApplyPath()
    {
        float t = curve(0f, 1f, progress);
        Position = spline.Interpolate(Mathf.Clamp01(t));
        if (facesAlongPath)
        {
            object ahead = args["faceahead"];
            float a = ahead is float ? (float)ahead : TweenDefaults.faceAhead;
            float t2 = curve(0f, 1f, Mathf.Min(1f, progress + a));
            args["lookat"] = spline.Interpolate(Mathf.Clamp01(t2));
        }
    }
}
