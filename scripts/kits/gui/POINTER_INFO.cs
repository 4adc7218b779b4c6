using OrvexEngine;

// One pointer as the controls see it: a touch, the mouse or the manager's
// ray pointer, seen through one UI camera. A value type: every control gets
// its own copy.
public struct POINTER_INFO
{
    public enum POINTER_ACTION
    {
        IDLE = 0,
        DOWN = 1,
        UP = 2,
        CLICK = 3,
        HOVER_MOVE = 4,
        LEAVE = 5,
        UP_OUTSIDE = 6,
        DRAG_MOVE = 7,
    }

    public enum POINTER_KIND
    {
        MOUSE_POINTER = 1,
        TOUCH_POINTER = 2,
        RAY_POINTER = 4,
    }

    public POINTER_KIND kind;
    public Camera camera;
    public int id;
    public int pressSerial;
    public POINTER_ACTION action;
    public RaycastHit rayHit;
    public bool pressed;
    public Vector3 position;
    public Vector3 pressPosition;
    // For the mouse, z carries the scroll wheel.
    public Vector3 delta;
    public bool clickPending;
    public Ray ray;
    public Ray previousRay;
    public float maxRayDistance;
    public IUIObject target;
    public int layerMask;
    public bool forwardedByControl;
    public float pressTime;

    // Everything but the forwarding mark, which belongs to the copy's holder.
    public void CopyFrom(POINTER_INFO other)
    {
        bool forwarded = forwardedByControl;
        this = other;
        forwardedByControl = forwarded;
    }

    // The device's part only; the camera's part (rays, reach, target) stays.
    public void CopyInputFrom(POINTER_INFO other)
    {
        pressSerial = other.pressSerial;
        action = other.action;
        pressed = other.pressed;
        position = other.position;
        pressPosition = other.pressPosition;
        delta = other.delta;
        clickPending = other.clickPending;
        pressTime = other.pressTime;
        rayHit = default(RaycastHit);
    }

    // A fresh press: the previous press's state goes, the identity stays.
    public void Reset(int serial)
    {
        pressSerial = serial;
        action = POINTER_ACTION.IDLE;
        pressed = false;
        position = Vector3.zero;
        pressPosition = Vector3.zero;
        delta = Vector3.zero;
        ray = default(Ray);
        previousRay = default(Ray);
        clickPending = true;
        rayHit = default(RaycastHit);
        pressTime = 0f;
    }
}

// A camera the GUI is drawn with and hit-tested through.
[System.Serializable]
public class UICameraEntry
{
    public Camera camera;
    public int layerMask = -1;
    public float maxRayDistance = float.PositiveInfinity;

    public UICameraEntry()
    {
    }

    public UICameraEntry(Camera camera, int layerMask, float maxRayDistance)
    {
        this.camera = camera;
        this.layerMask = layerMask;
        this.maxRayDistance = maxRayDistance;
    }
}
