using System;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.CompilerServices;

namespace ScriptingTests
{
    // Static entry points the engine-side tests call into.
    public static class ScriptingProbe
    {
        public static int Add(int a, int b)
        {
            return a + b;
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        public static void Throw()
        {
            throw new InvalidOperationException("boom"); // throw-line
        }

        // A frame of a library file outside the project sits on top; the
        // report names the script that called it.
        [MethodImpl(MethodImplOptions.NoInlining)]
        public static void ThrowThroughLibrary()
        {
            LibraryCode.Fail(); // library-caller-line
        }

        public static void ThrowUnreadableMessage()
        {
            throw new UnreadableMessageException();
        }

        public static bool SameObject(object a, object b)
        {
            return ReferenceEquals(a, b);
        }

        public static int InstanceIDOf(OrvexEngine.Object o)
        {
            return o.GetInstanceID();
        }

        // The engine pointer as the managed side sees its own field.
        public static IntPtr EnginePointerOf(OrvexEngine.Object o)
        {
            FieldInfo field = typeof(OrvexEngine.Object).GetField("enginePtr", BindingFlags.Instance | BindingFlags.NonPublic);
            return (IntPtr)field.GetValue(o);
        }

        public static Type ListOfIntType()
        {
            return typeof(List<int>);
        }

        public static int PointerSize()
        {
            return IntPtr.Size;
        }

        public static IntPtr FirstFieldOf(object o)
        {
            FieldInfo field = o.GetType().GetField("address", BindingFlags.Instance | BindingFlags.NonPublic);
            return (IntPtr)field.GetValue(o);
        }

        public static bool IsNull(OrvexEngine.Object o)
        {
            return o == null;
        }

        public static OrvexEngine.GameObject Find(string path)
        {
            return OrvexEngine.GameObject.Find(path);
        }
    }

    public class UnreadableMessageException : Exception
    {
        public override string Message
        {
            get { throw new NotSupportedException("no message"); }
        }
    }

    // The argument rules: each method reports what it received.
    public class ArgumentProbe
    {
        public string TakesInt(int value) { return "int " + value; }
        public string TakesFloat(float value) { return "float " + value.ToString("0.##"); }
        public string TakesDouble(double value) { return "double " + value.ToString("0.##"); }
        public string TakesBool(bool value) { return "bool " + value; }
        public string TakesString(string value) { return "string " + value; }
        public string TakesObject(object value) { return "object " + value; }
        public string TakesBase(ProbeBase value) { return "base " + value.GetType().Name; }
        public string TakesPoint(ProbePoint value) { return "point " + value.x; }
        public string TakesNothing() { return "nothing"; }
        public string TakesTwo(int a, int b) { return "two"; }
        private string Secret(long value) { return "secret " + value; }
        public static string StaticTakesLong(long value) { return "static long " + value; }

        private static int s_Touches;
        public void Touch() { ++s_Touches; }
        public void Fail() { throw new InvalidOperationException("direct"); }
        public static int Touches() { return s_Touches; }
    }

    // Its methods are all declared by the base class.
    public class DerivedArgumentProbe : ArgumentProbe
    {
    }

    public class ProbeBase
    {
    }

    public class ProbeDerived : ProbeBase
    {
    }

    public struct ProbePoint
    {
        public int x;
        public ProbePoint(int x) { this.x = x; }
    }

    // A native-record wrapper: the record's address in its first field.
    public class ProbeRecordHandle
    {
#pragma warning disable 0169 // written by the engine only
        private IntPtr address;
#pragma warning restore 0169
    }
}
