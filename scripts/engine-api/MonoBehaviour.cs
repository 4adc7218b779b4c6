using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // The base of every script component.
    public class MonoBehaviour : Behaviour
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern MonoBehaviour();

        public static void print(object message)
        {
            Debug.Log(message);
        }
    }
}
