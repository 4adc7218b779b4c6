using System.Collections;
using System.Text;
using OrvexEngine;

// A decoded payload as indented text in one log entry, for the listeners.
// Containers nested deeper than Json.MaxDepth show as "..." (a value that
// holds itself would never end).
public static class ObjectDumper
{
    private const string kIndent = "  ";

    public static void LogObject(object value)
    {
        StringBuilder text = new StringBuilder();
        Dump(text, value, "", 0);
        Debug.Log(text.ToString());
    }

    private static void Dump(StringBuilder text, object value, string indent, int depth)
    {
        IList list = value as IList;
        IDictionary dictionary = value as IDictionary;
        if (value is string || (list == null && dictionary == null))
        {
            text.Append(indent).Append(value == null ? "null" : value.ToString()).Append('\n');
            return;
        }
        if (depth >= Json.MaxDepth)
        {
            text.Append(indent).Append("...\n");
            return;
        }
        string inner = indent + kIndent;
        if (list != null)
        {
            text.Append(indent).Append("[list of ").Append(list.Count).Append("]\n");
            foreach (object element in list)
                Dump(text, element, inner, depth + 1);
            return;
        }
        text.Append(indent).Append("[table of ").Append(dictionary.Count).Append("]\n");
        foreach (object key in dictionary.Keys)
        {
            object member = dictionary[key];
            if (member is IList)
                text.Append('\n');
            text.Append(inner).Append(key).Append(":\n");
            Dump(text, member, inner + kIndent, depth + 1);
        }
    }
}
