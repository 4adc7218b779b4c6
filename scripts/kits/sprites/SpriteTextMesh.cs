using OrvexEngine;

// The text's mesh: one quad per character of displayText, anchored, aligned,
// coloured per character and cut against the clipping rectangle.
public partial class SpriteText
{
    public enum SpriteTextAnchor
    {
        UpperLeft = 0,
        UpperCenter = 1,
        UpperRight = 2,
        MiddleLeft = 3,
        MiddleCenter = 4,
        MiddleRight = 5,
        LowerLeft = 6,
        LowerCenter = 7,
        LowerRight = 8,
    }

    public enum SpriteTextAlignment
    {
        Left = 0,
        Center = 1,
        Right = 2,
    }

    float[] lineWidths = new float[0];
    // The lines of the displayed string as it was when it last changed:
    // where each starts in lineSource, and one past the last line the
    // string's length plus one. No lines (lineCount 0) for a string without
    // a break. The lines are placed from the string itself, so that a
    // paragraph given a new string every frame makes no copy of each line.
    string lineSource;
    int[] lineStarts = new int[0];
    int lineCount;

    void FindLines()
    {
        lineCount = 0;
        lineSource = displayText;
        if (displayText.IndexOf('\n') < 0)
            return;
        int n = 1;
        for (int k = 0; k < displayText.Length; ++k)
            if (displayText[k] == '\n')
                ++n;
        if (lineStarts.Length < n + 1)
            lineStarts = new int[n + 1];
        lineStarts[0] = 0;
        for (int k = 0, i = 0; k < displayText.Length; ++k)
            if (displayText[k] == '\n')
                lineStarts[++i] = k + 1;
        lineStarts[n] = displayText.Length + 1;
        lineCount = n;
    }

    int LineLength(int i)
    {
        return lineStarts[i + 1] - 1 - lineStarts[i];
    }

    public void RebuildMesh()
    {
        if (mesh == null)
            CreateMesh();
        if (font == null)
            return;
        bool replaced = false;
        if (displayText.Length == 0)
            ClearQuads();
        else
        {
            if (quadCapacity < displayText.Length)
            {
                EnsureQuadCapacity();
                replaced = true;
            }
            if (clipped)
            {
                clippingChanged = false;
                localClipRect = Rect3D.Multiply(clippingRect, transform.worldToLocalMatrix).GetRect();
            }
            if (displayChanged)
                FindLines();
            if (lineCount == 0)
                PlaceSingleLine();
            else
                PlaceLines();
            unclippedTopLeft = topLeft;
            unclippedBottomRight = bottomRight;
            if (clipped)
            {
                Rect r = localClipRect;
                topLeft.x = Mathf.Max(r.x, topLeft.x);
                topLeft.y = Mathf.Min(r.y + r.height, topLeft.y);
                bottomRight.x = Mathf.Min(r.x + r.width, bottomRight.x);
                bottomRight.y = Mathf.Max(r.y, bottomRight.y);
            }
        }
        displayChanged = false;
        builtText = displayText;
        if (mesh != null)
        {
            if (replaced)
                mesh.Clear();
            mesh.vertices = vertices;
            mesh.uv = uvs;
            mesh.colors = colors;
            mesh.triangles = triangles;
            if (replaced)
                mesh.RecalculateNormals();
            mesh.RecalculateBounds();
        }
        NotifyOwner();
    }

    void NotifyOwner()
    {
        UISpriteControl spriteControl = ownerControl as UISpriteControl;
        if (spriteControl != null)
        {
            if (spriteControl.includeTextInCollider)
                spriteControl.UpdateCollider();
            spriteControl.FindOuterEdges();
            return;
        }
        UIObjectControl objectControl = ownerControl as UIObjectControl;
        if (objectControl != null && objectControl.includeTextInCollider)
            objectControl.UpdateCollider();
    }

    protected void EnsureQuadCapacity()
    {
        int n = displayText.Length;
        vertices = new Vector3[4 * n];
        uvs = new Vector2[4 * n];
        colors = new Color[4 * n];
        triangles = new int[6 * n];
        for (int i = 0; i < n; ++i)
        {
            int v = 4 * i, t = 6 * i;
            triangles[t] = v;
            triangles[t + 1] = v + 3;
            triangles[t + 2] = v + 1;
            triangles[t + 3] = v + 3;
            triangles[t + 4] = v + 2;
            triangles[t + 5] = v + 1;
        }
        quadCapacity = n;
    }

    // Fraction of the block's width and height that the anchor lies left
    // of and above the top-left corner.
    static readonly float[] anchorColumn = { 0f, 0.5f, 1f, 0f, 0.5f, 1f, 0f, 0.5f, 1f };
    static readonly float[] anchorRow = { 0f, 0f, 0f, 0.5f, 0.5f, 0.5f, 1f, 1f, 1f };

    static bool KnownAnchor(SpriteTextAnchor a)
    {
        return (int)a >= 0 && (int)a < anchorColumn.Length;
    }

    protected Vector3 GetAnchorOrigin(float height, float width)
    {
        if (!KnownAnchor(anchor))
            return new Vector3(0f, 0f, offsetZ);
        return new Vector3(-width * anchorColumn[(int)anchor], height * anchorRow[(int)anchor], offsetZ);
    }

    protected void PlaceSingleLine()
    {
        float h = font.Size * glyphScale;
        float w = font.GetWidth(displayText) * Scale;
        textWidth = w;
        topLeft = GetAnchorOrigin(h, w);
        bottomRight = new Vector3(topLeft.x + w, topLeft.y - h, 0f);
        PlaceLine(topLeft, displayText, 0);
        for (int i = displayText.Length; i < quadCapacity; ++i)
            CollapseQuad(i);
    }

    protected void PlaceLines()
    {
        int n = lineCount;
        if (lineWidths.Length < n)
            lineWidths = new float[n];
        float w = 0f;
        for (int i = 0; i < n; ++i)
        {
            lineWidths[i] = font.GetWidth(lineSource, lineStarts[i], lineStarts[i] + LineLength(i) - 1) * Scale;
            w = Mathf.Max(w, lineWidths[i]);
        }
        textWidth = w;
        float gap = lineStep - characterSize;
        float h = characterSize * n + gap * (n - 1);
        Vector3 start = Vector3.zero;
        if (KnownAnchor(anchor))
        {
            start = new Vector3(-w * anchorColumn[(int)anchor], h * anchorRow[(int)anchor], offsetZ);
            topLeft = start;
            bottomRight = new Vector3(start.x + w, start.y - h, offsetZ);
        }
        int charIndex = 0;
        if ((int)alignment >= 0 && (int)alignment <= 2)
            for (int i = 0; i < n; ++i)
            {
                float offset = (w - lineWidths[i]) * 0.5f * (int)alignment;
                PlaceLine(start + new Vector3(offset, 0f, 0f), lineSource, lineStarts[i], LineLength(i), charIndex);
                charIndex += LineLength(i) + 1;
                CollapseQuad(charIndex - 1);
                start.y -= lineStep;
            }
        for (int i = charIndex; i < quadCapacity; ++i)
            CollapseQuad(i);
    }

    protected void PlaceLine(Vector3 start, string line, int first)
    {
        PlaceLine(start, line, 0, line.Length, first);
    }

    // The characters from..from+length-1 of s as the quads from first on.
    protected void PlaceLine(Vector3 start, string s, int from, int length, int first)
    {
        if (length == 0)
            return;
        Vector3 pen = start;
        BitmapFontGlyph previous = font.GetGlyph(s[from]);
        if (previous != null)
            PlaceCharacter(4 * first, first, Placement(pen, previous), previous);
        for (int k = 1; k < length; ++k)
        {
            if (previous != null)
                pen.x += previous.xAdvance * Scale;
            BitmapFontGlyph glyph = font.GetGlyph(s[from + k]);
            previous = glyph;
            if (glyph == null)
                continue;
            pen.x += glyph.GetKerning(s[from + k - 1]) * Scale;
            PlaceCharacter(4 * (first + k), first + k, Placement(pen, glyph), glyph);
        }
    }

    Vector3 Placement(Vector3 pen, BitmapFontGlyph glyph)
    {
        return pen + new Vector3(glyph.xOffset * glyphScale, glyph.yOffset * glyphScale, 0f);
    }

    protected void PlaceCharacter(int v, int i, Vector3 p, BitmapFontGlyph glyph)
    {
        Rect uv = glyph.uvRect;
        Vector3 bottomLeft = p - new Vector3(0f, uv.height * textureWorldSize.y, 0f);
        Vector3 bottomRightCorner = bottomLeft + new Vector3(uv.width * textureWorldSize.x, 0f, 0f);
        vertices[v] = p;
        vertices[v + 1] = bottomLeft;
        vertices[v + 2] = bottomRightCorner;
        vertices[v + 3] = new Vector3(bottomRightCorner.x, p.y, p.z);
        uvs[v] = new Vector2(uv.x, uv.y + uv.height);
        uvs[v + 1] = new Vector2(uv.x, uv.y);
        uvs[v + 2] = new Vector2(uv.x + uv.width, uv.y);
        uvs[v + 3] = new Vector2(uv.x + uv.width, uv.y + uv.height);
        Color c = i < characterColors.Length ? characterColors[i] : color;
        colors[v] = colors[v + 1] = colors[v + 2] = colors[v + 3] = c;
        if (clipped)
            ClipQuad(v);
    }

    // Cuts a quad against localClipRect, one side per axis; a quad wholly
    // outside is flattened to zero width or height.
    void ClipQuad(int v)
    {
        float left = localClipRect.x, right = localClipRect.x + localClipRect.width;
        float bottom = localClipRect.y, top = localClipRect.y + localClipRect.height;
        if (vertices[v].x < left)
        {
            if (vertices[v + 2].x < left)
            {
                vertices[v].x = vertices[v + 1].x = vertices[v + 2].x;
                return;
            }
            float t = (left - vertices[v].x) / (vertices[v + 2].x - vertices[v].x);
            vertices[v].x = vertices[v + 1].x = left;
            uvs[v].x = uvs[v + 1].x = Mathf.Lerp(uvs[v].x, uvs[v + 2].x, t);
        }
        else if (vertices[v + 2].x > right)
        {
            if (vertices[v].x > right)
            {
                vertices[v + 2].x = vertices[v + 3].x = vertices[v].x;
                return;
            }
            float t = (right - vertices[v].x) / (vertices[v + 2].x - vertices[v].x);
            vertices[v + 2].x = vertices[v + 3].x = right;
            uvs[v + 2].x = uvs[v + 3].x = Mathf.Lerp(uvs[v].x, uvs[v + 2].x, t);
        }
        if (vertices[v].y > top)
        {
            if (vertices[v + 2].y > top)
            {
                vertices[v].y = vertices[v + 3].y = vertices[v + 2].y;
                return;
            }
            float t = (vertices[v].y - top) / (vertices[v].y - vertices[v + 1].y);
            vertices[v].y = vertices[v + 3].y = top;
            uvs[v].y = uvs[v + 3].y = Mathf.Lerp(uvs[v].y, uvs[v + 1].y, t);
        }
        else if (vertices[v + 2].y < bottom)
        {
            if (vertices[v].y < bottom)
            {
                vertices[v + 1].y = vertices[v + 2].y = vertices[v].y;
                return;
            }
            float t = (vertices[v].y - bottom) / (vertices[v].y - vertices[v + 1].y);
            vertices[v + 1].y = vertices[v + 2].y = bottom;
            uvs[v + 1].y = uvs[v + 2].y = Mathf.Lerp(uvs[v].y, uvs[v + 1].y, t);
        }
    }

    protected void CollapseQuad(int i)
    {
        int v = 4 * i;
        if (vertices == null || v + 3 >= vertices.Length)
            return;
        vertices[v] = vertices[v + 1] = vertices[v + 2] = vertices[v + 3] = Vector3.zero;
    }

    protected void ClearQuads()
    {
        if (vertices == null)
            EnsureQuadCapacity();
        for (int i = 0; i < vertices.Length; ++i)
        {
            vertices[i] = Vector3.zero;
            colors[i] = color;
        }
        topLeft = bottomRight = unclippedTopLeft = unclippedBottomRight = Vector3.zero;
    }
}
