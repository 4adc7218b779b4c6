using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // A texture whose pixels scripts can read and write while it is readable.
    // Rows run from the bottom of the picture up; writes reach the device on
    // Apply.
    public class Texture2D : Texture
    {
        // ARGB32 with mip maps.
        public Texture2D(int width, int height)
        {
            Internal_Create(this, width, height, 5, true, false);
        }

        public Texture2D(int width, int height, int format, bool mipmap)
        {
            Internal_Create(this, width, height, format, mipmap, false);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void Internal_Create(Texture2D texture, int width, int height, int format, bool mipmap,
                                                   bool linear);

        // A block of one mip level. A block outside the level, or one that is
        // not positive, is logged and nothing is written; the array must hold
        // blockWidth * blockHeight colours.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetPixels(int x, int y, int blockWidth, int blockHeight, Color[] colors, int miplevel);

        // The whole mip level.
        public void SetPixels(Color[] colors, int miplevel)
        {
            int w = LevelSize(width, miplevel);
            int h = LevelSize(height, miplevel);
            SetPixels(0, 0, w, h, colors, miplevel);
        }

        public void SetPixels(Color[] colors)
        {
            SetPixels(colors, 0);
        }

        // A bad block is logged and gives an empty array; one of more than
        // 2^31 - 1 pixels gives null.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Color[] GetPixels(int x, int y, int blockWidth, int blockHeight, int miplevel);

        public Color[] GetPixels(int miplevel)
        {
            int w = LevelSize(width, miplevel);
            int h = LevelSize(height, miplevel);
            return GetPixels(0, 0, w, h, miplevel);
        }

        public Color[] GetPixels()
        {
            return GetPixels(0);
        }

        // Uploads the pixels; with makeNoLongerReadable the texture frees
        // them and pixel access raises from then on.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Apply(bool updateMipmaps, bool makeNoLongerReadable);

        public void Apply()
        {
            Apply(true, false);
        }

        // C# takes shift counts modulo 32, as the level rule wants.
        private static int LevelSize(int size, int miplevel)
        {
            int levelSize = size >> miplevel;
            return levelSize < 1 ? 1 : levelSize;
        }
    }
}
