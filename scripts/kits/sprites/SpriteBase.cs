using System;
using System.Runtime.CompilerServices;
using OrvexEngine;

public delegate void SpriteAnimEndedDelegate(SpriteBase sprite);
public delegate void SpriteFrameShownDelegate(SpriteBase sprite, int frame);

// A sprite that can play frame animations: the bookkeeping every animated
// sprite shares. The stepping itself belongs to the subclasses; while one
// plays it sits on the animation pump, linked through the root's list links.
public abstract class SpriteBase : SpriteRoot, IAnimationPumpItem
{
    const string kEndedHandlerMethod = "CallAnimEndedHandler";
    // Frames one step may consume: a rate far beyond any screen's (stored
    // data) would otherwise keep a looping animation stepping for ever.
    protected const float kMostFramesPerStep = 1000f;

    protected string currentAnimName = "";
    protected SpriteAnimEndedDelegate animEndedHandler;
    protected SpriteFrameShownDelegate frameShownHandler;
    public bool autoPlayOnStart;
    public bool blendFrames;
    public int defaultAnimIndex;
    protected int currentAnimIndex;
    protected float timeSinceLastFrame;
    protected float frameInterval;
    protected float framesToAdvance;
    protected bool animating;
    protected SPRITE_FRAME nextFrame = new SPRITE_FRAME(0f);
    // Set while an end action plays the default animation.
    bool playingDefaultAtEnd;
    IAnimationPumpItem pumpNext;

    IAnimationPumpItem IAnimationPumpItem.PrevItem
    {
        get { return prevItem as IAnimationPumpItem; }
        set { prevItem = value; }
    }

    IAnimationPumpItem IAnimationPumpItem.NextItem
    {
        get { return PumpNext; }
        set
        {
            nextItem = value;
            pumpNext = value;
        }
    }

    // The pump's successor, read by its walk for every playing sprite: the
    // link as last written through the pump's interface, which spares the
    // walk a cast to the interface; a link written any other way no longer
    // matches nextItem and is cast as before.
    internal IAnimationPumpItem PumpNext
    {
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        get { return nextItem == (object)pumpNext ? pumpNext : nextItem as IAnimationPumpItem; }
    }

    public override void Start()
    {
        StartSprite();
    }

    void StartSprite()
    {
        base.Start();
        if (meshHolder != null)
            meshHolder.UseUV2 = blendFrames;
    }

    public override void Clear()
    {
        base.Clear();
        animEndedHandler = null;
        if (Playing == null)
            return;
        HaltAnimation();
        ForgetAnimation();
    }

    public override void Copy(SpriteRoot source)
    {
        base.Copy(source);
        SpriteBase other = source as SpriteBase;
        if (other == null)
            return;
        defaultAnimIndex = other.defaultAnimIndex;
        autoPlayOnStart = other.autoPlayOnStart;
    }

    public override void Hide(bool hide)
    {
        base.Hide(hide);
        if (hide)
            HaltAnimation();
    }

    // Off the pump while disabled, but still marked, so that enabling resumes.
    public override void OnDisable()
    {
        base.OnDisable();
        if (!animating)
            return;
        EndAnimating();
        animating = true;
    }

    public override void OnEnable()
    {
        base.OnEnable();
        if (!Application.isPlaying || !animating)
            return;
        animating = false;
        BeginAnimating();
    }

    // Once: the destroy end action runs it before the engine does.
    public override void OnDestroy()
    {
        if (destroyed)
            return;
        if (animating)
            EndAnimating();
        base.OnDestroy();
    }

    // Off the pump.
    public virtual void EndAnimating()
    {
        AnimationPump.Remove(this);
        animating = false;
    }

    // On the pump, while the game plays and the object is active.
    public virtual void BeginAnimating()
    {
        if (animating || !Application.isPlaying || !gameObject.active)
            return;
        animating = true;
        AnimationPump.Add(this);
    }

    public virtual void StopAnim()
    {
        EndAnimating();
        if (Playing != null)
            Playing.Rewind();
        ShowStaticFrame();
    }

    public void UnpauseAnim()
    {
        if (Playing != null)
            BeginAnimating();
    }

    public void CallAnimEndedHandler()
    {
        if (animEndedHandler != null)
            animEndedHandler(this);
    }

    public virtual void PlayAnimBackward(string animName)
    {
    }

    public virtual void PlayAnimBackward(int index)
    {
    }

    public virtual void PlayAnim(string animName)
    {
    }

    public virtual void PlayAnim(int index)
    {
    }

    // Whole frames due are consumed and the last one shown; with blendFrames
    // the following frame goes to the second UV set and the current frame's
    // weight to the vertex alpha.
    public virtual bool StepFrames(float elapsed)
    {
        IFramePlayback anim = Playing;
        if (anim == null)
            return false;
        // The clock in locals, written back before anything that may read it.
        float interval = frameInterval;
        float since = timeSinceLastFrame + Mathf.Max(0f, elapsed);
        float due = since / interval;
        timeSinceLastFrame = since;
        framesToAdvance = due;
        if (due < 1f)
        {
            if (blendFrames)
                SetColor(new Color(1f, 1f, 1f, 1f - due));
            return true;
        }
        if (due > kMostFramesPerStep)
        {
            due = kMostFramesPerStep;
            since = kMostFramesPerStep * interval;
        }
        while (due >= 1f)
        {
            if (!anim.Advance(ref sourceFrame))
            {
                framesToAdvance = due;
                timeSinceLastFrame = since;
                return EndAnimation(anim.EndAction, anim.Name);
            }
            due -= 1f;
            since -= interval;
        }
        framesToAdvance = due;
        timeSinceLastFrame = since;
        if (blendFrames)
        {
            anim.PeekNext(ref nextFrame);
            WriteSecondUVs(nextFrame.uvs);
            SetColor(new Color(1f, 1f, 1f, 1f - due));
        }
        ShowSourceFrame();
        AfterFrameShown();
        return true;
    }

    // The animation being played or last played, of the subclass's kind.
    protected abstract IFramePlayback Playing { get; }

    protected virtual void AfterFrameShown()
    {
    }

    // The common start of every play form, once the cursor is placed: shows
    // the first frame now and joins the pump; an animation that does not step
    // (rate 0, or steps false) shows its frame and reports its end, through a
    // delayed call one interval later when asked.
    protected void BeginPlaying(IFramePlayback anim, float rate, bool steps, bool delayEndCall)
    {
        SetInterval(rate);
        if (steps && rate != 0f)
        {
            StepFrames(0f);
            // One that ended in that first step (no frames) stays off the pump.
            if (!animating && Playing == anim)
                BeginAnimating();
            return;
        }
        HaltAnimation();
        if (animEndedHandler != null)
        {
            if (delayEndCall && rate != 0f)
                Invoke(kEndedHandlerMethod, 1f / rate);
            else
                animEndedHandler(this);
        }
        StepFrames(0f);
    }

    // The start of a sprite that plays its default animation on start.
    protected void StartOnceAndPlayDefault(int animationCount)
    {
        if (started)
            return;
        StartSprite();
        if (autoPlayOnStart && defaultAnimIndex >= 0 && defaultAnimIndex < animationCount && Application.isPlaying)
            PlayAnim(defaultAnimIndex);
    }

    // The entry at the index, or null with the error logged.
    protected T AnimationAt<T>(T[] list, int index) where T : class
    {
        if (list != null && index >= 0 && index < list.Length && list[index] != null)
            return list[index];
        LogNoAnimation(index);
        return null;
    }

    protected T Found<T>(T anim, string animName) where T : class
    {
        if (anim == null)
            LogNoAnimation(animName);
        return anim;
    }

    // Play requests match names exactly, states ignoring case.
    protected static int IndexOfName(IFramePlayback[] list, string animName, bool ignoreCase)
    {
        StringComparison comparison = ignoreCase ? StringComparison.CurrentCultureIgnoreCase : StringComparison.Ordinal;
        for (int i = 0; list != null && i < list.Length; ++i)
            if (list[i] != null && string.Equals(list[i].Name, animName, comparison))
                return i;
        return -1;
    }

    protected void LogNoAnimation(int index)
    {
        Debug.LogError("sprite " + name + " has no animation at index " + index + "; nothing played");
    }

    protected void LogNoAnimation(string animName)
    {
        Debug.LogError("sprite " + name + " has no animation named \"" + animName + "\"; nothing played");
    }

    // ---- shared by the frame stepping of the subclasses ----

    // A rate that is not a positive number plays like rate 0 (the frame is
    // shown, nothing steps), with one warning.
    protected float UsableRate(float rate, string animName)
    {
        if (rate > 0f && !float.IsInfinity(rate))
            return rate;
        Debug.LogWarning("animation " + animName + " of sprite " + name + " has frame rate " + rate +
                         "; showing its frame without stepping");
        return 0f;
    }

    void SetInterval(float rate)
    {
        frameInterval = rate == 0f ? 1f : 1f / rate;
        timeSinceLastFrame = frameInterval;
    }

    // The frame in sourceFrame becomes the shown one. Inlined into the
    // frame stepping.
    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    protected void ShowSourceFrame()
    {
        uvRect = sourceFrame.uvs;
        InsetAndResize();
    }

    // The following frame's rectangle goes to the second UV set (written out
    // with the next UV upload); sprites without one skip it.
    protected void WriteSecondUVs(Rect r)
    {
        Vector2[] uv2 = meshHolder == null ? null : meshHolder.UVs2;
        if (uv2 == null || uv2.Length < 4)
            return;
        uv2[0] = new Vector2(r.x, r.y + r.height);
        uv2[1] = new Vector2(r.x, r.y);
        uv2[2] = new Vector2(r.x + r.width, r.y);
        uv2[3] = new Vector2(r.x + r.width, r.y + r.height);
    }

    // The current animation is dropped once an ended one leaves the sprite idle.
    protected abstract void ForgetAnimation();

    // Carries out an animation's end action; always false (the animation is over).
    protected bool EndAnimation(FrameAnimationEndAction action, string animName)
    {
        if (blendFrames)
            SetColor(new Color(1f, 1f, 1f, 1f));
        switch (action)
        {
        case FrameAnimationEndAction.KeepLastFrame:
            HaltAnimation();
            ShowSourceFrame();
            break;
        default:
            // A value from no known action (stored data) keeps the last frame
            // rather than ending again on every later step.
            Debug.LogWarning("animation " + animName + " of sprite " + name + " has end action " + (int)action +
                             "; keeping its last frame");
            HaltAnimation();
            ShowSourceFrame();
            break;
        case FrameAnimationEndAction.ShowStaticFrame:
            ShowStaticFrame();
            break;
        case FrameAnimationEndAction.PlayDefault:
            if (playingDefaultAtEnd)
            {
                // The default ended as it started: playing it again would never end.
                Debug.LogWarning("default animation " + animName + " of sprite " + name +
                                 " ended as it started; keeping its last frame");
                HaltAnimation();
                ShowSourceFrame();
                break;
            }
            if (animEndedHandler != null)
                animEndedHandler(this);
            playingDefaultAtEnd = true;
            PlayAnim(defaultAnimIndex);
            playingDefaultAtEnd = false;
            return false;
        case FrameAnimationEndAction.Hide:
            Hide(true);
            break;
        case FrameAnimationEndAction.Deactivate:
            // Off the pump first: disabling would keep the ended animation
            // marked, and activating the object again would end it again.
            HaltAnimation();
            gameObject.active = false;
            break;
        case FrameAnimationEndAction.Destroy:
            if (animEndedHandler != null)
                animEndedHandler(this);
            if (!destroyed)
                OnDestroy();
            Destroy(gameObject);
            break;
        }
        if (animEndedHandler != null && action != FrameAnimationEndAction.Destroy)
            animEndedHandler(this);
        if (!animating)
            ForgetAnimation();
        return false;
    }

    public void SetAnimEndedHandler(SpriteAnimEndedDelegate d)
    {
        animEndedHandler = d;
    }

    public void SetFrameShownHandler(SpriteFrameShownDelegate d)
    {
        frameShownHandler = d;
    }

    public void SetSizeChangedHandler(SizeChangedDelegate d)
    {
        sizeChangedHandler = d;
    }

    public void AddSizeChangedHandler(SizeChangedDelegate d)
    {
        sizeChangedHandler += d;
    }

    public void RemoveSizeChangedHandler(SizeChangedDelegate d)
    {
        sizeChangedHandler -= d;
    }

    public void SetFramerate(float fps)
    {
        frameInterval = 1f / fps;
    }

    public void HaltAnimation()
    {
        if (animating)
            EndAnimating();
    }

    public void ShowStaticFrame()
    {
        if (animating)
            StopAnim();
        InitUVs();
        InsetAndResize();
    }

    public bool Animating
    {
        get { return animating; }
        set
        {
            if (value)
                PlayAnim(currentAnimIndex);
        }
    }

    public bool IsAnimating() { return animating; }

    public int CurrentAnimIndex { get { return currentAnimIndex; } set { currentAnimIndex = value; } }
    public string CurrentAnimName { get { return currentAnimName; } set { currentAnimName = value; } }
}
