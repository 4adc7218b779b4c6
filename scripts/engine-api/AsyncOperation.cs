using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // The script's handle of work the engine finishes over several frames
    // (a level load, say). Coroutines yield it to wait for the end. The
    // engine creates it and holds one reference of its operation record in
    // it, which the finaliser gives back.
    [StructLayout(LayoutKind.Sequential)]
    public class AsyncOperation
    {
#pragma warning disable 0649 // written by the engine only
        internal IntPtr operationPtr;
#pragma warning restore 0649

        public AsyncOperation()
        {
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void InternalDestroy();

        ~AsyncOperation()
        {
            InternalDestroy();
        }

        public extern bool isDone
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern float progress
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern int priority
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
