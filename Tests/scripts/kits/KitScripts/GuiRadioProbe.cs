using System.Collections.Generic;
using OrvexEngine;

namespace BehaviourTests
{
    // Radio buttons and panel tabs before the main camera at depth 10 (see
    // GuiProbe): sprite ones of 2 x 2 units with a look per state, object
    // ones as 2 x 2 boxes. Every transition runs 0.2 s (a colour for the
    // sprites, a scale for the boxes) and is traced when it starts as
    // "name>Look:entry"; the change handlers trace "name:changed".
    public static class GuiRadioProbe
    {
        public const float TransitionSeconds = 0.2f;

        // By name, inactive ones too.
        static Dictionary<string, Component> s_Controls = new Dictionary<string, Component>();

        static Transform Parent(string parent)
        {
            if (parent.Length == 0)
                return null;
            GameObject go = GameObject.Find(parent);
            return (go != null ? go : new GameObject(parent)).transform;
        }

        static void Traced(string name, LumoTransitionList[] transitions, LumoAnimation.ANIM_TYPE kind)
        {
            for (int list = 0; list < transitions.Length; ++list)
            {
                LumoTransition[] entries = transitions[list].list;
                for (int entry = 0; entry < entries.Length; ++entry)
                {
                    AnimSettings a = entries[entry].AddElement(kind);
                    a.mode = LumoAnimation.ANIM_MODE.To;
                    a.color1 = new Color(0.3f * list, 0.5f * entry, 1f, 1f);
                    a.vector1 = new Vector3(1f + 0.1f * list, 1f, 1f);
                    a.duration = TransitionSeconds;
                    string started = name + ">" + UIRadioButton.StateNames[list] + ":" + entry;
                    entries[entry].Started += delegate(LumoTransition t) { Trace.Add(started); };
                }
            }
        }

        // kind: "UIRadioButton" or "UIPanelTabButton".
        public static UIRadioButton NewRadio(string kind, string name, string parent, Camera camera, float x, float y)
        {
            GameObject go = new GameObject(name);
            go.active = false;
            go.transform.parent = Parent(parent);
            go.transform.position = camera.ScreenToWorldPoint(new Vector3(x, y, GuiProbe.kDepth));
            UIRadioButton radio = (UIRadioButton)go.AddComponent(kind);
            radio.states = GuiButtonProbe.Looks(UIRadioButton.StateNames, 0f);
            go.active = true;
            radio.anchor = SpriteAnchor.MiddleCenter;
            radio.Setup(2f, 2f);
            Traced(name, radio.transitions, LumoAnimation.ANIM_TYPE.SpriteColor);
            radio.AddChangeHandler(delegate(IUIObject c) { Trace.Add(c.name + ":changed"); });
            s_Controls[name] = radio;
            return radio;
        }

        public static UIObjectRadioButton NewObjectRadio(string name, string parent, Camera camera, float x, float y)
        {
            GameObject go = GuiProbe.NewBox(name, camera, x, y, GuiProbe.kDepth);
            go.transform.parent = Parent(parent);
            UIObjectRadioButton radio = (UIObjectRadioButton)go.AddComponent(typeof(UIObjectRadioButton));
            Traced(name, radio.transitions, LumoAnimation.ANIM_TYPE.LocalScale);
            radio.AddChangeHandler(delegate(IUIObject c) { Trace.Add(c.name + ":changed"); });
            s_Controls[name] = radio;
            return radio;
        }

        static Component Control(string name)
        {
            Component c;
            return s_Controls.TryGetValue(name, out c) ? c : null;
        }

        static IRadioButton Radio(string name)
        {
            return (IRadioButton)Control(name);
        }

        // "name+" for on, "name-" for off, one per name given.
        public static string Values(string names)
        {
            string text = "";
            foreach (string name in names.Split(' '))
                text += (text.Length > 0 ? " " : "") + name + (Radio(name).Value ? "+" : "-");
            return text;
        }

        public static void SetValue(string name, bool on)
        {
            Radio(name).Value = on;
        }

        // The look: the state, and the sprite's frame for a sprite radio.
        public static string Look(string name)
        {
            Component c = Control(name);
            int state = (int)GuiPanelProbe.Field(c, "radioState");
            string text = ((UIRadioButton.RADIO_STATE)state).ToString();
            UIRadioButton sprite = c as UIRadioButton;
            if (sprite != null)
                text += " " + (int)Mathf.Round(((Rect)GuiPanelProbe.Field(sprite, "uvRect")).x * 4f);
            return text + ((bool)GuiPanelProbe.Field(c, "pendingStateUpdate") ? " pending" : "");
        }

        public static void Enable(string name, bool on)
        {
            ((IUIObject)Control(name)).ControlEnabled = on;
        }

        public static void SetActive(string name, bool on)
        {
            Control(name).gameObject.active = on;
        }

        public static int Members(string name)
        {
            RadioButtonGroup g = (RadioButtonGroup)GuiPanelProbe.Field(Control(name), "group");
            return g == null ? -1 : g.members.Count;
        }

        public static int GroupId(string name)
        {
            RadioButtonGroup g = (RadioButtonGroup)GuiPanelProbe.Field(Control(name), "group");
            return g == null ? -1 : g.groupId;
        }

        public static void SetGroup(string name, int id)
        {
            Component c = Control(name);
            if (c is UIRadioButton)
                ((UIRadioButton)c).SetGroup(id);
            else
                ((UIObjectRadioButton)c).SetGroup(id);
        }

        public static string Selected(int id)
        {
            IRadioButton on = RadioButtonGroup.GetSelected(id);
            return on == null ? "none" : on.name;
        }

        public static string SelectedUnder(string parent)
        {
            IRadioButton on = RadioButtonGroup.GetSelected(GameObject.Find(parent));
            return on == null ? "none" : on.name;
        }

        public static int GroupCount()
        {
            return RadioButtonGroup.groups.Count;
        }

        public static void DestroyControl(string name)
        {
            OrvexEngine.Object.DestroyImmediate(Control(name).gameObject);
            s_Controls.Remove(name);
        }

        // The object radio button copies only its own kind.
        public static string CopyFromOtherKind(string name, string from)
        {
            UIObjectRadioButton to = (UIObjectRadioButton)Control(name);
            to.invokeMethod = "Mine";
            to.Copy((IUIControl)Control(from));
            return to.invokeMethod + " " + to.Value;
        }

        // ---- tabs ----

        // The tab's panel, by name among the panel probe's panels; without a
        // manager, the panel is told itself.
        public static void Tie(string name, string panel, bool toggle, bool showingAtStart, bool withManager)
        {
            UIPanelTabButton tab = (UIPanelTabButton)Control(name);
            tab.panel = GuiPanelProbe.Panel(panel);
            tab.toggle = toggle;
            tab.panelShowingAtStart = showingAtStart;
            tab.panelManager = withManager ? GuiPanelProbe.Screens : null;
        }

        public static void SetToggle(string name, bool toggle)
        {
            ((UIPanelTabButton)Control(name)).toggle = toggle;
        }

        public static void Hide(string name, bool hide)
        {
            ((UIRadioButton)Control(name)).Hide(hide);
        }

        // Per tab "name+" or "name-" for its value and "shown" or "gone" for
        // its panel as it believes, then the manager's current panel.
        public static string Tabs(string names)
        {
            string text = "";
            foreach (string name in names.Split(' '))
            {
                UIPanelTabButton tab = (UIPanelTabButton)Control(name);
                text += name + (tab.Value ? "+" : "-") + (tab.PanelShowing ? "shown " : "gone ");
            }
            UIPanelBase current = GuiPanelProbe.Screens == null ? null : GuiPanelProbe.Screens.CurrentPanel;
            return text + (current == null ? "none" : current.name);
        }

        // By the panel probe's record: a panel may share its name with the camera.
        public static void DestroyPanel(string name)
        {
            UIPanelBase panel = GuiPanelProbe.Panel(name);
            if (panel != null)
                OrvexEngine.Object.DestroyImmediate(panel.gameObject);
        }

        public static bool HandlingPointer(string name)
        {
            return (bool)GuiPanelProbe.Field(Control(name), "handlingPointer");
        }
    }
}
