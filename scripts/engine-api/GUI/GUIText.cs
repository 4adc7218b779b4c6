using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // Screen-space text placed in viewport units by its transform.
    public sealed class GUIText : GUIElement
    {
        public extern string text
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The text's own copy of its material (the built-in font material when it has none).
        public extern Material material
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
