using OrvexEngine;

// What a panel and the panel manager share: containers that the kit also
// treats as controls. They keep the control's handler lists, claim the
// nearest container above them, and are never dragged: every drag member
// is inert but the drag-and-drop handlers they are given.
public abstract class UIContainerControl : MonoBehaviour, IUIDraggable
{
    protected IUIContainer parentContainer;
    protected PointerHandler pointerHandlers;
    protected ChangeHandler changeHandlers;
    protected DragDropHandler dragDropHandlers;

    public virtual IUIContainer Container
    {
        get { return parentContainer; }
        set { parentContainer = value; }
    }

    // Taken without handing anything over: the claiming container collects
    // what lies below it itself.
    public bool ClaimContainer(IUIContainer container)
    {
        if (!UIControlSupport.IsNearestContainer((IUIObject)this, container))
            return false;
        parentContainer = container;
        return true;
    }

    public IUIObject ResolveInputTarget(ref POINTER_INFO ptr)
    {
        return (IUIObject)this;
    }

    public bool TakesFocus
    {
        get { return false; }
    }

    public virtual void SetPointerHandler(PointerHandler handler) { pointerHandlers = handler; }
    public virtual void AddPointerHandler(PointerHandler handler) { pointerHandlers += handler; }
    public virtual void RemovePointerHandler(PointerHandler handler) { pointerHandlers -= handler; }
    public virtual void SetChangeHandler(ChangeHandler handler) { changeHandlers = handler; }
    public virtual void AddChangeHandler(ChangeHandler handler) { changeHandlers += handler; }
    public virtual void RemoveChangeHandler(ChangeHandler handler) { changeHandlers -= handler; }

    // ---- IUIDraggable ----

    public object Data { get { return null; } set { } }
    public bool IsDraggable { get { return false; } set { } }
    public LayerMask DropMask { get { return -1; } set { } }
    public bool IsDragging { get { return false; } set { } }
    public GameObject DropTarget { get { return null; } set { } }
    public bool DropHandled { get { return false; } set { } }
    public float DragOffset { get { return 0f; } set { } }
    public int DragReturnEasing { get { return -1; } set { } }
    public float DragReturnDuration { get { return 0f; } set { } }
    public void FollowPointer(POINTER_INFO ptr) { }
    public void AbortDrag() { }

    public void ReceiveDragDrop(LumoDragDropParams parms)
    {
        if (dragDropHandlers != null)
            dragDropHandlers(parms);
    }

    public void AddDragDropHandler(DragDropHandler handler) { dragDropHandlers += handler; }
    public void RemoveDragDropHandler(DragDropHandler handler) { dragDropHandlers -= handler; }
    public void SetDragDropHandler(DragDropHandler handler) { dragDropHandlers = handler; }
    public void SetSecondaryDropHandler(DragDropHandler handler) { }
    public void AddSecondaryDropHandler(DragDropHandler handler) { }
    public void RemoveSecondaryDropHandler(DragDropHandler handler) { }
    public DragDropHandler GetSecondaryDropHandler() { return null; }
}
