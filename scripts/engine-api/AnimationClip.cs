using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // An animation asset loaded with the game's data.
    public sealed class AnimationClip : Object
    {
        // The time of the latest key or event, in seconds.
        public extern float length
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
