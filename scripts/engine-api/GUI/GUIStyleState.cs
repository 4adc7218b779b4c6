using System;
using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // The look of a style in one interaction state.
    [Serializable]
    [StructLayout(LayoutKind.Sequential)]
    public sealed class GUIStyleState
    {
        [SerializeField]
        internal Texture2D m_Background;
        [SerializeField]
        internal Color m_TextColor = new Color(0, 0, 0, 1);
        // The style whose engine record this state is part of, or null.
        internal GUIStyle m_Owner;

        public Texture2D background
        {
            get { return m_Background; }
        }

        public Color textColor
        {
            get { return m_TextColor; }
            set
            {
                m_TextColor = value;
                if (m_Owner != null)
                    m_Owner.Internal_ApplyToCache();
            }
        }
    }
}
