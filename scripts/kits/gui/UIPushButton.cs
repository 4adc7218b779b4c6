using OrvexEngine;

// The kit's basic button: four looks (normal, over, active, disabled), each a
// frame animation of the sprite, with layer sprites that follow the look, a
// transition per change of look, a hover and a click sound, and a click
// output: on one pointer action (or, with repeat, on every action while
// pressed) it calls a method by name on a script after a delay and calls its
// change handlers. The button variants and the list items derive from it.
public class UIPushButton : UISpriteControl
{
    public enum BUTTON_STATE
    {
        Normal = 0,
        Over = 1,
        Active = 2,
        Disabled = 3,
    }

    // The looks' animation names, which the layers' looks are found by.
    public static readonly string[] StateNames = { "Normal", "Over", "Active", "Disabled" };
    // Each transition is named after the look it leaves.
    const string kFromNormal = "From Normal";
    const string kFromOver = "From Over";
    const string kFromActive = "From Active";
    const string kFromDisabled = "From Disabled";

    public AnimationDefinition[] states = new AnimationDefinition[] {
        new AnimationDefinition(StateNames[0]), new AnimationDefinition(StateNames[1]),
        new AnimationDefinition(StateNames[2]), new AnimationDefinition(StateNames[3])
    };
    public LumoTransitionList[] transitions = new LumoTransitionList[] {
        new LumoTransitionList(new LumoTransition[] {
            new LumoTransition(kFromOver), new LumoTransition(kFromActive), new LumoTransition(kFromDisabled) }),
        new LumoTransitionList(new LumoTransition[] { new LumoTransition(kFromNormal), new LumoTransition(kFromActive) }),
        new LumoTransitionList(new LumoTransition[] { new LumoTransition(kFromNormal), new LumoTransition(kFromOver) }),
        new LumoTransitionList(new LumoTransition[] {
            new LumoTransition(kFromNormal), new LumoTransition(kFromOver), new LumoTransition(kFromActive) })
    };
    protected LumoTransition prevTransition;
    public string[] stateLabels = new string[] { KEEP_TEXT, KEEP_TEXT, KEEP_TEXT, KEEP_TEXT };
    // Not "layers": the base keeps its groups of layers under that name.
    public SpriteRoot[] buttonLayers = new SpriteRoot[0];
    public MonoBehaviour invokeTarget;
    public string invokeMethod = "";
    public AudioSource hoverSound;
    public AudioSource clickSound;
    protected LumoTransition nextTransition;
    // Per layer and look, the layer's own look; -1 hides the layer in it.
    protected int[,] layerStateIndex;
    // -1: none yet, so that the next look is applied whatever it is.
    protected int controlState;
    public POINTER_INFO.POINTER_ACTION invokeEvent = POINTER_INFO.POINTER_ACTION.CLICK;
    public float invokeDelay;
    public bool repeat;
    public bool finishPressTransition;
    protected bool transitionQueued;
    protected int nextState;

    public static UIPushButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIPushButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UIPushButton)UIControlSupport.AddToNewObject(typeof(UIPushButton), name, position, rotation);
    }

    // The entry of list `state` that plays when the look changes from
    // `previous` to `state`.
    public static int TransitionIndex(int state, int previous)
    {
        switch (state)
        {
        case (int)BUTTON_STATE.Normal:
            if (previous == (int)BUTTON_STATE.Active)
                return 1;
            return previous == (int)BUTTON_STATE.Disabled ? 2 : 0;
        case (int)BUTTON_STATE.Over:
            return previous == (int)BUTTON_STATE.Active ? 1 : 0;
        case (int)BUTTON_STATE.Active:
            return previous == (int)BUTTON_STATE.Over ? 1 : 0;
        case (int)BUTTON_STATE.Disabled:
            if (previous == (int)BUTTON_STATE.Over)
                return 1;
            return previous == (int)BUTTON_STATE.Active ? 2 : 0;
        default:
            return 0;
        }
    }

    // ---- life cycle ----

    public override void Start()
    {
        if (started)
            return;
        base.Start();
        if (Application.isPlaying)
        {
            layers = new SpriteRoot[][] { buttonLayers };
            GameObject label = spriteText != null ? spriteText.gameObject : null;
            ForEachTransition(delegate(LumoTransition t) {
                t.MainSubject = gameObject;
                if (label != null)
                    t.AddSubject(label);
            });
            FindLayerLooks();
            ShowLayers(controlState, true);
            if (collider == null)
                AddCollider();
            if (HasFrames(controlState))
                SetState(controlState);
        }
        if (startHidden && hidden)
            Hide(true);
    }

    // Each layer's look for each of the button's, and the layers as extra
    // subjects of the transitions into the looks they have.
    void FindLayerLooks()
    {
        SpriteRoot[] group = buttonLayers ?? new SpriteRoot[0];
        layerStateIndex = new int[group.Length, StateNames.Length];
        for (int i = 0; i < group.Length; ++i)
        {
            SpriteRoot layer = group[i];
            if (layer == null)
            {
                Debug.LogError("Push button \"" + name + "\" has no layer at " + i + "; it is left out of the looks");
                for (int s = 0; s < StateNames.Length; ++s)
                    layerStateIndex[i, s] = -1;
                continue;
            }
            for (int s = 0; s < StateNames.Length; ++s)
            {
                layerStateIndex[i, s] = layer.GetStateIndex(StateNames[s]);
                LumoTransitionList list = ListAt(s);
                if (layerStateIndex[i, s] == -1 || list == null || list.list == null)
                    continue;
                foreach (LumoTransition t in list.list)
                    if (t != null)
                        t.AddSubject(layer.gameObject);
            }
        }
    }

    public override void OnEnable()
    {
        base.OnEnable();
        if (!Application.isPlaying || !started)
            return;
        controlState = -1;
        SetControlState(controlEnabled ? (int)BUTTON_STATE.Normal : (int)BUTTON_STATE.Disabled, true);
    }

    public override void OnDisable()
    {
        base.OnDisable();
        DropDeferredChange();
        if (LumoAnimationManager.Exists && !destroyed && prevTransition != null)
        {
            bool waited = finishPressTransition;
            finishPressTransition = false;
            prevTransition.End();
            finishPressTransition = waited;
        }
        prevTransition = null;
    }

    // ---- looks ----

    public virtual void SetControlState(int s)
    {
        SetControlState(s, false);
    }

    public virtual void SetControlState(int s, bool suppressTransition)
    {
        if (s == controlState)
            return;
        if (s < 0 || s >= StateNames.Length)
        {
            Debug.LogError("Push button \"" + name + "\" has no look " + s + "; it keeps its look");
            return;
        }
        if (finishPressTransition && PressTransitionRunning())
        {
            // At once, the press transition is cut short and the look taken
            // now; otherwise the look waits for it to end.
            if (!suppressTransition)
            {
                Defer(s);
                return;
            }
            DropDeferredChange();
            prevTransition.End();
        }
        int p = controlState;
        controlState = s;
        if (HasFrames(s))
            SetState(s);
        UseStateLabel(s);
        controlEnabled = s != (int)BUTTON_STATE.Disabled;
        UpdateCollider();
        ShowLayers(s, false);
        if (prevTransition != null)
            prevTransition.Stop();
        LumoTransition t = TransitionAt(s, TransitionIndex(s, p));
        prevTransition = t;
        if (t != null && t.animationTypes != null && t.animationTypes.Length > 0)
        {
            t.Start();
            if (suppressTransition)
                t.End();
        }
        else
        {
            prevTransition = null;
        }
    }

    bool PressTransitionRunning()
    {
        if (prevTransition == null || !prevTransition.IsRunning())
            return false;
        return prevTransition == TransitionAt((int)BUTTON_STATE.Active, 0) ||
               prevTransition == TransitionAt((int)BUTTON_STATE.Active, 1);
    }

    // The look waits for the press transition; only the latest request is
    // kept, and it plays the transition from the active look.
    void Defer(int s)
    {
        nextTransition = TransitionAt(s, TransitionIndex(s, (int)BUTTON_STATE.Active));
        nextState = s;
        if (!transitionQueued)
            prevTransition.Completed += RunDeferredChange;
        transitionQueued = true;
    }

    void DropDeferredChange()
    {
        if (!transitionQueued)
            return;
        if (prevTransition != null)
            prevTransition.Completed -= RunDeferredChange;
        transitionQueued = false;
    }

    void RunDeferredChange(LumoTransition ended)
    {
        ended.Completed -= RunDeferredChange;
        if (destroyed)
            return;
        prevTransition = null;
        nextTransition = null;
        transitionQueued = false;
        SetControlState(nextState);
    }

    // Each layer shows its look for the button's, or hides where it has
    // none; once shown, it takes the button's hidden flag.
    void ShowLayers(int s, bool atStart)
    {
        if (layerStateIndex == null || buttonLayers == null || s < 0 || s >= StateNames.Length)
            return;
        int count = Mathf.Min(buttonLayers.Length, layerStateIndex.GetLength(0));
        for (int i = 0; i < count; ++i)
        {
            SpriteRoot layer = buttonLayers[i];
            if (layer == null)
                continue;
            int look = layerStateIndex[i, s];
            if (look == -1)
            {
                layer.Hide(true);
                continue;
            }
            if (!atStart)
                layer.Hide(hidden);
            layer.SetState(look);
        }
    }

    bool HasFrames(int s)
    {
        SpriteFrameAnimation[] built = Animations;
        return s >= 0 && s < built.Length && built[s] != null && built[s].FrameCount > 0;
    }

    LumoTransitionList ListAt(int s)
    {
        return LumoTransitionList.At(transitions, s);
    }

    LumoTransition TransitionAt(int s, int entry)
    {
        return LumoTransitionList.At(transitions, s, entry);
    }

    void ForEachTransition(System.Action<LumoTransition> step)
    {
        LumoTransitionList.ForEach(transitions, step);
    }

    // ---- pointer ----

    public override void ReceivePointer(ref POINTER_INFO ptr)
    {
        if (destroyed)
            return;
        if (!controlEnabled || hidden)
        {
            base.ReceivePointer(ref ptr);
            return;
        }
        if (pointerHandler != null)
            pointerHandler(ref ptr);
        if (!controlEnabled || hidden)
        {
            base.ReceivePointer(ref ptr);
            return;
        }
        switch (ptr.action)
        {
        case POINTER_INFO.POINTER_ACTION.DOWN:
        case POINTER_INFO.POINTER_ACTION.DRAG_MOVE:
            SetControlState((int)BUTTON_STATE.Active);
            break;
        case POINTER_INFO.POINTER_ACTION.UP:
        case POINTER_INFO.POINTER_ACTION.CLICK:
            // A finger lifted leaves nothing hovering.
            if (ptr.kind != POINTER_INFO.POINTER_KIND.TOUCH_POINTER && collider != null &&
                ptr.rayHit.collider == collider)
                SetControlState((int)BUTTON_STATE.Over);
            else
                SetControlState((int)BUTTON_STATE.Normal);
            break;
        case POINTER_INFO.POINTER_ACTION.HOVER_MOVE:
            if (controlState != (int)BUTTON_STATE.Over)
            {
                SetControlState((int)BUTTON_STATE.Over);
                PlaySound(hoverSound);
            }
            break;
        case POINTER_INFO.POINTER_ACTION.LEAVE:
        case POINTER_INFO.POINTER_ACTION.UP_OUTSIDE:
            SetControlState((int)BUTTON_STATE.Normal);
            break;
        }
        base.ReceivePointer(ref ptr);
        if (repeat ? controlState != (int)BUTTON_STATE.Active : ptr.action != invokeEvent)
            return;
        if (ptr.action == invokeEvent)
            PlaySound(clickSound);
        if (invokeTarget != null)
            invokeTarget.Invoke(invokeMethod, invokeDelay);
        if (changeHandler != null)
            changeHandler(this);
    }

    static void PlaySound(AudioSource sound)
    {
        if (sound != null)
            sound.PlayOneShot(sound.clip);
    }

    // The event the button clicks on, reaching a button that can take it;
    // the variants add their actions there.
    protected bool IsClickEvent(ref POINTER_INFO ptr)
    {
        return !destroyed && controlEnabled && !hidden && ptr.action == invokeEvent;
    }

    // ---- IUIObject and IUIControl ----

    public override bool ControlEnabled
    {
        get { return controlEnabled; }
        set
        {
            if (value == controlEnabled)
                return;
            controlEnabled = value;
            SetControlState(value ? (int)BUTTON_STATE.Normal : (int)BUTTON_STATE.Disabled);
        }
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
        return ListAt(state);
    }

    public override string GetStateLabel(int state)
    {
        return stateLabels != null && state >= 0 && state < stateLabels.Length ? stateLabels[state] : null;
    }

    public override void SetStateLabel(int state, string label)
    {
        if (stateLabels == null || state < 0 || state >= stateLabels.Length)
        {
            Debug.LogError("Push button \"" + name + "\" has no state " + state + " to label");
            return;
        }
        stateLabels[state] = label;
        if (state == controlState)
            UseStateLabel(state);
    }

    // A label made now joins every transition as an extra subject; one made
    // before the start joins them there.
    public override string Text
    {
        get { return base.Text; }
        set
        {
            bool hadLabel = spriteText != null;
            base.Text = value;
            if (hadLabel || spriteText == null || !Application.isPlaying || !started)
                return;
            GameObject label = spriteText.gameObject;
            ForEachTransition(delegate(LumoTransition t) { t.AddSubject(label); });
        }
    }

    // Editing tools only.
    public override void DrawInspectorBeforeTransitions(int state, object picker)
    {
        IInvokeTargetPicker chooser = picker as IInvokeTargetPicker;
        if (chooser != null)
            invokeTarget = chooser.PickInvokeTarget(invokeTarget, ref invokeMethod);
    }

    // The normal look's first frame is the one shown before any look is.
    public override void InitUVs()
    {
        AnimationDefinition normal = states != null && states.Length > 0 ? states[0] : null;
        if (normal != null && normal.frames != null && normal.frames.Length > 0 && normal.frames[0] != null)
            sourceFrame = normal.frames[0].ToStruct();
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
        UIPushButton other = source as UIPushButton;
        if (other == null)
            return;
        if ((flags & (int)UIControlCopyFlags.State) != 0)
        {
            prevTransition = other.prevTransition;
            if (Application.isPlaying && other.controlState >= 0)
                SetControlState(other.controlState);
        }
        if ((flags & (int)UIControlCopyFlags.Invocation) != 0)
        {
            invokeTarget = other.invokeTarget;
            invokeMethod = other.invokeMethod;
            invokeEvent = other.invokeEvent;
            invokeDelay = other.invokeDelay;
        }
        if ((flags & (int)UIControlCopyFlags.Sound) != 0)
        {
            hoverSound = other.hoverSound;
            clickSound = other.clickSound;
        }
        if ((flags & (int)UIControlCopyFlags.Settings) != 0)
            repeat = other.repeat;
    }
}
