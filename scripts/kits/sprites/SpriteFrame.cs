using System;
using OrvexEngine;

// One frame of a texture: its UV rectangle and where the visible part sits
// inside the cell it was cut from. The default (UV x and y both 1) marks a
// sprite that has no frame yet.
public struct SPRITE_FRAME
{
    public Rect uvs;
    public Vector2 scaleFactor;
    public Vector2 topLeftOffset;
    public Vector2 bottomRightOffset;

    // The argument only lets a value type have a constructor that sets defaults.
    public SPRITE_FRAME(float unused)
    {
        uvs = new Rect(1f, 1f, 1f, 1f);
        scaleFactor = new Vector2(0.5f, 0.5f);
        topLeftOffset = new Vector2(-1f, 1f);
        bottomRightOffset = new Vector2(1f, -1f);
    }

    public SPRITE_FRAME(SpriteFrameRecord record)
    {
        uvs = record.uvs;
        scaleFactor = record.scaleFactor;
        topLeftOffset = record.topLeftOffset;
        bottomRightOffset = record.bottomRightOffset;
    }
}

// The frame as scenes and prefabs store it.
[Serializable]
public class SpriteFrameRecord
{
    public Rect uvs = new Rect(1f, 1f, 1f, 1f);
    public Vector2 scaleFactor = new Vector2(0.5f, 0.5f);
    public Vector2 topLeftOffset = new Vector2(-1f, 1f);
    public Vector2 bottomRightOffset = new Vector2(1f, -1f);

    public SpriteFrameRecord()
    {
    }

    public SpriteFrameRecord(SpriteFrameRecord other)
    {
        Copy(other);
    }

    public SpriteFrameRecord(SPRITE_FRAME frame)
    {
        Copy(frame);
    }

    public void Copy(SpriteFrameRecord other)
    {
        uvs = other.uvs;
        scaleFactor = other.scaleFactor;
        topLeftOffset = other.topLeftOffset;
        bottomRightOffset = other.bottomRightOffset;
    }

    public void Copy(SPRITE_FRAME frame)
    {
        uvs = frame.uvs;
        scaleFactor = frame.scaleFactor;
        topLeftOffset = frame.topLeftOffset;
        bottomRightOffset = frame.bottomRightOffset;
    }

    public SPRITE_FRAME ToStruct()
    {
        return new SPRITE_FRAME(this);
    }
}

// A rectangle in space given by three corners; the fourth is derived, so it
// is always a parallelogram. Width and height are measured on first use.
public struct Rect3D
{
    Vector3 topLeft;
    Vector3 topRight;
    Vector3 bottomLeft;
    Vector3 bottomRight;
    float width;
    float height;

    public Rect3D(Vector3 tl, Vector3 tr, Vector3 bl)
    {
        topLeft = topRight = bottomLeft = bottomRight = Vector3.zero;
        width = height = float.NaN;
        FromPoints(tl, tr, bl);
    }

    public Rect3D(Rect r)
    {
        topLeft = topRight = bottomLeft = bottomRight = Vector3.zero;
        width = height = float.NaN;
        FromRect(r);
    }

    public Vector3 TopLeft { get { return topLeft; } }
    public Vector3 TopRight { get { return topRight; } }
    public Vector3 BottomLeft { get { return bottomLeft; } }
    public Vector3 BottomRight { get { return bottomRight; } }

    public float Width
    {
        get
        {
            if (float.IsNaN(width))
                width = Vector3.Distance(topRight, topLeft);
            return width;
        }
    }

    public float Height
    {
        get
        {
            if (float.IsNaN(height))
                height = Vector3.Distance(topLeft, bottomLeft);
            return height;
        }
    }

    public void FromPoints(Vector3 tl, Vector3 tr, Vector3 bl)
    {
        topLeft = tl;
        topRight = tr;
        bottomLeft = bl;
        bottomRight = tr + (bl - tl);
        width = height = float.NaN;
    }

    public void FromRect(Rect r)
    {
        FromPoints(new Vector3(r.x, r.y + r.height, 0f), new Vector3(r.x + r.width, r.y + r.height, 0f),
                   new Vector3(r.x, r.y, 0f));
    }

    // The axis-aligned box in x and y; a rotated rectangle is reduced to it.
    public Rect GetRect()
    {
        return Rect.MinMaxRect(bottomLeft.x, bottomLeft.y, topRight.x, topLeft.y);
    }

    public void MultFast(Matrix4x4 m)
    {
        topLeft = m.MultiplyPoint3x4(topLeft);
        topRight = m.MultiplyPoint3x4(topRight);
        bottomLeft = m.MultiplyPoint3x4(bottomLeft);
        bottomRight = m.MultiplyPoint3x4(bottomRight);
        width = height = float.NaN;
    }

    public static Rect3D Multiply(Rect3D r, Matrix4x4 m)
    {
        return new Rect3D(m.MultiplyPoint3x4(r.topLeft), m.MultiplyPoint3x4(r.topRight), m.MultiplyPoint3x4(r.bottomLeft));
    }
}
