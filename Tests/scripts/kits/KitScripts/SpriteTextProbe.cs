using System.Globalization;
using System.Text;
using System.Threading;
using OrvexEngine;

namespace BehaviourTests
{
    // A text whose working state the probes read.
    public class ProbeText : SpriteText
    {
        public Vector3[] Quads { get { return vertices; } }
        public Vector2[] Uvs { get { return uvs; } }
        public Color[] Colours { get { return characterColors; } }
        public Color[] QuadColours { get { return colors; } }
        public int[] Triangles { get { return triangles; } }
        public System.Collections.Generic.List<NewlineInsertInfo> Inserts { get { return newlineInserts; } }
        public Mesh OwnMesh { get { return mesh; } }
    }

    public static class SpriteTextProbe
    {
        static string F(float v) { return v.ToString("0.####", CultureInfo.InvariantCulture); }
        static string V(Vector3 v) { return "(" + F(v.x) + "," + F(v.y) + ")"; }
        static string C(Color c) { return "(" + F(c.r) + "," + F(c.g) + "," + F(c.b) + "," + F(c.a) + ")"; }
        static string Shown(string s) { return s.Replace("\n", "|"); }

        // One font pixel per local unit: size 16 over a 256 x 256 texture.
        static ProbeText NewText(TextAsset font, string name)
        {
            GameObject go = new GameObject(name);
            go.AddComponent(typeof(MeshFilter));
            go.AddComponent(typeof(MeshRenderer));
            ProbeText t = (ProbeText)go.AddComponent(typeof(ProbeText));
            t.SetFont(font, null);
            t.SetTextureSize(256, 256);
            t.dropMissingGlyphs = false;
            t.SetCharacterSize(16f);
            return t;
        }

        static string Inserts(ProbeText t)
        {
            StringBuilder s = new StringBuilder();
            foreach (SpriteText.NewlineInsertInfo entry in t.Inserts)
                s.Append("(" + entry.plainIndex + "," + entry.insertedCount + ")");
            return s.ToString();
        }

        // What the preparation pass makes of a string: displayed text,
        // break entries, plain text and the distinct runs of colour.
        public static string Prepare(TextAsset font, string text, float maxWidth, bool multiline, bool password, string culture)
        {
            CultureInfo saved = Thread.CurrentThread.CurrentCulture;
            if (culture.Length > 0)
                Thread.CurrentThread.CurrentCulture = new CultureInfo(culture);
            try
            {
                ProbeText t = NewText(font, "Prepare");
                t.maxWidth = maxWidth;
                t.multiline = multiline;
                t.password = password;
                t.Text = text;
                StringBuilder runs = new StringBuilder();
                string last = "";
                for (int k = 0; k < t.DisplayText.Length; ++k)
                {
                    string c = C(t.Colours[k]);
                    if (c != last)
                        runs.Append(" " + k + c);
                    last = c;
                }
                return Shown(t.DisplayText) + " " + Inserts(t) + " plain " + Shown(t.PlainText) + runs;
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = saved;
            }
        }

        // Every plain index maps to a display index and back, on random
        // strings of words, tags and breaks wrapped at random widths.
        public static string IndexRoundTrip(TextAsset font, int seed)
        {
            System.Random random = new System.Random(seed);
            string[] pieces = { "a", "b", "cd", "abcd", " ", "  ", "\n", "[#FF0000]", "RGBA(1,0,0,1)", "x.", "AV" };
            ProbeText t = NewText(font, "RoundTrip");
            for (int round = 0; round < 200; ++round)
            {
                StringBuilder s = new StringBuilder();
                for (int n = random.Next(1, 30); n > 0; --n)
                    s.Append(pieces[random.Next(pieces.Length)]);
                t.maxWidth = random.Next(5, 60);
                t.Text = s.ToString();
                for (int p = 0; p < t.PlainText.Length; ++p)
                {
                    int d = t.GetDisplayIndex(p);
                    if (t.GetPlainIndex(d) != p || d >= t.DisplayText.Length || t.DisplayText[d] != t.PlainText[p] &&
                        !(t.DisplayText[d] == '\n' && char.IsWhiteSpace(t.PlainText[p])))
                        return "\"" + Shown(s.ToString()) + "\" width " + t.maxWidth + ": plain " + p + " -> display " + d;
                }
            }
            return "ok";
        }

        static string Quad(ProbeText t, int i)
        {
            return V(t.Quads[4 * i]) + V(t.Quads[4 * i + 2]);
        }

        // Top-left and bottom-right corner of each quad.
        public static string Layout(TextAsset font, string text, int anchor, int alignment)
        {
            ProbeText t = NewText(font, "Layout");
            t.SetLineSpacing(1f);
            t.anchor = (SpriteText.SpriteTextAnchor)anchor;
            t.alignment = (SpriteText.SpriteTextAlignment)alignment;
            t.Text = text;
            StringBuilder s = new StringBuilder();
            for (int i = 0; i < text.Length; ++i)
                s.Append((i > 0 ? " " : "") + Quad(t, i));
            return s.ToString() + " block " + V(t.TopLeft) + V(t.BottomRight);
        }

        // Quads, UVs and corners of "ab" clipped at the given left edge.
        public static string Clip(TextAsset font, float left)
        {
            ProbeText t = NewText(font, "Clip");
            t.Text = "ab";
            t.ClippingRect = new Rect3D(new Rect(left, -100f, 100f, 200f));
            return Quad(t, 0) + " " + Quad(t, 1) + " uv " + F(t.Uvs[0].x) + "," + F(t.Uvs[1].x) + "," + F(t.Uvs[2].x) +
                   " block " + V(t.TopLeft) + " unclipped " + V(t.UnclippedTopLeft);
        }

        // The arrays are kept for shorter texts and replaced for longer ones
        // (the first build held the 11-character default text).
        public static string Capacity(TextAsset font)
        {
            ProbeText t = NewText(font, "Capacity");
            t.Text = "abcdabcdabcd";
            Vector3[] first = t.Quads;
            t.Text = "ab";
            bool kept = t.Quads == first;
            string collapsed = Quad(t, 2) + Quad(t, 3);
            t.Text = "abcdabcdabcdabcd";
            return "kept " + kept + " collapsed " + collapsed + " grown " + (t.Quads != first) + " mesh " +
                   t.OwnMesh.vertices.Length;
        }

        static uint Mix(uint hash, float value)
        {
            foreach (byte b in System.BitConverter.GetBytes(value))
                hash = (hash ^ b) * 16777619u;
            return hash;
        }

        // A digest of every byte of the four arrays the mesh is given and of the block's
        // corners: a signed zero or a rounding moved by a reordered sum shows
        // here where the corner probes above round it away.
        public static string Digest(TextAsset font, string text, int anchor, int alignment, float size, float spacing,
                                    float offsetZ, bool clip)
        {
            ProbeText t = NewText(font, "Digest");
            t.offsetZ = offsetZ;
            t.characterSpacing = spacing;
            t.anchor = (SpriteText.SpriteTextAnchor)anchor;
            t.alignment = (SpriteText.SpriteTextAlignment)alignment;
            t.SetCharacterSize(size);
            t.Text = text;
            if (clip)
                t.ClippingRect = new Rect3D(new Rect(3f, -11f, 21f, 200f));
            uint hash = 2166136261u;
            foreach (Vector3 v in t.Quads)
                hash = Mix(Mix(Mix(hash, v.x), v.y), v.z);
            foreach (Vector2 uv in t.Uvs)
                hash = Mix(Mix(hash, uv.x), uv.y);
            foreach (Color c in t.QuadColours)
                hash = Mix(Mix(Mix(Mix(hash, c.r), c.g), c.b), c.a);
            foreach (int i in t.Triangles)
                hash = (hash ^ (uint)i) * 16777619u;
            foreach (Vector3 v in new Vector3[] { t.TopLeft, t.BottomRight, t.UnclippedTopLeft, t.UnclippedBottomRight })
                hash = Mix(Mix(Mix(hash, v.x), v.y), v.z);
            return hash.ToString("x8");
        }

        // Line info, insertion points and nearest indexes, one per line.
        public static string Caret(TextAsset font, string text, int anchor, int alignment)
        {
            ProbeText t = NewText(font, "Caret");
            t.SetLineSpacing(1f);
            t.anchor = (SpriteText.SpriteTextAnchor)anchor;
            t.alignment = (SpriteText.SpriteTextAlignment)alignment;
            t.Text = text;
            StringBuilder s = new StringBuilder();
            for (int i = 0; i <= text.Length; ++i)
            {
                int line, start, end;
                int count = t.GetLineInfo(i, out line, out start, out end);
                s.Append(i + ": " + count + " " + line + " " + start + "-" + end + " " + V(t.GetCharacterPosition(i)) + "\n");
            }
            return s.ToString();
        }

        public static int Nearest(TextAsset font, string text, float x, float y)
        {
            ProbeText t = NewText(font, "Nearest");
            t.SetLineSpacing(1f);
            t.Text = text;
            return t.GetNearestCharacterIndex(new Vector3(x, y, 0f));
        }

        static ProbeText early;
        static ProbeText source;
        static ProbeText copy;

        // A text whose object is inactive, so the engine has not woken it,
        // given its string by a script.
        public static string SetBeforeAwake(TextAsset font)
        {
            GameObject go = new GameObject("Early");
            go.active = false;
            go.AddComponent(typeof(MeshFilter));
            go.AddComponent(typeof(MeshRenderer));
            early = (ProbeText)go.AddComponent(typeof(ProbeText));
            early.fontAsset = font;
            early.Text = "ab";
            go.active = true;
            return early.DisplayText;
        }

        public static string EarlyText()
        {
            return early.DisplayText;
        }

        // Pixel-matched size seen from a perspective camera at two distances,
        // then an explicit size.
        public static string PixelMatch(TextAsset font)
        {
            Camera camera = (Camera)new GameObject("Camera").AddComponent(typeof(Camera));
            camera.transform.position = new Vector3(0f, 0f, -10f);
            ProbeText t = NewText(font, "Pixels");
            t.matchScreenPixels = true;
            t.Text = "ab";
            t.RenderCamera = camera;
            float near = t.characterSize;
            camera.transform.position = new Vector3(0f, 0f, -20f);
            t.UpdateCamera();
            float far = t.characterSize;
            t.SetCharacterSize(3f);
            return F(far / near) + " " + (near > 0f) + " " + t.matchScreenPixels + " " + F(t.characterSize);
        }

        // A pixel-matched text that its placement puts 10 units in front of
        // the camera, at the camera when its string is set (before the engine
        // has started text or placement): the ratio of its character size to
        // a font size of screen pixels at 10, and its depth.
        public static string PlacedThenMeasured(TextAsset font)
        {
            Camera camera = (Camera)new GameObject("Camera").AddComponent(typeof(Camera));
            GameObject go = new GameObject("Placed");
            go.active = false;
            go.AddComponent(typeof(MeshFilter));
            go.AddComponent(typeof(MeshRenderer));
            ScreenPositioner placement = (ScreenPositioner)go.AddComponent(typeof(ScreenPositioner));
            placement.renderCamera = camera;
            placement.screenOffset = new Vector3(20f, -8f, 10f);
            ProbeText t = (ProbeText)go.AddComponent(typeof(ProbeText));
            t.fontAsset = font;
            t.renderCamera = camera;
            t.matchScreenPixels = true;
            go.active = true;
            t.Text = "ab";
            float pixel = Vector3.Distance(camera.ScreenToWorldPoint(new Vector3(0f, 1f, 10f)),
                                           camera.ScreenToWorldPoint(new Vector3(0f, 0f, 10f)));
            return F(t.characterSize / (16f * pixel)) + " " + F(camera.WorldToScreenPoint(go.transform.position).z);
        }

        public static void Clone(TextAsset font)
        {
            source = NewText(font, "Source");
            source.Text = "ab";
            copy = (ProbeText)((GameObject)Object.Instantiate(source.gameObject)).GetComponent(typeof(ProbeText));
        }

        public static string Cloned()
        {
            MeshFilter filter = (MeshFilter)source.GetComponent(typeof(MeshFilter));
            return copy.name + " " + (source.OwnMesh != null) + " " + (filter.sharedMesh == source.OwnMesh) + " " +
                   (copy.OwnMesh != null && copy.OwnMesh != source.OwnMesh);
        }

        // A colour animation of a text and a move of its object, then the
        // object deactivated: both stop where they are, with their callbacks.
        public static string DisableStopsAnimations(TextAsset font)
        {
            ProbeText t = NewText(font, "Animated");
            t.Text = "ab";
            TextColorAnimation.Do(t, LumoAnimation.ANIM_MODE.To, new Color(1f, 0f, 0f, 1f), null, 1f, 0f, null,
                                  a => Trace.Add("colour stopped"));
            LocalPositionAnimation.Do(t.gameObject, LumoAnimation.ANIM_MODE.To, Vector3.one, null, 1f, 0f, null,
                                      a => Trace.Add("move stopped"));
            int before = LumoAnimationManager.RunningCount;
            t.gameObject.active = false;
            return before + " -> " + LumoAnimationManager.RunningCount + " " + Trace.Drain() + " " + C(t.color);
        }

        // A very long text and a text without a font: logged, nothing thrown.
        public static string Hostile(TextAsset font)
        {
            ProbeText t = NewText(font, "Long");
            t.Text = new string('a', 20000);
            t.Text = new string('b', 20000);
            int shown = t.DisplayText.Length;
            // One word wrapped every two characters.
            t.maxWidth = 20f;
            t.Text = new string('c', 20000);
            shown += t.DisplayText.Length;
            GameObject go = new GameObject("Fontless");
            go.AddComponent(typeof(MeshFilter));
            go.AddComponent(typeof(MeshRenderer));
            ProbeText bare = (ProbeText)go.AddComponent(typeof(ProbeText));
            bare.Text = "abc";
            bare.SetLineSpacing(2f);
            bare.Copy(bare);
            return shown + " " + t.OwnMesh.vertices.Length + " fontless \"" + bare.DisplayText + "\"";
        }
    }
}
