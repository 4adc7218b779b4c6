using OrvexEngine;

namespace BehaviourTests
{
    // The by-name target of a toggle: traces "name:invoked<state>".
    public class ToggleListener : MonoBehaviour
    {
        public IUIObject toggle;

        public void Toggled()
        {
            Trace.Add(name + ":invoked" + GuiToggleProbe.StateOf(toggle));
        }
    }

    // Draws the state buttons of a toggle's inspector in its OnGUI, as the
    // editing tool would, with buttons 20 pixels high that share the row's
    // 50 pixels: "Add" at the left, "Del" beside it.
    public class ToggleInspector : MonoBehaviour
    {
        public static IUIControl toggle;
        public static int selected;

        void OnGUI()
        {
            GUI.skin.button.fixedHeight = 20f;
            GUI.skin.button.stretchWidth = true;
            toggle.DrawInspectorBeforeStates(selected, false);
        }

        static string Joined(string[] items)
        {
            return items == null ? "none" : string.Join(",", items);
        }

        public static void Inspect(int kind, int selectedState, int defaultState)
        {
            if (toggle == null || ((Component)toggle) == null || ((Component)toggle).name != "Inspected" + kind)
            {
                GameObject go = new GameObject("Inspected" + kind);
                System.Type type = kind == GuiToggleProbe.SpriteKind ? typeof(UICycleToggleButton)
                                                                     : typeof(UICycleToggleButton3D);
                toggle = (IUIControl)go.AddComponent(type);
            }
            selected = selectedState;
            UICycleToggleButton s = toggle as UICycleToggleButton;
            if (s != null)
                s.defaultState = defaultState;
            else
                ((UICycleToggleButton3D)toggle).defaultState = defaultState;
        }

        // States, each state's first transition, labels and the default state.
        public static string Report()
        {
            string[] transitions = new string[toggle.Transitions.Length];
            for (int i = 0; i < transitions.Length; ++i)
                transitions[i] = toggle.Transitions[i].list[0].name;
            UICycleToggleButton s = toggle as UICycleToggleButton;
            int defaultState = s != null ? s.defaultState : ((UICycleToggleButton3D)toggle).defaultState;
            string[] labels = s != null ? s.stateLabels : ((UICycleToggleButton3D)toggle).stateLabels;
            return Joined(toggle.GetStateNames()) + " | " + Joined(transitions) + " | " + labels.Length + " labels " +
                   Joined(labels) + " | default " + defaultState;
        }
    }

    // Both cycling toggles before the main camera at depth 10 (see GuiProbe),
    // centred at the pixel given: the sprite one 2 x 2 units, the object one
    // its 1-unit box. States are named "s0", "s1" ... with the disabled look
    // last, labelled "a", "b", ... "x" for the disabled look. Each state's
    // first transition traces "name:t<state>" when it starts; the change
    // handlers trace "name:change<state>"; the toggle calls its listener
    // after 0.25 s.
    public static class GuiToggleProbe
    {
        public const int SpriteKind = 0;
        public const int ObjectKind = 1;
        public const float InvokeDelay = 0.25f;
        static readonly string[] s_Labels = new string[] { "a", "b", "c", "d" };

        // A manager of the input source whose labels use the font.
        public static UIManager NewManager(int source, TextAsset font, Material fontMaterial)
        {
            if (fontMaterial.mainTexture == null)
                fontMaterial.mainTexture = new Texture2D(256, 256);
            UIManager manager = GuiProbe.NewManager(source, true);
            manager.defaultFont = font;
            manager.defaultFontMaterial = fontMaterial;
            return manager;
        }

        public static int StateOf(IUIObject toggle)
        {
            UICycleToggleButton s = toggle as UICycleToggleButton;
            return s != null ? s.CurrentState : ((UICycleToggleButton3D)toggle).CurrentState;
        }

        static string StateName(int i, int count)
        {
            return i == count - 1 ? "off" : "s" + i;
        }

        static string Label(int i, int count)
        {
            return i == count - 1 ? "x" : s_Labels[i % s_Labels.Length];
        }

        static LumoTransitionList[] TracedTransitions(string name, int count)
        {
            LumoTransitionList[] lists = new LumoTransitionList[count];
            for (int i = 0; i < count; ++i)
            {
                LumoTransition t = new LumoTransition("enter " + i);
                int at = i;
                t.Started += delegate(LumoTransition started) { Trace.Add(name + ":t" + at); };
                lists[i] = new LumoTransitionList(new LumoTransition[] { t });
            }
            return lists;
        }

        // A toggle of that many states (2 keeps the defaults' count), at
        // the pixel.
        public static Component NewToggle(int kind, string name, int count, float x, float y)
        {
            Camera camera = Camera.main;
            GameObject go = new GameObject(name);
            go.transform.position = camera.ScreenToWorldPoint(new Vector3(x, y, GuiProbe.kDepth));
            go.active = false;
            ToggleListener listener = (ToggleListener)go.AddComponent(typeof(ToggleListener));
            string[] labels = new string[count];
            for (int i = 0; i < count; ++i)
                labels[i] = Label(i, count);
            Component made;
            if (kind == SpriteKind)
            {
                UICycleToggleButton t = (UICycleToggleButton)go.AddComponent(typeof(UICycleToggleButton));
                t.states = new AnimationDefinition[count];
                for (int i = 0; i < count; ++i)
                {
                    t.states[i] = new AnimationDefinition(StateName(i, count));
                    t.states[i].frames = new SpriteFrameRecord[] { new SpriteFrameRecord() };
                    t.states[i].frames[0].uvs = new Rect(0f, 0f, 1f, 1f);
                }
                t.stateLabels = labels;
                t.transitions = TracedTransitions(name, count);
                t.invokeTarget = listener;
                t.invokeMethod = "Toggled";
                t.invokeDelay = InvokeDelay;
                t.anchor = SpriteAnchor.MiddleCenter;
                t.AddChangeHandler(delegate(IUIObject o) { Trace.Add(o.name + ":change" + StateOf(o)); });
                made = t;
            }
            else
            {
                UICycleToggleButton3D t = (UICycleToggleButton3D)go.AddComponent(typeof(UICycleToggleButton3D));
                t.stateNames = new string[count];
                for (int i = 0; i < count; ++i)
                    t.stateNames[i] = StateName(i, count);
                t.stateLabels = labels;
                t.transitions = TracedTransitions(name, count);
                t.invokeTarget = listener;
                t.invokeMethod = "Toggled";
                t.invokeDelay = InvokeDelay;
                t.AddChangeHandler(delegate(IUIObject o) { Trace.Add(o.name + ":change" + StateOf(o)); });
                made = t;
            }
            listener.toggle = (IUIObject)made;
            s_Toggles[name] = made;
            go.active = true;
            if (kind == SpriteKind)
                ((UICycleToggleButton)made).Setup(2f, 2f);
            return made;
        }

        // By name, inactive ones too.
        static System.Collections.Generic.Dictionary<string, Component> s_Toggles =
            new System.Collections.Generic.Dictionary<string, Component>();

        static Component Toggle(string name)
        {
            Component c;
            return s_Toggles.TryGetValue(name, out c) ? c : null;
        }

        // A sound source whose clip lasts 2 s, so that its one-shots are
        // still playing when counted.
        public static AudioSource AddSound(string name)
        {
            Component c = Toggle(name);
            AudioSource source = (AudioSource)c.gameObject.AddComponent(typeof(AudioSource));
            source.playOnAwake = false;
            source.clip = AudioClip.Create("Tick", 88200, 1, 44100, false, false);
            UICycleToggleButton s = c as UICycleToggleButton;
            if (s != null)
                s.toggleSound = source;
            else
                ((UICycleToggleButton3D)c).toggleSound = source;
            return source;
        }

        public static void InvokeOn(string name, int action)
        {
            Component c = Toggle(name);
            UICycleToggleButton s = c as UICycleToggleButton;
            if (s != null)
                s.whenToInvoke = (POINTER_INFO.POINTER_ACTION)action;
            else
                ((UICycleToggleButton3D)c).whenToInvoke = (POINTER_INFO.POINTER_ACTION)action;
        }

        // The state, its name, the label shown and, for the sprite one, the
        // animation it plays.
        public static string Describe(string name)
        {
            Component c = Toggle(name);
            UICycleToggleButton s = c as UICycleToggleButton;
            if (s != null)
                return s.CurrentState + " " + s.CurrentStateName + " '" + s.Text + "' " +
                       (s.CurrentAnimation == null ? "none" : s.CurrentAnimation.name);
            UICycleToggleButton3D o = (UICycleToggleButton3D)c;
            return o.CurrentState + " " + o.CurrentStateName + " '" + o.Text + "'";
        }

        public static void SetState(string name, int index)
        {
            Component c = Toggle(name);
            UICycleToggleButton s = c as UICycleToggleButton;
            if (s != null)
                s.SetState(index);
            else
                ((UICycleToggleButton3D)c).SetState(index);
        }

        public static void SetStateNamed(string name, string stateName)
        {
            Component c = Toggle(name);
            UICycleToggleButton s = c as UICycleToggleButton;
            if (s != null)
                s.SetState(stateName);
            else
                ((UICycleToggleButton3D)c).SetState(stateName);
        }

        public static int ToggleState(string name)
        {
            Component c = Toggle(name);
            UICycleToggleButton s = c as UICycleToggleButton;
            return s != null ? s.ToggleState() : ((UICycleToggleButton3D)c).ToggleState();
        }

        public static void Enable(string name, bool enabled)
        {
            ((IUIObject)Toggle(name)).ControlEnabled = enabled;
        }

        public static void Activate(string name, bool active)
        {
            Toggle(name).gameObject.active = active;
        }

        // Keeps only the first states of a toggle that has woken.
        public static void SetStateCount(string name, int count)
        {
            Component c = Toggle(name);
            UICycleToggleButton s = c as UICycleToggleButton;
            if (s != null)
            {
                AnimationDefinition[] kept = new AnimationDefinition[count];
                System.Array.Copy(s.states, kept, count);
                s.states = kept;
            }
            else
            {
                UICycleToggleButton3D o = (UICycleToggleButton3D)c;
                string[] kept = new string[count];
                System.Array.Copy(o.stateNames, kept, count);
                o.stateNames = kept;
            }
        }

        // ---- layers ----

        // A layer with the first state's name and both looks, and none of
        // the others': entry 0 of the toggle's layers, before its start.
        public static void AddLayer(string name, bool withMissingEntry)
        {
            UICycleToggleButton t = (UICycleToggleButton)Toggle(name);
            GameObject go = new GameObject(name + " layer");
            go.transform.parent = t.transform;
            go.transform.localPosition = new Vector3(0f, 0f, -0.05f);
            go.active = false;
            SimpleAnimatedSprite layer = (SimpleAnimatedSprite)go.AddComponent(typeof(SimpleAnimatedSprite));
            string[] names = new string[] { "s0", UICycleStates.HoverLookName, UICycleStates.PressedLookName };
            layer.animationDefinitions = new AnimationDefinition[names.Length];
            for (int i = 0; i < names.Length; ++i)
            {
                layer.animationDefinitions[i] = new AnimationDefinition(names[i]);
                layer.animationDefinitions[i].frames = new SpriteFrameRecord[] { new SpriteFrameRecord() };
            }
            go.active = true;
            layer.Setup(1f, 1f);
            t.toggleLayers = withMissingEntry ? new SpriteRoot[] { layer, null } : new SpriteRoot[] { layer };
        }

        public static string Layer(string name)
        {
            UICycleToggleButton t = (UICycleToggleButton)Toggle(name);
            SpriteRoot root = t.toggleLayers[0];
            SimpleAnimatedSprite layer = (SimpleAnimatedSprite)root;
            if (layer.IsHidden)
                return "hidden";
            return layer.CurrentAnimation == null ? "shown" : layer.CurrentAnimation.name;
        }

        public static void NoHoverLook(string name)
        {
            ((UICycleToggleButton)Toggle(name)).noHoverLook = true;
        }

        // ---- copying ----

        static string CopiedFields(Component c)
        {
            UICycleToggleButton s = c as UICycleToggleButton;
            UICycleToggleButton3D o = c as UICycleToggleButton3D;
            int defaultState = s != null ? s.defaultState : o.defaultState;
            string method = s != null ? s.invokeMethod : o.invokeMethod;
            POINTER_INFO.POINTER_ACTION when = s != null ? s.whenToInvoke : o.whenToInvoke;
            float delay = s != null ? s.invokeDelay : o.invokeDelay;
            AudioSource sound = s != null ? s.toggleSound : o.toggleSound;
            return "default " + defaultState + "|state " + StateOf((IUIObject)c) + "|invoke " + method + " " + when +
                   " " + delay + "|sound " + (sound != null);
        }

        static string Changed(string before, string after)
        {
            string[] a = before.Split('|'), b = after.Split('|');
            string changed = "";
            for (int i = 0; i < a.Length; ++i)
                if (a[i] != b[i])
                    changed += (changed.Length > 0 ? " " : "") + a[i].Split(' ')[0];
            return changed.Length > 0 ? changed : "nothing";
        }

        static void StartToggle(Component c)
        {
            UICycleToggleButton s = c as UICycleToggleButton;
            if (s != null)
                s.Start();
            else
                ((UICycleToggleButton3D)c).Start();
        }

        // A source in state 1 whose transition of it runs for a second
        // copied onto a new toggle under the flags: the toggle's own fields
        // that changed, and whether the source's transition still runs.
        public static string CopyToggle(int kind, int flags)
        {
            Component source = NewToggle(kind, "Source", 3, 60f, 60f);
            Component target = NewToggle(kind, "Target", 3, 260f, 400f);
            StartToggle(source);
            StartToggle(target);
            IUIControl control = (IUIControl)source;
            LumoTransition running = control.GetTransitions(1).list[0];
            AnimSettings grow = running.AddElement(LumoAnimation.ANIM_TYPE.LocalScale);
            grow.mode = LumoAnimation.ANIM_MODE.To;
            grow.vector1 = new Vector3(2f, 2f, 2f);
            grow.duration = 1f;
            SetState("Source", 1);
            UICycleToggleButton s = source as UICycleToggleButton;
            UICycleToggleButton3D o = source as UICycleToggleButton3D;
            if (s != null)
            {
                s.defaultState = 1;
                s.invokeMethod = "Other";
                s.whenToInvoke = POINTER_INFO.POINTER_ACTION.UP;
                s.invokeDelay = 2f;
            }
            else
            {
                o.defaultState = 1;
                o.invokeMethod = "Other";
                o.whenToInvoke = POINTER_INFO.POINTER_ACTION.UP;
                o.invokeDelay = 2f;
            }
            AddSound("Source");
            string before = CopiedFields(target);
            ((IUIControl)target).Copy(control, flags);
            string text = Changed(before, CopiedFields(target)) + "; source running " + running.IsRunning();
            Object.DestroyImmediate(source.gameObject);
            Object.DestroyImmediate(target.gameObject);
            Trace.Drain();
            return text;
        }
    }
}
