using System.Globalization;
using System.Reflection;
using OrvexEngine;

namespace BehaviourTests
{
    // An atlas sprite that takes its definitions before it wakes.
    public class ProbeAtlasSprite : AtlasSprite
    {
        public static AnimationDefinition[] pending;
        public static SpriteFrameRecord pendingStatic;

        public override void Awake()
        {
            animationDefinitions = pending;
            if (pendingStatic != null)
                staticFrameRecord = pendingStatic;
            pending = null;
            pendingStatic = null;
            base.Awake();
        }
    }

    // A grid sprite on a 64 x 16 texture with its sequences given before it wakes.
    public class ProbeGridSprite : GridAnimatedSprite
    {
        public static FrameAnimationSequence[] pending;

        public override void Awake()
        {
            animations = pending;
            pending = null;
            SetTextureSize(64, 16);
            base.Awake();
        }

        public float FramesToAdvance { get { return framesToAdvance; } }
        public Vector2[] SecondUVs { get { return meshHolder.UVs2; } }
    }

    public static class AnimatedSpriteProbe
    {
        static string F(float v) { return v.ToString("0.###", CultureInfo.InvariantCulture); }

        static T Field<T>(object owner, string name)
        {
            FieldInfo field = null;
            for (System.Type type = owner.GetType(); field == null && type != null; type = type.BaseType)
                field = type.GetField(name, BindingFlags.Instance | BindingFlags.NonPublic | BindingFlags.Public);
            return (T)field.GetValue(owner);
        }

        // A definition whose frame k has UV x = k and UV y = letter.
        public static AnimationDefinition Definition(string name, int frames, int letter, float fps,
                                                     FrameAnimationEndAction end)
        {
            AnimationDefinition d = new AnimationDefinition(name);
            d.frames = new SpriteFrameRecord[frames];
            for (int k = 0; k < frames; ++k)
            {
                d.frames[k] = new SpriteFrameRecord();
                d.frames[k].uvs = new Rect(k, letter, 0.25f, 0.25f);
            }
            d.frameRate = fps;
            d.endAction = end;
            return d;
        }

        static string Shown(SpriteRoot sprite)
        {
            Rect uv = sprite.UVRect;
            return ((char)('A' + (int)uv.y)).ToString() + (int)uv.x;
        }

        static int s_Ended;
        static AtlasSprite s_Sprite;

        public static AtlasSprite NewAtlas(string name, params AnimationDefinition[] definitions)
        {
            ProbeAtlasSprite.pending = definitions;
            ProbeAtlasSprite.pendingStatic = new SpriteFrameRecord();
            ProbeAtlasSprite.pendingStatic.uvs = new Rect(9f, 25f, 0.25f, 0.25f);
            AtlasSprite sprite = (AtlasSprite)new GameObject(name).AddComponent(typeof(ProbeAtlasSprite));
            s_Ended = 0;
            sprite.SetAnimEndedHandler(s => { ++s_Ended; Trace.Add("ended " + s.name); });
            return sprite;
        }

        // Four frames at 10 fps: a step of 0.25 s moves two frames on and keeps 0.05 s.
        public static string Stepping()
        {
            AtlasSprite sprite = NewAtlas("Stepping", Definition("walk", 4, 0, 10f, FrameAnimationEndAction.KeepLastFrame));
            sprite.PlayAnim(0);
            string text = Shown(sprite) + " " + sprite.IsAnimating();
            sprite.StepFrames(0.25f);
            text += " " + Shown(sprite) + " kept " + F(Field<float>(sprite, "timeSinceLastFrame"));
            sprite.StepFrames(-3f);
            text += " negative " + Shown(sprite);
            sprite.PlayAnim(0, 2);
            text += " from 2 " + Shown(sprite);
            sprite.StepFrames(0.1f);
            text += " " + Shown(sprite);
            sprite.StepFrames(0.1f);
            text += " end " + Shown(sprite) + " " + sprite.IsAnimating() + " " + s_Ended;
            // Frames outside the animation: past the end ends it, before the start starts it.
            sprite.PlayAnim(0, 99);
            text += " far " + Shown(sprite) + " " + sprite.IsAnimating() + " " + s_Ended;
            sprite.PlayAnim(0);
            sprite.StepFrames(0.1f);
            sprite.SetCurrentFrame(-5);
            text += " before " + Shown(sprite) + " " + sprite.IsAnimating();
            return text;
        }

        // One frame that keeps its last frame: the end call comes one frame
        // interval later through a delayed call, or at once at rate 0.
        public static string SingleFrame(float fps)
        {
            s_Sprite = NewAtlas("Single", Definition("pose", 1, 0, fps, FrameAnimationEndAction.KeepLastFrame));
            s_Sprite.PlayAnim(0);
            return Shown(s_Sprite) + " " + s_Sprite.IsAnimating() + " " + s_Ended;
        }

        // A two-frame animation with the end action, and a three-frame default
        // (index 1); stepped past its end. Shown frame, animating, end calls, object.
        public static string EndAction(int action)
        {
            AtlasSprite sprite = NewAtlas("Ends", Definition("act", 2, 0, 10f, (FrameAnimationEndAction)action),
                                          Definition("idle", 3, 1, 10f, FrameAnimationEndAction.KeepLastFrame));
            sprite.defaultAnimIndex = 1;
            sprite.PlayAnim(0);
            sprite.StepFrames(0.1f);
            sprite.StepFrames(0.1f);
            string state = !sprite.gameObject.active ? "inactive" : sprite.IsHidden ? "hidden" : "shown";
            if (Field<bool>(sprite, "destroyed"))
                state = "destroyed";
            string current = sprite.CurrentAnimation == null ? "-" : sprite.CurrentAnimation.name;
            return Shown(sprite) + " " + sprite.IsAnimating() + " " + s_Ended + " " + state + " " + current;
        }

        // A default that ends as it starts (no frames) keeps its frame instead
        // of playing itself for ever.
        public static string DefaultEndingAtOnce()
        {
            AtlasSprite sprite = NewAtlas("Loop", Definition("nothing", 0, 0, 10f, FrameAnimationEndAction.PlayDefault));
            sprite.PlayAnim(0);
            return sprite.IsAnimating() + " " + s_Ended;
        }

        public static string BadRequests()
        {
            AtlasSprite sprite = NewAtlas("Bad", Definition("run", 2, 0, 10f, FrameAnimationEndAction.KeepLastFrame));
            sprite.PlayAnim(-1);
            sprite.PlayAnim(1);
            sprite.PlayAnimBackward(5);
            sprite.PlayAnim("RUN");
            string text = sprite.GetStateIndex("RUN") + " " + (sprite.CurrentAnimation == null) + " " + sprite.IsAnimating();
            AtlasSprite none = NewAtlas("None");
            none.PlayAnim(0);
            none.SetState(0);
            return text + " none " + none.AnimationDefinitions.Length + " " + none.IsAnimating();
        }

        // ---- the base sprite on and off the pump ----

        public static string PlayWalk(string name)
        {
            s_Sprite = NewAtlas(name, Definition("walk", 4, 0, 10f, FrameAnimationEndAction.KeepLastFrame));
            s_Sprite.PlayAnim(0);
            return State();
        }

        public static string State()
        {
            return Shown(s_Sprite) + " " + s_Sprite.IsAnimating();
        }

        public static string SetActive(bool active)
        {
            s_Sprite.gameObject.active = active;
            return State();
        }

        public static string Hide(bool hide)
        {
            s_Sprite.Hide(hide);
            return State();
        }

        // The static frame comes from a source that has not started from its
        // record, else from its run-time frame; played animations are copied.
        public static string Copies()
        {
            AtlasSprite source = NewAtlas("Source", Definition("walk", 3, 0, 10f, FrameAnimationEndAction.KeepLastFrame));
            source.staticFrameRecord.uvs = new Rect(3f, 25f, 0.25f, 0.25f);
            AtlasSprite early = NewAtlas("Early");
            early.Copy(source);
            string text = "early " + Shown(early) + " " + early.GetStateIndex("walk");
            source.Start();
            AtlasSprite late = NewAtlas("Late");
            late.Copy(source);
            text += " late " + Shown(late);
            source.GetAnim("walk").name = "renamed";
            text += " own " + late.GetStateIndex("walk");

            FrameAnimationSequence mine = new FrameAnimationSequence();
            mine.AddSegment(new GridFrameAnimation());
            ProbeGridSprite.pending = new[] { mine };
            ProbeGridSprite keeper = (ProbeGridSprite)new GameObject("Keeper").AddComponent(typeof(ProbeGridSprite));
            ProbeGridSprite.pending = null;
            ProbeGridSprite bare = (ProbeGridSprite)new GameObject("BareGrid").AddComponent(typeof(ProbeGridSprite));
            keeper.Copy(bare);
            return text + " grid " + keeper.animations.Length + " " + (keeper.animations[0] == mine);
        }

        // ---- atlas editor support ----

        public static string Atlas()
        {
            AtlasSprite bare = (AtlasSprite)new GameObject("Bare").AddComponent(typeof(AtlasSprite));
            bare.animationDefinitions = null;
            string text = "definitions " + (bare.AnimationDefinitions != null) + " " + bare.AnimationDefinitions.Length;
            Texture2D a = new Texture2D(4, 4), c = new Texture2D(4, 4), still = new Texture2D(256, 128);
            System.Func<string, Texture2D> load = path => path == "a.png" ? a : path == "c.png" ? c :
                                                          path == "still.png" ? still : null;
            System.Func<string, string> idFromPath = path => "id:" + path;
            System.Func<string, string> pathFromId = id => id.StartsWith("id:") ? id.Substring(3) : "";
            AtlasSprite sprite = NewAtlas("Packed");
            AnimationDefinition older = new AnimationDefinition("older");
            older.sourceTexturePaths = new[] { "a.png", "", "c.png" };
            older.ValidateArrays();
            sprite.AnimationDefinitions = new[] { older };
            sprite.staticTexturePath = "still.png";
            sprite.CollectSourceFrames(pathFromId, load, idFromPath);
            text += "\nolder " + sprite.SourceTextures.Length + " " + sprite.SourceFrames.Length + " " +
                    string.Join(",", System.Array.ConvertAll(older.sourceTextureIds, id => id ?? "null")) + " static " +
                    sprite.staticTextureId + " last " + (sprite.SourceFrames[2] == sprite.staticFrameRecord) + " " +
                    (sprite.SourceTextures[1] == c);
            // A definition with identifiers loses its paths.
            older.sourceTexturePaths = new[] { "x.png" };
            older.sourceTextureIds = new[] { "id:a.png", "id:c.png" };
            older.frames = null;
            sprite.CollectSourceFrames(pathFromId, load, idFromPath);
            text += "\nids " + sprite.SourceTextures.Length + " paths " + older.sourceTexturePaths.Length;
            sprite.staticTextureId = "id:still.png";
            sprite.staticFrameRecord.scaleFactor = new Vector2(0.5f, 0.5f);
            text += "\nnative " + sprite.GetNativePixelSize(pathFromId, load);
            sprite.staticFrameRecord.scaleFactor = new Vector2(0.25f, 0.25f);
            text += " " + sprite.GetNativePixelSize(pathFromId, load);
            sprite.staticTextureId = "id:missing.png";
            text += " missing " + sprite.GetNativePixelSize(pathFromId, load);
            sprite.staticTextureId = "";
            text += " none " + sprite.GetNativePixelSize(pathFromId, load);
            text += "\ndefault frame " + (sprite.DefaultFrame == sprite.staticFrameRecord) + " packing " + sprite.PackingQuery;
            return text;
        }

        public static string Definitions()
        {
            AnimationDefinition fresh = new AnimationDefinition();
            string text = F(fresh.frameRate) + " " + fresh.sourceTexturePaths.Length + fresh.sourceTextureIds.Length +
                          fresh.frames.Length;
            AnimationDefinition d = new AnimationDefinition("d");
            d.sourceTextureIds = new[] { "1", "2", "3" };
            d.frames = new[] { new SpriteFrameRecord(), new SpriteFrameRecord() };
            d.ValidateArrays();
            SpriteFrameRecord kept = d.frames[0];
            d.ValidateArrays();
            text += " ids " + d.frames.Length + " " + (kept == d.frames[0]);
            AnimationDefinition copy = new AnimationDefinition();
            copy.Copy(d);
            copy.frames[0].uvs = new Rect(5f, 5f, 1f, 1f);
            text += " copy " + F(d.frames[0].uvs.x) + " " + copy.name;
            SimpleAnimatedSprite simple = (SimpleAnimatedSprite)new GameObject("Simple").AddComponent(typeof(SimpleAnimatedSprite));
            simple.PlayAnim(0);
            return text + " simple " + simple.AnimationDefinitions.Length + " " + simple.IsAnimating();
        }

        // ---- the grid sprite ----

        static GridFrameAnimation Cells(int count)
        {
            GridFrameAnimation cells = new GridFrameAnimation();
            cells.gridStartPixel = new Vector2(0f, 15f);
            cells.cellPixelSize = new Vector2(16f, 16f);
            cells.columns = 4;
            cells.rows = 1;
            cells.cellCount = count;
            return cells;
        }

        public static string Grid()
        {
            FrameAnimationSequence walk = new FrameAnimationSequence();
            walk.name = "walk";
            walk.frameRate = 10f;
            walk.AddSegment(Cells(3));
            ProbeGridSprite.pending = new[] { walk };
            ProbeGridSprite sprite = (ProbeGridSprite)new GameObject("Grid").AddComponent(typeof(ProbeGridSprite));
            sprite.PlayAnim(0);
            string text = "cell " + F(sprite.UVRect.x * 4f);
            sprite.StepFrames(0.25f);
            text += " stepped " + F(sprite.UVRect.x * 4f) + " left " + F(sprite.FramesToAdvance);
            // Cross-fading: the next cell in the second UVs, this cell's weight in the alpha.
            sprite.blendFrames = true;
            sprite.PlayAnim(0);
            sprite.StepFrames(0.025f);
            text += "\nblend " + F(sprite.Color.a) + " at " + F(sprite.UVRect.x * 4f);
            sprite.StepFrames(0.1f);
            Vector2[] uv2 = sprite.SecondUVs;
            text += " " + F(sprite.Color.a) + " at " + F(sprite.UVRect.x * 4f) + " next " + F(uv2[1].x * 4f) +
                    " cursor " + walk.CurrentSegment().CurrentIndex;
            sprite.PlayAnim(-1);
            sprite.PlayAnim("WALK");
            text += "\nstate " + sprite.GetStateIndex("WALK") + " size " + sprite.GetNativePixelSize(null, null);
            return text;
        }

        // ---- multi-sprite sequences ----

        static SuperSprite s_Super;

        static SuperSpriteAnimElement Element(string spriteName, int frames, int letter)
        {
            SuperSpriteAnimElement element = new SuperSpriteAnimElement();
            element.sprite = NewAtlas(spriteName, Definition("play", frames, letter, 10f, FrameAnimationEndAction.KeepLastFrame));
            element.animName = "play";
            return element;
        }

        public static string SuperStart(bool pingPong, int frames)
        {
            SuperSpriteAnim anim = new SuperSpriteAnim();
            anim.name = "combo";
            anim.pingPong = pingPong;
            anim.elements = new[] { Element("One", frames, 0), null, Element("Two", frames, 1) };
            s_Super = (SuperSprite)new GameObject("Super").AddComponent(typeof(SuperSprite));
            s_Super.animations = new[] { anim };
            s_Super.SetFinishedHandler(s => Trace.Add("finished"));
            s_Super.PlayAnim("combo");
            return SuperState();
        }

        // Per element: shown (+) or hidden (-), then the shown cell.
        public static string SuperState()
        {
            string text = "";
            foreach (SuperSpriteAnimElement element in s_Super.CurrentAnim.elements)
                text += (element.sprite.IsHidden ? "-" : "+") + (element.sprite.IsHidden ? "" : Shown(element.sprite));
            return text + " " + s_Super.IsAnimating() + " " + s_Super.CurrentAnim.elements.Length;
        }

        public static string SuperHide(bool hide)
        {
            s_Super.Hide(hide);
            return SuperState() + " " + s_Super.CurrentSprite().IsAnimating();
        }

        public static string SuperBadDefault()
        {
            SuperSprite super = (SuperSprite)new GameObject("BadDefault").AddComponent(typeof(SuperSprite));
            super.playDefaultOnStart = true;
            super.defaultSequenceIndex = 3;
            super.Start();
            return super.IsAnimating().ToString();
        }
    }
}
