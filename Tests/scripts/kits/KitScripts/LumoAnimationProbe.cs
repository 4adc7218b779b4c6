using System.Globalization;
using OrvexEngine;

namespace BehaviourTests
{
    // A kind with no subject that traces what the base class asks of it:
    // "name:apply@elapsed", ":delay", ":loop", ":end" and, from its callbacks,
    // ":started" and ":completed". Its kind is none of the kit's, so the
    // manager never pools it for a real kind.
    public class StepProbe : LumoAnimation
    {
        public string name;

        public StepProbe(string name)
        {
            this.name = name;
            type = (ANIM_TYPE)100;
        }

        static string F(float v) { return v.ToString("0.###", CultureInfo.InvariantCulture); }

        public string Timing { get { return "e" + F(elapsed) + " d" + F(direction) + " w" + F(wait); } }

        // Starts a run on the manager's list, as a kind's set-up does.
        public StepProbe Run(float duration, float delay, bool pingPong, bool repeatDelay)
        {
            this.pingPong = pingPong;
            this.repeatDelay = repeatDelay;
            StoreTiming(duration, delay, a => Trace.Add(name + ":started"), a => Trace.Add(name + ":completed"));
            Begin();
            LumoAnimationManager.Instance.AddRunning(this);
            return this;
        }

        public override object GetSubject() { return null; }
        public override bool Start(GameObject subject, AnimSettings settings) { return false; }
        public override void OnDelayElapsed() { Trace.Add(name + ":delay"); }
        public override void OnLoopRestart() { Trace.Add(name + ":loop"); }
        public override void Apply() { Trace.Add(name + ":apply@" + F(elapsed)); }

        public override void End()
        {
            Trace.Add(name + ":end");
            base.End();
        }
    }

    public static class LumoAnimationProbe
    {
        static string F(float v) { return v.ToString("0.####", CultureInfo.InvariantCulture); }
        static string V(Vector3 v) { return F(v.x) + "," + F(v.y) + "," + F(v.z); }

        // Steps a new run by each of the space-separated times; after each
        // step the trace gets "=" and what Step returned, then the timing.
        public static string Steps(float duration, float delay, bool pingPong, bool repeatDelay, string steps)
        {
            Trace.Drain();
            StepProbe a = new StepProbe("a").Run(duration, delay, pingPong, repeatDelay);
            foreach (string dt in steps.Split(' '))
            {
                bool more = a.Step(float.Parse(dt, CultureInfo.InvariantCulture));
                Trace.Add("=" + more + " " + a.Timing);
            }
            LumoAnimationManager.Instance.CancelAll();
            return Trace.Drain();
        }

        // Only a running animation can be paused; a paused one keeps its time.
        public static string Pausing()
        {
            StepProbe a = new StepProbe("a");
            a.Paused = true;
            string text = "idle " + a.Paused;
            a.Run(1f, 0.5f, true, false);
            a.Paused = true;
            a.Step(0.3f);
            a.Step(0.3f);
            text += " paused " + a.Paused + " " + a.Timing;
            LumoAnimationManager.Instance.UnpauseAll();
            a.Step(0.3f);
            text += " unpaused " + a.Timing;
            LumoAnimationManager.Instance.CancelAll();
            return text;
        }

        public static float Curve(int easing, float t, float b, float c, float d)
        {
            return LumoAnimation.GetInterpolator((LumoAnimation.EASING_TYPE)easing)(t, b, c, d);
        }

        // A move and a growth eased by the curve (or by a script's own curve
        // calling it) over an endless 2 s pass, stepped by 0.3 s and 0.6 s:
        // empty when every component written is the curve's value to the
        // bit, else each one that is not.
        public static string OffTheCurve(int easing, bool own)
        {
            LumoAnimation.Interpolator curve = LumoAnimation.GetInterpolator((LumoAnimation.EASING_TYPE)easing);
            LumoAnimation.Interpolator given = own ? (t, b, c, d) => curve(t, b, c, d) : curve;
            Vector3 from = new Vector3(1f, -2f, 0.5f), to = new Vector3(4f, 3f, -1.5f), by = to - from;
            GameObject go = new GameObject("Curved");
            LocalPositionAnimation move = LocalPositionAnimation.Do(go, LumoAnimation.ANIM_MODE.FromTo, from, to,
                                                                    given, -2f, 0f, null, null);
            LocalScaleAnimation grow = LocalScaleAnimation.Do(go, LumoAnimation.ANIM_MODE.FromTo, from, to, given,
                                                              -2f, 0f, null, null);
            string off = "";
            float elapsed = 0f;
            foreach (float dt in new[] {0.3f, 0.6f})
            {
                elapsed += dt * 1f;
                move.Step(dt);
                grow.Step(dt);
                Vector3 want = new Vector3(curve(elapsed, from.x, by.x, 2f), curve(elapsed, from.y, by.y, 2f),
                                           curve(elapsed, from.z, by.z, 2f));
                Vector3 moved = go.transform.localPosition, grown = go.transform.localScale;
                for (int i = 0; i < 3; ++i)
                {
                    if (moved[i] != want[i])
                        off += " move" + i + "@" + F(elapsed) + "=" + moved[i].ToString("R") + "/" + want[i].ToString("R");
                    if (grown[i] != want[i])
                        off += " growth" + i + "@" + F(elapsed) + "=" + grown[i].ToString("R") + "/" + want[i].ToString("R");
                }
            }
            LumoAnimationManager.Instance.CancelAll();
            Object.DestroyImmediate(go);
            return off.Trim();
        }

        public static float Punch(float amplitude, float t)
        {
            return LumoAnimation.Punch(amplitude, t);
        }

        // ---- the manager, frame by frame ----

        static StepProbe[] probes;

        // Probes started in the order of the names, each with its duration.
        public static void StartProbes(string names, string durations)
        {
            string[] n = names.Split(' ');
            string[] d = durations.Split(' ');
            probes = new StepProbe[n.Length];
            for (int i = 0; i < n.Length; ++i)
                probes[i] = new StepProbe(n[i]).Run(float.Parse(d[i], CultureInfo.InvariantCulture), 0f, true, false);
            Trace.Drain();
        }

        // The completed callback of the probe at finisher (in the order of
        // StartProbes) also stops the one at other.
        public static void StopOnFinish(int finisher, int other)
        {
            StepProbe f = probes[finisher], o = probes[other];
            f.Completed = a => {
                Trace.Add(f.name + ":completed");
                LumoAnimationManager.Instance.Stop(o);
            };
        }

        public static int RunningCount() { return LumoAnimationManager.RunningCount; }

        public static void CancelAll() { LumoAnimationManager.Instance.CancelAll(); }

        public static void SetTimeScale(float scale) { LumoAnimationManager.TimeScale = scale; }

        static LocalPositionAnimation first;
        static LocalPositionAnimation second;

        // A move whose completed callback starts another move of the same object.
        public static void StartChained()
        {
            GameObject go = new GameObject("Chained");
            second = null;
            first = LocalPositionAnimation.Do(go, LumoAnimation.ANIM_MODE.To, new Vector3(1f, 0f, 0f),
                                              LumoAnimation.GetInterpolator(LumoAnimation.EASING_TYPE.Linear), 0.1f,
                                              0f, null, a => {
                                                  second = LocalPositionAnimation.Do(
                                                      go, LumoAnimation.ANIM_MODE.To, new Vector3(2f, 0f, 0f),
                                                      LumoAnimation.GetInterpolator(LumoAnimation.EASING_TYPE.Linear),
                                                      1f, 0f, null, null);
                                                  Trace.Add("chained");
                                              });
        }

        // Whether the second move is a fresh instance, running, and where the object is.
        public static string Chained()
        {
            if (second == null)
                return "no second";
            return "other " + !ReferenceEquals(first, second) + " running " + second.Running + " at " +
                   V(second.subject.transform.localPosition);
        }

        // Three moves with completed callbacks, then every animation cancelled.
        public static string CancelEverything()
        {
            Trace.Drain();
            LumoTransition t = new LumoTransition("Cancelled");
            t.AddElement(LumoAnimation.ANIM_TYPE.LocalPosition).duration = 1f;
            t.MainSubject = new GameObject("Cancelled");
            t.Completed += x => Trace.Add("transition completed");
            t.Start();
            for (int i = 0; i < 2; ++i)
                LocalPositionAnimation.Do(new GameObject("Cancelled " + i), LumoAnimation.ANIM_MODE.To, Vector3.one,
                                          null, 1f, 0f, null, a => Trace.Add("completed"));
            int before = LumoAnimationManager.RunningCount;
            LumoAnimationManager.Instance.CancelAll();
            // The three come back from the pool, the transition's entry among them free.
            LumoAnimation pooled = LumoAnimationManager.Instance.GetAnimation(LumoAnimation.ANIM_TYPE.LocalPosition);
            return before + " -> " + LumoAnimationManager.RunningCount + " [" + Trace.Drain() + "] pooled " +
                   (pooled.Running == false && pooled.Completed == null) + " entries " + t.HasRunningAnimations();
        }

        static LocalPositionAnimation waiting;

        public static void StartWaiting()
        {
            waiting = LocalPositionAnimation.Do(new GameObject("Waiting"), LumoAnimation.ANIM_MODE.By, Vector3.one,
                                                null, 1f, 0.1f, a => Trace.Add("started"), null);
        }

        public static string Waiting()
        {
            return F(waiting.RemainingDelay) + " " + V(waiting.subject.transform.localPosition);
        }

        // Managed bytes per start and finish of a move once the pool is warm,
        // and per manager update with a hundred moves running.
        public static string Garbage()
        {
            GameObject go = new GameObject("Garbage");
            LumoAnimation.Interpolator curve = LumoAnimation.GetInterpolator(LumoAnimation.EASING_TYPE.QuadraticIn);
            LumoAnimation.CompletionDelegate done = a => { };
            LumoAnimationManager manager = LumoAnimationManager.Instance;
            for (int i = 0; i < 200; ++i)
                LocalPositionAnimation.Do(go, LumoAnimation.ANIM_MODE.To, Vector3.one, curve, 1f, 0f, null, done).EndNow();
            const int cycles = 5000;
            long before = System.GC.GetTotalMemory(false);
            for (int i = 0; i < cycles; ++i)
                LocalPositionAnimation.Do(go, LumoAnimation.ANIM_MODE.To, Vector3.one, curve, 1f, 0f, null, done).EndNow();
            long perStart = (System.GC.GetTotalMemory(false) - before) / cycles;
            for (int i = 0; i < 100; ++i)
                LocalPositionAnimation.Do(new GameObject("Garbage " + i), LumoAnimation.ANIM_MODE.To, Vector3.one, curve,
                                          1000f, 0f, null, done);
            manager.Update();
            before = System.GC.GetTotalMemory(false);
            for (int i = 0; i < 200; ++i)
                manager.Update();
            long perUpdate = (System.GC.GetTotalMemory(false) - before) / 200;
            manager.CancelAll();
            return perStart + " " + perUpdate;
        }

        // Destroying the manager completes what runs, once.
        public static void DestroyManager()
        {
            Object.DestroyImmediate(LumoAnimationManager.Instance.gameObject);
        }

        public static bool ManagerExists() { return LumoAnimationManager.Exists; }
    }
}
