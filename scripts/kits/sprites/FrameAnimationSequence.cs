using OrvexEngine;

// Grid animations chained into one: each segment keeps its own cursor,
// repeats and ping-pong, and the chain moves on when a segment has finished.
// Entering a segment backwards steps it twice, so the frame just shown at the
// turn is not shown again.
[System.Serializable]
public class FrameAnimationSequence : IFramePlayback
{
    public string name;
    public GridFrameAnimation[] segments = new GridFrameAnimation[0];
    public int repeatCount;
    public bool pingPong;
    public float frameRate = 15f;
    public FrameAnimationEndAction endAction;
    public int index;
    protected int currentSegment;
    protected int direction = 1;
    protected int repeatsDone;
    protected float totalDuration;
    protected bool lastSegmentResult;
    protected int frameCounter = -1;

    public FrameAnimationSequence()
    {
    }

    public FrameAnimationSequence(FrameAnimationSequence other)
    {
        name = other.name;
        repeatCount = other.repeatCount;
        pingPong = other.pingPong;
        frameRate = other.frameRate;
        endAction = other.endAction;
        currentSegment = other.currentSegment;
        direction = other.direction;
        repeatsDone = other.repeatsDone;
        totalDuration = other.totalDuration;
        GridFrameAnimation[] theirs = other.segments ?? new GridFrameAnimation[0];
        segments = new GridFrameAnimation[theirs.Length];
        for (int i = 0; i < theirs.Length; ++i)
            segments[i] = theirs[i] == null ? new GridFrameAnimation() : theirs[i].Clone();
        RecomputeLength();
    }

    public FrameAnimationSequence Clone()
    {
        return new FrameAnimationSequence(this);
    }

    GridFrameAnimation[] Segments
    {
        get
        {
            if (segments == null)
                segments = new GridFrameAnimation[0];
            return segments;
        }
    }

    // Null, with an error, for a chain without segments.
    public GridFrameAnimation CurrentSegment()
    {
        if (Segments.Length > 0)
            return segments[Mathf.Clamp(currentSegment, 0, segments.Length - 1)];
        Debug.LogError("animation sequence " + name + " has no segments");
        return null;
    }

    public int Direction { get { return direction; } set { direction = value; } }

    public GridFrameAnimation[] BuildFrames(SpriteRoot sprite)
    {
        foreach (GridFrameAnimation segment in Segments)
            if (segment != null)
                segment.BuildFrames(sprite);
        RecomputeLength();
        return segments;
    }

    public bool Advance(ref SPRITE_FRAME frame)
    {
        GridFrameAnimation[] s = Segments;
        int n = s.Length;
        if (n < 1)
            return false;
        currentSegment = Mathf.Clamp(currentSegment, 0, n - 1);
        lastSegmentResult = s[currentSegment].Advance(ref frame);
        if (lastSegmentResult)
        {
            frameCounter += direction;
            return true;
        }
        int next = currentSegment + direction;
        if (next < 0 || next >= n)
        {
            if (direction > 0 && pingPong)
            {
                direction = -1;
                currentSegment = Mathf.Clamp(currentSegment - 1, 0, n - 1);
                EnterFromEnd(s[currentSegment], ref frame);
            }
            else if (repeatsDone + 1 > repeatCount && repeatCount != -1)
            {
                return false;
            }
            else
            {
                ++repeatsDone;
                if (pingPong)
                {
                    direction = -direction;
                    currentSegment = Mathf.Clamp(currentSegment + direction, 0, n - 1);
                    s[currentSegment].Rewind();
                    if (direction < 0)
                        EnterFromEnd(s[currentSegment], ref frame);
                    else
                        s[currentSegment].Advance(ref frame);
                }
                else
                {
                    currentSegment = 0;
                    frameCounter = -1;
                    s[0].Rewind();
                }
            }
        }
        else
        {
            currentSegment = next;
            s[next].Rewind();
            if (direction < 0)
                EnterFromEnd(s[next], ref frame);
        }
        frameCounter += direction;
        s[currentSegment].Advance(ref frame);
        return true;
    }

    // Puts back the chain's and its current segment's position after the look-ahead.
    public void PeekNext(ref SPRITE_FRAME frame)
    {
        GridFrameAnimation[] s = Segments;
        int segmentAt = Mathf.Clamp(currentSegment, 0, Mathf.Max(s.Length - 1, 0));
        int towards = direction, counter = frameCounter;
        GridFrameAnimation segment = s.Length > 0 ? s[segmentAt] : null;
        int frameAt = segment == null ? -1 : segment.CurrentIndex;
        int frameTowards = segment == null ? 1 : segment.Direction;
        Advance(ref frame);
        currentSegment = segmentAt;
        direction = towards;
        frameCounter = counter;
        if (segment == null)
            return;
        segment.SeekFrame(frameAt);
        segment.SetDirection(frameTowards);
    }

    public string Name { get { return name; } }
    public FrameAnimationEndAction EndAction { get { return endAction; } }
    public float FrameRate { get { return frameRate; } }

    static void EnterFromEnd(GridFrameAnimation segment, ref SPRITE_FRAME frame)
    {
        segment.Rewind();
        segment.RewindToEnd();
        segment.Advance(ref frame);
    }

    public SPRITE_FRAME CurrentFrame()
    {
        GridFrameAnimation segment = CurrentSegment();
        return segment == null ? new SPRITE_FRAME(0f) : segment.CurrentFrame();
    }

    public void AppendFrames(int segment, SPRITE_FRAME[] frames)
    {
        if (segment < 0 || segment >= Segments.Length)
            return;
        segments[segment].AppendFrames(frames);
        RecomputeLength();
    }

    public void AssignFrames(int segment, SPRITE_FRAME[] frames)
    {
        if (segment < 0 || segment >= Segments.Length)
            return;
        segments[segment].AssignFrames(frames);
        RecomputeLength();
    }

    public void AddSegment(GridFrameAnimation segment)
    {
        GridFrameAnimation[] longer = new GridFrameAnimation[Segments.Length + 1];
        segments.CopyTo(longer, 0);
        longer[segments.Length] = segment ?? new GridFrameAnimation();
        segments = longer;
        RecomputeLength();
    }

    public void Rewind()
    {
        currentSegment = 0;
        direction = 1;
        repeatsDone = 0;
        frameCounter = -1;
        foreach (GridFrameAnimation segment in Segments)
            segment.Rewind();
    }

    public void RewindToEnd()
    {
        foreach (GridFrameAnimation segment in Segments)
            segment.RewindToEnd();
        direction = -1;
        frameCounter = TotalFramesShown() - 1;
        currentSegment = segments.Length - 1;
    }

    public void SeekNormalized(float t)
    {
        t = Mathf.Clamp01(t);
        float x = t;
        if (repeatCount >= 1)
        {
            float passShare = 1f / (repeatCount + 1);
            // The very end is the last pass's end, not the start of one more.
            repeatsDone = Mathf.Min(Mathf.FloorToInt(t / passShare), repeatCount);
            x = (t - repeatsDone * passShare) / passShare;
        }
        SeekInPass(x);
    }

    // Walks the segments by their share of the chain's frames. A chain with no
    // frames, or with a segment that repeats for ever, has no shares and is
    // left as it is. The frame counter becomes the running number of the
    // frame reached.
    public void SeekInPass(float x)
    {
        GridFrameAnimation[] s = Segments;
        int total = 0;
        foreach (GridFrameAnimation segment in s)
        {
            int shown = segment.TotalFramesShown();
            if (shown < 0)
                return;
            total += shown;
        }
        if (total <= 0)
            return;
        bool backward = pingPong && x >= 0.5f;
        float d = !pingPong ? x : (backward ? (x - 0.5f) / 0.5f : 2f * x);
        if (pingPong)
            direction = backward ? -1 : 1;
        int before = 0;
        for (int k = 0; k < s.Length; ++k)
        {
            int i = backward ? s.Length - 1 - k : k;
            int shown = s[i].TotalFramesShown();
            float share = (float)shown / total;
            if (share < d || share == 0f)
            {
                d -= share;
                before += shown;
                continue;
            }
            currentSegment = i;
            if (backward)
            {
                s[i].SeekNormalized(1f - d / share);
                s[i].SetDirection(-1);
                frameCounter = total - 1 - before - (int)(d / share * (shown - 1));
            }
            else
            {
                s[i].SeekNormalized(d / share);
                frameCounter = before + (int)(d / share * (shown - 1));
            }
            return;
        }
    }

    public void RecomputeLength()
    {
        if (repeatCount < 0)
        {
            totalDuration = -1f;
            return;
        }
        float sum = 0f;
        foreach (GridFrameAnimation segment in Segments)
            sum += segment.TotalDuration();
        if (pingPong)
            sum *= 2f;
        totalDuration = sum + repeatCount * sum;
    }

    public float TotalDuration { get { return totalDuration; } }

    public int TotalFramesShown()
    {
        int sum = 0;
        foreach (GridFrameAnimation segment in Segments)
            sum += segment.TotalFramesShown();
        return sum;
    }

    public int FrameCounter { get { return frameCounter; } }
    public int CurrentSegmentIndex { get { return currentSegment; } set { currentSegment = value; } }
}
