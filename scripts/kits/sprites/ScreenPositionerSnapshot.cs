using OrvexEngine;

// A placement's settings as last applied at edit time.
public class ScreenPositionerSnapshot
{
    public ScreenAnchoring anchoring = new ScreenAnchoring(null);
    public Transform relativeObject;
    public Camera camera;
    public Vector3 position;
    public Vector3 screenOffset;
    public float pixelWidth;
    public float pixelHeight;

    // A hand-made move is taken as the new offset or undone; anything else
    // that differs asks for a new placement.
    public virtual bool HasChanged(ScreenPositioner placement)
    {
        if (placement.transform.position != position)
        {
            if (placement.followEditorMoves)
                placement.OffsetFromWorld(placement.transform.position);
            else
                placement.ApplyPosition();
            return true;
        }
        if (placement.screenOffset != screenOffset)
            return true;
        if (camera != null && placement.renderCamera != null &&
            (pixelWidth != placement.renderCamera.pixelWidth || pixelHeight != placement.renderCamera.pixelHeight))
            return true;
        if (!anchoring.SameAs(placement.anchoring))
            return true;
        if (camera != placement.renderCamera)
            return true;
        return relativeObject != placement.relativeObject;
    }

    // Drops a relative object nothing refers to, and one whose chain leads back here.
    public virtual bool Validate(ScreenPositioner placement)
    {
        ScreenAnchoring a = placement.anchoring;
        bool usesObject = a != null && (a.horizontal == HorizontalScreenAnchor.Object ||
                                        a.vertical == VerticalScreenAnchor.Object);
        if (!usesObject)
            placement.relativeObject = null;
        if (placement.relativeObject != null && !placement.HasNoDependencyCycle())
        {
            Debug.LogError("screen placement of " + placement.gameObject.name + " relative to " +
                           placement.relativeObject.name + " leads back to itself; the link is dropped");
            placement.relativeObject = null;
        }
        return true;
    }

    public virtual void Capture(ScreenPositioner placement)
    {
        position = placement.transform.position;
        screenOffset = placement.screenOffset;
        anchoring.CopyFrom(placement.anchoring);
        relativeObject = placement.relativeObject;
        camera = placement.renderCamera;
        if (camera != null)
        {
            pixelWidth = camera.pixelWidth;
            pixelHeight = camera.pixelHeight;
        }
    }
}
