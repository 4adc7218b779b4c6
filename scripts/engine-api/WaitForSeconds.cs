using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // Yielded from a coroutine: resume once the game clock has advanced by
    // seconds (scaled time). The engine reads the field directly.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class WaitForSeconds : YieldInstruction
    {
        internal float seconds;

        public WaitForSeconds(float seconds)
        {
            this.seconds = seconds;
        }
    }
}
