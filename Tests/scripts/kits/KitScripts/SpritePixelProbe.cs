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
    }
}
