using System;

namespace OrvexEngine
{
    // Thrown by GUIUtility.ExitGUI to leave OnGUI at once.
    public sealed class ExitGUIException : Exception
    {
        public ExitGUIException()
        {
        }
    }
}
