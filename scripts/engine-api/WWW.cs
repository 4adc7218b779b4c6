using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;
using System.Text;

namespace OrvexEngine
{
    // A web request: made with an address (and a form to post), yielded from
    // a coroutine until the engine reports it done, then read. The engine
    // request behind the handle is its first field: one reference, released
    // by Dispose or the finaliser, after which every engine query throws.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class WWW : IDisposable
    {
#pragma warning disable 0169, 0414 // written by the engine only
        internal IntPtr requestPtr;
#pragma warning restore 0169, 0414

        public WWW(string url)
        {
            InitWWW(url, null, null);
        }

        // Posts the form's body with its headers.
        public WWW(string url, WebForm form)
        {
            byte[] body = form.data;
            string[] headers = FlattenedHeadersFrom(form.headers);
            InitWWW(url, body, headers);
        }

        // Stops the transfer if it still runs, and lets the engine request go.
        public void Dispose()
        {
            DestroyWWW(true);
        }

        ~WWW()
        {
            DestroyWWW(false);
        }

        public extern bool isDone
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Empty until the transfer has ended.
        public extern byte[] bytes
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // A new texture of the downloaded JPEG or PNG image; other bytes, or
        // none yet, give the engine's placeholder picture. Null for a
        // download served from the asset-bundle cache.
        public Texture2D texture
        {
            get { return GetTexture(false); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern Texture2D GetTexture(bool markNonReadable);

        // Null when there is none.
        public extern string error
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The last response's header lines as they arrived.
        public extern string responseHeadersString
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Upper-cased names; the status line under "STATUS".
        public Dictionary<string, string> responseHeaders
        {
            get
            {
                if (!isDone)
                    throw new OrvexException("WWW is not finished downloading yet");
                return ParseHeaderString(responseHeadersString);
            }
        }

        // The bytes in the charset the response names, UTF-8 without one.
        // UTF-8 is decoded by the engine from the downloaded bytes, without
        // a byte array copy of a body that may be tens of megabytes.
        public string text
        {
            get
            {
                if (!isDone)
                    throw new OrvexException("WWW is not ready downloading yet");
                Encoding encoding = GetTextEncoder();
                if (encoding.CodePage == Encoding.UTF8.CodePage)
                    return GetUTF8Text();
                byte[] data = bytes;
                return encoding.GetString(data, 0, data.Length);
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern string GetUTF8Text();

        private Encoding GetTextEncoder()
        {
            string contentType;
            if (!responseHeaders.TryGetValue("CONTENT-TYPE", out contentType))
                return Encoding.UTF8;
            int charset = contentType.IndexOf("charset", StringComparison.OrdinalIgnoreCase);
            if (charset < 0)
                return Encoding.UTF8;
            int equals = contentType.IndexOf('=', charset);
            if (equals < 0)
                return Encoding.UTF8;
            string name = contentType.Substring(equals + 1);
            // A parameter after the charset is not part of its name.
            int nextParameter = name.IndexOf(';');
            if (nextParameter >= 0)
                name = name.Substring(0, nextParameter);
            name = name.Trim().Trim('\'', '"').Trim();
            try
            {
                return Encoding.GetEncoding(name);
            }
            catch (Exception)
            {
                Debug.Log("Unsupported encoding: '" + name + "'; the text is read as UTF-8.");
            }
            return Encoding.UTF8;
        }

        public static string EscapeURL(string s)
        {
            return EscapeURL(s, Encoding.UTF8);
        }

        public static string EscapeURL(string s, Encoding e)
        {
            if (s == null)
                return null;
            if (s == "")
                return "";
            return WebTranscoder.URLEncode(s, e);
        }

        // Name, value, name, value, in the table's order; null for null.
        internal static string[] FlattenedHeadersFrom(Hashtable headers)
        {
            if (headers == null)
                return null;
            string[] flattened = new string[headers.Count * 2];
            int i = 0;
            IDictionaryEnumerator entries = headers.GetEnumerator();
            try
            {
                while (entries.MoveNext())
                {
                    flattened[i++] = entries.Key.ToString();
                    flattened[i++] = entries.Value.ToString();
                }
            }
            finally
            {
                IDisposable disposable = entries as IDisposable;
                if (disposable != null)
                    disposable.Dispose();
            }
            return flattened;
        }

        internal static Dictionary<string, string> ParseHeaderString(string input)
        {
            if (input == null)
                throw new ArgumentException("The header text to parse is null.", "input");
            Dictionary<string, string> result = new Dictionary<string, string>();
            StringReader reader = new StringReader(input);
            int count = 0;
            string line;
            while ((line = reader.ReadLine()) != null)
            {
                if (count++ == 0 && line.StartsWith("HTTP/", StringComparison.Ordinal))
                {
                    result["STATUS"] = line;
                    continue;
                }
                int separator = line.IndexOf(": ", StringComparison.Ordinal);
                if (separator < 0)
                    continue;
                result[line.Substring(0, separator).ToUpper()] = line.Substring(separator + 2);
            }
            return result;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void InitWWW(string url, byte[] postData, string[] iHeaders);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void DestroyWWW(bool cancel);
    }
}
