using OrvexEngine;

// A sprite control with an on/off value, looking on, off or disabled; the
// radio buttons of one group allow at most one of them on. Layer sprites
// follow the look and may also show a hover and a pressed look. Each change
// of look plays the transition chosen by the look it comes from.
public class UIRadioButton : UISpriteControl, IRadioButton
{
    public enum RADIO_STATE
    {
        On = 0,
        Off = 1,
        Disabled = 2,
    }

    // The looks' animation names, which the layers' looks are found by;
    // the object radio button names its looks the same.
    public static readonly string[] StateNames = { "On", "Off", "Disabled" };
    const string kOverLook = "Over";
    const string kActiveLook = "Active";
    const int kOverColumn = 3;
    const int kActiveColumn = 4;
    // Each entry holds the transitions from the two other looks, in the
    // order of the looks.
    public const string FromOn = "From On";
    public const string FromOff = "From Off";
    public const string FromDisabled = "From Disabled";

    protected RadioButtonGroup group;
    public AnimationDefinition[] states = new AnimationDefinition[] {
        new AnimationDefinition(StateNames[0]), new AnimationDefinition(StateNames[1]),
        new AnimationDefinition(StateNames[2])
    };
    public string[] stateLabels = new string[] { KEEP_TEXT, KEEP_TEXT, KEEP_TEXT };
    public LumoTransitionList[] transitions = DefaultTransitions();
    protected LumoTransition prevTransition;
    public MonoBehaviour invokeTarget;
    public string invokeMethod = "";
    public AudioSource clickSound;
    // Not "layers": the base keeps its groups of layers under that name.
    public SpriteRoot[] radioLayers = new SpriteRoot[0];
    // Per layer, its look for on, off, disabled, over and active; -1 hides
    // the layer in it.
    protected int[,] layerStateIndex;
    protected int radioState;
    protected int layerLook;
    protected bool value;
    public bool groupByParent = true;
    public int groupNumber;
    public bool initialValue;
    protected bool pendingStateUpdate;
    public POINTER_INFO.POINTER_ACTION invokeEvent = POINTER_INFO.POINTER_ACTION.CLICK;
    public float invokeDelay;
    public bool noHoverLook;

    public static LumoTransitionList[] DefaultTransitions()
    {
        return new LumoTransitionList[] {
            new LumoTransitionList(new LumoTransition[] { new LumoTransition(FromOff), new LumoTransition(FromDisabled) }),
            new LumoTransitionList(new LumoTransition[] { new LumoTransition(FromOn), new LumoTransition(FromDisabled) }),
            new LumoTransitionList(new LumoTransition[] { new LumoTransition(FromOn), new LumoTransition(FromOff) })
        };
    }

    public static UIRadioButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIRadioButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UIRadioButton)UIControlSupport.AddToNewObject(typeof(UIRadioButton), name, position, rotation);
    }

    // The entry of list `state` that plays when the look changes from
    // `previous` to `state`; -1 when it does not change.
    public static int TransitionIndex(int state, int previous)
    {
        if (previous == state)
            return -1;
        if (previous < 0 || previous > (int)RADIO_STATE.Disabled)
            return 0;
        return previous > state ? previous - 1 : previous;
    }

    // ---- life cycle ----

    public override void Awake()
    {
        base.Awake();
        value = initialValue;
    }

    public override void Start()
    {
        if (started)
            return;
        base.Start();
        layers = new SpriteRoot[][] { radioLayers };
        radioState = LookNow();
        if (Application.isPlaying)
        {
            GameObject label = spriteText != null ? spriteText.gameObject : null;
            ForEachTransition(delegate(LumoTransition t) {
                t.MainSubject = gameObject;
                if (label != null)
                    t.AddSubject(label);
            });
            FindLayerLooks();
            if (collider == null)
                AddCollider();
            SetValue(value, true);
            JoinGroupAtStart();
        }
        if (managed && hidden)
            Hide(true);
    }

    // Grouped with the other buttons under the same parent, or by number.
    void JoinGroupAtStart()
    {
        Transform parent = transform.parent;
        if (groupByParent && parent != null)
            SetGroup(parent.GetHashCode());
        else
            SetGroup(groupNumber);
    }

    void FindLayerLooks()
    {
        SpriteRoot[] group = radioLayers ?? new SpriteRoot[0];
        string[] looks = { StateNames[0], StateNames[1], StateNames[2], kOverLook, kActiveLook };
        layerStateIndex = new int[group.Length, looks.Length];
        for (int i = 0; i < group.Length; ++i)
        {
            SpriteRoot layer = group[i];
            if (layer == null)
            {
                Debug.LogError("Radio button \"" + name + "\" has no layer at " + i + "; it is left out of the looks");
                for (int l = 0; l < looks.Length; ++l)
                    layerStateIndex[i, l] = -1;
                continue;
            }
            for (int l = 0; l < looks.Length; ++l)
            {
                layerStateIndex[i, l] = layer.GetStateIndex(looks[l]);
                LumoTransitionList list = l < StateNames.Length ? ListAt(l) : null;
                if (layerStateIndex[i, l] == -1 || list == null || list.list == null)
                    continue;
                foreach (LumoTransition t in list.list)
                    if (t != null)
                        t.AddSubject(layer.gameObject);
            }
            int own = layerStateIndex[i, radioState];
            if (own == -1)
                layer.Hide(true);
            else
                layer.SetState(own);
        }
        layerLook = radioState;
    }

    public override void OnEnable()
    {
        base.OnEnable();
        if (!pendingStateUpdate)
            return;
        pendingStateUpdate = false;
        UpdateState();
    }

    // Destroyed as an object or deleted as a sprite, it leaves its group,
    // whose other members would otherwise keep switching it off.
    public override void OnDestroy()
    {
        base.OnDestroy();
        LeaveGroup();
    }

    void LeaveGroup()
    {
        if (group != null)
            group.Leave(this);
        group = null;
    }

    // ---- value and group ----

    public virtual bool Value
    {
        get { return value; }
        set { SetValue(value); }
    }

    public RadioButtonGroup Group
    {
        get { return group; }
    }

    public virtual void SetValue(bool v)
    {
        SetValue(v, false);
    }

    public virtual void SetValue(bool v, bool suppressTransition)
    {
        bool old = value;
        value = v;
        if (v && group != null)
            group.SwitchOthersOff(this);
        UpdateState(suppressTransition);
        if (old != v && changeHandler != null)
            changeHandler(this);
    }

    public void SetGroup(GameObject parent)
    {
        if (parent == null)
        {
            Debug.LogError("Radio button \"" + name + "\" cannot join the group of no parent");
            return;
        }
        SetGroup(parent.transform.GetHashCode());
    }

    public void SetGroup(Transform parent)
    {
        if (parent == null)
        {
            Debug.LogError("Radio button \"" + name + "\" cannot join the group of no parent");
            return;
        }
        SetGroup(parent.GetHashCode());
    }

    public void SetGroup(int id)
    {
        LeaveGroup();
        groupNumber = id;
        group = RadioButtonGroup.GetGroup(id);
        group.Join(this);
        if (value)
            group.SwitchOthersOff(this);
    }

    // ---- looks ----

    int LookNow()
    {
        if (!controlEnabled)
            return (int)RADIO_STATE.Disabled;
        return value ? (int)RADIO_STATE.On : (int)RADIO_STATE.Off;
    }

    public virtual void UpdateState()
    {
        UpdateState(false);
    }

    // A button whose object is inactive shows its look when it is enabled.
    public virtual void UpdateState(bool suppressTransition)
    {
        if (meshHolder == null || !started)
            return;
        int old = radioState;
        radioState = LookNow();
        if (!gameObject.active)
        {
            pendingStateUpdate = true;
            return;
        }
        if (HasFrames(radioState))
            SetState(radioState);
        UseStateLabel(radioState);
        UpdateCollider();
        ShowLayerLook(radioState);
        if (suppressTransition)
            return;
        if (old != radioState && prevTransition != null)
            prevTransition.Stop();
        StartTransition(radioState, old);
    }

    void StartTransition(int state, int previous)
    {
        prevTransition = TransitionAt(state, TransitionIndex(state, previous));
        if (prevTransition != null)
            prevTransition.Start();
    }

    // The disabled look, without forgetting the value to come back to.
    void ShowDisabled()
    {
        if (!started)
            return;
        int last = (states == null ? 0 : states.Length) - 1;
        if (HasFrames(last))
            SetState(last);
        UseStateLabel((int)RADIO_STATE.Disabled);
        ShowLayerLook((int)RADIO_STATE.Disabled, true);
        if (prevTransition != null)
            prevTransition.Stop();
        StartTransition((int)RADIO_STATE.Disabled, radioState);
        radioState = (int)RADIO_STATE.Disabled;
    }

    void ShowLayerLook(int look)
    {
        ShowLayerLook(look, false);
    }

    // Each layer shows its look, or hides where it has none; a layer is
    // left as it is in a disabled look it lacks.
    void ShowLayerLook(int look, bool onlyLayersWithIt)
    {
        if (look == layerLook || layerStateIndex == null || radioLayers == null)
            return;
        layerLook = look;
        int count = Mathf.Min(radioLayers.Length, layerStateIndex.GetLength(0));
        for (int i = 0; i < count; ++i)
        {
            SpriteRoot layer = radioLayers[i];
            if (layer == null)
                continue;
            int own = layerStateIndex[i, look];
            if (own == -1)
            {
                if (!onlyLayersWithIt)
                    layer.Hide(true);
                continue;
            }
            layer.Hide(hidden);
            layer.SetState(own);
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
        if (ptr.action == invokeEvent)
        {
            Value = true;
            if (clickSound != null)
                clickSound.PlayOneShot(clickSound.clip);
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
                ShowLayerLook(kActiveColumn);
            break;
        case POINTER_INFO.POINTER_ACTION.HOVER_MOVE:
            if (!noHoverLook)
                ShowLayerLook(kOverColumn);
            break;
        case POINTER_INFO.POINTER_ACTION.UP:
        case POINTER_INFO.POINTER_ACTION.CLICK:
            // A finger that lifts no longer rests on the button.
            bool over = !noHoverLook && ptr.kind != POINTER_INFO.POINTER_KIND.TOUCH_POINTER && collider != null &&
                        ptr.rayHit.collider == collider;
            ShowLayerLook(over ? kOverColumn : radioState);
            break;
        case POINTER_INFO.POINTER_ACTION.LEAVE:
        case POINTER_INFO.POINTER_ACTION.UP_OUTSIDE:
            ShowLayerLook(radioState);
            break;
        }
    }

    // ---- IUIObject and IUIControl ----

    public override bool ControlEnabled
    {
        get { return controlEnabled; }
        set
        {
            controlEnabled = value;
            if (value)
                UpdateState();
            else
                ShowDisabled();
        }
    }

    public override AnimationDefinition[] AnimationDefinitions
    {
        get { return states; }
        set { states = value; }
    }

    public override AnimationDefinition DefaultDefinition
    {
        get
        {
            int at = value ? (int)RADIO_STATE.On : (int)RADIO_STATE.Off;
            return states != null && at < states.Length ? states[at] : null;
        }
    }

    public override SpriteFrameRecord DefaultFrame
    {
        get
        {
            AnimationDefinition d = DefaultDefinition;
            return d == null || d.frames == null || d.frames.Length == 0 ? null : d.frames[0];
        }
    }

    // Before any look is shown: the look of the value it wakes with, or the
    // disabled one.
    public override void InitUVs()
    {
        int at = controlEnabled ? (initialValue ? (int)RADIO_STATE.On : (int)RADIO_STATE.Off)
                                : (states == null ? 0 : states.Length) - 1;
        AnimationDefinition d = states != null && at >= 0 && at < states.Length ? states[at] : null;
        if (d != null && d.frames != null && d.frames.Length > 0 && d.frames[0] != null)
            sourceFrame = d.frames[0].ToStruct();
        base.InitUVs();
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
            Debug.LogError("Radio button \"" + name + "\" has no state " + state + " to label");
            return;
        }
        stateLabels[state] = label;
        if (state == radioState)
            UseStateLabel(state);
    }

    // A label made now joins every transition as an extra subject.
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

    // ---- copying ----

    public override void Copy(SpriteRoot source)
    {
        Copy(source, (int)UIControlCopyFlags.All);
    }

    public override void Copy(SpriteRoot source, int flags)
    {
        base.Copy(source, flags);
        UIRadioButton other = source as UIRadioButton;
        if (other == null)
            return;
        if ((flags & (int)UIControlCopyFlags.State) != 0)
        {
            radioState = other.radioState;
            prevTransition = other.prevTransition;
            if (Application.isPlaying)
                Value = other.value;
        }
        if ((flags & (int)UIControlCopyFlags.Settings) != 0)
        {
            // Through the group's own joining, so that it knows its member.
            if (other.group != null && other.group != group)
                SetGroup(other.group.groupId);
            initialValue = other.initialValue;
        }
        if ((flags & (int)UIControlCopyFlags.Invocation) != 0)
        {
            invokeTarget = other.invokeTarget;
            invokeMethod = other.invokeMethod;
            invokeEvent = other.invokeEvent;
            invokeDelay = other.invokeDelay;
        }
        if ((flags & (int)UIControlCopyFlags.Sound) != 0)
            clickSound = other.clickSound;
    }
}
