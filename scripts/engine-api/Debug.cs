using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // Script output into the engine log. The engine maps the level to its log
    // mode and attaches any stack trace itself.
    public sealed class Debug
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void Internal_Log(int level, string msg, Object obj);

        public static void Log(object message)
        {
            Internal_Log(0, message != null ? message.ToString() : "Null", null);
        }

        public static void LogWarning(object message)
        {
            Internal_Log(1, message.ToString(), null);
        }

        public static void LogError(object message)
        {
            Internal_Log(2, message.ToString(), null);
        }
    }
}
