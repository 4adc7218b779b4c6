using System.Collections.Generic;
using System.Globalization;
using OrvexEngine;

namespace BehaviourTests
{
    // A panel's sprite; given a screen, a tap on it brings that screen in.
    public class ProbeScreenButton : ProbeSpriteControl
    {
        public string screen;

        public override void ReceivePointer(ref POINTER_INFO ptr)
        {
            base.ReceivePointer(ref ptr);
            if (ptr.action == POINTER_INFO.POINTER_ACTION.CLICK && screen != null)
                GuiPanelProbe.Screens.BringIn(screen);
        }
    }

    // Panels before the main camera at depth 10 (see GuiProbe). Every panel
    // made here holds a 2 x 2 sprite control, and each of its transitions one
    // 0.2 s colour animation of that sprite, so that transitions end in
    // frames; each transition that starts is traced as "panel:index".
    public static class GuiPanelProbe
    {
        public const int InitialMain = 1;
        public const int DeactivateHidden = 2;
        public const int Wrap = 4;
        public const int DismissAtEnds = 8;
        public const float ColourSeconds = 0.2f;

        static UIPanelManager s_Screens;
        // By name, inactive ones too.
        static Dictionary<string, UIPanelBase> s_Panels = new Dictionary<string, UIPanelBase>();

        static string F(float v) { return v.ToString("0.###", CultureInfo.InvariantCulture); }

        public static UIPanelManager Screens { get { return s_Screens; } }

        static Vector3 At(float x, float y)
        {
            return Camera.main.ScreenToWorldPoint(new Vector3(x, y, GuiProbe.kDepth));
        }

        // A panel of that kind at the origin, its sprite at the pixel.
        public static UIPanelBase NewPanel(string kind, string name, int index, Transform parent, float x, float y)
        {
            GameObject go = new GameObject(name);
            go.transform.parent = parent;
            UIPanelBase panel = (UIPanelBase)go.AddComponent(kind);
            panel.index = index;
            s_Panels[name] = panel;
            GameObject spriteObject = new GameObject(name + " sprite");
            spriteObject.transform.position = At(x, y);
            spriteObject.transform.parent = go.transform;
            ProbeScreenButton sprite = (ProbeScreenButton)spriteObject.AddComponent(typeof(ProbeScreenButton));
            sprite.anchor = SpriteAnchor.MiddleCenter;
            sprite.Setup(2f, 2f);
            LumoTransition[] list = panel.Transitions.list;
            for (int i = 0; i < list.Length; ++i)
            {
                AnimSettings colour = list[i].AddElement(LumoAnimation.ANIM_TYPE.SpriteColor);
                colour.mode = LumoAnimation.ANIM_MODE.To;
                colour.color1 = new Color(0.1f * i, 0.5f, 0.5f, 1f);
                colour.duration = ColourSeconds;
                int at = i;
                list[i].Started += delegate(LumoTransition t) { Trace.Add(name + ":" + at); };
            }
            return panel;
        }

        public static UIPanel NewPlainPanel(string name)
        {
            return (UIPanel)NewPanel("UIPanel", name, 0, null, 160f, 240f);
        }

        // Main (index 0), Options (1) and Credits (2) under a manager, in
        // scene order Credits, Main, Options: the manager sorts them.
        public static UIPanelManager NewScreens(int flags)
        {
            s_Screens = UIPanelManager.Create("Screens", Vector3.zero);
            Transform holder = s_Screens.transform;
            NewPanel("UIPanel", "Credits", 2, holder, 260f, 240f);
            UIPanelBase main = NewPanel("UIPanel", "Main", 0, holder, 60f, 240f);
            NewPanel("UIPanel", "Options", 1, holder, 160f, 240f);
            if ((flags & InitialMain) != 0)
                s_Screens.initialPanel = main;
            s_Screens.deactivateHiddenPanels = (flags & DeactivateHidden) != 0;
            s_Screens.wrapAround = (flags & Wrap) != 0;
            s_Screens.dismissAtEnds = (flags & DismissAtEnds) != 0;
            return s_Screens;
        }

        static string Name(UIPanelBase p)
        {
            return p == null ? "none" : p.name;
        }

        static string History(UIPanelManager m)
        {
            List<UIPanelBase> history = (List<UIPanelBase>)Field(m, "history");
            string text = "";
            foreach (UIPanelBase p in history)
                text += (text.Length > 0 ? "," : "") + (p == null ? "-" : p.name);
            return text;
        }

        public static object Field(object owner, string name)
        {
            for (System.Type t = owner.GetType(); t != null; t = t.BaseType)
            {
                System.Reflection.FieldInfo f = t.GetField(name, System.Reflection.BindingFlags.Instance |
                                                                     System.Reflection.BindingFlags.NonPublic |
                                                                     System.Reflection.BindingFlags.Public);
                if (f != null)
                    return f.GetValue(owner);
            }
            return null;
        }

        // Navigation steps separated by ';': "in NAME", "in #INDEX", "now
        // NAME", "forward", "back", "dismiss", "dismiss now". One line a step:
        // the transitions started, the answer, the current panel, the history
        // and the transitions counted as running.
        public static string Steps(string script)
        {
            UIPanelManager m = s_Screens;
            Trace.Drain();
            string text = "";
            foreach (string raw in script.Split(';'))
            {
                string step = raw.Trim();
                string answer = "";
                if (step.StartsWith("in #"))
                    m.BringIn(int.Parse(step.Substring(4)));
                else if (step.StartsWith("in "))
                    m.BringIn(step.Substring(3));
                else if (step.StartsWith("now "))
                    m.BringInImmediate(step.Substring(4));
                else if (step == "forward")
                    answer = " " + m.MoveForward();
                else if (step == "back")
                    answer = " " + m.MoveBack();
                else if (step == "dismiss")
                    m.Dismiss();
                else if (step == "dismiss now")
                    m.DismissImmediate();
                text += (text.Length > 0 ? "\n" : "") + step + ":" + answer + " [" + Trace.Drain() + "] " +
                        Name(m.CurrentPanel) + " (" + History(m) + ") " + m.TransitionCount;
            }
            return text;
        }

        public static string Order()
        {
            string text = "";
            foreach (UIPanelBase p in s_Screens.GetPanels())
                text += (text.Length > 0 ? "," : "") + p.name;
            return text;
        }

        public static string Active()
        {
            string text = "";
            foreach (UIPanelBase p in s_Screens.GetPanels())
                text += (text.Length > 0 ? " " : "") + p.name + (p.gameObject.active ? "+" : "-");
            return text;
        }

        public static int TransitionCount()
        {
            return s_Screens.TransitionCount;
        }

        public static void Destroy(string name)
        {
            GameObject go = GameObject.Find(name);
            if (go != null)
                OrvexEngine.Object.DestroyImmediate(go);
        }

        public static UIPanelBase Panel(string name)
        {
            UIPanelBase panel;
            return s_Panels.TryGetValue(name, out panel) ? panel : null;
        }

        public static void SetToggle(string name)
        {
            Panel(name).toggleActiveWithTransitions = true;
        }

        // The manager's enable hook, once more.
        public static void ReEnableScreens()
        {
            s_Screens.enabled = false;
            s_Screens.enabled = true;
        }

        // ---- the panel base ----

        static string Blocks()
        {
            if (!UIManager.Exists())
                return "no manager";
            UIManager ui = UIManager.Instance;
            return "blocks " + Field(ui, "blockCount") + (ui.inputBlocked ? " blocked" : " live");
        }

        public static string InputState()
        {
            return Blocks();
        }

        // Transitions started on one panel by steps ';': "0".."3" by index,
        // "name X" by name, "lock TFTF" to set the locks, "cancel" to cancel
        // every running animation, which ends no transition, "short" to keep
        // only the first two transitions. One line a step:
        // what started and the manager's blocks.
        public static string PanelSteps(string panelName, string script)
        {
            UIPanelBase panel = Panel(panelName);
            Trace.Drain();
            string text = "";
            foreach (string raw in script.Split(';'))
            {
                string step = raw.Trim();
                if (step.StartsWith("lock "))
                {
                    for (int i = 0; i < 4; ++i)
                        panel.lockInputDuringTransition[i] = step[5 + i] == 'T';
                }
                else if (step == "short")
                {
                    Shorten(panelName);
                }
                else if (step == "cancel")
                {
                    LumoAnimationManager.Instance.CancelAll();
                }
                else if (step.StartsWith("name "))
                {
                    panel.StartTransition(step.Substring(5));
                }
                else
                {
                    panel.StartTransition(int.Parse(step));
                }
                text += (text.Length > 0 ? "\n" : "") + step + ": [" + Trace.Drain() + "] " + Blocks();
            }
            return text;
        }

        public static void NameTransition(string panelName, int index, string transitionName)
        {
            Panel(panelName).Transitions.list[index].name = transitionName;
        }

        // A panel whose list has only the first two transitions.
        public static void Shorten(string panelName)
        {
            UIPanel panel = (UIPanel)Panel(panelName);
            panel.transitions.list = new LumoTransition[] { panel.transitions.list[0], panel.transitions.list[1] };
        }

        static int Count(LumoTransition t, GameObject go)
        {
            int n = 0;
            for (ListItemBox<GameObject> s = t.ExtraSubjects.Head; s != null; s = s.NextItem)
                if (s.value == go)
                    ++n;
            return n;
        }

        // How often the object is a subject of the panel's first and last
        // transition, and whether the panel records it.
        static string SubjectOf(UIPanelBase panel, GameObject go)
        {
            LumoTransition[] list = panel.Transitions.list;
            Dictionary<int, GameObject> subjects = (Dictionary<int, GameObject>)Field(panel, "subjects");
            return panel.name + " " + Count(list[0], go) + Count(list[list.Length - 1], go) +
                   (subjects.ContainsKey(go.GetInstanceID()) ? "+" : "-");
        }

        static string Children(UIPanelBase panel)
        {
            string text = "";
            foreach (IUIObject c in (List<IUIObject>)Field(panel, "childControls"))
                text += (text.Length > 0 ? "," : "") + c.name;
            text += " /";
            foreach (UIPanelBase p in (List<UIPanelBase>)Field(panel, "childPanels"))
                text += " " + p.name;
            return text;
        }

        // A sprite in a bistate panel inside a plain one, started outer first
        // or inner first: both list it, the inner one holds it; subjects
        // reach the outer panel once, and leave it with the inner one's.
        public static string Nested(bool outerFirst)
        {
            UIPanel outer = NewPlainPanel("Outer");
            UIPanelBase inner = NewPanel("UIBistateInteractivePanel", "Inner", 0, outer.transform, 200f, 240f);
            ProbeSpriteControl member = GuiControlProbe.NewSprite("Member", Camera.main, 120f, 240f);
            member.transform.parent = inner.transform;
            if (outerFirst)
            {
                outer.Start();
                inner.Start();
            }
            else
            {
                inner.Start();
                outer.Start();
            }
            string text = "Outer: " + Children(outer) + "; Inner: " + Children(inner) + "; member in " +
                          ((Component)member.Container).name + ", Inner in " + ((Component)inner.Container).name;
            GameObject extra = new GameObject("Extra");
            inner.AddSubject(extra);
            inner.AddSubject(extra);
            inner.AddSubject(member.gameObject);
            text += "\nsubjects: " + SubjectOf(inner, member.gameObject) + " " + SubjectOf(outer, member.gameObject) +
                    " " + SubjectOf(inner, extra) + " " + SubjectOf(outer, extra);
            inner.RemoveSubject(extra);
            inner.RemoveSubject(extra);
            text += "\nremoved: " + SubjectOf(inner, extra) + " " + SubjectOf(outer, extra);
            return text;
        }

        // Children added and removed by script: a control, a panel, and a
        // plain object into an inactive panel.
        public static string AddAndRemove()
        {
            UIPanel holder = NewPlainPanel("Holder");
            holder.Start();
            ProbeSpriteControl loose = GuiControlProbe.NewSprite("Loose", Camera.main, 20f, 20f);
            UIPanel sub = NewPlainPanel("Sub");
            holder.MakeChild(loose.gameObject);
            holder.AddChild(sub.gameObject);
            string text = "added: " + Children(holder) + " loose in " + ((Component)loose.Container).name + ", sub in " +
                          ((Component)sub.Container).name + " " + SubjectOf(holder, loose.gameObject);
            holder.RemoveChild(loose.gameObject);
            holder.RemoveChild(sub.gameObject);
            text += "\nremoved: " + Children(holder) + " loose in " + (loose.Container == null ? "none" : "?") +
                    ", sub in " + (sub.Container == null ? "none" : "?") + " " + SubjectOf(holder, loose.gameObject);
            holder.gameObject.active = false;
            GameObject plain = new GameObject("Plain");
            holder.AddChild(plain);
            return text + "\ninto inactive: plain " + (plain.active ? "active" : "inactive") + " " +
                   SubjectOf(holder, plain);
        }

        public static string ActiveOf(string name)
        {
            UIPanelBase p = Panel(name);
            return p.gameObject.active + " " + p.transform.GetChild(0).gameObject.active;
        }

        // The change handlers hear every end of the panel's transitions; the
        // end listeners only the next one.
        public static void ListenToEnds(string panelName)
        {
            UIPanelBase panel = Panel(panelName);
            panel.AddChangeHandler(delegate(IUIObject c) { Trace.Add("changed"); });
            panel.AddTransitionEndListener(delegate(UIPanelBase p, LumoTransition t) { Trace.Add("end " + t.name); });
        }

        public static bool Started(string panelName)
        {
            return (bool)Field(Panel(panelName), "started");
        }

        public static bool IsTransitioning(string panelName)
        {
            return Panel(panelName).IsTransitioning;
        }

        public static void TapBrings(string from, string screen)
        {
            GuiControlProbe.Control<ProbeScreenButton>(from + " sprite").screen = screen;
        }
    }
}
