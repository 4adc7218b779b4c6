using System;
using System.Diagnostics;

namespace OrvexEngine
{
    // The clock of held scrollbar arrows and slider tracks, in milliseconds.
    // It is monotonic, so that a wall-clock change (daylight saving, a time
    // sync) neither stalls nor races a held arrow; tests replace the source.
    internal static class GUIRepeatClock
    {
        static readonly Stopwatch s_Watch = Stopwatch.StartNew();
        static Func<double> s_Source;

        internal static double NowMilliseconds
        {
            get { return s_Source != null ? s_Source() : s_Watch.Elapsed.TotalMilliseconds; }
        }

        // Null puts the process clock back.
        internal static void SetSource(Func<double> source)
        {
            s_Source = source;
        }
    }
}
