using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // An event of a clip as the function it calls sees it. The engine lends
    // the event for the length of the call; only an event that owns its
    // record frees it when collected.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class AnimationEvent
    {
        private IntPtr m_Ptr;
        private int m_Source;

        ~AnimationEvent()
        {
            if (m_Source != 0)
                Destroy();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Destroy();
    }
}
