using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // The renderer of the component's game object, or null.
    public partial class Component
    {
        public extern Renderer renderer
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }

    // The game object's renderer, or null.
    public sealed partial class GameObject
    {
        public extern Renderer renderer
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
