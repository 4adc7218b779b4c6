using System.Globalization;
using OrvexEngine;

namespace BehaviourTests
{
    // Counts the change messages the transform kinds send, on whichever
    // object below the subject it sits.
    public class ChangeCounter : MonoBehaviour
    {
        public static int positions, rotations, scales;
        public void OnKitPositionChanged() { ++positions; }
        public void OnKitRotationChanged() { ++rotations; }
        public void OnKitScaleChanged() { ++scales; }
    }

    // The kinds on objects the probes make and find again by name; each
    // started animation is kept here for the reports.
    public static class AnimationKindProbe
    {
        static string F(float v) { return v.ToString("0.###", CultureInfo.InvariantCulture); }
        static string V(Vector3 v) { return F(v.x) + "," + F(v.y) + "," + F(v.z); }
        static string C(Color c) { return F(c.r) + "," + F(c.g) + "," + F(c.b) + "," + F(c.a); }

        static readonly LumoAnimation.Interpolator Linear =
            LumoAnimation.GetInterpolator(LumoAnimation.EASING_TYPE.Linear);
        static readonly LumoAnimation.CompletionDelegate Done = a => Trace.Add(a.Type + " completed");

        static LumoAnimation last;

        static Transform Find(string name) { return GameObject.Find(name).transform; }

        // A By move after a delay, and one that loops, with and without restarting its passes.
        public static void StartMoves()
        {
            last = LocalPositionAnimation.Do(new GameObject("Delayed"), LumoAnimation.ANIM_MODE.By,
                                             new Vector3(1f, 0f, 0f), Linear, 0.5f, 0.25f, null, Done);
            for (int restart = 0; restart < 2; ++restart)
            {
                LumoAnimation loop = LocalPositionAnimation.Do(new GameObject(restart == 1 ? "Restarting" : "Drifting"),
                                                               LumoAnimation.ANIM_MODE.By, new Vector3(10f, 0f, 0f),
                                                               Linear, -0.5f, 0f, null, Done);
                loop.pingPong = false;
                loop.restartOnLoop = restart == 1;
            }
        }

        public static string Positions(string names)
        {
            string text = "";
            foreach (string name in names.Split(' '))
                text += (text.Length > 0 ? " " : "") + V(Find(name).localPosition);
            return text;
        }

        public static void Place(string name, float x, float y, float z)
        {
            Find(name).localPosition = new Vector3(x, y, z);
        }

        // A scale By (2, 2, 2) after a delay.
        public static void StartGrowth()
        {
            GameObject go = GameObject.Find("Growing");
            if (go == null)
                go = new GameObject("Growing");
            go.transform.localScale = Vector3.one;
            last = LocalScaleAnimation.Do(go, LumoAnimation.ANIM_MODE.By, new Vector3(2f, 2f, 2f), Linear, 0.5f, 0.25f,
                                          null, Done);
        }

        public static void SetScale(string name, float s)
        {
            Find(name).localScale = new Vector3(s, s, s);
        }

        public static string Scale(string name) { return V(Find(name).localScale); }

        public static void RestartLast() { ((LocalScaleAnimation)last).Restart(); }

        // A By quarter turn about z after a delay, during which the object is
        // turned a quarter about x: it ends turned by both, a unit rotation.
        public static string TurnAfterDelay()
        {
            GameObject go = new GameObject("Turning");
            RotationAnimation turn = RotationAnimation.Do(go, LumoAnimation.ANIM_MODE.By, new Vector3(0f, 0f, 90f), Linear,
                                                          0.25f, 0.25f, null, Done);
            last = turn;
            go.transform.localRotation = Quaternion.Euler(90f, 0f, 0f);
            return "";
        }

        public static string Turned()
        {
            RotationAnimation turn = (RotationAnimation)last;
            Quaternion expected = Quaternion.Euler(90f, 0f, 0f) * Quaternion.Euler(0f, 0f, 90f);
            Quaternion end = turn.end;
            float length = Mathf.Sqrt(Quaternion.Dot(end, end));
            float match = Mathf.Abs(Quaternion.Dot(Find("Turning").localRotation, expected));
            return "length " + F(length) + " match " + F(match);
        }

        // An alpha fade on a sprite coloured (0.2, 0.4, 0.6).
        public static void StartAlpha()
        {
            ProbeSprite sprite = (ProbeSprite)new GameObject("Fading").AddComponent(typeof(ProbeSprite));
            sprite.SetColor(new Color(0.2f, 0.4f, 0.6f, 1f));
            last = SpriteAlphaAnimation.Do(sprite, LumoAnimation.ANIM_MODE.To, new Color(1f, 1f, 1f, 0f), Linear, 0.5f,
                                           0f, null, Done);
        }

        public static string SpriteColour(string name)
        {
            return C(((SpriteRoot)GameObject.Find(name).GetComponent(typeof(SpriteRoot))).color);
        }

        public static void Recolour(string name)
        {
            ((SpriteRoot)GameObject.Find(name).GetComponent(typeof(SpriteRoot))).SetColor(new Color(1f, 0f, 0f, 1f));
        }

        // The sound kinds through a transition: volume To 0.25, pitch from 2 to 1.
        public static void StartSound(GameObject holder)
        {
            LumoTransition t = new LumoTransition("Sound");
            AnimSettings volume = t.AddElement(LumoAnimation.ANIM_TYPE.AudioVolume);
            volume.duration = 0.5f;
            volume.float1 = 0.25f;
            AnimSettings pitch = t.AddElement(LumoAnimation.ANIM_TYPE.AudioPitch);
            pitch.mode = LumoAnimation.ANIM_MODE.FromTo;
            pitch.duration = 0.5f;
            pitch.float1 = 2f;
            pitch.float2 = 1f;
            t.MainSubject = holder;
            t.Completed += x => Trace.Add("sound completed");
            t.Start();
        }

        public static string Sound(GameObject holder)
        {
            return F(holder.audio.volume) + " " + F(holder.audio.pitch);
        }

        // The clip kind: outright with neither duration nor weight, blended otherwise.
        public static void StartClip(GameObject holder, float weight, float fade)
        {
            last = ClipAnimation.Do(holder, "Wave", weight, fade, 0f, null, Done);
        }

        // An endless move whose object is destroyed under it.
        public static void StartOrphan()
        {
            LocalPositionAnimation.Do(new GameObject("Orphan"), LumoAnimation.ANIM_MODE.By, Vector3.one, Linear, -0.5f,
                                      0f, null, Done);
        }

        public static void DestroyNow(string name)
        {
            Object.DestroyImmediate(GameObject.Find(name));
        }

        // A move, a turn and a scale of a parent, heard by a counter on its child.
        public static string Messages()
        {
            GameObject parent = new GameObject("Parent");
            GameObject child = new GameObject("Child");
            child.transform.parent = parent.transform;
            child.AddComponent(typeof(ChangeCounter));
            ChangeCounter.positions = ChangeCounter.rotations = ChangeCounter.scales = 0;
            LocalPositionAnimation.Do(parent, LumoAnimation.ANIM_MODE.To, Vector3.one, Linear, 0.2f, 0f, null, null).EndNow();
            RotationAnimation.Do(parent, LumoAnimation.ANIM_MODE.To, Vector3.one, Linear, 0.2f, 0f, null, null).EndNow();
            LocalEulerAnglesAnimation.Do(parent, LumoAnimation.ANIM_MODE.To, Vector3.one, Linear, 0.2f, 0f, null, null)
                .EndNow();
            LocalScaleAnimation.Do(parent, LumoAnimation.ANIM_MODE.To, Vector3.one, Linear, 0.2f, 0f, null, null).EndNow();
            PunchPositionAnimation.Do(parent, 1f, 0f, 0f, 0.2f, 0f, null, null).EndNow();
            return ChangeCounter.positions + " " + ChangeCounter.rotations + " " + ChangeCounter.scales;
        }

        // ---- punches and shakes ----

        // A punch up by 1 over 1 s; the test steps it.
        public static void StartPunch()
        {
            GameObject go = new GameObject("Punched");
            go.transform.localPosition = new Vector3(0f, 2f, 0f);
            last = PunchPositionAnimation.Do(go, 0f, 1f, 0f, 1f, 0f, null, Done);
        }

        // Negative magnitudes of the punch and of the oscillating turn.
        public static string Magnitudes()
        {
            PunchPositionAnimation punch = PunchPositionAnimation.Do(new GameObject("Random"), 0f, -3f, -0.5f, 1f, 0f,
                                                                     null, null);
            OscillateRotationAnimation swing = OscillateRotationAnimation.Do(new GameObject("Swing"), 0f, -10f, 0f, -2f,
                                                                             1f, 0f, null, null);
            float y = punch.magnitude.y, z = punch.magnitude.z;
            string text = (y >= 1f && y <= 3f) + " " + (z >= 0.5f && z <= 1f) + " " + F(punch.magnitude.x) + " swing " +
                          V(swing.magnitude) + " " + F(swing.oscillations);
            LumoAnimationManager.Instance.CancelAll();
            return text;
        }

        // A punch and a shake on one object, then a second shake.
        public static string Shakes()
        {
            GameObject go = new GameObject("Shaken");
            PunchScaleAnimation punch = PunchScaleAnimation.Do(go, 1f, 1f, 1f, 1f, 0f, null, Done);
            go.transform.localPosition = new Vector3(5f, 0f, 0f);
            ShakePositionAnimation first = ShakePositionAnimation.Do(go, 1f, 0f, 0f, 2f, 0f, 0f, 1f, 0f, null, Done);
            first.Step(0.125f);
            string moved = V(go.transform.localPosition);
            Trace.Drain();
            ShakePositionAnimation second = ShakePositionAnimation.Do(go, 0f, 1f, 0f, 0f, 2f, 0f, 1f, 0f, null, Done);
            return moved + " [" + Trace.Drain() + "] first " + first.Running + " second " + second.Running + " punch " +
                   punch.Running + " origin " + V(second.origin) + " " + LumoAnimationManager.RunningCount;
        }
    }
}
