using System.Collections;
using System.Globalization;
using OrvexEngine;

namespace BehaviourTests
{
    // Receives a tween's callbacks and writes them to the trace.
    public class TweenReceiver : MonoBehaviour
    {
        void OnBegin()
        {
            Trace.Add("begin");
        }

        void OnStep(object value)
        {
            Trace.Add("step:" + KitProbe.Text(value));
        }

        void OnFinish()
        {
            Trace.Add("finish");
        }
    }

    public static class KitProbe
    {
        public static string Text(object value)
        {
            if (value is float)
                return ((float)value).ToString("0.###", CultureInfo.InvariantCulture);
            return value == null ? "null" : value.ToString();
        }

        public static float Ease(int kind, float start, float end, float t)
        {
            Tween.EaseCurve curve = Tween.CurveOf((Tween.EaseKind)kind);
            return curve == null ? float.NaN : curve(start, end, t);
        }

        public static float AngleLerp(float start, float end, float t)
        {
            return Tween.AngleLerp(start, end, t);
        }

        public static float Punch(float amplitude, float t)
        {
            return Tween.PunchCurve(amplitude, t);
        }

        // Launches as the entry points do: normalise, then kind and mode.
        public static void Launch(GameObject target, Hashtable table, string kind, string mode)
        {
            Hashtable args = Tween.NormalizeArgs(table);
            if (args == null)
                return;
            args["kind"] = kind;
            if (mode != null)
                args["mode"] = mode;
            Tween.Launch(target, args);
        }

        static GameObject Find(string name)
        {
            return GameObject.Find(name);
        }

        // A float value tween from 0 to 10 with the linear curve and every callback.
        public static void LaunchFloat(string name, float duration, float delay, string repeat)
        {
            Launch(Find(name), Tween.Hash("from", 0f, "to", 10f, "Duration", duration, "startdelay", delay,
                                          "easing", "linear", "repeat", repeat, "onbegin", "OnBegin",
                                          "onstep", "OnStep", "onfinish", "OnFinish"), "value", "float");
        }

        // The same on real time, with a start delay.
        public static void LaunchUnscaled(string name, float delay)
        {
            Launch(Find(name), Tween.Hash("from", 0f, "to", 10f, "duration", 1f, "startdelay", delay, "easing", "linear",
                                          "unscaledtime", true, "onstep", "OnStep"), "value", "float");
        }

        // A table whose duration is the integer 2 under a capitalised key; the
        // caller's table is left with the float.
        public static string LaunchWithIntegerDuration(string name)
        {
            Hashtable table = Tween.Hash("from", 0f, "to", 1f, "Duration", 2, "easing", Tween.EaseKind.Linear,
                                         "onfinish", "OnFinish");
            Launch(Find(name), table, "value", "float");
            return table["Duration"].GetType().Name + " " + Text(table["Duration"]);
        }

        public static void LaunchLook(string name, float x, float y, float z, float duration)
        {
            Launch(Find(name), Tween.Hash("lookat", new Vector3(x, y, z), "duration", duration, "easing", "Linear"),
                   "look", "to");
        }

        public static string EulerY(string name)
        {
            return Find(name).transform.eulerAngles.y.ToString("0.#", CultureInfo.InvariantCulture);
        }

        public static void SetEulerY(string name, float y)
        {
            Find(name).transform.eulerAngles = new Vector3(0f, y, 0f);
        }

        public static void Pause(string name)
        {
            Tween.Pause(Find(name));
        }

        public static void Resume(string name)
        {
            Tween.Resume(Find(name));
        }

        public static void Stop(string name)
        {
            Tween.Stop(Find(name));
        }

        // The registry's objects, newest table first.
        public static string RegistryOwners()
        {
            string names = "";
            foreach (Hashtable table in Tween.registry)
                names += (names.Length > 0 ? " " : "") + ((GameObject)table["gameobject"]).name;
            return names;
        }

        public static void StopAll()
        {
            Tween.Stop();
        }

        public static int Count()
        {
            return Tween.Count();
        }

        public static int CountType(string type)
        {
            return Tween.Count(type);
        }

        public static int CountOn(string name)
        {
            return Tween.Count(Find(name));
        }

        public static void ClearRegistry()
        {
            Tween.registry.Clear();
        }

        // Registry tables for the objects in order, with long-running value
        // tweens on each.
        public static void LaunchIdle(string name, string kind, string mode)
        {
            Launch(Find(name), Tween.Hash("from", 0f, "to", 1f, "duration", 100f), kind, mode);
        }

        public static void LaunchLookAt(string name, float z)
        {
            Launch(Find(name), Tween.Hash("lookat", new Vector3(0, 0, z), "duration", 10f), "look", "to");
        }

        // The first table's id, newest first.
        public static string NewestId()
        {
            return Tween.registry.Count == 0 ? "" : (string)Tween.registry[0]["tweenid"];
        }

        public static string RunningIds(string name)
        {
            string ids = "";
            foreach (Component component in Find(name).GetComponents(typeof(Tween)))
            {
                Tween tween = (Tween)component;
                if (tween.isRunning)
                    ids += (ids.Length > 0 ? " " : "") + tween.tweenId;
            }
            return ids;
        }

        // Each bad case on the named object: one logged line, nothing runs.
        public static void LaunchBad(string name, int which)
        {
            GameObject target = Find(name);
            switch (which)
            {
                case 0: // a null value
                    Launch(target, Tween.Hash("from", 0f, "to", null), "value", "float");
                    break;
                case 1: // odd item count
                    Launch(target, Tween.Hash("from", 0f, "to"), "value", "float");
                    break;
                case 2: // a key given twice once lower-cased
                    Launch(target, Tween.Hash("rate", 1f, "Rate", 2f, "from", 0f, "to", 1f), "value", "float");
                    break;
                case 3: // a kind no row knows
                    Launch(target, Tween.Hash("from", 0f, "to", 1f), "wobble", "float");
                    break;
                case 4: // a callback that is not a method name
                    Launch(target, Tween.Hash("from", 0f, "to", 1f, "onbegin", 5f), "value", "float");
                    break;
                case 5: // a mode no row knows
                    Launch(target, Tween.Hash("position", Vector3.one), "move", "sideways");
                    break;
                case 6: // from and to of different types
                    Launch(target, Tween.Hash("from", 0f, "to", Vector3.one), "value", "float");
                    break;
                case 7: // a look tween without a look target
                    Launch(target, Tween.Hash("duration", 1f), "look", "to");
                    break;
                case 8: // a key given twice in the pairs
                    Launch(target, Tween.Hash("from", 0f, "from", 1f), "value", "float");
                    break;
                case 9: // a repeat value outside the enumeration
                    Launch(target, Tween.Hash("from", 0f, "to", 1f, "duration", 0.1f, "repeat", (Tween.RepeatKind)7),
                           "value", "float");
                    break;
                case 10: // an easing value that selects no curve
                    Launch(target, Tween.Hash("from", 0f, "to", 1f, "easing", (Tween.EaseKind)40), "value", "float");
                    break;
            }
        }

        // Settings that fall back with a warning but still run.
        public static string LaunchFallbacks(string name)
        {
            Launch(Find(name), Tween.Hash("from", 0f, "to", 1f, "duration", "long", "easing", 3f, "rate", -1f),
                   "value", "float");
            Tween tween = (Tween)Find(name).GetComponent(typeof(Tween));
            return Text(tween.duration) + " " + tween.easing;
        }

        public static void LaunchWithRate(string name, float rate)
        {
            Launch(Find(name), Tween.Hash("from", 2f, "to", 10f, "rate", rate, "duration", 7f), "value", "float");
        }

        public static string DurationOf(string name)
        {
            Tween tween = (Tween)Find(name).GetComponent(typeof(Tween));
            return tween == null ? "none" : Text(tween.duration);
        }
    }
}
