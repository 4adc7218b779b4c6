using OrvexEngine;

// The cycling toggle on a plain object with its own renderer and collider:
// each state's look is its transition animating the object (colour, scale,
// place), with an optional label per state; the last state is the disabled
// look. A click moves to the next state, tells the change handlers and
// plays the sound; the chosen pointer action calls the script method by
// name.
public class UICycleToggleButton3D : UIObjectControl
{
    public string[] stateNames = new string[] { UICycleStates.FirstStateName, UICycleStates.DisabledStateName };
    public LumoTransitionList[] transitions = UICycleStates.DefaultTransitions();
    protected LumoTransition runningTransition;
    public string[] stateLabels = UICycleStates.DefaultLabels();
    public MonoBehaviour invokeTarget;
    public string invokeMethod = "";
    public AudioSource toggleSound;
    protected int currentState;
    public int defaultState;
    public POINTER_INFO.POINTER_ACTION whenToInvoke = POINTER_INFO.POINTER_ACTION.CLICK;
    public float invokeDelay;

    public static UICycleToggleButton3D Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UICycleToggleButton3D Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UICycleToggleButton3D)UIControlSupport.AddToNewObject(typeof(UICycleToggleButton3D), name, position,
                                                                     rotation);
    }

    // ---- states ----

    public int CurrentState { get { return currentState; } }

    public string CurrentStateName
    {
        get
        {
            if (stateNames == null || currentState < 0 || currentState >= stateNames.Length)
                return null;
            return stateNames[currentState];
        }
    }

    public override string[] StateNames { get { return stateNames; } }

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

    // Only the look: the change handlers hear of clicks (ToggleState).
    public virtual void SetState(int index)
    {
        TrySetState(index);
    }

    bool TrySetState(int index)
    {
        int count = stateNames == null ? 0 : stateNames.Length;
        if (!UICycleStates.TryCycleIndex(this, index, count, out currentState))
            return false;
        ShowLook(currentState);
        return true;
    }

    public virtual void SetState(string stateName)
    {
        if (stateNames == null)
            return;
        int at = System.Array.IndexOf(stateNames, stateName);
        if (at >= 0)
            SetState(at);
    }

    // A toggle that cannot change tells nobody.
    public int ToggleState()
    {
        if (TrySetState(currentState + 1) && changeHandler != null)
            changeHandler(this);
        return currentState;
    }

    // A state's label and transition; the disabled look is the last
    // state's, shown without leaving the current one.
    void ShowLook(int state)
    {
        if (stateLabels != null && state < stateLabels.Length)
            UseStateLabel(state);
        runningTransition = UICycleStates.Replay(runningTransition, transitions, state);
    }

    // ---- life cycle ----

    public override void Awake()
    {
        base.Awake();
        currentState = defaultState;
    }

    // Each state's first transition animates the object and the label.
    public override void Start()
    {
        base.Start();
        if (!Application.isPlaying)
            return;
        int count = transitions == null ? 0 : transitions.Length;
        for (int i = 0; i < count; ++i)
        {
            LumoTransition t = UICycleStates.FirstTransition(transitions, i);
            if (t == null)
                continue;
            t.MainSubject = gameObject;
            if (spriteText != null)
                t.AddSubject(spriteText.gameObject);
        }
        if (collider == null)
            AddCollider();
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
            else if (stateNames != null && stateNames.Length > 0)
                ShowLook(stateNames.Length - 1);
        }
    }

    // A click always advances the state; the by-name call waits for the
    // chosen action, by default the same click.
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
            pointerHandler(ref ptr);
        if (!controlEnabled)
        {
            base.ReceivePointer(ref ptr);
            return;
        }
        if (ptr.action == POINTER_INFO.POINTER_ACTION.CLICK)
        {
            ToggleState();
            if (toggleSound != null)
                toggleSound.PlayOneShot(toggleSound.clip);
        }
        if (ptr.action == whenToInvoke && invokeTarget != null)
            invokeTarget.Invoke(invokeMethod, invokeDelay);
        base.ReceivePointer(ref ptr);
    }

    // ---- IUIControl ----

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

    // As the sprite toggle's copy, the source's running transition stays
    // the source's while playing.
    public override void Copy(IUIControl source, int flags)
    {
        base.Copy(source, flags);
        UICycleToggleButton3D other = source as UICycleToggleButton3D;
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

    // ---- edit time ----

    public override bool DrawInspectorBeforeStates(int selected, bool compact)
    {
        int count = stateNames == null ? 0 : stateNames.Length;
        UICycleStates.EditRequest request = UICycleStates.DrawStateButtons(selected, count, compact);
        if (request == UICycleStates.EditRequest.Add)
        {
            int at = Mathf.Max(count - 1, 0);
            stateNames = UICycleStates.Insert(stateNames, at, UICycleStates.AddedStatePrefix + at);
            transitions = UICycleStates.Insert(transitions, at, UICycleStates.NewTransitionList());
            stateLabels = UICycleStates.Insert(stateLabels, at, UISpriteControl.KEEP_TEXT);
        }
        else if (request == UICycleStates.EditRequest.Remove)
        {
            stateNames = UICycleStates.RemoveAt(stateNames, selected);
            transitions = UICycleStates.RemoveAt(transitions, selected);
            stateLabels = UICycleStates.RemoveAt(stateLabels, selected);
            defaultState %= stateNames.Length;
        }
        return true;
    }

    public override object DrawInspectorAfterStates(int selected)
    {
        if (stateNames == null || selected < 0 || selected >= stateNames.Length)
            return null;
        stateNames[selected] = UICycleStates.DrawStateName(stateNames[selected], selected != stateNames.Length - 1);
        return 28;
    }

    public override void DrawInspectorBeforeTransitions(int selected, object picker)
    {
        invokeTarget = UICycleStates.PickTarget(picker, invokeTarget, ref invokeMethod);
    }
}
