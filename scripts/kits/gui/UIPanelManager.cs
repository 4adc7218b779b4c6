using System.Collections;
using System.Collections.Generic;
using OrvexEngine;

// Switches between the panels below it: at most one is current, and
// bringing in another plays the current one's dismiss transition and the new
// one's bring-in transition, forward or back. Keeps the panels sorted by
// their index for stepping forward and back, a history for going back, and
// can keep the panels not shown inactive. A container and a control to the
// kit, so that it can sit in another container, but it takes no pointers.
public class UIPanelManager : UIContainerControl, IUIContainer, IUIObject
{
    public const int Forward = 0;
    public const int Back = 1;
    public const int Automatic = 2;

    // The start-up routine, started by this name before every navigation.
    const string kStartUp = "StartUp";

    static UIPanelManager s_Instance;

    protected List<UIPanelBase> panels = new List<UIPanelBase>();
    public UIPanelBase initialPanel;
    protected UIPanelBase currentPanel;
    protected List<UIPanelBase> history = new List<UIPanelBase>();
    public bool deactivateHiddenPanels;
    public bool moveBackByListOrder;
    public bool wrapAround;
    public bool dismissAtEnds;
    protected int transitionCount;
    protected bool started;
    public bool controlEnabled = true;

    public static UIPanelManager Instance
    {
        get { return s_Instance; }
    }

    public static UIPanelManager Create(string name, Vector3 position)
    {
        return (UIPanelManager)UIControlSupport.AddToNewObject(typeof(UIPanelManager), name, position,
                                                               Quaternion.identity);
    }

    public virtual void Awake()
    {
        if (s_Instance == null)
            s_Instance = this;
    }

    public virtual void OnDestroy()
    {
        if (ReferenceEquals(s_Instance, this))
            s_Instance = null;
    }

    public virtual void Start()
    {
        StartCoroutine(kStartUp);
    }

    public virtual void OnEnable()
    {
        if (started && deactivateHiddenPanels)
            DeactivateAllBut(null);
    }

    // Only its first run does anything; every navigation starts it, so that
    // navigating works before the engine has started the manager.
    protected IEnumerator StartUp()
    {
        if (started)
            yield break;
        started = true;
        ScanPanels();
        if (initialPanel != null)
        {
            currentPanel = initialPanel;
            history.Add(initialPanel);
        }
        if (wrapAround)
            moveBackByListOrder = true;
        if (!deactivateHiddenPanels)
            yield break;
        yield return null;
        DeactivateAllBut(initialPanel);
    }

    // Every registered panel but the current one and the one given.
    void DeactivateAllBut(UIPanelBase kept)
    {
        foreach (UIPanelBase p in panels)
        {
            if (!UIControlSupport.Alive(p) || ReferenceEquals(p, kept) || ReferenceEquals(p, currentPanel))
                continue;
            p.gameObject.SetActiveRecursively(false);
        }
    }

    void RunStartUp()
    {
        StartCoroutine(kStartUp);
        DropDeadPanels();
    }

    // A panel destroyed while registered is let go with a warning; one that
    // was current leaves no panel shown.
    void DropDeadPanels()
    {
        for (int i = panels.Count - 1; i >= 0; --i)
        {
            if (UIControlSupport.Alive(panels[i]))
                continue;
            Debug.LogWarning("UIPanelManager \"" + name + "\": a registered panel was destroyed; it is skipped");
            panels.RemoveAt(i);
        }
        if (currentPanel != null && !UIControlSupport.Alive(currentPanel))
            currentPanel = null;
    }

    // ---- the panels ----

    public UIPanelBase CurrentPanel
    {
        get { return currentPanel; }
    }

    public int PanelCount
    {
        get { return panels.Count; }
    }

    public UIPanelBase[] GetPanels()
    {
        return panels.ToArray();
    }

    public int TransitionCount
    {
        get { return transitionCount; }
    }

    public void ScanPanels()
    {
        panels.Clear();
        foreach (Component c in GetComponentsInChildren(typeof(UIPanelBase), true))
        {
            UIPanelBase panel = (UIPanelBase)c;
            SetLayerRecursively(panel.gameObject, gameObject.layer);
            if (panel.ClaimContainer(this))
                panels.Add(panel);
        }
        SortPanels();
    }

    // Stable, so that panels of one index keep the order they were found in.
    void SortPanels()
    {
        for (int i = 1; i < panels.Count; ++i)
        {
            UIPanelBase p = panels[i];
            int j = i - 1;
            for (; j >= 0 && UIPanelBase.CompareIndex(panels[j], p) > 0; --j)
                panels[j + 1] = panels[j];
            panels[j + 1] = p;
        }
    }

    public static void SetLayerRecursively(GameObject go, int layer)
    {
        go.layer = layer;
        foreach (Transform child in go.transform)
            SetLayerRecursively(child.gameObject, layer);
    }

    // ---- navigation ----

    public void BringIn(UIPanelBase panel, int direction) { Bring(panel, direction, false); }
    public void BringIn(UIPanelBase panel) { Bring(panel, Automatic, false); }
    public void BringIn(string panelName, int direction) { BringFound(FindPanel(panelName), direction, false); }
    public void BringIn(string panelName) { BringFound(FindPanel(panelName), Automatic, false); }
    public void BringIn(int panelIndex, int direction) { BringFound(FindPanel(panelIndex), direction, false); }
    public void BringIn(int panelIndex) { BringFound(FindPanel(panelIndex), Automatic, false); }

    // As BringIn, then both transitions are ended at once.
    public void BringInImmediate(UIPanelBase panel, int direction) { Bring(panel, direction, true); }
    public void BringInImmediate(UIPanelBase panel) { Bring(panel, Automatic, true); }
    public void BringInImmediate(string panelName, int direction) { BringFound(FindPanel(panelName), direction, true); }
    public void BringInImmediate(string panelName) { BringFound(FindPanel(panelName), Automatic, true); }
    public void BringInImmediate(int panelIndex, int direction) { BringFound(FindPanel(panelIndex), direction, true); }
    public void BringInImmediate(int panelIndex) { BringFound(FindPanel(panelIndex), Automatic, true); }

    // Found by name or by index: finding none is said, if at all, by the search.
    void BringFound(UIPanelBase panel, int direction, bool immediate)
    {
        if (panel != null)
            Bring(panel, direction, immediate);
    }

    // The current panel leaves and the new one comes in; bringing in the
    // current panel plays nothing, though ending both at once still ends its
    // running transition.
    void Bring(UIPanelBase panel, int direction, bool immediate)
    {
        RunStartUp();
        if (!UIControlSupport.Alive(panel))
        {
            Debug.LogError("UIPanelManager \"" + name + "\": there is no panel to bring in");
            return;
        }
        bool forward = ResolveForward(panel, direction);
        UIPanelBase old = currentPanel;
        if (!ReferenceEquals(panel, currentPanel))
        {
            if (currentPanel != null)
                PlayTransition(currentPanel, forward ? UIPanelBase.DismissForward : UIPanelBase.DismissBack);
            currentPanel = panel;
            history.Add(panel);
            ShowPanel(panel, forward ? UIPanelBase.BringInForward : UIPanelBase.BringInBack);
        }
        if (!immediate)
            return;
        if (old != null)
            EndTransition(old, forward ? UIPanelBase.DismissForward : UIPanelBase.DismissBack);
        if (currentPanel != null)
            EndTransition(currentPanel, forward ? UIPanelBase.BringInForward : UIPanelBase.BringInBack);
    }

    public void Dismiss(int direction)
    {
        RunStartUp();
        DismissCurrent(direction == Forward ? UIPanelBase.DismissForward : UIPanelBase.DismissBack);
        RecordNone();
    }

    public void Dismiss()
    {
        Dismiss(Automatic);
    }

    public void DismissImmediate(int direction)
    {
        int at = direction == Forward ? UIPanelBase.DismissForward : UIPanelBase.DismissBack;
        RunStartUp();
        UIPanelBase dismissed = DismissCurrent(at);
        RecordNone();
        if (dismissed != null)
            EndTransition(dismissed, at);
    }

    public void DismissImmediate()
    {
        DismissImmediate(Automatic);
    }

    public bool MoveForward()
    {
        RunStartUp();
        if (panels.Count == 0)
            return false;
        int i = panels.IndexOf(currentPanel);
        if (i >= panels.Count - 1)
        {
            if (!wrapAround)
            {
                if (dismissAtEnds)
                {
                    DismissCurrent(UIPanelBase.DismissForward);
                    RecordNone();
                }
                return false;
            }
            i = -1;
        }
        if (currentPanel != null)
            PlayTransition(currentPanel, UIPanelBase.DismissForward);
        currentPanel = panels[i + 1];
        history.Add(currentPanel);
        ShowPanel(currentPanel, UIPanelBase.BringInForward);
        return i + 1 < panels.Count - 1 || wrapAround;
    }

    public bool MoveBack()
    {
        RunStartUp();
        return moveBackByListOrder ? MoveBackInList() : MoveBackInHistory();
    }

    bool MoveBackInList()
    {
        if (panels.Count == 0)
            return false;
        int i = panels.IndexOf(currentPanel);
        if (i <= 0)
        {
            if (!wrapAround)
            {
                if (dismissAtEnds)
                    DismissCurrent(UIPanelBase.DismissBack);
                return false;
            }
            i = panels.Count;
        }
        if (currentPanel != null)
            PlayTransition(currentPanel, UIPanelBase.DismissBack);
        currentPanel = panels[i - 1];
        ShowPanel(currentPanel, UIPanelBase.BringInBack);
        return i - 1 > 0 || wrapAround;
    }

    // A history entry of a panel destroyed since counts as none.
    bool MoveBackInHistory()
    {
        if (history.Count > 1)
        {
            history.RemoveAt(history.Count - 1);
            if (currentPanel != null)
                PlayTransition(currentPanel, UIPanelBase.DismissBack);
            UIPanelBase previous = history[history.Count - 1];
            currentPanel = UIControlSupport.Alive(previous) ? previous : null;
            if (currentPanel != null)
                ShowPanel(currentPanel, UIPanelBase.BringInBack);
            return history.Count > 1;
        }
        if (dismissAtEnds)
        {
            DismissCurrent(UIPanelBase.DismissBack);
            RecordNone();
        }
        return false;
    }

    // ---- steps ----

    // Automatic goes back to a panel of a lower index; any direction but
    // forward counts as back.
    bool ResolveForward(UIPanelBase panel, int direction)
    {
        if (direction == Automatic)
            return currentPanel == null || currentPanel.index <= panel.index;
        return direction == Forward;
    }

    UIPanelBase FindPanel(string panelName)
    {
        RunStartUp();
        foreach (UIPanelBase p in panels)
            if (string.Equals(p.gameObject.name, panelName, System.StringComparison.OrdinalIgnoreCase))
                return p;
        return null;
    }

    UIPanelBase FindPanel(int panelIndex)
    {
        RunStartUp();
        foreach (UIPanelBase p in panels)
            if (p.index == panelIndex)
                return p;
        Debug.LogWarning("UIPanelManager \"" + name + "\" has no panel of index " + panelIndex);
        return null;
    }

    // The current panel's dismiss transition; no panel is current after it.
    UIPanelBase DismissCurrent(int at)
    {
        UIPanelBase dismissed = currentPanel;
        if (dismissed != null)
            PlayTransition(dismissed, at);
        currentPanel = null;
        return dismissed;
    }

    // A none entry marks a stretch with no panel shown, once.
    void RecordNone()
    {
        if (history.Count > 0 && history[history.Count - 1] != null)
            history.Add(null);
    }

    void ShowPanel(UIPanelBase panel, int at)
    {
        if (deactivateHiddenPanels && !panel.gameObject.active)
        {
            panel.Start();
            panel.gameObject.SetActiveRecursively(true);
        }
        PlayTransition(panel, at);
    }

    // Counted while it runs, by a one-shot end listener of the panel.
    void PlayTransition(UIPanelBase panel, int at)
    {
        panel.StartTransition(at);
        if (panel.RunningTransition == null)
            return;
        ++transitionCount;
        panel.AddTransitionEndListener(TransitionEnded);
    }

    void TransitionEnded(UIPanelBase panel, LumoTransition transition)
    {
        if (transitionCount > 0)
            --transitionCount;
    }

    static void EndTransition(UIPanelBase panel, int at)
    {
        LumoTransition t = panel.GetTransition(at);
        if (t != null)
            t.End();
    }

    // ---- IUIContainer ----

    public void AddChild(GameObject go)
    {
        UIPanelBase panel = go == null ? null : (UIPanelBase)go.GetComponent(typeof(UIPanelBase));
        if (panel == null || panels.Contains(panel))
            return;
        panels.Add(panel);
        SortPanels();
        panel.Container = this;
    }

    public void RemoveChild(GameObject go)
    {
        UIPanelBase panel = go == null ? null : (UIPanelBase)go.GetComponent(typeof(UIPanelBase));
        if (panel == null || !panels.Remove(panel))
            return;
        panel.Container = null;
    }

    public void MakeChild(GameObject go)
    {
        AddChild(go);
        go.transform.parent = transform;
    }

    public void AddSubject(GameObject go) { }
    public void RemoveSubject(GameObject go) { }

    // ---- IUIObject ----

    public bool ControlEnabled
    {
        get { return controlEnabled; }
        set { controlEnabled = value; }
    }

    public bool ReleaseOnDisable { get { return false; } set { } }

    // Takes no pointers.
    public void ProcessPointer(POINTER_INFO ptr) { }
}
