using System;
using System.IO;
using System.Text;

namespace OrvexEngine
{
    // Escaping for form bodies and part headers: URL encoding (the HTML form
    // convention, a space as "+") and the quoted-printable of MIME encoded
    // words (a space as "_"). Hex digits are upper case in both.
    public static class WebTranscoder
    {
        private static byte[] hexTableA;
        private static byte[] hexTableB;
        private static byte urlEscapeChar;
        private static byte urlSpace;
        private static byte[] urlForbidden;
        private static byte qpEscapeChar;
        private static byte qpSpace;
        private static byte[] qpForbidden;

        static WebTranscoder()
        {
            hexTableA = Encoding.ASCII.GetBytes("0123456789ABCDEF");
            hexTableB = Encoding.ASCII.GetBytes("0123456789ABCDEF");
            urlEscapeChar = 0x25;
            urlSpace = 0x2B;
            // Printable ASCII other than letters, digits and "*-._".
            urlForbidden = Encoding.ASCII.GetBytes("!\"#$%&'()+,/:;<=>?@[\\]^`{|}~");
            qpEscapeChar = 0x3D;
            qpSpace = 0x5F;
            // Printable ASCII other than letters, digits and "!*+-/", which
            // an encoded word may carry as they are.
            qpForbidden = Encoding.ASCII.GetBytes("\"#$%&'(),.:;<=>?@[\\]^_`{|}~");
        }

        public static byte[] Byte2Hex(byte b, byte[] hexChars)
        {
            return new byte[] { hexChars[b >> 4], hexChars[b & 15] };
        }

        public static string URLEncode(string toEncode, Encoding e)
        {
            byte[] encoded = Encode(e.GetBytes(toEncode), urlEscapeChar, urlSpace, urlForbidden, false);
            return Encoding.ASCII.GetString(encoded, 0, encoded.Length);
        }

        public static byte[] URLEncode(byte[] toEncode)
        {
            return Encode(toEncode, urlEscapeChar, urlSpace, urlForbidden, false);
        }

        public static string QPEncode(string toEncode, Encoding e)
        {
            byte[] encoded = Encode(e.GetBytes(toEncode), qpEscapeChar, qpSpace, qpForbidden, true);
            return Encoding.ASCII.GetString(encoded, 0, encoded.Length);
        }

        public static byte[] Encode(byte[] input, byte escapeChar, byte space, byte[] forbidden, bool uppercase)
        {
            MemoryStream stream = new MemoryStream(input.Length * 2);
            for (int i = 0; i < input.Length; i++)
            {
                byte b = input[i];
                if (b == 32)
                {
                    stream.WriteByte(space);
                }
                else if (b < 32 || b > 126 || ByteArrayContains(forbidden, b))
                {
                    stream.WriteByte(escapeChar);
                    stream.Write(Byte2Hex(b, uppercase ? hexTableA : hexTableB), 0, 2);
                }
                else
                {
                    stream.WriteByte(b);
                }
            }
            return stream.ToArray();
        }

        public static bool ByteArrayContains(byte[] array, byte b)
        {
            return Array.IndexOf(array, b) != -1;
        }

        public static bool SevenBitClean(string s, Encoding e)
        {
            return SevenBitClean(e.GetBytes(s));
        }

        public static bool SevenBitClean(byte[] input)
        {
            for (int i = 0; i < input.Length; i++)
            {
                if (input[i] < 32 || input[i] > 126)
                    return false;
            }
            return true;
        }
    }
}
