using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // The round-trip time to an IPv4 address, measured by the engine on a
    // thread of its own. Poll isDone; time is -1 while pending and when the
    // address did not answer.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class Ping
    {
        internal IntPtr pingPtr;

        public Ping(string address)
        {
            Internal_Create(address);
        }

        ~Ping()
        {
            DestroyPing();
        }

        // Lets the engine forget the request; the properties then read as ended.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void DestroyPing();

        public extern bool isDone
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern int time
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern string ip
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Internal_Create(string address);
    }
}
