using System;
using System.Collections;
using OrvexEngine;

// The argument table: building it, normalising its keys and numbers, and
// reading the general keys into the component.
public partial class Tween
{
    // A table from alternating keys and values; none, with one logged line,
    // for an odd count, a key given twice or a key that is none.
    public static Hashtable Hash(params object[] items)
    {
        if (items == null)
        {
            Debug.LogError("Tween.Hash: no items were given");
            return null;
        }
        Hashtable table = new Hashtable(items.Length / 2, s_Keys);
        if (items.Length % 2 != 0)
        {
            Debug.LogError("Tween.Hash: the key and value pairs are incomplete (" + items.Length + " items)");
            return null;
        }
        for (int i = 0; i < items.Length; i += 2)
        {
            if (items[i] == null)
            {
                Debug.LogError("Tween.Hash: item " + i + " is a key and must not be null");
                return null;
            }
            // A key given twice leaves the count where it was: one hash of
            // the key where a look-up before the add took two.
            int before = table.Count;
            table[items[i]] = items[i + 1];
            if (table.Count == before)
            {
                Debug.LogError("Tween.Hash: the key '" + items[i] + "' is given twice");
                return null;
            }
        }
        return table;
    }

    // A new table under the lower-case keys, with every 32-bit integer and
    // 64-bit float turned into a 32-bit float (also in the caller's table).
    // None, with one logged line, when a value is none or two keys meet once
    // lower-cased: such a table launches nothing. No table (Hash refused the
    // items and said why) gives none again without a second line.
    // Room for the keys an entry point and the launch add to a normalised
    // table (kind, mode, tweenid and gameobject), which would otherwise
    // grow it twice.
    const int kLaunchKeys = 4;

    public static Hashtable NormalizeArgs(Hashtable caller)
    {
        if (caller == null)
            return null;
        // A table with nothing to convert or refuse, as most are, is walked
        // once; any other takes the walks that convert in the caller's table
        // first and say what they refuse.
        Hashtable normalized = new Hashtable(caller.Count + kLaunchKeys, s_Keys);
        IDictionaryEnumerator walk = caller.GetEnumerator();
        while (walk.MoveNext())
        {
            object value = walk.Value;
            if (value == null || value is int || value is double)
                return NormalizeConverting(caller);
            // Two keys that meet once lower-cased leave the count as it was.
            int before = normalized.Count;
            normalized[LowerKey(walk.Key)] = value;
            if (normalized.Count == before)
                return NormalizeConverting(caller);
        }
        return normalized;
    }

    static Hashtable NormalizeConverting(Hashtable caller)
    {
        Hashtable scratch = new Hashtable(caller);
        foreach (DictionaryEntry entry in scratch)
        {
            if (entry.Value == null)
            {
                Debug.LogError("Tween: the value of '" + entry.Key + "' is null");
                return null;
            }
            Type type = entry.Value.GetType();
            if (type == typeof(int))
                caller[entry.Key] = (float)(int)entry.Value;
            else if (type == typeof(double))
                caller[entry.Key] = (float)(double)entry.Value;
        }
        Hashtable normalized = new Hashtable(caller.Count + kLaunchKeys, s_Keys);
        foreach (DictionaryEntry entry in caller)
        {
            string key = LowerKey(entry.Key);
            if (normalized.ContainsKey(key))
            {
                Debug.LogError("Tween: the key '" + key + "' is given twice");
                return null;
            }
            normalized.Add(key, entry.Value);
        }
        return normalized;
    }

    // The key's text in lower case; a text already in lower-case ASCII, as
    // keys mostly are, is its own (lowering would only copy it).
    static string LowerKey(object key)
    {
        string text = key.ToString();
        for (int i = 0; i < text.Length; ++i)
        {
            char c = text[i];
            if (c >= 'A' && c <= 'Z' || c > '\u007f')
                return text.ToLowerInvariant();
        }
        return text;
    }

    // The argument tables' keys: equal as the table's own keys are (a text
    // by its characters), hashed by a text's length and its first, middle
    // and last characters where the runtime's text hash costs a keyed hash
    // of every lookup: the keys are short words that mostly differ there
    // already, and a launch hashes some thirty of them (a sum over every
    // character was most of a table look-up). Two keys that share the hash
    // only cost their comparison. The order a table walks its entries in
    // is the runtime's own choice either way.
    sealed class KeyComparer : IEqualityComparer
    {
        public new bool Equals(object x, object y)
        {
            return object.Equals(x, y);
        }

        public int GetHashCode(object key)
        {
            string text = key as string;
            if (text == null)
                return key.GetHashCode();
            int length = text.Length;
            if (length == 0)
                return 0;
            return ((length * 31 + text[0]) * 31 + text[length >> 1]) * 31 + text[length - 1];
        }
    }

    static readonly KeyComparer s_Keys = new KeyComparer();

    // False when the registry holds no table for this object.
    public bool ReadSettings()
    {
        args = s_Waking ?? FindTableOf(gameObject);
        s_Waking = null;
        if (args == null)
        {
            Debug.LogError("Tween: no launched argument table belongs to " + gameObject.name);
            return false;
        }
        tweenId = ReadText("tweenid");
        kind = ReadText("kind");
        mode = ReadText("mode");
        duration = ReadFloat("duration", TweenDefaults.duration);
        startDelay = ReadFloat("startdelay", TweenDefaults.startDelay);
        colorProperty = ReadEnum("colorproperty", TweenDefaults.colorProperty);
        repeat = ReadEnum("repeat", RepeatKind.None);
        if (repeat != RepeatKind.None && repeat != RepeatKind.Restart && repeat != RepeatKind.PingPong)
        {
            Debug.LogWarning("Tween: repeat " + (int)repeat + " is not supported; None is used");
            repeat = RepeatKind.None;
        }
        easing = ReadEnum("easing", TweenDefaults.easing);
        relativeTo = ReadEnum("relativeto", TweenDefaults.relativeTo);
        useLocal = ReadBool("uselocal", TweenDefaults.useLocal);
        unscaledTime = ReadBool("unscaledtime", TweenDefaults.unscaledTime);
        SelectCurve();
        return true;
    }

    // The newest table launched for the object.
    static Hashtable FindTableOf(GameObject target)
    {
        foreach (Hashtable table in registry)
        {
            // The same wrapper is the same live object (the target is the
            // component's own, alive while it wakes) without asking the engine.
            object owner = table["gameobject"];
            if (ReferenceEquals(owner, target))
                return table;
            GameObject other = owner as GameObject;
            if (other != null && other == target)
                return table;
        }
        return null;
    }

    string ReadText(string key)
    {
        object value = args[key];
        if (value == null || value is string)
            return (string)value;
        Debug.LogWarning("Tween: '" + key + "' must be a string, not " + value.GetType().Name);
        return null;
    }

    // The float under the key, else the fallback, silently: for the static
    // entry points and steps, whose keys are optional overrides.
    static float FloatOr(Hashtable args, string key, float fallback)
    {
        object value = args[key];
        return value is float ? (float)value : fallback;
    }

    float ReadFloat(string key, float fallback)
    {
        object value = args[key];
        if (value == null)
            return fallback;
        if (value is float)
            return (float)value;
        Debug.LogWarning("Tween: '" + key + "' must be a number, not " + value.GetType().Name + "; " + fallback + " is used");
        return fallback;
    }

    bool ReadBool(string key, bool fallback)
    {
        object value = args[key];
        if (value == null)
            return fallback;
        if (value is bool)
            return (bool)value;
        Debug.LogWarning("Tween: '" + key + "' must be a bool, not " + value.GetType().Name + "; " + fallback + " is used");
        return fallback;
    }

    // A member of the enumeration, or its name in any letter case.
    T ReadEnum<T>(string key, T fallback)
    {
        object value = args[key];
        if (value == null)
            return fallback;
        if (value.GetType() == typeof(T))
            return (T)value;
        string text = value as string;
        if (text != null)
        {
            foreach (string name in Enum.GetNames(typeof(T)))
            {
                if (string.Equals(name, text, StringComparison.OrdinalIgnoreCase))
                    return (T)Enum.Parse(typeof(T), name);
            }
        }
        Debug.LogWarning("Tween: " + key + " '" + value + "' is not supported; " + fallback + " is used");
        return fallback;
    }
}
