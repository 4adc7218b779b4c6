using System.Reflection;
using OrvexEngine;

namespace BehaviourTests
{
    // The least concrete sprite: set up at once, as the kit's sprites are.
    public class ProbeSprite : SpriteRoot
    {
        public override void Awake()
        {
            base.Awake();
            Init();
        }
        public override void SetState(int index) { }
        public override int GetStateIndex(string name) { return -1; }
        public override Vector2 GetNativePixelSize(System.Func<string, string> pathFromId,
                                                   System.Func<string, Texture2D> loadAsset)
        {
            return Vector2.zero;
        }
        public Vector2 Inset { get { return uvInsetOffset; } }
    }

    public static class SpriteProbe
    {
        static string F(float v) { return v.ToString("0.####"); }
        static string V(Vector3 v) { return "(" + F(v.x) + "," + F(v.y) + "," + F(v.z) + ")"; }
        static string V(Vector2 v) { return "(" + F(v.x) + "," + F(v.y) + ")"; }
        static string R(Rect r) { return "(" + F(r.x) + "," + F(r.y) + "," + F(r.width) + "," + F(r.height) + ")"; }

        static string Quad(SpriteRoot sprite)
        {
            Vector3[] v = sprite.GetVertices();
            return V(v[0]) + V(v[1]) + V(v[2]) + V(v[3]);
        }

        static T Field<T>(object owner, string name)
        {
            System.Type type = owner.GetType();
            FieldInfo field = null;
            for (; field == null && type != null; type = type.BaseType)
                field = type.GetField(name, BindingFlags.Instance | BindingFlags.NonPublic | BindingFlags.Public);
            return (T)field.GetValue(owner);
        }

        static ProbeSprite NewSprite(string name)
        {
            return (ProbeSprite)new GameObject(name).AddComponent(typeof(ProbeSprite));
        }

        // One row per case: the four vertices.
        public static string Geometry()
        {
            ProbeSprite s = NewSprite("Geometry");
            s.SetSize(2f, 1f);
            string text = "offset " + Quad(s);
            s.anchor = SpriteAnchor.UpperLeft;
            s.offset = new Vector3(1f, 1f, 0f);
            s.SetSize(4f, 2f);
            text += "\nXY " + Quad(s);
            s.SetPlane(SpritePlane.YZ);
            text += "\nYZ " + Quad(s);
            s.SetPlane(SpritePlane.XY);
            s.SetOffset(Vector3.zero);
            s.SetWindingOrder(QuadWinding.CounterClockwise);
            s.SetSize(4f, 2f);
            text += "\nccw " + Quad(s);
            return text;
        }

        // Crops and clips on an upper-left 4 x 2 quad showing the whole texture.
        public static string Crops()
        {
            ProbeSprite s = NewSprite("Crops");
            s.anchor = SpriteAnchor.UpperLeft;
            s.SetTextureSize(256, 256);
            s.SetUVs(new Rect(0f, 0f, 1f, 1f));
            s.SetSize(4f, 2f);
            s.CropRight(0.25f);
            string text = "right " + F(s.BottomRightVertex.x) + " " + F(s.UVRect.xMax);
            s.CropLeft(2f);
            text += "\nuncrop " + F(s.BottomRightVertex.x) + " " + F(s.UVRect.xMax) + " " + s.UVRect.x;
            // Every edge moves in by one inset, also in the crop and clip forms.
            s.SetPixelInset(2f, 2f);
            text += "\ninset " + R(s.UVRect);
            s.CropBottom(0.5f);
            text += "\ninset+crop " + R(s.UVRect);
            s.Uncrop();
            s.ClippingRect = new Rect3D(new Rect(-10f, -10f, 20f, 20f));
            text += "\ninset+clip " + R(s.UVRect);
            s.Unclip();
            s.SetPixelInset(0f, 0f);
            // A rectangle right of the quad collapses it at its left edge.
            s.ClippingRect = new Rect3D(new Rect(10f, -5f, 3f, 10f));
            text += "\nright of " + F(s.TopLeftVertex.x) + " " + F(s.BottomRightVertex.x);
            s.Unclip();
            // Clipping without a rectangle keeps the quad whole.
            ProbeSprite t = NewSprite("NoRect");
            t.anchor = SpriteAnchor.UpperLeft;
            t.SetSize(4f, 2f);
            t.Clipped = true;
            text += "\nno rect " + t.Clipped + " " + Quad(t);
            return text;
        }

        public static string UVs()
        {
            ProbeSprite s = NewSprite("UVs");
            string text = "none " + V(s.PixelPointToUV(0, 0)) + V(s.PixelExtentToUV(128, 64));
            s.SetTextureSize(256, 256);
            text += "\n256 " + V(s.PixelPointToUV(0, 0)) + V(s.PixelExtentToUV(128, 64));
            s.SetUVsFromPixelRect(new Rect(0f, 0f, 256f, 256f));
            s.SetPixelInset(2f, 2f);
            text += "\ninset " + F(s.UVRect.x * 256f) + " " + F((s.UVRect.width - 1f) * 256f);
            return text;
        }

        // ---- edit-time snapshots ----

        static ProbeSprite edited;

        // Edits of a sprite's settings as the edit-time refresh sees them:
        // what each one reports, what switching to managed and hiding at
        // start do, and a grid sprite's moved rectangle.
        public static string Snapshots()
        {
            edited = (ProbeSprite)new GameObject("Edited").AddComponent(typeof(ProbeSprite));
            edited.Start();
            SpriteSettingsSnapshot snapshot = new SpriteSettingsSnapshot();
            snapshot.Capture(edited);
            string text = "same " + snapshot.HasChanged(edited);
            edited.color = new Color(1f, 0f, 0f, 1f);
            text += " colour " + snapshot.HasChanged(edited);
            snapshot.Capture(edited);
            text += " then " + snapshot.HasChanged(edited);
            edited.startHidden = true;
            text += " start hidden " + snapshot.HasChanged(edited) + " " + edited.IsHidden;
            snapshot.Capture(edited);
            edited.managed = true;
            text += " managed " + snapshot.HasChanged(edited) + " " + edited.Managed + " " +
                    (edited.MeshHolder == null);

            GridAnimatedSprite grid = (GridAnimatedSprite)new GameObject("Grid").AddComponent(typeof(GridAnimatedSprite));
            grid.Start();
            SpriteSettingsSnapshot gridSnapshot = new GridAnimatedSpriteSnapshot();
            gridSnapshot.Capture(grid);
            grid.uvsInitialized = true;
            grid.rectCornerPixel = new Vector2(16f, 15f);
            text += " | grid moved " + gridSnapshot.HasChanged(grid) + " " + grid.uvsInitialized;
            gridSnapshot.Capture(grid);
            text += " then " + gridSnapshot.HasChanged(grid);
            return text;
        }

        // The sprite switched to managed has no renderer or filter of its own left.
        public static string EditedDrawsNoMesh()
        {
            return (edited.renderer == null) + " " + (edited.GetComponent(typeof(MeshFilter)) == null);
        }
    }
}
