using System;
using System.Collections.Generic;
using System.IO;

namespace BehaviourTests
{
    // The stage records read straight from text: what was read, or the
    // error that refused it.
    public static class StageDataProbe
    {
        public static string Config(string text)
        {
            try
            {
                StageConfig config = new StageConfig().Load(new StringReader(text));
                return config.Describe();
            }
            catch (StageDataException e)
            {
                return "error: " + e.Message;
            }
        }

        public static string Stage(string text)
        {
            try
            {
                StageFile file = new StageFile().Load(new StringReader(text));
                List<string> entries = new List<string>();
                foreach (TargetEntry entry in file.entries)
                    entries.Add(entry.Describe());
                return file.entries.Length + " entries" + (entries.Count > 0 ? ": " : "") +
                       string.Join(" ", entries.ToArray());
            }
            catch (StageDataException e)
            {
                return "error: " + e.Message;
            }
        }
    }
}
