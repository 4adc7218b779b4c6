using System;
using System.Collections.Generic;
using OrvexEngine;

// What an atlas-building tool asks of a sprite: its frames' source textures
// and records, and where to write the packed rectangles.
public interface IAtlasPackable
{
    void CollectSourceFrames(Func<string, string> pathFromId, Func<string, Texture2D> loadAsset,
                             Func<string, string> idFromPath);
    Texture2D[] SourceTextures { get; }
    SpriteFrameRecord[] SourceFrames { get; }
    Material GetAtlasMaterial(out string errorText);
    SpriteFrameRecord DefaultFrame { get; }
    void SetUVs(Rect uvs);
    GameObject GameObject { get; }
    bool PackerFlag { get; set; }
    GameObject TargetObject { get; }
    AnimationDefinition[] AnimationDefinitions { get; set; }
    SpriteAnchor Anchor { get; }
    Color Color { get; }
    void SetColor(Color c);
    bool PackingQuery { get; }
}

// Plays one of its frame animations at a time, built from the concrete
// sprite's definitions at Awake, and carries out the animation's end action.
public abstract class AnimatedSpriteBase : SpriteBase, IAtlasPackable
{
    const float kLeastBackwardRate = 0.0001f;

    protected Texture2D[] sourceTextures;
    protected SpriteFrameRecord[] sourceFrames;
    protected SpriteFrameAnimation[] animations;
    protected SpriteFrameAnimation currentAnimation;
    public bool packerFlag;

    public override void Awake()
    {
        base.Awake();
        BuildAnimations(AnimationDefinitions);
    }

    protected void BuildAnimations(AnimationDefinition[] definitions)
    {
        if (definitions == null)
            definitions = new AnimationDefinition[0];
        animations = new SpriteFrameAnimation[definitions.Length];
        for (int i = 0; i < definitions.Length; ++i)
        {
            animations[i] = new SpriteFrameAnimation();
            animations[i].BuildFrom(definitions[i], i);
        }
    }

    protected SpriteFrameAnimation[] Animations
    {
        get
        {
            if (animations == null)
                animations = new SpriteFrameAnimation[0];
            return animations;
        }
    }

    // ---- playing ----

    public void PlayAnim(SpriteFrameAnimation anim, int frame)
    {
        if (destroyed || !gameObject.active || anim == null)
            return;
        if (!started)
            Start();
        currentAnimation = anim;
        currentAnimIndex = anim.index;
        currentAnimName = anim.name;
        anim.Rewind();
        anim.SeekFrame(frame - 1);
        bool steps = anim.FrameCount > 1 || anim.endAction != FrameAnimationEndAction.KeepLastFrame;
        BeginPlaying(anim, UsableRate(anim.frameRate, anim.name), steps, true);
    }

    public void PlayAnim(SpriteFrameAnimation anim)
    {
        PlayAnim(anim, 0);
    }

    public void PlayAnim(int index, int frame)
    {
        SpriteFrameAnimation anim = AnimAt(index);
        if (anim != null)
            PlayAnim(anim, frame);
    }

    public override void PlayAnim(int index)
    {
        PlayAnim(index, 0);
    }

    public void PlayAnim(string animName, int frame)
    {
        SpriteFrameAnimation anim = NamedAnim(animName);
        if (anim != null)
            PlayAnim(anim, frame);
    }

    public override void PlayAnim(string animName)
    {
        PlayAnim(animName, 0);
    }

    public void PlayAnimBackward(SpriteFrameAnimation anim)
    {
        if (destroyed || !gameObject.active || anim == null)
            return;
        currentAnimation = anim;
        anim.Rewind();
        anim.RewindToEnd();
        bool steps = anim.FrameCount > 1 || anim.endAction != FrameAnimationEndAction.KeepLastFrame;
        BeginPlaying(anim, UsableRate(anim.frameRate, anim.name), steps, false);
    }

    // A rate below the least is raised to it, on the animation itself.
    public void PlayAnimBackward(SpriteFrameAnimation anim, int frame)
    {
        if (destroyed || !gameObject.active || anim == null)
            return;
        if (!started)
            Start();
        currentAnimation = anim;
        anim.Rewind();
        anim.RewindToEnd();
        anim.SeekFrame(frame + 1);
        if (!(anim.frameRate >= kLeastBackwardRate))
            anim.frameRate = kLeastBackwardRate;
        BeginPlaying(anim, UsableRate(anim.frameRate, anim.name), anim.FrameCount > 1, false);
    }

    public override void PlayAnimBackward(int index)
    {
        SpriteFrameAnimation anim = AnimAt(index);
        if (anim != null)
            PlayAnimBackward(anim);
    }

    public void PlayAnimBackward(int index, int frame)
    {
        SpriteFrameAnimation anim = AnimAt(index);
        if (anim != null)
            PlayAnimBackward(anim, frame);
    }

    public override void PlayAnimBackward(string animName)
    {
        SpriteFrameAnimation anim = NamedAnim(animName);
        if (anim != null)
            PlayAnimBackward(anim);
    }

    public void PlayAnimBackward(string animName, int frame)
    {
        SpriteFrameAnimation anim = NamedAnim(animName);
        if (anim != null)
            PlayAnimBackward(anim, frame);
    }

    SpriteFrameAnimation AnimAt(int index)
    {
        return AnimationAt(Animations, index);
    }

    SpriteFrameAnimation NamedAnim(string animName)
    {
        return Found(GetAnim(animName), animName);
    }

    public void ContinueOrPlayAnim(int index)
    {
        if (currentAnimation == null || currentAnimation.index != index || !animating)
            PlayAnim(index);
    }

    public void ContinueOrPlayAnim(string animName)
    {
        if (currentAnimation == null || currentAnimation.name != animName || !animating)
            PlayAnim(animName);
    }

    public void ContinueOrPlayAnim(SpriteFrameAnimation anim)
    {
        if (currentAnimation == null || currentAnimation != anim || !animating)
            PlayAnim(anim);
    }

    public void SetCurrentFrame(int frame)
    {
        if (currentAnimation == null)
            return;
        if (!started)
            Start();
        currentAnimation.SeekFrame(frame - currentAnimation.Direction);
        timeSinceLastFrame = frameInterval;
        StepFrames(0f);
    }

    public void SetFrame(SpriteFrameAnimation anim, int frame)
    {
        PlayAnim(anim);
        HaltAnimation();
        SetCurrentFrame(frame);
    }

    public void SetFrame(string animName, int frame)
    {
        PlayAnim(animName);
        HaltAnimation();
        SetCurrentFrame(frame);
    }

    public void SetFrame(int index, int frame)
    {
        PlayAnim(index);
        HaltAnimation();
        SetCurrentFrame(frame);
    }

    // ---- control ----

    public SpriteFrameAnimation CurrentAnimation { get { return currentAnimation; } }

    public SpriteFrameAnimation GetAnim(string animName)
    {
        int at = IndexOfName(Animations, animName, false);
        return at < 0 ? null : animations[at];
    }

    public override void SetState(int index)
    {
        PlayAnim(index);
    }

    public override int GetStateIndex(string stateName)
    {
        return IndexOfName(Animations, stateName, true);
    }

    // ---- stepping ----

    protected sealed override IFramePlayback Playing { get { return currentAnimation; } }

    // Corners follow each frame's offsets.
    protected sealed override void AfterFrameShown()
    {
        if (!keepTexelDensity && !matchScreenPixels && anchor == SpriteAnchor.FrameOffset)
            SetSize(width, height);
    }

    // The pump's step of every playing sprite of this kind: the base's
    // stepping written out for the one kind of animation played here, so
    // that a frame costs no call through the playback interface and none to
    // the hooks. Cross-fading sprites take the base's general form.
    public override bool StepFrames(float elapsed)
    {
        SpriteFrameAnimation anim = currentAnimation;
        if (anim == null || blendFrames)
            return base.StepFrames(elapsed);
        // The clock is stepped in its fields: the JIT keeps float locals on
        // the stack, so a field costs no more and needs no write-back. A
        // negative time adds nothing; one that is not a number still does.
        if (!(elapsed <= 0f))
            timeSinceLastFrame += elapsed;
        framesToAdvance = timeSinceLastFrame / frameInterval;
        if (framesToAdvance < 1f)
            return true;
        if (framesToAdvance > kMostFramesPerStep)
        {
            framesToAdvance = kMostFramesPerStep;
            timeSinceLastFrame = kMostFramesPerStep * frameInterval;
        }
        while (framesToAdvance >= 1f)
        {
            if (!anim.Advance(ref sourceFrame))
                return EndAnimation(anim.endAction, anim.name);
            framesToAdvance -= 1f;
            timeSinceLastFrame -= frameInterval;
        }
        // The frame shown, then the size that follows it: the texture's, or
        // the frame's corners.
        uvRect = sourceFrame.uvs;
        ApplyStoredInset();
        if (keepTexelDensity || matchScreenPixels)
            CalcSize();
        else if (anchor == SpriteAnchor.FrameOffset)
            SetSize(width, height);
        return true;
    }

    protected override void ForgetAnimation()
    {
        currentAnimation = null;
    }

    // ---- life cycle and copying ----

    public override void Copy(SpriteRoot source)
    {
        base.Copy(source);
        AnimatedSpriteBase other = source as AnimatedSpriteBase;
        if (other == null)
            return;
        if (other.meshHolder != null)
        {
            if (other.animations != null && other.animations.Length > 0)
            {
                animations = new SpriteFrameAnimation[other.animations.Length];
                for (int i = 0; i < animations.Length; ++i)
                    animations[i] = other.animations[i] == null ? null : other.animations[i].Clone();
            }
        }
        else if (other.AnimationDefinitions != null)
        {
            BuildAnimations(other.AnimationDefinitions);
        }
    }

    public virtual void CopyAll(SpriteRoot source)
    {
        base.Copy(source);
        AnimatedSpriteBase other = source as AnimatedSpriteBase;
        if (other == null)
            return;
        AnimationDefinition[] theirs = other.AnimationDefinitions ?? new AnimationDefinition[0];
        AnimationDefinition[] mine = new AnimationDefinition[theirs.Length];
        for (int i = 0; i < mine.Length; ++i)
        {
            mine[i] = new AnimationDefinition();
            if (theirs[i] != null)
                mine[i].Copy(theirs[i]);
        }
        AnimationDefinitions = mine;
        BuildAnimations(mine);
        packerFlag = other.packerFlag;
    }

    public void Setup(float w, float h, Material material)
    {
        width = w;
        height = h;
        if (!managed && meshHolder != null && !SetOwnMeshMaterial(material))
            return;
        Init();
    }

    public void Setup(float w, float h)
    {
        Setup(w, h, meshHolder == null ? null : meshHolder.Material);
    }

    // ---- editor support ----

    public override Vector2 GetNativePixelSize(Func<string, string> pathFromId, Func<string, Texture2D> loadAsset)
    {
        AnimationDefinition definition = DefaultDefinition;
        SpriteFrameRecord frame = DefaultFrame;
        if (definition == null || definition.sourceTextureIds == null || definition.sourceTextureIds.Length == 0)
            return Vector2.zero;
        if (frame == null)
        {
            Debug.LogWarning("sprite \"" + name + "\" has no default frame to measure");
            return Vector2.zero;
        }
        Texture2D texture = loadAsset(pathFromId(definition.sourceTextureIds[0]));
        if (texture != null)
            return new Vector2(texture.width / (2f * frame.scaleFactor.x), texture.height / (2f * frame.scaleFactor.y));
        if (meshHolder == null || meshHolder.Material == null)
            return Vector2.zero;
        Texture2D packed = meshHolder.Material.GetTexture(SpriteTextures.kMainTexture) as Texture2D;
        if (packed == null)
            return Vector2.zero;
        return new Vector2(packed.width * frame.uvs.width, packed.height * frame.uvs.height);
    }

    public virtual AnimationDefinition DefaultDefinition
    {
        get
        {
            AnimationDefinition[] definitions = AnimationDefinitions;
            return definitions == null || definitions.Length == 0 ? null : definitions[0];
        }
    }

    public virtual SpriteFrameRecord DefaultFrame
    {
        get
        {
            AnimationDefinition first = DefaultDefinition;
            return first == null || first.frames == null || first.frames.Length == 0 ? null : first.frames[0];
        }
    }

    public abstract AnimationDefinition[] AnimationDefinitions { get; set; }

    public virtual void CollectSourceFrames(Func<string, string> pathFromId, Func<string, Texture2D> loadAsset,
                                            Func<string, string> idFromPath)
    {
        List<Texture2D> textures = new List<Texture2D>();
        List<SpriteFrameRecord> records = new List<SpriteFrameRecord>();
        foreach (AnimationDefinition definition in AnimationDefinitions ?? new AnimationDefinition[0])
            if (definition != null)
                CollectDefinition(definition, pathFromId, loadAsset, idFromPath, textures, records, false);
        sourceTextures = textures.ToArray();
        sourceFrames = records.ToArray();
    }

    // Identifiers are the current form; a definition that still lists more
    // paths than identifiers gets identifiers and fresh records from its paths.
    protected static void CollectDefinition(AnimationDefinition d, Func<string, string> pathFromId,
                                            Func<string, Texture2D> loadAsset, Func<string, string> idFromPath,
                                            List<Texture2D> textures, List<SpriteFrameRecord> records,
                                            bool skipEmptyPaths)
    {
        d.ValidateArrays();
        if (d.sourceTextureIds.Length >= d.sourceTexturePaths.Length)
        {
            for (int j = 0; j < d.sourceTextureIds.Length; ++j)
            {
                textures.Add(loadAsset(pathFromId(d.sourceTextureIds[j])));
                records.Add(d.frames[j]);
            }
            d.sourceTexturePaths = new string[0];
            return;
        }
        d.sourceTextureIds = new string[d.sourceTexturePaths.Length];
        d.frames = new SpriteFrameRecord[d.sourceTexturePaths.Length];
        for (int j = 0; j < d.frames.Length; ++j)
            d.frames[j] = new SpriteFrameRecord();
        for (int j = 0; j < d.sourceTexturePaths.Length; ++j)
        {
            string path = d.sourceTexturePaths[j];
            if (skipEmptyPaths && string.IsNullOrEmpty(path))
                continue;
            d.sourceTextureIds[j] = idFromPath(path);
            textures.Add(loadAsset(path));
            records.Add(d.frames[j]);
        }
    }

    public Texture2D[] SourceTextures { get { return sourceTextures; } }
    public SpriteFrameRecord[] SourceFrames { get { return sourceFrames; } }

    public virtual Material GetAtlasMaterial(out string errorText)
    {
        errorText = "sprite \"" + name + "\" has no material to pack into";
        if (managed)
        {
            if (spriteManager != null && spriteManager.renderer != null)
                return spriteManager.renderer.sharedMaterial;
            errorText = "managed sprite \"" + name + "\" has no sprite manager";
            return null;
        }
        if (meshHolder != null)
            return meshHolder.Material;
        return renderer == null ? null : renderer.sharedMaterial;
    }

    public GameObject GameObject { get { return gameObject; } }
    public GameObject TargetObject { get { return gameObject; } }
    public bool PackerFlag { get { return packerFlag; } set { packerFlag = value; } }
    public virtual bool PackingQuery { get { return false; } }
}
