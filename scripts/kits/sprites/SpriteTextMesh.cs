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
                lines = displayText.IndexOf('\n') >= 0 ? displayText.Split(newlineSeparator) : null;
            if (lines == null || lines.Length == 1)
                PlaceSingleLine();
            else
                PlaceLines(lines);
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

    protected void PlaceLines(string[] lines)
    {
        int n = lines.Length;
        if (lineWidths.Length < n)
            lineWidths = new float[n];
        float w = 0f;
        for (int i = 0; i < n; ++i)
        {
            lineWidths[i] = font.GetWidth(lines[i]) * Scale;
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
                PlaceLine(start + new Vector3(offset, 0f, 0f), lines[i], charIndex);
                charIndex += lines[i].Length + 1;
                CollapseQuad(charIndex - 1);
                start.y -= lineStep;
            }
        for (int i = charIndex; i < quadCapacity; ++i)
            CollapseQuad(i);
    }

    protected void PlaceLine(Vector3 start, string line, int first)
    {
        if (line.Length == 0)
            return;
        Vector3 pen = start;
        BitmapFontGlyph previous = font.GetGlyph(line[0]);
        if (previous != null)
            PlaceCharacter(4 * first, first, Placement(pen, previous), previous);
        for (int k = 1; k < line.Length; ++k)
        {
            if (previous != null)
                pen.x += previous.xAdvance * Scale;
            BitmapFontGlyph glyph = font.GetGlyph(line[k]);
            previous = glyph;
            if (glyph == null)
                continue;
            pen.x += glyph.GetKerning(line[k - 1]) * Scale;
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
