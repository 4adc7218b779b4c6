using OrvexEngine;

// A panel that is showing or hidden and switches by itself in answer to the
// pointer: a press on it shows or toggles it, a press passed up from one of
// its controls can show or hide it, the pointer leaving it can hide it, and a
// press on nothing or outside it can dismiss it. Every change plays
// transition 0 (showing) or 2 (hidden) and tells the state-changed handlers.
public class UIBistateInteractivePanel : UIPanelBase
{
    public enum STATE
    {
        SHOWING = 0,
        HIDDEN = 1,
    }

    public delegate void StateChangedHandler(STATE newState);

    protected StateChangedHandler stateChangedHandler;
    public LumoTransitionList transitions = NewTransitions();
    protected STATE state = STATE.SHOWING;
    public bool activateOnClick = true;
    public bool showOnDirectPress = true;
    public bool dismissOnPressNowhere = true;
    public bool dismissOnPressOutside;
    public bool hideOnChildPress;
    public bool hideOnLeave;
    public bool showOnChildPress = true;
    public STATE defaultState = STATE.HIDDEN;
    protected int lastPressSerial = -1;
    protected int lastPointerKind = 3;
    protected int listenerKind = 3;
    // The manager the outside-press listener is registered with, or none:
    // the listener lives exactly while the panel shows and is enabled.
    UIManager listenerManager;

    public static UIBistateInteractivePanel Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIBistateInteractivePanel Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UIBistateInteractivePanel)UIControlSupport.AddToNewObject(typeof(UIBistateInteractivePanel), name,
                                                                          position, rotation);
    }

    public override LumoTransitionList Transitions
    {
        get { return transitions; }
    }

    // A panel that starts out showing listens from the start.
    public override void Start()
    {
        bool first = !started;
        base.Start();
        if (first && state == STATE.SHOWING && DismissesOnPress)
            RegisterListener();
    }

    public virtual void OnEnable()
    {
        if (started && state == STATE.SHOWING && DismissesOnPress)
            RegisterListener();
    }

    public override void OnDisable()
    {
        base.OnDisable();
        UnregisterListener();
    }

    public virtual void OnDestroy()
    {
        UnregisterListener();
    }

    public STATE CurrentState
    {
        get { return state; }
        set { SetState(value); }
    }

    public bool IsShowing
    {
        get { return state == STATE.SHOWING; }
    }

    public void SetState(STATE s)
    {
        if (state == s)
            return;
        // The start's own registration comes first, for the state before.
        if (!started)
            Start();
        state = s;
        if (s == STATE.SHOWING)
        {
            if (DismissesOnPress)
                RegisterListener();
        }
        else
        {
            UnregisterListener();
        }
        base.StartTransition(s == STATE.SHOWING ? BringInForward : DismissForward);
        if (stateChangedHandler != null)
            stateChangedHandler(s);
    }

    public void ToggleState()
    {
        SetState(state == STATE.HIDDEN ? STATE.SHOWING : STATE.HIDDEN);
    }

    public void ResetState()
    {
        state = defaultState;
    }

    public override void StartTransition(int index)
    {
        SetState(index == BringInForward || index == BringInBack ? STATE.SHOWING : STATE.HIDDEN);
    }

    public void SetStateChangedHandler(StateChangedHandler handler) { stateChangedHandler = handler; }
    public void AddStateChangedHandler(StateChangedHandler handler) { stateChangedHandler += handler; }
    public void RemoveStateChangedHandler(StateChangedHandler handler) { stateChangedHandler -= handler; }

    bool DismissesOnPress
    {
        get { return dismissOnPressNowhere || dismissOnPressOutside; }
    }

    // ---- pointers ----

    public override void ProcessPointer(POINTER_INFO ptr)
    {
        if (!controlEnabled)
            return;
        if (pointerHandlers != null)
            pointerHandlers(ref ptr);
        lastPointerKind = (int)ptr.kind;
        switch (ptr.action)
        {
        case POINTER_INFO.POINTER_ACTION.DOWN:
            if (!activateOnClick)
                HandleActivation(ptr);
            break;
        case POINTER_INFO.POINTER_ACTION.CLICK:
            HandleActivation(ptr);
            break;
        case POINTER_INFO.POINTER_ACTION.LEAVE:
        case POINTER_INFO.POINTER_ACTION.UP_OUTSIDE:
            if (PointerStillOver(ref ptr))
                break;
            if (collider != null && hideOnLeave && state == STATE.SHOWING)
                SetState(STATE.HIDDEN);
            break;
        }
        base.ProcessPointer(ptr);
    }

    // One press activates the panel once, whether it arrives as DOWN, CLICK
    // or both.
    void HandleActivation(POINTER_INFO ptr)
    {
        if (ptr.pressSerial == lastPressSerial)
            return;
        lastPressSerial = ptr.pressSerial;
        if (ptr.forwardedByControl)
        {
            if (state == STATE.HIDDEN && showOnChildPress)
                SetState(STATE.SHOWING);
            else if (state == STATE.SHOWING && hideOnChildPress)
                SetState(STATE.HIDDEN);
        }
        else if (showOnDirectPress)
        {
            SetState(STATE.SHOWING);
        }
        else
        {
            ToggleState();
        }
    }

    // Called by the manager with every processed record of its list; the
    // flags in force now decide. A press on nothing is the nowhere flag's
    // alone, the outside flag does not take it for a press outside.
    void OutsidePressListener(POINTER_INFO ptr)
    {
        if (ptr.action != POINTER_INFO.POINTER_ACTION.DOWN)
            return;
        if (ptr.target == null)
        {
            if (dismissOnPressNowhere)
                SetState(STATE.HIDDEN);
            return;
        }
        if (!dismissOnPressOutside)
            return;
        Component hit = ptr.target as Component;
        if (UIControlSupport.Alive(hit) && hit.transform.IsChildOf(transform))
            return;
        SetState(STATE.HIDDEN);
    }

    // Mouse and touch records go to the pointer list, the ray pointer's to
    // its own; the list is remembered for the removal.
    void RegisterListener()
    {
        if (listenerManager != null)
            return;
        if (!UIManager.Exists())
        {
            Debug.LogWarning("Panel \"" + name + "\" cannot hear presses outside it: there is no UIManager");
            return;
        }
        listenerManager = UIManager.Instance;
        listenerKind = lastPointerKind;
        if ((listenerKind & 3) == listenerKind)
            listenerManager.AddPointerListener(OutsidePressListener);
        else
            listenerManager.AddRayPointerListener(OutsidePressListener);
    }

    void UnregisterListener()
    {
        UIManager from = listenerManager;
        listenerManager = null;
        if (!UIControlSupport.Alive(from))
            return;
        if ((listenerKind & 3) == listenerKind)
            from.RemovePointerListener(OutsidePressListener);
        else
            from.RemoveRayPointerListener(OutsidePressListener);
    }
}
