using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // What Graphics.DrawTexture draws, passed to the engine by reference.
    internal struct DrawTextureArguments
    {
        public Rect screenRect;
        public Texture texture;
        public Rect sourceRect;
        public int leftBorder;
        public int rightBorder;
        public int topBorder;
        public int bottomBorder;
        public Color32 color;
        public Material material;
    }

    // Drawing straight to the screen.
    public sealed partial class Graphics
    {
        // Draws at once, in the pixel coordinates the GUI has set up.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void DrawTexture(ref DrawTextureArguments arguments);
    }
}
