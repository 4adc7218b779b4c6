using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using System.Threading;

namespace BehaviourTests
{
    // Decoded values as one text that shows their containers' types: H{..}
    // Hashtable, D{..} typed dictionary (keys sorted), A[..] ArrayList, L[..]
    // typed list, numbers with a trailing d, texts quoted with non-ASCII as \uXXXX.
    public static class JsonProbe
    {
        public static string Describe(string json, bool generic, string culture)
        {
            CultureInfo before = Thread.CurrentThread.CurrentCulture;
            try
            {
                if (!string.IsNullOrEmpty(culture))
                    Thread.CurrentThread.CurrentCulture = new CultureInfo(culture);
                object value = Json.Decode(json, generic);
                if (Json.LastError != null)
                    return value == null ? "error: " + Json.LastError : "value and error?";
                return Show(value);
            }
            catch (Exception failure)
            {
                return "threw " + failure.GetType().Name;
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = before;
            }
        }

        public static string Show(object value)
        {
            if (value == null)
                return "null";
            if (value is string)
                return Quote((string)value);
            if (value is double)
                return ((double)value).ToString("R", CultureInfo.InvariantCulture) + "d";
            if (value is bool)
                return (bool)value ? "true" : "false";
            IDictionary table = value as IDictionary;
            if (table != null)
            {
                List<string> keys = new List<string>();
                foreach (object key in table.Keys)
                    keys.Add((string)key);
                keys.Sort(string.CompareOrdinal);
                StringBuilder text = new StringBuilder(value is Hashtable ? "H{" : value is Dictionary<string, object> ? "D{" : "?{");
                for (int i = 0; i < keys.Count; ++i)
                    text.Append(i > 0 ? "," : "").Append(keys[i]).Append('=').Append(Show(table[keys[i]]));
                return text.Append('}').ToString();
            }
            IList list = value as IList;
            if (list != null)
            {
                StringBuilder text = new StringBuilder(value is ArrayList ? "A[" : value is List<object> ? "L[" : "?[");
                for (int i = 0; i < list.Count; ++i)
                    text.Append(i > 0 ? "," : "").Append(Show(list[i]));
                return text.Append(']').ToString();
            }
            if (value is int)
                return value + "i";
            return "?" + value.GetType().Name;
        }

        static string Quote(string text)
        {
            StringBuilder quoted = new StringBuilder("\"");
            foreach (char c in text)
            {
                if (c >= ' ' && c <= '~')
                    quoted.Append(c);
                else
                    quoted.Append("\\u").Append(((int)c).ToString("X4"));
            }
            return quoted.Append('"').ToString();
        }

        public static string Nested(int depth, bool objects)
        {
            StringBuilder text = new StringBuilder();
            for (int i = 0; i < depth; ++i)
                text.Append(objects ? "{\"k\":" : "[");
            text.Append('1');
            for (int i = 0; i < depth; ++i)
                text.Append(objects ? '}' : ']');
            return text.ToString();
        }

        // Nested 129 deep in lists; with the limit raised, 200 decode.
        public static string Limits()
        {
            string deep = Describe(Nested(129, false), false, null).StartsWith("error: nesting deeper than 128") ? "129 refused" : "129 taken";
            string ok = Describe(Nested(128, true), false, null).StartsWith("H{") ? "128 ok" : "128 refused";
            int before = Json.MaxDepth, beforeLength = Json.MaxLength;
            Json.MaxDepth = 200;
            string raised = Describe(Nested(200, false), false, null).StartsWith("A[") ? "200 ok" : "200 refused";
            Json.MaxDepth = before;
            Json.MaxLength = 10;
            string longText = Describe("[1,2,3,4,5,6]", false, null);
            Json.MaxLength = beforeLength;
            // Deep enough to overflow any stack an unbounded parser would use.
            string huge = Describe(Nested(1000000, false), false, null);
            return deep + "; " + ok + "; " + raised + "; " + longText + "; " + huge;
        }

        public static string Encode(int which)
        {
            switch (which)
            {
            case 0:
                {
                    Hashtable table = new Hashtable();
                    table["k"] = "q\"/\u00e9";
                    return Json.Encode(table);
                }
            case 1:
                return Json.Encode(new ArrayList { 1, true, null });
            case 2:
                return Json.Encode(2.5);
            case 3:
                return Json.Encode(new DateTime(1970, 1, 2, 0, 0, 0, DateTimeKind.Utc));
            case 4:
                return Json.Encode(new List<object> { double.NaN, double.PositiveInfinity, float.NegativeInfinity, 'c', "\b\f\n\r\t\\\u0001" });
            case 5:
                {
                    // A local time is written as the same instant in UTC.
                    DateTime local = new DateTime(1970, 1, 2, 0, 0, 0, DateTimeKind.Utc).ToLocalTime();
                    return Json.Encode(local);
                }
            case 6:
                {
                    ArrayList self = new ArrayList();
                    self.Add(1);
                    self.Add(self);
                    try
                    {
                        return Json.Encode(self);
                    }
                    catch (ArgumentException failure)
                    {
                        return "threw: " + failure.Message;
                    }
                }
            case 7:
                {
                    CultureInfo before = Thread.CurrentThread.CurrentCulture;
                    Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
                    try
                    {
                        Dictionary<string, object> table = new Dictionary<string, object>();
                        table["x"] = 1.5;
                        table["y"] = 0.25f;
                        table["n"] = (long)-7;
                        return Json.Encode(table);
                    }
                    finally
                    {
                        Thread.CurrentThread.CurrentCulture = before;
                    }
                }
            }
            return "?";
        }

        // A decode of an encode gives the same value back.
        public static string RoundTrip(string json)
        {
            object value = Json.Decode(json);
            string again = Json.Encode(value);
            return Show(Json.Decode(again)) == Show(value) ? again : "differs: " + again;
        }

        class Inner
        {
            [JsonField("n")] public int number = 4;
        }

        class Outer
        {
            [JsonField("name")] public string name = "o";
            [JsonField("inner", true, false)] private Inner m_Inner = new Inner();
            [JsonField("items", false, true)] public List<Inner> items = new List<Inner> { new Inner(), new Inner() };
            public int unmarked = 9;
        }

        class Loop
        {
            [JsonField("next", true, false)] public Loop next;
        }

        public static string Tables()
        {
            string outer = Show(Json.ObjectToTable(new Outer()));
            string text = Show(Json.ObjectToTable("text"));
            Loop loop = new Loop();
            loop.next = loop;
            Hashtable table = Json.ObjectToTable(loop);
            int depth = 0;
            while (table != null)
            {
                table = table["next"] as Hashtable;
                depth++;
            }
            return outer + "; " + text + "; loop stops after " + depth;
        }

        public static string Typed()
        {
            return (JsonExtensions.DictionaryFromJson("{\"a\":1}") != null) + " " +
                   (JsonExtensions.DictionaryFromJson("[1]") == null) + " " +
                   (JsonExtensions.ArrayListFromJson("[1]") != null) + " " +
                   (JsonExtensions.ArrayListFromJson("{}") == null) + " " +
                   (JsonExtensions.HashtableFromJson("{}") != null) + " " +
                   (JsonExtensions.HashtableFromJson("\"x\"") == null) + " " +
                   new ArrayList { "a" }.ToJson() + " " + Show("[2]".FromJson());
        }
    }
}
