using System.Text;

namespace BehaviourTests
{
    // What the scripts did, in order; the test program reads and clears it.
    public static class Trace
    {
        private static StringBuilder s_Text = new StringBuilder();

        public static void Add(string entry)
        {
            if (s_Text.Length > 0)
                s_Text.Append(' ');
            s_Text.Append(entry);
        }

        public static void Collect()
        {
            System.GC.Collect();
            System.GC.WaitForPendingFinalizers();
            System.GC.Collect();
        }

        public static string Drain()
        {
            string text = s_Text.ToString();
            s_Text.Length = 0;
            return text;
        }
    }
}
