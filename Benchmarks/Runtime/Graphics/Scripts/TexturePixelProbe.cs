using OrvexEngine;

namespace BenchmarkScripts
{
    // Loops that run inside the runtime, so that each measured item is one
    // whole-texture pixel call from a script.
    public static class TexturePixelProbe
    {
        public static int GetPixels(Texture2D texture, int count)
        {
            int length = 0;
            for (int i = 0; i < count; ++i)
                length += texture.GetPixels().Length;
            return length;
        }

        public static int SetPixels(Texture2D texture, Color[] colors, int count)
        {
            for (int i = 0; i < count; ++i)
                texture.SetPixels(colors);
            return count;
        }
    }
}
