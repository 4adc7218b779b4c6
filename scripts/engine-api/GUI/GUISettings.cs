using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // The text fields' settings of a skin.
    public sealed class GUISettings
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern float Internal_GetCursorFlashSpeed();
    }
}
