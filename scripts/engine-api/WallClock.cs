using System;

namespace OrvexEngine
{
    // The device's clock, in local time; game time is Time's.
    public sealed class WallClock
    {
        public static DateTime now
        {
            get { return DateTime.Now; }
        }
    }
}
