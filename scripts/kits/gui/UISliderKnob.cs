using OrvexEngine;

// The draggable knob of a value slider: a push button that its slider makes
// at start-up, which moves along its parent's x axis within its travel and
// reports its position (0 at the start, 1 at the end of the travel) to the
// slider on every drag sample.
public class UISliderKnob : UIPushButton
{
    protected UIValueSlider slider;
    protected Vector3 startPosition;
    protected float travelLength;
    // Through the knob, facing the pointer's camera; rebuilt for every sample.
    protected Plane knobPlane;
    protected Vector2 colliderScale;
    protected float halfColliderWidth;
    protected float dragDeltaX;
    protected Vector3 dragPoint;
    protected Vector3 workPosition;
    protected Vector3 lastDragPoint;
    // Whether lastDragPoint is where this press last met the knob's plane; a
    // sample that missed it gives no point to move from.
    bool hasDragPoint;

    public static new UISliderKnob Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static new UISliderKnob Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UISliderKnob)UIControlSupport.AddToNewObject(typeof(UISliderKnob), name, position, rotation);
    }

    public override void Awake()
    {
        base.Awake();
        startPosition = transform.localPosition;
    }

    public UIValueSlider Slider
    {
        get { return slider; }
        set { slider = value; }
    }

    public void SetStartPosition(Vector3 position)
    {
        startPosition = position;
    }

    public void SetTravelLength(float length)
    {
        travelLength = length;
    }

    public void SetColliderScale(float x, float y)
    {
        colliderScale = new Vector2(x, y);
    }

    // A knob with no travel is at position 0 wherever it is.
    public float GetPosition()
    {
        if (travelLength == 0f || float.IsNaN(travelLength) || float.IsInfinity(travelLength))
            return 0f;
        return (transform.localPosition.x - startPosition.x) / travelLength;
    }

    public void SetPosition(float position)
    {
        transform.localPosition = startPosition + new Vector3(1f, 0f, 0f) * (travelLength * position);
    }

    // After the slider replaced the looks: the animations built again from
    // them, the first frame, and the quad.
    public void ApplyStates()
    {
        BuildAnimations(AnimationDefinitions);
        InitUVs();
        Init();
    }

    public override void ReceivePointer(ref POINTER_INFO ptr)
    {
        base.ReceivePointer(ref ptr);
        if (!ControlEnabled)
            return;
        if (ptr.action == POINTER_INFO.POINTER_ACTION.DOWN)
        {
            hasDragPoint = GetDragPoint(ptr.ray, out lastDragPoint);
        }
        else if (ptr.action == POINTER_INFO.POINTER_ACTION.DRAG_MOVE)
        {
            if (!GetDragPoint(ptr.ray, out dragPoint))
                return;
            if (!hasDragPoint)
            {
                // The first sample on the plane since the press is where the
                // drag starts from.
                lastDragPoint = dragPoint;
                hasDragPoint = true;
                return;
            }
            dragDeltaX = dragPoint.x - lastDragPoint.x;
            lastDragPoint = dragPoint;
            workPosition = transform.localPosition;
            workPosition.x = Mathf.Clamp(workPosition.x + dragDeltaX, startPosition.x, startPosition.x + travelLength);
            transform.localPosition = workPosition;
            // Far past an end, the pointer needs to come back no more than
            // half a knob before the knob follows again.
            lastDragPoint.x = Mathf.Clamp(lastDragPoint.x, startPosition.x - halfColliderWidth,
                                          startPosition.x + halfColliderWidth + travelLength);
            if (slider != null)
                slider.KnobMoved(this, GetPosition());
        }
    }

    // The pointer's point on the knob's plane, in the parent's space; false,
    // and nothing to move by, when the ray does not meet the plane ahead of
    // its origin.
    bool GetDragPoint(Ray ray, out Vector3 point)
    {
        Transform own = transform;
        knobPlane.SetNormalAndPosition(-own.forward, own.position);
        point = Vector3.zero;
        if (!knobPlane.Raycast(ray, out dragDeltaX))
            return false;
        Vector3 world = ray.origin + ray.direction * dragDeltaX;
        point = own.parent != null ? own.parent.InverseTransformPoint(world) : world;
        return true;
    }

    public override void UpdateCollider()
    {
        base.UpdateCollider();
        // Only a box the base has just fitted is scaled, never one scaled before.
        if (destroyed || meshHolder == null || customCollider || hidden)
            return;
        BoxCollider box = collider as BoxCollider;
        if (box == null)
            return;
        Vector3 size = box.size;
        box.size = new Vector3(size.x * colliderScale.x, size.y * colliderScale.y, 0.001f);
        halfColliderWidth = box.size.x * 0.5f;
    }

    public override void Copy(SpriteRoot source, int flags)
    {
        base.Copy(source, flags);
        UISliderKnob other = source as UISliderKnob;
        if (other == null)
            return;
        if ((flags & (int)UIControlCopyFlags.State) != 0)
        {
            startPosition = other.startPosition;
            knobPlane = other.knobPlane;
            slider = other.slider;
        }
        if ((flags & (int)UIControlCopyFlags.Settings) != 0)
        {
            travelLength = other.travelLength;
            colliderScale = other.colliderScale;
        }
    }
}
