using System.Globalization;
using OrvexEngine;

namespace BehaviourTests
{
    // A sprite control of one state that adds its box at Start and traces
    // the pointer and drag events it gets as "name:WHAT".
    public class ProbeSpriteControl : UISpriteControl
    {
        public AnimationDefinition[] states = new AnimationDefinition[] { new AnimationDefinition("normal") };
        public LumoTransitionList[] transitions;
        public string[] labels = new string[] { UISpriteControl.KEEP_TEXT };
        public bool addsCollider = true;

        public override AnimationDefinition[] AnimationDefinitions { get { return states; } set { states = value; } }
        public override LumoTransitionList[] Transitions { get { return transitions; } set { transitions = value; } }
        public override string GetStateLabel(int state) { return labels[state]; }
        public override void SetStateLabel(int state, string label) { labels[state] = label; }

        public override void Start()
        {
            base.Start();
            if (addsCollider)
                AddCollider();
        }

        public override void ReceivePointer(ref POINTER_INFO ptr)
        {
            if (ptr.action != POINTER_INFO.POINTER_ACTION.IDLE)
                Trace.Add(name + ":" + ptr.action);
            base.ReceivePointer(ref ptr);
        }

        void OnDragDropEvent(LumoDragDropParams parms) { Trace.Add(name + ":" + parms.eventKind); }

        public bool UsesManagerCamera { get { return useManagerCamera; } }
        public object ChangeHandlers { get { return changeHandler; } }
        public UIDragHelper Helper { get { return dragHelper; } }
    }

    // An object control of two states; its box is added at Start.
    public class ProbeObjectControl : UIObjectControl
    {
        public LumoTransitionList[] transitions;
        public string[] labels = new string[] { UISpriteControl.KEEP_TEXT, "" };

        public override string[] StateNames { get { return new string[] { "off", "on" }; } }
        public override LumoTransitionList GetTransitions(int state) { return transitions == null ? null : transitions[state]; }
        public override LumoTransitionList[] Transitions { get { return transitions; } set { transitions = value; } }
        public override string GetStateLabel(int state) { return labels[state]; }

        public override void Start()
        {
            base.Start();
            AddCollider();
        }

        public object ChangeHandlers { get { return changeHandler; } }
    }

    // Traces the drag events it hears and, when it accepts, takes the drop.
    public class ProbeDropZone : MonoBehaviour
    {
        public bool accepts;

        void OnDragDropEvent(LumoDragDropParams parms)
        {
            Trace.Add(name + ":" + parms.eventKind);
            if (accepts && parms.eventKind == LumoDragDropEvent.DRAG_RELEASED)
                ((IUIDraggable)parms.draggedObject).DropHandled = true;
        }
    }

    // A container that takes pointers, tracing what it is given.
    public class ProbeContainer : MonoBehaviour, IUIContainer, IUIObject
    {
        public void AddChild(GameObject go) { Trace.Add(name + "+" + go.name); }
        public void RemoveChild(GameObject go) { Trace.Add(name + "-" + go.name); }
        public void AddSubject(GameObject go) { }
        public void RemoveSubject(GameObject go) { }

        public bool ControlEnabled { get { return true; } set { } }
        public bool ReleaseOnDisable { get { return false; } set { } }
        public IUIObject ResolveInputTarget(ref POINTER_INFO ptr) { return this; }
        public IUIContainer Container { get { return null; } set { } }
        public bool ClaimContainer(IUIContainer container) { return false; }
        public bool TakesFocus { get { return false; } }
        public void ProcessPointer(POINTER_INFO ptr)
        {
            Trace.Add(name + ":" + ptr.action + (ptr.forwardedByControl ? " forwarded" : ""));
        }
        public void SetPointerHandler(PointerHandler handler) { }
        public void AddPointerHandler(PointerHandler handler) { }
        public void RemovePointerHandler(PointerHandler handler) { }
        public void SetChangeHandler(ChangeHandler handler) { }
        public void AddChangeHandler(ChangeHandler handler) { }
        public void RemoveChangeHandler(ChangeHandler handler) { }
    }

    // A container that is no component.
    public class LooseContainer : IUIContainer
    {
        public void AddChild(GameObject go) { }
        public void RemoveChild(GameObject go) { }
        public void AddSubject(GameObject go) { }
        public void RemoveSubject(GameObject go) { }
    }

    // Controls before the camera at depth 10 (see GuiProbe): a sprite
    // control is 2 x 2 units there, anchored at its centre.
    public static class GuiControlProbe
    {
        public const int SpriteKind = 0;
        public const int ObjectKind = 1;

        static TextAsset s_Font;
        static Material s_FontMaterial;

        static string F(float v) { return v.ToString("0.###", CultureInfo.InvariantCulture); }
        static string V(Vector3 v) { return F(v.x) + " " + F(v.y) + " " + F(v.z); }
        static string V2(Vector2 v) { return F(v.x) + " " + F(v.y); }

        // The font the next managers give their controls' labels, with a
        // texture of the font's page size.
        public static void UseFont(TextAsset font, Material material)
        {
            s_Font = font;
            s_FontMaterial = material;
            if (material != null && material.mainTexture == null)
                material.mainTexture = new Texture2D(256, 256);
        }

        public static UIManager NewManager(bool withFont)
        {
            UIManager manager = GuiProbe.NewManager((int)UIManager.INPUT_SOURCE.TOUCH_ONLY, true);
            if (withFont)
            {
                manager.defaultFont = s_Font;
                manager.defaultFontMaterial = s_FontMaterial;
            }
            return manager;
        }

        public static ProbeSpriteControl NewSprite(string name, Camera camera, float x, float y)
        {
            GameObject go = new GameObject(name);
            go.transform.position = camera.ScreenToWorldPoint(new Vector3(x, y, GuiProbe.kDepth));
            ProbeSpriteControl control = (ProbeSpriteControl)go.AddComponent(typeof(ProbeSpriteControl));
            control.anchor = SpriteAnchor.MiddleCenter;
            control.Setup(2f, 2f);
            return control;
        }

        public static ProbeObjectControl NewObject(string name, Camera camera, float x, float y)
        {
            GameObject go = new GameObject(name);
            go.transform.position = camera.ScreenToWorldPoint(new Vector3(x, y, GuiProbe.kDepth));
            return (ProbeObjectControl)go.AddComponent(typeof(ProbeObjectControl));
        }

        static Component NewControl(int kind, string name)
        {
            Camera camera = Camera.main;
            return kind == SpriteKind ? (Component)NewSprite(name, camera, 160f, 240f)
                                      : NewObject(name, camera, 160f, 240f);
        }

        static int Labels(Component control)
        {
            int count = 0;
            foreach (Transform child in control.transform)
                if (child.name == UISpriteControl.TextObjectName && child.GetComponent(typeof(SpriteText)) != null)
                    ++count;
            return count;
        }

        static string Shown(Component control)
        {
            IUIControl c = (IUIControl)control;
            SpriteText label = LabelOf(control);
            return "labels " + Labels(control) + " text '" + c.Text + "'" +
                   (label == null ? "" : " shows '" + label.Text + "'");
        }

        static SpriteText LabelOf(Component control)
        {
            ProbeSpriteControl s = control as ProbeSpriteControl;
            return s != null ? s.spriteText : ((UIObjectControl)control).spriteText;
        }

        // Texts and state labels in turn, one line a step. The font has no
        // 'z', which the label drops.
        public static string LabelSteps(int kind)
        {
            Component control = NewControl(kind, "Labelled");
            IUIControl c = (IUIControl)control;
            string text = "";
            c.Text = "";
            text += "empty: " + Shown(control);
            ((IUIControl)control).SetStateLabel(0, "");
            Use(control, kind == SpriteKind ? 0 : 1);
            text += "\nempty state label: " + Shown(control);
            c.Text = "A";
            SpriteText first = LabelOf(control);
            text += "\nA: " + Shown(control);
            c.Text = "Az";
            text += "\nAz: " + Shown(control) + (LabelOf(control) == first ? " same" : " another");
            Use(control, 0);
            text += "\nkeep: " + Shown(control);
            Use(control, 1);
            text += "\nempty state label: " + Shown(control);
            return text;
        }

        static void Use(Component control, int state)
        {
            ProbeSpriteControl s = control as ProbeSpriteControl;
            if (s != null)
            {
                s.labels = new string[] { UISpriteControl.KEEP_TEXT, "" };
                s.states = new AnimationDefinition[] { new AnimationDefinition("a"), new AnimationDefinition("b") };
                s.UseStateLabel(state);
            }
            else
            {
                ((UIObjectControl)control).UseStateLabel(state);
            }
        }

        public static string TextWithoutFont(int kind)
        {
            Component control = NewControl(kind, "Unlabelled");
            ((IUIControl)control).Text = "A";
            return Shown(control);
        }

        static string Box(Component control)
        {
            BoxCollider box = control.collider as BoxCollider;
            if (box == null)
                return control.collider == null ? "no collider" : control.collider.GetType().Name;
            return "size " + V(box.size) + " centre " + V(box.center) + (box.isTrigger ? " trigger" : "");
        }

        // One line a step: the box after each change.
        public static string SpriteBoxSteps()
        {
            ProbeSpriteControl c = Control<ProbeSpriteControl>("Boxed");
            string text = "started: " + Box(c);
            Rigidbody body = c.rigidbody;
            text += body == null ? " no body" : body.isKinematic ? " kinematic" : " dynamic";
            c.includeTextInCollider = false;
            c.Text = "abcdabcdabcd";
            text += "\nwide text, not included: " + Box(c);
            c.IncludeTextInCollider = true;
            text += "\nincluded: " + Box(c);
            c.Text = "";
            text += "\nno area: " + Box(c);
            c.Hide(true);
            text += "\nhidden: " + Box(c);
            c.Text = "abcdabcdabcd";
            text += "\nwide text while hidden: " + Box(c);
            c.Hide(false);
            text += "\nshown: " + Box(c);
            return text;
        }

        // A control whose object had a sphere before it woke.
        public static void NewCustomSprite(Camera camera)
        {
            GameObject go = new GameObject("Custom");
            go.transform.position = camera.ScreenToWorldPoint(new Vector3(60f, 60f, GuiProbe.kDepth));
            ((SphereCollider)go.AddComponent(typeof(SphereCollider))).radius = 0.25f;
            ProbeSpriteControl c = (ProbeSpriteControl)go.AddComponent(typeof(ProbeSpriteControl));
            c.anchor = SpriteAnchor.MiddleCenter;
            c.Setup(2f, 2f);
        }

        public static string CustomAfterText()
        {
            ProbeSpriteControl c = Control<ProbeSpriteControl>("Custom");
            c.Text = "abcdabcdabcd";
            c.Hide(true);
            c.Hide(false);
            return c.GetComponents(typeof(Collider)).Length + " " + c.collider.GetType().Name + " radius " +
                   F(((SphereCollider)c.collider).radius) + (c.rigidbody == null ? " no body" : " body");
        }

        public static string ObjectBoxSteps()
        {
            ProbeObjectControl c = Control<ProbeObjectControl>("Boxed");
            string text = "started: " + Box(c) + (c.rigidbody == null ? " no body" : " body");
            c.Text = "abcdabcdabcd";
            text += "\ntext, not included: " + Box(c);
            c.IncludeTextInCollider = true;
            text += "\nincluded: " + Box(c);
            return text;
        }

        public static T Control<T>(string name) where T : Component
        {
            GameObject go = GameObject.Find(name);
            return go == null ? null : (T)go.GetComponent(typeof(T));
        }

        // Layers per state: a shown one reaching right, a hidden one reaching
        // left, one on an inactive object reaching up; the second state has
        // none. Edges are in pixels of the camera from the control's centre.
        public static string Edges()
        {
            ProbeSpriteControl c = Control<ProbeSpriteControl>("Edged");
            SimpleAnimatedSprite right = Layer(c, "Right", new Vector3(2f, 0f, 0f));
            SimpleAnimatedSprite left = Layer(c, "Left", new Vector3(-2f, 0f, 0f));
            SimpleAnimatedSprite up = Layer(c, "Up", new Vector3(0f, 2f, 0f));
            left.Hide(true);
            up.gameObject.active = false;
            c.layers = new SpriteRoot[][] { new SpriteRoot[] { right, left, null }, null, new SpriteRoot[] { up } };
            c.FindOuterEdges();
            string text = "layers: " + V2(c.TopLeftEdge) + " / " + V2(c.BottomRightEdge);
            c.layers = null;
            c.Text = "abcdabcdabcd";
            c.FindOuterEdges();
            return text + "\ntext: " + V2(c.TopLeftEdge) + " / " + V2(c.BottomRightEdge);
        }

        static SimpleAnimatedSprite Layer(Component owner, string name, Vector3 at)
        {
            GameObject go = new GameObject(name);
            go.transform.parent = owner.transform;
            go.transform.localPosition = at;
            SimpleAnimatedSprite s = (SimpleAnimatedSprite)go.AddComponent(typeof(SimpleAnimatedSprite));
            s.anchor = SpriteAnchor.MiddleCenter;
            s.Setup(2f, 2f);
            s.Start();
            return s;
        }

        static string Clips(ProbeSpriteControl c, SpriteRoot layer)
        {
            return (c.Clipped ? "C" : "-") + (c.spriteText.Clipped ? "T" : "-") + (layer.Clipped ? "L" : "-");
        }

        static float Wide(SpriteRoot s)
        {
            return s.BottomRightVertex.x - s.TopLeftVertex.x;
        }

        // Clipping calls with ignoreClipping on, then off; then a crop.
        public static string ClipsAndCrops()
        {
            ProbeSpriteControl c = Control<ProbeSpriteControl>("Clipped");
            c.Text = "A";
            SimpleAnimatedSprite layer = Layer(c, "Layer", Vector3.zero);
            c.layers = new SpriteRoot[][] { new SpriteRoot[] { layer } };
            Rect3D rect = new Rect3D(new Vector3(-100f, 100f, 10f), new Vector3(100f, 100f, 10f), new Vector3(-100f, -100f, 10f));
            c.ignoreClipping = true;
            c.Clipped = true;
            c.ClippingRect = rect;
            string text = "ignored: " + Clips(c, layer);
            c.ignoreClipping = false;
            c.Clipped = true;
            text += " clipped: " + Clips(c, layer);
            c.ignoreClipping = true;
            c.Unclip();
            text += " unclip ignored: " + Clips(c, layer);
            c.ignoreClipping = false;
            c.Unclip();
            text += " unclipped: " + Clips(c, layer);
            c.ClippingRect = rect;
            text += " rect: " + Clips(c, layer);
            c.Unclip();
            float textWide = c.spriteText.BottomRight.x - c.spriteText.TopLeft.x;
            c.CropRight(0.5f);
            text += "\ncropped: control " + F(Wide(c)) + " layer " + F(Wide(layer)) + " text " +
                    (c.spriteText.BottomRight.x - c.spriteText.TopLeft.x == textWide ? "kept" : "changed");
            c.Uncrop();
            return text + "; uncropped: control " + F(Wide(c)) + " layer " + F(Wide(layer));
        }

        public static void Hide(string name, bool hide)
        {
            Control<ProbeSpriteControl>(name).Hide(hide);
        }

        public static void UseOnlyCamera(Camera camera)
        {
            GuiProbe.Manager.ReplaceCamera(0, camera);
        }

        public static string Cameras()
        {
            return Describe("Borrowing") + ", " + Describe("Owning");
        }

        static string Describe(string name)
        {
            ProbeSpriteControl c = Control<ProbeSpriteControl>(name);
            return name + " " + (c.renderCamera == null ? "none" : c.renderCamera.name) +
                   (c.UsesManagerCamera ? " (borrowed)" : "");
        }

        public static ProbeSpriteControl NewSpriteWithCamera(string name, Camera camera)
        {
            ProbeSpriteControl c = NewSprite(name, camera, 100f, 100f);
            c.renderCamera = camera;
            c.Init();
            return c;
        }

        // A control under Inner under Outer, both containers, and a layer.
        public static string Containers(int kind)
        {
            GameObject outer = new GameObject("Outer");
            ProbeContainer outerBox = (ProbeContainer)outer.AddComponent(typeof(ProbeContainer));
            GameObject inner = new GameObject("Inner");
            inner.transform.parent = outer.transform;
            ProbeContainer innerBox = (ProbeContainer)inner.AddComponent(typeof(ProbeContainer));
            Component control = NewControl(kind, "Member");
            control.transform.parent = inner.transform;
            IUIObject o = (IUIObject)control;
            ProbeSpriteControl s = control as ProbeSpriteControl;
            if (s != null)
                s.layers = new SpriteRoot[][] { new SpriteRoot[] { Layer(s, "Layer", Vector3.zero) } };
            ((IUIControl)control).Text = "A";
            POINTER_INFO ptr = new POINTER_INFO();
            ptr.action = POINTER_INFO.POINTER_ACTION.DOWN;
            o.ProcessPointer(ptr);
            string text = "alone: " + Trace.Drain();
            text += "\nclaim Outer " + o.ClaimContainer(outerBox) + " " + Trace.Drain();
            text += "\nclaim Inner " + o.ClaimContainer(innerBox) + " " + Trace.Drain();
            o.ProcessPointer(ptr);
            text += "\nin Inner: " + Trace.Drain();
            o.Container = outerBox;
            text += "\nto Outer: " + Trace.Drain();
            text += "\nloose " + o.ClaimContainer(new LooseContainer()) + " " + (o.Container == (IUIContainer)outerBox);
            return text;
        }

        // ---- copying ----

        static ProbeSpriteControl CopySource(bool withText)
        {
            ProbeSpriteControl s = NewSprite("Source", Camera.main, 60f, 60f);
            s.Setup(3f, 1f);
            s.Start();
            s.AddCollider();
            ((BoxCollider)s.collider).size = new Vector3(3f, 1f, 0.5f);
            if (withText)
                s.Text = "Ab";
            s.textOffsetZ = -0.5f;
            s.includeTextInCollider = false;
            s.Data = "data";
            s.Container = (ProbeContainer)new GameObject("Holder").AddComponent(typeof(ProbeContainer));
            s.ControlEnabled = false;
            s.Hide(true);
            s.transitions = OneTransition("from source", 2);
            s.AddChangeHandler(delegate(IUIObject o) { });
            s.detargetOnDisable = true;
            s.isDraggable = true;
            s.dragOffset = 3f;
            s.dragReturnEasing = 5;
            s.dragReturnDuration = 2f;
            s.dropMask = 4;
            Trace.Drain();
            return s;
        }

        static string Fields(ProbeSpriteControl c)
        {
            return "size " + F(c.width) + "x" + F(c.height) + "|text " + c.text + "|offset " + F(c.textOffsetZ) +
                   "|include " + c.includeTextInCollider + "|label " + (c.spriteText != null) + "|data " + c.Data +
                   "|box " + Box(c) + "|container " + (c.Container != null) + "|enabled " + c.ControlEnabled +
                   "|hidden " + c.IsHidden + "|transitions " + Elements(c.transitions) +
                   "|handlers " + (c.ChangeHandlers != null) + "|detarget " + c.detargetOnDisable + "|drag " +
                   c.isDraggable + " " + F(c.dragOffset) + " " + c.dragReturnEasing + " " + F(c.dragReturnDuration) +
                   "|mask " + c.dropMask.value;
        }

        static string Fields(ProbeObjectControl c)
        {
            return "text " + c.text + "|label " + (c.spriteText != null) + "|box " + Box(c) + "|container " +
                   (c.Container != null) + "|enabled " + c.ControlEnabled + "|transitions " + Elements(c.transitions) +
                   "|handlers " + (c.ChangeHandlers != null) + "|data " + c.Data + "|drag " + c.isDraggable;
        }

        static string Elements(LumoTransitionList[] lists)
        {
            if (lists == null || lists.Length == 0 || lists[0] == null || lists[0].list.Length == 0)
                return "none";
            return lists[0].list[0].name + " " + lists[0].list[0].animationTypes.Length;
        }

        // A transition list of one transition with as many elements.
        static LumoTransitionList[] OneTransition(string name, int elements)
        {
            LumoTransition t = new LumoTransition(name);
            for (int i = 0; i < elements; ++i)
                t.AddElement();
            return new LumoTransitionList[] { new LumoTransitionList(new LumoTransition[] { t }) };
        }

        // What changed on a fresh control when it copies the source under the
        // flags: the names of the fields whose description changed.
        static string Changed(string before, string after)
        {
            string[] a = before.Split('|'), b = after.Split('|');
            string changed = "";
            for (int i = 0; i < a.Length; ++i)
                if (a[i] != b[i])
                    changed += (changed.Length > 0 ? " " : "") + a[i].Split(' ')[0];
            return changed.Length > 0 ? changed : "nothing";
        }

        public static string CopySprite(int flags)
        {
            ProbeSpriteControl source = CopySource(true);
            ProbeSpriteControl target = NewSprite("Target", Camera.main, 260f, 400f);
            target.Start();
            target.AddCollider();
            target.transitions = OneTransition("own", 0);
            string before = Fields(target);
            target.Copy(source, flags);
            return Changed(before, Fields(target));
        }

        public static string CopyObject(int flags)
        {
            ProbeObjectControl source = NewObject("Source", Camera.main, 60f, 60f);
            source.Start();
            ((BoxCollider)source.collider).size = new Vector3(3f, 1f, 0.5f);
            source.Text = "Ab";
            source.Data = "data";
            source.Container = (ProbeContainer)new GameObject("Holder").AddComponent(typeof(ProbeContainer));
            source.ControlEnabled = false;
            source.transitions = OneTransition("from source", 2);
            source.AddChangeHandler(delegate(IUIObject o) { });
            source.isDraggable = true;
            ProbeObjectControl target = NewObject("Target", Camera.main, 260f, 400f);
            target.Start();
            target.transitions = OneTransition("own", 0);
            string before = Fields(target);
            target.Copy(source, flags);
            return Changed(before, Fields(target));
        }

        // From a plain sprite: everything, then beyond the look only.
        public static string CopyPlainSprite()
        {
            GameObject go = new GameObject("Plain");
            SimpleAnimatedSprite plain = (SimpleAnimatedSprite)go.AddComponent(typeof(SimpleAnimatedSprite));
            plain.Setup(4f, 0.5f);
            plain.Start();
            ProbeSpriteControl target = NewSprite("Target", Camera.main, 260f, 400f);
            target.Start();
            target.AddCollider();
            string before = Fields(target);
            target.Copy(plain);
            string text = "all: " + Changed(before, Fields(target));
            before = Fields(target);
            target.Copy(plain, (int)(UIControlCopyFlags.Text | UIControlCopyFlags.Data));
            return text + "; text and data: " + Changed(before, Fields(target));
        }

        // A sphere-collided source onto a boxed control.
        public static string CopySphere()
        {
            ProbeSpriteControl source = NewSprite("Round", Camera.main, 60f, 60f);
            source.gameObject.AddComponent(typeof(SphereCollider));
            ProbeSpriteControl target = NewSprite("Target", Camera.main, 260f, 400f);
            target.Start();
            target.AddCollider();
            string before = Box(target);
            target.Copy(source, (int)UIControlCopyFlags.Appearance);
            return before == Box(target) ? "box kept" : "box changed to " + Box(target);
        }

        // The label copied from the source is the target's own: a later text
        // shows on it instead of making another.
        public static string CopiedLabel(int kind)
        {
            Component source = NewControl(kind, "Source");
            ((IUIControl)source).Text = "Ab";
            Component target = NewControl(kind, "Target");
            ((IUIControl)target).Copy((IUIControl)source, (int)UIControlCopyFlags.Text);
            string text = "copied: " + Shown(target);
            ((IUIControl)target).Text = "b";
            return text + "; then: " + Shown(target);
        }

        public static string StateInfo(int kind, int state)
        {
            UIControlStateInfo info = ((IUIControl)NewControl(kind, "Informed")).GetStateInfo(state);
            if (info == null)
                return "none";
            return (info.stateAnimation == null ? "no animation" : "animation " + info.stateAnimation.name) + ", label " +
                   info.label;
        }

        // A snapshot of a sprite control handed a plain sprite.
        public static string MirrorOfPlainSprite()
        {
            GameObject go = new GameObject("Plain");
            SimpleAnimatedSprite plain = (SimpleAnimatedSprite)go.AddComponent(typeof(SimpleAnimatedSprite));
            UISpriteControlMirror mirror = new UISpriteControlMirror();
            mirror.Capture(plain);
            return mirror.HasChanged(plain) + " " + (mirror.text == null);
        }

        // ---- drawing ----

        // A 64-pixel control of the control material at the screen's centre,
        // depth 5, labelled "A" in the font over a white page.
        public static void DrawnControl(Material labelMaterial, Material controlMaterial, Camera camera, TextAsset font)
        {
            labelMaterial.mainTexture = Solid(256, Color.white);
            controlMaterial.mainTexture = Solid(4, Color.red);
            GameObject ui = new GameObject("UI");
            ui.active = false;
            UIManager manager = (UIManager)ui.AddComponent(typeof(UIManager));
            manager.cameras = new UICameraEntry[] { new UICameraEntry(camera, -1, 100f) };
            manager.defaultFont = font;
            manager.defaultFontMaterial = labelMaterial;
            ui.active = true;
            GameObject go = new GameObject("Drawn");
            go.transform.position = camera.ScreenToWorldPoint(new Vector3(240f, 160f, 5f));
            ProbeSpriteControl c = (ProbeSpriteControl)go.AddComponent(typeof(ProbeSpriteControl));
            c.addsCollider = false;
            c.renderCamera = camera;
            c.anchor = SpriteAnchor.MiddleCenter;
            float unit = Vector3.Distance(camera.ScreenToWorldPoint(new Vector3(0f, 0f, 5f)),
                                          camera.ScreenToWorldPoint(new Vector3(0f, 1f, 5f)));
            c.Setup(64f * unit, 64f * unit, controlMaterial);
            c.Start();
            c.SetUVs(new Rect(0f, 0f, 1f, 1f));
            c.Text = "A";
        }

        static Texture2D Solid(int size, Color colour)
        {
            Texture2D texture = new Texture2D(size, size);
            Color[] pixels = new Color[size * size];
            for (int i = 0; i < pixels.Length; ++i)
                pixels[i] = colour;
            texture.SetPixels(pixels);
            texture.Apply();
            return texture;
        }

        public static void HideDrawn(bool hide)
        {
            Control<ProbeSpriteControl>("Drawn").Hide(hide);
        }

        // ---- dragging ----

        public static ProbeDropZone NewDropZone(string name, Camera camera, float x, float y, float depth, bool accepts)
        {
            GameObject go = GuiProbe.NewBox(name, camera, x, y, depth);
            ProbeDropZone zone = (ProbeDropZone)go.AddComponent(typeof(ProbeDropZone));
            zone.accepts = accepts;
            return zone;
        }

        public static void MakeDraggable(string name)
        {
            ProbeSpriteControl c = Control<ProbeSpriteControl>(name);
            c.IsDraggable = true;
            c.AddDragDropHandler(delegate(LumoDragDropParams p) {
                if (p.eventKind != LumoDragDropEvent.DRAG_MOVED)
                    Trace.Add("handler:" + p.eventKind);
            });
        }

        // Where the control shows on the screen, in pixels, and its depth.
        public static string ScreenPlace(string name)
        {
            Vector3 p = Camera.main.WorldToScreenPoint(GameObject.Find(name).transform.position);
            return Mathf.Round(p.x) + " " + Mathf.Round(p.y) + " depth " + F(p.z);
        }

        public static string DragState(string name)
        {
            ProbeSpriteControl c = Control<ProbeSpriteControl>(name);
            return "dragging " + c.IsDragging + " returning " + c.Helper.IsReturning + " target " +
                   (c.DropTarget == null ? "none" : c.DropTarget.name);
        }

        public static string Defaults(string name)
        {
            ProbeSpriteControl c = Control<ProbeSpriteControl>(name);
            return F(c.DragOffset) + " " + c.DragReturnEasing + " " + F(c.DragReturnDuration);
        }

        public static void SetDragOffset(string name, float offset)
        {
            Control<ProbeSpriteControl>(name).DragOffset = offset;
        }

        // Drop targets set by hand, as the manager does each drag frame.
        public static string TargetChanges()
        {
            ProbeSpriteControl c = Control<ProbeSpriteControl>("Card");
            GameObject a = NewDropZone("A", Camera.main, 40f, 40f, 12f, false).gameObject;
            GameObject b = NewDropZone("B", Camera.main, 80f, 40f, 12f, false).gameObject;
            c.DropTarget = a;
            string text = "A: " + Trace.Drain();
            c.DropTarget = a;
            text += "; A again: " + Trace.Drain();
            c.DropTarget = b;
            text += "; B: " + Trace.Drain();
            c.DropTarget = c.gameObject;
            text += "; own object: " + Trace.Drain() + " target " + c.DropTarget.name;
            c.DropTarget = null;
            return text + "; none: " + Trace.Drain();
        }

        public static void StopDragging(string name)
        {
            Control<ProbeSpriteControl>(name).IsDragging = false;
        }

        // A drag record whose ray runs along the drag plane or away from it.
        public static string RayMissesThePlane()
        {
            ProbeSpriteControl c = Control<ProbeSpriteControl>("Card");
            Vector3 before = c.transform.position;
            POINTER_INFO ptr = new POINTER_INFO();
            ptr.ray = new Ray(Vector3.zero, Vector3.right);
            c.FollowPointer(ptr);
            ptr.ray = new Ray(Vector3.zero, new Vector3(0f, 0f, -1f));
            c.FollowPointer(ptr);
            return c.transform.position == before ? "stayed" : "moved to " + V(c.transform.position);
        }

        public static void DestroyObject(string name)
        {
            Object.DestroyImmediate(GameObject.Find(name));
        }

        // The helper of a destroyed control, and handler lists given nothing
        // or handlers they never had.
        public static string GoneHostAndOddHandlers()
        {
            ProbeSpriteControl c = Control<ProbeSpriteControl>("Card");
            UIDragHelper helper = c.Helper;
            DragDropHandler never = delegate(LumoDragDropParams p) { Trace.Add("never"); };
            c.RemoveDragDropHandler(never);
            c.RemoveSecondaryDropHandler(never);
            c.AddSecondaryDropHandler(null);
            c.SetPointerHandler(null);
            c.RemoveChangeHandler(null);
            c.ReceiveDragDrop(new LumoDragDropParams(LumoDragDropEvent.DRAG_MOVED, c, new POINTER_INFO()));
            string text = "odd handlers: " + Trace.Drain();
            Object.DestroyImmediate(c.gameObject);
            POINTER_INFO ptr = new POINTER_INFO();
            ptr.ray = new Ray(Vector3.zero, Vector3.forward);
            helper.FollowPointer(ptr);
            helper.DefaultFollowPointer(ptr);
            helper.ReceiveDragDrop(new LumoDragDropParams(LumoDragDropEvent.DRAG_RELEASED, null, ptr));
            helper.AbortDrag();
            helper.EaseBack();
            return text + "; gone: " + Trace.Drain() + " dragging " + helper.IsDragging;
        }
    }
}
