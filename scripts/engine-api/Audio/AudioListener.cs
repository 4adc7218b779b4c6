using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // The ear of the scene; its volume scales the whole mix.
    public sealed class AudioListener : Behaviour
    {
        public static extern float volume
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
