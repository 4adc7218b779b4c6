using System;
using System.Collections.Generic;
using OrvexEngine;

public enum HorizontalScreenAnchor
{
    Keep = 0,
    Left = 1,
    Right = 2,
    Center = 3,
    Object = 4,
}

// Screen y grows upwards, so offsets from the top edge are normally negative.
public enum VerticalScreenAnchor
{
    Keep = 0,
    Top = 1,
    Bottom = 2,
    Center = 3,
    Object = 4,
}

// Which references a placement's offset is measured from.
[Serializable]
public class ScreenAnchoring
{
    public ScreenPositioner owner;
    public HorizontalScreenAnchor horizontal = HorizontalScreenAnchor.Left;
    public VerticalScreenAnchor vertical = VerticalScreenAnchor.Top;

    public ScreenAnchoring(ScreenPositioner owner)
    {
        this.owner = owner;
    }

    public ScreenAnchoring(ScreenPositioner owner, ScreenAnchoring other)
    {
        this.owner = owner;
        CopyFrom(other);
    }

    public ScreenPositioner Owner { get { return owner; } set { owner = value; } }

    public bool SameAs(ScreenAnchoring other)
    {
        return other != null && horizontal == other.horizontal && vertical == other.vertical;
    }

    public void CopyFrom(ScreenAnchoring other)
    {
        if (other == null)
            return;
        horizontal = other.horizontal;
        vertical = other.vertical;
    }
}

// Keeps its object at a place on the screen given in pixels from an edge,
// the centre or another object's screen place, at a distance from the
// camera; placed again whenever the camera (and so the screen size) changes.
// Placements relative to placed objects are resolved from the far end.
public class ScreenPositioner : MonoBehaviour, ICameraDependent
{
    // Sent to the object's components after every placement; nobody has to listen.
    const string kPlacedMessage = "OnScreenPlaced";

    public Camera renderCamera;
    public ScreenAnchoring anchoring;
    public Transform relativeObject;
    public ScreenPositionerSnapshot snapshot = new ScreenPositionerSnapshot();
    public Vector3 screenOffset = new Vector3(0f, 0f, 1f);
    public bool keepWorldDepth;
    public bool resolveChain = true;
    public bool followEditorMoves;
    public float screenWidth;
    public float screenHeight;
    protected bool started;
    protected bool initialized;
    // Edit-time snapshots start on the first check, not with the field's default.
    bool snapshotTaken;

    // ---- camera ----

    public virtual void UpdateCamera()
    {
        SetCamera(renderCamera);
    }

    public virtual void SetCamera(Camera camera)
    {
        if (camera == null || !enabled)
            return;
        renderCamera = camera;
        screenWidth = camera.pixelWidth;
        screenHeight = camera.pixelHeight;
        if (resolveChain || (Application.isEditor && !Application.isPlaying))
            PositionChain();
        else
            ApplyPosition();
    }

    public virtual Camera RenderCamera
    {
        get { return renderCamera; }
        set { SetCamera(value); }
    }

    // ---- edit time ----

    public virtual void OnDrawGizmos()
    {
        EditTimeCheck();
    }

    public virtual void OnValidate()
    {
        EditTimeCheck();
    }

    public virtual void EditTimeCheck()
    {
        if (Application.isPlaying)
            return;
        if (!snapshotTaken || snapshot == null)
        {
            snapshotTaken = true;
            snapshot = new ScreenPositionerSnapshot();
            snapshot.Capture(this);
        }
        snapshot.Validate(this);
        if (snapshot.HasChanged(this))
        {
            SetCamera(renderCamera);
            snapshot.Capture(this);
        }
    }

    // ---- life cycle ----

    public void Start()
    {
        if (started)
            return;
        started = true;
        ICameraDependent cameraUser = SiblingCameraUser();
        if (cameraUser != null && cameraUser.RenderCamera != null)
            renderCamera = cameraUser.RenderCamera;
        if (renderCamera == null)
            renderCamera = Camera.main;
        if (anchoring == null)
            anchoring = new ScreenAnchoring(this);
        else if (anchoring.owner != this)
            anchoring = new ScreenAnchoring(this, anchoring);
        SetCamera(renderCamera);
    }

    // A sprite or text that measures its screen pixels as it starts, which a
    // script can make it do before the engine has started this placement,
    // starts the placement of its object first: it then measures where the
    // placement puts it, not where the object stood before.
    public static void StartBeforeMeasuring(ICameraDependent placement)
    {
        ScreenPositioner p = placement as ScreenPositioner;
        if (p != null && !p.started && p.enabled && Application.isPlaying)
            p.Start();
    }

    ICameraDependent SiblingCameraUser()
    {
        foreach (Component c in GetComponents(typeof(MonoBehaviour)))
        {
            ICameraDependent user = c as ICameraDependent;
            if (user != null && !ReferenceEquals(c, this))
                return user;
        }
        return null;
    }

    void Initialize()
    {
        initialized = true;
        if (renderCamera != null)
        {
            screenWidth = renderCamera.pixelWidth;
            screenHeight = renderCamera.pixelHeight;
        }
    }

    // ---- placement ----

    public void SetScreenOffset(Vector3 offset)
    {
        screenOffset = offset;
        ApplyPosition();
    }

    public void SetScreenOffset(int x, int y, float depth)
    {
        SetScreenOffset(new Vector3(x, y, depth));
    }

    // Places the objects this one is relative to, far end first, then this
    // one. A chain that leads back into itself has no far end: it is refused
    // and this object placed alone.
    public void PositionChain()
    {
        List<ScreenPositioner> chain = DependencyChain();
        if (chain == null)
        {
            Debug.LogError("screen placement of " + gameObject.name + " is relative to a chain that leads back to " +
                           "itself; placing it alone");
            if (!initialized)
                Initialize();
            ApplyPosition();
            return;
        }
        for (int i = chain.Count - 1; i >= 0; --i)
        {
            if (!chain[i].initialized)
                chain[i].Initialize();
            chain[i].ApplyPosition();
        }
    }

    public void ApplyPosition()
    {
        if (!started)
            return;
        if (keepWorldDepth && renderCamera != null)
        {
            Plane cameraPlane = new Plane(renderCamera.transform.forward, renderCamera.transform.position);
            screenOffset.z = cameraPlane.GetDistanceToPoint(transform.position);
        }
        Vector3 p = WorldPositionFor(screenOffset);
        if (keepWorldDepth)
            transform.position = new Vector3(p.x, p.y, transform.position.z);
        else
            transform.position = p;
        SendMessage(kPlacedMessage, SendMessageOptions.DontRequireReceiver);
    }

    public Vector3 WorldPositionFor(Vector3 offset)
    {
        if (!initialized)
            Initialize();
        if (!UsableCamera("placed"))
            return transform.position;
        if (anchoring == null)
            anchoring = new ScreenAnchoring(this);
        Vector3 c = renderCamera.WorldToScreenPoint(transform.position);
        Vector3 q = offset;
        bool relative = relativeObject != null;
        Vector3 r = relative ? renderCamera.WorldToScreenPoint(relativeObject.position) : c;
        switch (anchoring.horizontal)
        {
        case HorizontalScreenAnchor.Keep: q.x = c.x; break;
        case HorizontalScreenAnchor.Right: q.x += screenWidth; break;
        case HorizontalScreenAnchor.Center: q.x += 0.5f * screenWidth; break;
        case HorizontalScreenAnchor.Object:
            if (relative)
                q.x += r.x;
            else
                q.x = c.x;
            break;
        }
        switch (anchoring.vertical)
        {
        case VerticalScreenAnchor.Keep: q.y = c.y; break;
        case VerticalScreenAnchor.Top: q.y += screenHeight; break;
        case VerticalScreenAnchor.Center: q.y += 0.5f * screenHeight; break;
        case VerticalScreenAnchor.Object:
            if (relative)
                q.y += r.y;
            else
                q.y = c.y;
            break;
        }
        return renderCamera.ScreenToWorldPoint(q);
    }

    // The inverse reads the camera's live pixel size; the forward mapping
    // the one captured when the camera was assigned.
    public void OffsetFromWorld(Vector3 world)
    {
        if (renderCamera == null || !UsableCamera("measured"))
            return;
        screenOffset = OffsetFor(world);
        if (resolveChain)
            PositionChain();
        else
            ApplyPosition();
    }

    // The offset that places this object at the world point; what the
    // anchoring ignores stays as it is now.
    public Vector3 OffsetFor(Vector3 world)
    {
        Vector3 screenOffset = this.screenOffset;
        if (renderCamera == null || !UsableCamera("measured"))
            return screenOffset;
        if (anchoring == null)
            anchoring = new ScreenAnchoring(this);
        Vector3 s = renderCamera.WorldToScreenPoint(world);
        float w = renderCamera.pixelWidth, h = renderCamera.pixelHeight;
        Vector3 r = relativeObject != null ? renderCamera.WorldToScreenPoint(relativeObject.position) : Vector3.zero;
        switch (anchoring.horizontal)
        {
        case HorizontalScreenAnchor.Left: screenOffset.x = s.x; break;
        case HorizontalScreenAnchor.Right: screenOffset.x = s.x - w; break;
        case HorizontalScreenAnchor.Center: screenOffset.x = s.x - w / 2f; break;
        case HorizontalScreenAnchor.Object:
            if (relativeObject != null)
                screenOffset.x = s.x - r.x;
            break;
        }
        switch (anchoring.vertical)
        {
        case VerticalScreenAnchor.Top: screenOffset.y = s.y - h; break;
        case VerticalScreenAnchor.Bottom: screenOffset.y = s.y; break;
        case VerticalScreenAnchor.Center: screenOffset.y = s.y - h / 2f; break;
        case VerticalScreenAnchor.Object:
            if (relativeObject != null)
                screenOffset.y = s.y - r.y;
            break;
        }
        screenOffset.z = s.z;
        return screenOffset;
    }

    // A camera to map through, with a screen to map onto: an empty view
    // would turn every position into NaN.
    bool UsableCamera(string what)
    {
        if (renderCamera == null)
        {
            Debug.LogError("screen placement of " + gameObject.name + " has no camera; not " + what);
            return false;
        }
        if (!(renderCamera.pixelWidth > 0f && renderCamera.pixelHeight > 0f))
        {
            Debug.LogError("screen placement of " + gameObject.name + ": camera " + renderCamera.name +
                           " has an empty view; not " + what);
            return false;
        }
        return true;
    }

    public Vector3 CurrentScreenPoint()
    {
        if (renderCamera == null)
            return Vector3.zero;
        return renderCamera.WorldToScreenPoint(transform.position);
    }

    public Vector3 ScreenToLocalOffset(Vector3 offset)
    {
        return transform.InverseTransformPoint(WorldPositionFor(offset));
    }

    public Vector3 ScreenToLocalPosition(Vector3 offset)
    {
        return ScreenToLocalOffset(offset) + transform.localPosition;
    }

    public bool HasNoDependencyCycle()
    {
        return DependencyChain() != null;
    }

    // This placement and those it depends on, nearest first; null when the
    // chain comes back to a placement already on it.
    List<ScreenPositioner> DependencyChain()
    {
        List<ScreenPositioner> chain = new List<ScreenPositioner>();
        chain.Add(this);
        ScreenPositioner p = PlacementOf(relativeObject);
        while (p != null)
        {
            if (chain.Contains(p))
                return null;
            chain.Add(p);
            p = PlacementOf(p.relativeObject);
        }
        return chain;
    }

    static ScreenPositioner PlacementOf(Transform t)
    {
        return t == null ? null : t.GetComponent(typeof(ScreenPositioner)) as ScreenPositioner;
    }
}
