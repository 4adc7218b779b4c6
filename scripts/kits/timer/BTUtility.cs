using System.Globalization;

// Time amounts split into units, and their display text.
public static class BTUtility
{
    public struct TimeContainer
    {
        public int hours;
        public int minutes;
        public int seconds;
        public float fraction;

        // Whole seconds in the fraction carry upward; negative units become 0
        // (nothing is borrowed from the next larger unit). Carries are
        // summed in 64 bits and the hours held at the largest int.
        public TimeContainer(int hours, int minutes, int seconds, float fraction)
        {
            long whole = 0;
            if (fraction >= 1f)
            {
                double truncated = System.Math.Truncate((double)fraction);
                whole = truncated >= long.MaxValue / 2 ? long.MaxValue / 2 : (long)truncated;
                fraction = (float)(fraction - truncated);
            }
            else if (!(fraction >= 0f))
            {
                fraction = 0f;
            }
            long carry;
            long s = Normalise(seconds + whole, out carry);
            long m = Normalise(minutes + carry, out carry);
            long h = hours + carry;
            this.hours = h < 0 ? 0 : (h > int.MaxValue ? int.MaxValue : (int)h);
            this.minutes = (int)m;
            this.seconds = (int)s;
            this.fraction = fraction;
        }

        static long Normalise(long value, out long carry)
        {
            carry = 0;
            if (value >= 60)
            {
                carry = value / 60;
                return value % 60;
            }
            return value < 0 ? 0 : value;
        }

        // The unit products in 64 bits: 32-bit products overflow past 596 hours.
        public float TotalMilliseconds()
        {
            return fraction * 1000f + seconds * 1000L + minutes * 60000L + hours * 3600000L;
        }
    }

    public static TimeContainer MillisecondsToTime(float milliseconds)
    {
        return new TimeContainer(0, 0, 0, milliseconds / 1000f);
    }

    public static string FormatTime(TimeContainer t, int fractionDigits, bool padHours, bool padMinutes, bool padSeconds,
                                    bool hideZeroUnits, string hoursPrefix, string hoursSuffix, string minutesPrefix,
                                    string minutesSuffix, string secondsPrefix, string secondsSuffix,
                                    string fractionPrefix, string fractionSuffix)
    {
        hoursPrefix = hoursPrefix ?? "";
        hoursSuffix = hoursSuffix ?? "";
        minutesPrefix = minutesPrefix ?? "";
        minutesSuffix = minutesSuffix ?? "";
        secondsPrefix = secondsPrefix ?? "";
        secondsSuffix = secondsSuffix ?? "";
        string text = Unit(hoursPrefix, padHours, t.hours, hoursSuffix) + Unit(minutesPrefix, padMinutes, t.minutes, minutesSuffix) +
                      Unit(secondsPrefix, padSeconds, t.seconds, secondsSuffix);
        if (fractionDigits != 0)
        {
            text = text.Substring(0, text.Length - secondsSuffix.Length);
            text += fractionPrefix + FractionDigits(t.fraction, fractionDigits) + fractionSuffix;
        }
        if (hideZeroUnits && t.hours == 0)
        {
            int cut = hoursPrefix.Length + (padHours ? 2 : 1) + hoursSuffix.Length;
            if (t.minutes == 0)
                cut += minutesPrefix.Length + (padMinutes ? 2 : 1) + minutesSuffix.Length;
            text = text.Substring(System.Math.Min(cut, text.Length));
        }
        return text;
    }

    public static string FormatTime(float milliseconds, int fractionDigits, bool padHours, bool padMinutes,
                                    bool padSeconds, bool hideZeroUnits, string hoursPrefix, string hoursSuffix,
                                    string minutesPrefix, string minutesSuffix, string secondsPrefix,
                                    string secondsSuffix, string fractionPrefix, string fractionSuffix)
    {
        return FormatTime(MillisecondsToTime(milliseconds), fractionDigits, padHours, padMinutes, padSeconds,
                          hideZeroUnits, hoursPrefix, hoursSuffix, minutesPrefix, minutesSuffix, secondsPrefix,
                          secondsSuffix, fractionPrefix, fractionSuffix);
    }

    public static string FormatTime(int hours, int minutes, int seconds, float fraction, int fractionDigits,
                                    bool padHours, bool padMinutes, bool padSeconds, bool hideZeroUnits,
                                    string hoursPrefix, string hoursSuffix, string minutesPrefix,
                                    string minutesSuffix, string secondsPrefix, string secondsSuffix,
                                    string fractionPrefix, string fractionSuffix)
    {
        return FormatTime(new TimeContainer(hours, minutes, seconds, fraction), fractionDigits, padHours, padMinutes,
                          padSeconds, hideZeroUnits, hoursPrefix, hoursSuffix, minutesPrefix, minutesSuffix,
                          secondsPrefix, secondsSuffix, fractionPrefix, fractionSuffix);
    }

    static string Unit(string prefix, bool pad, int value, string suffix)
    {
        return prefix + (pad && value < 10 ? "0" : "") + value.ToString(CultureInfo.InvariantCulture) + suffix;
    }

    // The digits after the point, truncated; with a count outside 1 to 4
    // every digit of the text form, at least four.
    public static string FractionDigits(float fraction, int digits)
    {
        bool counted = digits >= 1 && digits <= 4;
        if (fraction == 0f)
            return counted ? new string('0', digits) : "";
        string text = ToPlainString(fraction);
        // A fraction just below 1 prints as "1": it shows as nines, never as
        // a whole second more.
        if (text == "1")
            return new string('9', counted ? digits : 4);
        if (text.Length < 6)
            text += "0000";
        if (counted)
            text = text.Substring(0, digits + 2);
        return text.Substring(2);
    }

    public static string ToPlainString(float value)
    {
        return ExpandExponent(value.ToString("G7", CultureInfo.InvariantCulture));
    }

    // "1.5E-05" becomes "0.000015".
    public static string ExpandExponent(string text)
    {
        int marker = text.IndexOfAny(new char[] { 'E', 'e' });
        if (marker < 0)
            return text;
        string mantissa = text.Substring(0, marker).Replace(".", "");
        int exponent;
        if (!int.TryParse(text.Substring(marker + 1), NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture, out exponent) ||
            exponent >= 0)
            return text;
        return "0." + new string('0', -exponent - 1) + mantissa;
    }
}
