using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    public sealed class Handheld
    {
        public Handheld()
        {
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Vibrate();
    }
}
