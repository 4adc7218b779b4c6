using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // Keys, buttons, axes and typed text, as the input manager holds them for
    // the current frame.
    public sealed class Input
    {
        static Input()
        {
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern bool GetKeyDownInt(int key);

        public static bool GetKeyDown(KeyCode key)
        {
            return GetKeyDownInt((int)key);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool GetMouseButton(int button);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool GetButton(string buttonName);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float GetAxis(string axisName);

        public static extern string inputString
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern string compositionString
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern Vector3 mousePosition
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The touches updated in this frame.
        public static extern int touchCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Touch GetTouch(int index);

        // Fills the array with what GetTouch gives for each of its indices,
        // in one call rather than one a touch.
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CopyTouches(Touch[] touches);

        // This frame's touches, as GetTouch gives them. Every read refills
        // one array kept for that number of touches, so scripts that read
        // them each frame make no garbage; an array kept from an earlier
        // frame holds what the latest read of that count put in it.
        public static Touch[] touches
        {
            get
            {
                int count = touchCount;
                Touch[] result = TouchArrays.last;
                if (result == null || result.Length != count)
                    result = TouchArrays.Of(count);
                if (count > 0)
                    INTERNAL_CopyTouches(result);
                return result;
            }
        }

        // One array per touch count the shell's slots allow, the last one
        // used at hand. A class of its own without a static constructor, so
        // that reading its fields needs no initialisation check.
        private static class TouchArrays
        {
            private const int kTouchSlots = 16;
            private static Touch[][] s_ByCount;
            internal static Touch[] last;

            internal static Touch[] Of(int count)
            {
                if (count > kTouchSlots)
                    return new Touch[count];
                if (s_ByCount == null)
                    s_ByCount = new Touch[kTouchSlots + 1][];
                Touch[] array = s_ByCount[count];
                if (array == null)
                    s_ByCount[count] = array = new Touch[count];
                last = array;
                return array;
            }
        }

        // The shell's last accelerometer sample, in g.
        public static extern Vector3 acceleration
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Whether the view takes more than one finger at a time.
        public static extern bool multiTouchEnabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static Vector2 compositionCursorPos
        {
            set { INTERNAL_set_compositionCursorPos(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_set_compositionCursorPos(ref Vector2 value);
    }
}
