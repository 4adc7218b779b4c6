using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

// JSON over the class library's containers. Objects decode to Hashtable (or
// Dictionary<string, object> with useGenericContainers), arrays to ArrayList
// (or List<object>), numbers to double. Texts come from peers and native
// answers: malformed input, nesting deeper than MaxDepth and texts longer
// than MaxLength give null, and LastError names the reason and the
// character position (null after a decode that worked). The one exception
// is a number that is no number at all (a lone "-", "1-2"): it raises the
// class library's FormatException, which callers of the kit are written to
// catch.
public static class Json
{
    public static int MaxDepth = 128;
    public static int MaxLength = 16 * 1024 * 1024;

    [ThreadStatic]
    private static string s_LastError;

    public static string LastError
    {
        get { return s_LastError; }
    }

    public static object Decode(string json)
    {
        return Decode(json, false);
    }

    public static object Decode(string json, bool useGenericContainers)
    {
        s_LastError = null;
        if (json == null)
            return null;
        if (json.Length > MaxLength)
        {
            s_LastError = "JSON text of " + json.Length + " characters is longer than " + MaxLength;
            return null;
        }
        JsonParser parser = new JsonParser(json.ToCharArray(), useGenericContainers);
        int index = 0;
        object value = parser.ParseValue(ref index, 0);
        if (parser.Error != null)
        {
            s_LastError = parser.Error;
            return null;
        }
        return value;
    }

    public static string Encode(object value)
    {
        JsonWriter writer = new JsonWriter();
        writer.WriteValue(value, 0);
        return writer.ToString();
    }

    // The fields marked with JsonFieldAttribute, by their keys; nested data
    // objects deeper than MaxDepth (a cycle, usually) end as null.
    public static Hashtable ObjectToTable(object data)
    {
        return ObjectToTable(data, 0);
    }

    private static Hashtable ObjectToTable(object data, int depth)
    {
        Hashtable table = new Hashtable();
        if (data == null)
            return table;
        const System.Reflection.BindingFlags kFields =
            System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.Public |
            System.Reflection.BindingFlags.NonPublic;
        foreach (System.Reflection.FieldInfo field in data.GetType().GetFields(kFields))
        {
            foreach (object attribute in field.GetCustomAttributes(typeof(JsonFieldAttribute), true))
            {
                JsonFieldAttribute json = (JsonFieldAttribute)attribute;
                object value = field.GetValue(data);
                if (json.isList || json.isNested)
                {
                    if (depth >= MaxDepth)
                    {
                        table[json.key] = null;
                        continue;
                    }
                }
                if (json.isList)
                {
                    ArrayList list = new ArrayList();
                    IEnumerable elements = value as IEnumerable;
                    if (elements != null)
                    {
                        foreach (object element in elements)
                            list.Add(ObjectToTable(element, depth + 1));
                    }
                    table[json.key] = list;
                }
                else if (json.isNested)
                    table[json.key] = ObjectToTable(value, depth + 1);
                else
                    table[json.key] = value;
            }
        }
        return table;
    }
}

// Marks a field of a data class for Json.ObjectToTable.
[AttributeUsage(AttributeTargets.Field, AllowMultiple = true, Inherited = true)]
public sealed class JsonFieldAttribute : Attribute
{
    public string key;
    public bool isNested;
    public bool isList;

    public JsonFieldAttribute(string key)
    {
        this.key = key;
    }

    public JsonFieldAttribute(string key, bool isNested, bool isList)
    {
        this.key = key;
        this.isNested = isNested;
        this.isList = isList;
    }
}

// One decode: the characters, the container mode, the first error.
internal sealed class JsonParser
{
    internal const int kTokenNone = 0;
    internal const int kTokenObjectOpen = 1;
    internal const int kTokenObjectClose = 2;
    internal const int kTokenArrayOpen = 3;
    internal const int kTokenArrayClose = 4;
    internal const int kTokenColon = 5;
    internal const int kTokenComma = 6;
    internal const int kTokenString = 7;
    internal const int kTokenNumber = 8;
    internal const int kTokenTrue = 9;
    internal const int kTokenFalse = 10;
    internal const int kTokenNull = 11;

    private readonly char[] m_Json;
    private readonly bool m_Generic;
    private readonly StringBuilder m_Text = new StringBuilder();

    public string Error;

    public JsonParser(char[] json, bool useGenericContainers)
    {
        m_Json = json;
        m_Generic = useGenericContainers;
    }

    private object Fail(string reason, int index)
    {
        if (Error == null)
            Error = reason + " at character " + index;
        return null;
    }

    public object ParseValue(ref int index, int depth)
    {
        switch (LookAhead(index))
        {
        case kTokenObjectOpen:
            return ParseObject(ref index, depth + 1);
        case kTokenArrayOpen:
            return ParseArray(ref index, depth + 1);
        case kTokenString:
            {
                int start = index;
                string text = ParseString(ref index);
                return text != null ? (object)text : Fail("unterminated string", start);
            }
        case kTokenNumber:
            return ParseNumber(ref index);
        case kTokenTrue:
            NextToken(ref index);
            return true;
        case kTokenFalse:
            NextToken(ref index);
            return false;
        case kTokenNull:
            NextToken(ref index);
            return null;
        }
        SkipWhitespace(ref index);
        if (index >= m_Json.Length)
            return Fail("unexpected end of input", index);
        return Fail("no value can start with '" + m_Json[index] + "'", index);
    }

    private object ParseObject(ref int index, int depth)
    {
        int start = index;
        if (depth > Json.MaxDepth)
            return Fail("nesting deeper than " + Json.MaxDepth, start);
        NextToken(ref index);
        IDictionary table = m_Generic ? (IDictionary) new Dictionary<string, object>() : new Hashtable();
        while (true)
        {
            int token = LookAhead(index);
            if (token == kTokenNone)
                return FailAtToken("unterminated object", ref index);
            if (token == kTokenComma)
            {
                NextToken(ref index);
                continue;
            }
            if (token == kTokenObjectClose)
            {
                NextToken(ref index);
                return table;
            }
            int keyStart = index;
            string key = ParseString(ref index);
            if (key == null)
                return Fail("unterminated key", keyStart);
            if (NextToken(ref index) != kTokenColon)
                return Fail("missing colon after a key", index);
            object value = ParseValue(ref index, depth);
            if (Error != null)
                return null;
            table[key] = value;
        }
    }

    private object ParseArray(ref int index, int depth)
    {
        int start = index;
        if (depth > Json.MaxDepth)
            return Fail("nesting deeper than " + Json.MaxDepth, start);
        NextToken(ref index);
        IList list = m_Generic ? (IList) new List<object>() : new ArrayList();
        while (true)
        {
            int token = LookAhead(index);
            if (token == kTokenNone)
                return FailAtToken("unterminated array", ref index);
            if (token == kTokenComma)
            {
                NextToken(ref index);
                continue;
            }
            if (token == kTokenArrayClose)
            {
                NextToken(ref index);
                return list;
            }
            object value = ParseValue(ref index, depth);
            if (Error != null)
                return null;
            list.Add(value);
        }
    }

    // End of text, or a character that starts no token.
    private object FailAtToken(string reason, ref int index)
    {
        SkipWhitespace(ref index);
        if (index < m_Json.Length)
            return Fail("unexpected character '" + m_Json[index] + "'", index);
        return Fail(reason, index);
    }

    // Null when the text ends before the closing quotation mark.
    private string ParseString(ref int index)
    {
        m_Text.Length = 0;
        SkipWhitespace(ref index);
        index++; // the opening quotation mark, whatever it is
        while (index < m_Json.Length)
        {
            char c = m_Json[index++];
            if (c == '"')
                return m_Text.ToString();
            if (c != '\\')
            {
                m_Text.Append(c);
                continue;
            }
            if (index >= m_Json.Length)
                return null;
            c = m_Json[index++];
            switch (c)
            {
            case '"':
            case '\\':
            case '/':
                m_Text.Append(c);
                break;
            case 'b':
                m_Text.Append('\b');
                break;
            case 'f':
                m_Text.Append('\f');
                break;
            case 'n':
                m_Text.Append('\n');
                break;
            case 'r':
                m_Text.Append('\r');
                break;
            case 't':
                m_Text.Append('\t');
                break;
            case 'u':
                if (m_Json.Length - index < 4)
                    return null;
                {
                    string digits = new string(m_Json, index, 4);
                    int code;
                    // Each half of a surrogate pair is one code unit here,
                    // so a pair written as two escapes joins by itself.
                    if (int.TryParse(digits.Trim(), NumberStyles.AllowHexSpecifier, CultureInfo.InvariantCulture, out code))
                        m_Text.Append((char)code);
                    else
                        m_Text.Append(digits);
                    index += 4;
                }
                break;
            }
        }
        return null;
    }

    private object ParseNumber(ref int index)
    {
        SkipWhitespace(ref index);
        int start = index;
        while (index < m_Json.Length && "0123456789+-.eE".IndexOf(m_Json[index]) >= 0)
            index++;
        string text = new string(m_Json, start, index - start);
        double number;
        bool parsed = double.TryParse(text, NumberStyles.Float, CultureInfo.InvariantCulture, out number);
        if (parsed && !double.IsInfinity(number))
            return number;
        if (!parsed && !IsNumberSyntax(text))
            throw new FormatException("malformed number '" + Clip(text) + "' at character " + start);
        return Fail("number '" + Clip(text) + "' out of range", start);
    }

    // Sign, digits, an optional fraction and an optional exponent.
    private static bool IsNumberSyntax(string text)
    {
        int i = 0;
        if (i < text.Length && text[i] == '-')
            i++;
        int digits = i;
        while (i < text.Length && char.IsDigit(text[i]))
            i++;
        if (i == digits)
            return false;
        if (i < text.Length && text[i] == '.')
        {
            int fraction = ++i;
            while (i < text.Length && char.IsDigit(text[i]))
                i++;
            if (i == fraction)
                return false;
        }
        if (i < text.Length && (text[i] == 'e' || text[i] == 'E'))
        {
            i++;
            if (i < text.Length && (text[i] == '+' || text[i] == '-'))
                i++;
            int exponent = i;
            while (i < text.Length && char.IsDigit(text[i]))
                i++;
            if (i == exponent)
                return false;
        }
        return i == text.Length;
    }

    private static string Clip(string text)
    {
        return text.Length <= 32 ? text : text.Substring(0, 32) + "...";
    }

    private void SkipWhitespace(ref int index)
    {
        while (index < m_Json.Length)
        {
            char c = m_Json[index];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                break;
            index++;
        }
    }

    private int LookAhead(int index)
    {
        int copy = index;
        return NextToken(ref copy);
    }

    private int NextToken(ref int index)
    {
        SkipWhitespace(ref index);
        if (index == m_Json.Length)
            return kTokenNone;
        char c = m_Json[index++];
        switch (c)
        {
        case '{':
            return kTokenObjectOpen;
        case '}':
            return kTokenObjectClose;
        case '[':
            return kTokenArrayOpen;
        case ']':
            return kTokenArrayClose;
        case ',':
            return kTokenComma;
        case '"':
            return kTokenString;
        case ':':
            return kTokenColon;
        }
        if (c == '-' || (c >= '0' && c <= '9'))
            return kTokenNumber;
        index--;
        int remaining = m_Json.Length - index;
        if (remaining >= 5 && Spells(index, "false"))
        {
            index += 5;
            return kTokenFalse;
        }
        if (remaining >= 4 && Spells(index, "true"))
        {
            index += 4;
            return kTokenTrue;
        }
        if (remaining >= 4 && Spells(index, "null"))
        {
            index += 4;
            return kTokenNull;
        }
        return kTokenNone;
    }

    private bool Spells(int index, string keyword)
    {
        for (int i = 0; i < keyword.Length; ++i)
        {
            if (m_Json[index + i] != keyword[i])
                return false;
        }
        return true;
    }
}

// One encode: one text buffer, and the containers being written (a value
// that holds itself would never end).
internal sealed class JsonWriter
{
    private static readonly long s_EpochTicks = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc).Ticks;

    private readonly StringBuilder m_Text = new StringBuilder();
    private readonly List<object> m_Open = new List<object>();

    public override string ToString()
    {
        return m_Text.ToString();
    }

    public void WriteValue(object value, int depth)
    {
        if (value == null)
            m_Text.Append("null");
        else if (value is string)
            WriteString((string)value);
        else if (value is IList)
            WriteContainer(value, depth);
        else if (value is IDictionary)
            WriteContainer(value, depth);
        else if (value is bool)
            m_Text.Append((bool)value ? "true" : "false");
        else if (value is char)
            WriteString(value.ToString());
        else if (value is double)
            WriteReal((double)value);
        else if (value is float)
            WriteReal((float)value);
        else if (value.GetType().IsPrimitive || value is decimal)
            m_Text.Append(Convert.ToString(value, CultureInfo.InvariantCulture));
        else if (value is DateTime)
            WriteDate((DateTime)value);
        else
            WriteString(value.ToString());
    }

    private void WriteContainer(object container, int depth)
    {
        for (int i = 0; i < m_Open.Count; ++i)
        {
            if (ReferenceEquals(m_Open[i], container))
                throw new ArgumentException("Json.Encode: the value contains itself");
        }
        if (depth >= Json.MaxDepth)
            throw new ArgumentException("Json.Encode: the value is nested deeper than " + Json.MaxDepth);
        m_Open.Add(container);
        IList list = container as IList;
        if (list != null)
        {
            m_Text.Append('[');
            for (int i = 0; i < list.Count; ++i)
            {
                if (i > 0)
                    m_Text.Append(',');
                WriteValue(list[i], depth + 1);
            }
            m_Text.Append(']');
        }
        else
        {
            IDictionary dictionary = (IDictionary)container;
            m_Text.Append('{');
            bool first = true;
            foreach (object key in dictionary.Keys)
            {
                if (!first)
                    m_Text.Append(',');
                first = false;
                WriteString(key.ToString());
                m_Text.Append(':');
                WriteValue(dictionary[key], depth + 1);
            }
            m_Text.Append('}');
        }
        m_Open.RemoveAt(m_Open.Count - 1);
    }

    // JSON has no NaN or infinities; null is what a reader can take.
    private void WriteReal(double value)
    {
        if (double.IsNaN(value) || double.IsInfinity(value))
            m_Text.Append("null");
        else
            m_Text.Append(value.ToString("R", CultureInfo.InvariantCulture));
    }

    private void WriteReal(float value)
    {
        if (float.IsNaN(value) || float.IsInfinity(value))
            m_Text.Append("null");
        else
            m_Text.Append(value.ToString("R", CultureInfo.InvariantCulture));
    }

    // Milliseconds since 1970 in UTC; a local time is converted first.
    private void WriteDate(DateTime value)
    {
        if (value.Kind == DateTimeKind.Local)
            value = value.ToUniversalTime();
        double milliseconds = (value.Ticks - s_EpochTicks) / (double)TimeSpan.TicksPerMillisecond;
        WriteString(milliseconds.ToString("R", CultureInfo.InvariantCulture));
    }

    private void WriteString(string text)
    {
        m_Text.Append('"');
        foreach (char c in text)
        {
            switch (c)
            {
            case '"':
                m_Text.Append("\\\"");
                break;
            case '\\':
                m_Text.Append("\\\\");
                break;
            case '\b':
                m_Text.Append("\\b");
                break;
            case '\f':
                m_Text.Append("\\f");
                break;
            case '\n':
                m_Text.Append("\\n");
                break;
            case '\r':
                m_Text.Append("\\r");
                break;
            case '\t':
                m_Text.Append("\\t");
                break;
            default:
                if (c >= ' ' && c <= '~')
                    m_Text.Append(c);
                else
                    m_Text.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
                break;
            }
        }
        m_Text.Append('"');
    }
}
