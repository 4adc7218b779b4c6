using System;
using System.IO;
using System.Runtime.CompilerServices;
using System.Text;

namespace OrvexEngine
{
    // The class library's console output: whatever a script writes to the
    // console ends on the engine's console. Every other writing member of the
    // text writer reaches these two overrides.
    public sealed class OrvexLogWriter : TextWriter
    {
        public OrvexLogWriter()
        {
        }

        public static void Init()
        {
            Console.SetOut(new OrvexLogWriter());
        }

        public override Encoding Encoding
        {
            get { return Encoding.UTF8; }
        }

        public override void Write(char value)
        {
            WriteStringToOrvexLog(value.ToString());
        }

        public override void Write(string s)
        {
            WriteStringToOrvexLog(s);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void WriteStringToOrvexLog(string s);
    }
}
