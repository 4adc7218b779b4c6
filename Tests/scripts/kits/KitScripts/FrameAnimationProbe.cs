using System.Globalization;
using OrvexEngine;

namespace BehaviourTests
{
    // Frame animations, sequences and the pump without sprites: frame k of a
    // test animation carries k in its UV x and its animation's letter index in y.
    public static class FrameAnimationProbe
    {
        static string F(float v) { return v.ToString("0.###", CultureInfo.InvariantCulture); }

        public static SPRITE_FRAME[] Frames(int count, int letter)
        {
            SPRITE_FRAME[] frames = new SPRITE_FRAME[count];
            for (int k = 0; k < count; ++k)
            {
                frames[k] = new SPRITE_FRAME(0f);
                frames[k].uvs = new Rect(k, letter, 0.25f, 0.25f);
            }
            return frames;
        }

        public static string Name(SPRITE_FRAME frame)
        {
            return ((char)('A' + (int)frame.uvs.y)).ToString() + (int)frame.uvs.x;
        }

        static SpriteFrameAnimation Anim(int count, int repeats, bool pingPong)
        {
            SpriteFrameAnimation anim = new SpriteFrameAnimation();
            anim.AssignFrames(Frames(count, 0));
            anim.repeatCount = repeats;
            anim.pingPong = pingPong;
            return anim;
        }

        // Frame indices until Advance refuses (at most 20), then "|" and the
        // frames the play was expected to show; "=" when the two agree.
        static string Play(SpriteFrameAnimation anim)
        {
            SPRITE_FRAME frame = new SPRITE_FRAME(0f);
            string text = "";
            int shown = 0;
            while (shown < 20 && anim.Advance(ref frame))
            {
                text += (int)frame.uvs.x;
                ++shown;
            }
            int expected = anim.TotalFramesShown();
            return text + (shown == expected ? "=" : "|" + expected);
        }

        // One row per case: frames, repeats, ping-pong, started from the end.
        public static string Advance(int count, int repeats, bool pingPong, bool fromEnd)
        {
            SpriteFrameAnimation anim = Anim(count, repeats, pingPong);
            if (fromEnd)
                anim.RewindToEnd();
            return Play(anim);
        }

        public static string Durations()
        {
            SpriteFrameAnimation anim = Anim(3, 0, true);
            anim.frameRate = 10f;
            anim.RecomputeLength();
            string text = F(anim.PassLength) + " " + F(anim.TotalDuration());
            anim.repeatCount = -1;
            text += " " + F(anim.TotalDuration()) + " " + anim.TotalFramesShown();
            // Past the end by one: the next forward step ends the pass.
            SpriteFrameAnimation seek = Anim(3, 0, false);
            seek.SeekFrame(10);
            SPRITE_FRAME frame = new SPRITE_FRAME(0f);
            text += " seek " + seek.CurrentIndex + " " + seek.Advance(ref frame);
            // The caller's frame is left alone when there is nothing to show.
            frame.uvs = new Rect(7f, 0f, 1f, 1f);
            text += " empty " + Anim(0, 0, false).Advance(ref frame) + " " + (int)frame.uvs.x;
            // Frames outside the animation: the default frame, with an error.
            text += " outside " + F(seek.FrameAt(3).uvs.x) + F(seek.FrameAt(-1).uvs.x) + F(Anim(0, 0, false).CurrentFrame().uvs.x) +
                    " " + (new FrameAnimationSequence().CurrentSegment() == null) + F(new FrameAnimationSequence().CurrentFrame().uvs.x);
            return text;
        }

        public static string Seek(int count, int repeats, bool pingPong, float t)
        {
            SpriteFrameAnimation anim = Anim(count, repeats, pingPong);
            anim.SeekNormalized(t);
            int repeatsDone = (int)typeof(SpriteFrameAnimation)
                                  .GetField("repeatsDone", System.Reflection.BindingFlags.Instance |
                                                               System.Reflection.BindingFlags.NonPublic)
                                  .GetValue(anim);
            return repeatsDone + " " + anim.CurrentIndex + " " + anim.Direction;
        }

        public static string Layouts()
        {
            SpriteFrameAnimation anim = new SpriteFrameAnimation();
            string text = "wrapped";
            foreach (SPRITE_FRAME f in anim.LayoutWrapped(new Vector2(0.5f, 0.75f), new Vector2(0.25f, 0.25f), 6))
                text += " " + F(f.uvs.x) + "," + F(f.uvs.y);
            text += "\ngrid";
            foreach (SPRITE_FRAME f in anim.LayoutGrid(new Vector2(0f, 0.5f), new Vector2(0.5f, 0.5f), 2, 2, 3))
                text += " " + F(f.uvs.x) + "," + F(f.uvs.y) + "," + F(f.uvs.width);
            text += " " + anim.FrameCount;
            text += "\nnegative " + anim.LayoutGrid(Vector2.zero, new Vector2(1f, 1f), 2, 2, -4).Length + " " +
                    anim.LayoutWrapped(Vector2.zero, new Vector2(1f, 1f), -1).Length;
            // A grid without cells builds nothing and keeps what was there.
            GridFrameAnimation grid = new GridFrameAnimation();
            grid.AssignFrames(Frames(2, 0));
            text += "\nno cells " + (grid.BuildFrames(null) == null) + " " + grid.FrameCount;
            // Copies own their frames.
            GridFrameAnimation copy = grid.Clone();
            copy.frames[0].uvs.x = 9f;
            text += "\ncopy " + F(grid.frames[0].uvs.x) + " " + copy.index;
            return text;
        }

        static GridFrameAnimation Segment(int count, int letter)
        {
            GridFrameAnimation segment = new GridFrameAnimation();
            segment.AssignFrames(Frames(count, letter));
            return segment;
        }

        static FrameAnimationSequence AB(bool pingPong, int repeats)
        {
            FrameAnimationSequence chain = new FrameAnimationSequence();
            chain.AddSegment(Segment(2, 0));
            chain.AddSegment(Segment(3, 1));
            chain.pingPong = pingPong;
            chain.repeatCount = repeats;
            return chain;
        }

        static string Play(FrameAnimationSequence chain, bool counters)
        {
            SPRITE_FRAME frame = new SPRITE_FRAME(0f);
            string text = "";
            for (int shown = 0; shown < 20 && chain.Advance(ref frame); ++shown)
                text += (text.Length > 0 ? " " : "") + Name(frame) + (counters ? ":" + chain.FrameCounter : "");
            return text;
        }

        public static string Sequences()
        {
            string text = "chain " + Play(AB(false, 0), true);
            text += "\nping-pong " + Play(AB(true, 0), false);
            FrameAnimationSequence single = new FrameAnimationSequence();
            single.AddSegment(Segment(3, 0));
            single.pingPong = true;
            text += "\nsingle " + Play(single, false);
            text += "\nrepeat " + Play(AB(false, 1), true);
            FrameAnimationSequence empty = new FrameAnimationSequence();
            SPRITE_FRAME frame = new SPRITE_FRAME(0f);
            empty.SeekInPass(0.5f);
            text += "\nempty " + empty.Advance(ref frame) + " " + empty.TotalFramesShown() + " " + F(empty.TotalDuration);
            // A segment that repeats for ever has no share of the chain: seeking leaves it be.
            FrameAnimationSequence forever = AB(false, 0);
            forever.segments[1].repeatCount = -1;
            forever.SeekInPass(0.9f);
            text += " forever " + forever.CurrentSegmentIndex;
            FrameAnimationSequence timed = AB(false, 0);
            float before = timed.TotalDuration;
            timed.AddSegment(Segment(1, 2));
            text += "\nadded " + F(before) + " " + F(timed.TotalDuration);
            // Seeking into the second segment positions both cursors.
            FrameAnimationSequence seek = AB(false, 0);
            seek.SeekInPass(0.8f);
            text += "\nseek " + seek.CurrentSegmentIndex + " " + seek.CurrentSegment().CurrentIndex + " next " +
                    Play(seek, false);
            return text;
        }
    }

    // A pump item that notes its steps and may act on the pump while stepped.
    public class PumpProbeItem : IAnimationPumpItem
    {
        public string name;
        public System.Action<IAnimationPumpItem> onStep;
        public IAnimationPumpItem PrevItem { get; set; }
        public IAnimationPumpItem NextItem { get; set; }

        public PumpProbeItem(string name) { this.name = name; }

        public bool StepFrames(float elapsed)
        {
            Trace.Add(name + "@" + elapsed.ToString("0.###", CultureInfo.InvariantCulture));
            if (onStep != null)
                onStep(this);
            return true;
        }
    }

    // A sprite on the pump that notes its steps like the plain items: the
    // pump walks sprites through their class rather than the interface.
    public class PumpProbeSprite : AtlasSprite
    {
        public string probeName;
        public System.Action<IAnimationPumpItem> onStep;

        public override bool StepFrames(float elapsed)
        {
            Trace.Add(probeName + "@" + elapsed.ToString("0.###", CultureInfo.InvariantCulture));
            if (onStep != null)
                onStep(this);
            return true;
        }
    }

    public static class PumpProbe
    {
        static IAnimationPumpItem[] items = new IAnimationPumpItem[0];

        static IAnimationPumpItem Item(string name, bool sprite)
        {
            if (!sprite)
                return new PumpProbeItem(name);
            PumpProbeSprite s = (PumpProbeSprite)new GameObject(name).AddComponent(typeof(PumpProbeSprite));
            s.probeName = name;
            return s;
        }

        static void OnStep(IAnimationPumpItem item, System.Action<IAnimationPumpItem> action)
        {
            PumpProbeSprite sprite = item as PumpProbeSprite;
            if (sprite != null)
                sprite.onStep = action;
            else
                ((PumpProbeItem)item).onStep = action;
        }

        // P, Q, R, S on the pump (stepped S, R, Q, P), P and R sprites when
        // asked; the case decides what R does while stepped.
        public static void AddFour(string rDoes, bool sprites)
        {
            RemoveAll();
            items = new[] { Item("P", sprites), Item("Q", false), Item("R", sprites), Item("S", false) };
            foreach (IAnimationPumpItem item in items)
                AnimationPump.Add(item);
            IAnimationPumpItem q = items[1];
            if (rDoes == "self")
                OnStep(items[2], item => AnimationPump.Remove(item));
            else if (rDoes == "successor")
                OnStep(items[2], item => AnimationPump.Remove(q));
            else if (rDoes == "twice")
                OnStep(items[2], item => { AnimationPump.Remove(q); AnimationPump.Remove(q); });
            else if (rDoes == "stranger")
                OnStep(items[2], item => AnimationPump.Remove(new PumpProbeItem("X")));
            else if (rDoes == "add")
                OnStep(items[2], item => AnimationPump.Add(item));
        }

        public static void RemoveAll()
        {
            foreach (IAnimationPumpItem item in items)
            {
                AnimationPump.Remove(item);
                PumpProbeSprite sprite = item as PumpProbeSprite;
                if (sprite != null)
                    Object.DestroyImmediate(sprite.gameObject);
            }
            items = new IAnimationPumpItem[0];
        }

        public static int PumpObjects()
        {
            return Object.FindObjectsOfType(typeof(AnimationPump)).Length;
        }

        public static int PumpObjectID()
        {
            return AnimationPump.Instance.gameObject.GetInstanceID();
        }

        public static string Running()
        {
            return AnimationPump.IsRunning.ToString();
        }

        // The pump's clock: a fixed step, or the engine's frame time for 0.
        public static void SetFrameTime(float seconds)
        {
            if (seconds > 0f)
                AnimationPump.FrameTime = () => seconds;
            else
                AnimationPump.FrameTime = null;
        }

        public static void SetTimeScale(float scale)
        {
            AnimationPump.TimeScale = scale;
        }
    }
}
