using OrvexEngine;

// One frame animation as scenes and prefabs store it: the frames' source
// textures (for the atlas-building tool), their rectangles on the packed
// texture and the playback settings.
[System.Serializable]
public class AnimationDefinition
{
    public string name;
    public string[] sourceTexturePaths = new string[0];
    public string[] sourceTextureIds = new string[0];
    public SpriteFrameRecord[] frames;
    public int repeatCount;
    public bool pingPong;
    public float frameRate = 15f;
    public FrameAnimationEndAction endAction;

    public AnimationDefinition()
    {
        ValidateArrays();
    }

    public AnimationDefinition(string animName)
    {
        name = animName;
        ValidateArrays();
    }

    // One frame record per source texture; records are made afresh when the
    // counts disagree.
    public void ValidateArrays()
    {
        if (sourceTexturePaths == null)
            sourceTexturePaths = new string[0];
        if (sourceTextureIds == null)
            sourceTextureIds = new string[0];
        if (frames != null && frames.Length == sourceTextureIds.Length)
            return;
        frames = new SpriteFrameRecord[Mathf.Max(sourceTexturePaths.Length, sourceTextureIds.Length)];
        for (int i = 0; i < frames.Length; ++i)
            frames[i] = new SpriteFrameRecord();
    }

    public void Copy(AnimationDefinition other)
    {
        name = other.name;
        repeatCount = other.repeatCount;
        pingPong = other.pingPong;
        frameRate = other.frameRate;
        endAction = other.endAction;
        sourceTexturePaths = other.sourceTexturePaths == null ? new string[0] : (string[])other.sourceTexturePaths.Clone();
        sourceTextureIds = other.sourceTextureIds == null ? new string[0] : (string[])other.sourceTextureIds.Clone();
        SpriteFrameRecord[] theirs = other.frames ?? new SpriteFrameRecord[0];
        frames = new SpriteFrameRecord[theirs.Length];
        for (int i = 0; i < theirs.Length; ++i)
            frames[i] = theirs[i] == null ? new SpriteFrameRecord() : new SpriteFrameRecord(theirs[i]);
    }
}
