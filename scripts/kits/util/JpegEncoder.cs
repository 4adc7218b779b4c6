using System;
using System.IO;
using OrvexEngine;

public class JpegBitCode
{
    public int length;
    public int value;

    public JpegBitCode(int length, int value)
    {
        this.length = length;
        this.value = value;
    }
}

// The file being written, in memory.
public class JpegByteWriter
{
    readonly MemoryStream stream = new MemoryStream();

    public void WriteByte(byte value)
    {
        stream.WriteByte(value);
    }

    public void WriteWord(int value)
    {
        stream.WriteByte((byte)(value >> 8));
        stream.WriteByte((byte)value);
    }

    public byte[] ToArray()
    {
        return stream.ToArray();
    }
}

// The image, rows from the bottom up as textures hold them; reads past an
// edge repeat the edge pixels.
public class JpegPixelSource
{
    public int width;
    public int height;
    public Color[] colors;

    public JpegPixelSource(Color[] colors, int width, int height)
    {
        this.colors = colors;
        this.width = width;
        this.height = height;
    }

    public Color GetPixel(int x, int y)
    {
        x = x < 0 ? 0 : (x >= width ? width - 1 : x);
        y = y < 0 ? 0 : (y >= height ? height - 1 : y);
        return colors[y * width + x];
    }
}

// A baseline JPEG writer: JFIF, 8-bit, three components without
// subsampling, the example quantisation and Huffman tables of the JPEG
// standard, the floating-point Arai-Agui-Nakajima forward DCT.
public class JpegEncoder
{
    static readonly int[] s_ZigZag = {
        0, 1, 5, 6, 14, 15, 27, 28, 2, 4, 7, 13, 16, 26, 29, 42, 3, 8, 12, 17, 25, 30, 41, 43, 9, 11, 18, 24, 31, 40, 44, 53,
        10, 19, 23, 32, 39, 45, 52, 54, 20, 22, 33, 38, 46, 51, 55, 60, 21, 34, 37, 47, 50, 56, 59, 61, 35, 36, 48, 49, 57, 58, 62, 63
    };
    static readonly int[] s_LuminanceBase = {
        16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56,
        14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
        49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99
    };
    static readonly int[] s_ChrominanceBase = {
        17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99,
        47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
        99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99
    };
    static readonly int[] s_DcLuminanceCounts = { 0, 0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0 };
    static readonly int[] s_DcLuminanceSymbols = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
    static readonly int[] s_DcChrominanceCounts = { 0, 0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0 };
    static readonly int[] s_DcChrominanceSymbols = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
    static readonly int[] s_AcLuminanceCounts = { 0, 0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d };
    static readonly int[] s_AcLuminanceSymbols = {
        0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07,
        0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0,
        0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28,
        0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49,
        0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69,
        0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89,
        0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7,
        0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5,
        0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
        0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8,
        0xf9, 0xfa
    };
    static readonly int[] s_AcChrominanceCounts = { 0, 0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77 };
    static readonly int[] s_AcChrominanceSymbols = {
        0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71,
        0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0,
        0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26,
        0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48,
        0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68,
        0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87,
        0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5,
        0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
        0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda,
        0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8,
        0xf9, 0xfa
    };
    static readonly float[] s_AanScale = {
        1.0f, 1.387039845f, 1.306562965f, 1.175875602f, 1.0f, 0.785694958f, 0.541196100f, 0.275899379f
    };
    const int kValueOffset = 32767;

    readonly int[] luminanceTable = new int[64];
    readonly int[] chrominanceTable = new int[64];
    readonly float[] luminanceDivisors = new float[64];
    readonly float[] chrominanceDivisors = new float[64];
    readonly JpegBitCode[] dcLuminance = new JpegBitCode[256];
    readonly JpegBitCode[] dcChrominance = new JpegBitCode[256];
    readonly JpegBitCode[] acLuminance = new JpegBitCode[256];
    readonly JpegBitCode[] acChrominance = new JpegBitCode[256];
    readonly JpegBitCode[] bitCodes = new JpegBitCode[65535];
    readonly int[] categories = new int[65535];
    readonly JpegByteWriter output = new JpegByteWriter();
    readonly int[] block = new int[64];
    readonly float[] yBlock = new float[64];
    readonly float[] cbBlock = new float[64];
    readonly float[] crBlock = new float[64];
    JpegPixelSource source;
    int pendingByte;
    int bitPosition = 7;
    bool isDone;
    readonly int qualityScale;

    // The texture's pixels are read once, here; a texture that is gone or
    // cannot be read leaves nothing to encode, with one logged error.
    public JpegEncoder(Texture2D texture, float quality)
    {
        source = ReadPixels(texture);
        if (!(quality > 0f))
            quality = 1f;
        else if (quality > 100f)
            quality = 100f;
        qualityScale = quality < 50f ? (int)(5000f / quality) : (int)(200f - quality * 2f);
    }

    static JpegPixelSource ReadPixels(Texture2D texture)
    {
        if (texture == null)
        {
            Debug.LogError("JpegEncoder: there is no texture to read");
            return null;
        }
        int width = texture.width;
        int height = texture.height;
        Color[] colors;
        try
        {
            colors = texture.GetPixels();
        }
        catch (Exception e)
        {
            Debug.LogError("JpegEncoder: the pixels of '" + texture.name + "' cannot be read: " + e.Message);
            return null;
        }
        if (colors == null || width <= 0 || height <= 0 || width > 65535 || height > 65535 ||
            colors.Length / width < height)
        {
            Debug.LogError("JpegEncoder: the pixels do not fill a " + width + " x " + height + " image");
            return null;
        }
        return new JpegPixelSource(colors, width, height);
    }

    public void Encode()
    {
        isDone = false;
        if (source == null)
        {
            Debug.LogError("JpegEncoder: there is no image to encode");
            return;
        }
        ComputeHuffmanTable(s_DcLuminanceCounts, s_DcLuminanceSymbols, dcLuminance);
        ComputeHuffmanTable(s_DcChrominanceCounts, s_DcChrominanceSymbols, dcChrominance);
        ComputeHuffmanTable(s_AcLuminanceCounts, s_AcLuminanceSymbols, acLuminance);
        ComputeHuffmanTable(s_AcChrominanceCounts, s_AcChrominanceSymbols, acChrominance);
        InitCategoryNumbers();
        InitQuantTables();
        WriteImage();
        isDone = true;
        source = null;
    }

    public byte[] GetBytes()
    {
        if (!isDone)
        {
            Debug.LogError("JpegEncoder: GetBytes before the image is encoded");
            return new byte[1];
        }
        return output.ToArray();
    }

    void InitQuantTables()
    {
        ScaleTable(s_LuminanceBase, luminanceTable, luminanceDivisors);
        ScaleTable(s_ChrominanceBase, chrominanceTable, chrominanceDivisors);
    }

    void ScaleTable(int[] baseTable, int[] table, float[] divisors)
    {
        for (int i = 0; i < 64; ++i)
        {
            int t = (int)Math.Floor((baseTable[i] * qualityScale + 50) / 100.0);
            table[s_ZigZag[i]] = t < 1 ? 1 : (t > 255 ? 255 : t);
        }
        for (int r = 0; r < 8; ++r)
        {
            for (int c = 0; c < 8; ++c)
            {
                int k = r * 8 + c;
                divisors[k] = 1f / (table[s_ZigZag[k]] * s_AanScale[r] * s_AanScale[c] * 8f);
            }
        }
    }

    static void ComputeHuffmanTable(int[] counts, int[] symbols, JpegBitCode[] table)
    {
        int code = 0;
        int position = 0;
        for (int length = 1; length <= 16; ++length)
        {
            for (int i = 0; i < counts[length]; ++i)
            {
                table[symbols[position]] = new JpegBitCode(length, code);
                ++position;
                ++code;
            }
            code *= 2;
        }
    }

    void InitCategoryNumbers()
    {
        for (int category = 1; category <= 15; ++category)
        {
            int lower = 1 << (category - 1);
            int upper = 1 << category;
            for (int v = lower; v < upper; ++v)
            {
                categories[kValueOffset + v] = category;
                bitCodes[kValueOffset + v] = new JpegBitCode(category, v);
            }
            for (int v = -(upper - 1); v <= -lower; ++v)
            {
                categories[kValueOffset + v] = category;
                bitCodes[kValueOffset + v] = new JpegBitCode(category, upper - 1 + v);
            }
        }
    }

    void WriteBits(JpegBitCode code)
    {
        for (int bit = code.length - 1; bit >= 0; --bit)
        {
            if ((code.value & (1 << bit)) != 0)
                pendingByte |= 1 << bitPosition;
            --bitPosition;
            if (bitPosition < 0)
                FlushPendingByte();
        }
    }

    // 0xFF in the coded data is followed by a zero byte.
    void FlushPendingByte()
    {
        output.WriteByte((byte)pendingByte);
        if (pendingByte == 0xFF)
            output.WriteByte(0);
        pendingByte = 0;
        bitPosition = 7;
    }

    void WriteImage()
    {
        output.WriteWord(0xFFD8);
        output.WriteWord(0xFFE0);
        output.WriteWord(16);
        foreach (byte b in new byte[] { 74, 70, 73, 70, 0, 1, 1, 0 })
            output.WriteByte(b);
        output.WriteWord(1);
        output.WriteWord(1);
        output.WriteByte(0);
        output.WriteByte(0);

        output.WriteWord(0xFFDB);
        output.WriteWord(132);
        output.WriteByte(0);
        foreach (int value in luminanceTable)
            output.WriteByte((byte)value);
        output.WriteByte(1);
        foreach (int value in chrominanceTable)
            output.WriteByte((byte)value);

        output.WriteWord(0xFFC0);
        output.WriteWord(17);
        output.WriteByte(8);
        output.WriteWord(source.height);
        output.WriteWord(source.width);
        output.WriteByte(3);
        foreach (byte b in new byte[] { 1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1 })
            output.WriteByte(b);

        output.WriteWord(0xFFC4);
        output.WriteWord(418);
        WriteHuffmanTable(0x00, s_DcLuminanceCounts, s_DcLuminanceSymbols);
        WriteHuffmanTable(0x10, s_AcLuminanceCounts, s_AcLuminanceSymbols);
        WriteHuffmanTable(0x01, s_DcChrominanceCounts, s_DcChrominanceSymbols);
        WriteHuffmanTable(0x11, s_AcChrominanceCounts, s_AcChrominanceSymbols);

        output.WriteWord(0xFFDA);
        output.WriteWord(12);
        foreach (byte b in new byte[] { 3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0 })
            output.WriteByte(b);

        int yPredictor = 0, cbPredictor = 0, crPredictor = 0;
        for (int y = 0; y < source.height; y += 8)
        {
            for (int x = 0; x < source.width; x += 8)
            {
                LoadBlock(x, y);
                yPredictor = EncodeBlock(yBlock, luminanceDivisors, yPredictor, dcLuminance, acLuminance);
                cbPredictor = EncodeBlock(cbBlock, chrominanceDivisors, cbPredictor, dcChrominance, acChrominance);
                crPredictor = EncodeBlock(crBlock, chrominanceDivisors, crPredictor, dcChrominance, acChrominance);
            }
        }
        // A part-filled last byte is completed with 1-bits.
        if (bitPosition < 7)
            WriteBits(new JpegBitCode(bitPosition + 1, (1 << (bitPosition + 1)) - 1));
        output.WriteWord(0xFFD9);
    }

    void WriteHuffmanTable(int classAndId, int[] counts, int[] symbols)
    {
        output.WriteByte((byte)classAndId);
        for (int i = 1; i <= 16; ++i)
            output.WriteByte((byte)counts[i]);
        foreach (int symbol in symbols)
            output.WriteByte((byte)symbol);
    }

    // The top image row comes first.
    void LoadBlock(int x, int y)
    {
        for (int i = 0; i < 8; ++i)
        {
            for (int j = 0; j < 8; ++j)
            {
                Color pixel = source.GetPixel(x + j, source.height - 1 - (y + i));
                float r = pixel.r * 255f, g = pixel.g * 255f, b = pixel.b * 255f;
                int k = i * 8 + j;
                yBlock[k] = 0.299f * r + 0.587f * g + 0.114f * b - 128f;
                cbBlock[k] = -0.16874f * r - 0.33126f * g + 0.5f * b;
                crBlock[k] = 0.5f * r - 0.41869f * g - 0.08131f * b;
            }
        }
    }

    // One pass of the eight-point transform over the rows or the columns.
    static void ForwardDct(float[] data, bool rows)
    {
        int s = rows ? 1 : 8;
        for (int line = 0; line < 8; ++line)
        {
            int o = rows ? line * 8 : line;
            float d0 = data[o], d1 = data[o + s], d2 = data[o + 2 * s], d3 = data[o + 3 * s];
            float d4 = data[o + 4 * s], d5 = data[o + 5 * s], d6 = data[o + 6 * s], d7 = data[o + 7 * s];
            float tmp0 = d0 + d7, tmp7 = d0 - d7, tmp1 = d1 + d6, tmp6 = d1 - d6;
            float tmp2 = d2 + d5, tmp5 = d2 - d5, tmp3 = d3 + d4, tmp4 = d3 - d4;
            float tmp10 = tmp0 + tmp3, tmp13 = tmp0 - tmp3, tmp11 = tmp1 + tmp2, tmp12 = tmp1 - tmp2;
            data[o] = tmp10 + tmp11;
            data[o + 4 * s] = tmp10 - tmp11;
            float z1 = (tmp12 + tmp13) * 0.707106781f;
            data[o + 2 * s] = tmp13 + z1;
            data[o + 6 * s] = tmp13 - z1;
            tmp10 = tmp4 + tmp5;
            tmp11 = tmp5 + tmp6;
            tmp12 = tmp6 + tmp7;
            float z5 = (tmp10 - tmp12) * 0.382683433f;
            float z2 = 0.541196100f * tmp10 + z5;
            float z4 = 1.306562965f * tmp12 + z5;
            float z3 = tmp11 * 0.707106781f;
            float z11 = tmp7 + z3, z13 = tmp7 - z3;
            data[o + 5 * s] = z13 + z2;
            data[o + 3 * s] = z13 - z2;
            data[o + s] = z11 + z4;
            data[o + 7 * s] = z11 - z4;
        }
    }

    void ForwardDctQuantize(float[] samples, float[] divisors)
    {
        ForwardDct(samples, true);
        ForwardDct(samples, false);
        for (int k = 0; k < 64; ++k)
            block[s_ZigZag[k]] = (int)Math.Round(samples[k] * divisors[k], MidpointRounding.ToEven);
    }

    int EncodeBlock(float[] samples, float[] divisors, int predictor, JpegBitCode[] dcTable, JpegBitCode[] acTable)
    {
        ForwardDctQuantize(samples, divisors);
        int diff = block[0] - predictor;
        if (diff == 0)
        {
            WriteBits(dcTable[0]);
        }
        else
        {
            WriteBits(dcTable[categories[kValueOffset + diff]]);
            WriteBits(bitCodes[kValueOffset + diff]);
        }
        int end = 63;
        while (end > 0 && block[end] == 0)
            --end;
        if (end == 0)
        {
            WriteBits(acTable[0x00]);
            return block[0];
        }
        for (int i = 1; i <= end; ++i)
        {
            int run = 0;
            while (block[i] == 0)
            {
                ++run;
                ++i;
            }
            for (; run >= 16; run -= 16)
                WriteBits(acTable[0xF0]);
            int value = block[i];
            WriteBits(acTable[run * 16 + categories[kValueOffset + value]]);
            WriteBits(bitCodes[kValueOffset + value]);
        }
        if (end != 63)
            WriteBits(acTable[0x00]);
        return block[0];
    }
}
