using OrvexEngine;

// The kit's slider, its value from 0 to 1: the control's own sprite is the
// filled part of the bar, truncated left of the knob's centre; at start-up it
// makes the empty part (a plain animated sprite truncated right of it) and a
// draggable knob, keeps the three in step with the value and reports every
// change to its change handlers and, by name, to a script.
public class UIValueSlider : UISpriteControl
{
    public const int FilledState = 0;
    public const int EmptyState = 1;
    public const int KnobNormalState = 2;
    public const int KnobOverState = 3;
    public const int KnobActiveState = 4;
    const string kKnobSuffix = " knob";
    const string kEmptyBarSuffix = " empty bar";

    public MonoBehaviour invokeTarget;
    public string invokeMethod = "";
    public SimpleAnimatedSprite emptyBar;
    public UISliderKnob knob;
    public AnimationDefinition[] states = new AnimationDefinition[] {
        new AnimationDefinition("Filled"), new AnimationDefinition("Empty"), new AnimationDefinition("Knob normal"),
        new AnimationDefinition("Knob over"), new AnimationDefinition("Knob active")
    };
    // The knob's, named as a push button's are: the lists it enters its
    // rest, hover and pressed looks with.
    public LumoTransitionList[] transitions = new LumoTransitionList[] {
        null, null,
        new LumoTransitionList(new LumoTransition[] {
            new LumoTransition("From Over"), new LumoTransition("From Active"), new LumoTransition("From Disabled") }),
        new LumoTransitionList(new LumoTransition[] { new LumoTransition("From Normal"), new LumoTransition("From Active") }),
        new LumoTransitionList(new LumoTransition[] { new LumoTransition("From Normal"), new LumoTransition("From Over") })
    };
    public SpriteRoot[] filledLayers = new SpriteRoot[0];
    public SpriteRoot[] emptyLayers = new SpriteRoot[0];
    public SpriteRoot[] knobLayers = new SpriteRoot[0];
    protected int[] filledLayerStates;
    protected int[] emptyLayerStates;
    protected float value;
    public float defaultValue;
    public float knobEndInset;
    public Vector3 knobOffset = new Vector3(0f, 0f, -0.1f);
    public Vector2 knobSize = new Vector2(0f, 0f);
    public Vector2 knobColliderScale = new Vector2(1f, 1f);
    protected float knobStartFraction;
    protected float knobRangeFraction;

    public static UIValueSlider Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIValueSlider Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UIValueSlider)UIControlSupport.AddToNewObject(typeof(UIValueSlider), name, position, rotation);
    }

    // ---- value ----

    public float Value
    {
        get { return value; }
        set
        {
            if (!Usable(value))
                return;
            float v = Mathf.Clamp01(value);
            if (v == this.value)
                return;
            this.value = v;
            UpdateValue();
        }
    }

    // The value, its truncation and the knob, with nobody told: for a
    // control that drives the slider from its own state (a list's scroll
    // bar), which would otherwise hear its own change back.
    public void SetValueQuietly(float v)
    {
        if (!Usable(v))
            return;
        value = Mathf.Clamp01(v);
        if (knob == null)
            return;
        UpdateTruncation(knobStartFraction + value * knobRangeFraction);
        knob.SetPosition(value);
    }

    bool Usable(float v)
    {
        if (!float.IsNaN(v))
            return true;
        Debug.LogWarning("Slider \"" + name + "\" ignores the value NaN; it keeps " + value);
        return false;
    }

    public UISliderKnob Knob
    {
        get { return knob; }
    }

    void UpdateValue()
    {
        if (knob == null)
            return;
        UpdateTruncation(knobStartFraction + value * knobRangeFraction);
        knob.SetPosition(value);
        Notify();
    }

    // The knob has moved itself; its position is taken as it is.
    public void KnobMoved(UISliderKnob movedKnob, float position)
    {
        value = position;
        UpdateTruncation(knobStartFraction + position * knobRangeFraction);
        Notify();
    }

    void Notify()
    {
        if (invokeTarget != null)
            invokeTarget.Invoke(invokeMethod, 0f);
        if (changeHandler != null)
            changeHandler(this);
    }

    // The filled part keeps its left share f, the empty part the rest.
    void UpdateTruncation(float f)
    {
        CropRight(f);
        if (emptyBar != null)
            emptyBar.CropLeft(1f - f);
        foreach (SpriteRoot layer in filledLayers ?? new SpriteRoot[0])
            if (layer != null)
                layer.CropRight(f);
        foreach (SpriteRoot layer in emptyLayers ?? new SpriteRoot[0])
            if (layer != null)
                layer.CropLeft(1f - f);
    }

    // Where the knob's centre is at value 0, from the anchor.
    public Vector3 KnobStartPosition()
    {
        float w = width, h = height, inset = knobEndInset;
        switch (anchor)
        {
        case SpriteAnchor.UpperLeft: return new Vector3(inset, -0.5f * h, 0f);
        case SpriteAnchor.UpperCenter: return new Vector3(-0.5f * w + inset, -0.5f * h, 0f);
        case SpriteAnchor.UpperRight: return new Vector3(-w + inset, -0.5f * h, 0f);
        case SpriteAnchor.MiddleLeft: return new Vector3(inset, 0f, 0f);
        case SpriteAnchor.MiddleRight: return new Vector3(-w + inset, 0f, 0f);
        case SpriteAnchor.LowerLeft: return new Vector3(inset, 0.5f * h, 0f);
        case SpriteAnchor.LowerCenter: return new Vector3(-0.5f * w + inset, 0.5f * h, 0f);
        case SpriteAnchor.LowerRight: return new Vector3(-w + inset, 0.5f * h, 0f);
        default: return new Vector3(-0.5f * w + inset, 0f, 0f);
        }
    }

    // The share of the width before value 0 and the share the value spans;
    // a bar of no width has none before value 0.
    void FindFractions()
    {
        knobStartFraction = width != 0f && !float.IsNaN(width) ? knobEndInset / width : 0f;
        knobRangeFraction = 1f - knobStartFraction * 2f;
    }

    // ---- life cycle ----

    public override void Awake()
    {
        base.Awake();
        value = defaultValue;
    }

    public override void Start()
    {
        if (started)
            return;
        base.Start();
        if (Application.isPlaying)
        {
            layers = new SpriteRoot[][] { filledLayers, emptyLayers };
            if (width == 0f)
                Debug.LogWarning("Slider \"" + name + "\" has no width; its knob's end insets are taken as none");
            float travel = width - 2f * knobEndInset;
            if (!(travel > 0f) || float.IsInfinity(travel))
                Debug.LogWarning("Slider \"" + name + "\" leaves its knob a travel of " + travel + "; it cannot move");
            FindFractions();
            filledLayerStates = FindLayerStates(filledLayers, FilledState, "filled");
            emptyLayerStates = FindLayerStates(emptyLayers, EmptyState, "empty");
            MakeKnob();
            MakeEmptyBar();
            if (container != null)
            {
                container.AddChild(knob.gameObject);
                container.AddChild(emptyBar.gameObject);
            }
            if (HasFrames(FilledState))
                SetState(FilledState);
            // Whatever the value was, the parts and the listeners hear it once.
            value = -1f;
            Value = defaultValue;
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
                Debug.LogError("Slider \"" + name + "\" has no " + kind + " layer at " + i + "; it is left out");
                continue;
            }
            found[i] = group[i].GetStateIndex(stateName);
            if (found[i] != -1)
                group[i].SetState(found[i]);
        }
        return found;
    }

    GameObject NewPart(string suffix, Vector3 localPosition)
    {
        GameObject go = new GameObject(name + suffix);
        go.layer = gameObject.layer;
        Transform t = go.transform;
        t.parent = transform;
        t.localPosition = localPosition;
        t.localRotation = Quaternion.identity;
        t.localScale = Vector3.one;
        return go;
    }

    // The plane and the layout and pixel settings of the slider's sprite.
    void LendSpriteSettings(SpriteRoot part)
    {
        part.plane = plane;
        part.winding = winding;
        part.matchScreenPixels = matchScreenPixels;
        part.keepTexelDensity = keepTexelDensity;
        part.keepAcrossLevels = keepAcrossLevels;
    }

    // Drawn as the slider is: by its manager, or with its material.
    void DrawLikeSlider(SpriteRoot part, int layerAbove, float w, float h)
    {
        AnimatedSpriteBase animated = (AnimatedSpriteBase)part;
        if (managed)
        {
            if (spriteManager == null)
            {
                Debug.LogError("Slider \"" + name + "\" is managed but has no sprite manager; its parts are not drawn");
                return;
            }
            part.Managed = true;
            spriteManager.AddSprite(part);
            part.SetDrawLayer(drawLayer + layerAbove);
            part.SetSize(w, h);
            return;
        }
        animated.Setup(w, h, HolderMaterial != null ? HolderMaterial : (renderer != null ? renderer.sharedMaterial : null));
    }

    void MakeKnob()
    {
        GameObject go = NewPart(kKnobSuffix, KnobStartPosition());
        knob = (UISliderKnob)go.AddComponent(typeof(UISliderKnob));
        LendSpriteSettings(knob);
        knob.offset = knobOffset;
        knob.renderCamera = renderCamera;
        DrawLikeSlider(knob, 1, knobSize.x, knobSize.y);
        if (managed && spriteManager != null)
        {
            knob.SetControlState((int)UIPushButton.BUTTON_STATE.Active);
            knob.SetControlState((int)UIPushButton.BUTTON_STATE.Normal);
        }
        if (keepTexelDensity || matchScreenPixels)
            knob.CalcSize();
        knob.ignoreClipping = ignoreClipping;
        knob.SetColor(color);
        knob.SetColliderScale(knobColliderScale.x, knobColliderScale.y);
        knob.Slider = this;
        knob.SetTravelLength(width - 2f * knobEndInset);
        knob.SetPointerHandler(pointerHandler);
        knob.transitions = new LumoTransitionList[] {
            TransitionsAt(KnobNormalState), TransitionsAt(KnobOverState), TransitionsAt(KnobActiveState),
            knob.transitions[(int)UIPushButton.BUTTON_STATE.Disabled]
        };
        SpriteRoot[] moved = knobLayers ?? new SpriteRoot[0];
        foreach (SpriteRoot layer in moved)
            if (layer != null)
                layer.transform.parent = go.transform;
        knob.buttonLayers = moved;
        knob.states = new AnimationDefinition[] {
            StateAt(KnobNormalState), StateAt(KnobOverState), StateAt(KnobActiveState),
            knob.states[(int)UIPushButton.BUTTON_STATE.Disabled]
        };
        knob.ApplyStates();
        knob.RenderCamera = renderCamera;
        knob.Hide(hidden);
    }

    void MakeEmptyBar()
    {
        GameObject go = NewPart(kEmptyBarSuffix, Vector3.zero);
        // Woken once its one look is given, which it builds its animation from.
        go.active = false;
        SimpleAnimatedSprite bar = (SimpleAnimatedSprite)go.AddComponent(typeof(SimpleAnimatedSprite));
        AnimationDefinition empty = StateAt(EmptyState);
        bool looks = empty.frames != null && empty.frames.Length > 0;
        bar.animationDefinitions = looks ? new AnimationDefinition[] { empty } : new AnimationDefinition[0];
        go.active = true;
        emptyBar = bar;
        LendSpriteSettings(bar);
        bar.renderCamera = renderCamera;
        bar.SetColor(color);
        bar.anchor = anchor;
        DrawLikeSlider(bar, 0, width, height);
        bar.SetAnchor(anchor);
        if (looks)
            bar.PlayAnim(0, 0);
        bar.RenderCamera = renderCamera;
        bar.Hide(hidden);
    }

    AnimationDefinition StateAt(int state)
    {
        if (states != null && state < states.Length && states[state] != null)
            return states[state];
        return new AnimationDefinition();
    }

    LumoTransitionList TransitionsAt(int state)
    {
        if (transitions != null && state < transitions.Length && transitions[state] != null)
            return transitions[state];
        return new LumoTransitionList();
    }

    bool HasFrames(int state)
    {
        SpriteFrameAnimation[] built = Animations;
        return state < built.Length && built[state] != null && built[state].FrameCount > 0;
    }

    // ---- overrides of the control ----

    public override bool ControlEnabled
    {
        get { return controlEnabled; }
        set
        {
            controlEnabled = value;
            if (knob != null)
                knob.ControlEnabled = value;
        }
    }

    // The parts made at start-up belong to the slider's container too.
    public override IUIContainer Container
    {
        get { return container; }
        set
        {
            if (value == container)
                return;
            if (container != null)
            {
                if (emptyBar != null)
                    container.RemoveChild(emptyBar.gameObject);
                if (knob != null)
                    container.RemoveChild(knob.gameObject);
            }
            if (value != null)
            {
                if (emptyBar != null)
                    value.AddChild(emptyBar.gameObject);
                if (knob != null)
                    value.AddChild(knob.gameObject);
            }
            base.Container = value;
        }
    }

    // Pointer handlers reach the knob, which the pointers press and drag.
    public override void SetPointerHandler(PointerHandler handler)
    {
        if (knob != null)
            knob.SetPointerHandler(handler);
        base.SetPointerHandler(handler);
    }

    public override void AddPointerHandler(PointerHandler handler)
    {
        if (knob != null)
            knob.AddPointerHandler(handler);
        base.AddPointerHandler(handler);
    }

    public override void RemovePointerHandler(PointerHandler handler)
    {
        if (knob != null)
            knob.RemovePointerHandler(handler);
        base.RemovePointerHandler(handler);
    }

    // The knob's travel and the empty bar follow the new size. Every
    // truncation sizes the sprite again, so this runs on every change of
    // the value too.
    public override void SetSize(float w, float h)
    {
        base.SetSize(w, h);
        if (knob == null)
            return;
        knob.SetStartPosition(KnobStartPosition());
        knob.SetTravelLength(w - 2f * knobEndInset);
        knob.SetPosition(value);
        if (emptyBar != null)
            emptyBar.SetSize(w, h);
    }

    public override void SetColor(Color c)
    {
        base.SetColor(c);
        if (emptyBar != null)
            emptyBar.SetColor(c);
        if (knob != null)
            knob.SetColor(c);
    }

    public override void Hide(bool hide)
    {
        base.Hide(hide);
        if (emptyBar != null)
            emptyBar.Hide(hide);
        if (knob != null)
            knob.Hide(hide);
    }

    public override bool Clipped
    {
        get { return clipped; }
        set
        {
            if (ignoreClipping)
                return;
            base.Clipped = value;
            if (emptyBar != null)
                emptyBar.Clipped = value;
            if (knob != null)
                knob.Clipped = value;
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
            if (emptyBar != null)
                emptyBar.ClippingRect = value;
            if (knob != null)
                knob.ClippingRect = value;
        }
    }

    public override void Unclip()
    {
        if (ignoreClipping)
            return;
        base.Unclip();
        if (emptyBar != null)
            emptyBar.Unclip();
        if (knob != null)
            knob.Unclip();
    }

    public override AnimationDefinition[] AnimationDefinitions
    {
        get { return states; }
        set { states = value; }
    }

    public override LumoTransitionList[] Transitions
    {
        get { return transitions; }
        set { transitions = value; }
    }

    public override LumoTransitionList GetTransitions(int state)
    {
        return transitions != null && state >= 0 && state < transitions.Length ? transitions[state] : null;
    }

    // Editing tools only.
    public override void DrawInspectorBeforeTransitions(int state, object picker)
    {
        IInvokeTargetPicker chooser = picker as IInvokeTargetPicker;
        if (chooser != null)
            invokeTarget = chooser.PickInvokeTarget(invokeTarget, ref invokeMethod);
    }

    // The filled part's first frame is the one shown before it animates.
    public override void InitUVs()
    {
        AnimationDefinition filled = states != null && states.Length > 0 ? states[0] : null;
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
        if (source == null || !(source is UISpriteControl))
            return;
        UIValueSlider other = source as UIValueSlider;
        if (other == null)
        {
            Debug.LogError("Slider \"" + name + "\" cannot copy the slider settings of \"" + source.name +
                           "\": it is no slider");
            return;
        }
        if ((flags & (int)UIControlCopyFlags.Invocation) != 0)
        {
            invokeTarget = other.invokeTarget;
            invokeMethod = other.invokeMethod;
        }
        if ((flags & (int)UIControlCopyFlags.Settings) != 0)
        {
            defaultValue = other.defaultValue;
            knobEndInset = other.knobEndInset;
            knobOffset = other.knobOffset;
            knobSize = other.knobSize;
            knobColliderScale = other.knobColliderScale;
        }
        if ((flags & (int)UIControlCopyFlags.Appearance) != 0 && Application.isPlaying)
        {
            if (emptyBar != null && other.emptyBar != null)
                emptyBar.Copy(other.emptyBar);
            // The knob keeps reporting to this slider, not to the source's.
            if (knob != null && other.knob != null)
            {
                knob.Copy(other.knob);
                knob.Slider = this;
            }
            knobStartFraction = other.knobStartFraction;
            knobRangeFraction = other.knobRangeFraction;
        }
        if ((flags & (int)UIControlCopyFlags.State) != 0)
            Value = other.value;
    }
}
