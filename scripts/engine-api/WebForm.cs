using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Runtime.CompilerServices;
using System.Text;

namespace OrvexEngine
{
    // The fields of a form to post: URL-encoded text fields, or, once binary
    // data is attached, a multipart body (multipart/form-data) under a random
    // boundary fixed when the form is made. Entry i of each list belongs to
    // field i, in the order the fields were added.
    public sealed class WebForm
    {
        private List<byte[]> formData;
        private List<string> fieldNames;
        private List<string> fileNames;
        private List<string> types;
        private byte[] boundary;
        private bool containsFiles;

        public WebForm()
        {
            formData = new List<byte[]>();
            fieldNames = new List<string>();
            fileNames = new List<string>();
            types = new List<string>();
            boundary = new byte[40];
            for (int i = 0; i < 40; i++)
            {
                // 62 values onto "0"-"9", "A"-"Z" and "a"-"z".
                int c = BoundaryRandom.Range(48, 110);
                if (c > 57)
                    c += 7;
                boundary[i] = (byte)(c < 91 ? c : c + 6);
            }
            containsFiles = false;
        }

        public void AddField(string fieldName, string value)
        {
            AddField(fieldName, value, Encoding.UTF8);
        }

        public void AddField(string fieldName, string value, Encoding e)
        {
            fieldNames.Add(fieldName);
            fileNames.Add(null);
            formData.Add(e.GetBytes(value));
            types.Add("text/plain; charset=\"" + e.WebName + "\"");
        }

        public void AddBinaryData(string fieldName, byte[] contents)
        {
            AddBinaryData(fieldName, contents, null, null);
        }

        public void AddBinaryData(string fieldName, byte[] contents, string fileName, string mimeType)
        {
            containsFiles = true;
            bool isPng = contents.Length > 8 && contents[0] == 0x89 && contents[1] == 0x50 && contents[2] == 0x4e &&
                         contents[3] == 0x47 && contents[4] == 0x0d && contents[5] == 0x0a && contents[6] == 0x1a &&
                         contents[7] == 0x0a;
            if (fileName == null)
                fileName = fieldName + (isPng ? ".png" : ".dat");
            if (mimeType == null)
                mimeType = isPng ? "image/png" : "application/octet-stream";
            fieldNames.Add(fieldName);
            fileNames.Add(fileName);
            formData.Add(contents);
            types.Add(mimeType);
        }

        public Hashtable headers
        {
            get
            {
                Hashtable table = new Hashtable();
                if (containsFiles)
                    table["Content-Type"] = "multipart/form-data; boundary=\"" + Encoding.UTF8.GetString(boundary) + "\"";
                else
                    table["Content-Type"] = "application/x-www-form-urlencoded";
                return table;
            }
        }

        public byte[] data
        {
            get { return containsFiles ? MultipartBody() : URLEncodedBody(); }
        }

        private byte[] URLEncodedBody()
        {
            MemoryStream body = new MemoryStream(1024);
            byte[] fieldSeparator = Encoding.ASCII.GetBytes("&");
            byte[] valueSeparator = Encoding.ASCII.GetBytes("=");
            for (int i = 0; i < formData.Count; i++)
            {
                if (i > 0)
                    Write(body, fieldSeparator);
                Write(body, WebTranscoder.URLEncode(Encoding.UTF8.GetBytes(fieldNames[i])));
                Write(body, valueSeparator);
                Write(body, WebTranscoder.URLEncode(formData[i]));
            }
            return body.ToArray();
        }

        private byte[] MultipartBody()
        {
            byte[] dashes = Encoding.ASCII.GetBytes("--");
            byte[] lineBreak = Encoding.ASCII.GetBytes("\r\n");
            byte[] contentType = Encoding.ASCII.GetBytes("Content-Type: ");
            byte[] disposition = Encoding.ASCII.GetBytes("Content-Disposition: form-data; name=\"");
            byte[] quote = Encoding.ASCII.GetBytes("\"");
            byte[] fileNameAttribute = Encoding.ASCII.GetBytes("; filename=\"");
            MemoryStream body = new MemoryStream(1024);
            for (int i = 0; i < formData.Count; i++)
            {
                Write(body, lineBreak, dashes, boundary, lineBreak);
                Write(body, contentType, Encoding.UTF8.GetBytes(types[i]), lineBreak);
                Write(body, disposition, Encoding.UTF8.GetBytes(HeaderName(fieldNames[i])), quote);
                if (fileNames[i] != null)
                    Write(body, fileNameAttribute, Encoding.UTF8.GetBytes(HeaderName(fileNames[i])), quote);
                Write(body, lineBreak, lineBreak);
                Write(body, formData[i]);
            }
            Write(body, lineBreak, dashes, boundary, dashes, lineBreak);
            return body.ToArray();
        }

        // A name as it may stand between the quotes of a part's header: as it
        // is when it is plain printable ASCII, else (and whenever it holds a
        // quote, which would end the parameter early) a MIME encoded word.
        private static string HeaderName(string name)
        {
            if (WebTranscoder.SevenBitClean(name, Encoding.UTF8) && name.IndexOf("=?", StringComparison.Ordinal) < 0 &&
                name.IndexOf('"') < 0)
                return name;
            return "=?" + Encoding.UTF8.WebName + "?Q?" + WebTranscoder.QPEncode(name, Encoding.UTF8) + "?=";
        }

        private static void Write(MemoryStream stream, params byte[][] pieces)
        {
            foreach (byte[] piece in pieces)
                stream.Write(piece, 0, piece.Length);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern ulong GetBoundarySeed();

        // The boundaries' own generator (xorshift128+), seeded once from the
        // system's random bytes: a form's boundary never follows the script
        // generator, whose sequence scripts may seed and replay.
        private static class BoundaryRandom
        {
            private static readonly object s_Lock = new object();
            private static ulong s_State0;
            private static ulong s_State1;
            private static bool s_Seeded;

            public static int Range(int min, int max)
            {
                lock (s_Lock)
                {
                    if (!s_Seeded)
                    {
                        ulong seed = GetBoundarySeed();
                        s_State0 = SplitMix(ref seed);
                        s_State1 = SplitMix(ref seed);
                        s_Seeded = true;
                    }
                    ulong x = s_State0;
                    ulong y = s_State1;
                    s_State0 = y;
                    x ^= x << 23;
                    s_State1 = x ^ y ^ (x >> 17) ^ (y >> 26);
                    ulong value = s_State1 + y;
                    return min + (int)((value >> 32) % (ulong)(max - min));
                }
            }

            private static ulong SplitMix(ref ulong state)
            {
                state += 0x9E3779B97F4A7C15UL;
                ulong z = state;
                z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9UL;
                z = (z ^ (z >> 27)) * 0x94D049BB133111EBUL;
                return z ^ (z >> 31);
            }
        }
    }
}
