using System.Collections.Generic;
using OrvexEngine;

namespace ScriptingTests
{
    // Records the messages it receives, in order, as "name:value".
    public class MessageReceiver : MonoBehaviour
    {
        public static List<string> received = new List<string>();
        public string label = "";

        void Hello(int value)
        {
            received.Add(label + ":" + value);
        }

        void Ping()
        {
            received.Add(label + ":ping");
        }

        public static string Drain()
        {
            string text = string.Join(",", received.ToArray());
            received.Clear();
            return text;
        }
    }

    // Releases its native record through the engine from its finaliser.
    public class FinalizedProbe
    {
        private readonly int token;

        public FinalizedProbe(int token)
        {
            this.token = token;
        }

        ~FinalizedProbe()
        {
            ReleaseRecord(token);
        }

        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.InternalCall)]
        private static extern void ReleaseRecord(int token);

        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.NoInlining)]
        public static void MakeGarbage(int count)
        {
            for (int i = 0; i < count; ++i)
                new FinalizedProbe(i);
        }

        public static void CollectAndWait()
        {
            System.GC.Collect();
            System.GC.WaitForPendingFinalizers();
        }
    }
}
