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
    // The corners are written from floats: the JIT inlines none of Vector3's
    // operators and passes each through memory, three a character. Each sum
    // is the one the operators made, down to the signed zeros: z + 0 and the
    // bottom edge + 0 turn a -0 into +0, which a test for zero keeps (a sum
    // with the constant 0 is dropped by mcs).
    protected void PlaceLine(Vector3 start, string s, int from, int length, int first)
    {
        if (length == 0)
            return;
        float scale = Scale;
        float penX = start.x, penY = start.y, z = PlusZero(start.z);
        BitmapFontGlyph previous = font.GetGlyph(s[from]);
        if (previous != null)
            PlaceQuad(first, penX, penY, z, previous);
        for (int k = 1; k < length; ++k)
        {
            if (previous != null)
                penX += previous.xAdvance * scale;
            BitmapFontGlyph glyph = font.GetGlyph(s[from + k]);
            previous = glyph;
            if (glyph == null)
                continue;
            penX += glyph.GetKerning(s[from + k - 1]) * scale;
            PlaceQuad(first + k, penX, penY, z, glyph);
        }
    }

    static float PlusZero(float f)
    {
        return f == 0f ? 0f : f;
    }

    // The glyph's quad with the pen at (penX, penY); z already past PlusZero.
    void PlaceQuad(int i, float penX, float penY, float z, BitmapFontGlyph glyph)
    {
        PlaceCorners(4 * i, i, penX + glyph.xOffset * glyphScale, penY + glyph.yOffset * glyphScale, z, glyph);
    }

    void PlaceCorners(int v, int i, float x, float y, float z, BitmapFontGlyph glyph)
    {
        Rect uv = glyph.uvRect;
        float u = uv.x, w = uv.width, bottomUV = uv.y, h = uv.height;
        float bottom = y - h * textureWorldSize.y;
        float right = x + w * textureWorldSize.x;
        // A ref for each corner: an element's address is one bounds check.
        Vector3[] quad = vertices;
        ref Vector3 a = ref quad[v];
        a.x = x;
        a.y = y;
        a.z = z;
        ref Vector3 b = ref quad[v + 1];
        b.x = x;
        b.y = bottom;
        b.z = z;
        ref Vector3 c = ref quad[v + 2];
        c.x = right;
        c.y = bottom == 0f ? 0f : bottom;
        c.z = z;
        ref Vector3 d = ref quad[v + 3];
        d.x = right;
        d.y = y;
        d.z = z;
        float topUV = bottomUV + h, rightUV = u + w;
        Vector2[] corners = uvs;
        ref Vector2 ua = ref corners[v];
        ua.x = u;
        ua.y = topUV;
        ref Vector2 ub = ref corners[v + 1];
        ub.x = u;
        ub.y = bottomUV;
        ref Vector2 uc = ref corners[v + 2];
        uc.x = rightUV;
        uc.y = bottomUV;
        ref Vector2 ud = ref corners[v + 3];
        ud.x = rightUV;
        ud.y = topUV;
        Color tint = i < characterColors.Length ? characterColors[i] : color;
        colors[v] = colors[v + 1] = colors[v + 2] = colors[v + 3] = tint;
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
