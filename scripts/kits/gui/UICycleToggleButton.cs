using OrvexEngine;

// A sprite button that steps to its next state each time the chosen pointer
// action reaches it. Every state has a frame animation, a label, a
// transition played on entering it and a state of each layer sprite; the
// last state is the disabled look, which cycling never reaches. Each state
// change calls the change handlers; the chosen action also plays the sound
// and calls the script method by name. Layers can show a hover and a
// pressed look while a pointer rests on the button or presses it.
public class UICycleToggleButton : UISpriteControl
{
    public AnimationDefinition[] states = new AnimationDefinition[] {
        new AnimationDefinition(UICycleStates.FirstStateName),
        new AnimationDefinition(UICycleStates.DisabledStateName),
    };
    public string[] stateLabels = UICycleStates.DefaultLabels();
    public LumoTransitionList[] transitions = UICycleStates.DefaultTransitions();
    protected LumoTransition runningTransition;
    public SpriteRoot[] toggleLayers = new SpriteRoot[0];
    public MonoBehaviour invokeTarget;
    public string invokeMethod = "";
    public AudioSource toggleSound;
    // Per layer and column, the layer's own state to show or -1 for none:
    // one column per state, an unused one, then the hover and pressed looks.
    protected int[,] layerStates;
    protected int currentState;
    protected bool changedWhileInactive;
    public int defaultState;
    public POINTER_INFO.POINTER_ACTION whenToInvoke = POINTER_INFO.POINTER_ACTION.CLICK;
    public float invokeDelay;
    public bool noHoverLook;
    protected int hoverColumn;
    protected int pressedColumn;
    protected int shownColumn;

    public static UICycleToggleButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UICycleToggleButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UICycleToggleButton)UIControlSupport.AddToNewObject(typeof(UICycleToggleButton), name, position,
                                                                   rotation);
    }

    // ---- states ----

    public int CurrentState { get { return currentState; } }

    public string CurrentStateName
    {
        get
        {
            if (states == null || currentState < 0 || currentState >= states.Length || states[currentState] == null)
                return null;
            return states[currentState].name;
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

    public override LumoTransitionList GetTransitions(int index)
    {
        if (transitions == null || index < 0 || index >= transitions.Length)
            return null;
        return transitions[index];
    }

    public override string GetStateLabel(int index)
    {
        if (stateLabels == null || index < 0 || index >= stateLabels.Length)
            return null;
        return stateLabels[index];
    }

    public override void SetStateLabel(int index, string label)
    {
        if (stateLabels == null || index < 0 || index >= stateLabels.Length)
        {
            Debug.LogError("Toggle \"" + name + "\" has no label for state " + index);
            return;
        }
        stateLabels[index] = label;
        if (index == currentState)
            UseStateLabel(index);
    }

    // Called on the toggle, this sets its state; called on it as a sprite,
    // the sprite kit's own switch still only plays that animation.
    public new virtual void SetState(int index)
    {
        SetState(index, false);
    }

    public virtual void SetState(string stateName)
    {
        SetState(stateName, false);
    }

    public virtual void SetState(string stateName, bool suppressTransition)
    {
        if (states == null)
            return;
        for (int i = 0; i < states.Length; ++i)
        {
            if (states[i] != null && string.Equals(states[i].name, stateName, System.StringComparison.Ordinal))
            {
                SetState(i, suppressTransition);
                return;
            }
        }
    }

    // A state set while the object is inactive is told at once and shown
    // when the object is enabled again, without a second notice.
    public virtual void SetState(int index, bool suppressTransition)
    {
        int count = states == null ? 0 : states.Length;
        if (!UICycleStates.TryCycleIndex(this, index, count, out currentState))
            return;
        if (!gameObject.active)
        {
            changedWhileInactive = true;
            if (changeHandler != null)
                changeHandler(this);
            return;
        }
        PlayAnim(currentState);
        ShowStateLabel(currentState);
        UpdateCollider();
        ShowLayerColumn(currentState);
        for (int i = 0; i < LayerRows; ++i)
        {
            SpriteRoot layer = toggleLayers[i];
            if (layer == null)
                continue;
            int own = layerStates[i, currentState];
            if (own == -1)
            {
                layer.Hide(true);
            }
            else
            {
                layer.Hide(hidden);
                layer.SetState(own);
            }
        }
        if (runningTransition != null)
            runningTransition.Stop();
        if (!suppressTransition)
            runningTransition = UICycleStates.Replay(null, transitions, currentState);
        if (!changedWhileInactive && changeHandler != null)
            changeHandler(this);
    }

    public int ToggleState()
    {
        SetState(currentState + 1);
        return currentState;
    }

    // The last state's animation, label, layer states and transition;
    // the current state stays, to come back to when enabled.
    void ShowDisabledLook()
    {
        int last = (states == null ? 0 : states.Length) - 1;
        if (last < 0)
            return;
        PlayAnim(last);
        ShowStateLabel(last);
        for (int i = 0; i < LayerRows; ++i)
        {
            if (toggleLayers[i] != null && layerStates[i, last] != -1)
                toggleLayers[i].SetState(layerStates[i, last]);
        }
        runningTransition = UICycleStates.Replay(runningTransition, transitions, last);
    }

    void ShowStateLabel(int state)
    {
        if (stateLabels != null && state < stateLabels.Length)
            UseStateLabel(state);
    }

    // Layer rows the start-up table covers: none before it was built, and
    // only those of layers there were then.
    int LayerRows
    {
        get
        {
            if (layerStates == null || toggleLayers == null)
                return 0;
            return Mathf.Min(toggleLayers.Length, layerStates.GetLength(0));
        }
    }

    public void ShowLayerColumn(int column)
    {
        if (shownColumn == column)
            return;
        shownColumn = column;
        if (layerStates == null || column < 0 || column >= layerStates.GetLength(1))
            return;
        for (int i = 0; i < LayerRows; ++i)
        {
            SpriteRoot layer = toggleLayers[i];
            if (layer == null)
                continue;
            int own = layerStates[i, column];
            if (own == -1)
            {
                layer.Hide(true);
            }
            else
            {
                layer.Hide(false);
                layer.SetState(own);
            }
        }
    }

    // ---- life cycle ----

    public override void Awake()
    {
        base.Awake();
        currentState = defaultState;
    }

    public override void Start()
    {
        if (started)
            return;
        base.Start();
        layers = new SpriteRoot[][] { toggleLayers };
        if (Application.isPlaying)
        {
            BuildLayerStates();
            if (collider == null)
                AddCollider();
            SetState(currentState, true);
        }
        if (managed && hidden)
            Hide(true);
    }

    // Each state's first transition animates the button, the layers that
    // have the state and the label.
    void BuildLayerStates()
    {
        int count = states == null ? 0 : states.Length;
        if (toggleLayers == null)
            toggleLayers = new SpriteRoot[0];
        layerStates = new int[toggleLayers.Length, count + 3];
        hoverColumn = count + 1;
        pressedColumn = count + 2;
        for (int j = 0; j < toggleLayers.Length; ++j)
        {
            if (toggleLayers[j] == null)
                Debug.LogError("Toggle \"" + name + "\" has a missing layer (entry " + j + "); it is left out");
        }
        for (int i = 0; i < count; ++i)
        {
            LumoTransition t = UICycleStates.FirstTransition(transitions, i);
            if (t != null)
                t.MainSubject = gameObject;
            string stateName = states[i] == null ? null : states[i].name;
            for (int j = 0; j < toggleLayers.Length; ++j)
            {
                SpriteRoot layer = toggleLayers[j];
                if (layer == null)
                    continue;
                layerStates[j, i] = layer.GetStateIndex(stateName);
                if (layerStates[j, i] != -1 && t != null)
                    t.AddSubject(layer.gameObject);
            }
            if (spriteText != null && t != null)
                t.AddSubject(spriteText.gameObject);
        }
        for (int j = 0; j < toggleLayers.Length; ++j)
        {
            SpriteRoot layer = toggleLayers[j];
            if (layer == null)
                continue;
            layerStates[j, hoverColumn] = layer.GetStateIndex(UICycleStates.HoverLookName);
            layerStates[j, pressedColumn] = layer.GetStateIndex(UICycleStates.PressedLookName);
        }
    }

    public override void OnEnable()
    {
        base.OnEnable();
        if (!changedWhileInactive)
            return;
        SetState(currentState);
        changedWhileInactive = false;
    }

    // ---- IUIObject ----

    public override bool ControlEnabled
    {
        get { return controlEnabled; }
        set
        {
            controlEnabled = value;
            if (value)
                SetState(currentState);
            else
                ShowDisabledLook();
        }
    }

    // The state has already advanced when the release look is chosen.
    public override void ReceivePointer(ref POINTER_INFO ptr)
    {
        if (destroyed)
            return;
        if (!ControlEnabled || hidden)
        {
            base.ReceivePointer(ref ptr);
            return;
        }
        if (pointerHandler != null)
        {
            pointerHandler(ref ptr);
            if (!ControlEnabled || hidden)
            {
                base.ReceivePointer(ref ptr);
                return;
            }
        }
        if (ptr.action == whenToInvoke)
        {
            ToggleState();
            if (toggleSound != null)
                toggleSound.PlayOneShot(toggleSound.clip);
            if (invokeTarget != null)
                invokeTarget.Invoke(invokeMethod, invokeDelay);
        }
        ShowPointerLook(ref ptr);
        base.ReceivePointer(ref ptr);
    }

    void ShowPointerLook(ref POINTER_INFO ptr)
    {
        switch (ptr.action)
        {
        case POINTER_INFO.POINTER_ACTION.DOWN:
        case POINTER_INFO.POINTER_ACTION.DRAG_MOVE:
            if (!noHoverLook)
                ShowLayerColumn(pressedColumn);
            break;
        case POINTER_INFO.POINTER_ACTION.HOVER_MOVE:
            if (!noHoverLook)
                ShowLayerColumn(hoverColumn);
            break;
        case POINTER_INFO.POINTER_ACTION.UP:
        case POINTER_INFO.POINTER_ACTION.CLICK:
            // A finger that lifts no longer rests on the button; the mouse
            // still does when the release was over it.
            bool over = ptr.kind != POINTER_INFO.POINTER_KIND.TOUCH_POINTER && !noHoverLook &&
                        ptr.rayHit.collider != null && ptr.rayHit.collider == collider;
            ShowLayerColumn(over ? hoverColumn : currentState);
            break;
        case POINTER_INFO.POINTER_ACTION.LEAVE:
        case POINTER_INFO.POINTER_ACTION.UP_OUTSIDE:
            ShowLayerColumn(currentState);
            break;
        }
    }

    // ---- IUIControl ----

    // A label made now joins every transition, as the start-up one did.
    public override string Text
    {
        get { return base.Text; }
        set
        {
            bool hadLabel = spriteText != null;
            base.Text = value;
            if (!hadLabel && spriteText != null && Application.isPlaying)
                UICycleStates.AddSubjectToAll(transitions, spriteText.gameObject);
        }
    }

    protected override bool ClonesTransitionsOnCopy
    {
        get { return true; }
    }

    // The source's running transition is its own: taken while playing, the
    // state set next would stop the source's look half-way.
    public override void Copy(SpriteRoot source, int flags)
    {
        base.Copy(source, flags);
        UICycleToggleButton other = source as UICycleToggleButton;
        if (other == null)
            return;
        if ((flags & (int)UIControlCopyFlags.Settings) != 0)
            defaultState = other.defaultState;
        if ((flags & (int)UIControlCopyFlags.State) != 0)
        {
            if (Application.isPlaying)
                SetState(other.currentState);
            else
                runningTransition = other.runningTransition;
        }
        if ((flags & (int)UIControlCopyFlags.Invocation) != 0)
        {
            invokeTarget = other.invokeTarget;
            invokeMethod = other.invokeMethod;
            whenToInvoke = other.whenToInvoke;
            invokeDelay = other.invokeDelay;
        }
        if ((flags & (int)UIControlCopyFlags.Sound) != 0)
            toggleSound = other.toggleSound;
    }

    // ---- the sprite's first look ----

    public override void InitUVs()
    {
        SpriteFrameRecord first = DefaultFrame;
        if (first != null)
            sourceFrame = first.ToStruct();
        uvRect = sourceFrame.uvs;
    }

    public override AnimationDefinition DefaultDefinition
    {
        get
        {
            if (states == null || defaultState < 0 || defaultState >= states.Length)
                return null;
            return states[defaultState];
        }
    }

    public override SpriteFrameRecord DefaultFrame
    {
        get
        {
            AnimationDefinition definition = DefaultDefinition;
            if (definition == null || definition.frames == null || definition.frames.Length == 0)
                return null;
            return definition.frames[0];
        }
    }

    // ---- edit time ----

    // A state added goes before the disabled look, with a transition and a
    // label of its own.
    public override bool DrawInspectorBeforeStates(int selected, bool compact)
    {
        int count = states == null ? 0 : states.Length;
        UICycleStates.EditRequest request = UICycleStates.DrawStateButtons(selected, count, compact);
        if (request == UICycleStates.EditRequest.Add)
        {
            int at = Mathf.Max(count - 1, 0);
            states = UICycleStates.Insert(states, at, new AnimationDefinition(UICycleStates.AddedStatePrefix + at));
            transitions = UICycleStates.Insert(transitions, at, UICycleStates.NewTransitionList());
            stateLabels = UICycleStates.Insert(stateLabels, at, KEEP_TEXT);
        }
        else if (request == UICycleStates.EditRequest.Remove)
        {
            states = UICycleStates.RemoveAt(states, selected);
            transitions = UICycleStates.RemoveAt(transitions, selected);
            stateLabels = UICycleStates.RemoveAt(stateLabels, selected);
        }
        if (UICycleStates.CanRemove(selected, count) && states.Length > 0)
            defaultState %= states.Length;
        return true;
    }

    public override object DrawInspectorAfterStates(int selected)
    {
        if (states == null || selected < 0 || selected >= states.Length || states[selected] == null)
            return null;
        states[selected].name = UICycleStates.DrawStateName(states[selected].name, selected != states.Length - 1);
        return 28;
    }

    public override void DrawInspectorBeforeTransitions(int selected, object picker)
    {
        invokeTarget = UICycleStates.PickTarget(picker, invokeTarget, ref invokeMethod);
    }
}
