using OrvexEngine;

namespace KitBenchmarks
{
    // 1,000 managed sprites whose colour and texture rectangle change every
    // frame, and the loop a script would write by hand for the same quads:
    // the same arrays filled, the same two uploads to a mesh of as many
    // vertices.
    public static class SpriteBench
    {
        static readonly Color[] kColors = {
            new Color(1f, 0f, 0f, 1f), new Color(0f, 1f, 0f, 1f), new Color(0f, 0f, 1f, 1f), new Color(1f, 1f, 0f, 1f),
            new Color(1f, 1f, 1f, 1f), new Color(0f, 1f, 1f, 1f), new Color(1f, 0f, 1f, 1f), new Color(0.5f, 0.5f, 0.5f, 1f),
        };
        static Rect[] rects;
        static PixelRectSprite[] sprites;
        static SpriteManager manager;
        static Mesh handMesh;
        static Color[] handColors;
        static Vector2[] handUVs;
        static int frame;

        public static bool Make(int count)
        {
            rects = new Rect[kColors.Length];
            for (int i = 0; i < rects.Length; ++i)
                rects[i] = new Rect(0.125f * i, 0.5f, 0.125f, 0.25f);
            GameObject holder = new GameObject("Sprite Bench Manager");
            holder.AddComponent(typeof(SkinnedMeshRenderer));
            manager = (SpriteManager)holder.AddComponent(typeof(SpriteManager));
            sprites = new PixelRectSprite[count];
            for (int i = 0; i < count; ++i)
            {
                GameObject go = new GameObject("Sprite");
                go.transform.position = new Vector3(i % 40, i / 40, 10f);
                PixelRectSprite s = (PixelRectSprite)go.AddComponent(typeof(PixelRectSprite));
                s.Managed = true;
                manager.AddSprite(s);
                s.SetSize(1f, 1f);
                sprites[i] = s;
            }
            manager.LateUpdate();

            handMesh = new Mesh();
            handMesh.vertices = new Vector3[4 * count];
            handColors = new Color[4 * count];
            handUVs = new Vector2[4 * count];
            handMesh.uv = handUVs;
            handMesh.colors = handColors;
            return manager.IsInitialized;
        }

        public static void SpriteFrame(int unused)
        {
            ++frame;
            for (int i = 0; i < sprites.Length; ++i)
            {
                int k = (i + frame) & 7;
                sprites[i].SetColor(kColors[k]);
                sprites[i].SetUVs(rects[k]);
            }
            manager.LateUpdate();
        }

        public static void HandFrame(int unused)
        {
            ++frame;
            for (int i = 0; i < sprites.Length; ++i)
            {
                int k = (i + frame) & 7;
                Color c = kColors[k];
                Rect r = rects[k];
                int v = 4 * i;
                handColors[v] = handColors[v + 1] = handColors[v + 2] = handColors[v + 3] = c;
                handUVs[v] = new Vector2(r.x, r.y + r.height);
                handUVs[v + 1] = new Vector2(r.x, r.y);
                handUVs[v + 2] = new Vector2(r.x + r.width, r.y);
                handUVs[v + 3] = new Vector2(r.x + r.width, r.y + r.height);
            }
            handMesh.colors = handColors;
            handMesh.uv = handUVs;
        }
    }
}
