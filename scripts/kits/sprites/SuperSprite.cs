using OrvexEngine;

public delegate void SuperSpriteAnimDelegate(SuperSpriteAnim anim);
public delegate void SuperSpriteDelegate(SuperSprite sprite);

// One step of a multi-sprite animation: a sprite and one of its animations.
[System.Serializable]
public class SuperSpriteAnimElement
{
    public AnimatedSpriteBase sprite;
    public string animName;
    public SpriteFrameAnimation anim;

    public void Init()
    {
        if (sprite == null)
            return;
        GameObject go = sprite.gameObject;
        bool wasInactive = !go.active;
        if (wasInactive)
            go.active = true;
        anim = sprite.GetAnim(animName);
        if (anim == null)
            Debug.LogError("sprite " + sprite.name + " has no animation named \"" + animName + "\" for its sequence");
        if (wasInactive)
            go.active = false;
    }

    public void Play()
    {
        sprite.PlayAnim(anim);
    }

    public void PlayInReverse()
    {
        sprite.PlayAnimBackward(anim);
    }
}

// Sprites played one after another as one animation: each element's sprite
// shows and plays while the others are hidden.
[System.Serializable]
public class SuperSpriteAnim
{
    public enum SuperSpriteEndAction
    {
        DoNothing = 0,
        PlayDefaultAnim = 1,
        Deactivate = 2,
        Destroy = 3,
    }

    public string name;
    public SuperSpriteAnimElement[] elements = new SuperSpriteAnimElement[0];
    protected SuperSpriteAnimDelegate completed;
    public int index;
    public int loopCycles;
    public bool pingPong;
    public SuperSpriteEndAction endAction;
    public bool deactivateHidden;
    public bool deactivateRecursively;
    protected int current;
    protected int direction = 1;
    protected int cyclesDone;
    protected bool playing;

    public void Init(int at, SuperSpriteAnimDelegate done, SpriteFrameShownDelegate frameDelegate)
    {
        completed = done;
        index = at;
        System.Collections.Generic.List<SuperSpriteAnimElement> kept =
            new System.Collections.Generic.List<SuperSpriteAnimElement>();
        foreach (SuperSpriteAnimElement element in elements ?? new SuperSpriteAnimElement[0])
        {
            if (element == null || element.sprite == null)
                continue;
            element.Init();
            kept.Add(element);
            if (frameDelegate != null)
                element.sprite.SetFrameShownHandler(frameDelegate);
            HideSprite(element.sprite, true);
        }
        elements = kept.ToArray();
    }

    public void SetFrameDelegate(SpriteFrameShownDelegate d)
    {
        foreach (SuperSpriteAnimElement element in elements ?? new SuperSpriteAnimElement[0])
            if (element != null && element.sprite != null)
                element.sprite.SetFrameShownHandler(d);
    }

    public void HideSprite(AnimatedSpriteBase sprite, bool hide)
    {
        if (!deactivateHidden)
            sprite.Hide(hide);
        else if (deactivateRecursively)
            sprite.gameObject.SetActiveRecursively(!hide);
        else
            sprite.gameObject.active = !hide;
    }

    // Elements before Init may lack a sprite; such steps are passed over.
    bool InRange(int i)
    {
        return elements != null && i >= 0 && i < elements.Length && elements[i] != null && elements[i].sprite != null;
    }

    public void Reset()
    {
        Stop();
        current = 0;
        direction = 1;
        cyclesDone = 0;
        for (int i = 1; elements != null && i < elements.Length; ++i)
            if (InRange(i))
                HideSprite(elements[i].sprite, true);
    }

    public void Play()
    {
        playing = true;
        if (!InRange(current))
            return;
        SuperSpriteAnimElement element = elements[current];
        element.sprite.SetAnimEndedHandler(OnElementDone);
        HideSprite(element.sprite, false);
        element.Play();
    }

    public void Stop()
    {
        playing = false;
        if (!InRange(current))
            return;
        elements[current].sprite.StopAnim();
        elements[current].sprite.SetAnimEndedHandler(null);
    }

    public void Pause()
    {
        playing = false;
        if (InRange(current))
            elements[current].sprite.HaltAnimation();
    }

    public void Unpause()
    {
        playing = true;
        if (InRange(current))
            elements[current].sprite.UnpauseAnim();
    }

    public bool IsPlaying()
    {
        return playing;
    }

    public void OnElementDone(SpriteBase sprite)
    {
        if (!InRange(current))
            return;
        SuperSpriteAnimElement element = elements[current];
        int next = current + direction;
        if (!InRange(next))
        {
            if (direction > 0 && pingPong)
            {
                direction = -1;
                // A one-frame element has no second-to-last frame: it turns on its only one.
                int frames = element.anim == null ? 0 : element.anim.FrameCount;
                element.sprite.PlayAnimBackward(element.anim, Mathf.Max(frames - 2, 0));
                return;
            }
            if (cyclesDone + 1 > loopCycles && loopCycles != -1)
            {
                playing = false;
                element.sprite.SetAnimEndedHandler(null);
                if (completed != null)
                    completed(this);
                return;
            }
            ++cyclesDone;
            if (pingPong)
            {
                element.sprite.PlayAnim(element.anim, 1);
                direction = -direction;
                return;
            }
            HideSprite(element.sprite, true);
            element.sprite.SetAnimEndedHandler(null);
            current = 0;
        }
        else
        {
            element.sprite.SetAnimEndedHandler(null);
            HideSprite(element.sprite, true);
            current = next;
        }
        if (!InRange(current))
            return;
        SuperSpriteAnimElement now = elements[current];
        HideSprite(now.sprite, false);
        now.sprite.SetAnimEndedHandler(OnElementDone);
        if (direction > 0)
            now.Play();
        else
            now.PlayInReverse();
    }

    public AnimatedSpriteBase CurrentSprite()
    {
        return InRange(current) ? elements[current].sprite : null;
    }

    public void HideCurrent(bool hide)
    {
        if (InRange(current))
            HideSprite(elements[current].sprite, hide);
    }

    public bool IsCurrentHidden()
    {
        return InRange(current) && elements[current].sprite.IsHidden;
    }

    // The sprite's destroy steps run once, before its component goes.
    public void DestroySprites()
    {
        foreach (SuperSpriteAnimElement element in elements ?? new SuperSpriteAnimElement[0])
        {
            if (element == null || element.sprite == null)
                continue;
            element.sprite.OnDestroy();
            Object.Destroy(element.sprite);
        }
    }
}

// Plays multi-sprite animations; scripts treat each as one animation.
public class SuperSprite : MonoBehaviour
{
    public SuperSpriteAnim[] animations = new SuperSpriteAnim[0];
    protected SuperSpriteAnim currentAnim;
    protected SuperSpriteDelegate finishedHandler;
    protected SpriteFrameShownDelegate frameDelegate;
    public bool playDefaultOnStart;
    public int defaultSequenceIndex;
    protected bool animating;
    protected bool initialized;
    // Set while an ended animation plays the default: a default that ends at
    // once is not played again from its own end.
    bool playingDefaultAtEnd;

    SuperSpriteAnim[] Animations
    {
        get
        {
            if (animations == null)
                animations = new SuperSpriteAnim[0];
            return animations;
        }
    }

    public void Start()
    {
        if (initialized)
            return;
        initialized = true;
        for (int i = 0; i < Animations.Length; ++i)
            if (animations[i] != null)
                animations[i].Init(i, OnAnimFinished, frameDelegate);
        if (!playDefaultOnStart)
            return;
        SuperSpriteAnim anim = GetAnim(defaultSequenceIndex);
        if (anim == null)
            Debug.LogError("super sprite " + name + " has no default animation at index " + defaultSequenceIndex);
        else
            PlayAnim(anim);
    }

    public void PlayAnim(SuperSpriteAnim anim)
    {
        if (!initialized)
            Start();
        if (anim == null)
            return;
        if (currentAnim != null)
            currentAnim.HideCurrent(true);
        currentAnim = anim;
        anim.Reset();
        animating = true;
        anim.Play();
    }

    public void PlayAnim(int index)
    {
        SuperSpriteAnim anim = GetAnim(index);
        if (anim != null)
            PlayAnim(anim);
    }

    public void PlayAnim(string animName)
    {
        SuperSpriteAnim anim = GetAnim(animName);
        if (anim != null)
            PlayAnim(anim);
    }

    public void PlayAnimUnlessPlaying(SuperSpriteAnim anim)
    {
        if (currentAnim != anim || !animating)
            PlayAnim(anim);
    }

    public void PlayAnimUnlessPlaying(int index)
    {
        if (currentAnim == null || currentAnim.index != index || !animating)
            PlayAnim(index);
    }

    public void PlayAnimUnlessPlaying(string animName)
    {
        if (currentAnim == null || currentAnim.name != animName || !animating)
            PlayAnim(animName);
    }

    public void StopAnim()
    {
        if (currentAnim != null)
            currentAnim.Stop();
        animating = false;
    }

    public void PauseAnim()
    {
        if (currentAnim != null)
            currentAnim.Pause();
        animating = false;
    }

    public void UnpauseAnim()
    {
        if (currentAnim == null)
            return;
        currentAnim.Unpause();
        animating = true;
    }

    public void Hide(bool hide)
    {
        if (currentAnim == null)
            return;
        currentAnim.HideCurrent(hide);
        if (!animating)
            return;
        if (hide)
            currentAnim.Pause();
        else
            currentAnim.Unpause();
    }

    public bool IsHidden()
    {
        return currentAnim != null && currentAnim.IsCurrentHidden();
    }

    public SuperSpriteAnim CurrentAnim { get { return currentAnim; } }

    public AnimatedSpriteBase CurrentSprite()
    {
        return currentAnim == null ? null : currentAnim.CurrentSprite();
    }

    public SuperSpriteAnim GetAnim(int index)
    {
        return index >= 0 && index < Animations.Length ? animations[index] : null;
    }

    public SuperSpriteAnim GetAnim(string animName)
    {
        foreach (SuperSpriteAnim anim in Animations)
            if (anim != null && anim.name == animName)
                return anim;
        return null;
    }

    public bool IsAnimating()
    {
        return animating;
    }

    public void OnAnimFinished(SuperSpriteAnim anim)
    {
        animating = false;
        if (finishedHandler != null)
            finishedHandler(this);
        if (currentAnim == null)
            return;
        switch (currentAnim.endAction)
        {
        case SuperSpriteAnim.SuperSpriteEndAction.PlayDefaultAnim:
            if (playingDefaultAtEnd)
            {
                Debug.LogWarning("default animation of super sprite " + name + " ended as it started; not played again");
                return;
            }
            playingDefaultAtEnd = true;
            PlayAnim(defaultSequenceIndex);
            playingDefaultAtEnd = false;
            break;
        case SuperSpriteAnim.SuperSpriteEndAction.Deactivate:
            gameObject.SetActiveRecursively(false);
            break;
        case SuperSpriteAnim.SuperSpriteEndAction.Destroy:
            foreach (SuperSpriteAnim each in Animations)
                if (each != null)
                    each.DestroySprites();
            Destroy(gameObject);
            break;
        }
    }

    public void SetFinishedHandler(SuperSpriteDelegate d)
    {
        finishedHandler = d;
    }

    public void SetFrameDelegate(SpriteFrameShownDelegate d)
    {
        frameDelegate = d;
        foreach (SuperSpriteAnim anim in Animations)
            if (anim != null)
                anim.SetFrameDelegate(d);
    }
}
