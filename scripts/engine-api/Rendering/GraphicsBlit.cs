using System;
using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    public sealed partial class Graphics
    {
        // Copies the source into the destination (null: the screen) with a
        // full-screen quad.
        public static void Blit(Texture source, RenderTexture dest)
        {
            Internal_BlitCopy(source, dest);
        }

        // The same quad drawn with the material, the source as its _MainTex:
        // one pass, or every pass for -1.
        public static void Blit(Texture source, RenderTexture dest, Material mat, int pass)
        {
            if (mat == null)
                throw new ArgumentNullException("mat");
            Internal_Blit(source, dest, mat, pass);
        }

        public static void Blit(Texture source, RenderTexture dest, Material mat)
        {
            Blit(source, dest, mat, -1);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void Internal_BlitCopy(Texture source, RenderTexture dest);
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void Internal_Blit(Texture source, RenderTexture dest, Material mat, int pass);
    }
}
