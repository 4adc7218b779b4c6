using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // The text fields' settings of a skin.
    [Serializable]
    [StructLayout(LayoutKind.Sequential)]
    public sealed class GUISettings
    {
        [SerializeField]
        internal bool m_DoubleClickSelectsWord = true;
        [SerializeField]
        internal bool m_TripleClickSelectsLine = true;
        [SerializeField]
        internal Color m_CursorColor = new Color(1, 1, 1, 1);
        [SerializeField]
        internal float m_CursorFlashSpeed = -1;
        [SerializeField]
        internal Color m_SelectionColor = new Color(0.5f, 0.5f, 1, 1);

        public bool doubleClickSelectsWord
        {
            get { return m_DoubleClickSelectsWord; }
        }

        public bool tripleClickSelectsLine
        {
            get { return m_TripleClickSelectsLine; }
        }

        public Color cursorColor
        {
            get { return m_CursorColor; }
        }

        // A negative (or NaN) speed means the platform's blink rate.
        public float cursorFlashSpeed
        {
            get { return m_CursorFlashSpeed >= 0 ? m_CursorFlashSpeed : Internal_GetCursorFlashSpeed(); }
        }

        public Color selectionColor
        {
            get { return m_SelectionColor; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern float Internal_GetCursorFlashSpeed();
    }
}
