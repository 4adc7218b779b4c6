using OrvexEngine;

namespace KitBenchmarks
{
    // The least control: counts what reaches it.
    public class BenchControl : MonoBehaviour, IUIObject
    {
        public static int received;

        public bool ControlEnabled { get { return true; } set { } }
        public bool ReleaseOnDisable { get { return false; } set { } }
        public IUIObject ResolveInputTarget(ref POINTER_INFO ptr) { return this; }
        public IUIContainer Container { get { return null; } set { } }
        public bool ClaimContainer(IUIContainer container) { return false; }
        public bool TakesFocus { get { return false; } }
        public void ProcessPointer(POINTER_INFO ptr) { ++received; }
        public void SetPointerHandler(PointerHandler handler) { }
        public void AddPointerHandler(PointerHandler handler) { }
        public void RemovePointerHandler(PointerHandler handler) { }
        public void SetChangeHandler(ChangeHandler handler) { }
        public void AddChangeHandler(ChangeHandler handler) { }
        public void RemoveChangeHandler(ChangeHandler handler) { }
    }

    // What a script would write by hand: every touch of the frame ray-tested
    // through the camera, the hit object's control called with a record.
    public class HandPointerLoop : MonoBehaviour
    {
        public Camera view;
        POINTER_INFO record;

        void Update()
        {
            int count = Input.touchCount;
            for (int i = 0; i < count; ++i)
            {
                Touch t = Input.GetTouch(i);
                record.position = new Vector3(t.position.x, t.position.y, 0f);
                record.ray = view.ScreenPointToRay(record.position);
                RaycastHit hit;
                if (!Physics.Raycast(record.ray, out hit, float.PositiveInfinity, -1))
                    continue;
                IUIObject control = hit.collider.gameObject.GetComponent(typeof(IUIObject)) as IUIObject;
                if (control != null)
                    control.ProcessPointer(record);
            }
        }
    }

    public static class GuiBench
    {
        // Pointer events the controls received since the last call.
        public static int TakeReceived(int unused)
        {
            int count = BenchControl.received;
            BenchControl.received = 0;
            return count;
        }

        // 200 controls on a 10 x 20 grid filling a 320 x 480 screen, seen by
        // one camera; the manager or the hand-written loop on its own object.
        public static GameObject[] MakeScene(int unused)
        {
            GameObject cameraObject = new GameObject("Camera");
            cameraObject.tag = "MainCamera";
            Camera view = (Camera)cameraObject.AddComponent(typeof(Camera));
            for (int row = 0; row < 20; ++row)
            {
                for (int column = 0; column < 10; ++column)
                {
                    GameObject go = new GameObject("Control");
                    go.transform.position = view.ScreenToWorldPoint(new Vector3(16f + 32f * column, 12f + 24f * row, 10f));
                    BoxCollider box = (BoxCollider)go.AddComponent(typeof(BoxCollider));
                    box.size = new Vector3(0.76f, 0.57f, 0.2f);
                    go.AddComponent(typeof(BenchControl));
                }
            }
            GameObject managerObject = new GameObject("UI");
            managerObject.active = false;
            UIManager manager = (UIManager)managerObject.AddComponent(typeof(UIManager));
            manager.inputSource = UIManager.INPUT_SOURCE.TOUCH_ONLY;
            GameObject handObject = new GameObject("Hand");
            handObject.active = false;
            HandPointerLoop hand = (HandPointerLoop)handObject.AddComponent(typeof(HandPointerLoop));
            hand.view = view;
            return new GameObject[] {managerObject, handObject};
        }
    }
}
