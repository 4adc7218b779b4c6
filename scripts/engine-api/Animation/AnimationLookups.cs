using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // The animation component of the component's game object, or null.
    public partial class Component
    {
        public extern Animation animation
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }

    public sealed partial class GameObject
    {
        // The game object's animation component, or null.
        public extern Animation animation
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The clip's pose at the time, written into this hierarchy at once.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SampleAnimation(AnimationClip clip, float time);

        // Replaced by the Animation component; logs an error.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void PlayAnimation(AnimationClip animation);
    }
}
