using System;
using OrvexEngine;

// An animated sprite whose frames are cells of a pixel grid on its texture;
// idle, it shows a static pixel rectangle as the pixel sprite does. With
// blendFrames it cross-fades: the next frame in the second UV set, the
// current frame's weight in the vertex alpha (own mesh only).
public class GridAnimatedSprite : SpriteBase, IPixelRectSprite
{
    public FrameAnimationSequence[] animations;
    protected FrameAnimationSequence currentAnimation;
    public Vector2 rectCornerPixel;
    public Vector2 rectPixelSize;

    public static GridAnimatedSprite Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static GridAnimatedSprite Create(string name, Vector3 position, Quaternion rotation)
    {
        return (GridAnimatedSprite)AddToNewObject(typeof(GridAnimatedSprite), name, position, rotation);
    }

    FrameAnimationSequence[] Animations
    {
        get
        {
            if (animations == null)
                animations = new FrameAnimationSequence[0];
            return animations;
        }
    }

    // ---- life cycle ----

    public override void Awake()
    {
        base.Awake();
        Init();
        for (int i = 0; i < Animations.Length; ++i)
        {
            if (animations[i] == null)
                animations[i] = new FrameAnimationSequence();
            animations[i].index = i;
            animations[i].BuildFrames(this);
        }
    }

    public override void Start()
    {
        StartOnceAndPlayDefault(Animations.Length);
    }

    protected override void ForgetAnimation()
    {
        currentAnimation = null;
    }

    // ---- playing ----

    public void PlayAnim(FrameAnimationSequence anim)
    {
        if (destroyed || !gameObject.active || anim == null)
            return;
        if (!started)
            Start();
        currentAnimation = anim;
        currentAnimIndex = anim.index;
        anim.Rewind();
        Play(anim, true);
    }

    public void PlayAnimBackward(FrameAnimationSequence anim)
    {
        if (destroyed || !gameObject.active || anim == null)
            return;
        if (!started)
            Start();
        currentAnimation = anim;
        anim.Rewind();
        anim.RewindToEnd();
        Play(anim, false);
    }

    void Play(FrameAnimationSequence anim, bool delayEndCall)
    {
        bool steps = anim.TotalFramesShown() > 1 || anim.endAction != FrameAnimationEndAction.KeepLastFrame;
        BeginPlaying(anim, UsableRate(anim.frameRate, anim.name), steps, delayEndCall);
    }

    public override void PlayAnim(int index)
    {
        FrameAnimationSequence anim = AnimAt(index);
        if (anim != null)
            PlayAnim(anim);
    }

    public override void PlayAnim(string animName)
    {
        FrameAnimationSequence anim = NamedAnim(animName);
        if (anim != null)
            PlayAnim(anim);
    }

    public override void PlayAnimBackward(int index)
    {
        FrameAnimationSequence anim = AnimAt(index);
        if (anim != null)
            PlayAnimBackward(anim);
    }

    public override void PlayAnimBackward(string animName)
    {
        FrameAnimationSequence anim = NamedAnim(animName);
        if (anim != null)
            PlayAnimBackward(anim);
    }

    FrameAnimationSequence AnimAt(int index)
    {
        return AnimationAt(Animations, index);
    }

    FrameAnimationSequence NamedAnim(string animName)
    {
        return Found(GetAnim(animName), animName);
    }

    public void ContinueOrPlayAnim(int index)
    {
        if (currentAnimation == null || index < 0 || index >= Animations.Length ||
            animations[index] != currentAnimation || !animating)
            PlayAnim(index);
    }

    public void ContinueOrPlayAnim(string animName)
    {
        if (currentAnimation == null || currentAnimation.name != animName || !animating)
            PlayAnim(animName);
    }

    public void ContinueOrPlayAnim(FrameAnimationSequence anim)
    {
        if (currentAnimation != anim || !animating)
            PlayAnim(anim);
    }

    protected override IFramePlayback Playing { get { return currentAnimation; } }

    // ---- animations and states ----

    public FrameAnimationSequence CurrentAnimation { get { return currentAnimation; } }

    public FrameAnimationSequence GetAnim(string animName)
    {
        int at = IndexOfName(Animations, animName, false);
        return at < 0 ? null : animations[at];
    }

    public override int GetStateIndex(string stateName)
    {
        return IndexOfName(Animations, stateName, true);
    }

    public override void SetState(int index)
    {
        PlayAnim(index);
    }

    public void AddAnimation(FrameAnimationSequence anim)
    {
        FrameAnimationSequence[] longer = new FrameAnimationSequence[Animations.Length + 1];
        animations.CopyTo(longer, 0);
        longer[animations.Length] = anim;
        if (anim != null)
            anim.index = animations.Length;
        animations = longer;
    }

    public override Vector2 GetNativePixelSize(Func<string, string> pathFromId, Func<string, Texture2D> loadAsset)
    {
        return rectPixelSize;
    }

    // ---- the static rectangle ----

    public void Setup(float w, float h, Vector2 corner, Vector2 size)
    {
        Setup(w, h, corner, size, HolderMaterial);
    }

    public void Setup(float w, float h, Vector2 corner, Vector2 size, Material material)
    {
        rectCornerPixel = corner;
        rectPixelSize = size;
        SetupPixelRect(w, h, material);
    }

    public override void InitUVs()
    {
        InitPixelRectUVs(rectCornerPixel, rectPixelSize);
    }

    public void SetRectCornerPixel(Vector2 pixel)
    {
        rectCornerPixel = pixel;
        ShowPixelRect(rectCornerPixel, rectPixelSize, true);
    }

    public void SetRectCornerPixel(int x, int y)
    {
        SetRectCornerPixel(new Vector2(x, y));
    }

    public void SetRectPixelSize(Vector2 size)
    {
        rectPixelSize = size;
        ShowPixelRect(rectCornerPixel, rectPixelSize, false);
    }

    public void SetRectPixelSize(int w, int h)
    {
        SetRectPixelSize(new Vector2(w, h));
    }

    public override void Copy(SpriteRoot source)
    {
        base.Copy(source);
        GridAnimatedSprite other = source as GridAnimatedSprite;
        if (other == null)
            return;
        rectCornerPixel = other.rectCornerPixel;
        rectPixelSize = other.rectPixelSize;
        InitUVs();
        SetPixelInset(other.pixelInset);
        ResizeLike(other);
        if (other.animations != null && other.animations.Length > 0)
        {
            animations = new FrameAnimationSequence[other.animations.Length];
            for (int i = 0; i < animations.Length; ++i)
                animations[i] = other.animations[i] == null ? new FrameAnimationSequence() : other.animations[i].Clone();
        }
        foreach (FrameAnimationSequence anim in Animations)
            if (anim != null)
                anim.BuildFrames(this);
    }

    protected override void StartAtEditTime()
    {
        base.Start();
    }

    protected override SpriteSettingsSnapshot NewSettingsSnapshot()
    {
        return new GridAnimatedSpriteSnapshot();
    }

    public Vector2 RectCornerPixel { get { return rectCornerPixel; } }
    public Vector2 RectPixelSize { get { return rectPixelSize; } }
}

// The edit-time snapshot with the static pixel rectangle.
public class GridAnimatedSpriteSnapshot : PixelRectSpriteSnapshot
{
}
