using OrvexEngine;

// Pointer records and their polling: one record per UI camera and pointer
// slot, filled in place once per frame from the mouse, the touches or the
// ray pointer.
public partial class UIManager
{
    public delegate void PointerPoller();

    const string kWheelAxis = "Mouse ScrollWheel";

    POINTER_INFO[,] pointerTable = new POINTER_INFO[0, 0];
    POINTER_INFO rayPointer;
    int[] polledIds = new int[0];
    int polledCount;
    PointerPoller pollPointers;
    int pressCounter;
    bool mouseButtonDown;
    bool rayPressed;
    int scriptRayState;
    Transform rayCameraTransform;
    float realTimeNow;
    float realTimeLast;
    float realTimeDelta;
    int lastPolledFrame = -1;
    Vector3 scratchVector;

    public int ScriptRayState
    {
        get { return scriptRayState; }
        set { scriptRayState = value; }
    }

    public virtual void Update()
    {
        realTimeNow = Time.realtimeSinceStartup;
        realTimeDelta = realTimeNow - realTimeLast;
        realTimeLast = realTimeNow;
        if (lastPolledFrame == Time.frameCount || !Registered)
            return;
        lastPolledFrame = Time.frameCount;
        if (pollPointers == null)
            return;
        pollPointers();
        if (Alive(focusControl))
        {
            KeyboardStep();
        }
        else if (focusControl != null)
        {
            // The focused control is gone: its keyboard goes with it.
            focusControl = null;
            CloseKeyboard();
        }
        DispatchPointers();
    }

    public void SetupPointers()
    {
        if (!started)
        {
            Start();
            return;
        }
        int cameraCount = cameras == null ? 0 : cameras.Length;
        pointerTable = new POINTER_INFO[cameraCount, maxPointers];
        rayPointer = new POINTER_INFO();
        polledCount = 0;
        pollPointers = null;

        Camera aim = raySourceCamera != null ? raySourceCamera : Camera.main;
        if (aim != null)
            rayCameraTransform = aim.gameObject.transform;
        else if (UsesRay(inputSource))
            Debug.LogError("UIManager: no camera aims the ray pointer; set raySourceCamera or tag a main camera");

        switch (inputSource)
        {
            case INPUT_SOURCE.MOUSE_ONLY:
                PrepareMouse();
                pollPointers = PollMouse;
                break;
            case INPUT_SOURCE.TOUCH_ONLY:
                PrepareTouches();
                pollPointers = PollTouches;
                break;
            case INPUT_SOURCE.TOUCH_AUTO:
                PrepareTouches();
                for (int c = 0; c < cameraCount; ++c)
                    pointerTable[c, pointerCount - 1].kind = POINTER_INFO.POINTER_KIND.MOUSE_POINTER;
                pollPointers = PollTouches;
                break;
            case INPUT_SOURCE.RAY_ONLY:
                PrepareRay();
                pollPointers = PollRay;
                break;
            case INPUT_SOURCE.MOUSE_PLUS_RAY:
                PrepareMouse();
                PrepareRay();
                pollPointers = PollMouseAndRay;
                break;
            case INPUT_SOURCE.TOUCH_PLUS_RAY:
                PrepareTouches();
                PrepareRay();
                pollPointers = PollTouchesAndRay;
                break;
            default:
                Debug.LogError("UIManager: input source " + (int)inputSource +
                               " is none of 0 to 5; no pointer is polled");
                break;
        }
    }

    static bool UsesRay(INPUT_SOURCE source)
    {
        return source == INPUT_SOURCE.RAY_ONLY || source == INPUT_SOURCE.MOUSE_PLUS_RAY ||
               source == INPUT_SOURCE.TOUCH_PLUS_RAY;
    }

    void PrepareRecord(int c, int slot, POINTER_INFO.POINTER_KIND kind)
    {
        UICameraEntry entry = cameras[c];
        pointerTable[c, slot].kind = kind;
        pointerTable[c, slot].id = slot;
        if (entry == null)
            return;
        pointerTable[c, slot].camera = entry.camera;
        pointerTable[c, slot].maxRayDistance = entry.maxRayDistance;
        pointerTable[c, slot].layerMask = entry.layerMask;
    }

    void PrepareMouse()
    {
        for (int c = 0; c < pointerTable.GetLength(0); ++c)
            PrepareRecord(c, 0, POINTER_INFO.POINTER_KIND.MOUSE_POINTER);
        if (polledIds.Length > 0)
            polledIds[0] = 0;
        polledCount = 1;
    }

    void PrepareTouches()
    {
        for (int c = 0; c < pointerTable.GetLength(0); ++c)
            for (int slot = 0; slot < maxPointers; ++slot)
                PrepareRecord(c, slot, POINTER_INFO.POINTER_KIND.TOUCH_POINTER);
    }

    void PrepareRay()
    {
        rayPointer.kind = POINTER_INFO.POINTER_KIND.RAY_POINTER;
        rayPointer.id = -1;
        rayPointer.camera = raySourceCamera;
        rayPointer.maxRayDistance = rayMaxDistance;
        rayPointer.layerMask = rayLayerMask;
    }

    void SlopTest(ref POINTER_INFO record)
    {
        scratchVector = record.pressPosition - record.position;
        if (Mathf.Abs(scratchVector.x) > clickSlop || Mathf.Abs(scratchVector.y) > clickSlop)
            record.clickPending = false;
    }

    bool CameraUsable(int c)
    {
        UICameraEntry entry = cameras[c];
        return entry != null && entry.camera != null && entry.camera.gameObject.active;
    }

    static void AimRay(ref POINTER_INFO record, Camera cam)
    {
        record.previousRay = record.ray;
        if (cam != null)
            record.ray = cam.ScreenPointToRay(record.position);
    }

    public void PollMouse()
    {
        if (pointerTable.GetLength(0) == 0)
            return;
        Vector3 mouse = Input.mousePosition;
        mouseButtonDown = Input.GetMouseButton(0);
        float wheel = Input.GetAxis(kWheelAxis) * realTimeDelta;
        PollButton(ref pointerTable[0, 0], mouseButtonDown, mouse);
        if (wheel != 0f)
            pointerTable[0, 0].delta.z = wheel;
        pointerTable[0, 0].position = mouse;
        AimRay(ref pointerTable[0, 0], cameras[0] == null ? null : cameras[0].camera);
        for (int c = 1; c < pointerTable.GetLength(0); ++c)
        {
            if (cameras[c] == null || cameras[c].camera == null)
            {
                RemoveCamera(c);
                continue;
            }
            if (!cameras[c].camera.gameObject.active)
                continue;
            pointerTable[c, 0].CopyInputFrom(pointerTable[0, 0]);
            AimRay(ref pointerTable[c, 0], cameras[c].camera);
        }
    }

    void PollButton(ref POINTER_INFO r, bool down, Vector3 mouse)
    {
        if (down && r.pressed)
        {
            if (mouse != r.position)
            {
                r.action = POINTER_INFO.POINTER_ACTION.DRAG_MOVE;
                r.delta = mouse - r.position;
                r.position = mouse;
                if (r.clickPending)
                    SlopTest(ref r);
            }
            else
            {
                r.action = POINTER_INFO.POINTER_ACTION.IDLE;
                r.delta = Vector3.zero;
            }
        }
        else if (down)
        {
            Press(ref r);
            r.delta = mouse - r.position;
            r.pressPosition = mouse;
        }
        else if (r.pressed)
        {
            r.delta = mouse - r.position;
            r.position = mouse;
            if (r.clickPending)
                SlopTest(ref r);
            Release(ref r);
        }
        else if (mouse != r.position)
        {
            r.action = POINTER_INFO.POINTER_ACTION.HOVER_MOVE;
            r.delta = mouse - r.position;
            r.position = mouse;
        }
        else
        {
            r.action = POINTER_INFO.POINTER_ACTION.IDLE;
            r.delta = Vector3.zero;
        }
    }

    void Press(ref POINTER_INFO r)
    {
        ++pressCounter;
        r.Reset(pressCounter);
        r.action = POINTER_INFO.POINTER_ACTION.DOWN;
        r.pressed = true;
        r.clickPending = true;
        r.pressTime = Time.time;
        r.target = null;
    }

    static void Release(ref POINTER_INFO r)
    {
        r.action = r.clickPending ? POINTER_INFO.POINTER_ACTION.CLICK : POINTER_INFO.POINTER_ACTION.UP;
        r.pressed = false;
        r.pressTime = 0f;
    }

    public void PollTouches()
    {
        int cameraCount = pointerTable.GetLength(0);
        int touches = Input.touchCount;
        polledCount = 0;
        if (cameraCount == 0)
            return;
        Camera first = cameras[0] == null ? null : cameras[0].camera;
        for (int i = 0; i < touches && polledCount < maxPointers; ++i)
        {
            Touch t = Input.GetTouch(i);
            int slot = t.fingerId;
            if (slot < 0)
            {
                Debug.LogError("UIManager: touch " + i + " has the finger id " + slot + "; it is ignored");
                continue;
            }
            if (slot > touchSlotCount - 1)
                slot = touchSlotCount - 1;
            if (slot < 0)
                continue;
            polledIds[polledCount++] = slot;
            Vector3 at = new Vector3(t.position.x, t.position.y, 0f);
            Vector3 moved = new Vector3(t.deltaPosition.x, t.deltaPosition.y, 0f);
            PollTouch(ref pointerTable[0, slot], t.phase, at, moved);
            pointerTable[0, slot].position = at;
            AimRay(ref pointerTable[0, slot], first);
        }
        // Unlike the mouse, the fingers never drop a camera from the list;
        // missing and inactive ones are only passed over.
        for (int c = 1; c < cameraCount; ++c)
        {
            if (!CameraUsable(c))
                continue;
            for (int i = 0; i < polledCount; ++i)
            {
                int s = polledIds[i];
                pointerTable[c, s].CopyInputFrom(pointerTable[0, s]);
                AimRay(ref pointerTable[c, s], cameras[c].camera);
            }
        }
    }

    void PollTouch(ref POINTER_INFO r, TouchPhase phase, Vector3 at, Vector3 moved)
    {
        switch (phase)
        {
            case TouchPhase.Began:
                Press(ref r);
                r.delta = Vector3.zero;
                r.pressPosition = at;
                break;
            case TouchPhase.Moved:
                r.action = POINTER_INFO.POINTER_ACTION.DRAG_MOVE;
                r.delta = moved;
                r.position = at;
                if (r.clickPending)
                    SlopTest(ref r);
                break;
            case TouchPhase.Stationary:
                r.action = POINTER_INFO.POINTER_ACTION.IDLE;
                r.delta = Vector3.zero;
                break;
            default:
                // No slop test at the lift: a last jump still clicks.
                Release(ref r);
                r.delta = moved;
                break;
        }
    }

    // Where the ray pointer aims. An endless reach would put the point at
    // infinity, where it never moves and every release clicks; the camera's
    // far plane stands in for it.
    Vector3 RayPoint()
    {
        float reach = rayMaxDistance;
        if (float.IsInfinity(reach) || float.IsNaN(reach))
        {
            Camera aim = rayCameraTransform.GetComponent<Camera>();
            reach = aim != null ? aim.farClipPlane : 1000f;
        }
        return rayCameraTransform.position + rayCameraTransform.forward * reach;
    }

    public void PollRay()
    {
        if (rayCameraTransform == null)
            return;
        if (!string.IsNullOrEmpty(rayButton))
        {
            rayPressed = Input.GetButton(rayButton);
        }
        else
        {
            rayPressed = scriptRayState != 0;
            if (scriptRayState == 1)
                scriptRayState = 0;
        }
        PollRayRecord(ref rayPointer);
    }

    void PollRayRecord(ref POINTER_INFO r)
    {
        Vector3 point = RayPoint();
        bool moved = rayCameraTransform.forward != r.ray.direction || rayCameraTransform.position != r.ray.origin;
        if (rayPressed && r.pressed)
        {
            if (moved)
            {
                r.action = POINTER_INFO.POINTER_ACTION.DRAG_MOVE;
                r.delta = point - r.position;
                r.position = point;
                if (r.clickPending && (r.pressPosition - r.position).sqrMagnitude > rayClickSlop * rayClickSlop)
                    r.clickPending = false;
            }
            else
            {
                r.action = POINTER_INFO.POINTER_ACTION.IDLE;
                r.delta = Vector3.zero;
            }
        }
        else if (rayPressed)
        {
            Press(ref r);
            r.pressPosition = point;
            r.delta = r.pressPosition - r.position;
            r.position = r.pressPosition;
        }
        else if (r.pressed)
        {
            r.delta = point - r.position;
            r.position = point;
            Release(ref r);
        }
        else if (moved)
        {
            r.action = POINTER_INFO.POINTER_ACTION.HOVER_MOVE;
            r.delta = point - r.position;
            r.position = point;
        }
        else
        {
            r.action = POINTER_INFO.POINTER_ACTION.IDLE;
            r.delta = Vector3.zero;
        }
        r.previousRay = r.ray;
        r.ray = new Ray(rayCameraTransform.position, rayCameraTransform.forward);
    }

    public void PollMouseAndRay()
    {
        PollMouse();
        PollRay();
    }

    public void PollTouchesAndRay()
    {
        PollTouches();
        PollRay();
    }
}
