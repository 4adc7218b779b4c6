using System.Runtime.CompilerServices;
using OrvexEngine;

// What an animated sprite does once its animation has played out.
public enum FrameAnimationEndAction
{
    KeepLastFrame = 0,
    ShowStaticFrame = 1,
    PlayDefault = 2,
    Hide = 3,
    Deactivate = 4,
    Destroy = 5,
}

// What an animated sprite steps: a single animation or a chain of them.
public interface IFramePlayback
{
    bool Advance(ref SPRITE_FRAME frame);
    void Rewind();
    // The frame after the current one; the cursor is left where it was.
    void PeekNext(ref SPRITE_FRAME frame);
    string Name { get; }
    FrameAnimationEndAction EndAction { get; }
    float FrameRate { get; }
}

// Frames and a playback cursor. No timing here: the owning sprite calls
// Advance once per frame interval and shows what it gets. The cursor may
// stand one step outside the frames (-1 before the first, up to count + 1),
// so every read clamps or checks it.
[System.Serializable]
public class SpriteFrameAnimation : IFramePlayback
{
    public SPRITE_FRAME[] frames = new SPRITE_FRAME[0];
    public string name;
    protected int currentIndex = -1;
    protected int direction = 1;
    protected int repeatsDone;
    protected bool reversed;
    protected float passLength;
    public int repeatCount;
    public bool pingPong;
    public float frameRate = 15f;
    public int index = -1;
    public FrameAnimationEndAction endAction;

    public SpriteFrameAnimation()
    {
    }

    public SpriteFrameAnimation(SpriteFrameAnimation other)
    {
        CopyFields(other);
    }

    // Everything but the position in the owner's list; the frames are copied.
    protected void CopyFields(SpriteFrameAnimation other)
    {
        frames = new SPRITE_FRAME[other.frames.Length];
        System.Array.Copy(other.frames, frames, frames.Length);
        name = other.name;
        repeatCount = other.repeatCount;
        pingPong = other.pingPong;
        frameRate = other.frameRate;
        endAction = other.endAction;
        currentIndex = other.currentIndex;
        direction = other.direction;
        repeatsDone = other.repeatsDone;
        reversed = other.reversed;
        passLength = other.passLength;
        RecomputeLength();
    }

    public SpriteFrameAnimation Clone()
    {
        return new SpriteFrameAnimation(this);
    }

    public int Direction { get { return direction; } set { SetDirection(value); } }

    public void SetDirection(int d)
    {
        if (d < 0)
        {
            direction = -1;
            reversed = true;
        }
        else
        {
            direction = 1;
        }
    }

    public void Rewind()
    {
        currentIndex = -1;
        direction = 1;
        repeatsDone = 0;
        reversed = false;
    }

    public void RewindToEnd()
    {
        direction = -1;
        currentIndex = frames.Length;
        repeatsDone = 0;
        reversed = true;
    }

    // Inlined into the sprites' stepping; only the turn at either end of the
    // frames is a call.
    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    public bool Advance(ref SPRITE_FRAME frame)
    {
        SPRITE_FRAME[] f = frames;
        int next = currentIndex + direction;
        if ((uint)next >= (uint)f.Length)
        {
            next = TurnAtEnd();
            if (next < 0)
                return false;
        }
        currentIndex = next;
        frame = f[next];
        return true;
    }

    // The pass is over at one end: the index of the frame to show next, with
    // the direction and repeats moved on, or -1 when the animation has
    // finished (the cursor then stays where it was).
    int TurnAtEnd()
    {
        int n = frames.Length;
        if (n < 1)
            return -1;
        if (direction > 0 && pingPong)
        {
            // Turning back at the far end costs no repeat.
            direction = -1;
            return Mathf.Clamp(currentIndex - 1, 0, n - 1);
        }
        if (repeatsDone + 1 > repeatCount && repeatCount != -1)
            return -1;
        ++repeatsDone;
        if (pingPong)
        {
            direction = -direction;
            return Mathf.Clamp(currentIndex + direction, 0, n - 1);
        }
        return reversed ? n - 1 : 0;
    }

    public void PeekNext(ref SPRITE_FRAME frame)
    {
        int at = currentIndex, towards = direction;
        Advance(ref frame);
        SeekFrame(at);
        SetDirection(towards);
    }

    public string Name { get { return name; } }
    public FrameAnimationEndAction EndAction { get { return endAction; } }
    public float FrameRate { get { return frameRate; } }

    public SPRITE_FRAME CurrentFrame()
    {
        return FrameAt(Mathf.Clamp(currentIndex, 0, frames.Length - 1));
    }

    // A frame outside the animation is an error; the default frame stands in.
    public SPRITE_FRAME FrameAt(int i)
    {
        if (i >= 0 && i < frames.Length)
            return frames[i];
        Debug.LogError("animation " + name + " has no frame " + i + " (it has " + frames.Length + ")");
        return new SPRITE_FRAME(0f);
    }

    // Rows run down the texture (decreasing v), columns to the right.
    public SPRITE_FRAME[] LayoutGrid(Vector2 startUV, Vector2 cellUVSize, int columns, int rows, int cellCount)
    {
        frames = NewFrames(cellCount);
        int k = 0;
        for (int j = 0; j < rows && k < frames.Length; ++j)
            for (int i = 0; i < columns && k < frames.Length; ++i)
                frames[k++].uvs = new Rect(startUV.x + cellUVSize.x * i, startUV.y - cellUVSize.y * j, cellUVSize.x,
                                           cellUVSize.y);
        RecomputeLength();
        return frames;
    }

    // Left to right from the start, each further row beginning at the
    // texture's left edge. The 1.01 keeps a cell whose right edge lands on the
    // texture edge within float error in its row.
    public SPRITE_FRAME[] LayoutWrapped(Vector2 startUV, Vector2 cellUVSize, int cellCount)
    {
        frames = NewFrames(cellCount);
        float x = startUV.x, y = startUV.y;
        for (int k = 0; k < frames.Length; ++k)
        {
            if (k > 0)
            {
                x += cellUVSize.x;
                if (x + cellUVSize.x > 1.01f)
                {
                    x = 0f;
                    y -= cellUVSize.y;
                }
            }
            frames[k].uvs = new Rect(x, y, cellUVSize.x, cellUVSize.y);
        }
        return frames;
    }

    public SPRITE_FRAME[] LayoutWrapped(Vector2 startUV, Vector2 cellUVSize, int columns, int rows, int cellCount)
    {
        return LayoutWrapped(startUV, cellUVSize, cellCount);
    }

    // A negative count makes no frames rather than failing the allocation.
    static SPRITE_FRAME[] NewFrames(int count)
    {
        SPRITE_FRAME[] made = new SPRITE_FRAME[Mathf.Max(count, 0)];
        for (int k = 0; k < made.Length; ++k)
            made[k] = new SPRITE_FRAME(0f);
        return made;
    }

    public void AssignFrames(SPRITE_FRAME[] assigned)
    {
        frames = assigned ?? new SPRITE_FRAME[0];
        RecomputeLength();
    }

    public void BuildFrom(AnimationDefinition definition, int at)
    {
        if (definition == null || definition.frames == null)
            return;
        frames = new SPRITE_FRAME[definition.frames.Length];
        index = at;
        name = definition.name;
        repeatCount = definition.repeatCount;
        pingPong = definition.pingPong;
        frameRate = definition.frameRate;
        endAction = definition.endAction;
        for (int i = 0; i < frames.Length; ++i)
            frames[i] = definition.frames[i] == null ? new SPRITE_FRAME(0f) : definition.frames[i].ToStruct();
        RecomputeLength();
    }

    public void AppendFrames(SPRITE_FRAME[] more)
    {
        if (more == null)
            return;
        SPRITE_FRAME[] joined = new SPRITE_FRAME[frames.Length + more.Length];
        frames.CopyTo(joined, 0);
        more.CopyTo(joined, frames.Length);
        frames = joined;
        RecomputeLength();
    }

    public void SeekFrame(int i)
    {
        currentIndex = Mathf.Clamp(i, -1, frames.Length + 1);
    }

    public void SeekNormalized(float t)
    {
        t = Mathf.Clamp01(t);
        if (repeatCount < 1)
        {
            SeekInPass(t);
            return;
        }
        int last = frames.Length - 1;
        float passShare = 1f / (repeatCount + 1);
        // The very end is the last pass's end, not the start of one more.
        repeatsDone = Mathf.Min(Mathf.FloorToInt(t / passShare), repeatCount);
        float local = (t - repeatsDone * passShare) / passShare;
        if (!pingPong)
        {
            currentIndex = (int)(last * local);
        }
        else if (local < 0.5f)
        {
            currentIndex = (int)(last * local / 0.5f);
            direction = 1;
        }
        else
        {
            currentIndex = last - (int)(last * (local - 0.5f) / 0.5f);
            direction = -1;
        }
    }

    public void SeekInPass(float t)
    {
        currentIndex = (int)((frames.Length - 1) * t);
    }

    public void RecomputeLength()
    {
        passLength = 1f / frameRate * frames.Length;
    }

    public float PassLength { get { return passLength; } }

    public float TotalDuration()
    {
        if (repeatCount < 0)
            return -1f;
        float d = pingPong ? passLength * 2f : passLength;
        return d + repeatCount * d;
    }

    public int FrameCount { get { return frames.Length; } }

    // The frames Advance hands out. A ping-pong pass shows the far end once
    // (0, 1, 2, 1, 0: five for three) and each further trip leaves out the
    // frame it starts from; a single frame is shown twice per trip.
    public int TotalFramesShown()
    {
        if (repeatCount == -1)
            return -1;
        // Counts below -1 play one pass, as Advance does.
        int n = frames.Length, r = Mathf.Max(repeatCount, 0);
        if (!pingPong || n == 0)
            return (r + 1) * n;
        if (n == 1)
            return 2 * (r + 1);
        return 2 * n - 1 + r * (2 * n - 2);
    }

    public int CurrentIndex { get { return currentIndex; } }
}

// A frame animation cut from a regular grid given in pixels on the sprite's texture.
[System.Serializable]
public class GridFrameAnimation : SpriteFrameAnimation
{
    public Vector2 gridStartPixel;
    public Vector2 cellPixelSize;
    public int columns;
    public int rows;
    public int cellCount;

    public void CopyFrom(GridFrameAnimation other)
    {
        CopyFields(other);
        gridStartPixel = other.gridStartPixel;
        cellPixelSize = other.cellPixelSize;
        columns = other.columns;
        rows = other.rows;
        cellCount = other.cellCount;
    }

    public new GridFrameAnimation Clone()
    {
        GridFrameAnimation copy = new GridFrameAnimation();
        copy.CopyFrom(this);
        return copy;
    }

    public SPRITE_FRAME[] BuildFrames(SpriteRoot sprite)
    {
        if (cellCount <= 0)
            return null;
        Vector2 start = sprite.PixelPointToUV(gridStartPixel.x, gridStartPixel.y);
        Vector2 cell = sprite.PixelExtentToUV(cellPixelSize.x, cellPixelSize.y);
        return LayoutGrid(start, cell, columns, rows, cellCount);
    }
}
