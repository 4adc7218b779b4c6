using System;

// MD5 (RFC 1321) over a byte array. The kits' own: the class library's
// digest brings its whole cryptography stack into the player, whose
// shutdown then takes longer.
internal static class Md5
{
    static readonly int[] s_Shifts = {
        7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
        5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20,
        4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
        6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21
    };
    static readonly uint[] s_Sines = MakeSines();

    // floor(|sin(i + 1)| × 2^32).
    static uint[] MakeSines()
    {
        uint[] sines = new uint[64];
        for (int i = 0; i < 64; ++i)
            sines[i] = (uint)(long)Math.Floor(Math.Abs(Math.Sin(i + 1)) * 4294967296.0);
        return sines;
    }

    public static byte[] Hash(byte[] message)
    {
        int paddedLength = ((message.Length + 8) / 64 + 1) * 64;
        byte[] data = new byte[paddedLength];
        Buffer.BlockCopy(message, 0, data, 0, message.Length);
        data[message.Length] = 0x80;
        ulong bits = (ulong)message.Length * 8;
        for (int i = 0; i < 8; ++i)
            data[paddedLength - 8 + i] = (byte)(bits >> (8 * i));

        uint a0 = 0x67452301, b0 = 0xefcdab89, c0 = 0x98badcfe, d0 = 0x10325476;
        uint[] words = new uint[16];
        for (int chunk = 0; chunk < paddedLength; chunk += 64)
        {
            for (int i = 0; i < 16; ++i)
            {
                int at = chunk + i * 4;
                words[i] = (uint)(data[at] | data[at + 1] << 8 | data[at + 2] << 16 | data[at + 3] << 24);
            }
            uint a = a0, b = b0, c = c0, d = d0;
            for (int i = 0; i < 64; ++i)
            {
                uint f;
                int g;
                if (i < 16)
                {
                    f = (b & c) | (~b & d);
                    g = i;
                }
                else if (i < 32)
                {
                    f = (d & b) | (~d & c);
                    g = (5 * i + 1) % 16;
                }
                else if (i < 48)
                {
                    f = b ^ c ^ d;
                    g = (3 * i + 5) % 16;
                }
                else
                {
                    f = c ^ (b | ~d);
                    g = (7 * i) % 16;
                }
                f = f + a + s_Sines[i] + words[g];
                a = d;
                d = c;
                c = b;
                b = b + ((f << s_Shifts[i]) | (f >> (32 - s_Shifts[i])));
            }
            a0 += a;
            b0 += b;
            c0 += c;
            d0 += d;
        }
        byte[] digest = new byte[16];
        uint[] state = { a0, b0, c0, d0 };
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                digest[i * 4 + j] = (byte)(state[i] >> (8 * j));
        return digest;
    }
}
