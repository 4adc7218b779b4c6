using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // Debug lines drawn in the editor's scene view; the player has no scene
    // view, so its engine side draws nothing.
    public sealed class Gizmos
    {
        public Gizmos()
        {
        }

        public static Color color
        {
            set { INTERNAL_set_color(ref value); }
        }

        public static void DrawLine(Vector3 from, Vector3 to)
        {
            INTERNAL_CALL_DrawLine(ref from, ref to);
        }

        public static void DrawWireCube(Vector3 center, Vector3 size)
        {
            INTERNAL_CALL_DrawWireCube(ref center, ref size);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_set_color(ref Color value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_DrawLine(ref Vector3 from, ref Vector3 to);
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_DrawWireCube(ref Vector3 center, ref Vector3 size);
    }
}
