using System;
using System.Globalization;
using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // Four edge offsets in pixels: borders, padding, margins, overflow. A
    // style's own records push the style to the engine on every change; a
    // free-standing record only stores.
    [Serializable]
    [StructLayout(LayoutKind.Sequential)]
    public sealed class RectOffset
    {
        [SerializeField]
        internal int m_Left;
        [SerializeField]
        internal int m_Right;
        [SerializeField]
        internal int m_Top;
        [SerializeField]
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

        public int left
        {
            get { return m_Left; }
            set
            {
                m_Left = value;
                Changed();
            }
        }

        public int right
        {
            get { return m_Right; }
            set
            {
                m_Right = value;
                Changed();
            }
        }

        public int top
        {
            get { return m_Top; }
            set
            {
                m_Top = value;
                Changed();
            }
        }

        public int bottom
        {
            get { return m_Bottom; }
            set
            {
                m_Bottom = value;
                Changed();
            }
        }

        public int horizontal
        {
            get { return m_Left + m_Right; }
        }

        public int vertical
        {
            get { return m_Top + m_Bottom; }
        }

        // Neither clamps: offsets larger than the rectangle give a negative size.
        public Rect Add(Rect rect)
        {
            return new Rect(rect.x - m_Left, rect.y - m_Top, rect.width + m_Left + m_Right,
                            rect.height + m_Top + m_Bottom);
        }

        public Rect Remove(Rect rect)
        {
            return new Rect(rect.x + m_Left, rect.y + m_Top, rect.width - m_Left - m_Right,
                            rect.height - m_Top - m_Bottom);
        }

        // One push for all four values.
        internal void Assign(RectOffset other)
        {
            m_Left = other.m_Left;
            m_Right = other.m_Right;
            m_Top = other.m_Top;
            m_Bottom = other.m_Bottom;
            Changed();
        }

        private void Changed()
        {
            if (m_Owner != null)
                m_Owner.Internal_ApplyToCache();
        }

        public override string ToString()
        {
            return string.Format(CultureInfo.InvariantCulture, "RectOffset (l:{0} r:{1} t:{2} b:{3})", m_Left,
                                 m_Right, m_Top, m_Bottom);
        }
    }
}
