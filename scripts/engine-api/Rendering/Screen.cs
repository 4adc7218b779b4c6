using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // The screen the player draws to.
    public static class Screen
    {
        // In pixels, as the screen is held now.
        public static extern int width
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern int height
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Seconds until the screen dims; -1 keeps it lit.
        public static extern int sleepTimeout
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
