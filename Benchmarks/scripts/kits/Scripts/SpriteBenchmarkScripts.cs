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

        public static void KitFrame(int unused)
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

        // The manager drawn with the material, for the frame that counts its draw calls.
        public static void Show(Material material)
        {
            manager.SkinnedRenderer.sharedMaterial = material;
        }
    }

    // An atlas sprite that takes its one animation before it wakes.
    public class BenchAtlasSprite : AtlasSprite
    {
        public static AnimationDefinition pending;

        public override void Awake()
        {
            animationDefinitions = new AnimationDefinition[] { pending };
            base.Awake();
        }
    }

    // 1,000 atlas sprites looping 4 frames at 30 fps in one manager, each
    // bench frame a thirtieth of a second, and the loop a script would write
    // by hand stepping the same frame table into the same UVs and upload.
    // The sprites hang from a corner, so a new frame moves only its UVs.
    public static class AtlasBench
    {
        const float kFrameRate = 30f;
        const int kFrames = 4;
        static AtlasSprite[] sprites;
        static SpriteManager manager;
        static Rect[] frames;
        static float[] handClocks;
        static int[] handFrames;
        static Mesh handMesh;
        static Vector2[] handUVs;

        public static bool Make(int count)
        {
            AnimationDefinition walk = new AnimationDefinition("walk");
            walk.frames = new SpriteFrameRecord[kFrames];
            frames = new Rect[kFrames];
            for (int k = 0; k < kFrames; ++k)
            {
                frames[k] = new Rect(0.25f * k, 0.75f, 0.25f, 0.25f);
                walk.frames[k] = new SpriteFrameRecord();
                walk.frames[k].uvs = frames[k];
            }
            walk.frameRate = kFrameRate;
            walk.repeatCount = -1;

            GameObject holder = new GameObject("Atlas Bench Manager");
            holder.AddComponent(typeof(SkinnedMeshRenderer));
            manager = (SpriteManager)holder.AddComponent(typeof(SpriteManager));
            sprites = new AtlasSprite[count];
            for (int i = 0; i < count; ++i)
            {
                GameObject go = new GameObject("Atlas Sprite");
                go.transform.position = new Vector3(i % 40, i / 40, 10f);
                BenchAtlasSprite.pending = walk;
                AtlasSprite s = (AtlasSprite)go.AddComponent(typeof(BenchAtlasSprite));
                s.anchor = SpriteAnchor.UpperLeft;
                s.Managed = true;
                manager.AddSprite(s);
                s.SetSize(1f, 1f);
                s.PlayAnim(0);
                sprites[i] = s;
            }
            AnimationPump.FrameTime = () => 1f / kFrameRate;
            manager.LateUpdate();

            handClocks = new float[count];
            handFrames = new int[count];
            handMesh = new Mesh();
            handMesh.vertices = new Vector3[4 * count];
            handUVs = new Vector2[4 * count];
            handMesh.uv = handUVs;
            return manager.IsInitialized && AnimationPump.IsRunning;
        }

        public static void KitFrame(int unused)
        {
            AnimationPump.Instance.Update();
            manager.LateUpdate();
        }

        public static void HandFrame(int unused)
        {
            const float interval = 1f / kFrameRate;
            float elapsed = 1f / kFrameRate;
            for (int i = 0; i < handClocks.Length; ++i)
            {
                float t = handClocks[i] + elapsed;
                if (t >= interval)
                {
                    t -= interval;
                    int f = (handFrames[i] + 1) % kFrames;
                    handFrames[i] = f;
                    Rect r = frames[f];
                    int v = 4 * i;
                    handUVs[v] = new Vector2(r.x, r.y + r.height);
                    handUVs[v + 1] = new Vector2(r.x, r.y);
                    handUVs[v + 2] = new Vector2(r.x + r.width, r.y);
                    handUVs[v + 3] = new Vector2(r.x + r.width, r.y + r.height);
                }
                handClocks[i] = t;
            }
            handMesh.uv = handUVs;
        }

        public static void Show(Material material)
        {
            manager.SkinnedRenderer.sharedMaterial = material;
        }
    }
}
