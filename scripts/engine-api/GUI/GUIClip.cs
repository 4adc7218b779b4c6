using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // The clip stack of the current OnGUI call and the GUI matrix. The
    // calls that change the stack rewrite the event's positions for the new
    // top clip.
    internal sealed class GUIClip
    {
        internal static void Push(Rect screenRect)
        {
            Push(screenRect, Vector2.zero);
        }

        internal static void Push(Rect screenRect, Vector2 scrollOffset)
        {
            Event evt = Event.current;
            Internal_Push(evt, evt != null ? (int)evt.type : 0, screenRect, scrollOffset, Vector2.zero, false);
        }

        internal static void Internal_Push(Event evt, int type, Rect screenRect, Vector2 scrollOffset,
                                           Vector2 renderOffset, bool resetOffset)
        {
            INTERNAL_CALL_Push(evt, type, ref screenRect, ref scrollOffset, ref renderOffset, resetOffset);
        }

        internal static void Pop()
        {
            Event evt = Event.current;
            Pop(evt, evt != null ? (int)evt.type : 0);
        }

        // A point of the current clip in screen coordinates.
        internal static Vector2 Unclip(Vector2 point)
        {
            INTERNAL_CALL_Unclip_Vector2_icall(ref point);
            return point;
        }

        internal static Rect Unclip(Rect rect)
        {
            INTERNAL_CALL_Unclip_Rect_icall(ref rect);
            return rect;
        }

        // A screen point in the current clip's coordinates.
        internal static Vector2 Clip(Vector2 point)
        {
            INTERNAL_CALL_Clip_Vector2_icall(ref point);
            return point;
        }

        internal static void SetMatrix(Event evt, int type, Matrix4x4 matrix)
        {
            INTERNAL_CALL_SetMatrix(evt, type, ref matrix);
        }

        // The pointer before any clip or matrix.
        internal static Vector2 GetAbsoluteMousePosition()
        {
            Vector2 position;
            INTERNAL_GetAbsoluteMousePosition(out position);
            return position;
        }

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
