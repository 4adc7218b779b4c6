using System.Collections;
using System.Globalization;
using OrvexEngine;

namespace BehaviourTests
{
    // Moves its object one unit along world z every frame.
    public class SideMover : MonoBehaviour
    {
        void Update()
        {
            transform.position = transform.position + new Vector3(0f, 0f, 1f);
        }
    }

    // The entry points of the transform kinds, paths and follow steps.
    public static class KindProbe
    {
        static string Text(float value)
        {
            return value.ToString("0.###", CultureInfo.InvariantCulture);
        }

        public static string Text(Vector3 v)
        {
            // -0 reads as 0.
            return Text(v.x + 0f) + " " + Text(v.y + 0f) + " " + Text(v.z + 0f);
        }

        static GameObject Find(string name)
        {
            return GameObject.Find(name);
        }

        static Vector3[] Points(params float[] xyz)
        {
            Vector3[] points = new Vector3[xyz.Length / 3];
            for (int i = 0; i < points.Length; ++i)
                points[i] = new Vector3(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]);
            return points;
        }

        // "p", "r" or "s": the world position, world euler angles or local scale.
        public static string Pose(string name, string what)
        {
            Transform t = Find(name).transform;
            return Text(what == "p" ? t.position : what == "r" ? t.eulerAngles : t.localScale);
        }

        // A move-to tween from (2, 2, 2) to (12, 12, 12) under the easing,
        // started and stepped once at the progress: the x it wrote, or NaN
        // when the three components differ.
        public static float EasedMove(int easing, float progress)
        {
            GameObject target = new GameObject("Eased");
            target.transform.position = new Vector3(2f, 2f, 2f);
            Tween.MoveTo(target, Tween.Hash("position", new Vector3(12f, 12f, 12f), "duration", 1f, "easing",
                                            (Tween.EaseKind)easing));
            Tween tween = (Tween)target.GetComponent(typeof(Tween));
            tween.StartRun();
            tween.progress = progress;
            tween.UpdateRun();
            Vector3 p = target.transform.position;
            Object.DestroyImmediate(target);
            return p.x == p.y && p.y == p.z ? p.x : float.NaN;
        }

        public static string DurationOf(string name)
        {
            Tween tween = (Tween)Find(name).GetComponent(typeof(Tween));
            return tween == null ? "none" : Text(tween.duration);
        }

        // Sets the object up and calls one entry point; returns what the call
        // changed at once, where that is the point of the case.
        public static string Entry(string name, string which)
        {
            GameObject target = Find(name);
            Transform t = target.transform;
            switch (which)
            {
                case "moveto-transform":
                {
                    GameObject goal = new GameObject("Goal");
                    goal.transform.position = new Vector3(3f, 0f, 0f);
                    Tween.MoveTo(target, Tween.Hash("position", goal.transform, "duration", 1f, "easing", "linear"));
                    goal.transform.position = new Vector3(100f, 0f, 0f);
                    return "";
                }
                case "movefrom-waypoints":
                {
                    t.position = new Vector3(0f, 0f, 5f);
                    Tween.MoveFrom(target, Tween.Hash("waypoints", Points(1, 0, 0, 2, 0, 0, 0, 0, 5), "duration", 1f,
                                                      "easing", "linear"));
                    return Text(t.position) + " | " + ((Vector3[])Tween.registry[0]["waypoints"]).Length;
                }
                case "rotateto-350":
                    t.eulerAngles = new Vector3(0f, 10f, 0f);
                    Tween.RotateTo(target, Tween.Hash("y", 350f, "duration", 1f, "easing", "linear"));
                    return "";
                case "rotateto-rate":
                    Tween.RotateTo(target, Tween.Hash("rotation", new Vector3(0f, 90f, 0f), "rate", 45f));
                    return "";
                case "rotateby":
                    Tween.RotateBy(target, Tween.Hash("amount", new Vector3(0f, 0.25f, 0f), "duration", 1f, "easing", "linear"));
                    return "";
                case "scaleby":
                    t.localScale = new Vector3(1f, 3f, 1f);
                    Tween.ScaleBy(target, Tween.Hash("amount", new Vector3(2f, 2f, 2f), "duration", 1f, "easing", "linear"));
                    return "";
                case "scaleadd":
                    t.localScale = new Vector3(1f, 3f, 1f);
                    Tween.ScaleAdd(target, Tween.Hash("amount", new Vector3(2f, 2f, 2f), "duration", 1f, "easing", "linear"));
                    return "";
                case "scalefrom":
                    Tween.ScaleFrom(target, new Vector3(4f, 4f, 4f), 1f);
                    return Text(t.localScale);
                case "punchscale":
                    t.localScale = new Vector3(1f, 1f, 2f);
                    Tween.PunchScale(target, Tween.Hash("amount", new Vector3(0.5f, 0.5f, 0f), "duration", 1f, "easing", "linear"));
                    return "";
                case "punchposition":
                    Tween.PunchPosition(target, new Vector3(-2f, 0f, 0f), 1f);
                    return "";
                case "shakeposition":
                    Tween.ShakePosition(target, new Vector3(1f, 0f, 0f), 1f);
                    return "";
                case "lookto-onlyaxis":
                    Tween.LookTo(target, Tween.Hash("lookat", new Vector3(10f, 10f, 10f), "onlyaxis", "y", "duration", 1f,
                                                    "easing", "linear"));
                    return "";
                case "lookfrom-onlyaxis":
                    Tween.LookFrom(target, Tween.Hash("lookat", new Vector3(10f, 10f, 10f), "onlyaxis", "y", "duration", 1f,
                                                      "easing", "linear"));
                    return Text(t.eulerAngles);
                case "moveby-self-sideways":
                    t.eulerAngles = new Vector3(0f, 90f, 0f);
                    Tween.MoveBy(target, Tween.Hash("amount", new Vector3(0f, 0f, 10f), "duration", 1f, "easing", "linear"));
                    return "";
                case "path-rate":
                    Tween.MoveTo(target, Tween.Hash("waypoints", Points(0, 0, 0, 10, 0, 0), "rate", 2f, "easing", "linear"));
                    return "";
                case "path-nojoin":
                    t.position = new Vector3(0f, 5f, 0f);
                    Tween.MoveTo(target, Tween.Hash("waypoints", Points(0, 0, 0, 10, 0, 0), "jointopath", false,
                                                    "duration", 1f, "easing", "linear"));
                    return "";
                case "path-join":
                    t.position = new Vector3(0f, 5f, 0f);
                    Tween.MoveTo(target, Tween.Hash("waypoints", Points(0, 0, 0, 10, 0, 0), "duration", 1f, "easing", "linear"));
                    return "";
                case "prepare":
                    Tween.Prepare(target);
                    return "";
            }
            return "unknown case " + which;
        }

        public static string PathFacts()
        {
            Vector3[] line = Points(0, 0, 0, 10, 0, 0);
            string text = "";
            foreach (Vector3 v in Tween.MakeControlPoints(line))
                text += Text(v.x) + " ";
            text += "| " + Text(Tween.GetPathLength(line));
            text += " | " + Text(Tween.GetPointOnPath(line, 0.5f));
            text += " | " + Text(Tween.GetPointOnPath(line, -0.5f));
            text += " | " + Text(Tween.GetPointOnPath(line, 1.5f));
            Vector3[] loop = Tween.MakeControlPoints(Points(0, 0, 0, 10, 0, 0, 10, 0, 10, 0, 0, 0));
            text += " | " + Text(loop[0]) + " / " + Text(loop[loop.Length - 1]);
            return text;
        }

        // The follow step against one damped step from rest, in the same frame.
        public static string StepMoveAgainstSmoothDamp(string name)
        {
            GameObject target = Find(name);
            target.transform.position = Vector3.zero;
            Tween.StepMove(target, new Vector3(10f, 0f, 0f), 2f);
            float velocity = 0f;
            float expected = Mathf.SmoothDamp(0f, 10f, ref velocity, 0.1f);
            return Text(target.transform.position.x) + " " + Text(expected);
        }

        public static float StepFloat(float current, float target, float speed)
        {
            return Tween.StepFloat(current, target, speed);
        }

        public static void Draw(int which)
        {
            Vector3[] line = Points(0, 0, 0, 10, 0, 0);
            switch (which)
            {
                case 0: Tween.DrawCurvedPath(line); break;
                case 1: Tween.DrawSegmentsAsGizmos(Points(0, 0, 0, 1, 0, 0, 2, 0, 0), Color.red); break;
                case 2: Tween.DrawSegmentsAsHandles(Points(0, 0, 0, 1, 0, 0, 2, 0, 0)); break;
                case 3: Tween.DrawCurvedPathAsHandles(line, Color.red); break;
                case 4: Tween.DrawSegments(Points(1, 2, 3)); break;
                case 5: Tween.DrawCurvedPath(new Transform[0]); break;
            }
        }

        // Each bad call: one logged error, nothing launched, the object unchanged.
        public static void Bad(string name, int which)
        {
            GameObject target = Find(name);
            switch (which)
            {
                case 0: Tween.MoveTo(target, null); break;
                case 1: Tween.MoveTo(null, Tween.Hash("position", Vector3.one)); break;
                case 2: Tween.MoveFrom(target, Tween.Hash("waypoints", Points(1, 2, 3))); break;
                case 3: Tween.MoveFrom(target, Tween.Hash("waypoints", new Vector3[0])); break;
                case 4: Tween.MoveTo(target, Tween.Hash("waypoints", Points(1, 2, 3))); break;
                case 5: Tween.MoveTo(target, Tween.Hash("waypoints", new Vector3[0])); break;
                case 6: Tween.MoveFrom(target, Tween.Hash("waypoints", "there")); break;
                case 7: Tween.ValueTo(target, Tween.Hash("from", 0f, "to", 1f)); break;
                case 8: Tween.ValueTo(target, Tween.Hash("from", new Vector4(1f, 1f, 1f, 1f), "to", new Vector4(0f, 0f, 0f, 0f), "onstep", "OnStep")); break;
                case 9: Tween.MoveBy(target, new Vector3(float.NaN, 0f, 0f), 1f); break;
                case 10: Tween.ScaleTo(target, new Vector3(1f, float.PositiveInfinity, 1f), 1f); break;
                case 11: Tween.RotateAdd(target, Tween.Hash("amount", "far")); break;
                case 12: Tween.LookFrom(target, Tween.Hash("duration", 1f)); break;
                case 13: Tween.GetPathLength(Points(1, 2, 3)); break;
                case 14: Tween.PlaceOnPath(target, new Vector3[0], 0.5f); break;
                case 15: Tween.MoveTo(target, Tween.Hash("waypoints", new Transform[] { target.transform, null })); break;
            }
        }
    }
}
