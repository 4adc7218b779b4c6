using System.Collections.Generic;
using OrvexEngine;

// The kit's scrolling list: a row or a column of items inside a window,
// dragged with the finger, coasting after release, springing back from its
// ends, snapping to items, scrolled to an item on request, and driven by a
// slider as its scroll bar. The items are children of one content holder,
// and scrolling moves only the holder; items outside the window are hidden
// and the ones on its edges clipped.
//
// The class is one behaviour in five files:
//   UIScrollingList.cs         fields, set-up, the window and its sizes
//   UIScrollingListLayout.cs   the scroll position, seeking, adding and laying out
//   UIScrollingListInput.cs    the frame's motion, pointers, drags, snapping, selection
//   UIScrollingListClip.cs     showing and clipping the items in the window
//   UIScrollingListItems.cs    removing items, the selection, the control interfaces
//
// Scroll position 0 shows the start of the content, 1 its end; outside 0..1
// the content is pulled past an end and springs back. A list whose content
// fits its window has no range to scroll and stays at 0. Motion runs on
// real time, so a list still scrolls at a time scale of 0.
public partial class UIScrollingList : MonoBehaviour, IUIDraggable, IUIObject
{
    public enum ORIENTATION
    {
        HORIZONTAL = 0,
        VERTICAL = 1,
    }

    // Horizontal lists run left to right (0) or right to left; vertical
    // ones top to bottom (0) or bottom to top.
    public enum DIRECTION
    {
        TtoB_LtoR = 0,
        BtoT_RtoL = 1,
    }

    // Across the list: top (horizontal lists) or left (vertical ones), the
    // centre, bottom or right; any other value centres.
    public enum ALIGNMENT
    {
        LEFT_TOP = 0,
        CENTER = 1,
        RIGHT_BOTTOM = 2,
    }

    const string kContentHolderName = "Content";
    const float kColliderDepth = 0.001f;
    const float kColliderBehind = 0.01f;

    public UIValueSlider positionSlider;
    public Camera renderCamera;
    public GameObject[] presetItems = new GameObject[0];
    public PrefabEntry[] prefabEntries = new PrefabEntry[0];
    public MonoBehaviour invokeTarget;
    public string invokeMethod = "";
    public SpriteManager spriteManager;
    protected List<LumoAnimation> runningMoves = new List<LumoAnimation>();
    protected LumoAnimation extentMove;
    protected IUIListObject selectedItem;
    // The item tapped last, or the control tapped inside a group item.
    protected IUIObject clickedItem;
    public GameObject contentHolder;
    protected List<IUIListObject> items = new List<IUIListObject>();
    protected List<IUIListObject> shownItems = new List<IUIListObject>();
    protected List<IUIListObject> shownScratch = new List<IUIListObject>();
    protected IUIContainer container;
    protected PointerHandler pointerHandler;
    protected ChangeHandler changeHandler;
    protected ItemSnappedHandler seekStartedDelegate;
    protected List<IUIListObject> pendingItems = new List<IUIListObject>();
    protected LumoAnimation.Interpolator seekCurve;
    protected IUIListObject seekTarget;
    protected DragDropHandler dragDropHandler;
    public bool draggable = true;
    public float wheelScale = 100f;
    public float coastFriction = 0.04f;
    public bool snapOnRelease;
    public float snapMinTime = 1f;
    public LumoAnimation.EASING_TYPE seekEasing = LumoAnimation.EASING_TYPE.ExponentialOut;
    public ORIENTATION layoutAxis = ORIENTATION.HORIZONTAL;
    public DIRECTION layoutDirection = DIRECTION.TtoB_LtoR;
    public ALIGNMENT crossAlignment = ALIGNMENT.CENTER;
    public Vector2 windowSize;
    protected Vector2 windowWorldSize;
    public bool sizesInPixels;
    protected Rect3D windowRect;
    public float gap;
    protected float gapWorld;
    public bool gapAtEnds = true;
    public float endMargin;
    protected float endMarginWorld;
    public bool activateAdded = true;
    public bool hideOutside = true;
    public bool reclipOnMove;
    public bool layoutOnAdd = true;
    public float dragDistance = float.NaN;
    public bool dropPointersOnDisable;
    public LumoAnimation.EASING_TYPE moveEasing = LumoAnimation.EASING_TYPE.ExponentialOut;
    public float moveTime = 0.5f;
    public float moveDelay;
    public bool lockInputWhileMoving = true;
    protected bool animateThisLayout;
    protected bool animateRangeChange;
    public bool relayoutOnEnable = true;
    protected float contentLength;
    protected float scrollPosition;
    protected bool controlEnabled = true;
    protected Vector3 lastWorldPosition;
    protected Quaternion lastWorldRotation;
    protected Vector3 lastWorldScale;
    protected bool started;
    protected bool initialized;
    protected bool insertedMidList;
    protected bool scrolling;
    protected bool released = true;
    protected float speedSmoothing;
    protected float smoothedSpeed;
    protected float overdragRoom;
    protected float stepDelta;
    protected float restSpeedLog = Mathf.Log(0.0001f);
    protected float lastRealTime;
    protected float frameDelta;
    public float speedSampleInterval = 0.06f;
    protected float sampleClock;
    protected float scrollRange;
    protected float seekDuration;
    protected float seekFrom;
    protected float seekTo;
    protected float seekChange;
    protected float seekElapsed;
    protected bool seeking;
    protected bool dragMoved;
    protected float worldPerPixel;
    // Kept for scripts; the list's own disable handling reads
    // dropPointersOnDisable.
    protected bool releaseOnDisable;
    // Whether this list holds one of the UI manager's input blocks for its
    // moves: it gives back only what it took, however its moves end.
    protected bool holdingInput;

    // ---- set-up ----

    public virtual void Awake()
    {
        Initialize();
    }

    // Once, on first use: also from the adding operations, which may run
    // before the engine woke the list.
    protected void Initialize()
    {
        if (initialized)
            return;
        initialized = true;
        if (layoutDirection == DIRECTION.BtoT_RtoL)
            scrollPosition = 1f;
        seekCurve = LumoAnimation.GetInterpolator(seekEasing);
        speedSmoothing = speedSampleInterval / 0.045f;
    }

    public virtual void Start()
    {
        if (started)
            return;
        started = true;
        Initialize();
        if (contentHolder == null)
        {
            contentHolder = new GameObject(kContentHolderName);
            contentHolder.layer = gameObject.layer;
            Transform t = contentHolder.transform;
            t.parent = transform;
            t.localPosition = Vector3.zero;
            t.localRotation = Quaternion.identity;
            t.localScale = Vector3.one;
        }
        ComputeSizes();
        lastRealTime = Time.realtimeSinceStartup;
        lastWorldPosition = transform.position;
        lastWorldRotation = transform.rotation;
        lastWorldScale = transform.lossyScale;
        UpdateWindowRect();
        if (positionSlider != null)
        {
            positionSlider.AddChangeHandler(SliderMoved);
            positionSlider.AddPointerHandler(SliderPointer);
        }
        if (presetItems != null)
        {
            foreach (GameObject preset in presetItems)
                if (preset != null)
                    AddItem(preset);
        }
        CreatePrefabItems();
        if (float.IsNaN(dragDistance) && UIManager.Exists())
            dragDistance = UIManager.Instance.clickSlop;
    }

    void CreatePrefabItems()
    {
        if (prefabEntries == null || prefabEntries.Length == 0)
            return;
        GameObject first = prefabEntries[0] != null ? prefabEntries[0].prefab : null;
        foreach (PrefabEntry entry in prefabEntries)
        {
            if (entry == null)
                continue;
            GameObject prefab = entry.prefab != null ? entry.prefab : first;
            if (prefab == null)
                continue;
            CreateItem(prefab, string.IsNullOrEmpty(entry.text) ? null : entry.text);
        }
    }

    // The scroll bar moves the content where it is, without touching the
    // motion; its release snaps when the list snaps.
    void SliderMoved(IUIObject slider)
    {
        if (positionSlider != null)
            PlaceContent(positionSlider.Value);
    }

    void SliderPointer(ref POINTER_INFO ptr)
    {
        if (!snapOnRelease)
            return;
        if (ptr.action == POINTER_INFO.POINTER_ACTION.UP || ptr.action == POINTER_INFO.POINTER_ACTION.CLICK ||
            ptr.action == POINTER_INFO.POINTER_ACTION.UP_OUTSIDE)
            SnapToNearestItem();
    }

    // ---- the window ----

    public void RefreshForCamera()
    {
        ComputeSizes();
        UpdateWindowRect();
        RelayoutMeasured();
    }

    // The window in world units, from pixels when the sizes are in pixels;
    // the drag surface covers it, a little behind the items.
    public void ComputeSizes()
    {
        if (renderCamera == null)
        {
            if (UIManager.Exists() && UIManager.Instance.cameras != null && UIManager.Instance.cameras.Length > 0 &&
                UIManager.Instance.cameras[0] != null && UIManager.Instance.cameras[0].camera != null)
                renderCamera = UIManager.Instance.cameras[0].camera;
            else
                renderCamera = Camera.main;
        }
        if (sizesInPixels)
        {
            CalcWorldPerPixel();
            windowWorldSize = windowSize * worldPerPixel;
            gapWorld = gap * worldPerPixel;
            endMarginWorld = endMargin * worldPerPixel;
        }
        else
        {
            windowWorldSize = windowSize;
            gapWorld = gap;
            endMarginWorld = endMargin;
        }
        if (draggable)
            FitDragSurface();
        foreach (IUIListObject item in items)
            item.UpdateCamera();
    }

    void FitDragSurface()
    {
        Collider own = collider;
        BoxCollider box = own as BoxCollider;
        if (own == null)
        {
            box = (BoxCollider)gameObject.AddComponent(typeof(BoxCollider));
            // Rays see a trigger that moves with a panel through its body.
            if (rigidbody == null)
            {
                Rigidbody body = (Rigidbody)gameObject.AddComponent(typeof(Rigidbody));
                body.isKinematic = true;
            }
        }
        else if (box == null)
        {
            Debug.LogWarning("Scrolling list \"" + name + "\" has a collider that is no box; it is left as it is");
            return;
        }
        box.size = new Vector3(windowWorldSize.x, windowWorldSize.y, kColliderDepth);
        box.center = new Vector3(0f, 0f, kColliderBehind);
        box.isTrigger = true;
    }

    // The world length of one screen pixel at the list's depth.
    void CalcWorldPerPixel()
    {
        if (renderCamera == null)
        {
            Debug.LogWarning("Scrolling list \"" + name + "\" has no camera to measure its pixels with");
            return;
        }
        worldPerPixel = WorldPerPixel(renderCamera);
    }

    float WorldPerPixel(Camera cam)
    {
        Transform c = cam.transform;
        Plane plane = new Plane(c.forward, c.position);
        float d = plane.GetDistanceToPoint(transform.position);
        return Vector3.Distance(cam.ScreenToWorldPoint(new Vector3(0f, 1f, d)),
                                cam.ScreenToWorldPoint(new Vector3(0f, 0f, d)));
    }

    // A window of that many pixels as the camera sees it; the pixel
    // settings are left as they are.
    public void SetWindowPixels(Camera cam, int width, int height)
    {
        if (cam == null)
        {
            Debug.LogWarning("Scrolling list \"" + name + "\" was given no camera to size its window with");
            return;
        }
        float units = WorldPerPixel(cam);
        windowWorldSize = new Vector2(width * units, height * units);
        UpdateWindowRect();
        RelayoutMeasured();
    }

    // The window as a world-space rectangle; the items' texts are clipped
    // to it, the items themselves by the clipping pass.
    public void UpdateWindowRect()
    {
        float w = windowWorldSize.x, h = windowWorldSize.y;
        windowRect.FromPoints(new Vector3(-w * 0.5f, h * 0.5f, 0f), new Vector3(w * 0.5f, h * 0.5f, 0f),
                              new Vector3(-w * 0.5f, -h * 0.5f, 0f));
        windowRect.MultFast(transform.localToWorldMatrix);
        foreach (IUIListObject item in items)
        {
            SpriteText label = item.TextObject;
            if (label != null)
                label.ClippingRect = windowRect;
        }
    }

    public Vector2 WindowWorldSize
    {
        get { return windowWorldSize; }
    }

    public Rect3D WindowRect
    {
        get { return windowRect; }
    }
}
