using System.Text;
using OrvexEngine;

namespace KitBenchmarks
{
    // A label and a paragraph of the sprite kit's bitmap text against
    // script loops filling the same arrays from the same glyphs.
    public static class TextBench
    {
        static SpriteText label;
        static SpriteText paragraph;
        static BitmapFontDefinition font;
        static string[] labels;
        static string[] paragraphs;
        // The hand-written loop's mesh and arrays, one set sized for each
        // text as the text's own are.
        class Arrays
        {
            public Mesh mesh = new Mesh();
            public Vector3[] vertices;
            public Vector2[] uvs;
            public Color[] colors;
            public int[] triangles;

            public Arrays(int quads)
            {
                vertices = new Vector3[4 * quads];
                uvs = new Vector2[4 * quads];
                colors = new Color[4 * quads];
                triangles = new int[6 * quads];
                for (int i = 0; i < quads; ++i)
                {
                    triangles[6 * i] = 4 * i;
                    triangles[6 * i + 1] = 4 * i + 3;
                    triangles[6 * i + 2] = 4 * i + 1;
                    triangles[6 * i + 3] = 4 * i + 3;
                    triangles[6 * i + 4] = 4 * i + 2;
                    triangles[6 * i + 5] = 4 * i + 1;
                }
            }
        }
        static Arrays labelArrays;
        static Arrays paragraphArrays;
        static StringBuilder wrapped = new StringBuilder();
        const float ParagraphWidth = 400f;

        static SpriteText NewText(TextAsset asset, string name)
        {
            GameObject go = new GameObject(name);
            go.AddComponent(typeof(MeshFilter));
            go.AddComponent(typeof(MeshRenderer));
            SpriteText t = (SpriteText)go.AddComponent(typeof(SpriteText));
            t.SetFont(asset, null);
            t.SetTextureSize(256, 256);
            t.SetCharacterSize(16f);
            return t;
        }

        // Words of 2 to 8 letters from a fixed sequence (the benchmark host
        // has no System.Random).
        static string Words(int length, uint seed)
        {
            StringBuilder s = new StringBuilder();
            while (s.Length < length)
            {
                seed = seed * 1664525u + 1013904223u;
                for (uint n = 2 + (seed >> 24) % 7; n > 0 && s.Length < length; --n)
                {
                    seed = seed * 1664525u + 1013904223u;
                    s.Append((char)('a' + (seed >> 24) % 26));
                }
                if (s.Length < length)
                    s.Append(' ');
            }
            return s.ToString();
        }

        public static bool Make(TextAsset asset)
        {
            font = FontRegistry.GetFont(asset);
            if (font == null)
                return false;
            label = NewText(asset, "Label");
            paragraph = NewText(asset, "Paragraph");
            paragraph.maxWidth = ParagraphWidth;
            labels = new string[] { Words(200, 1), Words(200, 2) };
            paragraphs = new string[] { Words(2000, 3), Words(2000, 4) };
            labelArrays = new Arrays(200);
            paragraphArrays = new Arrays(2000);
            label.Text = labels[0];
            paragraph.Text = paragraphs[0];
            return label.DisplayText.Length == 200 && paragraph.DisplayText.IndexOf('\n') > 0;
        }

        public static void LabelFrame(int frame)
        {
            label.Text = labels[frame & 1];
        }

        public static void ParagraphFrame(int frame)
        {
            paragraph.Text = paragraphs[frame & 1];
        }

        // Greedy wrap at spaces, then one quad per character.
        static void Fill(string s, float width, Arrays a)
        {
            wrapped.Length = 0;
            float line = 0f;
            int lastSpace = -1;
            for (int i = 0; i < s.Length; ++i)
            {
                char c = s[i];
                if (c == ' ')
                    lastSpace = wrapped.Length;
                wrapped.Append(c);
                line += font.GetAdvance(c);
                if (width > 0f && line > width && lastSpace >= 0)
                {
                    wrapped[lastSpace] = '\n';
                    line = font.GetWidth(wrapped, lastSpace + 1, wrapped.Length - 1);
                    lastSpace = -1;
                }
            }
            Vector3[] vertices = a.vertices;
            Vector2[] uvs = a.uvs;
            Color[] colors = a.colors;
            Vector3 pen = Vector3.zero;
            for (int i = 0; i < wrapped.Length; ++i)
            {
                char c = wrapped[i];
                int v = 4 * i;
                BitmapFontGlyph g = font.GetGlyph(c);
                if (c == '\n' || g == null)
                {
                    vertices[v] = vertices[v + 1] = vertices[v + 2] = vertices[v + 3] = Vector3.zero;
                    if (c == '\n')
                        pen = new Vector3(0f, pen.y - 18f, 0f);
                    continue;
                }
                Rect r = g.uvRect;
                Vector3 p = pen + new Vector3(g.xOffset, g.yOffset, 0f);
                float w = r.width * 256f, h = r.height * 256f;
                vertices[v] = p;
                vertices[v + 1] = new Vector3(p.x, p.y - h, p.z);
                vertices[v + 2] = new Vector3(p.x + w, p.y - h, p.z);
                vertices[v + 3] = new Vector3(p.x + w, p.y, p.z);
                uvs[v] = new Vector2(r.x, r.y + r.height);
                uvs[v + 1] = new Vector2(r.x, r.y);
                uvs[v + 2] = new Vector2(r.x + r.width, r.y);
                uvs[v + 3] = new Vector2(r.x + r.width, r.y + r.height);
                colors[v] = colors[v + 1] = colors[v + 2] = colors[v + 3] = Color.white;
                pen.x += g.xAdvance;
            }
            a.mesh.vertices = vertices;
            a.mesh.uv = uvs;
            a.mesh.colors = colors;
            a.mesh.triangles = a.triangles;
            a.mesh.RecalculateBounds();
        }

        public static void HandLabelFrame(int frame)
        {
            Fill(labels[frame & 1], 0f, labelArrays);
        }

        public static void HandParagraphFrame(int frame)
        {
            Fill(paragraphs[frame & 1], ParagraphWidth, paragraphArrays);
        }
    }
}
