using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // The playback of one clip in one Animation component; the component
    // owns it, and the reference turns null when the state goes away.
    public sealed class AnimationState : NativeReference
    {
        public AnimationState()
        {
        }

        public extern WrapMode wrapMode
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern float speed
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern int layer
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern float length
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
