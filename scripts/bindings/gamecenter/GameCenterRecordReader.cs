using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using OrvexEngine;

// A key of a Game Center payload whose value does not fit its record field.
// Key names the key read, with the nested record's key after a dot
// ("score.rank").
public class GameCenterRecordException : FormatException
{
    public readonly string Key;

    public GameCenterRecordException(string key, string reason)
        : base("\"" + key + "\" " + reason)
    {
        Key = key;
    }
}

// The conversion rules of the Game Center records. Numbers arrive as doubles
// and are converted as they are, never through their text, so neither the
// device's language nor the 15 digits of a printed double change them; a
// number sent as text is read in the invariant culture. An absent key leaves
// the field at its default; a present value that does not fit is an error
// naming the key.
internal struct GameCenterRecordReader
{
    private const NumberStyles kNumberStyle = NumberStyles.Float | NumberStyles.AllowThousands;
    private static readonly DateTime s_Epoch = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc);
    // 2^63: the first double above every 64-bit integer.
    private const double kLongLimit = 9223372036854775808.0;

    private readonly Hashtable m_Table;
    private readonly string m_Prefix;

    public GameCenterRecordReader(Hashtable table, string prefix)
    {
        if (table == null)
            throw new ArgumentNullException("table");
        m_Table = table;
        m_Prefix = prefix;
    }

    public bool Has(string key)
    {
        return m_Table.ContainsKey(key);
    }

    public string Text(string key)
    {
        return m_Table[key] as string;
    }

    public bool Flag(string key)
    {
        if (!Has(key))
            return false;
        object value = m_Table[key];
        if (!(value is bool))
            throw Bad(key, "is not true or false");
        return (bool)value;
    }

    public int Integer(string key)
    {
        double number = Number(key, 0.0);
        if (number != Math.Floor(number) || number < int.MinValue || number > int.MaxValue)
            throw Bad(key, "is not a whole number of 32 bits");
        return (int)number;
    }

    public long Long(string key)
    {
        double number = Number(key, 0.0);
        if (number != Math.Floor(number) || number < -kLongLimit || number >= kLongLimit)
            throw Bad(key, "is not a whole number of 64 bits");
        return (long)number;
    }

    public float Real(string key)
    {
        float real = (float)Number(key, 0.0);
        if (float.IsInfinity(real) || float.IsNaN(real))
            throw Bad(key, "is not a finite 32-bit number");
        return real;
    }

    // Seconds since 1970, to the nearest 100-nanosecond tick.
    public DateTime Date(string key)
    {
        if (!Has(key))
            return new DateTime();
        double ticks = Math.Round(Number(key, 0.0) * TimeSpan.TicksPerSecond, MidpointRounding.AwayFromZero);
        double limit = (double)(DateTime.MaxValue.Ticks - s_Epoch.Ticks);
        if (!(ticks >= -s_Epoch.Ticks && ticks <= limit))
            throw Bad(key, "is not a date");
        return new DateTime(s_Epoch.Ticks + (long)ticks, DateTimeKind.Utc);
    }

    // The nested object's table: null when the key is absent or null.
    public Hashtable Table(string key)
    {
        object value = m_Table[key];
        if (value != null && !(value is Hashtable))
            throw Bad(key, "is not an object");
        return (Hashtable)value;
    }

    // The nested record's errors name the key they sit under.
    public string Nested(string key)
    {
        return m_Prefix + key + ".";
    }

    private double Number(string key, double absent)
    {
        if (!Has(key))
            return absent;
        object value = m_Table[key];
        if (value is double)
            return (double)value;
        double parsed;
        string text = value as string;
        if (text != null && double.TryParse(text, kNumberStyle, CultureInfo.InvariantCulture, out parsed) &&
            !double.IsNaN(parsed) && !double.IsInfinity(parsed))
            return parsed;
        throw Bad(key, "is not a number");
    }

    private GameCenterRecordException Bad(string key, string reason)
    {
        return new GameCenterRecordException(m_Prefix + key, reason);
    }

    // The list builders: one record per element of a JSON array, in order.
    // An element that is not an object or does not convert is left out with
    // one warning naming its index and key; a text that is no array gives
    // null with one error.
    public static List<T> ListFromJson<T>(string json, Func<Hashtable, T> make)
    {
        string builder = typeof(T).Name + ".FromJson";
        ArrayList elements = JsonExtensions.ArrayListFromJson(json);
        if (elements == null)
        {
            Debug.LogError(builder + ": the payload is not a JSON array" +
                           (Json.LastError != null ? " (" + Json.LastError + ")" : ""));
            return null;
        }
        List<T> records = new List<T>(elements.Count);
        for (int i = 0; i < elements.Count; ++i)
        {
            Hashtable table = elements[i] as Hashtable;
            if (table == null)
            {
                Debug.LogWarning(builder + ": element " + i + " skipped: it is not an object");
                continue;
            }
            try
            {
                records.Add(make(table));
            }
            catch (GameCenterRecordException bad)
            {
                Debug.LogWarning(builder + ": element " + i + " skipped: " + bad.Message);
            }
        }
        return records;
    }

    // A record's one-line text form: its class, then each field's name and
    // value, read the same in every culture.
    public static string Show(string record, params object[] namesAndValues)
    {
        System.Text.StringBuilder line = new System.Text.StringBuilder(record);
        for (int i = 0; i + 1 < namesAndValues.Length; i += 2)
        {
            object value = namesAndValues[i + 1];
            IFormattable formattable = value as IFormattable;
            line.Append(i == 0 ? " " : ", ").Append(namesAndValues[i]).Append(": ");
            line.Append(value == null ? "null"
                        : formattable != null ? formattable.ToString(null, CultureInfo.InvariantCulture)
                                              : value.ToString());
        }
        return line.ToString();
    }
}
