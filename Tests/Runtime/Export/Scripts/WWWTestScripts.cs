using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.Serialization;
using System.Text;
using OrvexEngine;

namespace WWWTests
{
    // Requests a test starts and later reads, by index; every answer as text.
    public static class Requests
    {
        private static List<WWW> s_Requests = new List<WWW>();

        public static int Start(string url)
        {
            s_Requests.Add(new WWW(url));
            return s_Requests.Count - 1;
        }

        // The form's fields from name, value pairs.
        public static int PostFields(string url, string[] pairs)
        {
            WebForm form = new WebForm();
            for (int i = 0; i + 1 < pairs.Length; i += 2)
                form.AddField(pairs[i], pairs[i + 1]);
            s_Requests.Add(new WWW(url, form));
            return s_Requests.Count - 1;
        }

        // The engine call itself, with header pairs as a script may pass them.
        public static int StartWithHeaderPairs(string url, string body, string[] headers)
        {
            WWW request = (WWW)FormatterServices.GetUninitializedObject(typeof(WWW));
            MethodInfo init = typeof(WWW).GetMethod("InitWWW", BindingFlags.NonPublic | BindingFlags.Instance);
            init.Invoke(request, new object[] { url, Encoding.UTF8.GetBytes(body), headers });
            s_Requests.Add(request);
            return s_Requests.Count - 1;
        }

        // A script handle on an engine request the test made; the handle owns
        // its one reference from now on.
        public static int Adopt(IntPtr engineRequest)
        {
            WWW request = (WWW)FormatterServices.GetUninitializedObject(typeof(WWW));
            typeof(WWW).GetField("requestPtr", BindingFlags.NonPublic | BindingFlags.Instance).SetValue(request, engineRequest);
            s_Requests.Add(request);
            return s_Requests.Count - 1;
        }

        public static Texture2D TextureOf(int index)
        {
            return s_Requests[index].texture;
        }

        public static bool IsDone(int index)
        {
            return s_Requests[index].isDone;
        }

        public static string Text(int index)
        {
            return Describe(() => s_Requests[index].text);
        }

        // The engine's UTF-8 text against the class library's decoding of
        // the same bytes: "same", or both as UTF-16 code units.
        public static string TextAgainstClassLibrary(int index)
        {
            string engine = s_Requests[index].text;
            string library = Encoding.UTF8.GetString(s_Requests[index].bytes);
            if (engine == library)
                return "same";
            return "engine " + CodeUnits(engine) + " / library " + CodeUnits(library);
        }

        private static string CodeUnits(string text)
        {
            StringBuilder units = new StringBuilder();
            foreach (char c in text)
                units.Append(((int)c).ToString("X4")).Append(' ');
            return units.ToString();
        }

        public static string Error(int index)
        {
            return Describe(() => s_Requests[index].error);
        }

        public static string Bytes(int index)
        {
            return Describe(() => {
                byte[] bytes = s_Requests[index].bytes;
                return bytes == null ? null : "bytes " + bytes.Length;
            });
        }

        public static string Headers(int index)
        {
            return Describe(() => {
                List<string> entries = new List<string>();
                foreach (KeyValuePair<string, string> entry in s_Requests[index].responseHeaders)
                    entries.Add(entry.Key + "=" + entry.Value);
                entries.Sort(StringComparer.Ordinal);
                return string.Join("|", entries.ToArray());
            });
        }

        // Every engine query on a disposed request, then a second Dispose.
        public static string DisposeAndQuery(int index)
        {
            WWW request = s_Requests[index];
            request.Dispose();
            string queries = Describe(() => request.isDone) + " / " + Describe(() => request.error) + " / " +
                             Describe(() => request.bytes) + " / " + Describe(() => request.responseHeadersString);
            request.Dispose();
            return queries;
        }

        // A request nothing holds: only its finaliser lets it go.
        public static void Abandon(string url)
        {
            new WWW(url);
        }

        public static void Collect()
        {
            GC.Collect();
            GC.WaitForPendingFinalizers();
            GC.Collect();
        }

        public static void DisposeAll()
        {
            foreach (WWW request in s_Requests)
                request.Dispose();
            s_Requests.Clear();
        }

        internal static string Describe(Func<object> read)
        {
            try
            {
                object value = read();
                return value == null ? "null" : value.ToString();
            }
            catch (Exception e)
            {
                return "threw " + e.GetType().Name + ": " + e.Message;
            }
        }
    }

    // The managed encoders, forms and header parsing, with no request.
    public static class Encoders
    {
        public static string EscapeURLs()
        {
            string[] inputs = { "a b&c=d/e", "caf\u00e9", "~*-._!", "\u007f\u0001", "", null, "100%+" };
            List<string> escaped = new List<string>();
            foreach (string input in inputs)
                escaped.Add(WWW.EscapeURL(input) ?? "null");
            return string.Join("|", escaped.ToArray());
        }

        public static string QuotedPrintable()
        {
            return WebTranscoder.QPEncode("a b=c?_\"d\u00e9", Encoding.UTF8);
        }

        // The form with a fixed boundary, so its body is always the same.
        private static WebForm FormWithBoundary(string boundary)
        {
            WebForm form = new WebForm();
            typeof(WebForm).GetField("boundary", BindingFlags.NonPublic | BindingFlags.Instance)
                .SetValue(form, Encoding.ASCII.GetBytes(boundary));
            return form;
        }

        public static string URLEncodedForm()
        {
            WebForm form = new WebForm();
            form.AddField("a b", "c&d=\u00e9");
            form.AddField("second", "2");
            return Encoding.ASCII.GetString(form.data) + " as " + form.headers["Content-Type"];
        }

        public static string MultipartForm()
        {
            WebForm form = FormWithBoundary("BOUNDARY");
            form.AddField("name", "Zo\u00eb");
            form.AddBinaryData("image", new byte[] { 137, 80, 78, 71, 13, 10, 26, 10, 0 });
            form.AddBinaryData("say \"hi\"", new byte[] { 65, 66 }, "r\u00e9sum\u00e9.txt", "text/plain");
            return Escaped(form.data) + "#" + form.headers["Content-Type"];
        }

        // Printable ASCII as it is, line breaks as \r and \n, other bytes as \xNN.
        private static string Escaped(byte[] bytes)
        {
            StringBuilder text = new StringBuilder();
            foreach (byte b in bytes)
            {
                if (b == 13)
                    text.Append("\\r");
                else if (b == 10)
                    text.Append("\\n");
                else if (b >= 32 && b < 127 && b != 92)
                    text.Append((char)b);
                else
                    text.Append("\\x").Append(b.ToString("X2"));
            }
            return text.ToString();
        }

        // A bare signature is no image; both get their default names and types.
        public static string BinaryDefaults()
        {
            WebForm form = FormWithBoundary("B");
            form.AddBinaryData("png", new byte[] { 137, 80, 78, 71, 13, 10, 26, 10, 1 });
            form.AddBinaryData("bare", new byte[] { 137, 80, 78, 71, 13, 10, 26, 10 });
            string body = Encoding.ASCII.GetString(form.data);
            return body.Contains("name=\"png\"; filename=\"png.png\"") + " " + body.Contains("Content-Type: image/png") +
                   " " + body.Contains("name=\"bare\"; filename=\"bare.dat\"") + " " +
                   body.Contains("Content-Type: application/octet-stream");
        }

        public static string EmptyForm()
        {
            WebForm form = new WebForm();
            return form.data.Length + " " + form.headers["Content-Type"];
        }

        // Two new forms: 40 letters and digits each, and not the same.
        public static string Boundaries()
        {
            string first = Boundary(new WebForm());
            string second = Boundary(new WebForm());
            bool plain = true;
            foreach (char c in first + second)
                plain &= (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            return first.Length + " " + second.Length + " " + plain + " " + (first != second);
        }

        private static string Boundary(WebForm form)
        {
            byte[] bytes = (byte[])typeof(WebForm).GetField("boundary", BindingFlags.NonPublic | BindingFlags.Instance)
                               .GetValue(form);
            return Encoding.ASCII.GetString(bytes);
        }

        public static string ParseHeaders(string text)
        {
            return Requests.Describe(() => {
                MethodInfo parse = typeof(WWW).GetMethod("ParseHeaderString", BindingFlags.NonPublic | BindingFlags.Static);
                Dictionary<string, string> headers;
                try
                {
                    headers = (Dictionary<string, string>)parse.Invoke(null, new object[] { text });
                }
                catch (TargetInvocationException e)
                {
                    throw e.InnerException;
                }
                List<string> entries = new List<string>();
                foreach (KeyValuePair<string, string> entry in headers)
                    entries.Add(entry.Key + "=" + entry.Value);
                entries.Sort(StringComparer.Ordinal);
                return string.Join("|", entries.ToArray());
            });
        }

        public static string FlattenedHeaders()
        {
            MethodInfo flatten = typeof(WWW).GetMethod("FlattenedHeadersFrom", BindingFlags.NonPublic | BindingFlags.Static);
            Hashtable table = new Hashtable();
            table["X-One"] = 1;
            string[] flattened = (string[])flatten.Invoke(null, new object[] { table });
            string[] empty = (string[])flatten.Invoke(null, new object[] { new Hashtable() });
            object none = flatten.Invoke(null, new object[] { null });
            return string.Join(",", flattened) + " " + empty.Length + " " + (none == null);
        }

        public static void OpenURL(string url)
        {
            Application.OpenURL(url);
        }
    }
}
