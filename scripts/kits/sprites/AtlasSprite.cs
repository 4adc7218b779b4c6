using System;
using System.Collections.Generic;
using OrvexEngine;

// The general animated sprite on a packed texture atlas; when no animation
// plays it shows its static frame, itself a frame of the atlas.
public class AtlasSprite : AnimatedSpriteBase
{
    public string staticTexturePath = "";
    public string staticTextureId = "";
    public SpriteFrameRecord staticFrameRecord = new SpriteFrameRecord();
    public AnimationDefinition[] animationDefinitions;
    protected SPRITE_FRAME staticFrame;

    public static AtlasSprite Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static AtlasSprite Create(string name, Vector3 position, Quaternion rotation)
    {
        return (AtlasSprite)AddToNewObject(typeof(AtlasSprite), name, position, rotation);
    }

    public override AnimationDefinition[] AnimationDefinitions
    {
        get
        {
            if (animationDefinitions == null)
                animationDefinitions = new AnimationDefinition[0];
            return animationDefinitions;
        }
        set { animationDefinitions = value; }
    }

    public override SpriteFrameRecord DefaultFrame { get { return staticFrameRecord; } }

    public override AnimationDefinition DefaultDefinition
    {
        get
        {
            if (animationDefinitions == null || defaultAnimIndex < 0 || defaultAnimIndex >= animationDefinitions.Length)
                return null;
            return animationDefinitions[defaultAnimIndex];
        }
    }

    public override bool PackingQuery { get { return true; } }

    public override void Awake()
    {
        if (animationDefinitions == null)
            animationDefinitions = new AnimationDefinition[0];
        staticFrame = StaticRecord().ToStruct();
        base.Awake();
        Init();
    }

    SpriteFrameRecord StaticRecord()
    {
        if (staticFrameRecord == null)
            staticFrameRecord = new SpriteFrameRecord();
        return staticFrameRecord;
    }

    public override void Start()
    {
        StartOnceAndPlayDefault(Animations.Length);
    }

    public override void InitUVs()
    {
        sourceFrame = staticFrame;
        uvRect = sourceFrame.uvs;
    }

    public void AddAnimation(SpriteFrameAnimation anim)
    {
        SpriteFrameAnimation[] longer = new SpriteFrameAnimation[Animations.Length + 1];
        animations.CopyTo(longer, 0);
        longer[animations.Length] = anim;
        animations = longer;
    }

    public override void Copy(SpriteRoot source)
    {
        base.Copy(source);
        AtlasSprite other = source as AtlasSprite;
        if (other == null)
            return;
        staticFrame = other.started ? other.staticFrame : other.StaticRecord().ToStruct();
        if (currentAnimation != null)
        {
            if (currentAnimation.index == -1)
                PlayAnim(currentAnimation);
            else
                SetState(currentAnimation.index);
        }
        else
        {
            sourceFrame = staticFrame;
            uvRect = sourceFrame.uvs;
            ResizeLike(other);
        }
        ApplyPixelInset();
    }

    public override Vector2 GetNativePixelSize(Func<string, string> pathFromId, Func<string, Texture2D> loadAsset)
    {
        if (string.IsNullOrEmpty(staticTextureId))
            return Vector2.zero;
        Texture2D texture = loadAsset(pathFromId(staticTextureId));
        if (texture == null)
            return Vector2.zero;
        Vector2 scale = StaticRecord().scaleFactor;
        return new Vector2(texture.width * 1f / (scale.x * 2f), texture.height * 1f / (scale.y * 2f));
    }

    // The static frame's texture and record come last, so that the packing
    // tool writes its atlas rectangle along with the animation frames.
    public override void CollectSourceFrames(Func<string, string> pathFromId, Func<string, Texture2D> loadAsset,
                                             Func<string, string> idFromPath)
    {
        List<Texture2D> textures = new List<Texture2D>();
        List<SpriteFrameRecord> records = new List<SpriteFrameRecord>();
        foreach (AnimationDefinition definition in AnimationDefinitions)
            if (definition != null)
                CollectDefinition(definition, pathFromId, loadAsset, idFromPath, textures, records, true);
        if (staticTextureId != null && staticTextureId.Length > 1)
            staticTexturePath = pathFromId(staticTextureId);
        else
            staticTextureId = idFromPath(staticTexturePath);
        textures.Add(loadAsset(staticTexturePath));
        records.Add(StaticRecord());
        sourceTextures = textures.ToArray();
        sourceFrames = records.ToArray();
    }
}
