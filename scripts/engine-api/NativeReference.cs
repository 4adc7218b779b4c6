using System;
using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // The script handle of an engine record that is not an engine object; the
    // engine writes the record's address. A zero address counts as null.
    [StructLayout(LayoutKind.Sequential)]
    public class NativeReference
    {
        private IntPtr recordPtr;

        public NativeReference()
        {
        }

        public override bool Equals(object o)
        {
            return this == (o as NativeReference);
        }

        public override int GetHashCode()
        {
            // Truncated: on a 64-bit process the address does not fit 32 bits.
            return unchecked((int)recordPtr.ToInt64());
        }

        public static bool operator ==(NativeReference x, NativeReference y)
        {
            object lhs = x;
            object rhs = y;
            if (lhs == null && rhs == null)
                return true;
            if (lhs == null)
                return y.recordPtr == IntPtr.Zero;
            if (rhs == null)
                return x.recordPtr == IntPtr.Zero;
            return x.recordPtr == y.recordPtr;
        }

        public static bool operator !=(NativeReference x, NativeReference y)
        {
            return !(x == y);
        }
    }
}
