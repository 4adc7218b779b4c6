using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // The audio source of the component's game object, or null.
    public partial class Component
    {
        public extern AudioSource audio
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }

    // The game object's audio source, or null.
    public sealed partial class GameObject
    {
        public extern AudioSource audio
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
