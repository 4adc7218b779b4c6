using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // The look of a style in one interaction state.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class GUIStyleState
    {
        internal Texture2D m_Background;
        internal Color m_TextColor = new Color(0, 0, 0, 1);
        // The style whose engine record this state is part of, or null.
        internal GUIStyle m_Owner;
    }
}
