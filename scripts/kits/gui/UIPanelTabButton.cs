using OrvexEngine;

// A radio button tied to a panel: switched on, it brings the panel in;
// switched off, it takes the panel away, through the panel manager when one
// is known so that the manager's current panel and history stay right.
// Tabs under one parent form a radio group, so the panels follow the tab
// chosen. In toggle mode a tap alternates the panel between shown and gone.
public class UIPanelTabButton : UIRadioButton
{
    public UIPanelManager panelManager;
    public UIPanelBase panel;
    public bool toggle;
    public bool panelShowingAtStart = true;
    protected bool panelShowing = true;
    protected bool handlingPointer;

    public static new UIPanelTabButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static new UIPanelTabButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UIPanelTabButton)UIControlSupport.AddToNewObject(typeof(UIPanelTabButton), name, position, rotation);
    }

    public bool PanelShowing
    {
        get { return panelShowing; }
    }

    // Every tab of a group claims its panel at start unless told not to;
    // the last one to start stays on and the group takes the others' away.
    public override void Start()
    {
        if (started)
            return;
        base.Start();
        if (Application.isPlaying)
        {
            if (panelManager == null && panel != null)
                panelManager = panel.Container as UIPanelManager;
            panelShowing = panelShowingAtStart;
            Value = panelShowingAtStart;
        }
        if (managed && hidden)
            Hide(true);
    }

    // In toggle mode a tap decides about the panel itself; otherwise the
    // panel follows the value whenever it differs from what is shown.
    public override bool Value
    {
        get { return base.Value; }
        set
        {
            SetValue(value);
            if (toggle ? handlingPointer : value == panelShowing)
                return;
            if (panel != null)
            {
                if (panelManager != null)
                {
                    if (value)
                        panelManager.BringIn(panel, UIPanelManager.Forward);
                    else if (ReferenceEquals(panelManager.CurrentPanel, panel))
                        panelManager.Dismiss(UIPanelManager.Automatic);
                }
                else if (value)
                {
                    panel.BringIn();
                }
                else
                {
                    panel.Dismiss();
                }
            }
            panelShowing = value;
        }
    }

    public override void ReceivePointer(ref POINTER_INFO ptr)
    {
        if (destroyed)
            return;
        handlingPointer = true;
        try
        {
            base.ReceivePointer(ref ptr);
            if (controlEnabled && !hidden && panel != null && ptr.action == invokeEvent)
                TapAction();
        }
        finally
        {
            handlingPointer = false;
        }
    }

    void TapAction()
    {
        if (!toggle)
        {
            if (panelManager != null)
                panelManager.BringIn(panel, UIPanelManager.Forward);
            else
                panel.BringIn();
            return;
        }
        if (panelManager != null)
        {
            if (ReferenceEquals(panelManager.CurrentPanel, panel))
            {
                panelManager.Dismiss(UIPanelManager.Forward);
                panelShowing = false;
            }
            else
            {
                panelManager.BringIn(panel, UIPanelManager.Automatic);
                panelShowing = true;
            }
        }
        else
        {
            if (panelShowing)
                panel.Dismiss();
            else
                panel.BringIn();
            panelShowing = !panelShowing;
        }
        Value = panelShowing;
    }

    public override void Copy(SpriteRoot source)
    {
        Copy(source, (int)UIControlCopyFlags.All);
    }

    public override void Copy(SpriteRoot source, int flags)
    {
        base.Copy(source, flags);
        UIPanelTabButton other = source as UIPanelTabButton;
        if (other == null)
            return;
        if ((flags & (int)UIControlCopyFlags.Settings) != 0)
        {
            toggle = other.toggle;
            panelManager = other.panelManager;
            panel = other.panel;
            panelShowingAtStart = other.panelShowingAtStart;
        }
        if ((flags & (int)UIControlCopyFlags.State) != 0)
            Value = other.Value;
    }
}
