using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // A view of the scene. Cameras draw in ascending depth; screen points are
    // in pixels from the bottom left, with z the distance from the camera.
    public sealed class Camera : Behaviour
    {
        // Changing it re-orders the cameras at once.
        public extern float depth
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Distance of the far clipping plane from the camera.
        public extern float farClipPlane
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Width over height of the projection.
        public extern float aspect
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The normalised viewport: (0, 0, 1, 1) is the whole screen.
        public Rect rect
        {
            set { INTERNAL_set_rect(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void INTERNAL_set_rect(ref Rect value);

        public extern float pixelWidth
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern float pixelHeight
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public Vector3 WorldToScreenPoint(Vector3 position)
        {
            Vector3 value;
            INTERNAL_CALL_WorldToScreenPoint(this, ref position, out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_WorldToScreenPoint(Camera self, ref Vector3 position, out Vector3 value);

        public Vector3 ScreenToWorldPoint(Vector3 position)
        {
            Vector3 value;
            INTERNAL_CALL_ScreenToWorldPoint(this, ref position, out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_ScreenToWorldPoint(Camera self, ref Vector3 position, out Vector3 value);

        // From the near plane through the screen point; z is ignored.
        public Ray ScreenPointToRay(Vector3 position)
        {
            Ray value;
            INTERNAL_CALL_ScreenPointToRay(this, ref position, out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_ScreenPointToRay(Camera self, ref Vector3 position, out Ray value);

        // The first enabled camera on an active game object tagged
        // "MainCamera", or null.
        public static extern Camera main
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static Camera mainCamera
        {
            get { return main; }
        }
    }
}
