using System.Collections;
using System.Globalization;
using System.Text;

namespace RestKitBenchmarks
{
    // One document of about a megabyte, shaped like the payloads the
    // bindings read: an array of records of texts, numbers, flags and a
    // nested list, with escapes in some texts.
    public static class JsonBench
    {
        static string s_Document;

        public static int Prepare()
        {
            StringBuilder text = new StringBuilder("[");
            for (int i = 0; text.Length < 1024 * 1024; ++i)
            {
                if (i > 0)
                    text.Append(',');
                text.Append("{\"id\":").Append(i)
                    .Append(",\"name\":\"player ").Append(i).Append(" \\u00e9\\n\"")
                    .Append(",\"score\":").Append((i * 1.25).ToString(CultureInfo.InvariantCulture))
                    .Append(",\"active\":").Append(i % 2 == 0 ? "true" : "false")
                    .Append(",\"tags\":[\"a\",\"b\",null],\"rank\":-").Append(i % 100).Append("e2}");
            }
            text.Append(']');
            s_Document = text.ToString();
            return s_Document.Length;
        }

        public static int DecodeKit()
        {
            return ((ArrayList)Json.Decode(s_Document)).Count;
        }

        public static int DecodeSystemJson()
        {
            return System.Json.JsonValue.Parse(s_Document).Count;
        }
    }
}
