using System.Collections.Generic;
using OrvexEngine;

namespace KitBenchmarks
{
    // The kit's two control bases with nothing of their own but a count of
    // what reaches them; their boxes come with their objects.
    public class BenchSpriteControl : UISpriteControl
    {
        public static int received;
        AnimationDefinition[] states = new AnimationDefinition[0];

        public override AnimationDefinition[] AnimationDefinitions { get { return states; } set { states = value; } }
        public override LumoTransitionList[] Transitions { get { return null; } set { } }
        public override void ReceivePointer(ref POINTER_INFO ptr) { ++received; }
    }

    public class BenchObjectControl : UIObjectControl
    {
        public override string[] StateNames { get { return new string[0]; } }
        public override LumoTransitionList GetTransitions(int state) { return null; }
        public override LumoTransitionList[] Transitions { get { return null; } set { } }
        public override void ReceivePointer(ref POINTER_INFO ptr) { ++BenchSpriteControl.received; }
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
            int count = BenchSpriteControl.received;
            BenchSpriteControl.received = 0;
            return count;
        }

        // 200 controls on a 10 x 20 grid filling a 320 x 480 screen, the two
        // bases in turn, seen by one camera; the manager or the hand-written
        // loop on its own object. The manager's and the loop's objects, then
        // the camera's and the controls'.
        public static GameObject[] MakeScene(int unused)
        {
            List<GameObject> roots = new List<GameObject>();
            GameObject cameraObject = new GameObject("Camera");
            roots.Add(cameraObject);
            cameraObject.tag = "MainCamera";
            Camera view = (Camera)cameraObject.AddComponent(typeof(Camera));
            for (int row = 0; row < 20; ++row)
            {
                for (int column = 0; column < 10; ++column)
                {
                    GameObject go = new GameObject("Control");
                    roots.Add(go);
                    go.transform.position = view.ScreenToWorldPoint(new Vector3(16f + 32f * column, 12f + 24f * row, 10f));
                    BoxCollider box = (BoxCollider)go.AddComponent(typeof(BoxCollider));
                    box.size = new Vector3(0.76f, 0.57f, 0.2f);
                    go.AddComponent((row + column) % 2 == 0 ? typeof(BenchSpriteControl) : typeof(BenchObjectControl));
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
            roots.Insert(0, handObject);
            roots.Insert(0, managerObject);
            return roots.ToArray();
        }
    }
}
