using System.Collections.Generic;
using System.Globalization;
using System.Text;
using OrvexEngine;

// One character of a bitmap font.
public class BitmapFontGlyph
{
    // Amounts applied when this glyph follows the key character, with the
    // font's pixel scale applied; baseKerning keeps the file's amounts.
    public Dictionary<char, float> kerning;
    public Dictionary<char, float> baseKerning;
    public int id;
    public Rect uvRect;
    public float xOffset;
    public float yOffset;
    public float xAdvance;

    public float GetKerning(char previous)
    {
        float amount;
        if (kerning != null && kerning.TryGetValue(previous, out amount))
            return amount;
        return 0f;
    }
}

// A single-page font description in the BMFont text format, parsed once.
// Font files come with the game's data and are not trusted: a description
// missing what layout needs is refused (IsValid false) with an error naming
// the key and the asset, and nothing in it can make parsing throw.
public class BitmapFontDefinition
{
    // The optional info key that scales advances and kerning after loading.
    public const string PixelScaleKey = "pixelScale";

    public TextAsset textAsset;
    protected Dictionary<char, int> charMap;
    protected BitmapFontGlyph[] glyphs;
    // The glyphs of the first 256 characters by character, beside charMap:
    // layout asks for a glyph several times a character of every string, and
    // game text is mostly in this range.
    const int DirectGlyphs = 256;
    readonly BitmapFontGlyph[] directGlyphs = new BitmapFontGlyph[DirectGlyphs];
    protected string face;
    protected int lineHeight;
    protected int baseline;
    protected int textureWidth;
    protected int textureHeight;
    protected int size;
    protected float pixelScale;
    protected int kerningCount;
    bool refused;
    int lineTotal;

    static readonly char[] tokenSeparators = { ' ', '\t', '\r', '=' };

    public BitmapFontDefinition(TextAsset asset)
    {
        charMap = new Dictionary<char, int>();
        pixelScale = 1f;
        Load(asset);
    }

    // False when the description lacked something layout needs; the store
    // hands out no such font.
    public bool IsValid { get { return textAsset != null && !refused; } }

    public void Load(TextAsset asset)
    {
        textAsset = asset;
        if (asset == null)
            return;
        string source = asset.text ?? "";
        string[] lines = source.Split('\n');
        lineTotal = lines.Length;
        int i = FindSection(lines, "info", ParseInfo, 0);
        i = FindSection(lines, "common", ParseCommon, i);
        i = FindSection(lines, "chars", ParseCharsCount, i);
        if (glyphs == null)
            Refuse("has no character count");
        else
        {
            int j = 0;
            for (; i < lines.Length && j < glyphs.Length; ++i)
            {
                if (!ParseChar(lines[i], j))
                    break;
                if (glyphs[j] != null)
                    ++j;
            }
            i = FindSection(lines, "kernings", ParseKerningsCount, i);
            for (int taken = 0; i < lines.Length && taken < kerningCount; ++i)
                if (ParseKerning(lines[i]))
                    ++taken;
        }
        if (size == 0)
            Refuse("has no font size");
        if (textureWidth <= 0 || textureHeight <= 0)
            Refuse("has no texture size");
        float scale = pixelScale;
        pixelScale = 0f;
        SetPixelScale(scale);
    }

    void Refuse(string what)
    {
        Debug.LogError("Font \"" + AssetName() + "\" " + what + "; it is not used.");
        refused = true;
    }

    string AssetName()
    {
        return textAsset != null ? textAsset.name : "";
    }

    delegate void LineHandler(string[] tokens);

    int FindSection(string[] lines, string key, LineHandler handler, int start)
    {
        for (int i = start; i < lines.Length; ++i)
        {
            string[] tokens = Tokens(lines[i]);
            if (tokens.Length > 0 && tokens[0] == key)
            {
                handler(tokens);
                return i + 1;
            }
        }
        return lines.Length;
    }

    static string[] Tokens(string line)
    {
        return line.Trim().Split(tokenSeparators, System.StringSplitOptions.RemoveEmptyEntries);
    }

    // Keys are read in the order the format writes them: each search starts
    // where the key before it was found. A missing or unreadable value
    // refuses the font.
    struct KeyReader
    {
        BitmapFontDefinition font;
        string[] tokens;
        int at;
        bool quiet;

        public KeyReader(BitmapFontDefinition font, string[] tokens, bool quiet)
        {
            this.font = font;
            this.tokens = tokens;
            at = 1;
            this.quiet = quiet;
            Failed = false;
        }

        public bool Failed;

        public string Text(string key, bool required)
        {
            for (int k = at; k + 1 < tokens.Length; ++k)
                if (tokens[k] == key)
                {
                    at = k;
                    return tokens[k + 1];
                }
            if (required)
                Fail(key, "is missing");
            return null;
        }

        public int Int(string key)
        {
            string text = Text(key, true);
            if (text == null)
                return 0;
            int value;
            if (int.TryParse(text, NumberStyles.Integer, CultureInfo.InvariantCulture, out value))
                return value;
            Fail(key, "is not an integer (\"" + text + "\")");
            return 0;
        }

        public float Float(string key, bool required)
        {
            string text = Text(key, required);
            if (text == null)
                return 0f;
            float value;
            if (float.TryParse(text, NumberStyles.Float, CultureInfo.InvariantCulture, out value) && !float.IsNaN(value) &&
                !float.IsInfinity(value))
                return value;
            Fail(key, "is not a finite number (\"" + text + "\")");
            return 0f;
        }

        void Fail(string key, string what)
        {
            Failed = true;
            if (!quiet)
                font.Refuse("key \"" + key + "\" " + what);
        }
    }

    void ParseInfo(string[] tokens)
    {
        KeyReader keys = new KeyReader(this, tokens, false);
        string name = keys.Text("face", true);
        if (name != null)
            face = name.Trim('"');
        size = System.Math.Abs(System.Math.Max(keys.Int("size"), -int.MaxValue));
        string scaleText = keys.Text(PixelScaleKey, false);
        if (scaleText != null)
        {
            float scale = System.Math.Abs(keys.Float(PixelScaleKey, true));
            if (scale > 0f)
                pixelScale = scale;
        }
    }

    void ParseCommon(string[] tokens)
    {
        KeyReader keys = new KeyReader(this, tokens, false);
        lineHeight = keys.Int("lineHeight");
        baseline = keys.Int("base");
        textureWidth = keys.Int("scaleW");
        textureHeight = keys.Int("scaleH");
        if (keys.Int("pages") >= 2)
            Debug.LogError("Font \"" + face + "\" has more than one texture page; only the first is used.");
    }

    void ParseCharsCount(string[] tokens)
    {
        KeyReader keys = new KeyReader(this, tokens, false);
        int count = keys.Int("count");
        if (keys.Failed)
            return;
        if (count < 0)
        {
            Refuse("announces a negative character count");
            return;
        }
        // The count comes from the file: no more glyphs than the file has
        // lines, so a huge count cannot exhaust memory.
        glyphs = new BitmapFontGlyph[System.Math.Min(count, lineTotal) + 1];
    }

    // False ends the run of character lines. A line that is unreadable or
    // names a character already seen is skipped (glyphs[j] stays null).
    bool ParseChar(string line, int j)
    {
        string[] tokens = Tokens(line);
        if (tokens.Length == 0 || tokens[0] != "char")
            return false;
        KeyReader keys = new KeyReader(this, tokens, true);
        int id = keys.Int("id");
        float x = keys.Float("x", true), y = keys.Float("y", true);
        float width = keys.Float("width", true), height = keys.Float("height", true);
        float xoffset = keys.Float("xoffset", true), yoffset = keys.Float("yoffset", true);
        int xadvance = keys.Int("xadvance");
        if (keys.Failed)
        {
            Debug.LogWarning("Font \"" + AssetName() + "\": unreadable character line skipped: " + line.Trim());
            return true;
        }
        if (id < 0 || id > char.MaxValue)
        {
            Debug.LogWarning("Font \"" + AssetName() + "\": character id " + id + " is not a character; skipped.");
            return true;
        }
        if (charMap.ContainsKey((char)id))
        {
            Debug.LogWarning("Font \"" + AssetName() + "\": character id " + id + " appears twice; the first is kept.");
            return true;
        }
        float w = textureWidth, h = textureHeight;
        BitmapFontGlyph glyph = new BitmapFontGlyph();
        glyph.id = id;
        glyph.xOffset = xoffset;
        glyph.yOffset = -yoffset;
        glyph.xAdvance = xadvance;
        if (w > 0f && h > 0f)
        {
            float u = x / w;
            float v = (1f - y / h) - height / h;
            glyph.uvRect = new Rect(u, v, (u + width / w) - u, (1f - y / h) - v);
        }
        glyphs[j] = glyph;
        charMap[(char)id] = j;
        if (id < DirectGlyphs)
            directGlyphs[id] = glyph;
        return true;
    }

    void ParseKerningsCount(string[] tokens)
    {
        KeyReader keys = new KeyReader(this, tokens, false);
        kerningCount = System.Math.Max(0, keys.Int("count"));
    }

    bool ParseKerning(string line)
    {
        string[] tokens = Tokens(line);
        if (tokens.Length == 0 || tokens[0] != "kerning")
            return false;
        KeyReader keys = new KeyReader(this, tokens, true);
        int first = keys.Int("first"), second = keys.Int("second"), amount = keys.Int("amount");
        if (keys.Failed || first < 0 || first > char.MaxValue || second < 0 || second > char.MaxValue)
            return true;
        BitmapFontGlyph glyph = GetGlyph((char)second);
        if (glyph != null)
        {
            if (glyph.kerning == null)
            {
                glyph.kerning = new Dictionary<char, float>();
                glyph.baseKerning = new Dictionary<char, float>();
            }
            glyph.kerning[(char)first] = amount;
            glyph.baseKerning[(char)first] = amount;
        }
        return true;
    }

    public BitmapFontGlyph GetGlyph(char c)
    {
        if (c < DirectGlyphs)
            return directGlyphs[c];
        int index;
        return charMap.TryGetValue(c, out index) ? glyphs[index] : null;
    }

    public bool HasGlyph(char c)
    {
        return c < DirectGlyphs ? directGlyphs[c] != null : charMap.ContainsKey(c);
    }

    public float GetAdvance(char c)
    {
        BitmapFontGlyph glyph = GetGlyph(c);
        return glyph != null ? glyph.xAdvance : 0f;
    }

    public float GetAdvance(char previous, char c)
    {
        BitmapFontGlyph glyph = GetGlyph(c);
        return glyph != null ? glyph.xAdvance + glyph.GetKerning(previous) : 0f;
    }

    public float GetWidth(string s)
    {
        return s == null ? 0f : GetWidth(s, 0, s.Length - 1);
    }

    // GetAdvance(previous, c) written out: measuring runs over every
    // character of a text, several times for a wrapped one.
    public float GetWidth(string s, int first, int last)
    {
        if (s == null || first < 0 || first >= s.Length || last < first)
            return 0f;
        last = System.Math.Min(last, s.Length - 1);
        float width = GetAdvance(s[first]);
        for (int i = first + 1; i <= last; ++i)
        {
            char c = s[i];
            BitmapFontGlyph glyph = c < DirectGlyphs ? directGlyphs[c] : GetGlyph(c);
            width += glyph != null ? glyph.xAdvance + glyph.GetKerning(s[i - 1]) : 0f;
        }
        return width;
    }

    public float GetWidth(StringBuilder s, int first, int last)
    {
        if (s == null || first < 0 || first >= s.Length || last < first)
            return 0f;
        last = System.Math.Min(last, s.Length - 1);
        float width = GetAdvance(s[first]);
        for (int i = first + 1; i <= last; ++i)
        {
            char c = s[i];
            BitmapFontGlyph glyph = c < DirectGlyphs ? directGlyphs[c] : GetGlyph(c);
            width += glyph != null ? glyph.xAdvance + glyph.GetKerning(s[i - 1]) : 0f;
        }
        return width;
    }

    // Keeps every character with a glyph and the characters layout and
    // colour tags need. A string that loses none is handed back as it is:
    // a text given a new string every frame then makes no copy of it.
    public string DropMissingGlyphs(string s)
    {
        if (s == null)
            return null;
        int first = 0;
        // The direct table answers most characters without a call.
        while (first < s.Length && (s[first] < DirectGlyphs && directGlyphs[s[first]] != null || Keeps(s[first])))
            ++first;
        if (first == s.Length)
            return s;
        StringBuilder kept = new StringBuilder(s.Length);
        kept.Append(s, 0, first);
        for (int i = first + 1; i < s.Length; ++i)
            if (Keeps(s[i]))
                kept.Append(s[i]);
        return kept.ToString();
    }

    bool Keeps(char c)
    {
        return HasGlyph(c) || "\n\t#[](),".IndexOf(c) >= 0;
    }

    public int LineHeight { get { return lineHeight; } set { lineHeight = value; } }
    public int Baseline { get { return baseline; } }
    public int Size { get { return size; } }
    public float PixelScale { get { return pixelScale; } }
    public string Face { get { return face; } }

    // Advances are scaled in place, kerning is recomputed from the file's
    // amounts, so the scale read at load is applied exactly once.
    public void SetPixelScale(float scale)
    {
        float old = pixelScale;
        pixelScale = scale;
        if (old == scale || glyphs == null)
            return;
        foreach (BitmapFontGlyph glyph in glyphs)
        {
            if (glyph == null)
                continue;
            glyph.xAdvance *= scale;
            if (glyph.baseKerning != null)
                foreach (KeyValuePair<char, float> pair in glyph.baseKerning)
                    glyph.kerning[pair.Key] = pair.Value * scale;
        }
    }
}
