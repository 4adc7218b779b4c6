using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // Facts about the device; the rest of the class comes with the device
    // bindings.
    public sealed class SystemInfo
    {
        public static extern string deviceModel
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
