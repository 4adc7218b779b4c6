using OrvexEngine;

// Removing items, the selection, the factories, and the list as a control of
// the kit: enabled flag, container, handlers, and drag and drop, of which a
// list only passes the events on.
public partial class UIScrollingList
{
    public static UIScrollingList Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIScrollingList Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UIScrollingList)UIControlSupport.AddToNewObject(typeof(UIScrollingList), name, position, rotation);
    }

    // ---- items and selection ----

    public IUIListObject SelectedItem
    {
        get { return selectedItem; }
        set
        {
            IUIListObject old = selectedItem;
            if (UIControlSupport.Alive(old))
                old.Selected = false;
            if (value == null)
            {
                selectedItem = null;
                return;
            }
            selectedItem = value;
            value.Selected = true;
            if (!ReferenceEquals(value, old) && changeHandler != null)
                changeHandler(this);
        }
    }

    // Unlike the property, clearing the selection by an index outside the
    // list tells the handlers.
    public void SetSelectedIndex(int index)
    {
        IUIListObject old = selectedItem;
        if (UIControlSupport.Alive(old))
            old.Selected = false;
        if (index >= 0 && index < items.Count)
        {
            selectedItem = items[index];
            selectedItem.Selected = true;
            if (!ReferenceEquals(selectedItem, old) && changeHandler != null)
                changeHandler(this);
            return;
        }
        selectedItem = null;
        if (old != null && changeHandler != null)
            changeHandler(this);
    }

    public IUIObject LastClickedItem
    {
        get { return clickedItem; }
    }

    public IUIListObject GetItem(int index)
    {
        return index >= 0 && index < items.Count ? items[index] : null;
    }

    public void RemoveItem(int index, bool destroy)
    {
        RemoveItem(index, destroy, false);
    }

    // The other items close up, sliding when asked (never after the last
    // item, which leaves nothing to close). A removed item that is kept is
    // left detached and inactive for the caller.
    public void RemoveItem(int index, bool destroy, bool animate)
    {
        if (index < 0 || index >= items.Count)
            return;
        IUIListObject item = items[index];
        animateThisLayout = animate && index != items.Count - 1;
        bool alive = UIControlSupport.Alive(item);
        if (container != null && alive)
            container.RemoveChild(item.gameObject);
        if (ReferenceEquals(item, selectedItem))
        {
            selectedItem = null;
            if (alive)
                item.Selected = false;
        }
        if (clickedItem != null &&
            (ReferenceEquals(clickedItem, item) ||
             (UIControlSupport.Alive(clickedItem) && clickedItem.Container != null &&
              ReferenceEquals(clickedItem.Container, item))))
            clickedItem = null;
        shownItems.Remove(item);
        pendingItems.Remove(item);
        if (alive)
        {
            if (destroy)
            {
                item.Delete();
                Object.Destroy(item.gameObject);
            }
            else
            {
                item.transform.parent = null;
                item.gameObject.SetActiveRecursively(false);
            }
        }
        items.RemoveAt(index);
        RelayoutMeasured();
    }

    public void RemoveItem(IUIListObject item, bool destroy)
    {
        RemoveItem(item, destroy, false);
    }

    public void RemoveItem(IUIListObject item, bool destroy, bool animate)
    {
        for (int i = 0; i < items.Count; ++i)
        {
            if (ReferenceEquals(items[i], item))
            {
                RemoveItem(i, destroy, animate);
                return;
            }
        }
    }

    public void ClearList(bool destroy)
    {
        if (container != null)
            ForEachLiving(delegate(IUIListObject item) { container.RemoveChild(item.gameObject); });
        selectedItem = null;
        clickedItem = null;
        ForEachLiving(delegate(IUIListObject item) {
            item.transform.parent = null;
            if (destroy)
                Object.Destroy(item.gameObject);
            else
                item.gameObject.SetActiveRecursively(false);
        });
        shownItems.Clear();
        pendingItems.Clear();
        items.Clear();
        RelayoutMeasured();
    }

    delegate void ItemStep(IUIListObject item);

    void ForEachLiving(ItemStep step)
    {
        foreach (IUIListObject item in items)
            if (UIControlSupport.Alive(item))
                step(item);
    }

    public void AddItemSnappedHandler(ItemSnappedHandler handler) { seekStartedDelegate += handler; }
    public void RemoveItemSnappedHandler(ItemSnappedHandler handler) { seekStartedDelegate -= handler; }

    // ---- IUIObject ----

    // Given to every item there is; items added later keep their own.
    public bool ControlEnabled
    {
        get { return controlEnabled; }
        set
        {
            controlEnabled = value;
            ForEachLiving(delegate(IUIListObject item) { item.ControlEnabled = value; });
        }
    }

    public bool ReleaseOnDisable
    {
        get { return releaseOnDisable; }
        set { releaseOnDisable = value; }
    }

    public IUIObject ResolveInputTarget(ref POINTER_INFO ptr)
    {
        return this;
    }

    // The items belong to the list's container too.
    public IUIContainer Container
    {
        get { return container; }
        set
        {
            if (ReferenceEquals(value, container))
            {
                container = value;
                return;
            }
            if (container != null)
                ForEachLiving(delegate(IUIListObject item) { container.RemoveChild(item.gameObject); });
            container = value;
            if (value != null)
                ForEachLiving(delegate(IUIListObject item) { value.AddChild(item.gameObject); });
        }
    }

    // Taken without handing anything over: the claiming container collects
    // what lies below it itself.
    public bool ClaimContainer(IUIContainer candidate)
    {
        if (!UIControlSupport.IsNearestContainer(this, candidate))
            return false;
        container = candidate;
        return true;
    }

    public bool TakesFocus
    {
        get { return false; }
    }

    public void SetPointerHandler(PointerHandler handler) { pointerHandler = handler; }
    public void AddPointerHandler(PointerHandler handler) { pointerHandler += handler; }
    public void RemovePointerHandler(PointerHandler handler) { pointerHandler -= handler; }
    public void SetChangeHandler(ChangeHandler handler) { changeHandler = handler; }
    public void AddChangeHandler(ChangeHandler handler) { changeHandler += handler; }
    public void RemoveChangeHandler(ChangeHandler handler) { changeHandler -= handler; }

    // ---- IUIDraggable: a list is never dragged itself ----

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
        if (dragDropHandler != null)
            dragDropHandler(parms);
    }

    public void AddDragDropHandler(DragDropHandler handler) { dragDropHandler += handler; }
    public void RemoveDragDropHandler(DragDropHandler handler) { dragDropHandler -= handler; }
    public void SetDragDropHandler(DragDropHandler handler) { dragDropHandler = handler; }
    public void SetSecondaryDropHandler(DragDropHandler handler) { }
    public void AddSecondaryDropHandler(DragDropHandler handler) { }
    public void RemoveSecondaryDropHandler(DragDropHandler handler) { }
    public DragDropHandler GetSecondaryDropHandler() { return null; }

    // ---- editing tools ----

    public void PickInvokeTarget(int state, IInvokeTargetPicker picker)
    {
        if (picker != null)
            invokeTarget = picker.PickInvokeTarget(invokeTarget, ref invokeMethod);
    }

    // The window's outline in the scene view.
    public virtual void OnDrawGizmos()
    {
        Vector2 size = windowSize;
        if (sizesInPixels)
        {
            Camera cam = renderCamera != null ? renderCamera : Camera.main;
            if (cam != null)
                size *= WorldPerPixel(cam);
        }
        Transform t = transform;
        Vector3 scale = t.lossyScale;
        Vector3 across = t.TransformDirection(Vector3.right * (size.x * 0.5f * scale.x));
        Vector3 up = t.TransformDirection(Vector3.up * (size.y * 0.5f * scale.y));
        Vector3 centre = t.position;
        Vector3 topLeft = centre - across + up, topRight = centre + across + up;
        Vector3 bottomLeft = centre - across - up, bottomRight = centre + across - up;
        Gizmos.color = new Color(1f, 0f, 0.5f, 1f);
        Gizmos.DrawLine(topLeft, bottomLeft);
        Gizmos.DrawLine(bottomLeft, bottomRight);
        Gizmos.DrawLine(bottomRight, topRight);
        Gizmos.DrawLine(topRight, topLeft);
    }
}
