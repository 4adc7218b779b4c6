using System.Globalization;
using OrvexEngine;

namespace BehaviourTests
{
    // The push button's variants and the object button, before the main
    // camera at depth 10 (see GuiProbe). A variant is a 2 x 2 button with the
    // push button probe's looks whose change handlers trace "name:changed";
    // an object button is a 2 x 2 box whose transitions each scale it over
    // 0.2 s, traced when they start as "name>Look:entry", and whose clicks
    // by name trace "name:clicked".
    public static class GuiVariantProbe
    {
        public const float TransitionSeconds = 0.2f;

        public static UIPushButton NewButton(string kind, string name, Camera camera, float x, float y)
        {
            GameObject go = new GameObject(name);
            go.active = false;
            go.transform.position = camera.ScreenToWorldPoint(new Vector3(x, y, GuiProbe.kDepth));
            UIPushButton button = (UIPushButton)go.AddComponent(kind);
            button.states = GuiButtonProbe.Looks(UIPushButton.StateNames, 0f);
            go.active = true;
            button.anchor = SpriteAnchor.MiddleCenter;
            button.Setup(2f, 2f);
            button.AddChangeHandler(delegate(IUIObject c) { Trace.Add(c.name + ":changed"); });
            return button;
        }

        public static string Look(string name)
        {
            UIPushButton b = GuiControlProbe.Control<UIPushButton>(name);
            int look = (int)GuiPanelProbe.Field(b, "controlState");
            return look < 0 ? "none" : ((UIPushButton.BUTTON_STATE)look).ToString();
        }

        public static void Configure(string name, string settings)
        {
            UIPushButton b = GuiControlProbe.Control<UIPushButton>(name);
            foreach (string word in settings.Split(' '))
            {
                if (word == "repeat")
                    b.repeat = true;
                else if (word == "down")
                    b.invokeEvent = POINTER_INFO.POINTER_ACTION.DOWN;
                else if (word.StartsWith("delay="))
                    b.invokeDelay = float.Parse(word.Substring(6), CultureInfo.InvariantCulture);
            }
        }

        // ---- panel switching ----

        public static void Switch(string name, int change, string panelName)
        {
            UIPanelSwitchButton b = GuiControlProbe.Control<UIPanelSwitchButton>(name);
            b.changeType = (UIPanelSwitchButton.PANEL_CHANGE)change;
            b.panelName = panelName;
        }

        public static string Current()
        {
            UIPanelBase current = GuiPanelProbe.Screens.CurrentPanel;
            return (current == null ? "none" : current.name) + " " + GuiPanelProbe.Screens.TransitionCount;
        }

        // A screen's transitions hold no input, so that taps reach buttons
        // while it moves.
        public static void Unlock(string panelName)
        {
            UIPanelBase panel = GuiPanelProbe.Panel(panelName);
            for (int i = 0; i < panel.lockInputDuringTransition.Length; ++i)
                panel.lockInputDuringTransition[i] = false;
        }

        // ---- the ray pointer ----

        public static int RayState()
        {
            return GuiProbe.Manager.ScriptRayState;
        }

        // ---- scene loading and web links ----

        public static void SceneLoad(string name, string sceneName, string loadingPanel)
        {
            UISceneLoadButton b = GuiControlProbe.Control<UISceneLoadButton>(name);
            b.sceneName = sceneName;
            b.loadingPanel = loadingPanel.Length == 0 ? null : GuiPanelProbe.Panel(loadingPanel);
        }

        public static void WebLink(string name, string url)
        {
            GuiControlProbe.Control<UIWebLinkButton>(name).url = url;
        }

        public static bool IsWebAddress(string url)
        {
            return UIWebLinkButton.IsWebAddress(url);
        }

        // ---- the object button ----

        public static UIObjectButton NewObjectButton(string name, Camera camera, float x, float y)
        {
            GameObject go = GuiProbe.NewBox(name, camera, x, y, GuiProbe.kDepth);
            UIObjectButton button = (UIObjectButton)go.AddComponent(typeof(UIObjectButton));
            for (int list = 0; list < button.transitions.Length; ++list)
            {
                LumoTransition[] entries = button.transitions[list].list;
                for (int entry = 0; entry < entries.Length; ++entry)
                {
                    AnimSettings scale = entries[entry].AddElement(LumoAnimation.ANIM_TYPE.LocalScale);
                    scale.mode = LumoAnimation.ANIM_MODE.To;
                    scale.vector1 = new Vector3(1f + 0.1f * list, 1f + 0.1f * list, 1f);
                    scale.duration = TransitionSeconds;
                    string started = name + ">" + UIPushButton.StateNames[list] + ":" + entry;
                    entries[entry].Started += delegate(LumoTransition t) { Trace.Add(started); };
                }
            }
            button.invokeTarget = (ProbeClickTarget)go.AddComponent(typeof(ProbeClickTarget));
            button.invokeMethod = "Clicked";
            button.AddChangeHandler(delegate(IUIObject c) { Trace.Add(c.name + ":changed"); });
            s_ObjectButtons[name] = button;
            return button;
        }

        // By name, inactive ones too.
        static System.Collections.Generic.Dictionary<string, UIObjectButton> s_ObjectButtons =
            new System.Collections.Generic.Dictionary<string, UIObjectButton>();

        static UIObjectButton ObjectButton(string name)
        {
            UIObjectButton b;
            return s_ObjectButtons.TryGetValue(name, out b) ? b : null;
        }

        // "Look", and " waiting" while a look waits for the press.
        public static string ObjectState(string name)
        {
            UIObjectButton b = ObjectButton(name);
            int look = b.ControlState;
            return (look < 0 ? "none" : ((UIObjectButton.OBJECT_BUTTON_STATE)look).ToString()) +
                   ((bool)GuiPanelProbe.Field(b, "transitionQueued") ? " waiting" : "");
        }

        public static void SetObjectLook(string name, int look, bool suppress)
        {
            ObjectButton(name).SetControlState(look, suppress);
        }

        public static void EnableObject(string name, bool on)
        {
            ObjectButton(name).ControlEnabled = on;
        }

        public static void SetObjectActive(string name, bool on)
        {
            ObjectButton(name).gameObject.active = on;
        }

        public static void WaitForPress(string name)
        {
            ObjectButton(name).finishPressTransition = true;
        }

        // The press transition from the normal look animates nothing.
        public static void EmptyPress(string name)
        {
            LumoTransition press = ObjectButton(name).transitions[(int)UIObjectButton.OBJECT_BUTTON_STATE.Active].list[0];
            press.animationTypes = new LumoAnimation.ANIM_TYPE[0];
            press.animParams = new AnimSettings[0];
        }

        // Put under a traced container, which the object does not claim by
        // itself.
        public static void PutInContainer(string name, string container)
        {
            ProbeContainer holder = (ProbeContainer)new GameObject(container).AddComponent(typeof(ProbeContainer));
            ObjectButton(name).Container = holder;
        }
    }
}
