using System.Globalization;
using System.Text;
using OrvexEngine;

// The preparation pass: colour tags out, tabs expanded, word wrap, password
// masking and single-line truncation, with the index tables that map between
// the plain and the displayed string.
public partial class SpriteText
{
    public struct NewlineInsertInfo
    {
        // Where in plainText the new line begins, and how many characters
        // the break added: 0 when a whitespace became it, 1 when inserted.
        public int plainIndex;
        public int insertedCount;

        public NewlineInsertInfo(int plainIndex, int insertedCount)
        {
            this.plainIndex = plainIndex;
            this.insertedCount = insertedCount;
        }
    }

    protected static readonly string[] colorTagMarkers;
    protected static readonly char[] componentSeparator;
    public const string TruncationSuffix = "...";
    const string TabCharacter = "\t";
    // Past this many characters a text's quads would not fit a mesh's 65,535
    // vertices.
    public const int MaxCharacters = 16383;

    static SpriteText()
    {
        colorTagMarkers = new string[] { "RGBA(", "[#", "(", "[" };
        componentSeparator = new char[] { ',' };
    }

    // Wrap state of one pass.
    float remaining;
    int lastBreakDisplay;
    int lastBreakSource;
    int lastBreakPlain;
    int lastInsertedBreak;
    char mask;
    string warnedText;

    float WrapWidth { get { return widthLimitInPixels ? maxWidth * worldUnitsPerPixel : maxWidth; } }
    float Scale { get { return glyphScale * characterSpacing; } }

    protected void PrepareText(string s)
    {
        colorChangePositions.Clear();
        tagPositions.Clear();
        tagColors.Clear();
        newlineInserts.Clear();
        float wrapWidth = WrapWidth;
        remaining = wrapWidth;
        lastBreakDisplay = lastBreakSource = lastBreakPlain = lastInsertedBreak = -1;
        text = s;
        if (string.IsNullOrEmpty(s) || font == null)
        {
            plainText = displayText = "";
            return;
        }
        if (s.IndexOf('\t') >= 0)
            s = s.Replace(TabCharacter, tabSpaces);
        if (colorTagsEnabled)
        {
            FindMarkers(s, colorTagMarkers[0]);
            FindMarkers(s, colorTagMarkers[1]);
        }
        if (string.IsNullOrEmpty(maskCharacter))
            maskCharacter = DefaultMask;
        mask = maskCharacter[0];
        bool wrapping = wrapWidth > 0f && multiline;
        if (tagPositions.Count == 0)
            PrepareUntagged(s, wrapping);
        else
            PrepareTagged(s, wrapping);
        LimitLength();
    }

    // A text without the marker's first character, most of them, is ruled
    // out by a character search, cheaper than an ordinal string search.
    void FindMarkers(string s, string marker)
    {
        int first = s.IndexOf(marker[0]);
        if (first < 0)
            return;
        for (int at = s.IndexOf(marker, first, System.StringComparison.Ordinal); at >= 0;
             at = s.IndexOf(marker, at + 1, System.StringComparison.Ordinal))
            tagPositions.Add(at);
    }

    void PrepareUntagged(string s, bool wrapping)
    {
        plainText = s;
        displayBuilder.Length = 0;
        if (!wrapping)
        {
            if (password)
            {
                displayBuilder.Append(mask, s.Length);
                displayText = displayBuilder.ToString();
            }
            else
            {
                displayBuilder.Append(s);
                displayText = s;
            }
        }
        else
        {
            for (int i = 0; i < s.Length; ++i)
                WrapCharacter(s, i, i, false);
            displayText = displayBuilder.ToString();
        }
        if (!multiline)
        {
            TruncateToOneLine();
            displayText = displayBuilder.ToString();
        }
        GrowColors();
        for (int k = 0; k < characterColors.Length; ++k)
            characterColors[k] = color;
    }

    void GrowColors()
    {
        if (characterColors.Length < displayText.Length)
            characterColors = new Color[displayText.Length];
    }

    void WrapCharacter(string s, int i, int p, bool tagged)
    {
        float wrapWidth = WrapWidth;
        char c = s[i];
        if (char.IsWhiteSpace(c))
        {
            if (c == '\n')
                remaining = wrapWidth;
            lastBreakDisplay = displayBuilder.Length;
            lastBreakSource = i;
            lastBreakPlain = p;
        }
        displayBuilder.Append(password && c != '\n' ? mask : c);
        if (tagged)
            plainBuilder.Append(c);
        float advance = i == lastBreakSource + 1 || i <= 0 ? font.GetAdvance(c) : font.GetAdvance(s[i - 1], c);
        remaining -= advance * Scale;
        if (!(remaining < 0f))
            return;
        if (i == lastBreakSource)
            remaining = wrapWidth;
        else
        {
            // Measuring from an inserted break rather than from a whitespace
            // in front of it gives the same decision (the earlier lines only
            // add width) and keeps one long word linear.
            int from = System.Math.Max(lastBreakDisplay, lastInsertedBreak) + 1;
            remaining = wrapWidth - font.GetWidth(displayBuilder, from, displayBuilder.Length - 1) * Scale;
        }
        if (remaining >= 0f)
        {
            if (lastBreakDisplay >= 0)
            {
                displayBuilder[lastBreakDisplay] = '\n';
                newlineInserts.Add(new NewlineInsertInfo(lastBreakPlain, 0));
            }
        }
        else if (displayBuilder.Length > 0)
        {
            // The word alone is wider than a line: break in front of c.
            int at = displayBuilder.Length - 1;
            displayBuilder.Insert(at, '\n');
            lastInsertedBreak = at;
            remaining = wrapWidth - font.GetAdvance(c) * Scale;
            newlineInserts.Add(new NewlineInsertInfo(p, 1));
            if (tagged)
                for (int k = colorChangePositions.Count - 1; k >= 0 && colorChangePositions[k] > at; --k)
                    colorChangePositions[k] += 1;
        }
    }

    void PrepareTagged(string s, bool wrapping)
    {
        tagPositions.Sort();
        tagPositions.Add(-1);
        plainBuilder.Length = 0;
        displayBuilder.Length = 0;
        int pos = 0, t = 0;
        while (pos < s.Length)
        {
            if (tagPositions[t] == pos)
            {
                if (string.CompareOrdinal(s, pos, colorTagMarkers[0], 0, colorTagMarkers[0].Length) == 0)
                    pos = ReadTag(s, pos, t, colorTagMarkers[0], ')', false);
                else if (string.CompareOrdinal(s, pos, colorTagMarkers[1], 0, colorTagMarkers[1].Length) == 0)
                    pos = ReadTag(s, pos, t, colorTagMarkers[1], ']', true);
                t += 1;
            }
            else if (!wrapping)
            {
                int end = tagPositions[t] < 0 ? s.Length : tagPositions[t];
                plainBuilder.Append(s, pos, end - pos);
                if (password)
                {
                    for (int k = pos; k < end; ++k)
                        if (font.HasGlyph(s[k]))
                            displayBuilder.Append(mask);
                }
                else
                    displayBuilder.Append(s, pos, end - pos);
                pos = end;
            }
            else
            {
                WrapCharacter(s, pos, plainBuilder.Length, true);
                pos += 1;
            }
        }
        if (colorChangePositions.Count == 0)
        {
            colorChangePositions.Add(0);
            tagColors.Add(color);
        }
        if (!multiline)
            TruncateToOneLine();
        plainText = plainBuilder.ToString();
        displayText = displayBuilder.ToString();
        GrowColors();
        Color current = color;
        for (int k = 0, c = 0; k < displayText.Length; ++k)
        {
            if (colorChangePositions[c] == k)
            {
                current = tagColors[c];
                c = (c + 1) % colorChangePositions.Count;
            }
            characterColors[k] = current;
        }
    }

    // Reads one tag's colour; a tag without its closing character takes the
    // rest of the string. Returns the position after the tag.
    int ReadTag(string s, int pos, int t, string marker, char close, bool hex)
    {
        pos += marker.Length;
        int n = s.IndexOf(close, tagPositions[t]) - pos;
        if (n < 0)
            n = s.Length - pos;
        string content = s.Substring(pos, n);
        colorChangePositions.Add(displayBuilder.Length);
        tagColors.Add(hex ? ParseHexColor(content) : ParseComponentColor(content));
        return pos + n + 1;
    }

    // Tags come with the text, which may come from anywhere: numbers are
    // read the same way in every culture, and a part that is not a number
    // gives the text colour instead of throwing.
    public Color ParseComponentColor(string s)
    {
        string[] parts = s.Split(componentSeparator);
        if (parts.Length != 4)
            return color;
        float[] values = new float[4];
        for (int k = 0; k < 4; ++k)
            if (!float.TryParse(parts[k], NumberStyles.Float, CultureInfo.InvariantCulture, out values[k]))
                return color;
        return new Color(values[0], values[1], values[2], values[3]) * color;
    }

    public Color ParseHexColor(string s)
    {
        if (s.Length <= 5)
            return color;
        int r, g, b, a = 255;
        if (!Hex(s, 0, out r) || !Hex(s, 2, out g) || !Hex(s, 4, out b) || (s.Length == 8 && !Hex(s, 6, out a)))
            return color;
        return new Color(r / 255f, g / 255f, b / 255f, a / 255f) * color;
    }

    static bool Hex(string s, int at, out int value)
    {
        return int.TryParse(s.Substring(at, 2), NumberStyles.AllowHexSpecifier, CultureInfo.InvariantCulture, out value);
    }

    protected void TruncateToOneLine()
    {
        for (int k = 0; k < displayBuilder.Length; ++k)
            if (displayBuilder[k] == '\n')
            {
                displayBuilder.Length = k;
                displayBuilder.Append(TruncationSuffix);
                break;
            }
        if (maxWidth > 0f)
        {
            float wrapWidth = WrapWidth;
            float w = font.GetWidth(displayBuilder, 0, displayBuilder.Length - 1) * Scale;
            if (w > wrapWidth)
            {
                float sw = font.GetWidth(TruncationSuffix) * Scale;
                int n = 0;
                float b;
                do
                {
                    b = font.GetWidth(displayBuilder, 0, displayBuilder.Length - n - 2) * Scale;
                    n += 1;
                } while (!(b + sw <= wrapWidth) && b != 0f);
                displayBuilder.Length -= System.Math.Min(n, displayBuilder.Length);
                displayBuilder.Append(TruncationSuffix);
            }
        }
        if (password)
            for (int k = 0; k < displayBuilder.Length; ++k)
                displayBuilder[k] = mask;
    }

    // A mesh holds at most 65,535 vertices: longer texts show their first
    // MaxCharacters characters, with one warning per new string.
    void LimitLength()
    {
        if (displayText.Length <= MaxCharacters)
            return;
        if (!ReferenceEquals(text, warnedText))
            Debug.LogWarning("Text \"" + name + "\" has " + displayText.Length + " characters; the first " + MaxCharacters +
                             " are shown");
        warnedText = text;
        displayText = displayText.Substring(0, MaxCharacters);
    }

    public int GetDisplayIndex(int plainIndex)
    {
        int result = plainIndex;
        foreach (NewlineInsertInfo entry in newlineInserts)
        {
            if (plainIndex < entry.plainIndex)
                break;
            result += entry.insertedCount;
        }
        return result;
    }

    public int GetPlainIndex(int displayIndex)
    {
        int result = displayIndex, shift = 0;
        foreach (NewlineInsertInfo entry in newlineInserts)
        {
            if (displayIndex < entry.plainIndex + shift)
                break;
            result -= entry.insertedCount;
            shift += entry.insertedCount;
        }
        return result;
    }
}
