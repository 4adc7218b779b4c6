using System;
using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // The GUI event being processed. Its fields are the engine's event
    // record, in the same order: the engine reads and writes them in place.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class Event
    {
        internal int m_Type;
        internal Vector2 m_MousePosition;
        internal Vector2 m_Delta;
        internal int m_Button;
        internal int m_Modifiers;
        internal float m_Pressure;
        internal int m_ClickCount;
        internal char m_Character;
        internal ushort m_KeyCode;
        // Owned by the engine's record.
        internal IntPtr m_CommandName;
    }
}
