using OrvexEngine;

// The radio button for an object that is no sprite: an on/off value in the
// same groups as the sprite radio buttons, its three looks (on, off,
// disabled) shown only by the transitions played on entering them and by a
// label per look.
public class UIObjectRadioButton : UIObjectControl, IRadioButton
{
    protected RadioButtonGroup group;
    public string[] states = (string[])UIRadioButton.StateNames.Clone();
    public LumoTransitionList[] transitions = UIRadioButton.DefaultTransitions();
    protected LumoTransition prevTransition;
    public string[] stateLabels = new string[] { UISpriteControl.KEEP_TEXT, UISpriteControl.KEEP_TEXT,
                                                 UISpriteControl.KEEP_TEXT };
    public MonoBehaviour invokeTarget;
    public string invokeMethod = "";
    public AudioSource clickSound;
    protected int radioState;
    protected bool value;
    public bool groupByParent = true;
    public int groupNumber;
    public bool initialValue;
    protected bool pendingStateUpdate;
    public POINTER_INFO.POINTER_ACTION invokeEvent = POINTER_INFO.POINTER_ACTION.CLICK;
    public float invokeDelay;

    public static UIObjectRadioButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIObjectRadioButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UIObjectRadioButton)UIControlSupport.AddToNewObject(typeof(UIObjectRadioButton), name, position,
                                                                    rotation);
    }

    // The entry of list `state` that plays on entering it from `previous`:
    // a look entered again plays its first transition once more.
    public static int TransitionIndex(int state, int previous)
    {
        if (state == (int)UIRadioButton.RADIO_STATE.Disabled)
            return previous == (int)UIRadioButton.RADIO_STATE.Off ? 1 : 0;
        return previous == (int)UIRadioButton.RADIO_STATE.Disabled ? 1 : 0;
    }

    // ---- life cycle ----

    public override void Awake()
    {
        base.Awake();
        value = initialValue;
    }

    public override void Start()
    {
        base.Start();
        radioState = LookNow();
        if (Application.isPlaying)
        {
            GameObject label = spriteText != null ? spriteText.gameObject : null;
            ForEachTransition(delegate(LumoTransition t) {
                t.MainSubject = gameObject;
                if (label != null)
                    t.AddSubject(label);
            });
            if (collider == null)
                AddCollider();
        }
        SetValue(value);
        Transform parent = transform.parent;
        if (groupByParent && parent != null)
            SetGroup(parent.GetHashCode());
        else
            SetGroup(groupNumber);
    }

    public override void OnEnable()
    {
        base.OnEnable();
        if (!pendingStateUpdate)
            return;
        pendingStateUpdate = false;
        UpdateState();
    }

    public override void OnDestroy()
    {
        base.OnDestroy();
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

    public int RadioState
    {
        get { return radioState; }
    }

    public virtual void SetValue(bool v)
    {
        bool old = value;
        value = v;
        if (v && group != null)
            group.SwitchOthersOff(this);
        UpdateState();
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

    public void SetGroup(int id)
    {
        if (group != null)
            group.Leave(this);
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
            return (int)UIRadioButton.RADIO_STATE.Disabled;
        return value ? (int)UIRadioButton.RADIO_STATE.On : (int)UIRadioButton.RADIO_STATE.Off;
    }

    // A button whose object is inactive shows its look when it is enabled.
    public virtual void UpdateState()
    {
        int old = radioState;
        radioState = LookNow();
        if (!gameObject.active)
        {
            pendingStateUpdate = true;
            return;
        }
        UseStateLabel(radioState);
        if (prevTransition != null)
            prevTransition.Stop();
        StartTransition(radioState, old);
    }

    void StartTransition(int state, int previous)
    {
        prevTransition = TransitionAt(state, TransitionIndex(state, previous));
        if (prevTransition != null)
            prevTransition.Start();
    }

    // Shown at once, whether the object is active or not.
    void ShowDisabled()
    {
        int last = (states == null ? 0 : states.Length) - 1;
        UseStateLabel(last);
        if (prevTransition != null)
            prevTransition.Stop();
        StartTransition((int)UIRadioButton.RADIO_STATE.Disabled, radioState);
        radioState = (int)UIRadioButton.RADIO_STATE.Disabled;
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
        if (deleted)
            return;
        if (!controlEnabled)
        {
            base.ReceivePointer(ref ptr);
            return;
        }
        if (pointerHandler != null)
        {
            pointerHandler(ref ptr);
            if (!controlEnabled)
            {
                base.ReceivePointer(ref ptr);
                return;
            }
        }
        if (ptr.action == invokeEvent)
        {
            SetValue(true);
            if (clickSound != null)
                clickSound.PlayOneShot(clickSound.clip);
            if (invokeTarget != null)
                invokeTarget.Invoke(invokeMethod, invokeDelay);
        }
        base.ReceivePointer(ref ptr);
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

    public override string[] StateNames
    {
        get { return states; }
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

    public override string Text
    {
        get { return base.Text; }
        set
        {
            bool hadLabel = spriteText != null;
            base.Text = value;
            if (hadLabel || spriteText == null || !Application.isPlaying)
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

    // Only from its own kind: another control's settings mean nothing here.
    public override void Copy(IUIControl source, int flags)
    {
        UIObjectRadioButton other = source as UIObjectRadioButton;
        if (other == null)
            return;
        base.Copy(source, flags);
        if ((flags & (int)UIControlCopyFlags.Settings) != 0)
        {
            if (other.group != null && other.group != group)
                SetGroup(other.group.groupId);
            initialValue = other.initialValue;
        }
        if ((flags & (int)UIControlCopyFlags.State) != 0)
        {
            prevTransition = other.prevTransition;
            if (Application.isPlaying)
                SetValue(other.value);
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
