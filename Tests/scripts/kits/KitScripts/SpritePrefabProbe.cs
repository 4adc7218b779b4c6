using System.Globalization;
using System.Text;
using OrvexEngine;

namespace BehaviourTests
{
    // A prefab of sprite-kit components as a scene would hold them: a
    // placement on the root, an atlas sprite and a grid sprite on two
    // children, all inactive so that nothing has woken; what their settings
    // read as text; and a copy of it brought to life.
    public static class SpritePrefabProbe
    {
        static string F(float v) { return v.ToString("0.###", CultureInfo.InvariantCulture); }
        static string V(Vector2 v) { return "(" + F(v.x) + "," + F(v.y) + ")"; }
        static string R(Rect r) { return "[" + F(r.x) + "," + F(r.y) + "," + F(r.width) + "," + F(r.height) + "]"; }

        static GameObject Child(GameObject root, string name)
        {
            GameObject go = new GameObject(name);
            go.active = false;
            go.transform.parent = root.transform;
            return go;
        }

        static AnimationDefinition Walk(string name, int frames, FrameAnimationEndAction end)
        {
            AnimationDefinition walk = new AnimationDefinition(name);
            walk.frames = new SpriteFrameRecord[frames];
            for (int k = 0; k < frames; ++k)
            {
                walk.frames[k] = new SpriteFrameRecord();
                walk.frames[k].uvs = new Rect(0.25f * k, 0.5f, 0.25f, 0.5f);
                walk.frames[k].scaleFactor = new Vector2(0.5f, 0.25f * (k + 1));
            }
            walk.frameRate = 12f;
            walk.repeatCount = -1;
            walk.pingPong = frames > 2;
            walk.endAction = end;
            return walk;
        }

        static GridFrameAnimation Cells(float y, int count)
        {
            GridFrameAnimation cells = new GridFrameAnimation();
            cells.name = "row " + y;
            cells.gridStartPixel = new Vector2(0f, y);
            cells.cellPixelSize = new Vector2(16f, 16f);
            cells.columns = 4;
            cells.rows = 1;
            cells.cellCount = count;
            cells.frameRate = 8f;
            return cells;
        }

        public static GameObject Make()
        {
            GameObject root = new GameObject("Sprite Prefab");
            root.active = false;
            ScreenPositioner placement = (ScreenPositioner)root.AddComponent(typeof(ScreenPositioner));
            placement.screenOffset = new Vector3(12f, -20f, 7f);
            placement.anchoring = new ScreenAnchoring(placement);
            placement.anchoring.horizontal = HorizontalScreenAnchor.Right;
            placement.anchoring.vertical = VerticalScreenAnchor.Bottom;
            placement.keepWorldDepth = true;

            AtlasSprite atlas = (AtlasSprite)Child(root, "Atlas").AddComponent(typeof(AtlasSprite));
            atlas.animationDefinitions = new[] { Walk("walk", 3, FrameAnimationEndAction.Hide),
                                                 Walk("wave", 2, FrameAnimationEndAction.ShowStaticFrame) };
            atlas.staticFrameRecord.uvs = new Rect(0f, 0f, 0.5f, 0.5f);
            atlas.anchor = SpriteAnchor.LowerRight;
            atlas.winding = QuadWinding.CounterClockwise;
            atlas.width = 2f;
            atlas.height = 1f;
            atlas.autoPlayOnStart = true;

            GridAnimatedSprite grid = (GridAnimatedSprite)Child(root, "Grid").AddComponent(typeof(GridAnimatedSprite));
            FrameAnimationSequence run = new FrameAnimationSequence();
            run.name = "run";
            run.frameRate = 8f;
            run.repeatCount = -1;
            run.endAction = FrameAnimationEndAction.Deactivate;
            run.AddSegment(Cells(15f, 4));
            run.AddSegment(Cells(31f, 2));
            grid.animations = new[] { run };
            grid.rectCornerPixel = new Vector2(16f, 15f);
            grid.rectPixelSize = new Vector2(16f, 16f);
            grid.anchor = SpriteAnchor.UpperCenter;
            grid.width = grid.height = 1f;
            grid.autoPlayOnStart = true;
            return root;
        }

        public static string Describe(GameObject root)
        {
            StringBuilder s = new StringBuilder();
            ScreenPositioner placement = (ScreenPositioner)root.GetComponent(typeof(ScreenPositioner));
            Vector3 o = placement.screenOffset;
            s.Append("placement " + F(o.x) + "," + F(o.y) + "," + F(o.z) + " " + placement.anchoring.horizontal + " " +
                     placement.anchoring.vertical + " " + placement.keepWorldDepth);
            AtlasSprite atlas = (AtlasSprite)root.transform.Find("Atlas").GetComponent(typeof(AtlasSprite));
            s.Append(" | atlas " + atlas.anchor + " " + atlas.winding + " " + F(atlas.width) + "x" + F(atlas.height) + " " +
                     atlas.autoPlayOnStart + " static " + R(atlas.staticFrameRecord.uvs));
            foreach (AnimationDefinition d in atlas.animationDefinitions)
            {
                s.Append(" {" + d.name + " " + F(d.frameRate) + " " + d.repeatCount + " " + d.pingPong + " " + d.endAction);
                foreach (SpriteFrameRecord f in d.frames)
                    s.Append(" " + R(f.uvs) + V(f.scaleFactor));
                s.Append("}");
            }
            GridAnimatedSprite grid = (GridAnimatedSprite)root.transform.Find("Grid").GetComponent(typeof(GridAnimatedSprite));
            s.Append(" | grid " + grid.anchor + " " + V(grid.rectCornerPixel) + V(grid.rectPixelSize) + " " +
                     grid.autoPlayOnStart);
            foreach (FrameAnimationSequence a in grid.animations)
            {
                s.Append(" {" + a.name + " " + F(a.frameRate) + " " + a.repeatCount + " " + a.endAction);
                foreach (GridFrameAnimation c in a.segments)
                    s.Append(" <" + c.name + " " + V(c.gridStartPixel) + V(c.cellPixelSize) + " " + c.columns + "x" +
                             c.rows + " " + c.cellCount + ">");
                s.Append("}");
            }
            return s.ToString();
        }

        static GameObject copy;

        // A copy of the loaded prefab, woken: its sprites start their default animations.
        public static string Instantiate(GameObject prefab)
        {
            copy = (GameObject)Object.Instantiate(prefab);
            string settings = Describe(copy);
            copy.SetActiveRecursively(true);
            return settings;
        }

        // Whether the copy's sprites are playing, and whether the atlas sprite has left its first frame.
        public static string Playing()
        {
            AtlasSprite atlas = (AtlasSprite)copy.transform.Find("Atlas").GetComponent(typeof(AtlasSprite));
            GridAnimatedSprite grid = (GridAnimatedSprite)copy.transform.Find("Grid").GetComponent(typeof(GridAnimatedSprite));
            return "atlas " + atlas.IsAnimating() + " " + atlas.CurrentAnimation.name + " moved " +
                   (atlas.CurrentAnimation.CurrentIndex > 0) + ", grid " + grid.IsAnimating() + " " +
                   grid.CurrentAnimation.name;
        }
    }
}
