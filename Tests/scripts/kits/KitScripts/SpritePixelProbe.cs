using OrvexEngine;

namespace BehaviourTests
{
    // Sprites for a camera frame on a real device: a 256 x 256 texture of
    // 64-pixel cells, each of its own colour.
    public static class SpritePixelProbe
    {
        const int Cell = 64;

        // Rows from the texture's bottom, as the texture stores them.
        static Color CellColor(int column, int row)
        {
            int i = row * 4 + column;
            return new Color((40 + 13 * i) / 255f, (200 - 11 * i) / 255f, (90 + 7 * i) / 255f, 1f);
        }

        // A square texture of the size, its pixels coloured by column and row.
        static Material Painted(Material material, int size, System.Func<int, int, Color> colour)
        {
            Texture2D texture = new Texture2D(size, size);
            Color[] pixels = new Color[size * size];
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    pixels[y * size + x] = colour(x, y);
            texture.SetPixels(pixels);
            texture.Apply();
            material.mainTexture = texture;
            return material;
        }

        static Material Cells(Material material)
        {
            return Painted(material, 4 * Cell, (x, y) => CellColor(x / Cell, y / Cell));
        }

        static string Bytes(Color c)
        {
            return (int)Mathf.Round(c.r * 255f) + " " + (int)Mathf.Round(c.g * 255f) + " " + (int)Mathf.Round(c.b * 255f);
        }

        static SpriteManager NewManager(Material material)
        {
            GameObject go = new GameObject("Manager");
            ((SkinnedMeshRenderer)go.AddComponent(typeof(SkinnedMeshRenderer))).sharedMaterial = material;
            return (SpriteManager)go.AddComponent(typeof(SpriteManager));
        }

        // Sized to screen pixels with its top-left corner on screen (100, 200).
        static PixelRectSprite CornerSprite(string name, Camera camera)
        {
            GameObject go = new GameObject(name);
            go.transform.position = camera.ScreenToWorldPoint(new Vector3(100f, 200f, 5f));
            PixelRectSprite s = (PixelRectSprite)go.AddComponent(typeof(PixelRectSprite));
            s.renderCamera = camera;
            s.anchor = SpriteAnchor.UpperLeft;
            s.matchScreenPixels = true;
            return s;
        }

        // The top half of the second cell of the top row, 64 x 32 texels, in
        // the corner; the result is the colour it must show.
        public static string PlaceSprite(Material material, Camera camera, bool managed)
        {
            Cells(material);
            PixelRectSprite s = CornerSprite("Pixels", camera);
            SpriteManager manager = null;
            if (managed)
            {
                manager = NewManager(material);
                s.Managed = true;
                manager.AddSprite(s);
                s.Setup(1f, 1f, new Vector2(Cell, Cell / 2 - 1), new Vector2(Cell, Cell / 2));
            }
            else
            {
                s.Setup(1f, 1f, new Vector2(Cell, Cell / 2 - 1), new Vector2(Cell, Cell / 2), material);
            }
            s.Start();
            if (manager != null)
                manager.LateUpdate();
            return Bytes(CellColor(1, 3));
        }

        // A managed sprite over a white texture, the same 64 x 32 pixels,
        // fading from white to red over a second; the test runs the frames.
        public static void FadeSprite(Material material, Camera camera)
        {
            Painted(material, Cell, (x, y) => Color.white);
            PixelRectSprite s = CornerSprite("Fading", camera);
            SpriteManager manager = NewManager(material);
            s.Managed = true;
            manager.AddSprite(s);
            s.Setup(1f, 1f, new Vector2(0f, Cell / 2 - 1), new Vector2(Cell, Cell / 2));
            s.Start();
            SpriteColorAnimation.Do(s, LumoAnimation.ANIM_MODE.To, new Color(1f, 0f, 0f, 1f),
                                    LumoAnimation.GetInterpolator(LumoAnimation.EASING_TYPE.Linear), 1f, 0f, null, null);
        }

        // Sprites in a 20 x 10 grid across the view, all in one manager.
        public static void ManySprites(Material material, Camera camera, int count)
        {
            SpriteManager manager = NewManager(Cells(material));
            for (int i = 0; i < count; ++i)
            {
                GameObject go = new GameObject("S" + i);
                go.transform.position = camera.ScreenToWorldPoint(new Vector3(12f + 24f * (i % 20), 16f + 30f * (i / 20), 5f));
                PixelRectSprite s = (PixelRectSprite)go.AddComponent(typeof(PixelRectSprite));
                s.renderCamera = camera;
                s.matchScreenPixels = true;
                s.Managed = true;
                manager.AddSprite(s);
                s.Setup(1f, 1f, new Vector2((i % 4) * Cell, Cell - 1), new Vector2(16, 16));
                s.Start();
            }
            manager.LateUpdate();
        }

        // ---- frame animations and text ----

        // An inactive object at screen (100, 200), 5 units in front of the
        // camera, so that what is added to it wakes once it is set up; with a
        // material, it draws a mesh of its own with it.
        static GameObject CornerObject(string name, Camera camera, Material material)
        {
            GameObject go = new GameObject(name);
            go.active = false;
            go.transform.position = camera.ScreenToWorldPoint(new Vector3(100f, 200f, 5f));
            if (material != null)
            {
                go.AddComponent(typeof(MeshFilter));
                ((MeshRenderer)go.AddComponent(typeof(MeshRenderer))).sharedMaterial = material;
            }
            return go;
        }

        // An atlas sprite in the corner, 64 x 64 screen pixels, looping the
        // first three cells of the top row at 10 fps; the test runs the
        // frames. The colours of the three cells, in order.
        public static string AtlasCells(Material material, Camera camera, bool managed)
        {
            Cells(material);
            AnimationDefinition walk = new AnimationDefinition("walk");
            walk.frames = new SpriteFrameRecord[3];
            for (int k = 0; k < 3; ++k)
            {
                walk.frames[k] = new SpriteFrameRecord();
                walk.frames[k].uvs = new Rect(0.25f * k, 0.75f, 0.25f, 0.25f);
            }
            walk.frameRate = 10f;
            walk.repeatCount = -1;
            GameObject go = CornerObject("Walker", camera, managed ? null : material);
            AtlasSprite s = (AtlasSprite)go.AddComponent(typeof(AtlasSprite));
            s.animationDefinitions = new[] { walk };
            s.renderCamera = camera;
            s.anchor = SpriteAnchor.UpperLeft;
            s.matchScreenPixels = true;
            s.managed = managed;
            go.active = true;
            SpriteManager manager = managed ? NewManager(material) : null;
            if (manager != null)
                manager.AddSprite(s);
            s.Start();
            s.PlayAnim(0);
            if (manager != null)
                manager.LateUpdate();
            return Bytes(CellColor(0, 3)) + "|" + Bytes(CellColor(1, 3)) + "|" + Bytes(CellColor(2, 3));
        }

        // A grid sprite cross-fading from the first cell of the top row to
        // the second at 10 fps, on its own mesh with the two-UV material, in
        // the corner at 64 x 64 screen pixels; the test runs a quarter of a
        // frame. The colour a quarter of the way: three parts of the first
        // cell, one of the second.
        public static string CrossFade(Material material, Camera camera)
        {
            Cells(material);
            GridFrameAnimation cells = new GridFrameAnimation();
            cells.gridStartPixel = new Vector2(0f, Cell - 1);
            cells.cellPixelSize = new Vector2(Cell, Cell);
            cells.columns = 2;
            cells.rows = 1;
            cells.cellCount = 2;
            FrameAnimationSequence fade = new FrameAnimationSequence();
            fade.name = "fade";
            fade.frameRate = 10f;
            fade.repeatCount = -1;
            fade.AddSegment(cells);
            GameObject go = CornerObject("Fader", camera, material);
            GridAnimatedSprite s = (GridAnimatedSprite)go.AddComponent(typeof(GridAnimatedSprite));
            s.animations = new[] { fade };
            s.renderCamera = camera;
            s.anchor = SpriteAnchor.UpperLeft;
            s.matchScreenPixels = true;
            s.blendFrames = true;
            s.rectCornerPixel = new Vector2(0f, Cell - 1);
            s.rectPixelSize = new Vector2(Cell, Cell);
            go.active = true;
            s.Start();
            s.PlayAnim(0);
            Color a = CellColor(0, 3), b = CellColor(1, 3);
            return Bytes(new Color(0.75f * a.r + 0.25f * b.r, 0.75f * a.g + 0.25f * b.g, 0.75f * a.b + 0.25f * b.b, 1f));
        }

        // A font texture whose glyph cells are boxes of their own colour: A
        // red, V green, the rest clear.
        static Material GlyphBoxes(Material material)
        {
            return Painted(material, 256, (x, y) => y < 240 || x >= 32 ? new Color(0f, 0f, 0f, 0f)
                                                    : x < 16 ? new Color(1f, 0f, 0f, 1f) : new Color(0f, 1f, 0f, 1f));
        }

        // "AV" a font pixel per screen pixel, its top-left corner on screen
        // (100, 200); when the given number of screen pixels is positive,
        // clipped that far right of its corner.
        public static void PixelText(Material material, Camera camera, TextAsset font, float clipAt)
        {
            GameObject go = CornerObject("Label", camera, GlyphBoxes(material));
            SpriteText t = (SpriteText)go.AddComponent(typeof(SpriteText));
            t.fontAsset = font;
            t.renderCamera = camera;
            t.matchScreenPixels = true;
            go.active = true;
            t.Text = "AV";
            if (clipAt > 0f)
            {
                Vector3 o = go.transform.position;
                float pixel = t.characterSize / 16f;
                t.ClippingRect = new Rect3D(new Rect(o.x - 100f * pixel, o.y - 100f * pixel, 100f * pixel + clipAt * pixel,
                                                     200f * pixel));
            }
        }
    }
}
