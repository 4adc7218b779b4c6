using OrvexEngine;

namespace BehaviourTests
{
    // A control that writes every pointer event it gets to the trace as
    // "name:ACTION"; it can take the focus, be dragged, or destroy itself on
    // one action.
    public class ProbeControl : MonoBehaviour, IUIObject, IUIDraggable, IKeyFocusable
    {
        public bool controlEnabled = true;
        public bool takesFocus;
        public bool draggable;
        public bool traceIdle;
        public bool dragging;
        public GameObject dropTarget;
        public string destroyOn = "";
        public IUIObject redirect;
        public string text = "";
        public int insertion;
        public bool secure;
        public LayerMask dropMask = -1;

        public bool ControlEnabled { get { return controlEnabled; } set { controlEnabled = value; } }
        public bool ReleaseOnDisable { get { return false; } set { } }
        public IUIObject ResolveInputTarget(ref POINTER_INFO ptr) { return redirect != null ? redirect : this; }
        public IUIContainer Container { get { return null; } set { } }
        public bool ClaimContainer(IUIContainer container) { return false; }
        public bool TakesFocus { get { return takesFocus; } }

        public void ProcessPointer(POINTER_INFO ptr)
        {
            if (ptr.action != POINTER_INFO.POINTER_ACTION.IDLE || traceIdle)
                Trace.Add(name + ":" + ptr.action);
            if (ptr.action.ToString() == destroyOn)
                DestroyImmediate(gameObject);
        }

        public void SetPointerHandler(PointerHandler handler) { }
        public void AddPointerHandler(PointerHandler handler) { }
        public void RemovePointerHandler(PointerHandler handler) { }
        public void SetChangeHandler(ChangeHandler handler) { }
        public void AddChangeHandler(ChangeHandler handler) { }
        public void RemoveChangeHandler(ChangeHandler handler) { }

        public object Data { get { return null; } set { } }
        public bool IsDraggable { get { return draggable; } set { draggable = value; } }
        public LayerMask DropMask { get { return dropMask; } set { dropMask = value; } }
        public bool IsDragging { get { return dragging; } set { dragging = value; } }
        public GameObject DropTarget
        {
            get { return dropTarget; }
            set
            {
                dropTarget = value;
                Trace.Add(name + ":drop=" + (value == null ? "none" : value.name));
            }
        }
        public bool DropHandled { get { return false; } set { } }
        public float DragOffset { get { return 0f; } set { } }
        public int DragReturnEasing { get { return -1; } set { } }
        public float DragReturnDuration { get { return 0f; } set { } }
        public void FollowPointer(POINTER_INFO ptr) { }
        public void AbortDrag() { }
        public void ReceiveDragDrop(LumoDragDropParams parms)
        {
            Trace.Add(name + ":" + parms.eventKind);
            if (parms.eventKind == LumoDragDropEvent.DRAG_STARTED)
                dragging = true;
            else if (parms.eventKind == LumoDragDropEvent.DRAG_RELEASED)
                dragging = false;
        }
        public void AddDragDropHandler(DragDropHandler handler) { }
        public void RemoveDragDropHandler(DragDropHandler handler) { }
        public void SetDragDropHandler(DragDropHandler handler) { }
        public void SetSecondaryDropHandler(DragDropHandler handler) { }
        public void AddSecondaryDropHandler(DragDropHandler handler) { }
        public void RemoveSecondaryDropHandler(DragDropHandler handler) { }
        public DragDropHandler GetSecondaryDropHandler() { return null; }

        public void LoseFocus() { Trace.Add(name + ":lose"); }
        public string ApplyText(string newText, ref int caret)
        {
            Trace.Add(name + ":apply(" + newText + "," + caret + ")");
            text = newText;
            return text;
        }
        public string BeginTextInput(ref KEYBOARD_INFO info)
        {
            Trace.Add(name + ":begin");
            info.insertion = insertion;
            info.secure = secure;
            return text;
        }
        public void CommitText() { Trace.Add(name + ":commit(" + text + ")"); }
        public void SetCommitHandler(CommitHandler handler) { }
        public string CurrentText { get { return text; } }
        public void MoveCaretUp() { }
        public void MoveCaretDown() { }
    }

    public static class GuiProbe
    {
        public const float kDepth = 10f;
        static UIManager s_Manager;

        // A camera at the origin looking along +z; the first one is the main
        // camera.
        public static Camera NewCamera(string name)
        {
            GameObject go = new GameObject(name);
            if (Camera.main == null)
                go.tag = "MainCamera";
            return (Camera)go.AddComponent(typeof(Camera));
        }

        // A manager of the input source, set before its Awake runs.
        public static UIManager NewManager(int source, bool withCameras)
        {
            GameObject go = new GameObject("UI");
            go.active = false;
            UIManager manager = (UIManager)go.AddComponent(typeof(UIManager));
            manager.inputSource = (UIManager.INPUT_SOURCE)source;
            if (!withCameras)
                manager.cameras = new UICameraEntry[0];
            go.active = true;
            s_Manager = manager;
            return manager;
        }

        public static UIManager Manager { get { return s_Manager; } }

        // A 2 x 2 box control whose centre shows at the pixel (x, y) of the
        // camera, at the depth.
        public static ProbeControl NewControl(string name, Camera camera, float x, float y, float depth)
        {
            GameObject go = NewBox(name, camera, x, y, depth);
            return (ProbeControl)go.AddComponent(typeof(ProbeControl));
        }

        public static GameObject NewBox(string name, Camera camera, float x, float y, float depth)
        {
            GameObject go = new GameObject(name);
            go.transform.position = camera.ScreenToWorldPoint(new Vector3(x, y, depth));
            BoxCollider box = (BoxCollider)go.AddComponent(typeof(BoxCollider));
            box.size = new Vector3(2f, 2f, 0.2f);
            return go;
        }

        public static ProbeControl Control(string name)
        {
            GameObject go = GameObject.Find(name);
            return go == null ? null : (ProbeControl)go.GetComponent(typeof(ProbeControl));
        }

        static object Field(object owner, string name)
        {
            return owner.GetType().GetField(name, System.Reflection.BindingFlags.Instance |
                                                      System.Reflection.BindingFlags.NonPublic |
                                                      System.Reflection.BindingFlags.Public).GetValue(owner);
        }

        // The source after Awake, the slots, the touch slots and the cameras.
        public static string Describe()
        {
            UIManager m = Manager;
            return m.inputSource + " " + m.PointerCount + "/" + Field(m, "touchSlotCount") + " cameras " +
                   m.cameras.Length;
        }

        public static string CameraNames()
        {
            string text = "";
            foreach (UICameraEntry entry in Manager.cameras)
                text += (text.Length > 0 ? "," : "") + (entry.camera == null ? "none" : entry.camera.name);
            return text;
        }

        // Camera edits and counted blocks, one row per step.
        public static string CamerasAndBlocks()
        {
            UIManager m = Manager;
            m.AddCamera(NewCamera("Second"), -1, 100f, 1);
            m.AddCamera(NewCamera("Third"), -1, 100f, 99);
            string text = "add " + CameraNames();
            m.RemoveCamera(5);
            text += "\nremove " + CameraNames();
            m.ReplaceCamera(-3, NewCamera("Other"));
            text += "\nreplace " + CameraNames();
            m.UnblockInput();
            text += "\nunblock " + m.inputBlocked + " " + Field(m, "blockCount");
            m.BlockInput();
            m.BlockInput();
            m.UnblockInput();
            text += "\ntwo blocks one unblock " + m.inputBlocked;
            m.UnblockInput();
            text += ", two " + m.inputBlocked + " " + Field(m, "blockCount");
            return text;
        }

        public static string InstanceName()
        {
            return UIManager.Instance == null ? "none" : UIManager.Instance.gameObject.name;
        }

        public static void Rename(UIManager manager, string name)
        {
            manager.gameObject.name = name;
        }

        public static void Destroy(OrvexEngine.Object target)
        {
            if (target != null)
                OrvexEngine.Object.DestroyImmediate(target);
        }

        public static void AddCamera(Camera camera)
        {
            Manager.AddCamera(camera, -1, float.PositiveInfinity, 99);
        }

        public static void BlockInput()
        {
            Manager.BlockInput();
        }

        public static void SetActive(Component component, bool active)
        {
            component.gameObject.active = active;
        }

        public static void SetRayState(int state)
        {
            Manager.ScriptRayState = state;
        }

        public static void Turn(Camera camera, float degrees)
        {
            camera.transform.rotation = Quaternion.Euler(0f, degrees, 0f);
        }

        public static void Move(string name, Camera camera, float x, float y)
        {
            GameObject.Find(name).transform.position = camera.ScreenToWorldPoint(new Vector3(x, y, kDepth));
        }

        // Misses are traced as "miss:<pointer id>".
        public static void ListenForMisses()
        {
            Manager.AddMissListener(delegate(POINTER_INFO ptr) { Trace.Add("miss:" + ptr.id); });
        }

        // The touch read past either end, as a script sees it.
        public static string TouchOutOfRange(int index)
        {
            try
            {
                Input.GetTouch(index);
                return "read";
            }
            catch (System.Exception e)
            {
                return e.Message;
            }
        }

        public static int FindInsertionPoint(string before, string after)
        {
            return UIManager.FindInsertionPoint(before, after);
        }

        public static string Focus()
        {
            IUIObject focus = Manager.FocusControl;
            return focus == null ? "none" : focus.name;
        }
    }
}
