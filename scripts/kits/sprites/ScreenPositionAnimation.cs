using OrvexEngine;

// Moves a screen-placed object by easing its placement's offset: pixels
// from its anchor in x and y, distance from the camera in z.
public class ScreenPositionAnimation : LumoTransformAnimation<ScreenPositionAnimation>
{
    public ScreenPositioner placement;

    public ScreenPositionAnimation() : base(ANIM_TYPE.ScreenPosition, KitTransformValue.LocalPosition)
    {
    }

    protected override bool HasTarget { get { return placement != null; } }

    // Most of a write is the kit's own code, which a gone placement need not stop.
    protected override bool WriteFindsLoss { get { return false; } }

    protected override Vector3 ReadValue()
    {
        return placement.screenOffset;
    }

    protected override void WriteValue(Vector3 value)
    {
        placement.screenOffset = value;
        placement.ApplyPosition();
        KitTransform.Announce(placement, KitTransform.PositionMessage);
    }

    // The object moves at the first step.
    protected override void WriteStart(Vector3 value)
    {
        placement.screenOffset = value;
    }

    // The camera is taken again, in case the screen changed during the run.
    protected override void WriteEnd(Vector3 value)
    {
        placement.screenOffset = value;
        placement.UpdateCamera();
        placement.ApplyPosition();
        KitTransform.Announce(placement, KitTransform.PositionMessage);
    }

    protected override bool Bind(GameObject target)
    {
        if (target == null)
            return false;
        ScreenPositioner found = target.GetComponent(typeof(ScreenPositioner)) as ScreenPositioner;
        if (found == null)
        {
            Debug.LogError("screen position animation: no ScreenPositioner on " + target.name);
            return false;
        }
        placement = found;
        return base.Bind(target);
    }

    // A transition starts from where the object is on screen now, as an
    // offset of its own anchoring (the raw screen point only for an object
    // anchored bottom-left).
    protected override Vector3 TransitionStart()
    {
        return placement.OffsetFor(placement.transform.position);
    }
}
