using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // The base of the values a coroutine yields to tell the engine when to
    // resume it; the engine tells them apart by class.
    [StructLayout(LayoutKind.Sequential)]
    public class YieldInstruction
    {
    }
}
