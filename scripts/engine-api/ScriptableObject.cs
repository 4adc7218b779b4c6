using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // A script object that lives without a game object.
    public class ScriptableObject : Object
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern ScriptableObject();
    }
}
