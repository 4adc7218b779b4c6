using OrvexEngine;

// Carries out drag and drop for one control: lifts it toward the camera when
// the manager starts a drag, keeps it under the pointer on a plane facing the
// camera, tells the handlers, the drop target and the control itself of
// every event, and eases the control back when nobody takes the drop.
// A host or drop target that is destroyed counts as none from then on.
public class UIDragHelper
{
    public const string DragDropMessage = "OnDragDropEvent";

    IUIObject host;
    UIFollowPointerHandler followPointerHandler;
    DragDropHandler secondaryDropHandlers;
    GameObject dropTarget;
    DragDropHandler dragDropHandlers;
    Vector3 grabOffset;
    Vector3 restLocalPosition;
    Vector3 liftedLocalPosition;
    Plane dragPlane;
    bool isDragging;
    bool isReturning;
    bool returnOnAbort = true;
    bool dropHandled;

    public UIDragHelper()
    {
        followPointerHandler = DefaultFollowPointer;
    }

    public UIDragHelper(IUIObject host) : this()
    {
        this.host = host;
    }

    public IUIObject Host
    {
        get { return host; }
        set { host = value; }
    }

    public bool IsDragging
    {
        get { return isDragging; }
        set
        {
            if (isDragging && !value)
                AbortDrag();
            isDragging = value;
        }
    }

    public GameObject DropTarget
    {
        get { return dropTarget; }
        set
        {
            if (value == dropTarget || (HostAlive && value == host.gameObject))
                return;
            if (dropTarget != null)
                ReceiveDragDrop(new LumoDragDropParams(LumoDragDropEvent.DROP_TARGET_LEFT, host, new POINTER_INFO()));
            dropTarget = value;
            if (value != null)
                ReceiveDragDrop(new LumoDragDropParams(LumoDragDropEvent.DROP_TARGET_ENTERED, host, new POINTER_INFO()));
        }
    }

    public bool DropHandled
    {
        get { return dropHandled; }
        set { dropHandled = value; }
    }

    public bool ReturnOnAbort
    {
        get { return returnOnAbort; }
        set { returnOnAbort = value; }
    }

    public bool IsReturning
    {
        get { return isReturning; }
    }

    public void ClearReturnFlag()
    {
        isReturning = false;
    }

    public Plane DragPlane
    {
        get { return dragPlane; }
    }

    // Only while a drag is in progress: the manager asks on every drag frame,
    // also for a control that ignored the start because it is easing back.
    public void FollowPointer(POINTER_INFO ptr)
    {
        if (isDragging && followPointerHandler != null)
            followPointerHandler(ptr);
    }

    // Keeps the grab offset and stays DragOffset nearer to the camera than
    // the plane. A ray that never meets the plane (parallel to it, or
    // pointing away) leaves the control where it is.
    public void DefaultFollowPointer(POINTER_INFO ptr)
    {
        if (!HostAlive)
            return;
        float distance;
        if (!dragPlane.Raycast(ptr.ray, out distance))
            return;
        host.transform.position = grabOffset + ptr.ray.origin + ptr.ray.direction * (distance - HostDragOffset);
    }

    public void SetFollowPointerHandler(UIFollowPointerHandler handler)
    {
        followPointerHandler = handler;
    }

    public void ReceiveDragDrop(LumoDragDropParams parms)
    {
        if (parms.eventKind == LumoDragDropEvent.DRAG_STARTED)
        {
            if (isReturning || !HostAlive)
                return;
            BeginDrag(parms.pointer);
        }
        if (dragDropHandlers != null)
            dragDropHandlers(parms);
        if (dropTarget != null)
            dropTarget.SendMessage(DragDropMessage, parms, SendMessageOptions.DontRequireReceiver);
        if (HostAlive)
            host.gameObject.SendMessage(DragDropMessage, parms, SendMessageOptions.DontRequireReceiver);
        if (parms.eventKind != LumoDragDropEvent.DRAG_RELEASED || !ReferenceEquals(parms.draggedObject, host))
            return;
        if (dropHandled)
        {
            // Taken: the control stays where it was dropped.
            isDragging = false;
            dropTarget = null;
        }
        else
        {
            AbortDrag();
        }
    }

    void BeginDrag(POINTER_INFO ptr)
    {
        isDragging = true;
        dropHandled = false;
        Transform t = host.transform;
        restLocalPosition = t.localPosition;
        Vector3 position = t.position;
        Vector3 lifted = position;
        Camera cam = ptr.camera;
        if (cam != null)
        {
            dragPlane.SetNormalAndPosition(-cam.transform.forward, position);
            Ray towardHost = cam.ScreenPointToRay(cam.WorldToScreenPoint(position));
            float along;
            if (dragPlane.Raycast(towardHost, out along))
                lifted = towardHost.origin + towardHost.direction * (along - HostDragOffset);
        }
        else
        {
            // A record without a camera (made by a script): the plane faces
            // the pointer's ray and nothing is lifted.
            dragPlane.SetNormalAndPosition(-ptr.ray.direction, position);
        }
        liftedLocalPosition = t.parent != null ? t.parent.InverseTransformPoint(lifted) : lifted;
        float distance;
        grabOffset = dragPlane.Raycast(ptr.ray, out distance)
                         ? position - (ptr.ray.origin + ptr.ray.direction * distance)
                         : Vector3.zero;
    }

    public void AbortDrag()
    {
        if (!isDragging)
            return;
        ReceiveDragDrop(new LumoDragDropParams(LumoDragDropEvent.DRAG_ABORTED, host, new POINTER_INFO()));
        dropTarget = null;
        dropHandled = false;
        isDragging = false;
        isReturning = true;
        if (!HostAlive)
        {
            isReturning = false;
            return;
        }
        if (returnOnAbort)
            EaseBack();
        if (HostAlive)
            host.ProcessPointer(new POINTER_INFO());
        if (UIManager.Exists())
            UIManager.Instance.DetargetControl(host);
    }

    public void EaseBack()
    {
        if (!HostAlive)
            return;
        IUIDraggable draggable = host as IUIDraggable;
        int easing = draggable != null ? draggable.DragReturnEasing : 0;
        float duration = draggable != null ? draggable.DragReturnDuration : 0f;
        LocalPositionAnimation.Do(host.gameObject, LumoAnimation.ANIM_MODE.To, liftedLocalPosition,
                                  LumoAnimation.GetInterpolator((LumoAnimation.EASING_TYPE)easing), duration, 0f,
                                  null, OnEaseBackDone);
    }

    void OnEaseBackDone(LumoAnimation animation)
    {
        isReturning = false;
        if (!HostAlive)
            return;
        host.transform.localPosition = restLocalPosition;
        ReceiveDragDrop(new LumoDragDropParams(LumoDragDropEvent.DRAG_RETURNED, host, new POINTER_INFO()));
    }

    public void AddDragDropHandler(DragDropHandler handler) { dragDropHandlers += handler; }
    public void RemoveDragDropHandler(DragDropHandler handler) { dragDropHandlers -= handler; }
    public void SetDragDropHandler(DragDropHandler handler) { dragDropHandlers = handler; }

    // Kept for scripts; the kit itself never calls them.
    public void SetSecondaryDropHandler(DragDropHandler handler) { secondaryDropHandlers = handler; }
    public void AddSecondaryDropHandler(DragDropHandler handler) { secondaryDropHandlers += handler; }
    public void RemoveSecondaryDropHandler(DragDropHandler handler) { secondaryDropHandlers -= handler; }
    public DragDropHandler GetSecondaryDropHandler() { return secondaryDropHandlers; }

    float HostDragOffset
    {
        get
        {
            IUIDraggable draggable = host as IUIDraggable;
            return draggable != null ? draggable.DragOffset : 0f;
        }
    }

    bool HostAlive
    {
        get { return UIControlSupport.Alive(host); }
    }
}
