using System.Globalization;
using OrvexEngine;

namespace BehaviourTests
{
    // The bistate and the draggable panel on records made here: rays from the
    // main camera through pixels, the panel's own 2 x 2 box at (160, 240) at
    // depth 10, and a container above it that traces what it is passed.
    public static class GuiPanelKindProbe
    {
        static string F(float v) { return v.ToString("0.#", CultureInfo.InvariantCulture); }

        static UIPanelBase s_Panel;

        // A panel of that kind with its own box, inside the container "Holder".
        public static UIPanelBase NewBoxedPanel(string kind)
        {
            GameObject holder = new GameObject("Holder");
            ProbeContainer container = (ProbeContainer)holder.AddComponent(typeof(ProbeContainer));
            s_Panel = GuiPanelProbe.NewPanel(kind, "Boxed", 0, holder.transform, 160f, 240f);
            s_Panel.transform.position = At(160f, 240f);
            s_Panel.transform.GetChild(0).position = At(160f, 240f);
            BoxCollider box = (BoxCollider)s_Panel.gameObject.AddComponent(typeof(BoxCollider));
            box.size = new Vector3(2f, 2f, 0.2f);
            s_Panel.Container = container;
            return s_Panel;
        }

        static Vector3 At(float x, float y)
        {
            return Camera.main.ScreenToWorldPoint(new Vector3(x, y, GuiProbe.kDepth));
        }

        static Ray RayAt(float x, float y)
        {
            return Camera.main.ScreenPointToRay(new Vector3(x, y, 0f));
        }

        static POINTER_INFO Record(string action, int serial, float x, float y)
        {
            POINTER_INFO ptr = new POINTER_INFO();
            ptr.kind = POINTER_INFO.POINTER_KIND.TOUCH_POINTER;
            ptr.camera = Camera.main;
            ptr.action = (POINTER_INFO.POINTER_ACTION)System.Enum.Parse(typeof(POINTER_INFO.POINTER_ACTION), action);
            ptr.pressSerial = serial;
            ptr.ray = RayAt(x, y);
            ptr.previousRay = ptr.ray;
            ptr.maxRayDistance = 100f;
            ptr.layerMask = -1;
            return ptr;
        }

        // ---- bistate ----

        static UIBistateInteractivePanel Bistate
        {
            get { return (UIBistateInteractivePanel)s_Panel; }
        }

        public static string State()
        {
            return Bistate.CurrentState.ToString();
        }

        public static void SetDismissFlags(bool nowhere, bool outside)
        {
            Bistate.dismissOnPressNowhere = nowhere;
            Bistate.dismissOnPressOutside = outside;
        }

        public static void NewBistate(bool hidden)
        {
            UIBistateInteractivePanel panel = (UIBistateInteractivePanel)NewBoxedPanel("UIBistateInteractivePanel");
            panel.AddStateChangedHandler(delegate(UIBistateInteractivePanel.STATE s) { Trace.Add("state " + s); });
            if (hidden)
                panel.ResetState();
        }

        // Where the panel's outside-press listener is registered.
        public static string Listener()
        {
            if (!UIManager.Exists())
                return "no manager";
            return Registered("pointerListeners", "pointer") + Registered("rayPointerListeners", "ray");
        }

        static string Registered(string list, string label)
        {
            System.Delegate d = (System.Delegate)GuiPanelProbe.Field(UIManager.Instance, list);
            int count = 0;
            if (d != null)
                foreach (System.Delegate one in d.GetInvocationList())
                    if (one.Target is UIBistateInteractivePanel)
                        ++count;
            return count == 0 ? "" : label + (count > 1 ? "x" + count : "") + " ";
        }

        // Steps ';' of "ACTION serial x y" records, with "child" before them
        // for a record passed up by a control and "ray" for the ray pointer;
        // "start N", "flags NOWHERE OUTSIDE LEAVE DOWN" (0 or 1 each). One
        // line a step: what it traced, the state and the listener.
        public static string BistateSteps(string script)
        {
            UIBistateInteractivePanel panel = Bistate;
            Trace.Drain();
            string text = "";
            foreach (string raw in script.Split(';'))
            {
                string step = raw.Trim();
                string[] w = step.Split(' ');
                if (w[0] == "start")
                {
                    panel.StartTransition(int.Parse(w[1]));
                }
                else if (w[0] == "flags")
                {
                    panel.dismissOnPressNowhere = w[1] == "1";
                    panel.dismissOnPressOutside = w[2] == "1";
                    panel.hideOnLeave = w[3] == "1";
                    panel.activateOnClick = w[4] == "0";
                }
                else
                {
                    int at = w[0] == "child" || w[0] == "ray" ? 1 : 0;
                    POINTER_INFO ptr = Record(w[at], int.Parse(w[at + 1]), float.Parse(w[at + 2]), float.Parse(w[at + 3]));
                    ptr.forwardedByControl = w[0] == "child";
                    if (w[0] == "ray")
                        ptr.kind = POINTER_INFO.POINTER_KIND.RAY_POINTER;
                    panel.ProcessPointer(ptr);
                }
                text += (text.Length > 0 ? "\n" : "") + step + ": [" + Trace.Drain() + "] " + panel.CurrentState + " " +
                        Listener();
            }
            return text;
        }

        // ---- draggable ----

        static UIDraggablePanel Draggable
        {
            get { return (UIDraggablePanel)s_Panel; }
        }

        public static void NewDraggable()
        {
            UIDraggablePanel panel = (UIDraggablePanel)NewBoxedPanel("UIDraggablePanel");
            panel.draggable = true;
        }

        // The state changes in turn, each as "state>transition".
        public static string StateTransitions(string states)
        {
            UIDraggablePanel panel = Draggable;
            Trace.Drain();
            string text = "";
            foreach (string s in states.Split(' '))
            {
                panel.SetState(int.Parse(s));
                string started = Trace.Drain();
                text += (text.Length > 0 ? " " : "") + s + ">" +
                        (started.Length == 0 ? "-" : started.Substring(started.IndexOf(':') + 1));
            }
            return text;
        }

        // Where the panel's centre shows, in pixels, and its depth.
        static string Place()
        {
            Vector3 p = Camera.main.WorldToScreenPoint(Draggable.transform.position);
            return F(p.x) + " " + F(p.y) + " depth " + F(p.z);
        }

        // Steps ';': "drag x0 y0 x1 y1" (a drag from the one pixel to the
        // other), "child drag ..." (passed up by a control), "still drag ..."
        // (no delta), "parallel drag ..." (the previous ray runs along the
        // panel's plane), "HOVER_MOVE x y", "LEAVE x y", "UP_OUTSIDE x y",
        // "pin" (the box pins the height where the panel is) or "box" (it pins
        // all three axes). One line a step: the place, the state and what was
        // traced.
        public static string DragSteps(string script)
        {
            UIDraggablePanel panel = Draggable;
            string text = "";
            foreach (string raw in script.Split(';'))
            {
                string step = raw.Trim();
                string[] w = step.Split(' ');
                if (w[0] == "pin" || w[0] == "box")
                {
                    Vector3 p = panel.transform.position;
                    panel.constrainPosition = true;
                    panel.minPosition = w[0] == "box" ? p : new Vector3(-100f, p.y, -100f);
                    panel.maxPosition = w[0] == "box" ? p : new Vector3(100f, p.y, 100f);
                }
                else if (w[0] == "drag" || (w.Length > 1 && w[1] == "drag"))
                {
                    int at = w[0] == "drag" ? 1 : 2;
                    float x0 = float.Parse(w[at]), y0 = float.Parse(w[at + 1]);
                    float x1 = float.Parse(w[at + 2]), y1 = float.Parse(w[at + 3]);
                    POINTER_INFO ptr = Record("DRAG_MOVE", 1, x1, y1);
                    ptr.previousRay = RayAt(x0, y0);
                    ptr.delta = w[0] == "still" ? Vector3.zero : new Vector3(x1 - x0, y1 - y0, 0f);
                    ptr.forwardedByControl = w[0] == "child";
                    if (w[0] == "parallel")
                        ptr.previousRay = new Ray(ptr.previousRay.origin, Draggable.transform.right);
                    panel.ProcessPointer(ptr);
                }
                else
                {
                    panel.ProcessPointer(Record(w[0], 1, float.Parse(w[1]), float.Parse(w[2])));
                }
                string traced = Trace.Drain();
                text += (text.Length > 0 ? "\n" : "") + step + ": " + Place() + " state " + panel.CurrentState +
                        (traced.Length > 0 ? " [" + traced + "]" : "");
            }
            return text;
        }
    }
}
