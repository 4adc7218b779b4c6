using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // The base of every texture asset. Its size is virtual: a render texture
    // answers with the size it was made with, not its uploaded one.
    public class Texture : Object
    {
        public virtual int height
        {
            get { return Internal_GetHeight(this); }
        }

        public virtual int width
        {
            get { return Internal_GetWidth(this); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern int Internal_GetWidth(Texture texture);
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern int Internal_GetHeight(Texture texture);
    }
}
