using System.Globalization;
using OrvexEngine;

namespace BehaviourTests
{
    // Transitions over bare test sprites and plain objects; the one under
    // test stays here between frames, its listeners tracing "started" and
    // "completed".
    public static class TransitionProbe
    {
        static string F(float v) { return v.ToString("0.###", CultureInfo.InvariantCulture); }
        static string C(Color c) { return F(c.r) + "," + F(c.g) + "," + F(c.b) + "," + F(c.a); }
        static string V(Vector3 v) { return F(v.x) + "," + F(v.y) + "," + F(v.z); }

        static LumoTransition current;

        static LumoTransition New(string name)
        {
            current = new LumoTransition(name);
            current.Started += t => Trace.Add("started");
            current.Completed += t => Trace.Add("completed");
            return current;
        }

        static ProbeSprite Sprite(string name)
        {
            return (ProbeSprite)new GameObject(name).AddComponent(typeof(ProbeSprite));
        }

        static string Colour(string name)
        {
            return C(((SpriteRoot)GameObject.Find(name).GetComponent(typeof(SpriteRoot))).color);
        }

        // A 0.5 s fade to red on a main sprite and two extra ones.
        public static int StartFade()
        {
            LumoTransition t = New("Fade");
            AnimSettings s = t.AddElement(LumoAnimation.ANIM_TYPE.SpriteColor);
            s.duration = 0.5f;
            s.color1 = new Color(1f, 0f, 0f, 1f);
            t.MainSubject = Sprite("Main").gameObject;
            t.AddSubject(Sprite("Extra 1").gameObject);
            t.AddSubject(Sprite("Extra 2").gameObject);
            t.Start();
            return LumoAnimationManager.RunningCount;
        }

        public static string Fade()
        {
            return Colour("Main") + " " + Colour("Extra 1") + " " + Colour("Extra 2") + " running " + current.IsRunning();
        }

        // A 1 s move beside an endless turn.
        public static void StartMoveAndTurn()
        {
            LumoTransition t = New("Move");
            AnimSettings move = t.AddElement(LumoAnimation.ANIM_TYPE.LocalPosition);
            move.duration = 1f;
            move.vector1 = new Vector3(4f, 0f, 0f);
            AnimSettings turn = t.AddElement(LumoAnimation.ANIM_TYPE.LocalEulerAngles);
            turn.duration = -1f;
            turn.vector1 = new Vector3(0f, 0f, 90f);
            t.MainSubject = new GameObject("Mover");
            t.Start();
        }

        public static string Running()
        {
            return current.IsRunning() + " " + current.HasRunningAnimations() + " " + LumoAnimationManager.RunningCount;
        }

        // Half-way through a By move and a To move, the transition is stopped
        // or ended; then where both objects are.
        public static void StartHalt()
        {
            LumoTransition t = New("Halt");
            AnimSettings by = t.AddElement(LumoAnimation.ANIM_TYPE.LocalPosition);
            by.mode = LumoAnimation.ANIM_MODE.By;
            by.duration = 1f;
            by.vector1 = new Vector3(2f, 0f, 0f);
            AnimSettings to = t.AddElement(LumoAnimation.ANIM_TYPE.LocalScale);
            to.duration = 1f;
            to.vector1 = new Vector3(3f, 3f, 3f);
            GameObject old = GameObject.Find("Halted");
            if (old != null)
                Object.DestroyImmediate(old);
            GameObject go = new GameObject("Halted");
            t.MainSubject = go;
            t.Start();
        }

        public static string Halted(bool end)
        {
            if (end)
                current.End();
            else
                current.Stop();
            Transform t = GameObject.Find("Halted").transform;
            return V(t.localPosition) + " " + V(t.localScale) + " " + current.HasRunningAnimations() + " " +
                   LumoAnimationManager.RunningCount;
        }

        // Start on a running transition, on an empty one, and End or Stop on an idle one.
        public static string Restarts()
        {
            Trace.Drain();
            LumoTransition t = New("Restart");
            t.AddElement(LumoAnimation.ANIM_TYPE.LocalPosition).duration = 1f;
            t.MainSubject = new GameObject("Restarted");
            t.Start();
            string text = "first [" + Trace.Drain() + "]";
            t.Start();
            text += " again [" + Trace.Drain() + "] " + LumoAnimationManager.RunningCount;
            t.End();
            text += " ended [" + Trace.Drain() + "]";
            t.End();
            t.Stop();
            text += " idle [" + Trace.Drain() + "]";
            LumoTransition empty = New("Empty");
            empty.MainSubject = new GameObject("Empty");
            empty.Start();
            text += " empty [" + Trace.Drain() + "]";
            // Nothing to animate: no callbacks at all.
            New("Nothing").Start();
            return text + " nothing [" + Trace.Drain() + "]";
        }

        // Kinds outside the table and records missing from the array.
        public static string BadElements()
        {
            LumoTransition t = New("Bad");
            t.animationTypes = new LumoAnimation.ANIM_TYPE[] {
                (LumoAnimation.ANIM_TYPE)21, LumoAnimation.ANIM_TYPE.LocalPosition, (LumoAnimation.ANIM_TYPE)(-1),
                LumoAnimation.ANIM_TYPE.LocalScale
            };
            AnimSettings good = new AnimSettings(t);
            good.duration = 0.25f;
            t.animParams = new AnimSettings[] { new AnimSettings(t), good, new AnimSettings(t) };
            t.MainSubject = new GameObject("Bad");
            t.Start();
            return LumoAnimationManager.RunningCount + " " + string.Join(",", t.GetElementNames());
        }

        // The transition's first element cancelled on its own; then the
        // transition starts again on the same pooled instance.
        public static string CancelOne()
        {
            LumoTransition t = New("Cancel");
            t.AddElement(LumoAnimation.ANIM_TYPE.LocalPosition).duration = 1f;
            GameObject go = new GameObject("Cancelled");
            t.MainSubject = go;
            t.Start();
            Trace.Drain();
            LumoAnimationManager.Instance.Cancel(go);
            string text = t.HasRunningAnimations() + " [" + Trace.Drain() + "]";
            // The next move gets the cancelled instance; stopping the
            // transition must leave it alone.
            LocalPositionAnimation other =
                LocalPositionAnimation.Do(go, LumoAnimation.ANIM_MODE.To, Vector3.one, null, 1f, 0f, null, null);
            t.Stop();
            return text + " " + t.HasRunningAnimations() + " other " + other.Running + " [" + Trace.Drain() + "]";
        }

        // Copies between the transitions of one owner: the first has a move,
        // the second is edited by hand, the third plain.
        public static string Copies()
        {
            LumoTransition a = new LumoTransition("A"), b = new LumoTransition("B"), c = new LumoTransition("C");
            a.AddElement(LumoAnimation.ANIM_TYPE.PunchScale).vector1 = new Vector3(1f, 2f, 3f);
            b.AddElement(LumoAnimation.ANIM_TYPE.TextColor);
            LumoTransitionList list = new LumoTransitionList(new LumoTransition[] { a, b, c });
            list.CopyToOthers(0);
            string text = Elements(list);
            list.ForceCopyToOthers(0);
            text += " forced " + Elements(list) + " owner " + ReferenceEquals(c.animParams[0].Owner, c) + " " +
                    V(c.animParams[0].vector1);
            // A new element is a local move, and marks its transition edited.
            LumoTransition d = new LumoTransition("D");
            text += " added " + d.AddElement() + " " + d.animationTypes[0] + " " + d.edited;
            LumoTransitionList clone = new LumoTransitionList();
            list.CloneTo(clone);
            return text + " clone " + string.Join(",", clone.GetNames()) + " " + Elements(clone);
        }

        static string Elements(LumoTransitionList list)
        {
            string text = "";
            foreach (LumoTransition t in list.list)
                text += t.name + (t.edited ? "*" : "") + "=" + string.Join("+", t.GetElementNames()) + ";";
            return text;
        }
    }
}
