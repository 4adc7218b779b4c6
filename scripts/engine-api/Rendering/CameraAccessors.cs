using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // The camera (a derived one too) and the light of the component's game
    // object, or null.
    public partial class Component
    {
        public extern Camera camera
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Light light
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }

    // The game object's camera and light, or null.
    public sealed partial class GameObject
    {
        public extern Camera camera
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Light light
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
