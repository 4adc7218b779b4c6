using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // Text laid out as a mesh in the scene, drawn by the object's mesh renderer.
    public sealed class TextMesh : Component
    {
        public extern string text
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern Font font
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
