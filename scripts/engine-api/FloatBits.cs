using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // The raw 32-bit pattern of a float, for the hashes of the math types:
    // unlike the class library's float hash, +0 and -0 give different bits.
    [StructLayout(LayoutKind.Explicit)]
    internal struct FloatBits
    {
        [FieldOffset(0)]
        private float m_Float;
        [FieldOffset(0)]
        private int m_Bits;

        internal static int Of(float value)
        {
            FloatBits bits = new FloatBits();
            bits.m_Float = value;
            return bits.m_Bits;
        }
    }
}
