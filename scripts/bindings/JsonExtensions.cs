using System.Collections;
using System.Collections.Generic;

// Typed entry points over Json for the bindings: lists and dictionaries to
// JSON text for the native side, native answers back to the container the
// caller expects (null when the text decodes to anything else).
public static class JsonExtensions
{
    public static string ToJson(this IList list)
    {
        return Json.Encode(list);
    }

    public static string ToJson(this IDictionary dictionary)
    {
        return Json.Encode(dictionary);
    }

    public static object FromJson(this string json)
    {
        return Json.Decode(json);
    }

    public static Dictionary<string, object> DictionaryFromJson(this string json)
    {
        return Json.Decode(json, true) as Dictionary<string, object>;
    }

    public static ArrayList ArrayListFromJson(this string json)
    {
        return Json.Decode(json) as ArrayList;
    }

    public static Hashtable HashtableFromJson(this string json)
    {
        return Json.Decode(json) as Hashtable;
    }
}
