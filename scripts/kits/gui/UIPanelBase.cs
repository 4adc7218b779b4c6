using System.Collections.Generic;
using OrvexEngine;

// The base of every panel: a component that groups the controls and panels
// below it and shows and hides them together through four transitions, by
// index 0 bring in forward, 1 bring in back, 2 dismiss forward, 3 dismiss
// back. It is the container of what it finds below it, collects every object
// its transitions animate (its subjects) and passes them up to its own
// container, and can hold the UI manager's input while a transition runs.
// Subclasses supply the transition list.
public abstract class UIPanelBase : UIContainerControl, IUIContainer, IUIObject
{
    public delegate void TransitionEndDelegate(UIPanelBase panel, LumoTransition transition);

    public const int BringInForward = 0;
    public const int BringInBack = 1;
    public const int DismissForward = 2;
    public const int DismissBack = 3;
    public const int PanelTransitionCount = 4;

    protected List<IUIObject> childControls = new List<IUIObject>();
    protected List<UIPanelBase> childPanels = new List<UIPanelBase>();
    // Screens switch with the input held, so that a second tap cannot start
    // another switch halfway through the first.
    public bool[] lockInputDuringTransition = new bool[] { true, true, true, true };
    protected LumoTransition runningTransition;
    protected Dictionary<int, GameObject> subjects = new Dictionary<int, GameObject>();
    protected TransitionEndDelegate transitionEndListeners;
    protected int runningIndex;
    protected bool started;
    public int index;
    public bool toggleActiveWithTransitions;
    protected bool releaseOnDisable;
    public bool controlEnabled = true;
    // The manager whose input the running transition holds, if it holds it:
    // each run takes at most one block and gives back that one, once.
    UIManager heldManager;

    // The display names of the four transitions every panel has.
    public static readonly string[] PanelTransitionNames = { "Bring In Forward", "Bring In Back", "Dismiss Forward",
                                                             "Dismiss Back" };

    public abstract LumoTransitionList Transitions { get; }

    // New empty transitions of the four panel roles, then those named.
    protected static LumoTransitionList NewTransitions(params string[] moreNames)
    {
        LumoTransition[] made = new LumoTransition[PanelTransitionNames.Length + moreNames.Length];
        for (int i = 0; i < made.Length; ++i)
            made[i] = new LumoTransition(i < PanelTransitionNames.Length ? PanelTransitionNames[i]
                                                                          : moreNames[i - PanelTransitionNames.Length]);
        return new LumoTransitionList(made);
    }

    // ---- life cycle ----

    public virtual void Start()
    {
        if (started)
            return;
        started = true;
        ScanChildren();
        LumoTransition[] list = TransitionArray;
        if (list != null)
        {
            foreach (LumoTransition t in list)
                if (t != null)
                    t.MainSubject = gameObject;
        }
        SetupTransitions();
    }

    public virtual void OnDisable()
    {
        if (!Application.isPlaying)
            return;
        if (LumoAnimationManager.Exists)
            LumoAnimationManager.Instance.Stop(gameObject);
        if (releaseOnDisable && UIManager.Exists())
            UIManager.Instance.DetargetControl(this);
    }

    LumoTransition[] TransitionArray
    {
        get
        {
            LumoTransitionList list = Transitions;
            return list == null ? null : list.list;
        }
    }

    // Panels count as panels, not as controls, though they take pointers too.
    public void ScanChildren()
    {
        childControls.Clear();
        childPanels.Clear();
        int uiLayer = UIManager.Exists() ? UIManager.Instance.gameObject.layer : -1;
        foreach (Component c in GetComponentsInChildren(typeof(IUIObject), true))
        {
            if (!IsBelow(c) || c is UIPanelBase)
                continue;
            TakeLayer(c.gameObject, uiLayer);
            IUIObject control = (IUIObject)c;
            childControls.Add(control);
            control.ClaimContainer(this);
        }
        foreach (Component c in GetComponentsInChildren(typeof(UIPanelBase), true))
        {
            if (!IsBelow(c))
                continue;
            TakeLayer(c.gameObject, uiLayer);
            UIPanelBase panel = (UIPanelBase)c;
            childPanels.Add(panel);
            panel.ClaimContainer(this);
        }
    }

    bool IsBelow(Component c)
    {
        return c != null && c.gameObject != gameObject;
    }

    void TakeLayer(GameObject go, int uiLayer)
    {
        if (gameObject.layer == uiLayer)
            UIPanelManager.SetLayerRecursively(go, gameObject.layer);
    }

    // Sprites, texts and renderers below the panel are animated with it, so
    // that a fade reaches every part it shows.
    public virtual void SetupTransitions()
    {
        LumoTransition[] list = TransitionArray;
        if (list != null)
        {
            // Every one, not only the first four: a panel's own further
            // transitions end their runs too.
            foreach (LumoTransition t in list)
            {
                if (t == null)
                    continue;
                t.Completed -= OnTransitionEnded;
                t.Completed += OnTransitionEnded;
            }
        }
        foreach (IUIObject control in childControls)
            if (UIControlSupport.Alive(control))
                RecordSubject(control.gameObject);
        foreach (System.Type kind in new System.Type[] { typeof(SpriteRoot), typeof(SpriteText), typeof(Renderer) })
        {
            foreach (Component c in GetComponentsInChildren(kind, true))
                if (IsBelow(c))
                    RecordSubject(c.gameObject);
        }
    }

    // Whether the object was new.
    bool RecordSubject(GameObject go)
    {
        int id = go.GetInstanceID();
        if (subjects.ContainsKey(id))
            return false;
        subjects[id] = go;
        LumoTransition[] list = TransitionArray;
        if (list != null)
        {
            foreach (LumoTransition t in list)
                if (t != null)
                    t.AddSubject(go);
        }
        return true;
    }

    // ---- transitions ----

    public virtual void BringIn()
    {
        StartTransition(BringInForward);
    }

    public virtual void Dismiss()
    {
        StartTransition(DismissForward);
    }

    public virtual void StartTransition(int index)
    {
        if (!started)
            Start();
        LumoTransition t = GetTransition(index);
        if (t == null || index < 0 || index >= PanelTransitionCount)
        {
            LumoTransition[] list = TransitionArray;
            Debug.LogError("Panel \"" + name + "\" has no transition " + index + " to start (it has " +
                           (list == null ? 0 : Mathf.Min(list.Length, PanelTransitionCount)) + ")");
            return;
        }
        RunTransition(index, t);
    }

    public virtual void StartTransition(string transitionName)
    {
        if (!started)
            Start();
        LumoTransition[] list = TransitionArray;
        if (list == null)
            return;
        for (int i = 0; i < list.Length; ++i)
        {
            if (list[i] != null && string.Equals(list[i].name, transitionName, System.StringComparison.OrdinalIgnoreCase))
                RunTransition(i, list[i]);
        }
    }

    // Stops what runs and starts the transition at that place in the list;
    // the first four may hold the input, and bring-ins may switch the panel
    // on. A transition that neither runs nor completed (it had nothing to
    // animate) ends here, so its block and its listeners are not left waiting.
    protected void RunTransition(int at, LumoTransition t)
    {
        if (!started)
            Start();
        StopRunningTransition();
        runningIndex = at;
        runningTransition = t;
        if (at < PanelTransitionCount && lockInputDuringTransition != null && at < lockInputDuringTransition.Length &&
            lockInputDuringTransition[at])
            HoldInput();
        if (toggleActiveWithTransitions && (at == BringInForward || at == BringInBack))
        {
            gameObject.SetActiveRecursively(true);
            Start();
        }
        t.Start();
        if (ReferenceEquals(runningTransition, t) && !t.HasRunningAnimations())
            OnTransitionEnded(t);
    }

    protected void StopRunningTransition()
    {
        LumoTransition old = runningTransition;
        if (old == null)
            return;
        old.Stop();
        if (ReferenceEquals(runningTransition, old))
            OnTransitionEnded(old);
    }

    void HoldInput()
    {
        if (!UIManager.Exists())
        {
            Debug.LogWarning("Panel \"" + name + "\" cannot hold the input during its transition: there is no UIManager");
            return;
        }
        heldManager = UIManager.Instance;
        heldManager.BlockInput();
    }

    // The end of a transition of this panel. Only the end of the running one
    // closes the run: it switches a dismissed panel off, calls the one-shot
    // listeners and gives back the input; the change handlers hear every end.
    protected virtual void OnTransitionEnded(LumoTransition t)
    {
        bool closesRun = ReferenceEquals(t, runningTransition);
        UIManager held = null;
        if (closesRun)
        {
            runningTransition = null;
            held = heldManager;
            heldManager = null;
            if (toggleActiveWithTransitions && (IsTransition(t, DismissForward) || IsTransition(t, DismissBack)))
                gameObject.SetActiveRecursively(false);
            TransitionEndDelegate listeners = transitionEndListeners;
            transitionEndListeners = null;
            if (listeners != null)
                listeners(this, t);
        }
        if (changeHandlers != null)
            changeHandlers(this);
        if (held != null)
            held.UnblockInput();
    }

    bool IsTransition(LumoTransition t, int at)
    {
        LumoTransition[] list = TransitionArray;
        return list != null && at < list.Length && ReferenceEquals(list[at], t);
    }

    public LumoTransition GetTransition(int at)
    {
        LumoTransition[] list = TransitionArray;
        if (list == null || at < 0 || at >= list.Length)
            return null;
        return list[at];
    }

    public LumoTransition GetTransition(string transitionName)
    {
        LumoTransition[] list = TransitionArray;
        if (list == null)
            return null;
        foreach (LumoTransition t in list)
            if (t != null && string.Equals(t.name, transitionName, System.StringComparison.OrdinalIgnoreCase))
                return t;
        return null;
    }

    public string[] GetTransitionNames()
    {
        LumoTransitionList list = Transitions;
        return list == null ? null : list.GetNames();
    }

    public bool IsTransitioning
    {
        get { return runningTransition != null; }
    }

    public LumoTransition RunningTransition
    {
        get { return runningTransition; }
    }

    public void AddTransitionEndListener(TransitionEndDelegate listener)
    {
        transitionEndListeners += listener;
    }

    public static int CompareIndex(UIPanelBase a, UIPanelBase b)
    {
        return a.index - b.index;
    }

    // ---- IUIContainer ----

    public void MakeChild(GameObject go)
    {
        AddChild(go);
        go.transform.parent = transform;
    }

    public virtual void AddChild(GameObject go)
    {
        if (go == null)
            return;
        UIPanelBase panel = (UIPanelBase)go.GetComponent(typeof(UIPanelBase));
        IUIObject control = panel == null ? go.GetComponent(typeof(IUIObject)) as IUIObject : null;
        if (panel != null)
        {
            if (!ReferenceEquals(panel.Container, this))
                panel.Container = this;
            childPanels.Add(panel);
        }
        else if (control != null)
        {
            if (!ReferenceEquals(control.Container, this))
                control.Container = this;
            childControls.Add(control);
        }
        if (!gameObject.active)
            go.SetActiveRecursively(false);
        AddSubject(go);
    }

    public virtual void RemoveChild(GameObject go)
    {
        if (go == null)
            return;
        UIPanelBase panel = (UIPanelBase)go.GetComponent(typeof(UIPanelBase));
        IUIObject control = panel == null ? go.GetComponent(typeof(IUIObject)) as IUIObject : null;
        if (panel != null)
        {
            childPanels.Remove(panel);
            if (ReferenceEquals(panel.Container, this))
                panel.Container = null;
        }
        else if (control != null)
        {
            childControls.Remove(control);
            if (ReferenceEquals(control.Container, this))
                control.Container = null;
        }
        RemoveSubject(go);
    }

    public virtual void AddSubject(GameObject go)
    {
        if (go == null || !RecordSubject(go))
            return;
        if (UIControlSupport.Alive(parentContainer))
            parentContainer.AddSubject(go);
    }

    public virtual void RemoveSubject(GameObject go)
    {
        if (go == null || !subjects.Remove(go.GetInstanceID()))
            return;
        LumoTransition[] list = TransitionArray;
        if (list != null)
        {
            foreach (LumoTransition t in list)
                if (t != null)
                    t.RemoveSubject(go);
        }
        if (UIControlSupport.Alive(parentContainer))
            parentContainer.RemoveSubject(go);
    }

    // ---- IUIObject ----

    public virtual bool ControlEnabled
    {
        get { return controlEnabled; }
        set { controlEnabled = value; }
    }

    public virtual bool ReleaseOnDisable
    {
        get { return releaseOnDisable; }
        set { releaseOnDisable = value; }
    }

    // The subjects move with the panel from its old container to the new.
    public override IUIContainer Container
    {
        get { return parentContainer; }
        set
        {
            IUIContainer old = parentContainer;
            parentContainer = value;
            List<GameObject> all = new List<GameObject>(subjects.Values);
            if (value != null)
            {
                foreach (GameObject go in all)
                    value.AddSubject(go);
            }
            if (old != null && !ReferenceEquals(old, value) && UIControlSupport.Alive(old))
            {
                foreach (GameObject go in all)
                    old.RemoveSubject(go);
            }
        }
    }

    public virtual void ProcessPointer(POINTER_INFO ptr)
    {
        if (parentContainer != null)
            UIControlSupport.Forward(parentContainer, ref ptr);
    }

    // A LEAVE or UP_OUTSIDE whose ray still meets the panel's own collider
    // becomes the HOVER_MOVE or UP it is.
    protected bool PointerStillOver(ref POINTER_INFO ptr)
    {
        Collider own = collider;
        RaycastHit hit;
        if (own == null || !own.Raycast(ptr.ray, out hit, ptr.maxRayDistance))
            return false;
        ptr.action = ptr.action == POINTER_INFO.POINTER_ACTION.LEAVE ? POINTER_INFO.POINTER_ACTION.HOVER_MOVE
                                                                      : POINTER_INFO.POINTER_ACTION.UP;
        return true;
    }
}
