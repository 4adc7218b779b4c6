using System.Collections.Generic;

namespace ScriptedGUITests
{
    // What the probe scripts saw, read and emptied by the tests.
    public static class GUITrace
    {
        private static readonly List<string> s_Entries = new List<string>();

        public static void Add(string entry)
        {
            s_Entries.Add(entry);
        }

        // Nothing hot or focused, as at start.
        public static void ResetGUI()
        {
            OrvexEngine.GUIUtility.hotControl = 0;
            OrvexEngine.GUIUtility.keyboardControl = 0;
        }

        public static string Drain()
        {
            string text = string.Join(" ", s_Entries.ToArray());
            s_Entries.Clear();
            return text;
        }
    }
}
