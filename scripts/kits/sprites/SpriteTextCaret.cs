using OrvexEngine;

// Line and caret queries of text entry, on displayText indexes. A '\n'
// belongs to the line after it.
public partial class SpriteText
{
    public int GetLineInfo(int index, out int line, out int lineStart, out int lineEnd)
    {
        line = -1;
        lineStart = 0;
        lineEnd = -1;
        int count = 1, lastBreak = -1;
        for (int j = 0; j < displayText.Length; ++j)
        {
            if (displayText[j] == '\n')
            {
                if (count == line)
                    lineEnd = System.Math.Max(0, j - 1);
                lastBreak = j;
                count += 1;
            }
            if (j == index)
            {
                line = count;
                lineStart = lastBreak + 1;
            }
        }
        if (lineEnd < 0)
            lineEnd = displayText.Length - 1;
        if (line < 0)
        {
            line = count;
            lineStart = System.Math.Min(displayText.Length - 1, lastBreak + 1);
        }
        return count;
    }

    public int LineCount()
    {
        int count = 1;
        foreach (char c in displayText)
            if (c == '\n')
                ++count;
        return count;
    }

    public float GetLineBaseline(int lineCount, int line)
    {
        if (!KnownAnchor(anchor))
            return 0f;
        float baseOffset = BaseHeight();
        float above = lineStep - baseOffset;
        float gap = lineStep - characterSize;
        float h = characterSize * lineCount + gap * (lineCount - 1);
        return line * -lineStep + above + h * anchorRow[(int)anchor];
    }

    public Vector3 GetCharacterPosition(int index)
    {
        if (font == null)
            return Vector3.zero;
        if (string.IsNullOrEmpty(builtText))
            return transform.TransformPoint(new Vector3(GetAnchorOrigin(BaseHeight(), 0f).x, GetLineBaseline(1, 1), offsetZ));
        int adjust = index >= displayText.Length ? 0 : 1;
        int line, start, end;
        int count = GetLineInfo(index, out line, out start, out end);
        index = System.Math.Min(index, displayText.Length - 1);
        // The '\n' that ends a line: report the end of the line it closes;
        // a leading '\n' closes an empty first line.
        if (index < start && index == 0)
        {
            line = 1;
            start = 0;
            end = -1;
        }
        else if (index < start)
            GetLineInfo(index - 1, out line, out start, out end);
        float x = font.GetWidth(displayText, start, index - adjust) * Scale;
        float w = font.GetWidth(displayText, start, end) * Scale;
        x += LineStartOffset(textWidth, w);
        return transform.TransformPoint(new Vector3(x, GetLineBaseline(count, line), offsetZ));
    }

    // Where a line of width w starts in a block of width W, as the mesh
    // places it.
    float LineStartOffset(float W, float w)
    {
        if (!KnownAnchor(anchor) || (int)alignment < 0 || (int)alignment > 2)
            return 0f;
        return -W * anchorColumn[(int)anchor] + (W - w) * 0.5f * (int)alignment;
    }

    public int GetNearestCharacterIndex(Vector3 worldPoint)
    {
        Vector3 local = transform.InverseTransformPoint(worldPoint);
        int n = LineCount(), start = 0;
        if (n > 1)
        {
            int best = 1;
            float bestDistance = float.PositiveInfinity;
            for (int l = 1; l <= n; ++l)
            {
                float distance = Mathf.Abs(local.y - (GetLineBaseline(n, l) + BaseHeight() * 0.5f));
                if (distance < bestDistance)
                {
                    bestDistance = distance;
                    best = l;
                }
            }
            for (int breaks = 0; breaks < best - 1; ++start)
                if (displayText[start] == '\n')
                    ++breaks;
        }
        int result = start;
        if (vertices == null)
            return result;
        for (int i = start; i < displayText.Length && displayText[i] != '\n' && 4 * i + 2 < vertices.Length; ++i)
        {
            if (char.IsWhiteSpace(displayText[i]))
                continue;
            result = i + 1;
            float mid = vertices[4 * i].x + 0.5f * (vertices[4 * i + 2].x - vertices[4 * i].x);
            if (mid >= local.x)
                return i;
        }
        return result;
    }

    public Vector3 GetNearestInsertionPoint(Vector3 worldPoint, out int index)
    {
        index = GetNearestCharacterIndex(worldPoint);
        return GetCharacterPosition(index);
    }
}
