using System.Collections;
using System.Text;
using OrvexEngine;

// A tree of Hashtables and ArrayLists, as the untyped decoder makes it, as
// flat text in the log: keys before nested containers, key = value pairs,
// a separator after each list element; a nested list logs its text so far
// as well. Containers nested deeper than Json.MaxDepth are cut short with
// "...".
public static class CollectionLogger
{
    public const string kUnsupported = "CollectionLogger logs only an ArrayList or a Hashtable";
    public const string kKeyFormat = "{0}: ";
    public const string kPairFormat = "{0} = {1}; ";
    public const string kSeparator = "| ";
    private const string kCut = "... ";

    public static void LogCollection(object value)
    {
        System.Type type = value.GetType();
        if (type == typeof(ArrayList))
            LogList((ArrayList)value);
        else if (type == typeof(Hashtable))
            LogTable((Hashtable)value);
        else
            Debug.Log(kUnsupported);
    }

    public static void LogList(ArrayList list)
    {
        StringBuilder text = new StringBuilder();
        foreach (object element in list)
        {
            Hashtable table = (Hashtable)element;
            AppendTable(text, table, 1);
            text.Append(kSeparator);
        }
        Debug.Log(text.ToString());
    }

    public static void LogTable(Hashtable table)
    {
        StringBuilder text = new StringBuilder();
        AppendTable(text, table, 0);
        Debug.Log(text.ToString());
    }

    public static void AppendTable(StringBuilder text, Hashtable table)
    {
        AppendTable(text, table, 0);
    }

    public static void AppendList(StringBuilder text, ArrayList list)
    {
        AppendList(text, list, 0);
    }

    private static void AppendTable(StringBuilder text, Hashtable table, int depth)
    {
        if (table.Count > 0 && depth >= Json.MaxDepth)
        {
            text.Append(kCut);
            return;
        }
        foreach (DictionaryEntry entry in table)
        {
            Hashtable nestedTable = entry.Value as Hashtable;
            ArrayList nestedList = entry.Value as ArrayList;
            if (nestedTable != null)
            {
                text.AppendFormat(kKeyFormat, entry.Key);
                AppendTable(text, nestedTable, depth + 1);
            }
            else if (nestedList != null)
            {
                text.AppendFormat(kKeyFormat, entry.Key);
                AppendList(text, nestedList, depth + 1);
            }
            else
                text.AppendFormat(kPairFormat, entry.Key, entry.Value);
        }
    }

    private static void AppendList(StringBuilder text, ArrayList list, int depth)
    {
        if (list.Count > 0 && depth >= Json.MaxDepth)
        {
            text.Append(kCut);
            return;
        }
        foreach (object element in list)
        {
            Hashtable nestedTable = element as Hashtable;
            ArrayList nestedList = element as ArrayList;
            if (nestedTable != null)
                AppendTable(text, nestedTable, depth + 1);
            else if (nestedList != null)
                AppendList(text, nestedList, depth + 1);
            text.Append(kSeparator);
        }
        Debug.Log(text.ToString());
    }
}
