using OrvexEngine;

// A panel the player drags about in its own plane, optionally kept inside a
// box, that plays a transition of its own whenever its interaction state
// changes between normal (0), hovered (1) and dragged (2). Bringing it in
// and dismissing it work as for every panel.
public class UIDraggablePanel : UIPanelBase
{
    public const int Normal = 0;
    public const int Hovered = 1;
    public const int Dragged = 2;

    public LumoTransitionList transitions = NewTransitions("Normal From Hover", "Normal From Dragging",
                                                           "Hover From Normal", "Hover From Dragging", "Dragging");
    protected int state;
    public bool draggable;
    public bool constrainPosition;
    public Vector3 minPosition = Vector3.zero;
    public Vector3 maxPosition = Vector3.zero;

    public static UIDraggablePanel Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIDraggablePanel Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UIDraggablePanel)UIControlSupport.AddToNewObject(typeof(UIDraggablePanel), name, position, rotation);
    }

    public override LumoTransitionList Transitions
    {
        get { return transitions; }
    }

    public int CurrentState
    {
        get { return state; }
    }

    public void SetState(int s)
    {
        if (state == s)
            return;
        int old = state;
        state = s;
        StopRunningTransition();
        PlayStateTransition(s, old);
    }

    void PlayStateTransition(int newState, int oldState)
    {
        int at;
        if (newState == Normal)
            at = oldState == Hovered ? 4 : 5;
        else if (newState == Hovered)
            at = oldState == Normal ? 6 : 7;
        else if (newState == Dragged)
            at = 8;
        else
            at = 4;
        LumoTransition t = GetTransition(at);
        if (t == null)
        {
            Debug.LogError("Panel \"" + name + "\" has no transition " + at + " for its state " + newState);
            return;
        }
        RunTransition(at, t);
    }

    public override void ProcessPointer(POINTER_INFO ptr)
    {
        if (!controlEnabled)
            return;
        if (pointerHandlers != null)
            pointerHandlers(ref ptr);
        switch (ptr.action)
        {
        case POINTER_INFO.POINTER_ACTION.HOVER_MOVE:
            if (state != Hovered)
                SetState(Hovered);
            break;
        case POINTER_INFO.POINTER_ACTION.DRAG_MOVE:
            if (draggable && !ptr.forwardedByControl && ptr.delta.sqrMagnitude != 0f)
                Drag(ptr);
            break;
        case POINTER_INFO.POINTER_ACTION.LEAVE:
        case POINTER_INFO.POINTER_ACTION.UP_OUTSIDE:
            if (!PointerStillOver(ref ptr) && collider != null)
                SetState(Normal);
            break;
        }
        base.ProcessPointer(ptr);
    }

    // By the pointer's movement on the panel's plane, so that the point under
    // the pointer stays under it. A ray that misses the plane (parallel to
    // it, or meeting it behind its origin) moves nothing.
    void Drag(POINTER_INFO ptr)
    {
        Transform own = transform;
        Plane plane = new Plane();
        plane.SetNormalAndPosition(-own.forward, own.position);
        float distance, previousDistance;
        if (!plane.Raycast(ptr.ray, out distance) || !plane.Raycast(ptr.previousRay, out previousDistance))
            return;
        Vector3 point = ptr.ray.origin + ptr.ray.direction * distance;
        Vector3 previous = ptr.previousRay.origin + ptr.previousRay.direction * previousDistance;
        Vector3 moved = own.position + (point - previous);
        if (constrainPosition)
        {
            moved.x = Mathf.Clamp(moved.x, minPosition.x, maxPosition.x);
            moved.y = Mathf.Clamp(moved.y, minPosition.y, maxPosition.y);
            moved.z = Mathf.Clamp(moved.z, minPosition.z, maxPosition.z);
        }
        own.position = moved;
        SetState(Dragged);
    }
}
