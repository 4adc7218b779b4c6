using System.Runtime.InteropServices;
using OrvexEngine;

namespace BehaviourTests
{
    // A binding in the plugins' manner over two entries the test program
    // exports: the native entry is called only on the iPhone player.
    public static class ProbeBinding
    {
        [DllImport("__Internal")]
        private static extern int _probeIsReady(string name);

        [DllImport("__Internal")]
        private static extern string _probeEcho(string text);

        public static bool IsReady(string name)
        {
            if (Application.platform == RuntimePlatform.IPhonePlayer)
                return _probeIsReady(name) != 0;
            return false;
        }

        public static string Echo(string text)
        {
            if (Application.platform == RuntimePlatform.IPhonePlayer)
                return _probeEcho(text);
            return null;
        }

        public static string Both(string name)
        {
            return IsReady(name) + " " + (Echo(name) ?? "null");
        }
    }
}
