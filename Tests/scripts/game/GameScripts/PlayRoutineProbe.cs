using System;
using System.Collections;
using System.Globalization;
using System.Reflection;
using OrvexEngine;

namespace BehaviourTests
{
    // A behaviour that starts play-scene steps on itself; each step writes
    // "name@game time" to the trace when it acts.
    public class RoutineHost : MonoBehaviour
    {
        public bool holds = true;

        // The trace gets the game seconds the step waited.
        public void StartStep(string name, float realSeconds)
        {
            float started = Time.time;
            StartCoroutine(PlayRoutine.After(RealTime.WaitSeconds(realSeconds), () => holds,
                                             () => Trace.Add(name + "@" + PlayRoutineProbe.F(Time.time - started))));
        }

        public void StartFailingStep(float gameSeconds)
        {
            StartCoroutine(PlayRoutine.After(gameSeconds, () => { throw new InvalidOperationException("step"); }));
        }
    }

    public static class PlayRoutineProbe
    {
        public static string F(float v) { return v.ToString("0.###", CultureInfo.InvariantCulture); }

        static float Seconds(object wait)
        {
            FieldInfo field = typeof(WaitForSeconds).GetField("seconds", BindingFlags.Instance | BindingFlags.NonPublic);
            return (float)field.GetValue(wait);
        }

        static string Current(PlayRoutine step)
        {
            object current = step.Current;
            return current == null ? "null" : current is WaitForSeconds ? "wait " + F(Seconds(current)) : "?";
        }

        // One step walked by hand: each call's answer, the state after it,
        // what it yields and how often its halves ran.
        public static string Walk(bool guardHolds)
        {
            int before = 0, after = 0;
            bool holds = true;
            PlayRoutine step = PlayRoutine.GuardedFirst(() => holds, () => ++before, 0.75f, () => ++after);
            string text = step.State + " " + step.MoveNext() + " " + step.State + " " + Current(step);
            holds = guardHolds;
            text += " | " + step.MoveNext() + " " + step.State + " " + Current(step);
            text += " | " + step.MoveNext() + " " + step.State + " " + Current(step);
            return text + " | ran " + before + "/" + after;
        }

        // Disposed before it ran: no half runs.
        public static string DisposeFirst()
        {
            int ran = 0;
            PlayRoutine step = PlayRoutine.AfterFirst(() => ++ran, 1f, () => ++ran);
            step.Dispose();
            return step.MoveNext() + " " + step.State + " " + Current(step) + " ran " + ran;
        }

        // Reset refuses and changes nothing.
        public static string ResetRefused()
        {
            PlayRoutine step = PlayRoutine.After(0.5f, () => { });
            step.MoveNext();
            string refused = "no";
            try
            {
                ((IEnumerator)step).Reset();
            }
            catch (NotSupportedException)
            {
                refused = "refused";
            }
            return refused + " " + step.State + " " + Current(step);
        }

        // A guard that fails before the wait: the step does not even wait.
        public static string GuardedBeforeTheWait()
        {
            int ran = 0;
            PlayRoutine step = PlayRoutine.Guarded(1f, () => false, () => ++ran);
            return step.MoveNext() + " " + step.State + " " + Current(step) + " ran " + ran;
        }

        public static string NextFrame()
        {
            PlayRoutine step = PlayRoutine.NextFrame(null, () => { });
            return step.MoveNext() + " " + Current(step);
        }

        // Game seconds of a real-time wait at a time scale.
        public static float WaitAt(float scale, float realSeconds)
        {
            float saved = Time.timeScale;
            Time.timeScale = scale;
            float seconds = RealTime.WaitSeconds(realSeconds);
            Time.timeScale = saved;
            return seconds;
        }
    }
}
