using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // A texture cameras draw into.
    public sealed class RenderTexture : Texture
    {
        public override int width
        {
            get { return Internal_GetWidth(this); }
        }

        public override int height
        {
            get { return Internal_GetHeight(this); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern int Internal_GetWidth(RenderTexture texture);
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern int Internal_GetHeight(RenderTexture texture);
    }
}
