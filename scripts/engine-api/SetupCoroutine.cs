using System;
using System.Reflection;

namespace OrvexEngine
{
    // The engine calls these by name when a script method's argument does not
    // match its parameter directly: the class library's member invocation
    // finds the method (private ones too) and converts the argument.
    internal class SetupCoroutine
    {
        private const BindingFlags kInstanceFlags =
            BindingFlags.InvokeMethod | BindingFlags.NonPublic | BindingFlags.Public | BindingFlags.Instance;
        private const BindingFlags kStaticFlags =
            BindingFlags.InvokeMethod | BindingFlags.NonPublic | BindingFlags.Public | BindingFlags.Static;

        public static object InvokeMember(object behaviour, string name, object variable)
        {
            return behaviour.GetType().InvokeMember(name, kInstanceFlags, null, behaviour, ArgumentsOf(variable),
                                                    null, null, null);
        }

        public static object InvokeStatic(Type klass, string name, object variable)
        {
            return klass.InvokeMember(name, kStaticFlags, null, null, ArgumentsOf(variable), null, null, null);
        }

        private static object[] ArgumentsOf(object variable)
        {
            return variable == null ? null : new object[] { variable };
        }
    }
}
