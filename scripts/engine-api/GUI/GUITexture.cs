using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // A screen-space image placed in viewport units by its transform.
    public sealed class GUITexture : GUIElement
    {
        public Color color
        {
            get
            {
                Color value;
                INTERNAL_get_color(out value);
                return value;
            }
            set { INTERNAL_set_color(ref value); }
        }

        public extern Texture texture
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public Rect pixelInset
        {
            set { INTERNAL_set_pixelInset(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void INTERNAL_get_color(out Color value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void INTERNAL_set_color(ref Color value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void INTERNAL_set_pixelInset(ref Rect value);
    }
}
