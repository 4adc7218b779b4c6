using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // The older keyboard handle: only its release is left.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class iPhoneKeyboard
    {
#pragma warning disable 0169, 0414 // written by the engine only
        internal IntPtr keyboardWrapper;
#pragma warning restore 0169, 0414

        ~iPhoneKeyboard()
        {
            Destroy();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Destroy();
    }
}
