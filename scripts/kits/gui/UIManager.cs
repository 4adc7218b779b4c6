using System.Collections.Generic;
using OrvexEngine;

// The GUI kit's centre: one per scene. It turns the touches, the mouse and a
// camera-driven ray pointer into pointer records, hit-tests them through the
// UI cameras, hands them to the controls and holds the keyboard focus.
// Pointer polling, dispatch and the focus live in the other UIManager files.
public partial class UIManager : MonoBehaviour
{
    public enum INPUT_SOURCE
    {
        MOUSE_ONLY = 0,
        TOUCH_ONLY = 1,
        TOUCH_AUTO = 2,
        RAY_ONLY = 3,
        MOUSE_PLUS_RAY = 4,
        TOUCH_PLUS_RAY = 5,
    }

    // The device whose model has room for eleven fingers.
    const string kElevenTouchModel = "iPad";

    static UIManager s_Instance;

    public INPUT_SOURCE inputSource = INPUT_SOURCE.TOUCH_AUTO;
    public UICameraEntry[] cameras = new UICameraEntry[] { new UICameraEntry() };
    public Camera raySourceCamera;
    public TextAsset defaultFont;
    public Material defaultFontMaterial;
    public string rayButton = "Fire1";
    public float clickSlop = 8f;
    public float rayClickSlop = 2f;
    public float rayMaxDistance = float.PositiveInfinity;
    public int rayLayerMask = -1;
    public bool rayCanFocus;
    public bool reportBareColliders = true;
    public bool inputBlocked;
    public float dragOffsetDefault = 1f;
    public int dragReturnEasingDefault = 22;
    public float dragReturnDurationDefault = 1f;
    public bool keyboardRotatesToPortrait = true;
    public bool keyboardRotatesToPortraitUpsideDown = true;
    public bool keyboardRotatesToLandscapeLeft = true;
    public bool keyboardRotatesToLandscapeRight = true;

    int maxPointers;
    int touchSlotCount;
    int pointerCount;
    bool awakened;
    bool started;
    int blockCount;

    // The registered manager, located on first use.
    public static UIManager Instance
    {
        get
        {
            if (s_Instance == null && !Locate() && Application.isEditor)
                Debug.LogError("UIManager: there is no UIManager in the scene");
            return s_Instance;
        }
    }

    public static bool Exists()
    {
        return s_Instance != null || Locate();
    }

    // A manager in the scene that has not woken yet registers itself now.
    static bool Locate()
    {
        s_Instance = null;
        UIManager found = (UIManager)FindObjectOfType(typeof(UIManager));
        if (found != null)
            found.Awake();
        return s_Instance != null;
    }

    // Only the registered manager polls and dispatches: a second one would
    // deliver every event twice.
    bool Registered
    {
        get { return ReferenceEquals(s_Instance, this); }
    }

    public virtual void Awake()
    {
        if (awakened)
            return;
        awakened = true;
        if (s_Instance != null && s_Instance != this)
            Debug.LogError("UIManager: a second UIManager on '" + gameObject.name +
                           "' is ignored; the scene already has one on '" + s_Instance.gameObject.name + "'");
        else
            s_Instance = this;

        if (inputSource == INPUT_SOURCE.TOUCH_AUTO && !Application.isEditor)
            inputSource = INPUT_SOURCE.TOUCH_ONLY;
        if (inputSource == INPUT_SOURCE.TOUCH_ONLY || inputSource == INPUT_SOURCE.TOUCH_PLUS_RAY)
        {
            TouchScreenKeyboard.autorotateToPortrait = keyboardRotatesToPortrait;
            TouchScreenKeyboard.autorotateToPortraitUpsideDown = keyboardRotatesToPortraitUpsideDown;
            TouchScreenKeyboard.autorotateToLandscapeLeft = keyboardRotatesToLandscapeLeft;
            TouchScreenKeyboard.autorotateToLandscapeRight = keyboardRotatesToLandscapeRight;
            maxPointers = SystemInfo.deviceModel == kElevenTouchModel ? 11 : 5;
        }
        else
        {
            maxPointers = inputSource == INPUT_SOURCE.TOUCH_AUTO ? 12 : 1;
        }
        bool mouseSlot = inputSource == INPUT_SOURCE.MOUSE_ONLY || inputSource == INPUT_SOURCE.TOUCH_AUTO ||
                         inputSource == INPUT_SOURCE.MOUSE_PLUS_RAY;
        touchSlotCount = mouseSlot ? maxPointers - 1 : maxPointers;

        if (cameras == null || cameras.Length == 0)
            cameras = new UICameraEntry[] { new UICameraEntry(Camera.main, -1, float.PositiveInfinity) };
        else
            RepairCameras();
        if (raySourceCamera == null && cameras[0] != null)
            raySourceCamera = cameras[0].camera;
    }

    public virtual void Start()
    {
        if (started)
            return;
        started = true;
        Awake();
        pointerCount = maxPointers;
        polledIds = new int[maxPointers];
        pointerEngaged = new bool[pointerCount];
        missList = new NonUIHitInfo[maxPointers];
        missQueued = new bool[pointerCount];
        missCount = 0;
        SetupPointers();
    }

    public virtual void OnLevelWasLoaded(int level)
    {
        RepairCameras();
        if (raySourceCamera == null)
            raySourceCamera = Camera.main;
        if (FocusControl == null)
            SetFocus(null);
        inputBlocked = false;
        blockCount = 0;
    }

    public virtual void OnDestroy()
    {
        if (Registered)
            s_Instance = null;
    }

    void RepairCameras()
    {
        if (cameras == null)
            return;
        for (int i = 0; i < cameras.Length; ++i)
        {
            if (cameras[i] == null)
                cameras[i] = new UICameraEntry();
            if (cameras[i].camera == null)
                cameras[i].camera = Camera.main;
        }
    }

    public void AddCamera(Camera cam, int mask, float distance, int index)
    {
        int count = cameras == null ? 0 : cameras.Length;
        index = Mathf.Clamp(index, 0, count);
        List<UICameraEntry> list = new List<UICameraEntry>(count + 1);
        if (cameras != null)
            list.AddRange(cameras);
        list.Insert(index, new UICameraEntry(cam, mask, distance));
        ChangeCameras(list.ToArray());
    }

    public void RemoveCamera(int index)
    {
        if (cameras == null || cameras.Length == 0)
        {
            Debug.LogError("UIManager.RemoveCamera: there is no camera to remove");
            return;
        }
        index = Mathf.Clamp(index, 0, cameras.Length - 1);
        List<UICameraEntry> list = new List<UICameraEntry>(cameras);
        list.RemoveAt(index);
        ChangeCameras(list.ToArray());
    }

    public void ReplaceCamera(int index, Camera cam)
    {
        if (cameras == null || cameras.Length == 0)
        {
            Debug.LogError("UIManager.ReplaceCamera: there is no camera to replace");
            return;
        }
        index = Mathf.Clamp(index, 0, cameras.Length - 1);
        UICameraEntry[] changed = (UICameraEntry[])cameras.Clone();
        UICameraEntry old = changed[index];
        changed[index] = new UICameraEntry(cam, old == null ? -1 : old.layerMask,
                                           old == null ? float.PositiveInfinity : old.maxRayDistance);
        ChangeCameras(changed);
    }

    // The pointer table is rebuilt from nothing; controls a pointer holds are
    // let go first, or they would wait for a release that never comes.
    void ChangeCameras(UICameraEntry[] changed)
    {
        ReleaseAllTargets();
        cameras = changed;
        SetupPointers();
    }

    public void BlockInput()
    {
        inputBlocked = true;
        ++blockCount;
    }

    public void UnblockInput()
    {
        --blockCount;
        if (blockCount < 1)
        {
            blockCount = 0;
            inputBlocked = false;
        }
    }

    public int PointerCount
    {
        get { return pointerCount; }
    }

    // An engine object that was destroyed counts as none.
    static bool Alive(object control)
    {
        if (control == null)
            return false;
        Object engineObject = control as Object;
        return (object)engineObject == null || engineObject != null;
    }
}
