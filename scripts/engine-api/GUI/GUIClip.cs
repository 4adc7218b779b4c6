using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // The clip stack of the current OnGUI call and the GUI matrix. The
    // calls that change the stack rewrite the event's positions for the new
    // top clip.
    internal sealed class GUIClip
    {
        internal static extern Rect visibleRect
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        internal static extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Begin(Event evt, int type);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_CALL_Push(Event evt, int type, ref Rect screenRect,
            ref Vector2 scrollOffset, ref Vector2 renderOffset, bool resetOffset);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Pop(Event evt, int type);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void End(int type);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void EndThroughException();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_CALL_SetMatrix(Event evt, int type, ref Matrix4x4 matrix);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Matrix4x4 GetMatrix();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_GetAbsoluteMousePosition(out Vector2 position);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_CALL_Clip_Vector2_icall(ref Vector2 point);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_CALL_Unclip_Vector2_icall(ref Vector2 point);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_CALL_Unclip_Rect_icall(ref Rect rect);
    }
}
