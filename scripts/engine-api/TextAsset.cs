using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // Text (or bytes) loaded with the game's data.
    public class TextAsset : Object
    {
        public extern string text
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public override string ToString()
        {
            return text;
        }
    }
}
