using System.Globalization;
using OrvexEngine;

namespace BehaviourTests
{
    // Progress bars of 4 x 1 units before the main camera at depth 10 (see
    // GuiProbe), their filled and empty looks two frames of one texture.
    public static class GuiProgressProbe
    {
        static string F(float v) { return v.ToString("0.###", CultureInfo.InvariantCulture); }

        public static UIProgressBar NewBar(string name, Camera camera, float x, float y, bool managed)
        {
            GameObject go = new GameObject(name);
            go.active = false;
            go.transform.position = camera.ScreenToWorldPoint(new Vector3(x, y, GuiProbe.kDepth));
            UIProgressBar bar = (UIProgressBar)go.AddComponent(typeof(UIProgressBar));
            bar.states = GuiButtonProbe.Looks(new string[] { "Filled", "Empty" }, 0f);
            bar.managed = managed;
            go.active = true;
            bar.anchor = SpriteAnchor.MiddleCenter;
            bar.Setup(4f, 1f);
            bar.AddPointerHandler(delegate(ref POINTER_INFO ptr) { Trace.Add(name + ":" + ptr.action); });
            return bar;
        }

        static UIProgressBar Bar(string name)
        {
            return GuiControlProbe.Control<UIProgressBar>(name);
        }

        // The width each part keeps of its quad, from its vertices.
        static string Kept(SpriteRoot sprite)
        {
            if (sprite == null)
                return "none";
            if (sprite.MeshHolder == null)
                return "no mesh";
            Vector3[] v = sprite.MeshHolder.Vertices;
            return F(v[3].x - v[0].x);
        }

        // "value: bar kept | empty kept".
        public static string Set(string name, float value)
        {
            UIProgressBar bar = Bar(name);
            bar.Value = value;
            return F(bar.Value) + ": " + (bar.MeshHolder == null ? "no mesh" : Kept(bar)) + " | " + Kept(bar.emptySprite);
        }

        public static string EmptyBarName(string name)
        {
            UIProgressBar bar = Bar(name);
            return bar.emptySprite == null ? "none" : bar.emptySprite.name + " under " + bar.emptySprite.transform.parent.name;
        }

        // Clipped to a rectangle: whether each part took it, then unclipped.
        public static string Clip(string name, bool ignore)
        {
            UIProgressBar bar = Bar(name);
            bar.ignoreClipping = ignore;
            bar.emptySprite.ignoreClipping = ignore;
            bar.ClippingRect = new Rect3D(new Rect(-100f, -100f, 200f, 200f));
            string text = bar.Clipped + " " + bar.emptySprite.Clipped;
            bar.Unclip();
            return text + ", unclipped " + bar.Clipped + " " + bar.emptySprite.Clipped;
        }

        // Hidden and coloured, the empty bar follows.
        public static string HideAndColour(string name)
        {
            UIProgressBar bar = Bar(name);
            bar.Hide(true);
            bar.SetColor(new Color(0.5f, 0.25f, 1f, 1f));
            return bar.emptySprite.IsHidden + " " + F(bar.emptySprite.Color.g);
        }

        public static void SetContainer(string name, string container)
        {
            Bar(name).Container = GuiControlProbe.Control<ProbeContainer>(container);
        }

        // A finger's press and click handed to the bar as the manager would.
        public static void Press(string name)
        {
            POINTER_INFO ptr = new POINTER_INFO();
            ptr.kind = POINTER_INFO.POINTER_KIND.TOUCH_POINTER;
            foreach (POINTER_INFO.POINTER_ACTION action in new POINTER_INFO.POINTER_ACTION[] {
                         POINTER_INFO.POINTER_ACTION.DOWN, POINTER_INFO.POINTER_ACTION.CLICK })
            {
                ptr.action = action;
                Bar(name).ProcessPointer(ptr);
            }
        }

        // ---- drawn on a real device ----

        // A bar of 256 x 32 pixels at the screen's centre, 5 units away: its
        // filled look the first cell (red), its empty look the second (green).
        public static void DrawnBar(Material material, Camera camera, float value)
        {
            GameObject go = new GameObject("Drawn bar");
            go.active = false;
            go.transform.position = camera.ScreenToWorldPoint(new Vector3(240f, 160f, 5f));
            UIProgressBar bar = (UIProgressBar)go.AddComponent(typeof(UIProgressBar));
            bar.states = GuiButtonProbe.Looks(new string[] { "Filled", "Empty" }, 0f);
            go.active = true;
            bar.renderCamera = camera;
            bar.anchor = SpriteAnchor.MiddleCenter;
            float unit = GuiButtonProbe.PixelUnit(camera, 5f);
            bar.Setup(256f * unit, 32f * unit, GuiButtonProbe.FourCells(material));
            bar.Start();
            bar.Value = value;
        }
    }
}
