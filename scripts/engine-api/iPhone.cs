using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    public sealed class iPhone
    {
        // The device generation code, fixed for the run.
        public static extern int generation
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
