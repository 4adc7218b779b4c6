using System;
using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // A web request. This is the part coroutines rely on: the engine request
    // behind the handle (first field), which a coroutine waits on when it
    // yields the handle. The rest of the script API
    // (construction from a URL, data, text, errors) comes with the shell.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class WWW
    {
        internal IntPtr wwwPtr;

        private WWW()
        {
        }
    }
}
