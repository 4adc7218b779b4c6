using OrvexEngine;

// A value from 0 to 1 shown as a bar filled from the left: the control's
// own sprite is the filled look, kept for the left share of the value; at
// start-up it makes the empty bar, a child sprite kept for the rest, so
// that together they always cover the whole bar. Layer sprites can follow
// either part. It takes no pointer input.
public class UIProgressBar : UISpriteControl
{
    public const int FilledState = 0;
    public const int EmptyState = 1;
    const string kEmptyBarSuffix = " empty bar";

    public SimpleAnimatedSprite emptySprite;
    public AnimationDefinition[] states = new AnimationDefinition[] { new AnimationDefinition("Filled"),
                                                                      new AnimationDefinition("Empty") };
    public SpriteRoot[] filledLayers = new SpriteRoot[0];
    public SpriteRoot[] emptyLayers = new SpriteRoot[0];
    protected int[] filledLayerIndex;
    protected int[] emptyLayerIndex;
    protected float value;

    public static UIProgressBar Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIProgressBar Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UIProgressBar)UIControlSupport.AddToNewObject(typeof(UIProgressBar), name, position, rotation);
    }

    // ---- value ----

    public float Value
    {
        get { return value; }
        set
        {
            if (float.IsNaN(value))
            {
                Debug.LogWarning("Progress bar \"" + name + "\" ignores the value NaN; it keeps " + this.value);
                return;
            }
            this.value = Mathf.Clamp01(value);
            ShowValue();
        }
    }

    // Before start-up there is no empty bar yet: only the bar and its
    // layers are cropped.
    void ShowValue()
    {
        CropRight(value);
        if (emptySprite != null)
            emptySprite.CropLeft(1f - value);
        foreach (SpriteRoot layer in filledLayers ?? new SpriteRoot[0])
            if (layer != null)
                layer.CropRight(value);
        foreach (SpriteRoot layer in emptyLayers ?? new SpriteRoot[0])
            if (layer != null)
                layer.CropLeft(1f - value);
    }

    // ---- life cycle ----

    public override void Start()
    {
        if (started)
            return;
        base.Start();
        layers = new SpriteRoot[][] { filledLayers, emptyLayers };
        if (Application.isPlaying)
        {
            filledLayerIndex = FindLayerStates(filledLayers, FilledState, "filled");
            emptyLayerIndex = FindLayerStates(emptyLayers, EmptyState, "empty");
            MakeEmptyBar();
            Value = value;
            if (container != null)
                container.AddChild(emptySprite.gameObject);
            if (HasFrames(FilledState))
                SetState(FilledState);
        }
        if (managed && hidden)
            Hide(true);
    }

    int[] FindLayerStates(SpriteRoot[] group, int state, string kind)
    {
        group = group ?? new SpriteRoot[0];
        int[] found = new int[group.Length];
        string stateName = states != null && state < states.Length && states[state] != null ? states[state].name : null;
        for (int i = 0; i < group.Length; ++i)
        {
            found[i] = -1;
            if (group[i] == null)
            {
                Debug.LogError("Progress bar \"" + name + "\" has no " + kind + " layer at " + i + "; it is left out");
                continue;
            }
            found[i] = group[i].GetStateIndex(stateName);
            if (found[i] != -1)
                group[i].SetState(found[i]);
        }
        return found;
    }

    void MakeEmptyBar()
    {
        GameObject go = new GameObject(name + kEmptyBarSuffix);
        go.layer = gameObject.layer;
        Transform t = go.transform;
        t.parent = transform;
        t.localPosition = Vector3.zero;
        t.localScale = Vector3.one;
        t.localRotation = Quaternion.identity;
        // Woken once its one look is given, which it builds its animation from.
        go.active = false;
        SimpleAnimatedSprite bar = (SimpleAnimatedSprite)go.AddComponent(typeof(SimpleAnimatedSprite));
        AnimationDefinition empty = states != null && states.Length > EmptyState ? states[EmptyState] : null;
        bool looks = empty != null && empty.frames != null && empty.frames.Length > 0;
        bar.animationDefinitions = looks ? new AnimationDefinition[] { empty } : new AnimationDefinition[0];
        go.active = true;
        emptySprite = bar;
        bar.plane = plane;
        bar.keepTexelDensity = keepTexelDensity;
        bar.matchScreenPixels = matchScreenPixels;
        bar.keepAcrossLevels = keepAcrossLevels;
        bar.ignoreClipping = ignoreClipping;
        bar.pixelInset = pixelInset;
        Material material = HolderMaterial != null ? HolderMaterial : (renderer != null ? renderer.sharedMaterial : null);
        if (managed)
        {
            if (spriteManager != null)
            {
                bar.Managed = true;
                spriteManager.AddSprite(bar);
                bar.SetDrawLayer(drawLayer);
            }
            else
            {
                Debug.LogError("Progress bar \"" + name + "\" is managed but has no sprite manager; its empty bar " +
                               "is not drawn by one");
            }
        }
        bar.SetColor(color);
        bar.SetAnchor(anchor);
        bar.Setup(width, height, material);
        if (looks)
            bar.PlayAnim(0, 0);
        bar.RenderCamera = renderCamera;
        bar.Hide(hidden);
    }

    bool HasFrames(int state)
    {
        SpriteFrameAnimation[] built = Animations;
        return state < built.Length && built[state] != null && built[state].FrameCount > 0;
    }

    // ---- what the empty bar follows ----

    public override bool Clipped
    {
        get { return clipped; }
        set
        {
            if (ignoreClipping)
                return;
            base.Clipped = value;
            if (emptySprite != null)
                emptySprite.Clipped = value;
        }
    }

    public override Rect3D ClippingRect
    {
        get { return clippingRect; }
        set
        {
            if (ignoreClipping)
                return;
            base.ClippingRect = value;
            if (emptySprite != null)
                emptySprite.ClippingRect = value;
        }
    }

    public override void Unclip()
    {
        if (ignoreClipping)
            return;
        base.Unclip();
        if (emptySprite != null)
            emptySprite.Unclip();
    }

    public override void Hide(bool hide)
    {
        base.Hide(hide);
        if (emptySprite != null)
            emptySprite.Hide(hide);
    }

    public override void SetColor(Color c)
    {
        base.SetColor(c);
        if (emptySprite != null)
            emptySprite.SetColor(c);
    }

    public override void SetSize(float w, float h)
    {
        base.SetSize(w, h);
        if (emptySprite != null)
            emptySprite.SetSize(w, h);
    }

    // The empty bar belongs to the bar's container too.
    public override IUIContainer Container
    {
        get { return container; }
        set
        {
            if (value != container && emptySprite != null)
            {
                if (container != null)
                    container.RemoveChild(emptySprite.gameObject);
                if (value != null)
                    value.AddChild(emptySprite.gameObject);
            }
            base.Container = value;
        }
    }

    // A bar takes no pointer: nothing reaches its handlers or its container.
    public override void ReceivePointer(ref POINTER_INFO ptr)
    {
    }

    // ---- IUIControl ----

    public override AnimationDefinition[] AnimationDefinitions
    {
        get { return states; }
        set { states = value; }
    }

    // A bar has no transitions.
    public override LumoTransitionList[] Transitions
    {
        get { return null; }
        set { }
    }

    public override LumoTransitionList GetTransitions(int state)
    {
        return null;
    }

    // The filled look's first frame is the one shown before it animates.
    public override void InitUVs()
    {
        AnimationDefinition filled = states != null && states.Length > 0 ? states[FilledState] : null;
        if (filled != null && filled.frames != null && filled.frames.Length > 0 && filled.frames[0] != null)
            sourceFrame = filled.frames[0].ToStruct();
        base.InitUVs();
    }

    // ---- copying ----

    public override void Copy(SpriteRoot source)
    {
        Copy(source, (int)UIControlCopyFlags.All);
    }

    public override void Copy(SpriteRoot source, int flags)
    {
        base.Copy(source, flags);
        UIProgressBar other = source as UIProgressBar;
        if (other == null || !Application.isPlaying || (flags & (int)UIControlCopyFlags.Appearance) == 0)
            return;
        if (emptySprite != null && other.emptySprite != null)
            emptySprite.Copy(other.emptySprite);
    }
}
