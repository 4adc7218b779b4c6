using System;
using System.Collections.Generic;
using OrvexEngine;

namespace OrvexTests
{
    // The script half of the texture, screen, camera and light binding
    // tests, under the probe name the binding test support calls. The tables
    // return their failures.
    public static class BindingProbe
    {
        private sealed class Check
        {
            public readonly List<string> Failures = new List<string>();

            public void That(bool condition, string what)
            {
                if (!condition)
                    Failures.Add(what);
            }

            public void Near(Vector3 actual, Vector3 expected, float tolerance, string what)
            {
                if (!(Math.Abs(actual.x - expected.x) <= tolerance && Math.Abs(actual.y - expected.y) <= tolerance &&
                      Math.Abs(actual.z - expected.z) <= tolerance))
                    Failures.Add(what + ": " + actual + " instead of " + expected);
            }

            // The exception's type and, when given, its exact message.
            public void Throws<T>(string what, string message, Action action) where T : Exception
            {
                try
                {
                    action();
                    Failures.Add(what + ": no exception");
                }
                catch (T e)
                {
                    if (message != null && e.Message != message)
                        Failures.Add(what + ": message '" + e.Message + "'");
                }
                catch (Exception e)
                {
                    Failures.Add(what + ": " + e.GetType().Name + " " + e.Message);
                }
            }
        }

        // Distinct colours that survive the trip through bytes exactly.
        private static Color[] Pattern(int count, int seed)
        {
            Color[] colors = new Color[count];
            for (int i = 0; i < count; ++i)
                colors[i] = new Color(((i * 7 + seed) % 256) / 255f, ((i * 13 + 1) % 256) / 255f,
                                      ((i * 29 + seed * 3) % 256) / 255f, ((255 - i) % 256) / 255f);
            return colors;
        }

        private static bool Same(Color[] a, Color[] b)
        {
            if (a == null || b == null || a.Length != b.Length)
                return false;
            for (int i = 0; i < a.Length; ++i)
            {
                if (Math.Abs(a[i].r - b[i].r) > 1e-6f || Math.Abs(a[i].g - b[i].g) > 1e-6f ||
                    Math.Abs(a[i].b - b[i].b) > 1e-6f || Math.Abs(a[i].a - b[i].a) > 1e-6f)
                    return false;
            }
            return true;
        }

        // Textures ---------------------------------------------------------------------

        public static Texture2D NewTexture(int width, int height)
        {
            return new Texture2D(width, height);
        }

        public static Texture2D NewTextureOfFormat(int width, int height, int format, bool mipmap)
        {
            return new Texture2D(width, height, format, mipmap);
        }

        public static int WidthOf(Texture texture)
        {
            return texture.width;
        }

        public static int HeightOf(Texture texture)
        {
            return texture.height;
        }

        public static string[] PixelRoundTrips()
        {
            Check c = new Check();
            Texture2D texture = new Texture2D(4, 4, 5, false);
            Color[] whole = Pattern(16, 1);
            texture.SetPixels(whole);
            texture.Apply();
            c.That(Same(texture.GetPixels(), whole), "SetPixels, Apply, GetPixels gives the colours back");

            Color[] block = Pattern(4, 9);
            texture.SetPixels(1, 2, 2, 2, block, 0);
            c.That(Same(texture.GetPixels(1, 2, 2, 2, 0), block), "a block reads back");
            Color[] after = texture.GetPixels();
            c.That(Same(new Color[] {after[0], after[15]}, new Color[] {whole[0], whole[15]}),
                   "pixels outside the block keep their colours");
            c.That(Same(new Color[] {after[2 * 4 + 1], after[3 * 4 + 2]}, new Color[] {block[0], block[3]}), "rows run from the bottom up");

            Texture2D rgb = new Texture2D(2, 2, 3, false);
            rgb.SetPixels(new Color[] {Color.red, new Color(0, 1, 0, 0), new Color(0, 0, 1, 0.5f), Color.white});
            c.That(Same(new Color[] {rgb.GetPixels()[2]}, new Color[] {new Color(0, 0, 1, 1)}), "RGB24 keeps colour and reads alpha 1");
            return c.Failures.ToArray();
        }

        public static string[] MipLevels()
        {
            Check c = new Check();
            Texture2D texture = new Texture2D(16, 4);
            int[] expected = {64, 16, 4, 2, 1};
            for (int level = 0; level < expected.Length; ++level)
                c.That(texture.GetPixels(level).Length == expected[level], "level " + level + " block size");
            Color[] two = Pattern(2, 3);
            texture.SetPixels(two, 3);
            c.That(Same(texture.GetPixels(3), two), "level 3 (2 x 1) round trip");
            c.That(texture.GetPixels(5).Length == 0, "a level past the last reads nothing");

            Color[] red = new Color[64];
            for (int i = 0; i < red.Length; ++i)
                red[i] = Color.red;
            texture.SetPixels(red);
            texture.Apply(false, false);
            c.That(Same(texture.GetPixels(3), two), "Apply(false, false) leaves the smaller levels alone");
            texture.Apply();
            c.That(Same(texture.GetPixels(3), new Color[] {Color.red, Color.red}), "Apply() rebuilds the mip maps");
            return c.Failures.ToArray();
        }

        public static string[] BadBlocks()
        {
            Check c = new Check();
            Texture2D texture = new Texture2D(4, 4, 5, false);
            Color[] whole = Pattern(16, 5);
            texture.SetPixels(whole);

            int[,] blocks = {
                {0, 0, -2, -2, 0}, {0, 0, -1, 4, 0}, {0, 0, 0, 4, 0}, {3, 0, 4, 1, 0}, {0, -1, 1, 1, 0},
                {2147483600, 0, 100, 1, 0}, {0, 0, 1, 1, -1}, {0, 0, 1, 1, 1},
            };
            for (int i = 0; i < blocks.GetLength(0); ++i)
            {
                Color[] read = texture.GetPixels(blocks[i, 0], blocks[i, 1], blocks[i, 2], blocks[i, 3], blocks[i, 4]);
                c.That(read != null && read.Length == 0, "bad block " + i + " reads an empty array");
                texture.SetPixels(blocks[i, 0], blocks[i, 1], blocks[i, 2], blocks[i, 3], new Color[64], blocks[i, 4]);
            }
            c.That(texture.GetPixels(0, 0, 65536, 65536, 0) == null, "a block of more than 2^31 pixels reads null");
            c.That(texture.GetPixels(0, 0, -65536, -65536, 0).Length == 0,
                   "two negative sides are refused, not taken for a large block");
            texture.SetPixels(new Color[15]);
            texture.SetPixels(null);
            texture.SetPixels(0, 0, 65536, 65536, new Color[1], 0);
            c.That(Same(texture.GetPixels(), whole), "refused writes left every pixel alone");

            Texture2D empty = new Texture2D(0, 4, 5, false);
            c.That(empty.width == 0 && empty.height == 4, "a texture without columns keeps its size");
            Color[] none = empty.GetPixels();
            c.That(none != null && none.Length == 0, "a texture without columns reads an empty array");
            empty.SetPixels(new Color[4]);
            return c.Failures.ToArray();
        }

        public static string[] Unreadable()
        {
            Check c = new Check();
            Texture2D texture = new Texture2D(4, 4);
            texture.name = "Sealed";
            texture.Apply(true, true);
            string message = "Texture 'Sealed' is not readable, the texture memory can not be accessed from " +
                             "scripts. You can make the texture readable in the Texture Import Settings.";
            c.Throws<OrvexException>("GetPixels", message, () => texture.GetPixels());
            c.Throws<OrvexException>("SetPixels", message, () => texture.SetPixels(new Color[16]));
            c.Throws<OrvexException>("Apply", message, () => texture.Apply());
            c.That(texture.width == 4, "the size stays readable");
            return c.Failures.ToArray();
        }

        public static string[] RefusedCreation()
        {
            Check c = new Check();
            string message = "Failed to create texture because of invalid parameters.";
            c.Throws<OrvexException>("negative width", message, () => new Texture2D(-1, 4));
            c.Throws<OrvexException>("huge sides", message, () => new Texture2D(100000, 100000));
            c.Throws<OrvexException>("unknown format", message, () => new Texture2D(4, 4, 99, false));
            c.Throws<OrvexException>("negative format", message, () => new Texture2D(4, 4, -5, true));
            return c.Failures.ToArray();
        }

        // Calls on a texture whose engine object is gone; "" when each raised
        // the empty null-reference exception.
        public static string DestroyedTexture(Texture2D texture)
        {
            Check c = new Check();
            c.Throws<NullReferenceException>("width", "", () => { int w = texture.width; });
            c.Throws<NullReferenceException>("GetPixels", "", () => texture.GetPixels(0, 0, 1, 1, 0));
            c.Throws<NullReferenceException>("SetPixels", "", () => texture.SetPixels(0, 0, 1, 1, new Color[1], 0));
            c.Throws<NullReferenceException>("Apply", "", () => texture.Apply());
            c.Throws<NullReferenceException>("null width", null, () => { int w = ((Texture)null).width; });
            return string.Join("; ", c.Failures.ToArray());
        }

        // Screen -----------------------------------------------------------------------

        public static int[] ScreenSize()
        {
            return new int[] {Screen.width, Screen.height};
        }

        public static void SetSleepTimeout(int timeout)
        {
            Screen.sleepTimeout = timeout;
        }

        // Cameras and lights -------------------------------------------------------------

        public static Camera MainCamera()
        {
            Camera main = Camera.main;
            return main == Camera.mainCamera ? main : null;
        }

        public static void SetDepth(Camera camera, float depth)
        {
            camera.depth = depth;
        }

        public static float[] CameraSizes(Camera camera, float aspect, Rect rect)
        {
            camera.aspect = aspect;
            camera.rect = rect;
            return new float[] {camera.aspect, camera.pixelWidth, camera.pixelHeight};
        }

        public static string[] PointConversions(Camera camera)
        {
            Check c = new Check();
            Vector3[] points = {new Vector3(0, 0, 10), new Vector3(3, -2, 5), new Vector3(-40, 25, 90)};
            foreach (Vector3 point in points)
            {
                Vector3 screen = camera.WorldToScreenPoint(point);
                c.Near(camera.ScreenToWorldPoint(screen), point, 1e-3f * point.z, "round trip of " + point);
            }
            Vector3 ahead = camera.transform.position + new Vector3(0, 0, 10);
            Vector3 centre = camera.WorldToScreenPoint(ahead);
            c.Near(centre, new Vector3(camera.pixelWidth / 2, camera.pixelHeight / 2, 10), 1e-3f,
                   "the point ahead is the screen's centre");
            Ray ray = camera.ScreenPointToRay(new Vector3(centre.x, centre.y, 123));
            c.Near(ray.direction, new Vector3(0, 0, 1), 1e-5f, "the ray through the centre looks ahead");
            c.Near(ray.origin, camera.transform.position + new Vector3(0, 0, 0.3f), 1e-4f,
                   "the ray starts on the near plane");
            Ray corner = camera.ScreenPointToRay(Vector3.zero);
            c.That(corner.direction.x < 0 && corner.direction.y < 0, "the bottom-left ray leans down and left");
            return c.Failures.ToArray();
        }

        public static Ray RayOf(Camera camera, Vector3 position)
        {
            return camera.ScreenPointToRay(position);
        }

        public static Color LightColor(Light light, Color color)
        {
            light.color = color;
            return light.color;
        }

        public static OrvexEngine.Object[] Lookups(GameObject gameObject, Component component)
        {
            return new OrvexEngine.Object[] {gameObject.camera, gameObject.light, component.camera, component.light};
        }

        public static string DestroyedCameraAndLight(Camera camera, Light light)
        {
            Check c = new Check();
            c.Throws<NullReferenceException>("depth", "", () => { float d = camera.depth; });
            c.Throws<NullReferenceException>("set_depth", "", () => camera.depth = 1);
            c.Throws<NullReferenceException>("aspect", "", () => { float a = camera.aspect; });
            c.Throws<NullReferenceException>("rect", "", () => camera.rect = new Rect(0, 0, 1, 1));
            c.Throws<NullReferenceException>("pixelWidth", "", () => { float w = camera.pixelWidth; });
            c.Throws<NullReferenceException>("WorldToScreenPoint", "", () => camera.WorldToScreenPoint(Vector3.one));
            c.Throws<NullReferenceException>("ScreenToWorldPoint", "", () => camera.ScreenToWorldPoint(Vector3.one));
            c.Throws<NullReferenceException>("ScreenPointToRay", "", () => camera.ScreenPointToRay(Vector3.one));
            c.Throws<NullReferenceException>("light colour", "", () => { Color l = light.color; });
            c.Throws<NullReferenceException>("set light colour", "", () => light.color = Color.red);
            c.Throws<NullReferenceException>("camera lookup", "", () => { Camera k = camera.camera; });
            c.Throws<NullReferenceException>("null camera depth", null, () => { float d = ((Camera)null).depth; });
            return string.Join("; ", c.Failures.ToArray());
        }
    }
}
