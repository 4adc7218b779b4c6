using OrvexEngine;

// The push button for an object that is no sprite (a model, a group of
// meshes) with a collider: the same four looks, transitions, sounds, click
// output and waiting for the press transition, but a look shows only
// through its transitions, which animate the object, and its label.
public class UIObjectButton : UIObjectControl
{
    public enum OBJECT_BUTTON_STATE
    {
        Normal = 0,
        Over = 1,
        Active = 2,
        Disabled = 3,
    }

    public string[] stateNames = (string[])UIPushButton.StateNames.Clone();
    // The push button's lists, named after the look each transition leaves.
    public LumoTransitionList[] transitions = new LumoTransitionList[] {
        new LumoTransitionList(new LumoTransition[] {
            new LumoTransition("From Over"), new LumoTransition("From Active"), new LumoTransition("From Disabled") }),
        new LumoTransitionList(new LumoTransition[] { new LumoTransition("From Normal"), new LumoTransition("From Active") }),
        new LumoTransitionList(new LumoTransition[] { new LumoTransition("From Normal"), new LumoTransition("From Over") }),
        new LumoTransitionList(new LumoTransition[] {
            new LumoTransition("From Normal"), new LumoTransition("From Over"), new LumoTransition("From Active") })
    };
    protected LumoTransition prevTransition;
    public string[] stateLabels = new string[] { UISpriteControl.KEEP_TEXT, UISpriteControl.KEEP_TEXT,
                                                 UISpriteControl.KEEP_TEXT, UISpriteControl.KEEP_TEXT };
    public MonoBehaviour invokeTarget;
    public string invokeMethod = "";
    public AudioSource hoverSound;
    public AudioSource clickSound;
    protected LumoTransition nextTransition;
    // -1: none yet, so that the next look is applied whatever it is.
    protected int controlState;
    public POINTER_INFO.POINTER_ACTION invokeEvent = POINTER_INFO.POINTER_ACTION.CLICK;
    public float invokeDelay;
    public bool repeat;
    public bool finishPressTransition;
    protected bool transitionQueued;
    protected int nextState;
    protected bool started;

    public static UIObjectButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIObjectButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UIObjectButton)UIControlSupport.AddToNewObject(typeof(UIObjectButton), name, position, rotation);
    }

    // ---- life cycle ----

    public override void Start()
    {
        if (started)
            return;
        started = true;
        base.Start();
        if (!Application.isPlaying)
            return;
        GameObject label = spriteText != null ? spriteText.gameObject : null;
        ForEachTransition(delegate(LumoTransition t) {
            t.MainSubject = gameObject;
            if (label != null)
                t.AddSubject(label);
        });
        if (collider == null)
            AddCollider();
    }

    // The look is reset without a transition: only the label and the
    // enabled flag follow.
    public override void OnEnable()
    {
        base.OnEnable();
        if (!Application.isPlaying || !started)
            return;
        controlState = -1;
        SetControlState(controlEnabled ? (int)OBJECT_BUTTON_STATE.Normal : (int)OBJECT_BUTTON_STATE.Disabled, true);
    }

    public override void OnDisable()
    {
        base.OnDisable();
        DropDeferredChange();
        if (LumoAnimationManager.Exists && !deleted && prevTransition != null)
        {
            bool waited = finishPressTransition;
            finishPressTransition = false;
            prevTransition.End();
            finishPressTransition = waited;
        }
        prevTransition = null;
    }

    // ---- looks ----

    public int ControlState
    {
        get { return controlState; }
    }

    public virtual void SetControlState(int s)
    {
        SetControlState(s, false);
    }

    public virtual void SetControlState(int s, bool suppressTransition)
    {
        if (s == controlState)
            return;
        if (s < 0 || s > (int)OBJECT_BUTTON_STATE.Disabled)
        {
            Debug.LogError("Object button \"" + name + "\" has no look " + s + "; it keeps its look");
            return;
        }
        if (finishPressTransition && PressTransitionRunning())
        {
            // A change without its transition has nothing to wait for and
            // is dropped; one with it waits for the press to end.
            if (!suppressTransition)
                Defer(s);
            return;
        }
        int p = controlState;
        controlState = s;
        UseStateLabel(s);
        controlEnabled = s != (int)OBJECT_BUTTON_STATE.Disabled;
        if (suppressTransition)
            return;
        if (prevTransition != null)
            prevTransition.Stop();
        // Started even with nothing to animate, when it completes at once.
        LumoTransition t = TransitionAt(s, UIPushButton.TransitionIndex(s, p));
        prevTransition = t;
        if (t != null)
            t.Start();
    }

    bool PressTransitionRunning()
    {
        if (prevTransition == null || !prevTransition.IsRunning())
            return false;
        return prevTransition == TransitionAt((int)OBJECT_BUTTON_STATE.Active, 0) ||
               prevTransition == TransitionAt((int)OBJECT_BUTTON_STATE.Active, 1);
    }

    void Defer(int s)
    {
        if (deleted)
            return;
        nextTransition = TransitionAt(s, UIPushButton.TransitionIndex(s, (int)OBJECT_BUTTON_STATE.Active));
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
        if (deleted)
            return;
        prevTransition = null;
        nextTransition = null;
        transitionQueued = false;
        SetControlState(nextState);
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
            pointerHandler(ref ptr);
        if (!controlEnabled)
        {
            base.ReceivePointer(ref ptr);
            return;
        }
        switch (ptr.action)
        {
        case POINTER_INFO.POINTER_ACTION.DOWN:
        case POINTER_INFO.POINTER_ACTION.DRAG_MOVE:
            SetControlState((int)OBJECT_BUTTON_STATE.Active);
            break;
        case POINTER_INFO.POINTER_ACTION.UP:
        case POINTER_INFO.POINTER_ACTION.CLICK:
            if (ptr.kind != POINTER_INFO.POINTER_KIND.TOUCH_POINTER && collider != null &&
                ptr.rayHit.collider == collider)
                SetControlState((int)OBJECT_BUTTON_STATE.Over);
            else
                SetControlState((int)OBJECT_BUTTON_STATE.Normal);
            break;
        case POINTER_INFO.POINTER_ACTION.HOVER_MOVE:
            if (controlState != (int)OBJECT_BUTTON_STATE.Over)
            {
                SetControlState((int)OBJECT_BUTTON_STATE.Over);
                PlaySound(hoverSound);
            }
            break;
        case POINTER_INFO.POINTER_ACTION.LEAVE:
        case POINTER_INFO.POINTER_ACTION.UP_OUTSIDE:
            SetControlState((int)OBJECT_BUTTON_STATE.Normal);
            break;
        }
        base.ReceivePointer(ref ptr);
        if (repeat ? controlState != (int)OBJECT_BUTTON_STATE.Active : ptr.action != invokeEvent)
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

    // ---- IUIObject and IUIControl ----

    // Always applied, also when it does not change: an enabled button
    // pressed is set back to its normal look.
    public override bool ControlEnabled
    {
        get { return controlEnabled; }
        set
        {
            controlEnabled = value;
            SetControlState(value ? (int)OBJECT_BUTTON_STATE.Normal : (int)OBJECT_BUTTON_STATE.Disabled);
        }
    }

    public override string[] StateNames
    {
        get { return stateNames; }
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
            Debug.LogError("Object button \"" + name + "\" has no state " + state + " to label");
            return;
        }
        stateLabels[state] = label;
        if (state == controlState)
            UseStateLabel(state);
    }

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

    public override void Copy(IUIControl source, int flags)
    {
        base.Copy(source, flags);
        UIObjectButton other = source as UIObjectButton;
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
