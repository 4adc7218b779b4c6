using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // Four edge offsets in pixels: borders, padding, margins, overflow.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class RectOffset
    {
        internal int m_Left;
        internal int m_Right;
        internal int m_Top;
        internal int m_Bottom;
        // The style whose engine record these offsets are part of, or null.
        internal GUIStyle m_Owner;

        public RectOffset()
        {
        }

        public RectOffset(int left, int right, int top, int bottom)
        {
            m_Left = left;
            m_Right = right;
            m_Top = top;
            m_Bottom = bottom;
        }
    }
}
