using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // Draws from the engine's one script generator.
    public sealed class Random
    {
        // Between the bounds, both ends possible, in either order.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float Range(float min, float max);

        // min included, max excluded (for min < max).
        public static int Range(int min, int max)
        {
            return RandomRangeInt(min, max);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern int RandomRangeInt(int min, int max);

        // 0.0 to 1.0, both ends possible.
        public static extern float value
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
