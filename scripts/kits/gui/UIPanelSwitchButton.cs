using OrvexEngine;

// A push button that switches panels through a panel manager on its click:
// brings one in by name, dismisses, toggles or steps through the manager's
// list. Without a manager, in the scene or set, it is a plain push button.
public class UIPanelSwitchButton : UIPushButton
{
    public enum PANEL_CHANGE
    {
        BringIn = 0,
        BringInForward = 1,
        BringInBack = 2,
        DismissNamed = 3,
        Dismiss = 4,
        Toggle = 5,
        ShowNext = 6,
        ShowPrevious = 7,
        BringInImmediate = 8,
        DismissImmediate = 9,
    }

    public UIPanelManager panelManager;
    public string panelName;
    public PANEL_CHANGE changeType = PANEL_CHANGE.BringIn;
    // Other fingers let go of what they hold, so that nothing is left
    // pressed on the screen that leaves.
    public bool releaseOtherPointers = true;

    public static new UIPanelSwitchButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static new UIPanelSwitchButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UIPanelSwitchButton)UIControlSupport.AddToNewObject(typeof(UIPanelSwitchButton), name, position,
                                                                    rotation);
    }

    // The switch comes first, then the button's own look and output.
    public override void ReceivePointer(ref POINTER_INFO ptr)
    {
        if (IsClickEvent(ref ptr))
        {
            if (panelManager == null)
                panelManager = UIPanelManager.Instance;
            if (panelManager != null)
            {
                if (releaseOtherPointers && UIManager.Exists())
                    UIManager.Instance.ReleaseOtherPointers(ptr.id);
                Switch(panelManager);
            }
        }
        base.ReceivePointer(ref ptr);
    }

    void Switch(UIPanelManager m)
    {
        switch (changeType)
        {
        case PANEL_CHANGE.BringIn:
            m.BringIn(panelName);
            break;
        case PANEL_CHANGE.BringInForward:
            m.BringIn(panelName, UIPanelManager.Forward);
            break;
        case PANEL_CHANGE.BringInBack:
            m.BringIn(panelName, UIPanelManager.Back);
            break;
        case PANEL_CHANGE.DismissNamed:
            if (IsCurrent(m))
                m.Dismiss(UIPanelManager.Forward);
            break;
        case PANEL_CHANGE.Dismiss:
            m.Dismiss(UIPanelManager.Forward);
            break;
        case PANEL_CHANGE.Toggle:
            if (IsCurrent(m))
                m.Dismiss(UIPanelManager.Forward);
            else
                m.BringIn(panelName);
            break;
        case PANEL_CHANGE.ShowNext:
            m.MoveForward();
            break;
        case PANEL_CHANGE.ShowPrevious:
            m.MoveBack();
            break;
        case PANEL_CHANGE.BringInImmediate:
            m.BringInImmediate(panelName);
            break;
        case PANEL_CHANGE.DismissImmediate:
            m.DismissImmediate(UIPanelManager.Forward);
            break;
        default:
            Debug.LogError("Panel switch button \"" + name + "\" has no panel change " + (int)changeType);
            break;
        }
    }

    bool IsCurrent(UIPanelManager m)
    {
        UIPanelBase current = m.CurrentPanel;
        return current != null && string.Equals(current.name, panelName, System.StringComparison.OrdinalIgnoreCase);
    }

    public override void Copy(SpriteRoot source)
    {
        Copy(source, (int)UIControlCopyFlags.All);
    }

    public override void Copy(SpriteRoot source, int flags)
    {
        base.Copy(source, flags);
        UIPanelSwitchButton other = source as UIPanelSwitchButton;
        if (other == null || (flags & (int)UIControlCopyFlags.Settings) == 0)
            return;
        panelManager = other.panelManager;
        panelName = other.panelName;
        changeType = other.changeType;
    }
}
